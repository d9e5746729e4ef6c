/*
 * The editor's format bar: a font family list, a point size, a text colour and a page colour, and
 * a character-set menu. Any user change goes through changed(), which enables the save button and
 * emits editorChanged. load() sets every control with m_loading raised, so its own updates do not
 * count as user edits, and then turns the save button off. store() writes the current choices back
 * into Settings, and editorFont() builds the QFont the editor shows.
 */
#include "notes/ui/NoteFormatBar.h"

#include "platform/ui/FlowLayout.h"

#include "appearance/ColourText.h"
#include "platform/ui/Choosers.h"
#include "platform/ui/ToolButtons.h"
#include "store/Settings.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QFontDatabase>
#include <QMenu>
#include <QSpinBox>
#include <QToolButton>

namespace vk {

namespace {
// A bare colour swatch with no text, 24 by 22 pixels; showColours() paints its background.
QToolButton *colourButton(QWidget *parent, const QString &name, const QString &hint)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setFixedSize(24, 22);
    return b;
}

// Settings colour text that colourtext cannot read gives the fallback instead.
QColor colourOf(const QString &text, const QColor &fallback)
{
    const auto v = colourtext::fromText(text);
    return v ? colourtext::toColor(*v) : fallback;
}
} // namespace

// The list is built once, on first call. Each entry's number is stored as the menu action's data,
// and setCharset matches on that data.
const QList<NoteFormatBar::Charset> &NoteFormatBar::charsets()
{
    static const QList<Charset> list = {
        {"ANSI1", "ANSI", 0},
        {"DEFAULT1", "DEFAULT", 1},
        {"SYMBOL1", "SYMBOL", 2},
        {"MAC1", "MAC", 77},
        {"KoreanWansung1", "Korean (Wansung)", 129},
        {"Japaneseshiftjis1", "Japanese shift-jis", 128},
        {"SimplifiedChinese1", "Chinese (Simplified)", 134},
        {"TraditionalChinese1", "Chinese (Traditional) ", 136},
        {"KoreanJohab1", "Korean (Johab)", 130},
        {"Turkish1", "Turkish", 162},
        {"Greek1", "Greek", 161},
        {"Vietnamese1", "Vietnamese", 163},
        {"Arabic1", "Arabic", 178},
        {"Hebrew1", "Hebrew", 177},
        {"Baltic1", "Baltic", 186},
        {"Cyrillic1", "Cyrillic", 204},
        {"EASTEUROPE1", "EASTEUROPE", 238},
        {"Thai1", "Thai", 222},
        {"OEM1", "OEM", 255},
    };
    return list;
}

NoteFormatBar::NoteFormatBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Panel_Format"));
    // The bar goes on in a second row where the editor side is narrow: it
    // never takes width from the list of notes.
    auto *h = new FlowLayout(this, 3);
    h->setContentsMargins(0, 0, 0, 0);

    m_fonts = new QComboBox(this);
    m_fonts->setObjectName(QStringLiteral("ComboBox_Fonts"));
    m_fonts->setToolTip(QStringLiteral("Carattere"));
    // Only installed families are listed at first; load() may add one more.
    m_fonts->addItems(QFontDatabase::families());
    m_fonts->setMinimumContentsLength(12);
    m_fonts->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    h->addWidget(m_fonts);

    m_size = new QSpinBox(this);
    m_size->setObjectName(QStringLiteral("SpinEdit_Size"));
    m_size->setToolTip(QStringLiteral("Dimensione carattere"));
    // QSpinBox clamps setValue to this range. A stored size of 100 shows as 72, and store() would
    // then write 72.
    m_size->setRange(8, 72);
    h->addWidget(m_size);

    m_textButton = colourButton(this, QStringLiteral("Panel_Font_Color"), QStringLiteral("Colore del carattere"));
    m_pageButton = colourButton(this, QStringLiteral("Panel_Editor_Color"), QStringLiteral("Colore della pagina"));
    h->addWidget(m_textButton);
    h->addWidget(m_pageButton);

    m_charsetButton = new QToolButton(this);
    m_charsetButton->setObjectName(QStringLiteral("Panel_CharSet"));
    m_charsetButton->setToolTip(QStringLiteral("Codifica caratteri"));
    m_charsetButton->setText(QStringLiteral("ANSI"));
    m_charsetButton->setPopupMode(QToolButton::InstantPopup);
    m_charsetMenu = new QMenu(m_charsetButton);
    m_charsetMenu->setObjectName(QStringLiteral("PopupMenu_CharSet"));
    auto *group = new QActionGroup(m_charsetMenu);
    for (const Charset &c : charsets()) {
        QAction *a = m_charsetMenu->addAction(QString::fromLatin1(c.caption));
        a->setObjectName(QString::fromLatin1(c.name));
        a->setCheckable(true);
        a->setData(c.number);
        group->addAction(a);
        // The lambda copies the entry's number, so each action sets its own charset. changed()
        // then enables the save button, which load's setCharset call does not do.
        connect(a, &QAction::triggered, this, [this, n = c.number] {
            setCharset(n);
            changed();
        });
    }
    m_charsetButton->setMenu(m_charsetMenu);
    h->addWidget(m_charsetButton);

    m_save = toolButton(this, QStringLiteral("SpeedButton_Aggiorna_Editor_Setup"), QStringLiteral("save"),
                        QStringLiteral("Salva impostazioni"), QStringLiteral("Salva impostazioni"));
    // The save button stays off until the first user change.
    m_save->setEnabled(false);
    h->addWidget(m_save);

    connect(m_fonts, &QComboBox::currentTextChanged, this, &NoteFormatBar::changed);
    connect(m_size, &QSpinBox::valueChanged, this, &NoteFormatBar::changed);
    connect(m_textButton, &QToolButton::clicked, this, &NoteFormatBar::chooseTextColour);
    connect(m_pageButton, &QToolButton::clicked, this, &NoteFormatBar::choosePageColour);
    connect(m_save, &QToolButton::clicked, this, &NoteFormatBar::saveRequested);
    // Paints the default black text and white page swatches before any load().
    showColours();
}

