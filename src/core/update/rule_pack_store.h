#pragma once

#include "core/update/rule_pack.h"
#include "core/update/update_download.h"

#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

// The last good rule pack, kept in the data folder, and the daily fetch that replaces it.
namespace bvlc {

// "<data folder>/LCrules.pack"; empty without a data folder.
std::filesystem::path keptRulePackPath(std::string_view appDataPath);

// The kept pack, checked again (a file in the data folder may have been changed since); no pack
// and no refusal when there is none.
RulePackResult readKeptRulePack(const std::filesystem::path& keptPath, const Ed25519Key& key);

struct RulePackUpdate {
    enum class Outcome {
        NotFetched, // the download failed (logged); the kept pack stays
        Unchanged,  // the pack fetched is the one in use
        Taken,      // a newer pack is kept and in use
        Refused,    // older, damaged, too big or not signed with the key: the kept pack stays
    };
    Outcome outcome = Outcome::NotFetched;
    std::optional<RulePack> pack;                 // Taken: the new pack
    std::optional<RulePackRefusalNotice> refusal; // Refused: why, and what stays
    std::string message;                          // Refused: the one message for the log, in English
};

// Takes a downloaded pack when it is good and newer than the kept one, and keeps it in its place.
RulePackUpdate takeRulePack(std::string_view bytes, const std::filesystem::path& keptPath,
                            const Ed25519Key& key);

// Downloads the pack and takes it; a stop request ends the download at once.
RulePackUpdate fetchRulePack(const std::string& url, const std::filesystem::path& keptPath,
                             const Ed25519Key& key, const UpdateDownloader& download,
                             const std::stop_token& stop = {});

} // namespace bvlc
