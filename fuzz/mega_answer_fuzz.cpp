// Feeds arbitrary bytes to the MEGA probe's text handling: the API answer gives one of the three
// verdicts, split as a batch it gives one finding per command or fails as a whole, read as a
// folder listing it gives a verdict too, and a file id taken from any link goes into the request
// as one JSON string.
#include "core/check/mega_batch.h"
#include "core/check/mega_folder.h"
#include "core/check/mega_probe.h"
#include "core/text/text_decoding.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void CheckAnswer(std::string_view answer) {
    const std::int32_t verdict = bvlc::MegaResultOfAnswer(answer, "userstorage.mega.test");
    Require(verdict == 0 || verdict == 200 || verdict == 404);
}

bool IsProbeStatus(std::int32_t status) {
    return status == 0 || status == 200 || status == 404;
}

void CheckBatchAnswer(std::string_view answer) {
    const bvlc::MegaLink link =
        bvlc::parseMegaLink("https://mega.nz/file/AbCd1234#AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");
    for (const std::size_t commands : {std::size_t{1}, std::size_t{2}, bvlc::MaxMegaBatchSize}) {
        const bvlc::MegaBatchAnswer split =
            bvlc::splitMegaBatchAnswer(answer, commands, "userstorage.mega.test");
        Require(split.failure ? split.files.empty() : split.files.size() == commands);
        for (const bvlc::MegaFileAnswer& file : split.files)
            Require(IsProbeStatus(bvlc::megaFileResult(file, link).Status));
    }
    const bvlc::MegaLink folder =
        bvlc::parseMegaLink("https://mega.nz/folder/Fold1234#AAAAAAAAAAAAAAAAAAAAAA/file/x");
    Require(IsProbeStatus(bvlc::megaFolderResult(answer, folder).Status));
    bvlc::parseMegaLink(answer);
}

// The id must never leave its string, whatever quotes or escapes the link holds.
void CheckRequestBody(std::string_view link) {
    const std::string id = bvlc::MegaFileId(link);
    const auto body = nlohmann::json::parse(bvlc::MegaRequestBody(id), nullptr, false);
    Require(body.is_array() && body.size() == 1 && body[0].is_object() && body[0].size() == 4);
    const auto& p = body[0]["p"];
    Require(p.is_string());
    // Bytes that are not UTF-8 are replaced on the way in; everything else arrives unchanged.
    Require(!bvlc::IsValidUtf8(id) || p.get<std::string>() == id);
    Require(id.find('#') == std::string::npos);
    bvlc::IsMegaLink(link);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    CheckAnswer(input);
    CheckBatchAnswer(input);
    CheckRequestBody(input);
    return 0;
}
