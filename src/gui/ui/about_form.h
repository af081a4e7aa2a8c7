#pragma once

#include "core/settings/interface_language.h"

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

// The About dialog: product, version, the maker's link and the open-source credits.
namespace bvlc {

class WebLabel;
class SvgImage;

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);

    // Caption and maker link in the given language.
    void applyLanguage(InterfaceLanguage language);
    void setVersion(const QString& version);
    // Which hoster rules are in use: the rule pack and its date, or the built-in ones.
    void setHosterRules(const QString& text);

    // Opens the maker's page; shared by the globe icon and the host label.
    void openMakerPage();
    // The maker's page in the language last applied.
    QString makerLink() const { return m_makerLink; }

private:
    QWidget* buildUpperArea();
    QWidget* buildCredits();
    QWidget* buildBottomPanel();

    QString m_makerLink;
    QLabel* m_versionLabel;
    QLabel* m_hosterRulesLabel;
    QPushButton* m_okButton;
    WebLabel* m_makerHostLabel;
    SvgImage* m_globeIcon;
};

// Shows the About dialog modally for the running program's version.
void runAboutDialog(QWidget* parent, InterfaceLanguage language, const QString& hosterRules);

} // namespace bvlc
