/*
 * Dialog listing the installed themes of the themes root, each shown as its name in square
 * brackets, with a preview and an optional alarm sound for the selected one. Selection flows from
 * the list into select(), which derives the theme name from the bracketed entry and keeps the name
 * label, delete button, preview and sound button in step; selectedTheme() and themePath() read
 * that label back, so every action works on what select() last set. Import, delete and refresh
 * rebuild the list through fillList(); applying stores the theme name, rereads the settings, may
 * adopt the theme's sound, reloads the theme and closes.
 */
#include "appearance/ui/ThemeChooser.h"

#include "appearance/ThemeFolder.h"
#include "appearance/ThemePictures.h"
#include "appearance/ui/PicturePreview.h"
#include "appearance/ui/ThemePart.h"
#include "platform/gui/Desktop.h"
#include "platform/ui/Choosers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ToolButtons.h"
#include "reminders/ui/AlarmSoundPlayer.h"
#include "shell/ui/ErrorBoundary.h"
#include "shell/ui/Shell.h"
#include "store/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace vk {

namespace {
constexpr ToolButtonLook BarLook{22, true};
}

ThemeChooser::ThemeChooser(Shell &shell, ThemePart &themes, QWidget *parent)
    : Dialog(parent), m_shell(shell), m_themes(themes)
{
    setObjectName(QStringLiteral("TThemeForm"));
    setTitle(QStringLiteral("Tema in uso [%1]").arg(shell.state().settings().themeName));
    auto *layout = static_cast<QVBoxLayout *>(body()->layout());

    auto *top = new QHBoxLayout;
    auto *add = toolButton(body(), QStringLiteral("SpeedButtonAddFolder"), QStringLiteral("import"),
                           QStringLiteral("Importa un nuovo tema"), QString(), BarLook);
    m_delete = toolButton(body(), QStringLiteral("SpeedButtonDelFolder"), QStringLiteral("delete"),
                          QStringLiteral("Elimina un tema"), QString(), BarLook);
    auto *refresh = toolButton(body(), QStringLiteral("SpeedButtonRinfresca"), QStringLiteral("refresh"),
                               QStringLiteral("Aggiorna lista dei temi"), QString(), BarLook);
    auto *restore = toolButton(body(), QStringLiteral("SpeedButton_RestoreDefault"), QStringLiteral("restore-archive"),
                               QStringLiteral("Permette di rigenerare ex-novo il tema di default"), QString(), BarLook);
    auto *site = toolButton(body(), QStringLiteral("SpeedButton1"), QStringLiteral("web"),
                            QStringLiteral("Scarica altri temi dal sito di Velmora Organizer"), QString(), BarLook);
    m_count = new QLabel(QStringLiteral("0   "), body());
    m_count->setObjectName(QStringLiteral("Panel_TotFolders"));
    m_count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QToolButton *b : {add, m_delete, refresh, restore, site})
        top->addWidget(b);
    top->addStretch(1);
    top->addWidget(m_count);
    layout->addLayout(top);

    auto *middle = new QHBoxLayout;
    m_list = new QListWidget(body());
    m_list->setObjectName(QStringLiteral("ListBoxTemi"));
    m_list->setToolTip(QStringLiteral("Temi installati"));
    // Sorting keeps the bracketed names in alphabetical order, so row numbers are positions in the
    // sorted list, not in the order themefolder::list returned.
    m_list->setSortingEnabled(true);
    m_list->setMinimumWidth(160);
    middle->addWidget(m_list);
    auto *right = new QVBoxLayout;
    m_name = new QLabel(body());
    m_name->setObjectName(QStringLiteral("Panel_Theme_Name"));
    QFont nf = m_name->font();
    nf.setBold(true);
    m_name->setFont(nf);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(m_name, 1);
    m_sound = toolButton(body(), QStringLiteral("SpeedButtonProvaSound"), QStringLiteral("sound"),
                         QStringLiteral("Questo tema grafico ha anche un suono predefinito. Premi qui per ascoltarlo."),
                         QString(), BarLook);
    nameRow->addWidget(m_sound);
    right->addLayout(nameRow);
    auto *previewArea = new QWidget(body());
    auto *stack = new QStackedLayout(previewArea);
    // Both labels share the area; showPreview makes exactly one of them visible.
    stack->setStackingMode(QStackedLayout::StackAll);
    m_preview = new PicturePreview(Qt::AlignLeft | Qt::AlignTop, previewArea);
    m_preview->setObjectName(QStringLiteral("Image_preview"));
    m_preview->setToolTip(QStringLiteral("Anteprima - Doppio click per adattare"));
    m_noPreview = new QLabel(QStringLiteral("- Anteprima non disponibile -"), previewArea);
    m_noPreview->setObjectName(QStringLiteral("Panel_NonDisponibile"));
    m_noPreview->setAlignment(Qt::AlignCenter);
    m_noPreview->setAutoFillBackground(true);
    stack->addWidget(m_noPreview);
    stack->addWidget(m_preview);
    previewArea->setMinimumSize(260, 170);
    right->addWidget(previewArea, 1);
    middle->addLayout(right, 1);
    layout->addLayout(middle, 1);

    addHintButton(QStringLiteral("Questo modulo consente di scegliere, importare ed eliminare i temi grafici del programma."),
                  QStringLiteral("SpeedButtonSpiegazioneImpegno"));
    QToolButton *use = addButton(QStringLiteral("Applica"), QStringLiteral("done"), QStringLiteral("SpeedButtonUse"));
    QToolButton *close = addButton(QStringLiteral("Chiudi"), QStringLiteral("close"), QStringLiteral("SpeedButton2"));

    // currentRowChanged passes the new row, which select() takes directly; row -1 arrives when the
    // list loses its current item.
    connect(m_list, &QListWidget::currentRowChanged, this, &ThemeChooser::select);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { useSelected(); });
    connect(use, &QToolButton::clicked, this, &ThemeChooser::useSelected);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    connect(add, &QToolButton::clicked, this, &ThemeChooser::importFolder);
    connect(m_delete, &QToolButton::clicked, this, &ThemeChooser::deleteSelected);
    connect(refresh, &QToolButton::clicked, this, &ThemeChooser::fillList);
    connect(restore, &QToolButton::clicked, this, &ThemeChooser::restoreDefault);
    connect(site, &QToolButton::clicked, this, &ThemeChooser::visitSite);
    connect(m_sound, &QToolButton::clicked, this, &ThemeChooser::trySound);

    fillList();
    // fillList has already selected row 0; this moves the selection to the theme in use when its
    // exact "[name]" entry exists, and leaves row 0 otherwise.
    const int current = [this] {
        const auto found = m_list->findItems(QStringLiteral("[%1]").arg(m_shell.state().settings().themeName), Qt::MatchExactly);
        return found.isEmpty() ? -1 : m_list->row(found.first());
    }();
    if (current >= 0)
        m_list->setCurrentRow(current);
    resize(560, 360);
}

