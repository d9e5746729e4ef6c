// The editor side of the notes section: its controls and the work done on
// the text alone.

#include "notes/ui/NoteEditorPane.h"

#include "contacts/ContactLinks.h"
#include "notes/gui/NoteEditTracker.h"
#include "notes/NoteFile.h"
#include "notes/NoteLinks.h"
#include "notes/NoteStats.h"
#include "notes/NoteStore.h"
#include "notes/ui/NoteEditSession.h"
#include "notes/ui/NoteFindDialog.h"
#include "notes/ui/NoteFormatBar.h"
#include "platform/Clock.h"
#include "platform/gui/Desktop.h"
#include "platform/Regional.h"
#include "platform/SystemTools.h"
#include "platform/ui/Choosers.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NotesEdit.h"
#include "platform/ui/ToolButtons.h"
#include "shell/ui/ErrorBoundary.h"
#include "shell/ui/ListGrid.h"
#include "shell/ui/Shell.h"
#include "store/Settings.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace vk {

namespace {
// Latching buttons are checkable, so clicked(bool) carries their down state to switchWrap(),
// switchFormatBar() and the auto-open lambda.
QToolButton *barButton(QWidget *parent, const QString &name, const QString &icon, const QString &hint,
                       bool latching = false)
{
    QToolButton *b = toolButton(parent, name, icon, hint, QString(), {20, true});
    b->setCheckable(latching);
    return b;
}
// One filter shared by the export and import file dialogs.
const QString TextFilter = QStringLiteral("File di testo (*.txt);;Tutti i file (*.*)");
} // namespace

NoteEditorPane::NoteEditorPane(Shell &shell, QWidget *parent) : QWidget(parent), m_shell(shell)
{
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(2, 0, 0, 0);
    v->setSpacing(3);
    v->addWidget(buildBar());

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("Panel_nomeCompleto"));
    QFont tf = m_title->font();
    tf.setBold(true);
    m_title->setFont(tf);
    // The title row keeps its height when no note is loaded and the title is empty.
    m_title->setMinimumHeight(m_title->fontMetrics().height() + 6);
    v->addWidget(m_title);

    m_formatBar = new NoteFormatBar(this);
    // Hidden until applySettings() or setReadOnly() shows it.
    m_formatBar->hide();
    // Format changes are applied to the editor live; saveRequested makes them permanent.
    connect(m_formatBar, &NoteFormatBar::editorChanged, this, &NoteEditorPane::applyFormat);
    connect(m_formatBar, &NoteFormatBar::saveRequested, this, &NoteEditorPane::saveEditorSettings);
    v->addWidget(m_formatBar);

    m_editor = new NotesEdit(this);
    m_editor->setObjectName(QStringLiteral("Editor"));
    m_editor->setTabChangesFocus(false);
    // Created after buildBar(), so m_restore and m_update already exist for the connections below.
    m_session = new NoteEditSession(shell.state(), m_editor, this);
    connect(m_restore, &QToolButton::clicked, m_session, &NoteEditSession::undoRedo);
    connect(m_session, &NoteEditSession::saveAllowed, m_update, &QToolButton::setEnabled);
    connect(m_session, &NoteEditSession::restoreAllowed, m_restore, &QToolButton::setEnabled);
    // A key released while changes are unsaved enables the undo button again, since
    // appendDateTime() disables it; returning false leaves the event to the editor.
    tap(m_editor, [this](QEvent *e) {
        if (e->type() == QEvent::KeyRelease && m_session->hasUnsavedChanges())
            m_restore->setEnabled(true);
        return false;
    });
    tap(m_editor->viewport(), [this](QEvent *e) {
        // Deferred by a zero-delay timer so the rocket reads the selection after the editor has
        // handled the release.
        if (e->type() == QEvent::MouseButtonRelease)
            QTimer::singleShot(0, this, &NoteEditorPane::updateRocket);
        return false;
    });
    v->addWidget(m_editor, 1);
}

NoteEditorPane::~NoteEditorPane()
{
    // The child widgets are destroyed after this pane is gone: none of their
    // events or signals may reach it any more.
    qDeleteAll(m_taps);
    m_editor->disconnect(m_session);
    // Every descendant's connections to this pane are cut, including the find dialog parented
    // through window().
    for (QObject *child : findChildren<QObject *>())
        child->disconnect(this);
}

void NoteEditorPane::tap(QObject *watched, std::function<bool(QEvent *)> fn)
{
    // Every tap is kept in m_taps so the destructor can delete it.
    m_taps.append(new EventTap(watched, std::move(fn)));
}

