#include "core/settings/registry.h"

#include "core/settings/hive_inspection.h"
#include "support/temp_environment.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace bvlc {
namespace {

using test::QueryHive;

constexpr std::string_view Key = "\\Software\\Brantevo\\Test\\Values";
constexpr std::string_view OtherKey = "\\Software\\Brantevo\\Other";
constexpr std::string_view Name = "Value";

std::string Text(bool value) {
    return value ? "true" : "false";
}
std::string Text(double value) {
    std::ostringstream out;
    out.precision(17);
    out << value;
    return out.str();
}
std::string Text(const std::vector<std::uint8_t>& bytes) {
    std::string text = "[";
    for (auto byte : bytes) {
        text += (text.size() > 1 ? " " : "") + std::to_string(byte);
    }
    return text + "]";
}
std::string Text(std::optional<std::int32_t> value) {
    return value ? std::to_string(*value) : "none";
}

std::string KeyCount(std::string_view path) {
    return QueryHive("SELECT count(*) FROM reg_keys WHERE path = '" + std::string(path) + "'");
}

enum class State { Present, MissingKey, MissingValue, WrongForm };
constexpr const char* StateNames[] = {"Present", "MissingKey", "MissingValue", "WrongForm"};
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

    const std::string& Expected(State state) const {
        switch (state) {
        case State::Present:
            return present;
        case State::WrongForm:
            return wrongForm;
        default:
            return missing;
        }
    }
};

void StoreString() {
    RegWriteString(Key, Name, "text");
}

// Writers give whether they wrote, then what reads back, whatever was there before.
std::string WriterOutcome(const std::function<bool()>& write, const std::function<std::string()>& readBack) {
    const bool written = write();
    return Text(written) + "," + readBack();
}

std::vector<Operation> Operations() {
    const auto storeInteger = [] { RegWriteInteger(Key, Name, -123456); };
    return {
        {"RegValueExists", storeInteger, StoreString, [] { return Text(RegValueExists(Key, Name)); }, "true",
         "false", "true"},
        {"RegReadBool", [] { RegWriteBool(Key, Name, true); }, StoreString,
         [] { return Text(RegReadBool(Key, Name)); }, "true", "false", "false"},
        {"RegReadInteger", storeInteger, [] { RegWriteFloat(Key, Name, 3.0); },
         [] { return std::to_string(RegReadInteger(Key, Name)); }, "-123456", "0", "0"},
        {"RegReadDword", storeInteger, StoreString, [] { return Text(RegReadDword(Key, Name)); }, "-123456",
         "none", "none"},
        {"RegReadFloat", [] { RegWriteFloat(Key, Name, 45658.75); },
         [] {
             RegWriteStream(Key, Name, std::vector<std::uint8_t>{1, 2, 3, 4});
         },
         [] { return Text(RegReadFloat(Key, Name)); }, "45658.75", "0", "0"},
        {"RegReadStream",
         [] {
             RegWriteStream(Key, Name, std::vector<std::uint8_t>{1, 2, 255});
         },
         storeInteger,
         [] {
             const auto stream = RegReadStream(Key, Name);
             return Text(stream.has_value()) + "," + Text(stream.value_or(std::vector<std::uint8_t>{}));
         },
         "true,[1 2 255]", "false,[]", "false,[]"},
        {"RegWriteBool", StoreString, StoreString,
         [] {
             return WriterOutcome([] { return RegWriteBool(Key, Name, false); },
                                  [] { return Text(RegReadDword(Key, Name)); });
         },
         "true,0", "true,0", "true,0", true},
        {"RegWriteInteger", StoreString, StoreString,
         [] {
             return WriterOutcome([] { return RegWriteInteger(Key, Name, 77); },
                                  [] { return Text(RegReadDword(Key, Name)); });
         },
         "true,77", "true,77", "true,77", true},
        {"RegWriteFloat", StoreString, StoreString,
         [] {
             return WriterOutcome([] { return RegWriteFloat(Key, Name, -0.5); },
                                  [] { return Text(RegReadFloat(Key, Name)); });
         },
         "true,-0.5", "true,-0.5", "true,-0.5", true},
        {"RegWriteString", storeInteger, storeInteger,
         [] {
             return WriterOutcome(
                 [] { return RegWriteString(Key, Name, "Grüße"); },
                 [] { return QueryHive("SELECT type || ':' || data FROM reg_values WHERE name = 'Value'"); });
         },
         "true,1:Grüße", "true,1:Grüße", "true,1:Grüße", true},
        {"RegWriteStream", StoreString, StoreString,
         [] {
             return WriterOutcome(
                 [] {
                     return RegWriteStream(Key, Name, std::vector<std::uint8_t>{9, 0, 8});
                 },
                 [] { return Text(RegReadStream(Key, Name).value_or(std::vector<std::uint8_t>{})); });
         },
         "true,[9 0 8]", "true,[9 0 8]", "true,[9 0 8]", true},
        {"RegDeleteValue", storeInteger, StoreString,
         [] {
             const bool deleted = RegDeleteValue(Key, Name);
             return Text(deleted) + "," + Text(RegValueExists(Key, Name));
         },
         "true,false", "false,false", "true,false"},
    };
}

