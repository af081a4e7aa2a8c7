#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace bvlc {

class SvgImage;

// The update dialog: announces a new version with its description and offers the download page.
// Its texts are not translated.
class UpdateDialog : public QDialog {
    Q_OBJECT
public:
    // The result of the "Download" button; "OK" gives QDialog::Accepted.
    static constexpr int DownloadResult = 6;

    explicit UpdateDialog(QWidget* parent);

    // Fills the version label (major.minor.release), the description and the link.
    void setUpdate(std::uint32_t version, const QString& text, const QString& link);
    // The page "Download" opens.
    QString downloadLink() const { return m_downloadLink; }

private:
    QString m_downloadLink;

    SvgImage* m_webSyncIcon;
    QLabel* m_headingLabel;
    QLabel* m_versionLabel;
    QPlainTextEdit* m_descriptionText;
    QPushButton* m_okButton;
    QPushButton* m_downloadButton;
};

// "1.2.3" from a packed version; the build number is left out.
QString releaseText(std::uint32_t version);

} // namespace bvlc
