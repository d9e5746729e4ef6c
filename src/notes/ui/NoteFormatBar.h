#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

class QComboBox;
class QMenu;
class QSpinBox;
class QToolButton;

namespace vk {

struct Settings;

// The format bar of the notes editor (Panel_Format): font, size, text and
// page colours, character set, and "Salva impostazioni". Every choice applies
// to the editor at once (editorChanged()) and enables the save button; the
// choices reach the archive only through that button.
class NoteFormatBar : public QWidget {
    Q_OBJECT
public:
    explicit NoteFormatBar(QWidget *parent = nullptr);

    // The character sets of the menu: caption, object name and number.
    struct Charset {
        const char *name;
        const char *caption;
        int number;
    };
    static const QList<Charset> &charsets();

    // LoadEditorFont: the editor settings into the controls; the save
    // button goes off.
    void load(const Settings &s);
    // The controls' values written into s (fontname, fontcolor, fontsize,
    // charset, backcolor).
    void store(Settings &s) const;

    // What the editor shows: the font of the controls (a family that is not
    // installed falls back to a fixed-width one) and the two colours.
    QFont editorFont() const;
    QColor textColour() const { return m_text; }
    QColor pageColour() const { return m_page; }
    int charset() const { return m_charset; }

    QToolButton *saveButton() const { return m_save; }
    QComboBox *fontCombo() const { return m_fonts; }
    QSpinBox *sizeSpin() const { return m_size; }
    QMenu *charsetMenu() const { return m_charsetMenu; }

    void chooseTextColour();
    void choosePageColour();
    void setCharset(int number);

signals:
    void editorChanged();
    void saveRequested();

private:
    void changed();
    void showColours();

    QComboBox *m_fonts;
    QSpinBox *m_size;
    QToolButton *m_textButton;
    QToolButton *m_pageButton;
    QToolButton *m_charsetButton;
    QMenu *m_charsetMenu;
    QToolButton *m_save;
    QColor m_text = Qt::black;
    QColor m_page = Qt::white;
    int m_charset = 0;
    bool m_loading = false;
};

} // namespace vk
