#pragma once

#include "appearance/ThemeFonts.h"
#include "shell/ui/ShellPart.h"

#include <QObject>
#include <QString>

class QLabel;
class QToolButton;

namespace vk {

class Shell;

// The themes of the organizer: at the first display the base theme
// "default" (and the dark theme "scuro") are written when missing, then the
// theme in use (settings column theme_name) dresses the window. "Aggiorna
// tutto" and the theme dialogs load "default" first and then the theme in
// use, so that whatever the theme lacks comes from the base theme. The
// options tab gets the box "Tema" with the theme's name and the buttons of
// the chooser and the editor.
class ThemePart : public QObject, public ShellPart {
    Q_OBJECT
public:
    explicit ThemePart(Shell &shell);

    void firstAppearance() override;
    void readOnlyChanged(bool on) override;

    // <writable program folder>/themes
    QString themesRoot() const;
    // WriteDefaultTheme: themes/default from the built-in look.
    bool writeDefaultTheme();
    // The dark theme shipped with the program, written when missing.
    bool writeDarkTheme();
    // LoadTheme: dresses the window from the theme of that name; a name
    // without folder changes nothing.
    void loadTheme(const QString &name);
    // "default", then the theme in use.
    void reloadTheme();
    // SpeedButtonCambiaTemaClick: the theme chooser.
    void openChooser();
    // SpeedButton25Click: the theme editor, then the theme loaded again.
    void openEditor();
    // The values of the last Fonts.txt read.
    const ThemeFonts &fonts() const { return m_fonts; }

    static QString darkThemeName() { return QStringLiteral("scuro"); }

signals:
    void themeLoaded(const QString &name);

private:
    void ensureInstalledThemes();
    void loadColours(const QString &themePath, QStringList &problems);
    QString themeName() const;

    Shell &m_shell;
    ThemeFonts m_fonts;
    QLabel *m_name = nullptr;
    QToolButton *m_choose = nullptr;
    QToolButton *m_edit = nullptr;
    bool m_baseWritten = false;
};

} // namespace vk
