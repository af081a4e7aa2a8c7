// Builds an update-info file (LCupdates.cdb) for the maker's web site.

#include "core/update/update_info_file.h"
#include "core/update/update_schedule.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr const char* UsageText =
    R"(Usage: make-update-info --out FILE --version MAJOR.MINOR.RELEASE.BUILD [options]

Builds an enciphered update-info file.

Options:
  --out FILE         file to write (required)
  --version V        version of the newest release, four numbers 0..255 (required)
  --days N           days between two showings of the picture, 0..127 (default 0)
  --picture          show the promotional picture (sets bit 7 of the flags)
  --flags N          the whole 64-bit flags value; overrides --days and --picture
  --image-de FILE    picture for the German interface (JPEG, PNG, ...)
  --image-en FILE    picture for the English interface
  --text-de FILE     German description of the new version (UTF-8)
  --text-en FILE     English description of the new version (UTF-8)
  --link-de URL      German download link
  --link-en URL      English download link
  --salt N           64-bit salt (default: random)
  --help             show this text
)";

using Options = std::map<std::string, std::string>;

// The flag tells whether the option takes a value; parseOptions() refuses names that are not
// listed here.
const std::map<std::string, bool> KnownOptions = {
    {"--out", true},     {"--version", true},  {"--days", true},     {"--picture", false},
    {"--flags", true},   {"--image-de", true}, {"--image-en", true}, {"--text-de", true},
    {"--text-en", true}, {"--link-de", true},  {"--link-en", true},  {"--salt", true},
    {"--help", false}};

// Gathers the arguments into a map, with an empty string for options without a value. When an
// option is repeated, the last one wins. Values are not checked here, only whether they are there.
std::optional<Options> parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        const auto known = KnownOptions.find(name);
        if (known == KnownOptions.end()) {
            std::cerr << "make-update-info: unknown option " << name << "\n";
            return std::nullopt;
        }
        if (known->second && i + 1 >= argc) {
            std::cerr << "make-update-info: " << name << " needs a value\n";
            return std::nullopt;
        }
        // The next argument is taken as the value whatever it looks like, so "--out --help" names
        // a file "--help" and does not ask for help.
        options[name] = known->second ? argv[++i] : "";
    }
    return options;
}

