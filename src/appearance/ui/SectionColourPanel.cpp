/*
 * Builds the nine section swatches, each a framed box covered by a flat button that opens a colour
 * chooser, plus buttons to restore the standard set and to save or open a colour-set file. m_shown
 * holds the colours the swatches display and is the source of every edit and of every saved set;
 * showColours paints each frame's window palette from it. Every change goes through store(), which
 * saves to the database when one is open and only then repaints and emits coloursStored; the panel
 * also repaints whenever the application state announces new section colours.
 */
#include "appearance/ui/SectionColourPanel.h"

#include "platform/DesktopLinks.h"
#include "shell/AppState.h"
#include "shell/ui/ErrorBoundary.h"
#include "platform/ProgramFolder.h"
#include "platform/ui/Choosers.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Messages.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace vk {

namespace {
struct SwatchInfo {
    const char *panel;
    const char *button;
    const char *caption;
};
// Indexed by section number, so the order here fixes which name, button and caption belong to each
// colour index in SectionColours.
constexpr SwatchInfo kSwatches[SectionColours::Count] = {
    {"Panel_ShotColor", "SpeedButton_ShotColor", "Giornalieri"},
    {"Panel_YearColor", "SpeedButton_YearColor", "Annuali"},
    {"Panel_MonthColor", "SpeedButton_MonthColor", "Mensili"},
    {"Panel_WeekColor", "SpeedButton_WeekColor", "Settimanali"},
    {"Panel_TodayColor", "SpeedButton_TaskColor", "Impegni"},
    {"Panel_ContactColor", "SpeedButton_ContactColor", "Contatti"},
    {"Panel_NotesColor", "SpeedButton_NoteColor", "Note"},
    {"Panel_TodoColor", "SpeedButton_ToDoColor", "Lista"},
    {"Panel_UserColor", "SpeedButton_OptionColor", "Opzioni"},
};
const QString kFilter = QStringLiteral("Lista di colori (*.clr)");
} // namespace

SectionColourPanel::SectionColourPanel(AppState &state, QWidget *parent) : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("Panel_ColoriSezioni"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    for (int i = 0; i < SectionColours::Count; ++i) {
        auto *frame = new QFrame(this);
        frame->setObjectName(QString::fromLatin1(kSwatches[i].panel));
        frame->setFrameShape(QFrame::Box);
        frame->setFixedSize(40, 20);
        // Auto-fill makes the frame paint its palette's Window colour, which is how showColours
        // turns the box into a colour swatch.
        frame->setAutoFillBackground(true);
        auto *fl = new QHBoxLayout(frame);
        fl->setContentsMargins(0, 0, 0, 0);
        auto *b = new QToolButton(frame);
        b->setObjectName(QString::fromLatin1(kSwatches[i].button));
        b->setAutoRaise(true);
        b->setToolTip(QStringLiteral("Scegli il colore della sezione \"%1\"").arg(QString::fromLatin1(kSwatches[i].caption)));
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        fl->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, i] { chooseColour(i); });
        m_swatches[size_t(i)] = frame;
        m_buttons[size_t(i)] = b;
        // Swatches fill two column pairs of five rows each: index 7 gives row 7 % 5 = 2 and
        // columns (7 / 5) * 2 = 2 for the frame and 3 for the caption. Row 5 is left for the
        // button bar.
        const int row = i % 5, col = (i / 5) * 2;
        grid->addWidget(frame, row, col);
        grid->addWidget(new QLabel(QString::fromLatin1(kSwatches[i].caption), this), row, col + 1);
    }
    auto *buttons = new QHBoxLayout;
    auto addButton = [&](const char *name, const char *icon, const QString &text, const QString &hint) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(icons::get(QString::fromLatin1(icon)));
        b->setText(text);
        b->setToolTip(hint);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        buttons->addWidget(b);
        return b;
    };
    connect(addButton("SpeedButtonRestoreColor", "undo", QStringLiteral("Standard"), QStringLiteral("Ripristina i colori originali")),
            &QToolButton::clicked, this, &SectionColourPanel::restoreStandard);
    connect(addButton("SpeedButtonSalvaColori", "save", QStringLiteral("Salva"), QStringLiteral("Salva set di colori")),
            &QToolButton::clicked, this, &SectionColourPanel::saveSet);
    connect(addButton("SpeedButtonApriColori", "open", QStringLiteral("Apri"), QStringLiteral("Apri set di colori")),
            &QToolButton::clicked, this, &SectionColourPanel::openSet);
    buttons->addStretch(1);
    grid->addLayout(buttons, 5, 0, 1, 4);
    // The empty fifth column takes all spare width, keeping swatches and captions packed to the
    // left.
    grid->setColumnStretch(4, 1);
    showColours(state.colours());
    // Keeps m_shown in step with the application state when the colours change elsewhere, not only
    // through this panel.
    connect(&state, &AppState::sectionColoursChanged, this, [this] { showColours(m_state.colours()); });
}