ThemeChooser::~ThemeChooser() = default;

QString ThemeChooser::selectedTheme() const { return m_name->text(); }

// Empty when the selected name has no theme folder under the root; useSelected and deleteSelected
// rely on that to stop.
QString ThemeChooser::themePath() const
{
    return themefolder::themePath(m_themes.themesRoot(), selectedTheme());
}

void ThemeChooser::fillList()
{
    // Blocking signals keeps clear() and addItem() from calling select() on half-built lists; the
    // explicit select() calls below run once the list is complete.
    const QSignalBlocker block(m_list);
    m_list->clear();
    for (const QString &name : themefolder::list(m_themes.themesRoot()))
        m_list->addItem(QStringLiteral("[%1]").arg(name));
    m_count->setText(QStringLiteral("%1   ").arg(m_list->count()));
    // Enabled here only for a non-empty list; select() then narrows it further for the base theme.
    m_delete->setEnabled(m_list->count() > 0);
    if (m_list->count() > 0) {
        m_list->setCurrentRow(0);
        select(0);
    } else {
        // With an empty list this clears the name label, so themePath() and every action see no
        // theme.
        select(-1);
    }
}

void ThemeChooser::select(int row)
{
    const QString entry = row >= 0 && m_list->item(row) ? m_list->item(row)->text() : QString();
    // Strips the brackets: "[dark]" has size 6, and mid(1, 4) gives "dark". Entries shorter than
    // two characters yield an empty name.
    m_name->setText(entry.size() >= 2 ? entry.mid(1, entry.size() - 2) : QString());
    // The base theme can never be deleted, so its button stays greyed.
    m_delete->setEnabled(!entry.isEmpty() && selectedTheme() != QLatin1String(themefolder::BaseTheme));
    showPreview();
    // The sound button shows only when the theme folder holds Alarm.wav, as reported by a
    // non-empty filePath.
    m_sound->setVisible(!themefolder::filePath(themePath(), QStringLiteral("Alarm.wav")).isEmpty());
}

