/*
 * Checks what each registry function returns and stores, and how values look in the database. The
 * first half is a table: every operation describes how to prepare a fitting or unfitting value,
 * how to run the call and which text to expect, and each is run in four states of key and value.
 * All outcomes are turned into text so that one test body can compare them. The second half covers
 * rules that need their own setup, such as letter case, path form, parent keys and rows edited by
 * hand, and reads the tables directly with SQL where the functions would hide the form.
 */
#include "core/settings/registry.h"

#include "core/settings/hive_inspection.h"
#include "support/temp_environment.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace bvlc {
namespace {

using test::queryHive;

constexpr std::string_view Key = "\\Software\\Brantevo\\Test\\Values";
constexpr std::string_view OtherKey = "\\Software\\Brantevo\\Other";
constexpr std::string_view Name = "Value";

// These overloads turn results of different types into text, so that functions with different
// return types fit one table.
std::string text(bool value) {
    return value ? "true" : "false";
}
std::string text(double value) {
    std::ostringstream out;
    // 17 significant digits are enough to tell any two doubles apart, so a rounded result cannot
    // pass as the exact one.
    out.precision(17);
    out << value;
    return out.str();
}
std::string text(const std::vector<std::uint8_t>& bytes) {
    std::string text = "[";
    for (auto byte : bytes) {
        // The text holds only "[" before the first byte, so the space is added from the second on:
        // 1, 2, 255 gives "[1 2 255]".
        text += (text.size() > 1 ? " " : "") + std::to_string(byte);
    }
    return text + "]";
}
std::string text(std::optional<std::int32_t> value) {
    // "none" keeps a missing number apart from a stored 0.
    return value ? std::to_string(*value) : "none";
}

std::string keyCount(std::string_view path) {
    // Backslashes need no escaping in an SQLite string, so the path can be inserted as it is.
    return queryHive("SELECT count(*) FROM reg_keys WHERE path = '" + std::string(path) + "'");
}

// The order must match StateNames below, which is indexed by the enum's number.
enum class State { Present, MissingKey, MissingValue, WrongForm };
constexpr const char* StateNames[] = {"Present", "MissingKey", "MissingValue", "WrongForm"};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the enum's namespace.
void PrintTo(State state, std::ostream* out) {
    *out << StateNames[static_cast<int>(state)];
}

// One registry function: how to store a value it expects, how to store one of another form,
// the call itself with its outcome as text, and the outcome expected in each state.
struct Operation {
    std::string label;
    std::function<void()> storeRight;
    std::function<void()> storeWrong;
    std::function<std::string()> run;
    std::string present, missing, wrongForm;
    bool creates = false; // writers create the key; everything else must not

