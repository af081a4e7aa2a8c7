#include "gui/app/list/svg_image_list.h"

#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QRect>

namespace bvlc {

namespace {

bool isValidIndex(const SvgImageList::Data& data, int index) {
    return index >= 0 && index < static_cast<int>(data.items.size());
}

QImage renderItem(const SvgImageList::Data& data, int index, QSize pixelSize) {
    const SvgImageList::Item& item = data.items[static_cast<std::size_t>(index)];
    const QString key = QStringLiteral("%1/%2x%3/%4")
                            .arg(index)
                            .arg(pixelSize.width())
                            .arg(pixelSize.height())
                            .arg(item.fixedColor ? item.fixedColor->name(QColor::HexArgb) : QString());
    if (const auto cached = data.cache.constFind(key); cached != data.cache.constEnd())
        return *cached;
    QImage image(pixelSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        item.renderer->render(&painter, QRectF(QPointF(0, 0), QSizeF(pixelSize)));
        if (item.fixedColor) {
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.fillRect(image.rect(), *item.fixedColor);
        }
    }
    if (data.cache.size() > 512)
        data.cache.clear();
    data.cache.insert(key, image);
    return image;
}

void paintItem(const SvgImageList::Data& data, QPainter& painter, const QRect& rect, int index) {
    if (!isValidIndex(data, index) || rect.isEmpty())
        return;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize pixelSize = (QSizeF(rect.size()) * ratio).toSize();
    QImage image = renderItem(data, index, pixelSize);
    image.setDevicePixelRatio(ratio);
    const qreal oldOpacity = painter.opacity();
    painter.setOpacity(oldOpacity * data.opacity / 255.0);
    painter.drawImage(rect, image);
    painter.setOpacity(oldOpacity);
}

// Renders the list's item afresh on every request, so a recoloured item shows at once, and
// ignores the disabled mode: menu glyphs keep their colours.
class SvgItemIconEngine final : public QIconEngine {
public:
    SvgItemIconEngine(std::shared_ptr<SvgImageList::Data> data, int index)
        : m_data(std::move(data)), m_index(index) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        paintItem(*m_data, *painter, rect, m_index);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        QPixmap pixmap(size * scale);
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine* clone() const override { return new SvgItemIconEngine(m_data, m_index); }
    QString key() const override { return QStringLiteral("bvlc-svg-item"); }

private:
    std::shared_ptr<SvgImageList::Data> m_data;
    int m_index;
};

QByteArray readSource(const QString& resourcePath) {
    QFile file(resourcePath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::unique_ptr<QSvgRenderer> rendererFor(const SvgImageList::Data& data, const QByteArray& source) {
    QByteArray drawing = source;
    for (auto swap = data.replacedColors.cbegin(); swap != data.replacedColors.cend(); ++swap)
        drawing.replace(swap.key().toLatin1(), swap.value().name(QColor::HexRgb).toLatin1());
    return std::make_unique<QSvgRenderer>(drawing);
}

} // namespace

SvgImageList::SvgImageList(QSize size) : m_data(std::make_shared<Data>()) {
    m_data->size = size;
}

int SvgImageList::add(const QString& name, const QString& resourcePath) {
    Item item;
    item.name = name;
    item.source = readSource(resourcePath);
    item.renderer = rendererFor(*m_data, item.source);
    m_data->items.push_back(std::move(item));
    return count() - 1;
}

QString SvgImageList::name(int index) const {
    return isValidIndex(*m_data, index) ? m_data->items[static_cast<std::size_t>(index)].name : QString();
}

void SvgImageList::setOpacity(int opacity) {
    m_data->opacity = std::clamp(opacity, 0, 255);
}

void SvgImageList::setFixedColor(int index, std::optional<QColor> color) {
    if (isValidIndex(*m_data, index))
        m_data->items[static_cast<std::size_t>(index)].fixedColor = color;
}

void SvgImageList::replaceColor(const QString& designed, std::optional<QColor> shown) {
    const QString key = designed.toLower();
    if (shown)
        m_data->replacedColors.insert(key, *shown);
    else if (m_data->replacedColors.remove(key) == 0)
        return;
    for (Item& item : m_data->items)
        item.renderer = rendererFor(*m_data, item.source);
    m_data->cache.clear();
}

std::optional<QColor> SvgImageList::fixedColor(int index) const {
    return isValidIndex(*m_data, index) ? m_data->items[static_cast<std::size_t>(index)].fixedColor
                                        : std::nullopt;
}

void SvgImageList::paint(QPainter& painter, const QRect& rect, int index) const {
    paintItem(*m_data, painter, rect, index);
}

void SvgImageList::paintCentred(QPainter& painter, const QRect& cell, int index) const {
    const QSize size = m_data->size;
    const QRect target(cell.left() + (cell.width() - size.width()) / 2,
                       cell.top() + (cell.height() - size.height()) / 2, size.width(), size.height());
    paintItem(*m_data, painter, target, index);
}

QIcon SvgImageList::icon(int index) const {
    return QIcon(new SvgItemIconEngine(m_data, index));
}

} // namespace bvlc
