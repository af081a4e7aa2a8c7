#include "core/update/rule_pack_store.h"

#include "core/log/log.h"
#include "core/platform/atomic_file.h"
#include "core/update/update_url.h"

#include <fstream>
#include <iterator>

namespace bvlc {

namespace {

struct KeptBytes {
    std::string bytes;
    bool found = false;
};

KeptBytes keptBytes(const std::filesystem::path& keptPath) {
    std::error_code error;
    if (keptPath.empty() || !std::filesystem::is_regular_file(keptPath, error))
        return {};
    const std::uintmax_t size = std::filesystem::file_size(keptPath, error);
    if (error || size > MaxRulePackBytes)
        return {std::string(MaxRulePackBytes + 1, '\0'), true};
    std::ifstream stream(keptPath, std::ios::binary);
    return {std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()), true};
}

RulePackUpdate refusedUpdate(const RulePackRefusal& why, const RulePackResult& kept) {
    RulePackUpdate update;
    update.outcome = RulePackUpdate::Outcome::Refused;
    RulePackRefusalNotice notice;
    notice.refusal = why;
    if (kept.pack) {
        notice.stayingVersion = kept.pack->version;
        notice.stayingDate = kept.pack->date;
    }
    update.message = rulePackRefusalMessage(notice);
    update.refusal = std::move(notice);
    logError(update.message);
    return update;
}

RulePackRefusal olderThanKept(std::uint64_t offered, std::uint64_t kept) {
    RulePackRefusal refusal;
    refusal.fault = RulePackFault::Older;
    refusal.offeredVersion = offered;
    refusal.keptVersion = kept;
    return refusal;
}

} // namespace

std::filesystem::path keptRulePackPath(std::string_view appDataPath) {
    if (appDataPath.empty())
        return {};
    return std::filesystem::path(appDataPath) / RulePackFileName;
}

RulePackResult readKeptRulePack(const std::filesystem::path& keptPath, const Ed25519Key& key) {
    const KeptBytes kept = keptBytes(keptPath);
    if (!kept.found)
        return {};
    return readRulePack(kept.bytes, key);
}

RulePackUpdate takeRulePack(std::string_view bytes, const std::filesystem::path& keptPath,
                            const Ed25519Key& key) {
    const RulePackResult kept = readKeptRulePack(keptPath, key);
    RulePackResult fetched = readRulePack(bytes, key);
    if (fetched.refusal)
        return refusedUpdate(*fetched.refusal, kept);
    if (kept.pack && fetched.pack->version < kept.pack->version)
        return refusedUpdate(olderThanKept(fetched.pack->version, kept.pack->version), kept);
    RulePackUpdate update;
    if (kept.pack && fetched.pack->version == kept.pack->version) {
        update.outcome = RulePackUpdate::Outcome::Unchanged;
        return update;
    }
    if (!keptPath.empty()) {
        if (const FileWriteResult written = writeFileAtomically(keptPath, bytes); !written.ok()) {
            logError(written.error);
            return update;
        }
    }
    logInfo("Rule pack taken: " + rulePackName(*fetched.pack));
    update.outcome = RulePackUpdate::Outcome::Taken;
    update.pack = std::move(fetched.pack);
    return update;
}

RulePackUpdate fetchRulePack(const std::string& url, const std::filesystem::path& keptPath,
                             const Ed25519Key& key, const UpdateDownloader& download,
                             const std::stop_token& stop) {
    const std::optional<ByteVector> body = downloadOrLog(url, "rule pack", download, stop);
    if (!body)
        return {};
    return takeRulePack(std::string_view(reinterpret_cast<const char*>(body->data()), body->size()), keptPath,
                        key);
}

} // namespace bvlc
