#pragma once

#include <QImage>
#include <QWidget>

#include <span>

namespace bvlc {

// The promotional picture: scaled to fit, centred, aspect kept, on the button-face colour. Bytes
// that are no picture leave only the background.
class AdsPicturePanel : public QWidget {
    Q_OBJECT
public:
    AdsPicturePanel(QWidget* parent, QSize size, std::span<const std::uint8_t> pictureBytes);

    bool hasPicture() const { return !m_picture.isNull(); }

signals:
    // A click released inside the panel, in the panel's own coordinates.
    void clicked(QPoint position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage m_picture; // already scaled to the panel's size
};

} // namespace bvlc
