#include "gui/ui/app_style.h"

#include "gui/ui/contrast.h"
#include "gui/ui/theme_colours.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyle>

#include <gtest/gtest.h>

#include <cmath>

namespace bvlc {
namespace {

double luminance(const QColor& colour) {
    auto channel = [](double value) {
        value /= 255.0;
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) +
           0.0722 * channel(colour.blue());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct RolePair {
    const char* name;
    QPalette::ColorRole foreground;
    QPalette::ColorRole background;
};

constexpr RolePair TextOnBackground[] = {
    {"window text", QPalette::WindowText, QPalette::Window},
    {"text", QPalette::Text, QPalette::Base},
    {"text on alternate rows", QPalette::Text, QPalette::AlternateBase},
    {"button text", QPalette::ButtonText, QPalette::Button},
    {"tooltip", QPalette::ToolTipText, QPalette::ToolTipBase},
    {"selection", QPalette::HighlightedText, QPalette::Highlight},
    {"link", QPalette::Link, QPalette::Base},
};

void expectReadable(const QPalette& palette, const char* styleName) {
    for (const RolePair& pair : TextOnBackground) {
        const double ratio = contrast(palette.color(QPalette::Active, pair.foreground),
                                      palette.color(QPalette::Active, pair.background));
        EXPECT_GE(ratio, 4.5) << styleName << ": " << pair.name;
    }
    // Disabled text must look disabled and still be legible.
    for (QPalette::ColorRole background : {QPalette::Window, QPalette::Base, QPalette::Button}) {
        const double ratio = contrast(palette.color(QPalette::Disabled, QPalette::Text),
                                      palette.color(QPalette::Disabled, background));
        EXPECT_GE(ratio, 2.0) << styleName << ": disabled text";
        EXPECT_LT(ratio, contrast(palette.color(QPalette::Active, QPalette::Text),
                                  palette.color(QPalette::Active, background)))
            << styleName << ": disabled text stands out less than enabled text";
    }
}

TEST(AppStyle, BothPalettesKeepEveryTextReadable) {
    expectReadable(lightStylePalette(), "Windows");
    expectReadable(darkStylePalette(), "Brantevo Dark");
}

TEST(AppStyle, DarkPaletteHasNoLightSurface) {
    const QPalette dark = darkStylePalette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::AlternateBase,
                                         QPalette::Button, QPalette::ToolTipBase})
            EXPECT_LT(luminance(dark.color(group, role)), 0.05) << "group " << group << " role " << role;
}

TEST(AppStyle, SwitchesTheApplicationByNameAndRefusesUnknownNames) {
    ASSERT_TRUE(setActiveStyle(DarkStyleName));
    EXPECT_EQ(activeStyleName(), DarkStyleName);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), darkStylePalette().color(QPalette::Window));
    const auto* style = qobject_cast<const QProxyStyle*>(QApplication::style());
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->baseStyle()->name().toLower(), QStringLiteral("fusion"));

    EXPECT_FALSE(setActiveStyle(QStringLiteral("Carbon")));
    EXPECT_EQ(activeStyleName(), DarkStyleName);

    ASSERT_TRUE(setActiveStyle(LightStyleName));
    EXPECT_EQ(activeStyleName(), LightStyleName);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), lightStylePalette().color(QPalette::Window));
}

// The icons' colours are designed ones; the picture and the drop zone's words follow the style's
// ground (measured below).
TEST(ThemeColours, TableForEachStyle) {
    const QPalette light = lightStylePalette();
    const ThemeColours lightColours = themeColoursFor(ThemeStyle::Light, light);
    const ThemeColours expectedLight{QColor(0x00, 0x80, 0x00),          QColor(0xa0, 0x00, 0x00),
                                     QColor(0x00, 0xc0, 0x00),          QColor(0x00, 0xa0, 0x00),
                                     light.color(QPalette::WindowText), lightColours.watermark,
                                     lightColours.dropZoneLabels};
    EXPECT_EQ(lightColours, expectedLight);

    const QPalette dark = darkStylePalette();
    const ThemeColours darkColours = themeColoursFor(ThemeStyle::Dark, dark);
    const ThemeColours expectedDark{QColor(0x80, 0xff, 0x80),  QColor(0xff, 0x40, 0x40),
                                    QColor(0x00, 0xff, 0x00),  QColor(0x00, 0xe0, 0x00),
                                    QColor(0xe0, 0xe0, 0xe0),  darkColours.watermark,
                                    darkColours.dropZoneLabels};
    EXPECT_EQ(darkColours, expectedDark);
}

// The empty window's picture is seen on the window's ground yet quieter than a mark, and the drop
// zone's words over it read as text on both; their colours as the table gives them (the rendered
// window is measured in the window's tests).
TEST(ThemeColours, ThePictureIsSeenAndTheWordsOverItRead) {
    for (const auto& [style, palette] : {std::pair{ThemeStyle::Light, lightStylePalette()},
                                         std::pair{ThemeStyle::Dark, darkStylePalette()}}) {
        SCOPED_TRACE(style == ThemeStyle::Dark ? "dark" : "light");
        const ThemeColours colours = themeColoursFor(style, palette);
        const QColor ground = palette.color(QPalette::Window);
        const double picture = contrastRatio(colours.watermark, ground);
        EXPECT_GE(picture, WatermarkContrast);
        EXPECT_GE(picture, 1.5);
        EXPECT_LT(picture, 2.0) << "a decoration, not a mark";
        EXPECT_GE(contrastRatio(colours.dropZoneLabels, ground), TextContrast);
        EXPECT_GE(contrastRatio(colours.dropZoneLabels, colours.watermark), TextContrast);
        // Still the quiet grey of disabled text, only as much darker or lighter as reading needs.
        EXPECT_LT(contrastRatio(colours.dropZoneLabels, ground),
                  contrastRatio(palette.color(QPalette::WindowText), ground));
    }
}

} // namespace
} // namespace bvlc
