// Feeds arbitrary bytes to the MEGA probe's text handling: the API answer gives one of the three
// verdicts, split as a batch it gives one finding per command or fails as a whole, read as a
// folder listing it gives a verdict too, and a file id taken from any link goes into the request
// as one JSON string.
#include "core/check/mega/mega_batch.h"
#include "core/check/mega/mega_folder.h"
#include "core/check/mega/mega_probe.h"
#include "core/text/text_decoding.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void checkAnswer(std::string_view answer) {
    const std::int32_t verdict = bvlc::megaResultOfAnswer(answer, "userstorage.mega.test");
    require(verdict == 0 || verdict == 200 || verdict == 404);
}

bool isProbeStatus(std::int32_t status) {
    return status == 0 || status == 200 || status == 404;
}

void checkBatchAnswer(std::string_view answer) {
    const bvlc::MegaLink link =
        bvlc::parseMegaLink("https://mega.nz/file/AbCd1234#AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");
    for (const std::size_t commands : {std::size_t{1}, std::size_t{2}, bvlc::MaxMegaBatchSize}) {
        const bvlc::MegaBatchAnswer split =
            bvlc::splitMegaBatchAnswer(answer, commands, "userstorage.mega.test");
        require(split.failure ? split.files.empty() : split.files.size() == commands);
        for (const bvlc::MegaFileAnswer& file : split.files)
            require(isProbeStatus(bvlc::megaFileResult(file, link).status));
    }
    const bvlc::MegaLink folder =
        bvlc::parseMegaLink("https://mega.nz/folder/Fold1234#AAAAAAAAAAAAAAAAAAAAAA/file/x");
    require(isProbeStatus(bvlc::megaFolderResult(answer, folder).status));
    bvlc::parseMegaLink(answer);
}

// The id must never leave its string, whatever quotes or escapes the link holds.
void checkRequestBody(std::string_view link) {
    const std::string id = bvlc::megaFileId(link);
    const auto body = nlohmann::json::parse(bvlc::megaRequestBody(id), nullptr, false);
    require(body.is_array() && body.size() == 1 && body[0].is_object() && body[0].size() == 4);
    const auto& p = body[0]["p"];
    require(p.is_string());
    // Bytes that are not UTF-8 are replaced on the way in; everything else arrives unchanged.
    require(!bvlc::isValidUtf8(id) || p.get<std::string>() == id);
    require(id.find('#') == std::string::npos);
    bvlc::isMegaLink(link);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    checkAnswer(input);
    checkBatchAnswer(input);
    checkRequestBody(input);
    return 0;
}
