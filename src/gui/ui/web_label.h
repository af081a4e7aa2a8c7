#pragma once

#include <QFont>
#include <QLabel>
#include <QString>

// A label that opens a web address when clicked, and shows its hover font while the mouse is
// over it.
namespace bvlc {

class TWebLabel : public QLabel {
    Q_OBJECT
public:
    explicit TWebLabel(QWidget* parent = nullptr);
    TWebLabel(const QString& text, const QString& url, QWidget* parent = nullptr);

    QString URL() const { return FURL; }
    void setURL(const QString& url) { FURL = url; }

    QFont HoverFont() const { return FHoverFont; }
    void setHoverFont(const QFont& font);

    // The label's own font, returned to when the mouse leaves.
    QFont NormalFont() const { return FNormalFont; }
    void setNormalFont(const QFont& font);

    bool MouseAbove() const { return FMouseAbove; }

signals:
    // Runs before the URL opens, also when there is none.
    void clicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ShowFont(const QFont& font);
    void Click();

    QString FURL;
    QFont FNormalFont;
    QFont FHoverFont;
    bool FMouseAbove = false;
    bool FApplyingOwnFont = false;
};

} // namespace bvlc
