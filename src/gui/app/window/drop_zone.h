#pragma once

#include <QSvgRenderer>
#include <QWidget>

#include <functional>

namespace bvlc {

// An SVG picture drawn crisply at the widget's size (centred and square) with an opacity:
// the faint logo behind the drop zone and its corners.
class SvgPicture final : public QWidget {
    Q_OBJECT
public:
    SvgPicture(const QString& resourcePath, int opacity, QWidget* parent);

    // 0 to 255.
    void setOpacity(int opacity);
    int opacity() const { return m_opacity; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSvgRenderer m_renderer;
    int m_opacity;
};

// The window's client area below the menu: the drop zone, with the grid laid over it.
// Children given to fillWith take the whole area; resized() lets the window place the rest.
class DropZone final : public QWidget {
    Q_OBJECT
public:
    explicit DropZone(QWidget* parent);

    void fillWith(QWidget* child) { m_filled.push_back(child); }

signals:
    void resized();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::vector<QWidget*> m_filled;
};

} // namespace bvlc