    const std::string& expected(State state) const {
        switch (state) {
        case State::Present:
            return present;
        case State::WrongForm:
            return wrongForm;
        // MissingKey and MissingValue share one expected text: a caller is not told which of the
        // two is absent.
        default:
            return missing;
        }
    }
};

void storeString() {
    regWriteString(Key, Name, "text");
}

// Writers give whether they wrote, then what reads back, whatever was there before.
std::string writerOutcome(const std::function<bool()>& write, const std::function<std::string()>& readBack) {
    // Stored in its own statement because the operands of + may be evaluated in either order, and
    // the write has to come before the read.
    const bool written = write();
    return text(written) + "," + readBack();
}

std::vector<Operation> operations() {
    // Negative, so that a reader losing the sign would be noticed.
    const auto storeInteger = [] { regWriteInteger(Key, Name, -123456); };
    return {
        {"RegValueExists", storeInteger, storeString, [] { return text(regValueExists(Key, Name)); }, "true",
         "false", "true"},
        {"RegReadBool", [] { regWriteBool(Key, Name, true); }, storeString,
         [] { return text(regReadBool(Key, Name)); }, "true", "false", "false"},
        {"RegReadInteger", storeInteger, [] { regWriteFloat(Key, Name, 3.0); },
         [] { return std::to_string(regReadInteger(Key, Name)); }, "-123456", "0", "0"},
        {"RegReadDword", storeInteger, storeString, [] { return text(regReadDword(Key, Name)); }, "-123456",
         "none", "none"},
        {"RegReadFloat", [] { regWriteFloat(Key, Name, 45658.75); },
         [] {
             // Binary is the right type for a float, but four bytes are not the eight it needs, so
             // the result is 0.
             regWriteStream(Key, Name, std::vector<std::uint8_t>{1, 2, 3, 4});
         },
         [] { return text(regReadFloat(Key, Name)); }, "45658.75", "0", "0"},
        {"RegReadStream",
         [] {
             regWriteStream(Key, Name, std::vector<std::uint8_t>{1, 2, 255});
         },
         storeInteger,
         [] {
             // The first part tells a stream that was found from one that was not, as both could
             // print the same bytes.
             const auto stream = regReadStream(Key, Name);
             return text(stream.has_value()) + "," + text(stream.value_or(std::vector<std::uint8_t>{}));
         },
         "true,[1 2 255]", "false,[]", "false,[]"},
        {"RegWriteBool", storeString, storeString,
         [] {
             // Read back as a number because regReadBool gives false for a stored 0 and for a
             // missing value alike, while regReadDword gives "0" or "none".
             return writerOutcome([] { return regWriteBool(Key, Name, false); },
                                  [] { return text(regReadDword(Key, Name)); });
         },
         "true,0", "true,0", "true,0", true},
        {"RegWriteInteger", storeString, storeString,
         [] {
             return writerOutcome([] { return regWriteInteger(Key, Name, 77); },
                                  [] { return text(regReadDword(Key, Name)); });
         },
         "true,77", "true,77", "true,77", true},
        {"RegWriteFloat", storeString, storeString,
         [] {
             // -0.5 is exact in binary, so the text can be compared without rounding.
             return writerOutcome([] { return regWriteFloat(Key, Name, -0.5); },
                                  [] { return text(regReadFloat(Key, Name)); });
         },
         "true,-0.5", "true,-0.5", "true,-0.5", true},
        {"RegWriteString", storeInteger, storeInteger,
         [] {
             // Read with SQL to see the type column as well: 1 for text, followed by the unchanged
             // characters outside ASCII.
             return writerOutcome(
                 [] { return regWriteString(Key, Name, "Grüße"); },
                 [] { return queryHive("SELECT type || ':' || data FROM reg_values WHERE name = 'Value'"); });
         },
         "true,1:Grüße", "true,1:Grüße", "true,1:Grüße", true},
        {"RegWriteStream", storeString, storeString,
         [] {
             return writerOutcome(
                 [] {
                     // The zero in the middle shows that the data is not cut off at a zero byte.
                     return regWriteStream(Key, Name, std::vector<std::uint8_t>{9, 0, 8});
                 },
                 [] { return text(regReadStream(Key, Name).value_or(std::vector<std::uint8_t>{})); });
         },
         "true,[9 0 8]", "true,[9 0 8]", "true,[9 0 8]", true},
        {"RegDeleteValue", storeInteger, storeString,
         [] {
             // The delete runs first, then the value must be gone. It reports true for a value of
             // any form and false when there was nothing to delete.
             const bool deleted = regDeleteValue(Key, Name);
             return text(deleted) + "," + text(regValueExists(Key, Name));
         },
         "true,false", "false,false", "true,false"},
    };
}

void PrintTo(const Operation& operation, std::ostream* out) {
    *out << operation.label;
}

// One test for each pair of operation and state: 12 operations in 4 states make 48, each with its
// own temporary environment.
class RegistryFunction : public ::testing::TestWithParam<std::tuple<Operation, State>> {
protected:
    test::TempEnvironment m_environment;
};

TEST_P(RegistryFunction, GivesTheOutcomeOfItsState) {
    const auto& [operation, state] = GetParam();
    regWriteInteger(OtherKey, "Unrelated", 1); // the hive exists in every state
    switch (state) {
    case State::Present:
        operation.storeRight();
        break;
    case State::MissingValue:
        // A sibling value creates the key while leaving the tested value absent.
        regWriteInteger(Key, "SomethingElse", 5);
        break;
    case State::WrongForm:
        operation.storeWrong();
        break;
    case State::MissingKey:
        break;
    }

    EXPECT_EQ(operation.run(), operation.expected(state));
    // Only in this state does the setup leave the key out, so only here does the count show
    // whether the call created it.
    if (state == State::MissingKey) {
        EXPECT_EQ(keyCount(Key), operation.creates ? "1" : "0");
    }
}

std::string caseName(const ::testing::TestParamInfo<RegistryFunction::ParamType>& info) {
    // Gives names such as "RegReadBool_WrongForm"; GoogleTest allows only letters, digits and
    // underscores here, and they must be unique.
    return std::get<0>(info.param).label + "_" + StateNames[static_cast<int>(std::get<1>(info.param))];
}

// Building the table only stores the functions. None of them touches the registry until a test
// runs it, and by then its temporary environment exists.
INSTANTIATE_TEST_SUITE_P(AllStates, RegistryFunction,
                         ::testing::Combine(::testing::ValuesIn(operations()),
                                            ::testing::Values(State::Present, State::MissingKey,
                                                              State::MissingValue, State::WrongForm)),
                         caseName);

class Registry : public ::testing::Test {
protected:
    test::TempEnvironment m_environment;
};

TEST_F(Registry, ReadersAndDeleteOnAHiveThatDoesNotExistCreateNothing) {
    EXPECT_FALSE(regValueExists(Key, Name));
    EXPECT_EQ(regReadInteger(Key, Name), 0);
    EXPECT_FALSE(regDeleteValue(Key, Name));
    // Not even the folder may appear, so looking for a setting leaves no trace on disk.
    EXPECT_FALSE(std::filesystem::exists(m_environment.configHome() / "Brantevo"));
}

TEST_F(Registry, WritersCreateTheKeyAndEveryParent) {
    // A path of four names must give four rows in reg_keys, one for each prefix of it.
    ASSERT_TRUE(regWriteInteger("\\Software\\Brantevo\\BvLinkChecker1\\Settings", "CheckTimeout", 10));
    EXPECT_EQ(queryHive("SELECT group_concat(path, '|') FROM (SELECT path FROM reg_keys ORDER BY path)"),
              "\\Software|\\Software\\Brantevo|\\Software\\Brantevo\\BvLinkChecker1|"
              "\\Software\\Brantevo\\BvLinkChecker1\\Settings");
    EXPECT_TRUE(std::filesystem::exists(m_environment.configHome() / "Brantevo" / "registry.db"));
}

TEST_F(Registry, KeyPathsAndValueNamesIgnoreLetterCase) {
    ASSERT_TRUE(regWriteInteger("\\Software\\Brantevo\\Test", "CheckTimeout", 10));
    EXPECT_EQ(regReadInteger("\\SOFTWARE\\brantevo\\TEST", "checktimeout"), 10);
    // The same value in other letter case replaces the number in the existing row: one value row
    // remains, and the three keys of the path are not doubled.
    ASSERT_TRUE(regWriteInteger("\\software\\BRANTEVO\\test", "CHECKTIMEOUT", 20));
    EXPECT_EQ(queryHive("SELECT count(*) FROM reg_values"), "1");
    EXPECT_EQ(queryHive("SELECT count(*) FROM reg_keys"), "3");
    EXPECT_EQ(regReadInteger("\\Software\\Brantevo\\Test", "CheckTimeout"), 20);
}

TEST_F(Registry, KeyPathsAreStoredWithOneLeadingBackslash) {
    // The missing first backslash is added and the trailing one dropped, so both spellings reach
    // the same key.
    ASSERT_TRUE(regWriteInteger("Software\\Brantevo\\Test\\", "A", 1));
    EXPECT_EQ(regReadInteger("\\Software\\Brantevo\\Test", "A"), 1);
    EXPECT_EQ(queryHive("SELECT key FROM reg_values"), "\\Software\\Brantevo\\Test");
}

TEST_F(Registry, PathsWithoutAKeyNameAreRefused) {
    // An empty path, a lone backslash and an empty name between two backslashes are refused by
    // writers and read as missing.
    for (std::string_view path : {"", "\\", "\\Software\\\\Brantevo"}) {
        EXPECT_FALSE(regWriteInteger(path, "A", 1)) << path;
        EXPECT_FALSE(regValueExists(path, "A")) << path;
    }
}

TEST_F(Registry, FloatIsEightLittleEndianBytesOfBinary) {
    ASSERT_TRUE(regWriteFloat(Key, Name, 1.0));
    // 1.0 is 3FF0000000000000 in hexadecimal; stored with the lowest byte first, the bytes end in
    // F0 3F.
    EXPECT_EQ(queryHive("SELECT type || ':' || hex(data) FROM reg_values"), "3:000000000000F03F");
}

TEST_F(Registry, BooleanIsADwordAndAnyNonzeroNumberReadsTrue) {
    ASSERT_TRUE(regWriteBool(Key, Name, true));
    EXPECT_EQ(queryHive("SELECT type || ':' || typeof(data) || ':' || data FROM reg_values"), "4:integer:1");
    regWriteInteger(Key, Name, -7);
    EXPECT_TRUE(regReadBool(Key, Name));
}

TEST_F(Registry, EmptyStreamIsStoredButReadsAsNothing) {
    ASSERT_TRUE(regWriteStream(Key, Name, std::span<const std::uint8_t>{}));
    // The reader gives nothing for an empty stream, so only this check tells it from a value that
    // was never stored.
    EXPECT_TRUE(regValueExists(Key, Name));
    EXPECT_EQ(regReadStream(Key, Name), std::nullopt);
}

// Rows as an administrator might enter them with the sqlite3 tool.
struct HandEditedRow {
    std::string typeAndData; // SQL for the two columns
    std::string dword;       // regReadDword
    std::string floatValue;  // regReadFloat
    std::string stream;      // regReadStream
};

TEST_F(Registry, HandEditedRowsAreReadOnlyInTheirOwnForm) {
    const HandEditedRow rows[] = {
        {"4, 1", "1", "0", "[]"},
        {"4, 4294967295", "-1", "0", "[]"}, // a DWORD entered unsigned
        {"4, -2147483648", "-2147483648", "0", "[]"},
        {"4, 4294967296", "none", "0", "[]"}, // beyond 32 bits
        {"4, '1'", "none", "0", "[]"},        // number entered as text
        {"4, 1.5", "none", "0", "[]"},
        {"4, NULL", "none", "0", "[]"},
        {"'4', 1", "1", "0", "[]"}, // a type column with numeric affinity keeps '4' as a number
        {"3, x'000000000000F03F'", "none", "1", "[0 0 0 0 0 0 240 63]"},
        {"3, x'0000F03F'", "none", "0", "[0 0 240 63]"},
        {"3, 'abc'", "none", "0", "[]"}, // binary entered as text
        {"1, 'abc'", "none", "0", "[]"},
        {"7, x'01'", "none", "0", "[]"},
    };
    for (const auto& row : rows) {
        // On the first pass this creates the hive and its tables, which the SQL below needs.
        regWriteInteger(OtherKey, "Unrelated", 1);
        // Key and name form the primary key, so the row of the previous pass would make the insert
        // fail.
        test::executeOnHive("DELETE FROM reg_values WHERE name = 'Value'");
        // Only reg_values gets a row and the key is not entered in reg_keys, yet the readers must
        // still find the value.
        test::executeOnHive("INSERT INTO reg_values VALUES('" + std::string(Key) + "', 'Value', " +
                            row.typeAndData + ")");
        // A missing or refused stream becomes an empty list, so both print as "[]" in the table.
        const std::vector<std::uint8_t> stream =
            regReadStream(Key, Name).value_or(std::vector<std::uint8_t>{});
        EXPECT_EQ(text(regReadDword(Key, Name)), row.dword) << row.typeAndData;
        EXPECT_EQ(text(regReadFloat(Key, Name)), row.floatValue) << row.typeAndData;
        EXPECT_EQ(text(stream), row.stream) << row.typeAndData;
        // A row counts as existing even when none of the typed readers accepts its content.
        EXPECT_TRUE(regValueExists(Key, Name)) << row.typeAndData;
    }
}

} // namespace
} // namespace bvlc
