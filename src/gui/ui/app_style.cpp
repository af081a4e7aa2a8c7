#include "gui/ui/app_style.h"

#include "core/log/log.h"
#include "gui/ui/contrast.h"
#include "gui/ui/program_style.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

#include <memory>

namespace bvlc {

namespace {

constexpr const char* StyleNameProperty = "bvlcStyleName";

struct DarkColours {
    QColor window{0x2b, 0x2d, 0x31};
    QColor base{0x1f, 0x20, 0x24};
    QColor alternateBase{0x27, 0x29, 0x2d};
    QColor button{0x36, 0x39, 0x3e};
    QColor text{0xe6, 0xe6, 0xe6};
    QColor disabledText{0x80, 0x83, 0x89};
    QColor highlight{0x2f, 0x6f, 0xb0};
    QColor inactiveHighlight{0x3a, 0x4a, 0x5c};
    QColor toolTipBase{0x3c, 0x3f, 0x45};
    QColor link{0x7a, 0xb8, 0xff};
    QColor linkVisited{0xb8, 0x98, 0xff};
};

void setForAllGroups(QPalette& palette, QPalette::ColorRole role, const QColor& colour) {
    palette.setColor(QPalette::All, role, colour);
}

} // namespace

QStringList availableStyleNames() {
    return {LightStyleName, DarkStyleName};
}

QPalette lightStylePalette() {
    // Fusion's own light palette, with a deeper selection and darker disabled text so that both
    // stay legible (its own are too pale on its grey).
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette palette = fusion ? fusion->standardPalette() : QPalette();
    const QColor selection(0x1f, 0x65, 0xa8);
    const QColor disabledText(0x80, 0x80, 0x80);
    palette.setColor(QPalette::Active, QPalette::Highlight, selection);
    palette.setColor(QPalette::Inactive, QPalette::Highlight, selection.lighter(160));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    // Fusion's half-transparent placeholder reads at only 4:1 on white.
    setForAllGroups(palette, QPalette::PlaceholderText,
                    readableOn(disabledText, {palette.color(QPalette::Base)}));
    return palette;
}

QPalette darkStylePalette() {
    const DarkColours c;
    QPalette palette;
    setForAllGroups(palette, QPalette::Window, c.window);
    setForAllGroups(palette, QPalette::WindowText, c.text);
    setForAllGroups(palette, QPalette::Base, c.base);
    setForAllGroups(palette, QPalette::AlternateBase, c.alternateBase);
    setForAllGroups(palette, QPalette::ToolTipBase, c.toolTipBase);
    setForAllGroups(palette, QPalette::ToolTipText, c.text);
    // The disabled grey reads at only 4.3:1 on the fields' ground; the hint must be read.
    setForAllGroups(palette, QPalette::PlaceholderText, readableOn(c.disabledText, {c.base}));
    setForAllGroups(palette, QPalette::Text, c.text);
    setForAllGroups(palette, QPalette::Button, c.button);
    setForAllGroups(palette, QPalette::ButtonText, c.text);
    setForAllGroups(palette, QPalette::BrightText, QColor(0xff, 0x70, 0x70));
    setForAllGroups(palette, QPalette::Light, c.button.lighter(135));
    setForAllGroups(palette, QPalette::Midlight, c.button.lighter(115));
    setForAllGroups(palette, QPalette::Mid, c.window.darker(130));
    setForAllGroups(palette, QPalette::Dark, c.window.darker(160));
    setForAllGroups(palette, QPalette::Shadow, QColor(0x0c, 0x0c, 0x0e));
    setForAllGroups(palette, QPalette::Highlight, c.highlight);
    setForAllGroups(palette, QPalette::HighlightedText, Qt::white);
    setForAllGroups(palette, QPalette::Link, c.link);
    setForAllGroups(palette, QPalette::LinkVisited, c.linkVisited);

    palette.setColor(QPalette::Inactive, QPalette::Highlight, c.inactiveHighlight);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, c.disabledText);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, c.button);
    palette.setColor(QPalette::Disabled, QPalette::HighlightedText, c.disabledText);
    palette.setColor(QPalette::Disabled, QPalette::Light, c.window);
    return palette;
}

bool setActiveStyle(const QString& name) {
    if (!availableStyleNames().contains(name)) {
        logWarning("Unknown colour style: " + name.toStdString());
        return false;
    }
    if (qobject_cast<ProgramStyle*>(QApplication::style()) == nullptr)
        QApplication::setStyle(new ProgramStyle);
    QApplication::setPalette(name == DarkStyleName ? darkStylePalette() : lightStylePalette());
    qApp->setProperty(StyleNameProperty, name);
    return true;
}

QString activeStyleName() {
    const QVariant name = qApp->property(StyleNameProperty);
    return name.isValid() ? name.toString() : LightStyleName;
}

QColor activeStyleGridColour() {
    return QApplication::palette().color(QPalette::Base);
}

} // namespace bvlc
