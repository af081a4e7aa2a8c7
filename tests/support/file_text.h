#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace bvlc::test {

// The whole file as bytes; empty when it cannot be read.
inline std::string readWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace bvlc::test