// Reads the whole text as a decimal number, or as hexadecimal after "0x", and gives nullopt above
// `max`. With a `max` of 255, "0x1F" gives 31, while "256", "12a", "0x" and an empty text give
// nullopt. For the unsigned types used here a minus sign is refused too.
template <typename T> std::optional<T> parseNumber(const std::string& text, T max) {
    T value{};
    const int base = text.starts_with("0x") ? 16 : 10;
    const char* first = text.data() + (base == 16 ? 2 : 0);
    const auto [end, error] = std::from_chars(first, text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size() || first == end || value > max) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::uint32_t> parseVersion(const std::string& text) {
    std::uint32_t packed = 0;
    std::size_t start = 0;
    for (int part = 0; part < 4; ++part) {
        const auto dot = text.find('.', start);
        // The first three parts must be followed by a dot and the last must not, so both "1.2.3"
        // and "1.2.3.4.5" are refused.
        if ((part < 3) != (dot != std::string::npos)) {
            return std::nullopt;
        }
        // For the last part `dot` is npos, and substr() cuts the oversized length at the end of
        // the text.
        const auto number = parseNumber<std::uint32_t>(text.substr(start, dot - start), 255);
        if (!number) {
            return std::nullopt;
        }
        packed = packed << 8 | *number;
        start = dot + 1;
    }
    return packed;
}

// Reports a file that cannot be opened itself, so callers only pass the failure on. Binary mode
// and stream buffer iterators keep every byte, white space included.
std::optional<bvlc::ByteVector> readFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "make-update-info: cannot read " << path << "\n";
        return std::nullopt;
    }
    return bvlc::ByteVector((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// An explicit --flags value is returned before --days and --picture are looked at, so an invalid
// --days goes unreported beside it. Otherwise the days fill the low bits and the picture bit is
// added: 7 days with the picture give 7 | 128 = 135.
std::optional<std::uint64_t> flagsFrom(const Options& options) {
    if (options.contains("--flags")) {
        return parseNumber<std::uint64_t>(options.at("--flags"), UINT64_MAX);
    }
    std::uint64_t days = 0;
    if (options.contains("--days")) {
        const auto parsed = parseNumber<std::uint64_t>(options.at("--days"), bvlc::PictureDaysMask);
        if (!parsed) {
            return std::nullopt;
        }
        days = *parsed;
    }
    return days | (options.contains("--picture") ? bvlc::PictureEnabledBit : 0);
}

// The German link comes first, then a line break, then the English one. With only an English link
// the text still starts with the line break, so the link stays on the second line; with neither,
// the section is empty.
bvlc::ByteVector linksSection(const Options& options) {
    const auto get = [&](const char* name) { return options.contains(name) ? options.at(name) : ""; };
    const std::string de = get("--link-de");
    const std::string en = get("--link-en");
    const std::string text = de.empty() && en.empty() ? "" : de + "\r\n" + en;
    return {text.begin(), text.end()};
}

// Copies each given file unchanged into its section, without checking picture format or text
// encoding. Sections whose option is missing are left as the payload had them. On false the error
// has already been printed, but earlier sections may be filled.
bool fillSectionsFromFiles(const Options& options, bvlc::UpdateInfoPayload& payload) {
    const std::pair<const char*, bvlc::UpdSection> files[] = {{"--image-de", bvlc::UpdSection::ImgGer},
                                                              {"--image-en", bvlc::UpdSection::ImgEng},
                                                              {"--text-de", bvlc::UpdSection::TxtGer},
                                                              {"--text-en", bvlc::UpdSection::TxtEng}};
    for (const auto& [option, section] : files) {
        if (!options.contains(option)) {
            continue;
        }
        auto bytes = readFileBytes(options.at(option));
        if (!bytes) {
            return false;
        }
        payload.section(section) = std::move(*bytes);
    }
    payload.section(bvlc::UpdSection::Links) = linksSection(options);
    return true;
}

std::optional<std::uint64_t> saltFrom(const Options& options) {
    if (options.contains("--salt")) {
        return parseNumber<std::uint64_t>(options.at("--salt"), UINT64_MAX);
    }
    std::random_device random;
    // random_device gives 32 bits a call, so two calls make the 64; the widening cast must come
    // before the shift, or the upper half would be lost.
    return (static_cast<std::uint64_t>(random()) << 32) | random();
}

// Returns the exit code for wrong usage, 2, so that main() can return the call directly; file
// errors end with 1 instead.
int fail(const char* message) {
    std::cerr << "make-update-info: " << message << "\n"
              << "Try --help.\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    const auto options = parseOptions(argc, argv);
    if (!options) {
        return fail("bad arguments");
    }
    // Comes before the check for required options, so --help works alone; an unknown option beside
    // it still fails earlier.
    if (options->contains("--help")) {
        std::cout << UsageText;
        return 0;
    }
    if (!options->contains("--out") || !options->contains("--version")) {
        return fail("--out and --version are required");
    }
    bvlc::UpdateInfoPayload payload;
    const auto version = parseVersion(options->at("--version"));
    const auto flags = flagsFrom(*options);
    const auto salt = saltFrom(*options);
    // A nullopt from any of the three parsers ends the program before any input file is read or
    // the output opened.
    if (!version || !flags || !salt) {
        return fail("--version, --days, --flags or --salt is not a valid number");
    }
    payload.version = *version;
    payload.flags = *flags;
    if (!fillSectionsFromFiles(*options, payload)) {
        return 1;
    }
    const auto file = bvlc::buildUpdateInfoFile(payload, *salt);
    // Opened only once the contents are complete, so an unreadable input file leaves an existing
    // output file as it was.
    std::ofstream out(options->at("--out"), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    // Closing flushes the buffer, so the test below also catches errors that appear only then,
    // such as a full disk.
    out.close();
    if (!out) {
        std::cerr << "make-update-info: cannot write " << options->at("--out") << "\n";
        return 1;
    }
    return 0;
}
