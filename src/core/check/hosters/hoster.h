#pragma once

#include "core/check/hosters/json_path.h"
#include "core/check/verdict.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace re2 {
class RE2;
}

namespace bvlc {
// Every body pattern of a hoster, prepared to be ruled out together: the literals each needs are
// sought in one quick pass over a page (and, when many patterns remain, one automaton pass tells
// which of them match), so that a pattern that cannot match needs no pass of its own.
struct BodyPatternSet;
} // namespace bvlc

namespace bvlc {

// What a hoster's rules ask the server for.
enum class RequestKind {
    Head,   // the plain probe: headers only
    Page,   // GET, the first maxBytes of the (decompressed) body, then the transfer is cut off
    Api,    // a call of an availability API made from the link's id (or the ids of a batch)
    Closed, // the service closed for good: dead at once, nothing is asked
};

using Pattern = std::shared_ptr<const re2::RE2>;

// How an api answer is cut into the part about each id.
enum class AnswerSplit {
    Whole, // one id per call: the whole body is about it
    Json,  // each element (or member) a JSON path leads to is about one id
    Lines, // each line of a text answer is about one id
    Rows,  // each match of a pattern (a table row of a mass checker's page) is about one id
};

inline constexpr std::size_t MaxApiBatch = 1000;

// The availability API of an api hoster.
struct ApiCall {
    bool post = false;
    std::string body;          // post: the body, with "{id}" or "{ids}" where the ids go
    std::string contentType;   // post: the body's Content-Type
    bool batched = false;      // the url or the body holds "{ids}"
    std::string separator;     // batched: what joins the ids of "{ids}"
    std::string item = "{id}"; // batched: how each id is written in "{ids}" ("{origin}/{id}")
    std::size_t maxBatch = 1;
    AnswerSplit split = AnswerSplit::Whole;
    // Json: the member names down to the list or object of entries (the path's last step, "[*]"
    // or ".*", is not stored).
    std::vector<std::string> jsonPath;
    std::string idField; // Json: the entry's member that holds its id; empty: the member's name
    Pattern lineId;      // Lines: its group "id" (or first group) reads the id a line is about
    Pattern row;         // Rows: each match is one id's part; its group "id" (or first) reads the id
};

struct StatusRange {
    int low = 0;
    int high = 0;
};

// The value a path leads to, as text (see jsonValueText), must match the pattern as a whole.
struct JsonTest {
    JsonPath path;
    Pattern value;
};

// Every test that is set must hold.
struct RuleCondition {
    std::vector<StatusRange> statuses; // empty: any status
    Pattern finalUrl;                  // the address after redirects
    Pattern header;                    // tried on each header line of the final answer
    Pattern body;
    Pattern title;              // the text of the page's <title>
    std::vector<JsonTest> json; // the body read as JSON; a body that is not JSON fails them
};

struct HosterRule {
    RuleCondition when;
    LinkVerdict then = LinkVerdict::UnknownStatus;
    std::string reason; // a key of knownReasons(), or empty
    // The body read as JSON: where the file's name and size stand (before any pattern's groups).
    std::optional<JsonPath> nameFrom;
    std::optional<JsonPath> sizeFrom;
};

// A link whose verdict a maintainer confirmed, for --test-rules.
struct HosterSample {
    std::string link;
    LinkVerdict expected = LinkVerdict::Ok;
    std::string reason; // empty: any reason
};

inline constexpr std::size_t DefaultPageBytes = 262144;
inline constexpr std::size_t MaxPageBytes = std::size_t{16} * 1024 * 1024;

struct Hoster {
    std::string name;
    std::vector<std::string> hosts; // lower case; "*.name" stands for any subdomain of name
    RequestKind request = RequestKind::Head;
    std::size_t maxBytes = DefaultPageBytes;
    std::string apiUrl; // Api: the address, with "{id}" or "{ids}" where the ids go
    Pattern linkId;     // Api: its group "id" (or first group) takes the id out of the link
    ApiCall api;
    std::vector<HosterRule> rules;
    std::shared_ptr<const BodyPatternSet> bodySet; // null: each body pattern is tried alone
    std::vector<HosterSample> samples;
    std::string confirmed; // the date the rules were last seen to hold, as the file gives it
    std::string source;    // the file the hoster came from
    std::string family;    // the family whose check and rules it took; empty for none
    std::string closed;    // Closed: when the service closed, as the file gives it
};

} // namespace bvlc
