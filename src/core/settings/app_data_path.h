#pragma once

#include <string>

namespace bvlc {

// Builds AppDataPath (core/platform/data_folder.h), creating it when it does not exist yet, and
// records that attempt under the Last key: "AppDataPath" (string) and "ForceDirectories" (whether
// the folder could be made). Nothing is written when it exists. Returns AppDataPath, whether or not
// it could be created.
std::string prepareAppDataPath();

} // namespace bvlc
