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
#include <unordered_map>

namespace bvlc {

namespace {

using Json = nlohmann::json;

constexpr std::int64_t NodeIsFolder = 1;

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
    explicit ListingReader(const std::stop_token& stop) : m_stop(stop) {}

    std::optional<std::int64_t> error;
    std::optional<std::int64_t> linkStatus;
    bool sawElement = false;
    bool tooManyNodes = false;
    bool stopped = false;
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
        if (m_inNodes && m_depth == elementDepth() + 2) {
            if (nodes.size() == MaxMegaFolderNodes) {
                tooManyNodes = true;
                return false; // the rest is not read
            }
            if (nodes.size() % StopCheckNodes == 0 && m_stop.stop_requested()) {
                stopped = true;
                return false;
            }
            nodes.push_back(std::move(m_node));
        }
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
    // A stop request is seen within a few milliseconds of reading.
    static constexpr std::size_t StopCheckNodes = 4096;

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

    std::stop_token m_stop;
    int m_depth = 0;
    bool m_topIsArray = false;
    int m_topElements = 0;
    bool m_inNodes = false;
    std::string m_elementKey;
    std::string m_nodeKey;
    Node m_node;
};

constexpr std::size_t NoParent = std::numeric_limits<std::size_t>::max();

// Each node's parent as an index, with every loop of parents cut once where a walk up comes back
// to a node it is still on: linear in the nodes, however the parents point.
std::vector<std::size_t> parentsWithoutLoops(const std::vector<Node>& nodes) {
    std::unordered_map<std::string_view, std::size_t> byHandle;
    byHandle.reserve(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i)
        byHandle.emplace(nodes[i].handle, i);
    std::vector<std::size_t> parents(nodes.size(), NoParent);
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (const auto found = byHandle.find(nodes[i].parent); found != byHandle.end())
            parents[i] = found->second;
    enum class Walk : std::uint8_t { NotYet, OnPath, Done };
    std::vector<Walk> state(nodes.size(), Walk::NotYet);
    std::vector<std::size_t> path;
    for (std::size_t start = 0; start < nodes.size(); ++start) {
        for (std::size_t at = start; at != NoParent && state[at] == Walk::NotYet; at = parents[at]) {
            state[at] = Walk::OnPath;
            path.push_back(at);
            if (parents[at] != NoParent && state[parents[at]] == Walk::OnPath)
                parents[at] = NoParent; // the loop ends here
        }
        for (const std::size_t done : path)
            state[done] = Walk::Done;
        path.clear();
    }
    return parents;
}

// Files and bytes below each folder, by node index: each file counts for every folder above it.
// Children are summed into their parents from the deepest nodes up.
std::vector<Tally> talliesByFolder(const std::vector<Node>& nodes) {
    const std::vector<std::size_t> parents = parentsWithoutLoops(nodes);
    std::vector<std::size_t> depth(nodes.size(), NoParent);
    std::vector<std::size_t> path;
    for (std::size_t start = 0; start < nodes.size(); ++start) {
        std::size_t at = start;
        for (; at != NoParent && depth[at] == NoParent; at = parents[at])
            path.push_back(at);
        std::size_t below = at == NoParent ? 0 : depth[at] + 1;
        for (auto node = path.rbegin(); node != path.rend(); ++node)
            depth[*node] = below++;
        path.clear();
    }
    std::vector<std::size_t> order(nodes.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(),
              [&depth](std::size_t a, std::size_t b) { return depth[a] > depth[b]; });
    std::vector<Tally> tallies(nodes.size());
    for (const std::size_t node : order) {
        if (nodes[node].type == 0)
            tallies[node] = Tally{1, nodes[node].size};
        const std::size_t parent = parents[node];
        if (parent == NoParent)
            continue;
        Tally& above = tallies[parent];
        above.files += tallies[node].files;
        above.bytes = above.bytes > std::numeric_limits<std::int64_t>::max() - tallies[node].bytes
                          ? std::numeric_limits<std::int64_t>::max()
                          : above.bytes + tallies[node].bytes;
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

ProbeResult nodeResult(const std::vector<Node>& nodes, const std::vector<Tally>& tallies,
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
        const Tally& tally = tallies[static_cast<std::size_t>(node - nodes.begin())];
        result = okResult("MEGA API: " + folderSummary(tally));
        result.fileSize = tally.bytes;
    } else {
        result = okResult("MEGA API: a file of " + std::to_string(node->size) + " bytes in the folder");
        result.fileSize = node->size;
    }
    return withNaming(std::move(result), megaNaming(node->attributes, link.key, key));
}

// The folder is there, but its listing was not read to its end: nothing is counted or looked up.
ProbeResult tooLargeResult(const std::vector<Node>& nodes, const MegaLink& link) {
    const std::string what =
        "MEGA API: a folder of more than " + std::to_string(MaxMegaFolderNodes) + " nodes";
    if (link.kind == MegaLinkKind::NodeInFolder)
        return undecided(what + ", whose nodes are not looked up");
    ProbeResult result = okResult(what + ", not counted");
    const Node* root = rootOf(nodes);
    if (root == nullptr)
        return result;
    const std::optional<MegaAesKey> folderKey = megaFolderKeyOf(link.key);
    return withNaming(std::move(result), megaNaming(root->attributes, link.key, folderKey));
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

ProbeResult megaFolderResult(std::string_view answer, const MegaLink& link, const std::stop_token& stop) {
    ListingReader listing(stop);
    const bool read = !answer.empty() && answer.size() <= MaxMegaFolderAnswerSize &&
                      (Json::sax_parse(answer, &listing) || listing.tooManyNodes);
    if (listing.stopped || stop.stop_requested())
        return undecided("MEGA API: the folder listing was not read to its end");
    if (!read)
        return undecided("MEGA API: a folder listing that cannot be read");
    if (listing.tooManyNodes)
        return tooLargeResult(listing.nodes, link);
    if (listing.error || listing.linkStatus == 1 || listing.linkStatus == 2)
        return megaErrorResult(listing.error.value_or(0), listing.linkStatus.value_or(0));
    if (!listing.sawElement)
        return undecided("MEGA API: a folder listing that cannot be read");
    const std::vector<Node>& nodes = listing.nodes;
    const Node* root = rootOf(nodes);
    if (root == nullptr)
        return undecided("MEGA API: a folder listing without its folder");
    const std::vector<Tally> tallies = talliesByFolder(nodes);
    const std::optional<MegaAesKey> folderKey = megaFolderKeyOf(link.key);
    if (link.kind == MegaLinkKind::NodeInFolder)
        return nodeResult(nodes, tallies, link, folderKey);
    const Tally total = tallies[static_cast<std::size_t>(root - nodes.data())];
    ProbeResult result = okResult("MEGA API: " + folderSummary(total));
    result.fileSize = total.bytes;
    return withNaming(std::move(result), megaNaming(root->attributes, link.key, folderKey));
}

} // namespace bvlc
