#include "core/check/http/user_agent.h"

#include <sys/utsname.h>

#include <cstdio>
#include <mutex>

namespace bvlc {

namespace {

std::mutex agentMutex;
std::string storedAgent;

std::string osVersion(const SystemFacts& system) {
    return std::to_string(system.osMajor) + "." + std::to_string(system.osMinor);
}

std::string platformPrefix(const SystemFacts& system) {
    switch (system.platform) {
    case OsPlatform::Windows:
        return "Mozilla/5.0 (Windows NT " + osVersion(system) + "; " +
               (system.architecture == CpuArchitecture::X86 ? "WOW64" : "Win64; x64") + ") ";
    case OsPlatform::MacOs:
        return "Mozilla/5.0 (Macintosh; Intel Mac OS X " + osVersion(system) + ") ";
    case OsPlatform::Linux:
        return std::string("Mozilla/5.0 (X11; ") +
               (system.architecture == CpuArchitecture::X64 ? "Linux x86_64" : "Linux i686") + ") ";
    case OsPlatform::Other:
        break;
    }
    return "Mozilla/5.0 (Windows NT 10.0; Win64; x64) ";
}

constexpr CpuArchitecture buildArchitecture() {
#if defined(__x86_64__) || defined(_M_X64)
    return CpuArchitecture::X64;
#elif defined(__i386__) || defined(_M_IX86)
    return CpuArchitecture::X86;
#else
    return CpuArchitecture::Arm;
#endif
}

constexpr OsPlatform buildPlatform() {
#if defined(_WIN32)
    return OsPlatform::Windows;
#elif defined(__APPLE__)
    return OsPlatform::MacOs;
#elif defined(__linux__)
    return OsPlatform::Linux;
#else
    return OsPlatform::Other;
#endif
}

} // namespace

SystemFacts currentSystemFacts() {
    SystemFacts facts;
    facts.platform = buildPlatform();
    facts.architecture = buildArchitecture();
    utsname names{};
    if (uname(&names) == 0) {
        std::sscanf(names.release, "%u.%u", &facts.osMajor, &facts.osMinor);
    }
    return facts;
}

std::string buildUserAgent(const SystemFacts& system, std::uint8_t major, std::uint8_t minor,
                           std::uint8_t /*release*/, std::string_view productName, std::string_view shortName,
                           std::string_view webSite) {
    std::string agent = platformPrefix(system);
    agent.append(shortName)
        .append("/")
        .append(std::to_string(major))
        .append(".")
        .append(std::to_string(minor));
    agent.append(" ( ").append(productName).append("; ").append(webSite).append(")");
    return agent;
}

std::string buildUserAgent(std::uint8_t major, std::uint8_t minor, std::uint8_t release,
                           std::string_view productName, std::string_view shortName,
                           std::string_view webSite) {
    return buildUserAgent(currentSystemFacts(), major, minor, release, productName, shortName, webSite);
}

void setUserAgentInfo(std::uint8_t major, std::uint8_t minor, std::uint8_t release,
                      std::string_view productName, std::string_view shortName, std::string_view webSite) {
    std::string agent = buildUserAgent(major, minor, release, productName, shortName, webSite);
    const std::lock_guard lock(agentMutex);
    storedAgent = std::move(agent);
}

std::string getUserAgent() {
    const std::lock_guard lock(agentMutex);
    return storedAgent.empty() ? std::string(ProductName) : storedAgent;
}

void resetUserAgent() {
    const std::lock_guard lock(agentMutex);
    storedAgent.clear();
}

} // namespace bvlc