void ThemeChooser::showPreview()
{
    // The preview is capped at 2048 by 2048; a null image means no preview file, which switches to
    // the "not available" label.
    const QImage image = themepictures::load(themePath(), QStringLiteral("preview"), QSize(2048, 2048), false);
    m_preview->setPicture(QPixmap::fromImage(image));
    m_noPreview->setVisible(image.isNull());
    m_preview->setVisible(!image.isNull());
}

void ThemeChooser::useSelected()
{
    const QString name = selectedTheme();
    const QString path = themePath();
    // No theme folder for the selected name: nothing is stored and the dialog stays open.
    if (path.isEmpty())
        return;
    AppState &state = m_shell.state();
    // The name is saved and the settings reread inside guarded(); when that reports failure the
    // dialog stays open and the theme is not reloaded.
    if (!guarded(this, [&] {
            state.settingsStore().set(&Settings::themeName, name);
            state.readSettings();
        }))
        return;
    const QString sound = themefolder::filePath(path, QStringLiteral("Alarm.wav"));
    const QString full = QFileInfo(sound).absoluteFilePath();
    // The question is asked only when the theme has a sound that is not already the alarm,
    // compared both with native separators and as stored, so the same file written either way
    // counts as the same.
    if (!sound.isEmpty() && QDir::toNativeSeparators(full) != QDir::toNativeSeparators(state.settings().wavesound)
        && full != state.settings().wavesound
        && Messages::question(QStringLiteral("Il tema grafico che hai selezionato è provvisto anche di un suono d'allarme,\n"
                                             "vuoi utilizzare questo suono come allarme predefinito?"),
                              this)) {
        guarded(this, [&] { state.settingsStore().set(&Settings::wavesound, full); });
        // The shell rereads the settings so the new alarm sound takes effect without a restart.
        m_shell.reloadSettings();
    }
    // Reloading happens after the settings are reread, so it picks up the new theme name.
    m_themes.reloadTheme();
    accept();
}

void ThemeChooser::importFolder()
{
    Messages::information(QStringLiteral("Indicami la cartella che contiene il nuovo tema."), this);
    const QString folder = Choosers::folder(QStringLiteral("Importa un nuovo tema"), QDir::homePath(), this);
    // A cancelled folder chooser can leave this dialog behind others; raising brings it back.
    if (folder.isEmpty()) {
        raise();
        return;
    }
    const QString shown = QDir::toNativeSeparators(folder);
    if (!themefolder::isImportable(folder)) {
        Messages::warning(QStringLiteral("La cartella \"%1\" non contiene un tema valido!").arg(shown), this);
        return;
    }
    // cleanPath drops a trailing separator, so a folder given as ".../mytheme/" still yields the
    // name "mytheme".
    const QString name = QFileInfo(QDir::cleanPath(folder)).fileName();
    const QString root = m_themes.themesRoot();
    // A non-empty themePath means a theme of that name is already installed; declining keeps it
    // and imports nothing.
    if (!themefolder::themePath(root, name).isEmpty()
        && !Messages::question(QStringLiteral("Sovrascrivere \"%1\"?").arg(name), this))
        return;
    const themefolder::ImportResult r = themefolder::import(root, folder);
    if (!r.ok) {
        Messages::warning(r.error, this);
        return;
    }
    // The import can succeed while some files fail to copy; each one is reported before the
    // success message.
    for (const QString &file : r.failed)
        Messages::warning(QStringLiteral("Non posso copiare: %1").arg(file), this);
    Messages::information(QStringLiteral("Il tema \"%1\" è stato importato!").arg(r.theme), this);
    fillList();
}

