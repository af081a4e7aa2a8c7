#pragma once

#include <string>
#include <string_view>

namespace bvlc {

// What a MEGA link names. The key is the text after "#" as the link carries it (base64url); it
// is empty when the link has none.
enum class MegaLinkKind {
    File,         // /file/ID#KEY, or the older #!ID!KEY
    Folder,       // /folder/ID#KEY, or the older #F!ID!KEY
    NodeInFolder, // /folder/ID#KEY/file/NODE (or /folder/NODE), or the older #F!ID!KEY!NODE
};

struct MegaLink {
    MegaLinkKind kind = MegaLinkKind::File;
    std::string id;   // the file id, or the folder's id
    std::string key;  // the file key, or the folder key
    std::string node; // the node inside the folder
};

// Reads the link's MEGA part (what follows the MEGA web host, or the whole link when it does not
// name the host). A file link whose id cannot be found gets the id that megaFileId gives.
MegaLink parseMegaLink(std::string_view link);

} // namespace bvlc
