/*
 * Describes the machine's graphics cards from the small text files and links that sysfs keeps for
 * each one. The card folders are gathered and sorted first, then each becomes one text entry built
 * from its ids, driver and driver version. A file or link that cannot be read turns into an empty
 * string, which the later steps leave out or replace with a general wording, so no failure is
 * reported to the caller.
 */
#include "core/platform/graphics_adapters.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <regex>
#include <system_error>
#include <vector>

namespace bvlc {

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty line, the same as an empty file.
std::string firstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) {
        line.pop_back();
    }
    return line;
}

// "0x8086" → "8086"; empty when not a hex id.
std::string hexId(const std::string& text) {
    std::string digits = text.starts_with("0x") ? text.substr(2) : text;
    unsigned value = 0;
    const auto* end = digits.data() + digits.size();
    // The parse must reach the end of the text: "10de" passes, while "10dg" stops at the "g" and
    // is refused. The number itself is dropped, because the callers need the digits as written,
    // leading zeros included.
    if (digits.empty() || std::from_chars(digits.data(), end, value, 16).ptr != end) {
        return {};
    }
    return digits;
}

std::string vendorName(const std::string& vendorId) {
    static const std::map<std::string, std::string> Names = {
        {"8086", "Intel"},   {"1002", "AMD"},    {"10de", "NVIDIA"},    {"1af4", "Red Hat"},
        {"1b36", "Red Hat"}, {"15ad", "VMware"}, {"1234", "QEMU"},      {"80ee", "VirtualBox"},
        {"1a03", "ASPEED"},  {"102b", "Matrox"}, {"1414", "Microsoft"}, {"5143", "Qualcomm"},
    };
    // The match is exact, so only ids in lower case, as in the table, find a name.
    const auto found = Names.find(vendorId);
    return found == Names.end() ? std::string() : found->second;
}

std::string description(const fs::path& device) {
    const std::string vendor = hexId(firstLine(device / "vendor"));
    const std::string model = hexId(firstLine(device / "device"));
    if (vendor.empty() || model.empty()) {
        return "Display device";
    }
    const std::string name = vendorName(vendor);
    return (name.empty() ? "" : name + " ") + "[" + vendor + ":" + model + "]";
}

std::string entry(const fs::path& card) {
    const fs::path device = card / "device";
    std::error_code error;
    // The link's target ends in the driver's name: "../../bus/pci/drivers/i915" gives "i915".
    // Without a link the path is empty, and the version is then not looked for.
    const std::string driver = fs::read_symlink(device / "driver", error).filename().string();
    const std::string version = driver.empty() ? "" : firstLine(device / "driver" / "module" / "version");
    std::string entry = description(device) + " (" + card.filename().string() + ")";
    for (const auto& part : {driver, version}) {
        if (!part.empty()) {
            entry += " " + part;
        }
    }
    return entry;
}

// The cards by number; connectors and render nodes are not cards.
std::vector<std::pair<unsigned, fs::path>> cards(const fs::path& folder) {
    // Six digits at most keep std::stoul below from going out of range. The whole name has to
    // match, not just its start.
    static const std::regex CardName("card([0-9]{1,6})");
    std::vector<std::pair<unsigned, fs::path>> cards;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::smatch match;
        const std::string name = it->path().filename().string();
        if (std::regex_match(name, match, CardName)) {
            cards.emplace_back(static_cast<unsigned>(std::stoul(match[1].str())), it->path());
        }
    }
    // Folder order is unspecified. Sorting by number rather than by name puts card2 before card10.
    std::sort(cards.begin(), cards.end());
    return cards;
}

} // namespace

std::string getGraphicsAdapterText(const fs::path& sysfsDrmFolder) {
    std::string text;
    for (const auto& [number, card] : cards(sysfsDrmFolder)) {
        text += (text.empty() ? "" : "\r\n") + entry(card);
    }
    return text;
}

} // namespace bvlc
