#pragma once

#include <QColor>
#include <QImage>
#include <QSvgRenderer>
#include <QWidget>

#include <functional>

namespace bvlc {

// An SVG picture drawn crisply at the widget's size (centred and square), all of it in one colour:
// the quiet logo behind the drop zone and its corners.
class SvgPicture final : public QWidget {
    Q_OBJECT
public:
    SvgPicture(const QString& resourcePath, const QColor& colour, QWidget* parent);

    void setColour(const QColor& colour);
    QColor colour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSvgRenderer m_renderer;
    QColor m_colour;
    // The picture drawn at the last size and colour: the corners' animation repaints beneath
    // them many times a second.
    QImage m_drawn;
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
