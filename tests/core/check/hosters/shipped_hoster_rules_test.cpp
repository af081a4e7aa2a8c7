#include "core/check/hosters/api_call.h"
#include "core/check/hosters/hoster_evaluation.h"
#include "core/check/hosters/hoster_rule_file.h"
#include "core/check/hosters/shipped_hoster_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One answer per wording each built-in hoster knows, judged by the built-in rules as a run
// judges it.
namespace bvlc {
namespace {

const std::vector<Hoster>& shipped() {
    static const RuleFileResult file = parseRuleText(shippedHosterRuleText(), ShippedRulesName);
    return file.hosters;
}

const Hoster& shippedNamed(std::string_view name) {
    const auto& hosters = shipped();
    const auto found = std::find_if(hosters.begin(), hosters.end(),
                                    [name](const Hoster& hoster) { return hoster.name == name; });
    if (found == hosters.end())
        throw std::runtime_error("no built-in hoster " + std::string(name));
    return *found;
}

struct Expected {
    LinkVerdict verdict;
    std::string reason;
    std::string name;
    std::optional<std::int64_t> size;
};

void expectVerdict(const RuleVerdict& verdict, const Expected& expected) {
    EXPECT_EQ(verdict.verdict, expected.verdict) << verdict.evidence;
    EXPECT_EQ(verdict.reason, expected.reason) << verdict.evidence;
    EXPECT_EQ(verdict.fileName, expected.name);
    EXPECT_EQ(verdict.fileSize, expected.size);
    EXPECT_FALSE(verdict.evidence.empty());
}

// The part of an api hoster's answer about one link, judged as a run judges it.
RuleVerdict judgeApi(const Hoster& hoster, const std::string& link, int status, const std::string& body) {
    const std::optional<std::string> id = apiLinkId(hoster, link);
    EXPECT_TRUE(id) << link;
    if (!id)
        return {};
    if (status < 200 || status > 299)
        return evaluateHoster(hoster, PageAnswer{status, "", "", body});
    const ApiAnswerParts parts = splitApiAnswer(hoster.api, body, {*id});
    EXPECT_FALSE(parts.failure) << *parts.failure;
    EXPECT_TRUE(parts.parts.at(0)) << "the answer does not name " << *id;
    if (parts.failure || !parts.parts.at(0))
        return {};
    return evaluateHoster(hoster, PageAnswer{status, "", "", *parts.parts[0]});
}

// A live page's footer names the words that a careless rule takes for a taken-down file or a
// site in maintenance.
const std::string LiveFooter =
    "<footer>&copy; 2026 <a href=\"/copyright\">Copyright</a> &middot; <a href=\"/dmca\">DMCA</a> &middot; "
    "<a href=\"/abuse\">Report abuse</a> &middot; <a href=\"/status\">Planned maintenance</a> on "
    "Sunday</footer>";

struct PageCase {
    std::string what;
    std::string body; // inside <body>, or the whole answer when it starts with "<html"
    Expected expected;
    int status = 200;
    std::string headers{};  // header lines, each ended by CR LF
    std::string finalUrl{}; // empty: the link itself
};

std::string pageOf(const std::string& body) {
    return body.starts_with("<html")
               ? body
               : "<html><head><title>File</title></head><body>" + body + "</body></html>";
}

void expectPages(const Hoster& hoster, const std::vector<PageCase>& cases) {
    EXPECT_EQ(hoster.request, RequestKind::Page);
    for (const PageCase& c : cases) {
        SCOPED_TRACE(hoster.name + ": " + c.what);
        const std::string page = pageOf(c.body);
        const std::string url = c.finalUrl.empty() ? "https://host.example/f/abc" : c.finalUrl;
        const RuleVerdict verdict = evaluateHoster(hoster, PageAnswer{c.status, url, c.headers, page});
        expectVerdict(verdict, c.expected);
        EXPECT_TRUE(verdict.evidence.starts_with(hoster.name + ": ")) << verdict.evidence;
        EXPECT_TRUE(verdict.evidence.ends_with("(rules unconfirmed)")) << verdict.evidence;
    }
}

// The live case of each hoster again, with the footer: it must stay OK with its name and size.
std::vector<PageCase> withFooterCase(std::vector<PageCase> cases) {
    PageCase live = cases.front();
    live.what += ", with a footer naming copyright, DMCA, abuse and maintenance";
    live.body = live.body.starts_with("<html") ? live.body.insert(live.body.rfind("</body>"), LiveFooter)
                                               : live.body + LiveFooter;
    cases.push_back(live);
    return cases;
}

const Expected Gone{LinkVerdict::Dead, "deleted", "", std::nullopt};
const Expected NotFound{LinkVerdict::Dead, "not-found", "", std::nullopt};
const Expected Abuse{LinkVerdict::Dead, "abuse", "", std::nullopt};
const Expected Expired{LinkVerdict::Dead, "expired", "", std::nullopt};
const Expected PremiumOnly{LinkVerdict::Unavailable, "premium-only", "", std::nullopt};
const Expected Password{LinkVerdict::Unavailable, "password", "", std::nullopt};
const Expected Maintenance{LinkVerdict::TryLater, "maintenance", "", std::nullopt};
const Expected Temporarily{LinkVerdict::TryLater, "temporarily", "", std::nullopt};
const Expected RateLimited{LinkVerdict::TryLater, "rate-limited", "", std::nullopt};
const Expected Unrecognised{LinkVerdict::UnknownStatus, "page-not-recognised", "", std::nullopt};
constexpr std::int64_t MiB = 1024 * 1024;

TEST(ShippedHosterRulesTest, RapidgatorReadsItsPageAndKeepsTheCookieRuleAsTheLastWord) {
    const std::string live = "<html><head><title>Download file holiday.part1.rar</title></head><body><div "
                             "class=\"file-descr\">File size: <strong>1.5 GB</strong></div></body></html>";
    expectPages(shippedNamed("Rapidgator"),
                withFooterCase({
                    {"alive", live, {LinkVerdict::Ok, "", "holiday.part1.rar", 1610612736}},
                    {"alive, title only",
                     "<html><head><title>Download file clip.mp4</title></head><body></body></html>",
                     {LinkVerdict::Ok, "", "clip.mp4", std::nullopt}},
                    {"file not found", "<div class=\"main\"><h3>File not found</h3></div>", NotFound},
                    {"error 404 page", "<div><h1>Error 404</h1></div>", NotFound},
                    {"deleted cookie", "<p>whatever</p>", Gone, 200, "Set-Cookie: fnf=deleted; path=/\r\n"},
                    {"404", "", NotFound, 404},
                    {"taken down", "<p>This file was removed because of a copyright complaint.</p>", Abuse},
                    {"premium only", "<p>This file can be downloaded by premium only</p>", PremiumOnly},
                    {"free size limit", "<p>You can download files up to 1 GB in free mode</p>", PremiumOnly},
                    {"download limit", "<p>You have reached your daily downloads limit</p>", RateLimited},
                    {"maintenance", "<h1>The site is down for maintenance</h1>", Maintenance},
                    {"server error", "", Temporarily, 502},
                    // The header rule of old: an unknown page is live only with the download cookie.
                    {"unknown page with the download cookie",
                     "<p>?</p>",
                     {LinkVerdict::Ok, "", "", std::nullopt},
                     200,
                     "Set-Cookie: download_url=abc; path=/\r\n"},
                    {"unknown page", "<p>?</p>", NotFound},
                }));
}

TEST(ShippedHosterRulesTest, OneFichierKnowsItsMissingMaintenanceAndSubscriberPages) {
    const std::string live =
        "<table class=\"premium\"><tr><td class=\"normal\">Filename :</td>"
        "<td class=\"normal\">notes 2026.pdf</td></tr><tr><td class=\"normal\">Date :</td>"
        "<td>01/01/2027</td></tr><tr><td class=\"normal\">Size :</td><td class=\"normal\">734 MB"
        "</td></tr></table><form method=\"post\" id=\"f1\"></form>";
    expectPages(
        shippedNamed("1fichier"),
        withFooterCase({
            {"alive", live, {LinkVerdict::Ok, "", "notes 2026.pdf", 734 * MiB}},
            {"alive without its table",
             "<form method=\"post\" id=\"f1\"><input type=\"submit\" value=\"Download file\"></form>",
             {LinkVerdict::Ok, "", "", std::nullopt}},
            {"file not found",
             "<div class=\"bloc2\">File not found !<br>The requested file does not exist</div>", Gone},
            {"deleted", "<p>The requested file has been deleted</p>", Gone},
            {"does not exist", "<p>The requested file does not exist.</p>", Gone},
            {"french", "<p>Le fichier demandé n'existe pas.</p>", Gone},
            {"abuse", "<p>The file has been deleted following an abuse notification.</p>", Abuse},
            {"password", "<p>Access to this file is protected by a password</p>", Password},
            {"subscription",
             "<p>Downloading this file is not possible to unregistered users, you need a "
             "subscription.</p>",
             PremiumOnly},
            {"one file at a time", "<p>Without subscription, you can only download one file at a time</p>",
             RateLimited},
            {"wait", "<p>You must wait 12 minutes to download again</p>", RateLimited},
            {"maintenance", "<h1>Our services are in maintenance. Please come back later.</h1>", Maintenance},
            {"404", "", NotFound, 404},
            {"server error", "", Temporarily, 503},
            {"unknown page", "<p>Welcome</p>", Unrecognised},
        }));
}

TEST(ShippedHosterRulesTest, TurbobitKnowsItsOfflineAndPremiumWordings) {
    const std::string live =
        "<html><head><title>Download file backup.7z (2,5 GB) - Turbobit</title></head><body>"
        "<h1><span class=\"file-title\">backup.7z</span></h1><span class=\"file-size\">(2,5 GB)"
        "</span></body></html>";
    expectPages(
        shippedNamed("Turbobit"),
        withFooterCase({
            {"alive", live, {LinkVerdict::Ok, "", "backup.7z", 2684354560}},
            {"alive, span only",
             "<span class=\"file-title\">a.zip</span> (12 MB)",
             {LinkVerdict::Ok, "", "a.zip", 12 * MiB}},
            {"file not found", "<div class=\"code-404\"><h2>File Not Found</h2></div>", Gone},
            {"not found in script", "<script>$('#msg').html('File was not found')</script>", Gone},
            {"searching", "<div>Searching for the file...Please wait</div>", Gone},
            {"deleted", "<p>The file has been deleted.</p>", Gone},
            {"russian", "<p>Файл не найден</p>", Gone},
            {"abuse", "<p>The file was blocked due to a DMCA complaint.</p>", Abuse},
            {"premium only", "<p>This file is available only for premium users</p>", PremiumOnly},
            {"premium access only", "<p>Premium access only</p>", PremiumOnly},
            {"download limit", "<p>You have reached the download limit for free users</p>", RateLimited},
            {"maintenance", "<p>The site is currently in maintenance</p>", Maintenance},
            {"404", "", NotFound, 404},
            {"unknown page", "<p>Welcome</p>", Unrecognised},
        }));
}

// Katfile and DDownload are XFileSharing sites: their pages share the wordings, not the fields.
TEST(ShippedHosterRulesTest, KatfileAndDDownloadKnowBansExpiryAndTheirOwnFields) {
    struct Site {
        const char* name;
        std::string live;
    };
    const std::vector<Site> sites = {
        {"Katfile",
         "<form><input type=\"hidden\" name=\"fname\" value=\"movie.mkv\"></form><span id=\"fsize\" "
         "class=\"size\">700.5 MB</span>"},
        {"DDownload",
         "<div class=\"file-info-name\">movie.mkv</div><div><span class=\"file-size\">700.5 MB</span>"
         "</div>"},
    };
    for (const Site& site : sites) {
        expectPages(
            shippedNamed(site.name),
            withFooterCase({
                {"alive", site.live, {LinkVerdict::Ok, "", "movie.mkv", 734527488}},
                {"file not found", "<div class=\"err\"><h2>File Not Found</h2></div>", Gone},
                {"removed", "<p>The file was removed by administrator</p>", Gone},
                {"no longer available", "<p>This file is no longer available</p>", Gone},
                {"deleted by owner", "<p>The file was deleted by its owner</p>", Gone},
                {"expired", "<p>The file expired</p>", Expired},
                {"banned for copyright", "<p>The file was banned by copyright owner</p>", Abuse},
                {"removed for copyright", "<p>File has been removed due to a copyright complaint</p>", Abuse},
                {"premium only", "<p>This file is available for Premium Users only</p>", PremiumOnly},
                {"maintenance",
                 "<p>This server is in maintenance mode. Refresh this page in some minutes.</p>",
                 Maintenance},
                {"404", "", NotFound, 404},
                {"server error", "", Temporarily, 500},
                {"unknown page", "<p>Welcome</p>", Unrecognised},
            }));
    }
}

TEST(ShippedHosterRulesTest, FileFactoryKnowsItsErrorCodesAndWordings) {
    const std::string live = "<div id=\"file_name\" class=\"box\"><h2>scan.tiff</h2><div id=\"file_info\">"
                             "12.5 MB uploaded Jan 1, 2027</div></div>";
    expectPages(
        shippedNamed("FileFactory"),
        withFooterCase({
            {"alive", live, {LinkVerdict::Ok, "", "scan.tiff", 13107200}},
            {"removed", "<h2>File Removed</h2>", Gone},
            {"no longer available", "<p>This file is no longer available</p>", Gone},
            {"invalid link", "<p>Invalid Download Link</p>", Gone},
            {"error code deleted", "<p>Error</p>", Gone, 200, "",
             "https://www.filefactory.com/error.php?code=254"},
            {"error code premium", "<p>Error</p>", PremiumOnly, 200, "",
             "https://www.filefactory.com/error.php?code=258"},
            {"abuse", "<p>This file has been removed following a DMCA notice.</p>", Abuse},
            {"premium account", "<h3>Premium Account Required</h3>", PremiumOnly},
            {"large file", "<p>Currently only Premium Members can download files larger than 1 GB</p>",
             PremiumOnly},
            {"slots busy", "<p>All free download slots on this server are currently in use</p>", Temporarily},
            {"maintenance", "<p>FileFactory is down for maintenance</p>", Maintenance},
            {"404", "", NotFound, 404},
            {"unknown page", "<p>Welcome</p>", Unrecognised},
        }));
}

TEST(ShippedHosterRulesTest, GoogleDriveKnowsMissingViolatingAndPrivateFiles) {
    const std::string live =
        "<html><head><meta property=\"og:title\" content=\"report.pdf\"><title>report.pdf - "
        "Google Drive</title></head><body></body></html>";
    expectPages(
        shippedNamed("Google Drive"),
        withFooterCase({
            {"alive", live, {LinkVerdict::Ok, "", "report.pdf", std::nullopt}},
            {"alive, title only",
             "<html><head><title>notes.txt - Google Drive</title></head><body></body></html>",
             {LinkVerdict::Ok, "", "notes.txt", std::nullopt}},
            {"does not exist", "<p>Sorry, the file you have requested does not exist.</p>", NotFound},
            {"violation", "<p>This file has been identified as violating our Terms of Service</p>", Abuse},
            {"private",
             "<p>You need access. Request access, or switch to an account with access.</p>",
             {LinkVerdict::Unavailable, "private", "", std::nullopt}},
            {"sign in",
             "<p>Sign in</p>",
             {LinkVerdict::Unavailable, "private", "", std::nullopt},
             200,
             "",
             "https://accounts.google.com/ServiceLogin"},
            {"forbidden", "", {LinkVerdict::Unavailable, "no-access", "", std::nullopt}, 403},
            {"rate limited", "", RateLimited, 429},
            {"404", "", NotFound, 404},
            {"unknown page", "<p>Welcome</p>", Unrecognised},
        }));
}

// MEGA's file links go to its API (tested with the MEGA probe); the rules judge its other pages by status.
TEST(ShippedHosterRulesTest, MegaJudgesItsOtherPagesByStatus) {
    const Hoster& hoster = shippedNamed("MEGA");
    const std::vector<std::pair<int, Expected>> cases = {
        {200, {LinkVerdict::Ok, "", "", std::nullopt}},
        {404, NotFound},
        {410, NotFound},
        {503, Temporarily},
        {302, Unrecognised},
    };
    for (const auto& [status, expected] : cases) {
        SCOPED_TRACE(status);
        expectVerdict(evaluateHoster(hoster, PageAnswer{status, "https://mega.nz/about", "", ""}), expected);
    }
}

TEST(ShippedHosterRulesTest, NitroflareReadsItsApiWhateverTheMembersOrder) {
    const Hoster& hoster = shippedNamed("Nitroflare");
    const std::string link = "https://nitroflare.com/view/ABC123DEF456";
    struct Case {
        int status;
        std::string body;
        Expected expected;
    };
    const std::vector<Case> cases = {
        {200,
         R"j({"type":"success","result":{"files":{"ABC123DEF456":{"status":"online","name":"clip.mp4","size":"1234567","url":"https://nitroflare.com/view/ABC123DEF456/clip.mp4"}}}})j",
         {LinkVerdict::Ok, "", "clip.mp4", 1234567}},
        {200,
         R"j({"result":{"files":{"ABC123DEF456":{"size":"1234567","url":"u","name":"clip.mp4","status":"online"}}},"type":"success"})j",
         {LinkVerdict::Ok, "", "clip.mp4", 1234567}},
        {200,
         R"j({"type":"success","result":{"files":{"ABC123DEF456":{"name":"x.zip","size":7,"status":"online"}}}})j",
         {LinkVerdict::Ok, "", "x.zip", 7}},
        {200,
         R"j({"type":"success","result":{"files":{"ABC123DEF456":{"status":"offline"}}}})j",
         {LinkVerdict::Dead, "deleted", "", std::nullopt}},
        {200,
         R"j({"type":"success","result":{"files":{"ABC123DEF456":{"name":"","status":"Offline"}}}})j",
         {LinkVerdict::Dead, "deleted", "", std::nullopt}},
        {200,
         R"j({"type":"success","result":{"files":{"ABC123DEF456":{"status":"pending"}}}})j",
         {LinkVerdict::UnknownStatus, "page-not-recognised", "", std::nullopt}},
        {429, "", {LinkVerdict::TryLater, "rate-limited", "", std::nullopt}},
        {503, "<html>down</html>", {LinkVerdict::TryLater, "temporarily", "", std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        expectVerdict(judgeApi(hoster, link, c.status, c.body), c.expected);
    }
}

// A hostile API may nest its answer as deep as its size allows; written back out by recursion,
// such an entry would end the program. It is refused as unreadable instead.
TEST(ShippedHosterRulesTest, AnApiAnswerNestedTooDeepIsUnreadableNotFatal) {
    const Hoster& hoster = shippedNamed("Nitroflare");
    const std::string deep = std::string(32768, '[') + std::string(32768, ']');
    const std::string body = R"j({"type":"success","result":{"files":{"ABC":)j" + deep + "}}}";
    const ApiAnswerParts parts = splitApiAnswer(hoster.api, body, {"ABC"});
    ASSERT_TRUE(parts.failure);
    EXPECT_EQ(*parts.failure, "the answer is nested deeper than 64 levels");
    const std::string shallow = R"j({"result":{"files":{"ABC":{"status":"online","x":[[[1]]]}}}})j";
    EXPECT_FALSE(splitApiAnswer(hoster.api, shallow, {"ABC"}).failure);
    // A page read as JSON by a rule's tests is never written out: it is judged, not refused.
    EXPECT_EQ(evaluateHoster(hoster, PageAnswer{200, "", "", deep}).reason, "page-not-recognised");
}

} // namespace
} // namespace bvlc
