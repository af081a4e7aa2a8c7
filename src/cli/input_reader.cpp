#include "cli/input_reader.h"

#include "core/intake/text_decoding.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

namespace bvlc::cli {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::optional<std::string> ReadAll(std::FILE* file, std::string& error) {
    std::string text;
    char buffer[65536];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, count);
    if (std::ferror(file)) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    return DecodeLinkFileText(std::move(text));
}

} // namespace

std::optional<std::string> ReadInput(const std::string& name, std::string& error) {
    if (name == "-")
        return ReadAll(stdin, error);
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(name.c_str(), "rb"));
    if (!file) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    return ReadAll(file.get(), error);
}

} // namespace bvlc::cli
