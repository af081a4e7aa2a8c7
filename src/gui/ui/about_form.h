#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

// The About dialog: product, version, the maker's link and the open-source credits.
namespace bvlc {

class TWebLabel;
class TSvgImage;

class TAbout : public QDialog {
    Q_OBJECT
public:
    explicit TAbout(QWidget* parent = nullptr);

    // Caption and maker link in the given language.
    void ApplyLanguage(int language);
    void SetVersion(const QString& version);

    // Opens the maker's page; shared by the globe icon and the host label.
    void SVGIconImage2Click();

    QString WebLink;
    QLabel* VersionLabel;
    QPushButton* Button1;
    TWebLabel* Label2;
    TSvgImage* SVGIconImage2;

private:
    QWidget* BuildUpperArea();
    QWidget* BuildCredits();
    QWidget* BuildBottomPanel();
};

// Shows the About dialog modally for the running program's version.
void RunAboutDialog(QWidget* parent, int language);

} // namespace bvlc
