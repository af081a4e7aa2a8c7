#pragma once

#include <QColor>
#include <QPalette>
#include <QString>
#include <QStringList>

// The program's two colour styles, both drawn by Qt's Fusion style: "Windows" with a light
// palette and "Brantevo Dark" with a dark palette of our own.
namespace bvlc {

inline const QString LightStyleName = QStringLiteral("Windows");
inline const QString DarkStyleName = QStringLiteral("Brantevo Dark");

QStringList availableStyleNames();

QPalette lightStylePalette();
QPalette darkStylePalette();

// Switches the whole application to the named style; an unknown name leaves the active style
// and returns false.
bool setActiveStyle(const QString& name);

// The name of the style last set; "Windows" before any switch.
QString activeStyleName();

// The background a grid draws its cells on in the active style.
QColor activeStyleGridColour();

} // namespace bvlc