QWidget *NoteEditorPane::buildBar()
{
    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("Panel_totnote"));
    auto *h = new QHBoxLayout(m_bar);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);
    // The buttons take a second row in a narrow window; the counter keeps
    // its room at the right.
    auto *bar = new QWidget(m_bar);
    // FlowLayout wraps the buttons onto further rows while m_count stays beside them in the outer
    // row.
    auto *flow = new FlowLayout(bar);
    m_update = barButton(bar, QStringLiteral("SpeedButtonUpdate"), QStringLiteral("save"), QStringLiteral("Salva le modifiche"));
    m_restore = barButton(bar, QStringLiteral("SpeedButtonRestoreNote"), QStringLiteral("undo"),
                          QStringLiteral("Annulla/Ripristina ultima modifica"));
    m_findButton = barButton(bar, QStringLiteral("SpeedButtonFind"), QStringLiteral("find"), QStringLiteral("Trova"));
    m_saveAs = barButton(bar, QStringLiteral("SpeedButtonSaveAs"), QStringLiteral("export"), QStringLiteral("Esporta nota"));
    m_import = barButton(bar, QStringLiteral("SpeedButtonImportText"), QStringLiteral("import"), QStringLiteral("Importa nota"));
    m_open = barButton(bar, QStringLiteral("SpeedButtonOpen"), QStringLiteral("list"),
                       QStringLiteral("Nasconde/Mostra la lista delle note"), true);
    m_wrap = barButton(bar, QStringLiteral("SpeedButton_Breakline"), QStringLiteral("wrap"), QStringLiteral("A capo automatico"), true);
    m_formatButton = barButton(bar, QStringLiteral("SpeedButton_Formatbar"), QStringLiteral("font"),
                               QStringLiteral("Modifica caratteri e colori"), true);
    m_print = barButton(bar, QStringLiteral("SpeedButtonPrintNote"), QStringLiteral("print"), QStringLiteral("Stampa nota"));
    m_date = barButton(bar, QStringLiteral("SpeedButtonAggData"), QStringLiteral("calendar"),
                       QStringLiteral("Data e ora alla fine del documento"));
    m_charMap = barButton(bar, QStringLiteral("SpeedButton_CharMap"), QStringLiteral("charmap"), QStringLiteral("Mappa caratteri"));
    m_calc = barButton(bar, QStringLiteral("SpeedButton_Calc"), QStringLiteral("calculator"), QStringLiteral("Calcolatrice"));
    m_stats = barButton(bar, QStringLiteral("SpeedButtonStat"), QStringLiteral("stats"), QStringLiteral("Statistiche"));
    m_rocket = barButton(bar, QStringLiteral("SpeedButtonRocket_Note"), QStringLiteral("web"),
                         QStringLiteral("Apri e-mail/URL selezionato"));
    m_stop = barButton(bar, QStringLiteral("SpeedButtonStop_Note"), QStringLiteral("play"),
                       QStringLiteral("Apri automaticamente e-mail/URL selezionato"), true);
    m_hint = barButton(bar, QStringLiteral("SpeedButtonHintNote"), QStringLiteral("hint"), QStringLiteral("Suggerimento"));
    // This list fixes the order of the buttons in the flow.
    for (QToolButton *b : {m_update, m_restore, m_findButton, m_saveAs, m_import, m_open, m_wrap, m_formatButton, m_print,
                           m_date, m_charMap, m_calc, m_stats, m_rocket, m_stop, m_hint})
        flow->addWidget(b);
    h->addWidget(bar, 1);
    m_count = new QLabel(m_bar);
    m_count->setObjectName(QStringLiteral("Label_totnote"));
    m_count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont cf = m_count->font();
    cf.setBold(true);
    m_count->setFont(cf);
    h->addWidget(m_count);
    // Disabled until updateRocket() finds a selection that can be opened.
    m_rocket->setEnabled(false);

    m_statsMenu = new QMenu(this);
    m_statsMenu->setObjectName(QStringLiteral("PopupMenu_Stats"));
    QAction *quick = m_statsMenu->addAction(QStringLiteral("Statistiche Veloci"));
    quick->setObjectName(QStringLiteral("Normale1"));
    QAction *advanced = m_statsMenu->addAction(QStringLiteral("Statistiche Avanzate"));
    advanced->setObjectName(QStringLiteral("Avanzate1"));
    connect(quick, &QAction::triggered, this, &NoteEditorPane::quickStatistics);
    connect(advanced, &QAction::triggered, this, &NoteEditorPane::advancedStatistics);

    connect(m_update, &QToolButton::clicked, this, &NoteEditorPane::saveRequested);
    connect(m_findButton, &QToolButton::clicked, this, &NoteEditorPane::openFind);
    connect(m_saveAs, &QToolButton::clicked, this, &NoteEditorPane::exportRequested);
    connect(m_import, &QToolButton::clicked, this, &NoteEditorPane::importRequested);
    connect(m_open, &QToolButton::clicked, this, &NoteEditorPane::listToggled);
    connect(m_wrap, &QToolButton::clicked, this, &NoteEditorPane::switchWrap);
    connect(m_formatButton, &QToolButton::clicked, this, &NoteEditorPane::switchFormatBar);
    connect(m_print, &QToolButton::clicked, this, &NoteEditorPane::printRequested);
    connect(m_date, &QToolButton::clicked, this, &NoteEditorPane::appendDateTime);
    connect(m_charMap, &QToolButton::clicked, this, [this] { startTool(true); });
    connect(m_calc, &QToolButton::clicked, this, [this] { startTool(false); });
    connect(m_stats, &QToolButton::clicked, this,
            [this] { m_statsMenu->popup(m_stats->mapToGlobal(QPoint(0, m_stats->height()))); });
    connect(m_rocket, &QToolButton::clicked, this, &NoteEditorPane::openSelection);
    // Pressing the latch down opens the current selection at once if the rocket is enabled; while
    // it stays down, updateRocket() opens each new openable selection.
    connect(m_stop, &QToolButton::clicked, this, [this](bool down) {
        if (down && m_rocket->isEnabled())
            openSelection();
    });
    connect(m_hint, &QToolButton::clicked, this, [this] {
        Messages::information(QStringLiteral("In questa sezione puoi segnare degli appunti ed organizzarli in cartelle."), this);
    });
    return m_bar;
}

