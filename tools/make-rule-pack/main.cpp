// Makes and signs a rule pack (LCrules.pack) for the maker's web site, and the key to sign it with.

#include "core/crypto/ed25519_signature.h"
#include "core/update/rule_pack.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* UsageText =
    R"(Usage: make-rule-pack --key KEYFILE --version N --date YYYY-MM-DD --out PACK RULEFILE
       make-rule-pack --new-key KEYFILE
       make-rule-pack --public-key KEYFILE

Makes a rule pack: the hosters of RULEFILE (the rule format of docs/hoster-rules.md), a version
(a whole number from 1, higher than every pack published before) and a date, signed with the
Ed25519 private key in KEYFILE. The pack is read back with the key's public half before it is
written, so a pack that the program would refuse is never made.

  --new-key KEYFILE     write a new private key to KEYFILE (64 hexadecimal digits; only its owner
                        may read it) and print its public key, the one to build into the program
                        (src/core/update/rule_pack_key.cpp)
  --public-key KEYFILE  print the public key of the private key in KEYFILE
)";

int fail(const std::string& text) {
    std::fprintf(stderr, "make-rule-pack: %s\n", text.c_str());
    return 2;
}

std::optional<std::string> fileText(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

std::optional<bvlc::Ed25519Key> readKey(const std::string& path) {
    std::optional<std::string> text = fileText(path);
    if (!text)
        return std::nullopt;
    while (!text->empty() && (text->back() == '\n' || text->back() == '\r' || text->back() == ' '))
        text->pop_back();
    return bvlc::bytesOfHex<bvlc::Ed25519KeyBytes>(*text);
}

int newKey(const std::string& path) {
    if (std::filesystem::exists(path))
        return fail(path + " exists already; a key is never overwritten");
    const std::optional<bvlc::Ed25519KeyPair> pair = bvlc::makeEd25519KeyPair();
    if (!pair)
        return fail("no key could be made");
    {
        std::ofstream stream(path, std::ios::binary);
        stream << bvlc::hexText(pair->privateKey) << "\n";
        if (!stream)
            return fail("cannot write " + path);
    }
    std::filesystem::permissions(path,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::printf("%s\n", bvlc::hexText(pair->publicKey).c_str());
    return 0;
}

int publicKey(const std::string& path) {
    const std::optional<bvlc::Ed25519Key> key = readKey(path);
    const std::optional<bvlc::Ed25519Key> pub = key ? bvlc::ed25519PublicKeyOf(*key) : std::nullopt;
    if (!pub)
        return fail(path + " holds no private key");
    std::printf("%s\n", bvlc::hexText(*pub).c_str());
    return 0;
}

struct PackOptions {
    std::string key, date, out, rules;
    std::uint64_t version = 0;
};

int makePack(const PackOptions& options) {
    const std::optional<bvlc::Ed25519Key> key = readKey(options.key);
    const std::optional<bvlc::Ed25519Key> pub = key ? bvlc::ed25519PublicKeyOf(*key) : std::nullopt;
    if (!pub)
        return fail(options.key + " holds no private key");
    const std::optional<std::string> rules = fileText(options.rules);
    if (!rules)
        return fail("cannot read " + options.rules);
    const std::optional<std::string> pack = bvlc::makeRulePack(options.version, options.date, *rules, *key);
    if (!pack)
        return fail(options.rules + ": not JSON");
    const bvlc::RulePackResult check = bvlc::readRulePack(*pack, *pub);
    if (check.refusal)
        return fail("the program would refuse this pack: " + rulePackRefusalWords(*check.refusal));
    std::ofstream stream(options.out, std::ios::binary);
    stream << *pack;
    if (!stream)
        return fail("cannot write " + options.out);
    std::printf("%s: %s, %zu bytes\n", options.out.c_str(), bvlc::rulePackName(*check.pack).c_str(),
                pack->size());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "--help") {
        std::fputs(UsageText, stdout);
        return 0;
    }
    if (args.size() == 2 && args[0] == "--new-key")
        return newKey(args[1]);
    if (args.size() == 2 && args[0] == "--public-key")
        return publicKey(args[1]);
    PackOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool valued = arg == "--key" || arg == "--version" || arg == "--date" || arg == "--out";
        if (valued && i + 1 < args.size()) {
            const std::string& value = args[++i];
            if (arg == "--key")
                options.key = value;
            else if (arg == "--date")
                options.date = value;
            else if (arg == "--out")
                options.out = value;
            else if (std::from_chars(value.data(), value.data() + value.size(), options.version).ec !=
                     std::errc{})
                return fail("--version needs a whole number");
        } else if (!arg.starts_with("--") && options.rules.empty()) {
            options.rules = arg;
        } else {
            std::fputs(UsageText, stderr);
            return 2;
        }
    }
    if (options.key.empty() || options.date.empty() || options.out.empty() || options.rules.empty() ||
        options.version == 0) {
        std::fputs(UsageText, stderr);
        return 2;
    }
    return makePack(options);
}
