#pragma once

#include <QColor>

#include <initializer_list>

// Contrast as the Web Content Accessibility Guidelines measure it: 1 (none) to 21 (black on
// white); text wants at least 4.5, icons and other marks at least 3.
namespace bvlc {

inline constexpr double TextContrast = 4.5;
inline constexpr double MarkContrast = 3.0;

double contrastRatio(const QColor& a, const QColor& b);

// `colour`, made darker on light grounds or lighter on dark ones step by step until it reaches
// `wanted` against every one of `grounds`; as near to the original as that allows.
QColor readableOn(const QColor& colour, std::initializer_list<QColor> grounds, double wanted = TextContrast);

} // namespace bvlc
