#pragma once

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QSize>
#include <QString>
#include <QSvgRenderer>

#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QRect;

namespace bvlc {

// A list of SVG icons, drawn from their vector source at whatever size and pixel ratio a paint
// needs, so they stay crisp at every screen scale. An item can be given one fixed colour that
// replaces every colour of its drawing; the whole list can be drawn half-transparent.
class SvgImageList {
public:
    // size: the design size of an icon in device-independent pixels.
    explicit SvgImageList(QSize size);

    // Adds the drawing stored at resourcePath; returns its index.
    int add(const QString& name, const QString& resourcePath);
    int count() const { return static_cast<int>(m_data->items.size()); }
    QString name(int index) const;
    QSize size() const { return m_data->size; }

    // Opacity of every icon of the list, 0 to 255.
    void setOpacity(int opacity);
    int opacity() const { return m_data->opacity; }
    void setFixedColor(int index, std::optional<QColor> color);
    std::optional<QColor> fixedColor(int index) const;
    // In every drawing of the list, the colour `designed` (as the SVG writes it, "#b40000") is
    // drawn as `shown`; nullopt draws it as designed again. For a style whose ground would leave
    // a designed colour too faint.
    void replaceColor(const QString& designed, std::optional<QColor> shown);

    // Draws icon index scaled to rect. An index outside the list draws nothing.
    void paint(QPainter& painter, const QRect& rect, int index) const;
    // Draws icon index at the list's size, centred in cell (the grid's icon placement).
    void paintCentred(QPainter& painter, const QRect& cell, int index) const;
    // An icon that always shows the item's current colours (not greyed when disabled).
    QIcon icon(int index) const;

    struct Item {
        QString name;
        QByteArray source; // the drawing as designed
        std::unique_ptr<QSvgRenderer> renderer;
        std::optional<QColor> fixedColor;
    };
    struct Data {
        QSize size;
        int opacity = 255;
        QHash<QString, QColor> replacedColors; // designed → shown
        std::vector<Item> items;
        mutable QHash<QString, QImage> cache; // rendered images by index, pixel size and colour
    };

private:
    std::shared_ptr<Data> m_data;
};

} // namespace bvlc
