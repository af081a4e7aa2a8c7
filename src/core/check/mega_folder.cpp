#include "core/check/mega_folder.h"

#include "core/check/mega_batch.h"
#include "core/check/mega_key.h"
#include "core/check/printable_text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>

namespace bvlc {

namespace {

using Json = nlohmann::json;

constexpr std::int64_t NodeIsFolder = 1;
// Deeper folders than any real tree; it also ends a parent chain that loops.
constexpr std::size_t MaxFolderDepth = 256;

struct Node {
    std::string handle;
    std::string parent;
    std::int64_t type = 0;
    std::int64_t size = 0;
    std::string attributes;
    std::string key; // "owner:key", the key enciphered with the folder key
};

struct Tally {
    std::int64_t files = 0;
    std::int64_t bytes = 0;
};

std::string stringMember(const Json& object, const char* name) {
    const auto found = object.find(name);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::int64_t integerMember(const Json& object, const char* name) {
    const auto found = object.find(name);
    if (found == object.end() || !found->is_number_integer())
        return 0;
    if (found->is_number_unsigned())
        return static_cast<std::int64_t>(
            std::min<std::uint64_t>(found->get<std::uint64_t>(), std::numeric_limits<std::int64_t>::max()));
    return found->get<std::int64_t>();
}

// Only these members are kept while parsing: a listing of many nodes stays small in memory.
bool isWantedMember(const std::string& name) {
    static constexpr std::array Wanted{"f", "h", "p", "t", "s", "a", "k", "e", "l"};
    return std::find(Wanted.begin(), Wanted.end(), name) != Wanted.end();
}

std::optional<Json> parseListing(std::string_view answer) {
    if (answer.empty() || answer.size() > MaxMegaFolderAnswerSize)
        return std::nullopt;
    // Nodes sit at the fourth level ([ { "f": [ {…} ] } ]); anything deeper is not a listing.
    constexpr int MaxDepth = 5;
    bool tooDeep = false;
    const auto keep = [&tooDeep](int depth, Json::parse_event_t event, Json& parsed) {
        if (depth > MaxDepth)
            tooDeep = true;
        if (tooDeep)
            return false;
        return event != Json::parse_event_t::key || isWantedMember(parsed.get<std::string>());
    };
    Json parsed = Json::parse(answer, keep, false);
    if (tooDeep || parsed.is_discarded())
        return std::nullopt;
    return parsed;
}

std::vector<Node> nodesOf(const Json& listing) {
    std::vector<Node> nodes;
    const auto nodeList = listing.find("f");
    if (nodeList == listing.end() || !nodeList->is_array())
        return nodes;
    nodes.reserve(nodeList->size());
    for (const Json& entry : *nodeList) {
        if (!entry.is_object())
            continue;
        nodes.push_back(Node{stringMember(entry, "h"), stringMember(entry, "p"), integerMember(entry, "t"),
                             std::max<std::int64_t>(integerMember(entry, "s"), 0), stringMember(entry, "a"),
                             stringMember(entry, "k")});
    }
    return nodes;
}

// Files and bytes below each folder; a file counts for the folders its parent chain reaches.
std::map<std::string, Tally> talliesByFolder(const std::vector<Node>& nodes) {
    std::map<std::string, const Node*> byHandle;
    for (const Node& node : nodes)
        byHandle.emplace(node.handle, &node);
    std::map<std::string, Tally> tallies;
    for (const Node& node : nodes) {
        if (node.type != 0)
            continue;
        std::string parent = node.parent;
        for (std::size_t depth = 0; depth < MaxFolderDepth; ++depth) {
            const auto found = byHandle.find(parent);
            if (found == byHandle.end())
                break;
            Tally& tally = tallies[parent];
            ++tally.files;
            tally.bytes = tally.bytes > std::numeric_limits<std::int64_t>::max() - node.size
                              ? std::numeric_limits<std::int64_t>::max()
                              : tally.bytes + node.size;
            parent = found->second->parent;
        }
    }
    return tallies;
}

// The root is the node whose parent is not in the listing.
const Node* rootOf(const std::vector<Node>& nodes) {
    std::map<std::string_view, bool> handles;
    for (const Node& node : nodes)
        handles.emplace(node.handle, true);
    for (const Node& node : nodes)
        if (node.type == NodeIsFolder && !handles.contains(node.parent))
            return &node;
    return nullptr;
}

std::string sizeText(std::int64_t bytes) {
    constexpr std::array Units{"bytes", "KB", "MB", "GB", "TB", "PB"};
    double value = static_cast<double>(bytes);
    std::size_t unit = 0;
    while (value >= 1000.0 && unit + 1 < Units.size()) {
        value /= 1000.0;
        ++unit;
    }
    std::array<char, 32> text{};
    if (unit == 0)
        std::snprintf(text.data(), text.size(), "%lld bytes", static_cast<long long>(bytes));
    else
        std::snprintf(text.data(), text.size(), "%.1f %s", value, Units[unit]);
    return text.data();
}

std::string folderSummary(const Tally& tally) {
    return "folder, " + std::to_string(tally.files) + (tally.files == 1 ? " file, " : " files, ") +
           sizeText(tally.bytes);
}

TProbeResult undecided(std::string evidence) {
    TProbeResult result;
    result.Cause = TFailureCause::BadAnswer;
    result.Evidence = std::move(evidence);
    result.Hoster = std::string(MegaHosterName);
    return result;
}

// The node's AES key: the part after "owner:" deciphered with the folder key.
std::optional<MegaAesKey> nodeKeyOf(const Node& node, const MegaAesKey& folderKey) {
    std::string_view key = node.key;
    const auto colon = key.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    key = key.substr(colon + 1);
    key = key.substr(0, key.find('/'));
    const auto plain = decryptMegaNodeKey(key, folderKey);
    return plain ? megaAesKey(*plain) : std::nullopt;
}

TProbeResult okResult(std::string evidence) {
    TProbeResult result;
    result.Status = 200;
    result.DecidedVerdict = TLinkVerdict::Ok;
    result.Evidence = std::move(evidence);
    result.Hoster = std::string(MegaHosterName);
    return result;
}

TProbeResult nodeResult(const std::vector<Node>& nodes, const std::map<std::string, Tally>& tallies,
                        const MegaLink& link, const std::optional<MegaAesKey>& folderKey) {
    const auto node =
        std::find_if(nodes.begin(), nodes.end(), [&link](const Node& n) { return n.handle == link.node; });
    if (node == nodes.end()) {
        TProbeResult result = megaErrorResult(-9, 0);
        result.Evidence = "MEGA API: the folder exists but does not hold this file";
        return result;
    }
    const std::optional<MegaAesKey> key = folderKey ? nodeKeyOf(*node, *folderKey) : std::nullopt;
    TProbeResult result;
    if (node->type == NodeIsFolder) {
        const auto tally = tallies.find(node->handle);
        result = okResult("MEGA API: " + folderSummary(tally == tallies.end() ? Tally{} : tally->second));
        result.FileSize = tally == tallies.end() ? 0 : tally->second.bytes;
    } else {
        result = okResult("MEGA API: a file of " + std::to_string(node->size) + " bytes in the folder");
        result.FileSize = node->size;
    }
    return withNaming(std::move(result), megaNaming(node->attributes, link.key, key));
}

} // namespace

std::string megaFolderUrl(std::string_view apiUrl, std::string_view folderId) {
    std::string url(apiUrl);
    url += url.find('?') == std::string::npos ? "?n=" : "&n=";
    constexpr std::string_view Hex = "0123456789ABCDEF";
    for (const char c : folderId) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || c == '-' || c == '_') {
            url += c;
        } else {
            url += '%';
            url += Hex[byte >> 4];
            url += Hex[byte & 15];
        }
    }
    return url;
}