void NoteFormatBar::changed()
{
    // The control updates made inside load() land here and must neither enable saving nor re-apply
    // the editor.
    if (m_loading)
        return;
    m_save->setEnabled(true);
    emit editorChanged();
}

void NoteFormatBar::load(const Settings &s)
{
    m_loading = true;
    // A font the system lacks (the older default "Fixedsys") stays named in
    // the list; the editor shows a fixed-width font in its place.
    if (m_fonts->findText(s.fontname) < 0)
        m_fonts->insertItem(0, s.fontname);
    m_fonts->setCurrentText(s.fontname);
    m_size->setValue(s.fontsize);
    m_text = colourOf(s.fontcolor, Qt::black);
    m_page = colourOf(s.backcolor, Qt::white);
    setCharset(s.charset);
    showColours();
    m_loading = false;
    // Turned off again after loading, so settings that were only loaded are not offered for
    // saving.
    m_save->setEnabled(false);
}

void NoteFormatBar::store(Settings &s) const
{
    s.fontname = m_fonts->currentText();
    s.fontsize = m_size->value();
    // Colours are stored in colourtext's text form, the same form that colourOf reads back in
    // load().
    s.fontcolor = colourtext::toText(colourtext::fromColor(m_text));
    s.backcolor = colourtext::toText(colourtext::fromColor(m_page));
    s.charset = m_charset;
}

QFont NoteFormatBar::editorFont() const
{
    QFont f(m_fonts->currentText());
    f.setPointSize(m_size->value());
    // If the family is not installed, the family list keeps the stored name first and adds the
    // system fixed-width family as the fallback.
    if (!QFontDatabase::hasFamily(m_fonts->currentText())) {
        f.setStyleHint(QFont::TypeWriter);
        f.setFamilies({m_fonts->currentText(), QFontDatabase::systemFont(QFontDatabase::FixedFont).family()});
    }
    return f;
}

void NoteFormatBar::chooseTextColour()
{
    // The chooser gives nothing on cancel, and then the colour and the save state stay as they
    // were.
    if (const auto c = Choosers::colour(m_text, this)) {
        m_text = *c;
        showColours();
        changed();
    }
}

void NoteFormatBar::choosePageColour()
{
    if (const auto c = Choosers::colour(m_page, this)) {
        m_page = *c;
        showColours();
        changed();
    }
}

// Only the action whose data equals number ends up checked, and the button takes that action's
// caption. trimmed() drops trailing blanks, as in the "Chinese (Traditional) " caption. m_charset
// is stored even when no action matches.
void NoteFormatBar::setCharset(int number)
{
    m_charset = number;
    for (QAction *a : m_charsetMenu->actions()) {
        a->setChecked(a->data().toInt() == number);
        if (a->isChecked())
            m_charsetButton->setText(a->text().trimmed());
    }
}

void NoteFormatBar::showColours()
{
    // The swatch shows the colour as a style-sheet background in #rrggbb form, with a grey border.
    auto paint = [](QToolButton *b, const QColor &c) {
        b->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1px solid #808080; }").arg(c.name()));
    };
    paint(m_textButton, m_text);
    paint(m_pageButton, m_page);
}

} // namespace vk
