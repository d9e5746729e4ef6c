#pragma once

#include "appearance/ThemeFonts.h"
#include "shell/ui/Dialog.h"

#include <array>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QFrame;
class QListWidget;
class QSpinBox;
class QToolButton;

namespace vk {

class ClickLabel;
class PicturePreview;
class SectionColourPanel;
class Shell;
class ThemePart;

// The theme editor (TModThemeForm, "Modifica " on the options tab): the
// fonts and font colours of the theme in use with three previews, the nine
// section colours, the three special list colours, the grid style, the two
// indicator options and the theme's pictures, each opened in the desktop's
// image editor. Colour changes are stored and written to the theme's
// Colors.clr at once; Fonts.txt is written when the editor closes, which it
// always does through "Applica e chiudi" (Esc and Enter too).
class ThemeEditor : public Dialog {
    Q_OBJECT
public:
    ThemeEditor(Shell &shell, ThemePart &themes, QWidget *parent = nullptr);

    enum Font { Title = 0, Tabs = 1, Grids = 2 };
    enum Special { Torment = 0, AutoDelete = 1, Suspended = 2 };

    // The values the controls hold, as Fonts.txt keeps them.
    ThemeFonts values() const;
    int previewIndex(int which) const { return m_previewIndex.at(size_t(which)); }
    QString themePath() const;

    void applyEditorFonts();        // ApplyEditorFonts
    void refreshEditorColours();    // RefreshEditorColours
    bool writeThemeFonts();         // WriteThemeFonts
    void closeAndApply();           // SpeedButtonCloseClick
    void chooseFontColour(int which);
    void chooseSpecialColour(int which);
    void styleChosen();             // ComboBoxGrigliaTodayCloseUp
    void cyclePreview(int which);   // Label_titoloClick, Label_sezioniClick, Label_griglieClick
    void restoreColours();          // SpeedButtonRestoreColorClick
    void restoreFonts();            // SpeedButtonRestoreFontClick
    void refreshPictures();         // SpeedButtonRinfrescaNoteClick
    void pictureSelected();         // FileListGraficaTemaClick
    void editPicture();             // SpeedButton_ModificaClick
    void openFolder();              // SpeedButtonApricartellaClick

public slots:
    void reject() override;         // Esc closes as "Applica e chiudi"

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *buildFonts();
    QWidget *buildColours();
    QWidget *buildOther();
    QWidget *buildPictures();
    void showFonts(const QStringList &lines);
    void showSpecial(int which, ColourValue colour);
    void fillPictureList();
    QColor previewColour(int which) const;

    Shell &m_shell;
    ThemePart &m_themes;
    bool m_loading = false;
    std::array<QFontComboBox *, 3> m_font{};
    std::array<QSpinBox *, 3> m_size{};
    std::array<QFrame *, 3> m_fontColour{};
    std::array<ColourValue, 3> m_fontColours{};
    std::array<ClickLabel *, 3> m_preview{};
    std::array<int, 3> m_previewIndex{{1, 2, 3}};
    PicturePreview *m_titlePicture = nullptr;
    std::array<QToolButton *, 3> m_special{};
    std::array<ColourValue, 3> m_specialColours{};
    std::array<QFrame *, 3> m_shapes{};
    QCheckBox *m_ledBorder = nullptr;
    QCheckBox *m_ledDefault = nullptr;
    QComboBox *m_style = nullptr;
    SectionColourPanel *m_colours = nullptr;
    QListWidget *m_pictures = nullptr;
    PicturePreview *m_picture = nullptr;
    QToolButton *m_edit = nullptr;
    QToolButton *m_restoreColours = nullptr;
    QToolButton *m_restoreFonts = nullptr;
    bool m_closing = false;
};

} // namespace vk