void PrintTo(const Operation& operation, std::ostream* out) {
    *out << operation.label;
}

class RegistryFunction : public ::testing::TestWithParam<std::tuple<Operation, State>> {
protected:
    test::TempEnvironment environment_;
};

TEST_P(RegistryFunction, GivesTheOutcomeOfItsState) {
    const auto& [operation, state] = GetParam();
    RegWriteInteger(OtherKey, "Unrelated", 1); // the hive exists in every state
    switch (state) {
    case State::Present:
        operation.storeRight();
        break;
    case State::MissingValue:
        RegWriteInteger(Key, "SomethingElse", 5);
        break;
    case State::WrongForm:
        operation.storeWrong();
        break;
    case State::MissingKey:
        break;
    }

    EXPECT_EQ(operation.run(), operation.Expected(state));
    if (state == State::MissingKey) {
        EXPECT_EQ(KeyCount(Key), operation.creates ? "1" : "0");
    }
}

std::string CaseName(const ::testing::TestParamInfo<RegistryFunction::ParamType>& info) {
    return std::get<0>(info.param).label + "_" + StateNames[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(AllStates, RegistryFunction,
                         ::testing::Combine(::testing::ValuesIn(Operations()),
                                            ::testing::Values(State::Present, State::MissingKey,
                                                              State::MissingValue, State::WrongForm)),
                         CaseName);

class Registry : public ::testing::Test {
protected:
    test::TempEnvironment environment_;
};

TEST_F(Registry, ReadersAndDeleteOnAHiveThatDoesNotExistCreateNothing) {
    EXPECT_FALSE(RegValueExists(Key, Name));
    EXPECT_EQ(RegReadInteger(Key, Name), 0);
    EXPECT_FALSE(RegDeleteValue(Key, Name));
    EXPECT_FALSE(std::filesystem::exists(environment_.configHome() / "Brantevo"));
}

TEST_F(Registry, WritersCreateTheKeyAndEveryParent) {
    ASSERT_TRUE(RegWriteInteger("\\Software\\Brantevo\\BvLinkChecker1\\Settings", "CheckTimeout", 10));
    EXPECT_EQ(QueryHive("SELECT group_concat(path, '|') FROM (SELECT path FROM reg_keys ORDER BY path)"),
              "\\Software|\\Software\\Brantevo|\\Software\\Brantevo\\BvLinkChecker1|"
              "\\Software\\Brantevo\\BvLinkChecker1\\Settings");
    EXPECT_TRUE(std::filesystem::exists(environment_.configHome() / "Brantevo" / "registry.db"));
}

TEST_F(Registry, KeyPathsAndValueNamesIgnoreLetterCase) {
    ASSERT_TRUE(RegWriteInteger("\\Software\\Brantevo\\Test", "CheckTimeout", 10));
    EXPECT_EQ(RegReadInteger("\\SOFTWARE\\brantevo\\TEST", "checktimeout"), 10);
    ASSERT_TRUE(RegWriteInteger("\\software\\BRANTEVO\\test", "CHECKTIMEOUT", 20));
    EXPECT_EQ(QueryHive("SELECT count(*) FROM reg_values"), "1");
    EXPECT_EQ(QueryHive("SELECT count(*) FROM reg_keys"), "3");
    EXPECT_EQ(RegReadInteger("\\Software\\Brantevo\\Test", "CheckTimeout"), 20);
}

TEST_F(Registry, KeyPathsAreStoredWithOneLeadingBackslash) {
    ASSERT_TRUE(RegWriteInteger("Software\\Brantevo\\Test\\", "A", 1));
    EXPECT_EQ(RegReadInteger("\\Software\\Brantevo\\Test", "A"), 1);
    EXPECT_EQ(QueryHive("SELECT key FROM reg_values"), "\\Software\\Brantevo\\Test");
}

TEST_F(Registry, PathsWithoutAKeyNameAreRefused) {
    for (std::string_view path : {"", "\\", "\\Software\\\\Brantevo"}) {
        EXPECT_FALSE(RegWriteInteger(path, "A", 1)) << path;
        EXPECT_FALSE(RegValueExists(path, "A")) << path;
    }
}

TEST_F(Registry, FloatIsEightLittleEndianBytesOfBinary) {
    ASSERT_TRUE(RegWriteFloat(Key, Name, 1.0));
    EXPECT_EQ(QueryHive("SELECT type || ':' || hex(data) FROM reg_values"), "3:000000000000F03F");
}

TEST_F(Registry, BooleanIsADwordAndAnyNonzeroNumberReadsTrue) {
    ASSERT_TRUE(RegWriteBool(Key, Name, true));
    EXPECT_EQ(QueryHive("SELECT type || ':' || typeof(data) || ':' || data FROM reg_values"), "4:integer:1");
    RegWriteInteger(Key, Name, -7);
    EXPECT_TRUE(RegReadBool(Key, Name));
}

TEST_F(Registry, EmptyStreamIsStoredButReadsAsNothing) {
    ASSERT_TRUE(RegWriteStream(Key, Name, std::span<const std::uint8_t>{}));
    EXPECT_TRUE(RegValueExists(Key, Name));
    EXPECT_EQ(RegReadStream(Key, Name), std::nullopt);
}

// Rows as an administrator might enter them with the sqlite3 tool.
struct HandEditedRow {
    std::string typeAndData; // SQL for the two columns
    std::string dword;       // RegReadDword
    std::string floatValue;  // RegReadFloat
    std::string stream;      // RegReadStream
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
        RegWriteInteger(OtherKey, "Unrelated", 1);
        test::ExecuteOnHive("DELETE FROM reg_values WHERE name = 'Value'");
        test::ExecuteOnHive("INSERT INTO reg_values VALUES('" + std::string(Key) + "', 'Value', " +
                            row.typeAndData + ")");
        const std::vector<std::uint8_t> stream =
            RegReadStream(Key, Name).value_or(std::vector<std::uint8_t>{});
        EXPECT_EQ(Text(RegReadDword(Key, Name)), row.dword) << row.typeAndData;
        EXPECT_EQ(Text(RegReadFloat(Key, Name)), row.floatValue) << row.typeAndData;
        EXPECT_EQ(Text(stream), row.stream) << row.typeAndData;
        EXPECT_TRUE(RegValueExists(Key, Name)) << row.typeAndData;
    }
}

} // namespace
} // namespace bvlc