NoteEditorPane::Place NoteEditorPane::place() const
{
    const QTextCursor caret = m_editor->textCursor();
    // Anchor and position are both kept, so the direction of a selection survives.
    return {caret.anchor(), caret.position(), m_editor->verticalScrollBar()->value(),
            m_editor->horizontalScrollBar()->value()};
}

void NoteEditorPane::restorePlace(const Place &place)
{
    // characterCount() includes the final paragraph separator, so last is the highest valid
    // position: "abc" gives 4 - 1 = 3, and a saved anchor of 10 becomes 3.
    const int last = m_editor->document()->characterCount() - 1;
    QTextCursor c = m_editor->textCursor();
    c.setPosition(qMin(place.anchor, last));
    // The anchor is set first and the position then with KeepAnchor, rebuilding the selection.
    c.setPosition(qMin(place.position, last), QTextCursor::KeepAnchor);
    m_editor->setTextCursor(c);
    // The scroll values are set after the caret, so the saved scroll replaces any scrolling the
    // caret move caused.
    m_editor->verticalScrollBar()->setValue(place.top);
    m_editor->horizontalScrollBar()->setValue(place.left);
}

void NoteEditorPane::focusAt(int position)
{
    m_editor->setFocus();
    QTextCursor c = m_editor->textCursor();
    c.setPosition(qMin(position, m_editor->document()->characterCount() - 1));
    m_editor->setTextCursor(c);
    m_editor->ensureCursorVisible();
}

void NoteEditorPane::showTitle(const QString &title)
{
    m_title->setText(title);
    // A newly shown note may change the selection, so the rocket is checked again.
    updateRocket();
}

void NoteEditorPane::setHasNotes(bool on)
{
    // Only these five depend on the list having notes.
    for (QToolButton *b : {m_print, m_findButton, m_saveAs, m_date, m_stats})
        b->setEnabled(on);
}

void NoteEditorPane::applyFormat()
{
    m_editor->setFont(m_formatBar->editorFont());
    QPalette p = m_editor->palette();
    // Font and the two palette colours are all taken from the format bar.
    p.setColor(QPalette::Base, m_formatBar->pageColour());
    p.setColor(QPalette::Text, m_formatBar->textColour());
    m_editor->setPalette(p);
}

