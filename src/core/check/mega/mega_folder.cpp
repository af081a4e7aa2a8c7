#include "core/check/mega/mega_folder.h"

#include "core/check/mega/mega_batch.h"
#include "core/check/mega/mega_key.h"
#include "core/text/printable_text.h"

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

// Reads a listing as it is parsed, keeping only the nodes' few members, so that a folder of many
// nodes stays small in memory and linear in time. The listing is an element object, bare or as the
// only member of an array, with "e"/"l" for an error or "f" for the nodes; a bare number or an
// array holding one is an error code.
class ListingReader final : public nlohmann::json_sax<Json> {
public:
    std::optional<std::int64_t> error;
    std::optional<std::int64_t> linkStatus;
    bool sawElement = false;
    std::vector<Node> nodes;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(std::int64_t value) override { return integer(value); }
    bool number_unsigned(std::uint64_t value) override {
        return integer(static_cast<std::int64_t>(
            std::min<std::uint64_t>(value, std::numeric_limits<std::int64_t>::max())));
    }
    bool number_float(double, const std::string&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool string(std::string& value) override {
        if (!atNodeMember())
            return true;
        if (m_nodeKey == "h")
            m_node.handle = std::move(value);
        else if (m_nodeKey == "p")
            m_node.parent = std::move(value);
        else if (m_nodeKey == "a")
            m_node.attributes = std::move(value);
        else if (m_nodeKey == "k")
            m_node.key = std::move(value);
        return true;
    }
    bool start_object(std::size_t) override {
        if (!open(false))
            return false;
        if (m_depth == elementDepth())
            sawElement = true;
        if (m_inNodes && m_depth == elementDepth() + 2)
            m_node = Node{};
        return true;
    }
    bool key(std::string& name) override {
        if (m_depth == elementDepth())
            m_elementKey = name;
        else if (m_depth == elementDepth() + 2)
            m_nodeKey = name;
        return true;
    }
    bool end_object() override {
        if (m_inNodes && m_depth == elementDepth() + 2)
            nodes.push_back(std::move(m_node));
        --m_depth;
        return true;
    }
    bool start_array(std::size_t) override {
        if (!open(true))
            return false;
        if (m_depth == elementDepth() + 1 && m_elementKey == "f")
            m_inNodes = true;
        return true;
    }
    bool end_array() override {
        if (m_depth == elementDepth() + 1)
            m_inNodes = false;
        --m_depth;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    // Nodes sit at the fourth level ([ { "f": [ {…} ] } ]); deeper text is not a listing.
    static constexpr int MaxDepth = 6;

    bool open(bool array) {
        if (m_depth == 0)
            m_topIsArray = array;
        else if (m_depth == 1 && m_topIsArray && ++m_topElements > 1)
            return false; // a listing answers a single command
        return ++m_depth <= MaxDepth;
    }
    int elementDepth() const { return m_topIsArray ? 2 : 1; }
    bool atNodeMember() const { return m_inNodes && m_depth == elementDepth() + 2; }
    bool integer(std::int64_t value) {
        if (m_depth == 0 || (m_topIsArray && m_depth == 1)) {
            if (m_depth == 1 && ++m_topElements > 1)
                return false;
            error = value;
        } else if (m_depth == elementDepth() && m_elementKey == "e") {
            error = value;
        } else if (m_depth == elementDepth() && m_elementKey == "l") {
            linkStatus = value;
        } else if (atNodeMember() && m_nodeKey == "t") {
            m_node.type = value;
        } else if (atNodeMember() && m_nodeKey == "s") {
            m_node.size = std::max<std::int64_t>(value, 0);
        }
        return true;
    }

    int m_depth = 0;
    bool m_topIsArray = false;
    int m_topElements = 0;
    bool m_inNodes = false;
    std::string m_elementKey;
    std::string m_nodeKey;
    Node m_node;
};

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

ProbeResult undecided(std::string evidence) {
    ProbeResult result;
    result.cause = FailureCause::BadAnswer;
    result.evidence = std::move(evidence);
    result.hoster = std::string(MegaHosterName);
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

ProbeResult okResult(std::string evidence) {
    ProbeResult result;
    result.status = 200;
    result.decidedVerdict = LinkVerdict::Ok;
    result.evidence = std::move(evidence);
    result.hoster = std::string(MegaHosterName);
    return result;
}

ProbeResult nodeResult(const std::vector<Node>& nodes, const std::map<std::string, Tally>& tallies,
                       const MegaLink& link, const std::optional<MegaAesKey>& folderKey) {
    const auto node =
        std::find_if(nodes.begin(), nodes.end(), [&link](const Node& n) { return n.handle == link.node; });
    if (node == nodes.end()) {
        ProbeResult result = megaErrorResult(-9, 0);
        result.evidence = "MEGA API: the folder exists but does not hold this file";
        return result;
    }
    const std::optional<MegaAesKey> key = folderKey ? nodeKeyOf(*node, *folderKey) : std::nullopt;
    ProbeResult result;
    if (node->type == NodeIsFolder) {
        const auto tally = tallies.find(node->handle);
        result = okResult("MEGA API: " + folderSummary(tally == tallies.end() ? Tally{} : tally->second));
        result.fileSize = tally == tallies.end() ? 0 : tally->second.bytes;
    } else {
        result = okResult("MEGA API: a file of " + std::to_string(node->size) + " bytes in the folder");
        result.fileSize = node->size;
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

ProbeResult megaFolderResult(std::string_view answer, const MegaLink& link) {
    ListingReader listing;
    if (answer.empty() || answer.size() > MaxMegaFolderAnswerSize || !Json::sax_parse(answer, &listing))
        return undecided("MEGA API: a folder listing that cannot be read");
    if (listing.error || listing.linkStatus == 1 || listing.linkStatus == 2)
        return megaErrorResult(listing.error.value_or(0), listing.linkStatus.value_or(0));
    if (!listing.sawElement)
        return undecided("MEGA API: a folder listing that cannot be read");
    const std::vector<Node>& nodes = listing.nodes;
    const Node* root = rootOf(nodes);
    if (root == nullptr)
        return undecided("MEGA API: a folder listing without its folder");
    const std::map<std::string, Tally> tallies = talliesByFolder(nodes);
    const std::optional<MegaAesKey> folderKey = megaFolderKeyOf(link.key);
    if (link.kind == MegaLinkKind::NodeInFolder)
        return nodeResult(nodes, tallies, link, folderKey);
    const auto tally = tallies.find(root->handle);
    const Tally total = tally == tallies.end() ? Tally{} : tally->second;
    ProbeResult result = okResult("MEGA API: " + folderSummary(total));
    result.fileSize = total.bytes;
    return withNaming(std::move(result), megaNaming(root->attributes, link.key, folderKey));
}

} // namespace bvlc
