#include "core/check/mega/mega_link.h"

#include "core/check/mega/mega_probe.h"
#include "core/check/probe/mega_probe_endpoints.h"
#include "core/text/ascii_case.h"

namespace bvlc {

namespace {

// The text up to the first of the stop characters.
std::string_view upTo(std::string_view text, std::string_view stops) {
    return text.substr(0, text.find_first_of(stops));
}

// The link's part after the MEGA web host; the whole link when the host is not in it.
std::string_view megaPart(std::string_view link) {
    const std::string lowered = asciiLower(link);
    const std::string host = asciiLower(MegaEndpoints().webHost) + "/";
    const auto found = lowered.find("://" + host);
    return found == std::string::npos ? link : link.substr(found + 3 + host.size());
}

// "#!ID!KEY", "#F!ID!KEY" and "#F!ID!KEY!NODE".
MegaLink fromOlderFragment(std::string_view fragment) {
    MegaLink parsed;
    const bool folder = fragment.starts_with("F!");
    fragment.remove_prefix(folder ? 2 : 1);
    parsed.id = std::string(upTo(fragment, "!"));
    const auto keyStart = fragment.find('!');
    if (keyStart != std::string_view::npos) {
        const std::string_view rest = fragment.substr(keyStart + 1);
        parsed.key = std::string(upTo(rest, "!"));
        const auto nodeStart = rest.find('!');
        if (folder && nodeStart != std::string_view::npos)
            parsed.node = std::string(upTo(rest.substr(nodeStart + 1), "!?/"));
    }
    parsed.kind = !folder ? MegaLinkKind::File
                          : (parsed.node.empty() ? MegaLinkKind::Folder : MegaLinkKind::NodeInFolder);
    return parsed;
}

// "folder/ID#KEY", "folder/ID#KEY/file/NODE", "folder/ID#KEY/folder/NODE".
MegaLink fromFolderPath(std::string_view path) {
    MegaLink parsed;
    parsed.kind = MegaLinkKind::Folder;
    path.remove_prefix(std::string_view("folder/").size());
    parsed.id = std::string(upTo(path, "#?/"));
    const auto hash = path.find('#');
    if (hash == std::string_view::npos)
        return parsed;
    const std::string_view fragment = path.substr(hash + 1);
    parsed.key = std::string(upTo(fragment, "/"));
    const auto slash = fragment.find('/');
    if (slash == std::string_view::npos)
        return parsed;
    std::string_view inner = fragment.substr(slash + 1);
    for (const std::string_view prefix : {std::string_view("file/"), std::string_view("folder/")}) {
        if (inner.starts_with(prefix)) {
            inner.remove_prefix(prefix.size());
            parsed.node = std::string(upTo(inner, "/?#"));
        }
    }
    if (!parsed.node.empty())
        parsed.kind = MegaLinkKind::NodeInFolder;
    return parsed;
}

} // namespace

MegaLink parseMegaLink(std::string_view link) {
    const std::string_view part = megaPart(link);
    if (part.starts_with("#F!") || part.starts_with("#!"))
        return fromOlderFragment(part.substr(1));
    if (part.starts_with("folder/"))
        return fromFolderPath(part);
    MegaLink parsed;
    parsed.id = megaFileId(link);
    const auto hash = part.find('#');
    if (hash != std::string_view::npos)
        parsed.key = std::string(upTo(part.substr(hash + 1), "/!"));
    return parsed;
}

} // namespace bvlc
