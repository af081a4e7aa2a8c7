#pragma once

#include "core/results/link_story.h"

#include <QString>
#include <QWidget>

#include <vector>

namespace bvlc {

// The last checks of a link as a strip of small marks, one a check, the newest on the right: a
// tall green mark for OK, a short red one for dead, a middle amber one for any other answer, so
// that the height says it without the colour. Each mark's hint names its moment and verdict; a
// screen reader gets the whole strip in words.
class CheckStrip final : public QWidget {
    Q_OBJECT
public:
    explicit CheckStrip(QWidget* parent = nullptr);

    // `hints` has one text a mark.
    void showMarks(std::vector<CheckMark> marks, std::vector<QString> hints, const QString& inWords);
    const std::vector<CheckMark>& marks() const { return m_marks; }
    // The marks the strip's width shows now: the newest ones when not all fit.
    int shownMarks() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    int markAt(const QPoint& position) const; // -1: none
    QRect markRect(int index) const;

    std::vector<CheckMark> m_marks;
    std::vector<QString> m_hints;
};

} // namespace bvlc