void NoteEditorPane::applySettings(const Settings &s, bool readOnly)
{
    m_wrap->setChecked(s.breakline);
    // Wrapping at the widget width makes the horizontal scroll bar useless, so it is hidden then.
    m_editor->setLineWrapMode(s.breakline ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    m_editor->setHorizontalScrollBarPolicy(s.breakline ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    m_formatButton->setChecked(s.formatbar);
    // A read-only pane never shows the format bar, whatever the setting.
    m_formatBar->setVisible(s.formatbar && !readOnly);
}

void NoteEditorPane::setReadOnly(bool on, bool formatBar)
{
    m_bar->setVisible(!on);
    m_formatBar->setVisible(!on && formatBar);
    m_editor->setReadOnly(on);
}

void NoteEditorPane::printPlain()
{
    QPrinter printer;
    QPrintDialog dlg(&printer, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // A clone gets the editor's font as its default, leaving the editor's document untouched; the
    // unique_ptr frees it after printing.
    std::unique_ptr<QTextDocument> copy(m_editor->document()->clone());
    copy->setDefaultFont(m_editor->font());
    copy->print(&printer);
}

void NoteEditorPane::openFind()
{
    // Created once, parented to the window and reused by later calls.
    if (!m_findDialog) {
        m_findDialog = new NoteFindDialog(window());
        connect(m_findDialog, &NoteFindDialog::findNext, this, [this](const QString &t) { findNext(t); });
    }
    m_findDialog->show();
    m_findDialog->raise();
    m_findDialog->activateWindow();
    m_findDialog->findEdit()->setFocus();
    m_findDialog->findEdit()->selectAll();
}

bool NoteEditorPane::findNext(const QString &text)
{
    const QTextCursor caret = m_editor->textCursor();
    // Searching starts one character after the selection start or caret: caret 5 searches from 6,
    // and selection 5-8 also searches from 6, so the same match is skipped but an overlapping one
    // is found. With no flags QTextDocument::find ignores case and does not wrap.
    const int from = (caret.hasSelection() ? caret.selectionStart() : caret.position()) + 1;
    const QTextCursor found = m_editor->document()->find(text, from);
    if (found.isNull()) {
        Messages::information(QStringLiteral("Ho finito la ricerca di \"%1\"").arg(text), this);
        return false;
    }
    m_editor->setFocus();
    m_editor->setTextCursor(found);
    m_editor->ensureCursorVisible();
    return true;
}

void NoteEditorPane::appendDateTime()
{
    // A stamp needs a loaded note and a writable editor.
    if (m_session->loadedKey() == 0 || m_editor->isReadOnly())
        return;
    const QDateTime now = m_shell.state().clock().now();
    // The date uses the regional format picked by the dataShot setting, followed by " - " and the
    // time as hh.mm.ss, e.g. "... - 09.05.07".
    const QString stamp = m_shell.state().regional().format(m_shell.state().settings().dataShot, now.date())
        + QStringLiteral(" - ") + now.time().toString(QStringLiteral("hh.mm.ss"));
    // One edit at the end: a large note is not read or rebuilt. The stamp
    // starts a line of its own (a real one, whatever the last block is).
    QTextCursor c(m_editor->document());
    c.movePosition(QTextCursor::End);
    // One edit block makes the stamp a single undo step.
    c.beginEditBlock();
    // A new block only when the end is not at a block start: an empty text, or one ending in a
    // line break, takes the stamp on its existing empty line.
    if (!c.atBlockStart())
        c.insertBlock(QTextBlockFormat(), c.charFormat());
    c.insertText(stamp);
    c.endEditBlock();
    m_editor->setTextCursor(c);
    m_editor->ensureCursorVisible();
    // Runs after the insertion's textChanged has enabled the button, so it ends disabled until the
    // next key release with unsaved changes or the next edit.
    m_restore->setEnabled(false);
}

void NoteEditorPane::quickStatistics()
{
    Messages::information(notestats::quick(NoteEditTracker::plainText(m_editor->document())), this);
}

void NoteEditorPane::advancedStatistics()
{
    const QString text = NoteEditTracker::plainText(m_editor->document());
    // Texts with more lines than AdvancedQuestionLines ask first; "No" cancels.
    if (notestats::lines(text).size() > notestats::AdvancedQuestionLines
        && !Messages::question(notestats::advancedQuestion(), this))
        return;
    // The computation runs on the GUI thread, so the wait cursor covers it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const notestats::Advanced a = notestats::advanced(text);
    QApplication::restoreOverrideCursor();
    Messages::information(notestats::advancedMessage(a), this);
}

void NoteEditorPane::switchWrap(bool on)
{
    // A copy of the settings is changed and saved; reloadSettings() runs only when guarded()
    // reports success.
    Settings s = m_shell.state().settings();
    s.breakline = on;
    if (guarded(this, [&] { m_shell.state().settingsStore().saveSettings(s); }))
        m_shell.reloadSettings();
}

void NoteEditorPane::switchFormatBar(bool on)
{
    Settings s = m_shell.state().settings();
    s.formatbar = on;
    if (guarded(this, [&] { m_shell.state().settingsStore().saveSettings(s); }))
        m_shell.reloadSettings();
}

void NoteEditorPane::saveEditorSettings()
{
    Settings s = m_shell.state().settings();
    // The format bar writes its values into the copy before it is saved.
    m_formatBar->store(s);
    if (!guarded(this, [&] { m_shell.state().settingsStore().saveEditorSettings(s); }))
        return;
    // The settings are read back before applyEditorFont(), so the bar and the editor show what was
    // stored.
    guarded(this, [&] { m_shell.state().readSettings(); });
    applyEditorFont();
}

void NoteEditorPane::applyEditorFont()
{
    // LoadEditorFont: the editor settings into the format bar and the editor.
    m_formatBar->load(m_shell.state().settings());
    applyFormat();
}

void NoteEditorPane::updateRocket()
{
    const QString selection = m_editor->textCursor().selectedText();
    // Reset to disabled with the default tooltip first, so any selection that cannot be opened
    // leaves it that way.
    m_rocket->setEnabled(false);
    m_rocket->setToolTip(QStringLiteral("Apri e-mail/URL selezionato"));
    if (!contactlinks::isOpenableSelection(selection))
        return;
    m_rocket->setEnabled(true);
    m_rocket->setToolTip(selection);
    // With the auto-open latch down an openable selection opens as soon as it is made.
    if (m_stop->isChecked())
        openSelection();
}

void NoteEditorPane::openSelection()
{
    const QString selection = m_editor->textCursor().selectedText();
    // Command words are never handed to the system.
    if (selection.isEmpty() || notelinks::isRefusedCommand(selection))
        return;
    // The selection is handed to the system only as the target contactlinks derives from it.
    const QString target = contactlinks::selectionTarget(selection);
    if (!desktop::open(target))
        Messages::warning(QStringLiteral("Non riesco ad aprire \"%1\".").arg(target), this);
}

void NoteEditorPane::startTool(bool characterMap)
{
    // An empty error means the tool was started.
    const QString error = systemtools::start(characterMap ? systemtools::Tool::CharacterMap : systemtools::Tool::Calculator);
    if (!error.isEmpty())
        Messages::warning(error, this);
}

// Files --------------------------------------------------------------------

void NoteEditorPane::exportText()
{
    // Static, so the last export folder is remembered for the rest of the run; it starts at
    // Documents.
    static QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The title as file name, without the characters no file name may hold.
    QString name = m_session->loadedTitle();
    static const QString Forbidden = QStringLiteral("\\/:*?\"<>|");
    // Each forbidden character or control code below 32 becomes '_': "a/b:c" gives "a_b_c"; the
    // result is then trimmed.
    for (QChar &c : name)
        if (Forbidden.contains(c) || c.unicode() < 32)
            c = QLatin1Char('_');
    const QString path = Choosers::saveFileNamed(QStringLiteral("Esporta nota"), folder, name.trimmed(), TextFilter,
                                                 QStringLiteral("txt"), this);
    if (path.isEmpty())
        return;
    // Answering "No" to the overwrite question ends the export before the folder is remembered.
    if (QFileInfo::exists(path)
        && !Messages::question(QStringLiteral("Sovrascrivere \"%1\"?").arg(QFileInfo(path).fileName()), this))
        return;
    folder = QFileInfo(path).absolutePath();
    // The lines as shown, unsaved changes included.
    const QString error = notefile::write(path, NoteEditTracker::plainText(m_editor->document()));
    if (!error.isEmpty())
        Messages::warning(error, this);
}

std::optional<notefile::Imported> NoteEditorPane::chooseImport()
{
    // The import folder is remembered separately from the export one.
    static QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString path = Choosers::openFile(QStringLiteral("Importa nota"), folder, TextFilter, this);
    if (path.isEmpty())
        return std::nullopt;
    folder = QFileInfo(path).absolutePath();
    notefile::Imported file;
    {
        // A large file takes a moment: the busy cursor says so.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        file = notefile::read(path);
        QApplication::restoreOverrideCursor();
    }
    // On a read error the user is warned and nullopt returned, so callers only ever receive a file
    // read without error.
    if (file.error != notefile::ReadError::None) {
        Messages::warning(notefile::errorMessage(file.error, path), this);
        return std::nullopt;
    }
    return file;
}

} // namespace vk
