#pragma once

#include <string>
#include <string_view>

// Splitting link texts into the parts a request needs. Text that is no URL gives empty parts,
// never an exception. A text without "scheme://" counts as an http link.
namespace bvlc {

// The host as written (letter case kept, an internationalised name in its own letters), without
// scheme, user information, port, path or fragment; an IPv6 literal without its brackets.
std::string getUrlHost(std::string_view url);

// getUrlHost in lower case. A plain link ("http://" or "https://", a host name of letters, digits,
// dots and hyphens that is no IP address or is a plain dotted IPv4 address, an optional port, no
// control character) is read without the full parse, which a run does once for every link of a
// long list.
std::string getLowerUrlHost(std::string_view url);

// "host:port" as a request to the URL goes to: the port as written or the scheme's own (an IPv6
// literal keeps its brackets); empty when the text is no URL.
std::string getUrlHostAndPort(std::string_view url);

// Path plus "?" and the query when there is one; never the fragment. No path gives "/".
// Backslashes before the query or fragment count as slashes.
std::string getUrlPathAndParams(std::string_view url);

// The URL to put on the wire: scheme and port as given, an internationalised host in its ASCII
// form, blanks and other characters a browser would encode percent-encoded after the host, no
// fragment. Empty when the text has no usable host or holds a control character.
std::string makeRequestUrl(std::string_view url);

// makeRequestUrl and getUrlHost of one link from one parse of it, for a probe that needs both.
struct RequestTarget {
    std::string url;  // as makeRequestUrl gives it
    std::string host; // as getUrlHost gives it
};
RequestTarget requestTarget(std::string_view url);

} // namespace bvlc