std::string megaFolderBody() {
    return R"([{"a":"f","c":1,"r":1}])";
}

TProbeResult megaFolderResult(std::string_view answer, const MegaLink& link) {
    const std::optional<Json> parsed = parseListing(answer);
    if (!parsed)
        return undecided("MEGA API: a folder listing that cannot be read");
    const Json& element = parsed->is_array() && parsed->size() == 1 ? parsed->front() : *parsed;
    if (element.is_number_integer())
        return megaErrorResult(element.get<std::int64_t>(), 0);
    if (!element.is_object())
        return undecided("MEGA API: a folder listing that cannot be read");
    if (element.contains("e") || integerMember(element, "l") == 1 || integerMember(element, "l") == 2)
        return megaErrorResult(integerMember(element, "e"), integerMember(element, "l"));
    const std::vector<Node> nodes = nodesOf(element);
    const Node* root = rootOf(nodes);
    if (root == nullptr)
        return undecided("MEGA API: a folder listing without its folder");
    const std::map<std::string, Tally> tallies = talliesByFolder(nodes);
    const std::optional<MegaAesKey> folderKey = megaFolderKeyOf(link.key);
    if (link.kind == MegaLinkKind::NodeInFolder)
        return nodeResult(nodes, tallies, link, folderKey);
    const auto tally = tallies.find(root->handle);
    const Tally total = tally == tallies.end() ? Tally{} : tally->second;
    TProbeResult result = okResult("MEGA API: " + folderSummary(total));
    result.FileSize = total.bytes;
    return withNaming(std::move(result), megaNaming(root->attributes, link.key, folderKey));
}

} // namespace bvlc
