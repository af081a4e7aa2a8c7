#include "gui/ui/app_style.h"

#include "core/log/log.h"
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

void SetForAllGroups(QPalette& palette, QPalette::ColorRole role, const QColor& colour) {
    palette.setColor(QPalette::All, role, colour);
}

} // namespace

QStringList AvailableStyleNames() {
    return {LightStyleName, DarkStyleName};
}

QPalette LightStylePalette() {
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
    return palette;
}

QPalette DarkStylePalette() {
    const DarkColours c;
    QPalette palette;
    SetForAllGroups(palette, QPalette::Window, c.window);
    SetForAllGroups(palette, QPalette::WindowText, c.text);
    SetForAllGroups(palette, QPalette::Base, c.base);
    SetForAllGroups(palette, QPalette::AlternateBase, c.alternateBase);
    SetForAllGroups(palette, QPalette::ToolTipBase, c.toolTipBase);
    SetForAllGroups(palette, QPalette::ToolTipText, c.text);
    SetForAllGroups(palette, QPalette::PlaceholderText, c.disabledText);
    SetForAllGroups(palette, QPalette::Text, c.text);
    SetForAllGroups(palette, QPalette::Button, c.button);
    SetForAllGroups(palette, QPalette::ButtonText, c.text);
    SetForAllGroups(palette, QPalette::BrightText, QColor(0xff, 0x70, 0x70));
    SetForAllGroups(palette, QPalette::Light, c.button.lighter(135));
    SetForAllGroups(palette, QPalette::Midlight, c.button.lighter(115));
    SetForAllGroups(palette, QPalette::Mid, c.window.darker(130));
    SetForAllGroups(palette, QPalette::Dark, c.window.darker(160));
    SetForAllGroups(palette, QPalette::Shadow, QColor(0x0c, 0x0c, 0x0e));
    SetForAllGroups(palette, QPalette::Highlight, c.highlight);
    SetForAllGroups(palette, QPalette::HighlightedText, Qt::white);
    SetForAllGroups(palette, QPalette::Link, c.link);
    SetForAllGroups(palette, QPalette::LinkVisited, c.linkVisited);

    palette.setColor(QPalette::Inactive, QPalette::Highlight, c.inactiveHighlight);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, c.disabledText);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, c.button);
    palette.setColor(QPalette::Disabled, QPalette::HighlightedText, c.disabledText);
    palette.setColor(QPalette::Disabled, QPalette::Light, c.window);
    return palette;
}

bool SetActiveStyle(const QString& name) {
    if (!AvailableStyleNames().contains(name)) {
        LogWarning("Unknown colour style: " + name.toStdString());
        return false;
    }
    if (qobject_cast<TProgramStyle*>(QApplication::style()) == nullptr)
        QApplication::setStyle(new TProgramStyle);
    QApplication::setPalette(name == DarkStyleName ? DarkStylePalette() : LightStylePalette());
    qApp->setProperty(StyleNameProperty, name);
    return true;
}

QString ActiveStyleName() {
    const QVariant name = qApp->property(StyleNameProperty);
    return name.isValid() ? name.toString() : LightStyleName;
}

QColor ActiveStyleGridColour() {
    return QApplication::palette().color(QPalette::Base);
}

} // namespace bvlc
