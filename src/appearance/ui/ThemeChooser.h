#pragma once

#include "shell/ui/Dialog.h"

class QLabel;
class QListWidget;
class QToolButton;

namespace vk {

class AlarmSoundPlayer;
class PicturePreview;
class Shell;
class ThemePart;

// The theme chooser (TThemeForm, "Cambia" on the options tab): the
// installed themes with their previews, "Applica" (with the offer of the
// theme's own alarm sound), import of a theme folder, deletion, the list
// read again, the base theme regenerated, the theme's sound tried.
class ThemeChooser : public Dialog {
    Q_OBJECT
public:
    ThemeChooser(Shell &shell, ThemePart &themes, QWidget *parent = nullptr);
    ~ThemeChooser() override;

    QListWidget *list() const { return m_list; }
    QString selectedTheme() const;

    void fillList();             // FileListBoxTemiChange
    void select(int row);        // ListBoxTemiClick
    void useSelected();          // SpeedButtonUseClick
    void importFolder();         // SpeedButtonAddFolderClick
    void deleteSelected();       // SpeedButtonDelFolderClick
    void restoreDefault();       // SpeedButton_RestoreDefaultClick
    void visitSite();            // SpeedButton1Click
    void trySound();             // SpeedButtonProvaSoundClick

    // The address of the page with more themes.
    static QString siteAddress() { return QStringLiteral("https://velmora.example/temi"); }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString themePath() const;
    void showPreview();

    Shell &m_shell;
    ThemePart &m_themes;
    QLabel *m_count = nullptr;
    QLabel *m_name = nullptr;
    QListWidget *m_list = nullptr;
    PicturePreview *m_preview = nullptr;
    QLabel *m_noPreview = nullptr;
    QToolButton *m_delete = nullptr;
    QToolButton *m_sound = nullptr;
    AlarmSoundPlayer *m_player = nullptr;
};

} // namespace vk
