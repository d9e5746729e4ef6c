#pragma once

#include "appearance/ThemeFonts.h"

#include <QImage>
#include <QString>
#include <QStringList>

class QAbstractButton;
class QWidget;

namespace vk {

class AppState;

// Dresses a window from a theme folder: the button pictures by the
// controls' objectNames (the table of themepictures), the title strip
// (piu, Image_barra_sx / _mid / _dx, panel_credit), the fonts of the title,
// the tabs (PageControlMenu), the list grids and the note boxes, and the
// theme values of the shared state (grid colours and style, tab and title
// font colours, the flags of the section squares). Controls that do not
// exist are skipped. The section colours are the caller's (they are stored
// in the settings record).
class ThemeDresser {
public:
    ThemeDresser(QWidget *window, AppState &state) : m_window(window), m_state(state) {}

    // What one load found wrong: "Fonts.txt, riga 13: 'xyz' ..." lines.
    struct Result {
        ThemeFonts fonts;
        bool fontsRead = false;
        QStringList problems;
        int pictures = 0;
    };
    // current: the values now in use (a value the theme cannot give stays).
    Result dress(const QString &themePath, const ThemeFonts &current);

    // The picture a button shows now: its theme picture, else its icon
    // rendered at its icon size. Null for a button without picture.
    static QImage currentPicture(const QAbstractButton *button);
    // Gives a button a theme picture (one or two images by its width).
    static void setPicture(QAbstractButton *button, const QImage &picture);

    // The fonts and colours of Fonts.txt applied to the window and state.
    void applyFonts(const ThemeFonts &fonts);

    // The list grids and note boxes whose font the theme sets.
    static const QStringList &gridNames();

private:
    void dressTitleStrip(const QString &themePath);

    QWidget *m_window;
    AppState &m_state;
};

} // namespace vk
