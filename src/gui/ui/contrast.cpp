/*
 * Measures the contrast of two colours and shifts a colour until it can be read on given
 * backgrounds. contrastRatio compares linearised luminances and does not depend on the order of
 * its arguments. readableOn repeats that measurement against the worst ground before each step,
 * and returns the colour unchanged for an empty list.
 */
#include "gui/ui/contrast.h"

#include <algorithm>
#include <cmath>

namespace bvlc {

namespace {

double channel(double value) {
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double relativeLuminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

double worstContrast(const QColor& colour, std::initializer_list<QColor> grounds) {
    double worst = 21.0;
    for (const QColor& ground : grounds)
        worst = std::min(worst, contrastRatio(colour, ground));
    return worst;
}

} // namespace

double contrastRatio(const QColor& a, const QColor& b) {
    const double first = relativeLuminance(a);
    const double second = relativeLuminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor readableOn(const QColor& colour, std::initializer_list<QColor> grounds, double wanted) {
    if (grounds.size() == 0)
        return colour;
    double groundLuminance = 0;
    for (const QColor& ground : grounds)
        groundLuminance += relativeLuminance(ground);
    // Near 0.18 black and white contrast about equally, white with 1.05 / 0.23 = 4.57 and black
    // with 0.23 / 0.05 = 4.6, so below it lightening has more room.
    const bool darkGrounds = groundLuminance / static_cast<double>(grounds.size()) < 0.18;
    QColor result = colour.toRgb();
    // 64 steps of 4 cover the whole range from 0 to 255, so the loop ends at black or white even
    // if the wanted contrast cannot be reached.
    for (int step = 0; step < 64 && worstContrast(result, grounds) < wanted; ++step) {
        const auto move = [darkGrounds](int value) {
            return darkGrounds ? std::min(255, value + 4) : std::max(0, value - 4);
        };
        result = QColor(move(result.red()), move(result.green()), move(result.blue()));
    }
    return result;
}

} // namespace bvlc
