#include "core/check/hosters/hoster_rule_loading.h"

#include "core/check/hosters/hoster_rule_file.h"
#include "core/check/hosters/shipped_hoster_rules.h"
#include "core/text/printable_text.h"

#include <algorithm>
#include <optional>

namespace bvlc {

namespace {

struct FolderListing {
    std::vector<std::filesystem::path> files;
    std::optional<std::string> error;
};

FolderListing ruleFilesIn(const std::filesystem::path& folder) {
    FolderListing listing;
    std::error_code error;
    if (folder.empty() || !std::filesystem::is_directory(folder, error))
        return listing;
    std::filesystem::directory_iterator entries(folder, error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error))
        if (entries->path().extension() == ".json")
            listing.files.push_back(entries->path());
    if (error)
        listing.error = escapeControlCharacters(folder.string()) + ": cannot be listed: " + error.message();
    std::sort(listing.files.begin(), listing.files.end());
    return listing;
}

} // namespace

RuleLoadResult loadHosterRules(const std::filesystem::path& userFolder,
                               const std::vector<std::filesystem::path>& extraFiles,
                               const PackedRules* pack) {
    auto set = std::make_shared<HosterRuleSet>();
    std::vector<std::string> errors;
    // A file's families are known to the files after it.
    HosterFamilies families = builtInHosterFamilies();
    std::size_t spent = 0;
    const auto left = [&spent] { return MaxTotalRuleCost - spent; };
    const auto addAll = [&](RuleFileResult file) {
        if (file.error)
            errors.push_back(std::move(*file.error));
        spent += file.cost;
        families.addAll(file.families);
        for (Hoster& hoster : file.hosters)
            set->add(std::move(hoster));
    };
    addAll(parseRuleText(shippedHosterRuleText(), ShippedRulesName, families, left()));
    for (const ShippedRuleFile& file : shippedHosterRuleFiles())
        addAll(parseRuleText(file.text, file.name, families, left()));
    if (pack != nullptr)
        addAll(parseRuleText(pack->text, pack->name, families, left()));
    FolderListing userFiles = ruleFilesIn(userFolder);
    if (userFiles.error)
        errors.push_back(std::move(*userFiles.error));
    for (const std::filesystem::path& file : userFiles.files)
        addAll(readRuleFile(file, families, left()));
    for (const std::filesystem::path& file : extraFiles)
        addAll(readRuleFile(file, families, left()));
    return {std::move(set), std::move(errors), spent};
}

std::filesystem::path userRulesFolder(std::string_view appDataPath) {
    if (appDataPath.empty())
        return {};
    return std::filesystem::path(appDataPath) / "hosters";
}

} // namespace bvlc