void SectionColourPanel::showColours(const SectionColours &colours)
{
    m_shown = colours;
    for (int i = 0; i < SectionColours::Count; ++i) {
        QPalette p = m_swatches[size_t(i)]->palette();
        p.setColor(QPalette::Window, colours.color(i));
        m_swatches[size_t(i)]->setPalette(p);
    }
}

// When a database is open and the save inside guarded() reports failure, nothing is shown or
// emitted, so m_shown and the swatches stay on the last stored set. Without a database the colours
// are shown and announced without being saved.
void SectionColourPanel::store(const SectionColours &colours, int index)
{
    if (m_state.database()
        && !guarded(this, [&] { sectioncolours::save(*m_state.database(), colours); }))
        return; // the swatches keep the colours stored
    showColours(colours);
    emit coloursStored(index);
}

void SectionColourPanel::chooseColour(int index)
{
    const auto c = Choosers::colour(m_shown.color(index), this);
    if (!c)
        return;
    // Only the copy changes; m_shown is replaced by store() only once the save succeeds, so a
    // failed save leaves the other eight colours and the old one in place.
    SectionColours colours = m_shown;
    colours.values[size_t(index)] = colourtext::fromColor(*c);
    store(colours, index);
}

void SectionColourPanel::restoreStandard()
{
    if (!Messages::question(QStringLiteral("Nostalgia del vecchio look?"), this))
        return;
    // -1 tells listeners that every section may have changed, not a single one.
    store(SectionColours::standard(), -1);
}

QString SectionColourPanel::saveFolder() const
{
    const QString colors = QDir(programfolder::path()).filePath(QStringLiteral("colors"));
    // The program's "colors" folder wins when it exists; otherwise saving starts in the work
    // folder, while openFolder falls back to the desktop or home folder.
    return QFileInfo(colors).isDir() ? colors : m_state.workFolder;
}

QString SectionColourPanel::openFolder() const
{
    const QString colors = QDir(programfolder::path()).filePath(QStringLiteral("colors"));
    return QFileInfo(colors).isDir() ? colors : desktoplinks::desktopOrHome();
}

void SectionColourPanel::saveSet()
{
    QString path = Choosers::saveFile(QStringLiteral("Salva set di colori"), saveFolder(), kFilter, QStringLiteral("clr"), this);
    if (path.isEmpty())
        return;
    // The extension is added only when the chosen name has none, so "set" becomes "set.clr" while
    // "set.txt" is kept as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".clr");
    // Asks before replacing an existing file; declining ends without writing.
    if (QFileInfo::exists(path)
        && !Messages::question(QStringLiteral("Sovrascrivere \"%1\"?").arg(QDir::toNativeSeparators(path)), this))
        return;
    QString error;
    if (!sectioncolours::writeSet(path, m_shown, &error))
        Messages::error(error, this);
}

void SectionColourPanel::openSet()
{
    const QString path = Choosers::openFile(QStringLiteral("Apri set di colori"), openFolder(), kFilter, this);
    if (path.isEmpty())
        return;
    // readSet fills this set; it is stored only when reading succeeds.
    SectionColours colours;
    QString error;
    if (!sectioncolours::readSet(path, colours, &error)) {
        // Nothing is stored; the swatches keep the colours of the archive.
        Messages::error(error, this);
        return;
    }
    store(colours, -1);
}

} // namespace vk
