#pragma once

#include "core/settings/interface_language.h"

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

// The About dialog: product, version, the maker's link and the open-source credits.
namespace bvlc {

class TWebLabel;
class TSvgImage;

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);

    // Caption and maker link in the given language.
    void ApplyLanguage(TInterfaceLanguage language);
    void SetVersion(const QString& version);

    // Opens the maker's page; shared by the globe icon and the host label.
    void openMakerPage();
    // The maker's page in the language last applied.
    QString makerLink() const { return m_makerLink; }

private:
    QWidget* BuildUpperArea();
    QWidget* BuildCredits();
    QWidget* BuildBottomPanel();

    QString m_makerLink;
    QLabel* m_versionLabel;
    QPushButton* m_okButton;
    TWebLabel* m_makerHostLabel;
    TSvgImage* m_globeIcon;
};

// Shows the About dialog modally for the running program's version.
void RunAboutDialog(QWidget* parent, TInterfaceLanguage language);

} // namespace bvlc
