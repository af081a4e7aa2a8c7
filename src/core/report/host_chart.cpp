#include "core/report/host_chart.h"

#include "core/check/http/url_parts.h"
#include "core/check/verdict/link_verdict.h"
#include "core/report/report_words.h"
#include "core/report/verdict_style.h"
#include "core/text/ascii_case.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace bvlc {

namespace {

constexpr int LabelWidth = 220;
constexpr int BarWidth = 520;
constexpr int CountWidth = 60;
constexpr int RowHeight = 26;
constexpr int BarHeight = 18;
// A count is written on its segment only when the segment is wide enough to hold it.
constexpr double NarrowestLabelledSegment = 22;
constexpr std::string_view OtherHosts = "other hosts";

std::string hostOf(const LinkItem& item) {
    std::string host = asciiLower(getUrlHost(item.link));
    return host.empty() ? std::string("(no host)") : host;
}

std::string number(double value) {
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.2f", value);
    return text.data();
}

std::string segment(const HostVerdicts& host, LinkVerdict verdict, double x, double width, int y) {
    const std::size_t count = host.counts[static_cast<std::size_t>(verdict)];
    const std::string name(verdictStyleName(verdict));
    std::string out = "<g class=\"segment\" data-verdict=\"" + name + "\" data-count=\"" +
                      std::to_string(count) + "\"><rect class=\"v-" + name + "\" x=\"" + number(x) +
                      "\" y=\"" + std::to_string(y) + "\" width=\"" + number(width) + "\" height=\"" +
                      std::to_string(BarHeight) + "\"><title>" + markupText(host.host) + ": " +
                      std::to_string(count) + " " + std::string(verdictText(verdict)) + "</title></rect>";
    if (width >= NarrowestLabelledSegment)
        out += "<text class=\"on-bar\" x=\"" + number(x + width / 2) + "\" y=\"" + std::to_string(y + 13) +
               "\">" + std::to_string(count) + "</text>";
    return out + "</g>";
}

std::string bar(const HostVerdicts& host, std::size_t largest, int y) {
    std::string out = "<g class=\"bar\" data-host=\"" + markupText(host.host) + "\" data-total=\"" +
                      std::to_string(host.total) + "\">";
    out += "<text class=\"host\" x=\"" + std::to_string(LabelWidth - 8) + "\" y=\"" + std::to_string(y + 13) +
           "\">" + markupText(host.host) + "</text>";
    double x = LabelWidth;
    for (const LinkVerdict verdict : ReportVerdictOrder) {
        const std::size_t count = host.counts[static_cast<std::size_t>(verdict)];
        if (count == 0)
            continue;
        const double width =
            static_cast<double>(BarWidth) * static_cast<double>(count) / static_cast<double>(largest);
        out += segment(host, verdict, x, width, y);
        x += width;
    }
    out += "<text class=\"total\" x=\"" + number(x + 6) + "\" y=\"" + std::to_string(y + 13) + "\">" +
           std::to_string(host.total) + "</text>";
    return out + "</g>";
}

} // namespace

std::vector<HostVerdicts> verdictsByHost(const std::vector<LinkItem>& rows, std::size_t most) {
    std::map<std::string, HostVerdicts> byName;
    for (const LinkItem& item : rows) {
        const std::string host = hostOf(item);
        HostVerdicts& entry = byName[host];
        entry.host = host;
        ++entry.counts[static_cast<std::size_t>(linkVerdict(item))];
        ++entry.total;
    }
    std::vector<HostVerdicts> hosts;
    hosts.reserve(byName.size());
    for (auto& [name, entry] : byName)
        hosts.push_back(std::move(entry));
    std::stable_sort(hosts.begin(), hosts.end(),
                     [](const HostVerdicts& a, const HostVerdicts& b) { return a.total > b.total; });
    if (hosts.size() <= most)
        return hosts;
    HostVerdicts other;
    other.host = OtherHosts;
    for (std::size_t i = most > 0 ? most - 1 : 0; i < hosts.size(); ++i) {
        for (std::size_t v = 0; v < other.counts.size(); ++v)
            other.counts[v] += hosts[i].counts[v];
        other.total += hosts[i].total;
    }
    hosts.resize(most > 0 ? most - 1 : 0);
    hosts.push_back(std::move(other));
    return hosts;
}

std::string hostChartSvg(const std::vector<HostVerdicts>& hosts) {
    std::size_t largest = 1;
    for (const HostVerdicts& host : hosts)
        largest = std::max(largest, host.total);
    const int height = static_cast<int>(hosts.size()) * RowHeight + 4;
    const int width = LabelWidth + BarWidth + CountWidth;
    std::string out =
        "<svg class=\"chart\" xmlns=\"http://www.w3.org/2000/svg\" role=\"img\" viewBox=\"0 0 " +
        std::to_string(width) + " " + std::to_string(height) + "\" width=\"" + std::to_string(width) +
        "\" height=\"" + std::to_string(height) +
        "\" aria-labelledby=\"chart-title\"><title id=\"chart-title\">Verdicts per host</title>";
    int y = 2;
    for (const HostVerdicts& host : hosts) {
        out += bar(host, largest, y);
        y += RowHeight;
    }
    return out + "</svg>";
}

} // namespace bvlc
