#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The browser-like agent string that names the product in every probe.
namespace bvlc {

inline constexpr std::string_view ProductName = "Brantevo Link Checker";

enum class OsPlatform { Windows, MacOs, Linux, Other };
enum class CpuArchitecture { X86, X64, Arm };

// What the running system reports about itself; the agent string is built from these.
struct SystemFacts {
    OsPlatform platform = OsPlatform::Other;
    CpuArchitecture architecture = CpuArchitecture::X64;
    unsigned osMajor = 0;
    unsigned osMinor = 0;
};

// This process's platform, architecture and kernel version.
SystemFacts currentSystemFacts();

// The release number is taken but never shows in the string.
std::string buildUserAgent(const SystemFacts& system, std::uint8_t major, std::uint8_t minor,
                           std::uint8_t release, std::string_view productName, std::string_view shortName,
                           std::string_view webSite);
std::string buildUserAgent(std::uint8_t major, std::uint8_t minor, std::uint8_t release,
                           std::string_view productName, std::string_view shortName,
                           std::string_view webSite);

// Sets the process-wide agent once at start-up, before any request (thread-safe nonetheless).
void setUserAgentInfo(std::uint8_t major, std::uint8_t minor, std::uint8_t release,
                      std::string_view productName, std::string_view shortName, std::string_view webSite);

// The agent of probes and posts: the stored string, or the product name while none is set.
std::string getUserAgent();

// Clears the stored agent (tests; start-up never needs it).
void resetUserAgent();

} // namespace bvlc
