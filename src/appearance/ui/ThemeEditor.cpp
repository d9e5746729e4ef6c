/*
 * Edits the theme in use. The constructor builds four boxes (fonts, section colours, other
 * options, pictures), then fills them from the theme's Fonts.txt or the default lines, the shared
 * state and the folder's .bmp files. Font and colour edits go live through applyEditorFonts, while
 * m_loading keeps it silent as showFonts fills the widgets. values() gathers the controls into a
 * ThemeFonts that closeAndApply writes to Fonts.txt. Button, Enter, Escape and reject all reach
 * it, and m_closing lets it run once. The restore buttons reread the theme's .def files; colour
 * changes pass through the database and reloadSettings.
 */
#include "appearance/ui/ThemeEditor.h"

#include "appearance/ThemeFolder.h"
#include "appearance/ThemePictures.h"
#include "appearance/ui/PicturePreview.h"
#include "appearance/ui/SectionColourPanel.h"
#include "appearance/ui/ThemeDresser.h"
#include "appearance/ui/ThemePart.h"
#include "platform/gui/Desktop.h"
#include "platform/ui/Choosers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ToolButtons.h"
#include "shell/ui/ErrorBoundary.h"
#include "shell/ui/Shell.h"
#include "store/Database.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace vk {

namespace {

// One row of font controls: objectNames for combo, spin box, colour swatch, colour button and
// caption, plus the largest point size allowed.
struct FontRow {
    const char *combo, *spin, *panel, *button, *caption;
    int maxSize;
};
// Rows are built in title, tabs, grids order; showFonts and applyEditorFonts fill the arrays in
// that same order. The grid font stops at 15 points, the others at 20.
constexpr FontRow kFontRows[3] = {
    {"ComboBox_FontBarra", "SpinEditSizeBarra", "Panel_ColoreFontBarra", "SpeedButtonColoreFontTitolo", "Titolo", 20},
    {"ComboBox_FontTabs", "SpinEditSizeTabs", "Panel_ColoreFontTabs", "SpeedButtonColoreFontSezioni", "Sezioni", 20},
    {"ComboBox_FontGriglie", "SpinEditSizeGriglie", "Panel_ColoreFontTGriglie", "SpeedButtonColoreFontGriglie", "Griglie", 15},
};
struct SpecialRow {
    const char *button, *shape, *caption;
};
constexpr SpecialRow kSpecials[3] = {
    {"SpeedButton_colore_torment", "ShapeTorment", "Tormenta"},
    {"SpeedButton_colore_autodelete", "ShapeAutodelete", "Elimina"},
    {"SpeedButton_colore_sospeso", "ShapeSospeso", "Sospendi"},
};
// Neutral ground used where no section colour applies.
const QColor ButtonFace(0xF0, 0xF0, 0xF0);

// Auto-fill is switched on because without it the Window colour of a plain frame or label is never
// painted.
void paint(QWidget *w, QPalette::ColorRole role, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(role, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

const QString Hint = QStringLiteral("Questo modulo consente di apportare modifiche ai caratteri, alla grafica e ai colori del tema in uso.");

} // namespace

ThemeEditor::ThemeEditor(Shell &shell, ThemePart &themes, QWidget *parent)
    : Dialog(parent), m_shell(shell), m_themes(themes)
{
    setObjectName(QStringLiteral("TModThemeForm"));
    // Title shows the theme name as stored in the settings when the dialog opens.
    setTitle(QStringLiteral("Modifica tema - [%1]").arg(shell.state().settings().themeName));
    auto *layout = static_cast<QVBoxLayout *>(body()->layout());

    auto *top = new QHBoxLayout;
    auto *close = toolButton(body(), QStringLiteral("SpeedButtonClose"), QStringLiteral("done"), QString(),
                             QStringLiteral("Applica e chiudi"));
    m_restoreColours = toolButton(body(), QStringLiteral("SpeedButtonRestoreColor"), QStringLiteral("undo"),
                                  QStringLiteral("Ripristina il set di colori originale del tema corrente"),
                                  QStringLiteral("Ripristina Colori"));
    m_restoreFonts = toolButton(body(), QStringLiteral("SpeedButtonRestoreFont"), QStringLiteral("font"),
                                QStringLiteral("Ripristina le impostazioni originali dei caratteri del tema corrente"),
                                QStringLiteral("Ripristina Font"));
    top->addWidget(close);
    top->addWidget(m_restoreColours);
    top->addWidget(m_restoreFonts);
    top->addStretch(1);
    layout->addLayout(top);

    auto *grid = new QGridLayout;
    grid->addWidget(buildFonts(), 0, 0);
    grid->addWidget(buildColours(), 0, 1);
    grid->addWidget(buildOther(), 1, 0);
    grid->addWidget(buildPictures(), 1, 1);
    layout->addLayout(grid, 1);
    addHintButton(Hint, QStringLiteral("SpeedButtonSpiegazioneImpegno"));

    connect(close, &QToolButton::clicked, this, &ThemeEditor::closeAndApply);
    connect(m_restoreColours, &QToolButton::clicked, this, &ThemeEditor::restoreColours);
    connect(m_restoreFonts, &QToolButton::clicked, this, &ThemeEditor::restoreFonts);

    // Display: the theme's Fonts.txt (or the default lines), the state's
    // indicator flags and grid style, the pictures of the theme.
    const QString path = themePath();
    // Each restore button is enabled only when the theme folder holds its .def file.
    m_restoreColours->setEnabled(!themefolder::filePath(path, QStringLiteral("Colors.def")).isEmpty());
    m_restoreFonts->setEnabled(!themefolder::filePath(path, QStringLiteral("Fonts.def")).isEmpty());
    QStringList lines = themefolder::readLines(themefolder::filePath(path, QStringLiteral("Fonts.txt")));
    // A missing or empty Fonts.txt falls back to the default lines.
    showFonts(lines.isEmpty() ? themefonts::defaultLines() : lines);
    m_ledBorder->setChecked(shell.state().ledBorder);
    m_ledDefault->setChecked(shell.state().ledDefaultColours);
    // Set after showFonts, so the state's grid style overrides a style read from Fonts.txt.
    m_style->setCurrentIndex(int(shell.state().gridStyle()));
    styleChosen();
    refreshEditorColours();
    fillPictureList();
    // Last step, once m_loading is false again, so the main window shows the editor's values from
    // the start.
    applyEditorFonts();
}

QString ThemeEditor::themePath() const
{
    return themefolder::themePath(m_themes.themesRoot(), m_shell.state().settings().themeName);
}

QWidget *ThemeEditor::buildFonts()
{
    auto *box = new QGroupBox(QStringLiteral("Caratteri"), body());
    auto *g = new QGridLayout(box);
    for (int i = 0; i < 3; ++i) {
        const FontRow &r = kFontRows[i];
        m_font[size_t(i)] = new QFontComboBox(box);
        m_font[size_t(i)]->setObjectName(QString::fromLatin1(r.combo));
        m_size[size_t(i)] = new QSpinBox(box);
        m_size[size_t(i)]->setObjectName(QString::fromLatin1(r.spin));
        // Lower limit 8; styleChosen raises it to 12 for grids under the indicator style.
        m_size[size_t(i)]->setRange(8, r.maxSize);
        m_fontColour[size_t(i)] = new QFrame(box);
        m_fontColour[size_t(i)]->setObjectName(QString::fromLatin1(r.panel));
        m_fontColour[size_t(i)]->setFrameShape(QFrame::Box);
        m_fontColour[size_t(i)]->setFixedSize(22, 22);
        auto *choose = toolButton(box, QString::fromLatin1(r.button), QStringLiteral("colour"),
                                  QStringLiteral("Colore del carattere"));
        g->addWidget(new QLabel(QString::fromLatin1(r.caption), box), i, 0);
        g->addWidget(m_font[size_t(i)], i, 1);
        g->addWidget(m_size[size_t(i)], i, 2);
        g->addWidget(m_fontColour[size_t(i)], i, 3);
        g->addWidget(choose, i, 4);
        // Every font or size change reapplies at once; changes made by showFonts are ignored
        // through m_loading.
        connect(m_font[size_t(i)], &QFontComboBox::currentFontChanged, this, &ThemeEditor::applyEditorFonts);
        connect(m_size[size_t(i)], &QSpinBox::valueChanged, this, &ThemeEditor::applyEditorFonts);
        connect(choose, &QToolButton::clicked, this, [this, i] { chooseFontColour(i); });
    }
    // The three previews; a click changes the background.
    auto *titlePanel = new QFrame(box);
    titlePanel->setObjectName(QStringLiteral("Panel_Titolo"));
    auto *tl = new QGridLayout(titlePanel);
    tl->setContentsMargins(0, 0, 0, 0);
    m_titlePicture = new PicturePreview(Qt::AlignCenter, titlePanel);
    m_titlePicture->setObjectName(QStringLiteral("Image_Titolo"));
    // Shows the strip picture the main window currently uses, read from the "picture" property
    // ThemeDresser stores; a null pixmap when that label does not exist.
    const QPixmap strip = m_shell.dialogParent()->findChild<QLabel *>(QStringLiteral("Image_barra_mid"))
                              ? m_shell.dialogParent()->findChild<QLabel *>(QStringLiteral("Image_barra_mid"))->property("picture").value<QPixmap>()
                              : QPixmap();
    m_titlePicture->setPicture(strip);
    if (!strip.isNull())
        m_titlePicture->toggleFit();
    const char *names[3] = {"Label_titolo", "Label_sezioni", "Label_griglie"};
    const char *captions[3] = {" Titolo", " Sezioni", " Griglie"};
    for (int i = 0; i < 3; ++i) {
        // The title caption is parented to the title panel and placed in the same grid cell as the
        // strip picture, so it draws on top of it.
        m_preview[size_t(i)] = new ClickLabel(QString::fromLatin1(captions[i]), i == 0 ? static_cast<QWidget *>(titlePanel) : box);
        m_preview[size_t(i)]->setObjectName(QString::fromLatin1(names[i]));
        m_preview[size_t(i)]->setMinimumHeight(30);
        m_preview[size_t(i)]->setAlignment(Qt::AlignCenter);
        connect(m_preview[size_t(i)], &ClickLabel::clicked, this, [this, i] { cyclePreview(i); });
    }
    tl->addWidget(m_titlePicture, 0, 0);
    tl->addWidget(m_preview[0], 0, 0);
    auto *previews = new QHBoxLayout;
    previews->addWidget(titlePanel, 1);
    previews->addWidget(m_preview[1], 1);
    previews->addWidget(m_preview[2], 1);
    g->addLayout(previews, 3, 0, 1, 5);
    return box;
}

QWidget *ThemeEditor::buildColours()
{
    auto *box = new QGroupBox(QStringLiteral("Colori"), body());
    auto *l = new QVBoxLayout(box);
    m_colours = new SectionColourPanel(m_shell.state(), box);
    // Here the panel's own buttons are "Salva" and "Apri"; the editor's
    // "Ripristina Colori" restores the theme's colours instead.
    if (auto *standard = m_colours->findChild<QToolButton *>(QStringLiteral("SpeedButtonRestoreColor")))
        standard->hide();
    if (auto *save = m_colours->findChild<QToolButton *>(QStringLiteral("SpeedButtonSalvaColori")))
        save->setObjectName(QStringLiteral("SpeedButton21"));
    if (auto *open = m_colours->findChild<QToolButton *>(QStringLiteral("SpeedButtonApriColori")))
        open->setObjectName(QStringLiteral("SpeedButton22"));
    l->addWidget(m_colours);
    connect(m_colours, &SectionColourPanel::coloursStored, this, [this] {
        // Settings are reloaded first so the state holds the stored colours before the editor
        // repaints from it.
        m_shell.reloadSettings();
        refreshEditorColours();
    });
    return box;
}

QWidget *ThemeEditor::buildOther()
{
    auto *box = new QWidget(body());
    auto *l = new QVBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    auto *other = new QGroupBox(QStringLiteral("Altro"), box);
    auto *ol = new QHBoxLayout(other);
    for (int i = 0; i < 3; ++i) {
        // Each special button sits inside a frame so styleChosen can paint a ground behind it.
        m_shapes[size_t(i)] = new QFrame(other);
        m_shapes[size_t(i)]->setObjectName(QString::fromLatin1(kSpecials[i].shape));
        auto *sl = new QHBoxLayout(m_shapes[size_t(i)]);
        sl->setContentsMargins(3, 3, 3, 3);
        m_special[size_t(i)] = new QToolButton(m_shapes[size_t(i)]);
        m_special[size_t(i)]->setObjectName(QString::fromLatin1(kSpecials[i].button));
        m_special[size_t(i)]->setText(QString::fromLatin1(kSpecials[i].caption));
        m_special[size_t(i)]->setAutoRaise(true);
        sl->addWidget(m_special[size_t(i)]);
        ol->addWidget(m_shapes[size_t(i)]);
        connect(m_special[size_t(i)], &QToolButton::clicked, this, [this, i] { chooseSpecialColour(i); });
    }
    l->addWidget(other);
    auto *leds = new QGroupBox(QStringLiteral("Indicatori"), box);
    auto *ll = new QHBoxLayout(leds);
    m_ledBorder = new QCheckBox(QStringLiteral("Bordo"), leds);
    m_ledBorder->setObjectName(QStringLiteral("CheckBoxLedBorder"));
    m_ledBorder->setToolTip(QStringLiteral("Aggiunge un bordo più evidente agli indicatori del tipo di impegno nel calendario"));
    m_ledDefault = new QCheckBox(QStringLiteral("Colori default"), leds);
    m_ledDefault->setObjectName(QStringLiteral("CheckBoxLedColorDefault"));
    m_ledDefault->setToolTip(QStringLiteral("Colora gli indicatori con i colori di default al posto di quelli del tema in uso"));
    ll->addWidget(m_ledBorder);
    ll->addWidget(m_ledDefault);
    l->addWidget(leds);
    auto *styleBox = new QGroupBox(QStringLiteral("Stile griglie"), box);
    auto *stl = new QHBoxLayout(styleBox);
    m_style = new QComboBox(styleBox);
    m_style->setObjectName(QStringLiteral("ComboBoxGrigliaToday"));
    m_style->addItems({QStringLiteral("Classico"), QStringLiteral("Colorato"), QStringLiteral("Indicatori")});
    stl->addWidget(m_style);
    l->addWidget(styleBox);
    // Connected to activated, which fires only on user choice; programmatic index changes call
    // styleChosen explicitly.
    connect(m_style, &QComboBox::activated, this, &ThemeEditor::styleChosen);
    return box;
}

QWidget *ThemeEditor::buildPictures()
{
    auto *box = new QGroupBox(QStringLiteral("Elementi Grafici"), body());
    auto *l = new QGridLayout(box);
    m_pictures = new QListWidget(box);
    m_pictures->setObjectName(QStringLiteral("FileListGraficaTema"));
    m_pictures->setMaximumWidth(170);
    m_picture = new PicturePreview(Qt::AlignCenter, box);
    m_picture->setObjectName(QStringLiteral("Image_ElementoGrafico"));
    m_picture->setToolTip(QStringLiteral("Doppio click per adattare"));
    m_picture->setMinimumSize(120, 80);
    m_edit = toolButton(box, QStringLiteral("SpeedButton_Modifica"), QStringLiteral("image"),
                        QStringLiteral("Modifica elemento grafico"), QStringLiteral("-"));
    auto *refresh = toolButton(box, QStringLiteral("SpeedButtonRinfrescaNote"), QStringLiteral("refresh"),
                               QStringLiteral("Aggiorna la lista dei file"));
    auto *folder = toolButton(box, QStringLiteral("SpeedButtonApricartella"), QStringLiteral("folder"),
                              QStringLiteral("Apre la cartella che contiene il tema in uso"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_edit, 1);
    buttons->addWidget(refresh);
    buttons->addWidget(folder);
    l->addWidget(m_pictures, 0, 0, 2, 1);
    l->addWidget(m_picture, 0, 1);
    l->addLayout(buttons, 1, 1);
    connect(m_pictures, &QListWidget::currentRowChanged, this, &ThemeEditor::pictureSelected);
    connect(m_pictures, &QListWidget::itemDoubleClicked, this, &ThemeEditor::editPicture);
    connect(m_edit, &QToolButton::clicked, this, &ThemeEditor::editPicture);
    connect(refresh, &QToolButton::clicked, this, &ThemeEditor::refreshPictures);
    connect(folder, &QToolButton::clicked, this, &ThemeEditor::openFolder);
    return box;
}

// Display steps 7 and 11: the three fonts and the three special colours
// from the lines (completed as the loader does).
void ThemeEditor::showFonts(const QStringList &raw)
{
    // Blocks applyEditorFonts while setting the widgets, whose change signals fire here.
    m_loading = true;
    // Values missing from the lines are taken from the fonts now in use.
    const ThemeFonts f = themefonts::read(raw, m_themes.fonts());
    const QString names[3] = {f.titleFont, f.tabFont, f.gridFont};
    const int sizes[3] = {f.titleSize, f.tabSize, f.gridSize};
    m_fontColours = {f.titleColour, f.tabColour, f.gridTextColour};
    for (int i = 0; i < 3; ++i) {
        m_font[size_t(i)]->setCurrentFont(QFont(names[i]));
        m_size[size_t(i)]->setValue(sizes[i]);
        paint(m_fontColour[size_t(i)], QPalette::Window, colourtext::toColor(m_fontColours[size_t(i)]));
    }
    showSpecial(Torment, f.tormentColour);
    showSpecial(AutoDelete, f.autoDeleteColour);
    showSpecial(Suspended, f.suspendedColour);
    // The combo changes only when the lines name a style.
    if (f.style)
        m_style->setCurrentIndex(int(*f.style));
    m_loading = false;
}

void ThemeEditor::showSpecial(int which, ColourValue colour)
{
    m_specialColours[size_t(which)] = colour;
    QPalette p = m_special[size_t(which)]->palette();
    p.setColor(QPalette::ButtonText, colourtext::toColor(colour));
    m_special[size_t(which)]->setPalette(p);
}

ThemeFonts ThemeEditor::values() const
{
    // Starts from the fonts in use so fields the editor does not show are carried over unchanged.
    ThemeFonts f = m_themes.fonts();
    f.titleFont = m_font[Title]->currentFont().family();
    f.titleSize = m_size[Title]->value();
    f.titleColour = m_fontColours[Title];
    f.tabFont = m_font[Tabs]->currentFont().family();
    f.tabSize = m_size[Tabs]->value();
    f.tabColour = m_fontColours[Tabs];
    f.gridFont = m_font[Grids]->currentFont().family();
    f.gridSize = m_size[Grids]->value();
    f.gridTextColour = m_fontColours[Grids];
    f.tormentColour = m_specialColours[Torment];
    f.autoDeleteColour = m_specialColours[AutoDelete];
    f.suspendedColour = m_specialColours[Suspended];
    // Clamps the index, so no selection (-1) becomes style 0.
    f.style = GridStyle(qBound(0, m_style->currentIndex(), 2));
    f.ledBorder = m_ledBorder->isChecked();
    f.ledDefaultColours = m_ledDefault->isChecked();
    return f;
}

void ThemeEditor::applyEditorFonts()
{
    if (m_loading)
        return;
    const ThemeFonts f = values();
    // The title and tab fonts show on the main window at once.
    QWidget *window = m_shell.dialogParent();
    if (QWidget *caption = window->findChild<QWidget *>(QStringLiteral("panel_credit"))) {
        QFont font(f.titleFont, f.titleSize);
        font.setBold(true);
        caption->setFont(font);
        caption->adjustSize();
    }
    // Tab and title colours go into the shared state; relayout makes the main window use them and
    // the new caption size.
    m_shell.state().tabFontColor = colourtext::toColor(f.tabColour);
    m_shell.state().titleFontColor = colourtext::toColor(f.titleColour);
    m_shell.relayout();
    QFont title(f.titleFont, f.titleSize);
    title.setBold(true);
    const QFont fonts[3] = {title, QFont(f.tabFont, f.tabSize), QFont(f.gridFont, f.gridSize)};
    for (int i = 0; i < 3; ++i) {
        m_preview[size_t(i)]->setFont(fonts[i]);
        paint(m_preview[size_t(i)], QPalette::WindowText, colourtext::toColor(m_fontColours[size_t(i)]));
    }
}

// For title and tabs, index 1–9 maps to section colours 0–8. For grids, index 1–6 maps to sections
// 0, 1, 2, 3, 5, 7. Any other index gives ButtonFace. Example: grid index 5 shows section 5.
QColor ThemeEditor::previewColour(int which) const
{
    const int index = m_previewIndex.at(size_t(which));
    const AppState &state = m_shell.state();
    if (which == Grids) {
        static const int sections[6] = {0, 1, 2, 3, 5, 7};
        return index >= 1 && index <= 6 ? state.sectionColor(sections[index - 1]) : ButtonFace;
    }
    return index >= 1 && index <= 9 ? state.sectionColor(index - 1) : ButtonFace;
}

void ThemeEditor::cyclePreview(int which)
{
    // Title and tabs step 1 to 10, grids 1 to 7, then wrap to 1. The last step gives ButtonFace.
    // Example: title at 9 goes to 10 (ButtonFace), then to 1 (section 0).
    const int last = which == Grids ? 7 : 10;
    int &index = m_previewIndex[size_t(which)];
    index = index >= last ? 1 : index + 1;
    paint(m_preview[size_t(which)], QPalette::Window, previewColour(which));
}

void ThemeEditor::refreshEditorColours()
{
    const AppState &state = m_shell.state();
    m_colours->showColours(state.colours());
    const QString file = themefolder::filePath(themePath(), QStringLiteral("Colors.clr"));
    // Keeps the theme's Colors.clr in step with the state's colours, but only when that file
    // already exists.
    if (!file.isEmpty())
        sectioncolours::writeSet(file, state.colours());
    for (int i = 0; i < 3; ++i)
        paint(m_preview[size_t(i)], QPalette::Window, previewColour(i));
    // Repaints the special-colour grounds, which depend on section colour 0.
    styleChosen();
}

void ThemeEditor::chooseFontColour(int which)
{
    // A cancelled chooser keeps the colour, though the fonts are still reapplied.
    const auto c = Choosers::colour(colourtext::toColor(m_fontColours[size_t(which)]), this);
    if (c) {
        m_fontColours[size_t(which)] = colourtext::fromColor(*c);
        paint(m_fontColour[size_t(which)], QPalette::Window, *c);
    }
    applyEditorFonts();
}

void ThemeEditor::chooseSpecialColour(int which)
{
    const auto c = Choosers::colour(colourtext::toColor(m_specialColours[size_t(which)]), this);
    if (c)
        showSpecial(which, colourtext::fromColor(*c));
}

void ThemeEditor::styleChosen()
{
    const int style = m_style->currentIndex();
    // Only the Coloratissime style grounds the special buttons in section colour 0.
    const QColor ground = style == int(GridStyle::Coloratissime) ? m_shell.state().sectionColor(0) : ButtonFace;
    for (QFrame *shape : m_shapes)
        paint(shape, QPalette::Window, ground);
    // The indicators need room: their grid font is at least 12 points.
    m_size[Grids]->setMinimum(style == int(GridStyle::Indicatori) ? 12 : 8);
}

bool ThemeEditor::writeThemeFonts()
{
    const QString path = themePath();
    // With no theme folder nothing is written.
    if (path.isEmpty())
        return false;
    const QString file = QDir(path).filePath(QStringLiteral("Fonts.txt"));
    // A failed write shows a warning; closeAndApply ignores the result and closes anyway.
    if (!themefolder::writeLines(file, themefonts::write(values()))) {
        Messages::warning(QStringLiteral("Non riesco a scrivere il file \"%1\"").arg(QDir::toNativeSeparators(file)), this);
        return false;
    }
    return true;
}

void ThemeEditor::closeAndApply()
{
    if (m_closing)
        return;
    // Set before writing so a second close request cannot write or accept again.
    m_closing = true;
    writeThemeFonts();
    accept();
}

// Closing the window also saves and applies; the dialog has no cancel path.
void ThemeEditor::reject() { closeAndApply(); }

void ThemeEditor::keyPressEvent(QKeyEvent *event)
{
    // Enter, Return and Escape all save and close instead of the default dialog handling.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        closeAndApply();
        return;
    }
    Dialog::keyPressEvent(event);
}

void ThemeEditor::restoreColours()
{
    if (!Messages::question(QStringLiteral("Vuoi ripristinare il set di colori originali di questo tema?"), this))
        return;
    SectionColours colours;
    QString error;
    // A missing or unreadable Colors.def shows the reader's error and changes nothing.
    if (!sectioncolours::readSet(themefolder::filePath(themePath(), QStringLiteral("Colors.def")), colours, &error)) {
        Messages::error(error, this);
        return;
    }
    AppState &state = m_shell.state();
    // Without a database, or when the guarded save fails, nothing is reloaded or repainted.
    if (!state.database() || !guarded(this, [&] { sectioncolours::save(*state.database(), colours); }))
        return;
    m_shell.reloadSettings();
    refreshEditorColours();
}

void ThemeEditor::restoreFonts()
{
    if (!Messages::question(QStringLiteral("Vuoi ripristinare le impostazioni originali dei caratteri di questo tema?"), this))
        return;
    // The Fonts.def lines pass through themefonts::complete and overwrite Fonts.txt; the result of
    // the write is not checked.
    const QStringList lines = themefonts::complete(
        themefolder::readLines(themefolder::filePath(themePath(), QStringLiteral("Fonts.def"))));
    themefolder::writeLines(QDir(themePath()).filePath(QStringLiteral("Fonts.txt")), lines);
    // The indicator boxes keep their state.
    showFonts(lines);
    styleChosen();
    applyEditorFonts();
}

void ThemeEditor::fillPictureList()
{
    // Blocks the row-change signal during clear and refill; pictureSelected is called once
    // explicitly.
    const QSignalBlocker block(m_pictures);
    m_pictures->clear();
    const QDir dir(themePath());
    // Without this check an empty path would make QDir list the current directory.
    if (!themePath().isEmpty())
        for (const QString &f : dir.entryList({QStringLiteral("*.bmp")}, QDir::Files | QDir::NoSymLinks, QDir::Name))
            m_pictures->addItem(f);
    m_edit->setEnabled(m_pictures->count() > 0);
    if (m_pictures->count() > 0) {
        m_pictures->setCurrentRow(0);
        pictureSelected();
    } else {
        m_picture->setPicture(QPixmap());
        m_edit->setText(QStringLiteral("-"));
    }
}

void ThemeEditor::pictureSelected()
{
    const QListWidgetItem *item = m_pictures->currentItem();
    if (!item)
        return;
    // completeBaseName drops only the last suffix, e.g. "barra_mid.bmp" gives "barra_mid", the
    // name themepictures::load expects.
    const QString base = QFileInfo(item->text()).completeBaseName();
    m_picture->setPicture(QPixmap::fromImage(
        themepictures::load(themePath(), base, QSize(themepictures::MaxStripWidth, 2048), false)));
    m_edit->setText(item->text());
}

void ThemeEditor::editPicture()
{
    const QListWidgetItem *item = m_pictures->currentItem();
    // An empty path, when nothing is selected or the file is not found, opens nothing.
    const QString file = item ? themefolder::filePath(themePath(), item->text()) : QString();
    if (!file.isEmpty())
        desktop::open(QFileInfo(file).absoluteFilePath());
}

void ThemeEditor::openFolder()
{
    if (!themePath().isEmpty())
        desktop::open(QFileInfo(themePath()).absoluteFilePath());
}

void ThemeEditor::refreshPictures()
{
    fillPictureList();
    // The main window is dressed again before the title preview rereads the middle strip picture,
    // so the preview shows the reloaded one.
    m_themes.reloadTheme();
    const auto *middle = m_shell.dialogParent()->findChild<QLabel *>(QStringLiteral("Image_barra_mid"));
    m_titlePicture->setPicture(middle ? middle->property("picture").value<QPixmap>() : QPixmap());
}

} // namespace vk