void ThemeChooser::deleteSelected()
{
    const QString name = selectedTheme();
    if (name.isEmpty())
        return;
    // Checks run in order: no selection, base theme, theme in use, missing folder; only then is
    // the user asked to confirm.
    if (name == QLatin1String(themefolder::BaseTheme)) {
        Messages::warning(QStringLiteral("Non posso eliminare il mio tema base!"), this);
        return;
    }
    if (name == m_shell.state().settings().themeName) {
        Messages::warning(QStringLiteral("Non posso eliminare il tema attualmente in uso!"), this);
        return;
    }
    const QString path = themePath();
    if (path.isEmpty()) {
        Messages::warning(QStringLiteral("Il tema \"%1\" non è una cartella dei temi: non lo elimino.").arg(name), this);
        return;
    }
    if (!Messages::question(QStringLiteral("Elimino la cartella \"%1\"?").arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())), this))
        return;
    // A partial removal still leads to a rebuilt list, so what remains on disk is shown again.
    if (!themefolder::remove(m_themes.themesRoot(), name))
        Messages::warning(QStringLiteral("Non riesco ad eliminare del tutto la cartella del tema \"%1\".").arg(name), this);
    fillList();
}

void ThemeChooser::restoreDefault()
{
    if (!Messages::question(QStringLiteral("Ripristinare il tema di default?\r(sarà necessario un riavvio del programma)"), this))
        return;
    // The base theme folder is removed before asking to leave; key.bmp is then missing, which the
    // next start takes as an incomplete base theme.
    themefolder::remove(m_themes.themesRoot(), QString::fromLatin1(themefolder::BaseTheme));
    // Unsaved work is offered for saving first; the program then ends and
    // writes the base theme again at the next start.
    if (!m_shell.mayLeave(Leave::Exit)) {
        // When leaving is refused the program keeps running without the removed folder, so the
        // list is rebuilt to drop it.
        fillList();
        return;
    }
    // Accepting first closes the dialog before the shell ends the program.
    accept();
    m_shell.terminateNow();
}

void ThemeChooser::visitSite()
{
    if (Messages::question(QStringLiteral("Vuoi visitare il sito di Velmora Organizer?"), this))
        desktop::open(siteAddress());
}

void ThemeChooser::trySound()
{
    // The path is built even when the file is missing, so the warning below can name where it was
    // expected.
    const QString path = QDir(themefolder::themePath(m_themes.themesRoot(), selectedTheme(), false))
                             .filePath(QStringLiteral("Alarm.wav"));
    if (themefolder::filePath(themePath(), QStringLiteral("Alarm.wav")).isEmpty()) {
        Messages::warning(QStringLiteral("Il file \"%1\" è stato eliminato o spostato!").arg(QDir::toNativeSeparators(path)), this);
        return;
    }
    // The player is made on first use and parented to the dialog, so it lives until the dialog is
    // destroyed and repeated tries reuse it.
    if (!m_player)
        m_player = new AlarmSoundPlayer(this);
    m_player->play(path);
}

void ThemeChooser::keyPressEvent(QKeyEvent *event)
{
    // Return and Enter apply the selected theme instead of reaching the base dialog's key
    // handling.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        useSelected();
        return;
    }
    Dialog::keyPressEvent(event);
}

} // namespace vk
