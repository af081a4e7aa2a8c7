#pragma once

#include <QSvgRenderer>
#include <QWidget>

#include <functional>

namespace bvlc {

// An SVG picture drawn crisply at the widget's size (centred and square) with an opacity:
// the faint logo behind the drop zone and its corners.
class TSvgPicture final : public QWidget {
    Q_OBJECT
public:
    TSvgPicture(const QString& resourcePath, int opacity, QWidget* parent);

    // 0 to 255.
    void SetOpacity(int opacity);
    int Opacity() const { return opacity_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSvgRenderer renderer_;
    int opacity_;
};

// The window's client area below the menu: the drop zone, with the grid laid over it.
// Children given to FillWith take the whole area; resized() lets the window place the rest.
class TDropZone final : public QWidget {
    Q_OBJECT
public:
    explicit TDropZone(QWidget* parent);

    void FillWith(QWidget* child) { filled_.push_back(child); }

signals:
    void resized();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::vector<QWidget*> filled_;
};

} // namespace bvlc
