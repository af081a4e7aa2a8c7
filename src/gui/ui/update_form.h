#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace bvlc {

class TSvgImage;

// The update dialog: announces a new version with its description and offers the download page.
// Its texts are not translated.
class TUpdateForm : public QDialog {
    Q_OBJECT
public:
    // The result of the "Download" button; "OK" gives QDialog::Accepted.
    static constexpr int DownloadResult = 6;

    explicit TUpdateForm(QWidget* parent);

    // Fills the version label (major.minor.release), the description and the link.
    void SetUpdate(std::uint32_t version, const QString& text, const QString& link);

    QString WebLink;

    TSvgImage* sImage1;
    QLabel* sLabelFX1;
    QLabel* sLabelFX2;
    QPlainTextEdit* sMemo1;
    QPushButton* Button1;
    QPushButton* Button2;
};

// "1.2.3" from a packed version; the build number is left out.
QString ReleaseText(std::uint32_t version);

} // namespace bvlc
