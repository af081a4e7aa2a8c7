#pragma once

#include <QFont>
#include <QLabel>
#include <QString>

// A label that opens a web address when clicked, and shows its hover font while the mouse is
// over it.
namespace bvlc {

class WebLabel : public QLabel {
    Q_OBJECT
public:
    explicit WebLabel(QWidget* parent = nullptr);
    WebLabel(const QString& text, const QString& url, QWidget* parent = nullptr);

    QString url() const { return m_url; }
    void setURL(const QString& url) { m_url = url; }

    QFont hoverFont() const { return m_hoverFont; }
    void setHoverFont(const QFont& font);

    // The label's own font, returned to when the mouse leaves.
    QFont normalFont() const { return m_normalFont; }
    void setNormalFont(const QFont& font);

    bool mouseAbove() const { return m_mouseAbove; }

signals:
    // Runs before the URL opens, also when there is none.
    void clicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showFont(const QFont& font);
    void click();

    QString m_url;
    QFont m_normalFont;
    QFont m_hoverFont;
    bool m_mouseAbove = false;
    bool m_applyingOwnFont = false;
};

} // namespace bvlc
