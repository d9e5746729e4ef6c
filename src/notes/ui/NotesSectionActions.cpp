// The actions of the notes section: the dialogs, delete and duplicate, the
// order, export and import, find, date and time, statistics, links, the
// desktop's tools, printing and the editor's appearance.

#include "notes/ui/NotesSection.h"
#include "platform/Clock.h"

#include "agenda/DeleteQuestion.h"
#include "contacts/ContactLinks.h"
#include "notes/gui/NoteEditTracker.h"
#include "notes/NoteFile.h"
#include "notes/NoteLinks.h"
#include "notes/NoteListModel.h"
#include "notes/NoteStats.h"
#include "notes/NoteStore.h"
#include "notes/ui/NoteDialog.h"
#include "notes/ui/NoteFindDialog.h"
#include "notes/ui/NoteFormatBar.h"
#include "platform/gui/Desktop.h"
#include "platform/Regional.h"
#include "platform/SystemTools.h"
#include "platform/ui/Choosers.h"
#include "platform/ui/Messages.h"
#include "shell/ui/ErrorBoundary.h"
#include "store/Settings.h"
#include "store/ui/GroupFilterBar.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QSplitter>
#include <QStandardPaths>
#include <QTableView>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

namespace vk {

namespace {
const QString TextFilter = QStringLiteral("File di testo (*.txt);;Tutti i file (*.*)");
} // namespace

bool NotesSection::editingAllowed() const { return !shell().readOnly(); }

int NotesSection::runDialog(NoteDialog *dialog)
{
    m_listReopened = false;
    connect(dialog, &NoteDialog::saved, this, [this](qint64, const QString &group) {
        // The dialog stored the editor's text too: nothing is pending now.
        m_tracker->markSaved();
        dropChanges();
        m_dropped = false;
        refreshNotes();
        if (!group.isEmpty())
            m_groupBar->fill();
        shell().relayout();
    });
    int saved = 0;
    // The dialog wears the notes colour; the layout and the tab's change
    // handling follow it.
    shell().runDialog(index(), dialog, [&] { saved = dialog->savedCount(); });
    return saved;
}

void NotesSection::openAdd()
{
    if (!editingAllowed() || !askSaveNote())
        return;
    NoteDialogContext ctx;
    ctx.clock = &state().clock();
    ctx.db = state().database();
    ctx.groups = m_groupBar->items();
    ctx.group = m_groupBar->text();
    auto *dialog = new NoteDialog(NoteDialog::Mode::Add, ctx, window());
    qint64 added = 0;
    connect(dialog, &NoteDialog::saved, this, [&added](qint64 codnot) { added = codnot; });
    if (runDialog(dialog) > 0) {
        const int row = m_model->list().rowOfKey(added);
        if (row >= 0)
            selectRow(row);
    }
}

void NotesSection::openModify()
{
    const int row = currentRow();
    if (!editingAllowed() || row < 0)
        return;
    const NoteRow &r = m_model->list().at(row);
    NoteDialogContext ctx;
    ctx.clock = &state().clock();
    ctx.db = state().database();
    ctx.groups = m_groupBar->items();
    ctx.codnot = r.codnot;
    ctx.title = r.id;
    ctx.group = r.gruppo;
    ctx.text = NoteEditTracker::plainText(m_editor->document());
    if (runDialog(new NoteDialog(NoteDialog::Mode::Modify, ctx, window())) > 0 && m_listReopened)
        selectRow(row);
    m_listReopened = false;
}

void NotesSection::deleteCurrent()
{
    const int row = currentRow();
    if (!editingAllowed() || row < 0)
        return;
    const NoteRow r = m_model->list().at(row);
    if (!Messages::question(deletequestion::text(r.id), this))
        return;
    if (!guarded(this, [&] { NoteStore(*state().database()).remove(r.codnot); }))
        return;
    // The note is gone with whatever was pending on it.
    if (m_pendingKey == r.codnot)
        dropChanges();
    refreshNotes();
    selectRow(m_model->rowCount() > row ? row : row - 1);
    shell().relayout();
}

void NotesSection::duplicateCurrent()
{
    const int row = currentRow();
    if (!editingAllowed() || row < 0 || !askSaveNote())
        return;
    if (!guarded(this, [&] { NoteStore(*state().database()).duplicate(m_model->key(row)); }))
        return;
    refreshNotes();
    selectRow(row);
    shell().relayout();
}

void NotesSection::showOrderMenu()
{
    if (!askSaveNote())
        return;
    m_orderMenu->popup(m_orderButton->mapToGlobal(QPoint(0, m_orderButton->height())));
}

void NotesSection::setOrder(NoteFilter::Order order, bool descending)
{
    m_order = order;
    m_descending = descending;
    refreshNotes();
}

void NotesSection::clearSearch()
{
    if (!askSaveNote())
        return;
    m_find->clear();
    m_clearFind->setEnabled(false);
    refreshNotes();
    layoutSearchBar();
    m_find->setFocus();
}

// Files --------------------------------------------------------------------

void NotesSection::exportNote()
{
    if (currentRow() < 0)
        return;
    static QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The title as file name, without the characters no file name may hold.
    QString name = m_loadedTitle;
    static const QString Forbidden = QStringLiteral("\\/:*?\"<>|");
    for (QChar &c : name)
        if (Forbidden.contains(c) || c.unicode() < 32)
            c = QLatin1Char('_');
    const QString path = Choosers::saveFileNamed(QStringLiteral("Esporta nota"), folder, name.trimmed(), TextFilter,
                                                 QStringLiteral("txt"), this);
    if (path.isEmpty())
        return;
    if (QFileInfo::exists(path)
        && !Messages::question(QStringLiteral("Sovrascrivere \"%1\"?").arg(QFileInfo(path).fileName()), this))
        return;
    folder = QFileInfo(path).absolutePath();
    // The lines as shown, unsaved changes included.
    const QString error = notefile::write(path, NoteEditTracker::plainText(m_editor->document()));
    if (!error.isEmpty())
        Messages::warning(error, this);
}

void NotesSection::importNote()
{
    if (!editingAllowed() || !askSaveNote())
        return;
    static QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString path = Choosers::openFile(QStringLiteral("Importa nota"), folder, TextFilter, this);
    if (path.isEmpty())
        return;
    folder = QFileInfo(path).absolutePath();
    notefile::Imported file;
    {
        // A large file takes a moment: the busy cursor says so.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        file = notefile::read(path);
        QApplication::restoreOverrideCursor();
    }
    if (file.error != notefile::ReadError::None) {
        Messages::warning(notefile::errorMessage(file.error, path), this);
        return;
    }
    qint64 key = 0;
    if (!guarded(this, [&] { key = NoteStore(*state().database()).insert(file.title, file.text); }))
        return;
    refreshNotes();
    // The new note is shown, when the search lists it.
    const int row = m_model->list().rowOfKey(key);
    if (row >= 0)
        selectRow(row);
}

// Editor -------------------------------------------------------------------

void NotesSection::openFind()
{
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

bool NotesSection::findNext(const QString &text)
{
    const QTextCursor caret = m_editor->textCursor();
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

void NotesSection::appendDateTime()
{
    if (m_loadedKey == 0 || m_editor->isReadOnly())
        return;
    const QDateTime now = state().clock().now();
    const QString stamp = Regional::instance().format(state().settings().dataShot, now.date())
        + QStringLiteral(" - ") + now.time().toString(QStringLiteral("hh.mm.ss"));
    // One edit at the end: a large note is not read or rebuilt. The stamp
    // starts a line of its own (a real one, whatever the last block is).
    QTextCursor c(m_editor->document());
    c.movePosition(QTextCursor::End);
    c.beginEditBlock();
    if (!c.atBlockStart())
        c.insertBlock(QTextBlockFormat(), c.charFormat());
    c.insertText(stamp);
    c.endEditBlock();
    m_editor->setTextCursor(c);
    m_editor->ensureCursorVisible();
    m_restore->setEnabled(false);
}

void NotesSection::undoRedo()
{
    m_undoing = true;
    if (m_undoNext)
        m_editor->undo();
    else
        m_editor->redo();
    m_undoing = false;
    m_undoNext = !m_undoNext;
}

void NotesSection::quickStatistics()
{
    Messages::information(notestats::quick(NoteEditTracker::plainText(m_editor->document())), this);
}

void NotesSection::advancedStatistics()
{
    const QString text = NoteEditTracker::plainText(m_editor->document());
    if (notestats::lines(text).size() > notestats::AdvancedQuestionLines
        && !Messages::question(notestats::advancedQuestion(), this))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const notestats::Advanced a = notestats::advanced(text);
    QApplication::restoreOverrideCursor();
    Messages::information(notestats::advancedMessage(a), this);
}

void NotesSection::toggleList()
{
    QList<int> sizes = m_splitter->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    if (sizes.value(0) > 0) {
        m_listWidth = sizes.value(0);
        m_splitter->setSizes({0, total});
        m_open->setChecked(true);
    } else {
        m_splitter->setSizes({m_listWidth, qMax(0, total - m_listWidth)});
        m_open->setChecked(false);
    }
    layoutSearchBar();
}

void NotesSection::switchWrap(bool on)
{
    Settings s = state().settings();
    s.breakline = on;
    if (guarded(this, [&] { state().settingsStore().saveSettings(s); }))
        shell().reloadSettings();
}

void NotesSection::switchFormatBar(bool on)
{
    Settings s = state().settings();
    s.formatbar = on;
    if (guarded(this, [&] { state().settingsStore().saveSettings(s); }))
        shell().reloadSettings();
}

void NotesSection::saveEditorSettings()
{
    Settings s = state().settings();
    m_formatBar->store(s);
    if (!guarded(this, [&] { state().settingsStore().saveEditorSettings(s); }))
        return;
    guarded(this, [&] { state().readSettings(); });
    applyEditorFont();
}

void NotesSection::applyEditorFont()
{
    // LoadEditorFont: the editor settings into the format bar and the editor.
    m_formatBar->load(state().settings());
    m_editor->setFont(m_formatBar->editorFont());
    QPalette p = m_editor->palette();
    p.setColor(QPalette::Base, m_formatBar->pageColour());
    p.setColor(QPalette::Text, m_formatBar->textColour());
    m_editor->setPalette(p);
}

// Links --------------------------------------------------------------------

void NotesSection::updateRocket()
{
    const QString selection = m_editor->textCursor().selectedText();
    m_rocket->setEnabled(false);
    m_rocket->setToolTip(QStringLiteral("Apri e-mail/URL selezionato"));
    if (!contactlinks::isOpenableSelection(selection))
        return;
    m_rocket->setEnabled(true);
    m_rocket->setToolTip(selection);
    if (m_stop->isChecked())
        openSelection();
}

void NotesSection::openSelection()
{
    const QString selection = m_editor->textCursor().selectedText();
    // Command words are never handed to the system.
    if (selection.isEmpty() || notelinks::isRefusedCommand(selection))
        return;
    const QString target = contactlinks::selectionTarget(selection);
    if (!desktop::open(target))
        Messages::warning(QStringLiteral("Non riesco ad aprire \"%1\".").arg(target), this);
}

void NotesSection::startTool(bool characterMap)
{
    const QString error = systemtools::start(characterMap ? systemtools::Tool::CharacterMap : systemtools::Tool::Calculator);
    if (!error.isEmpty())
        Messages::warning(error, this);
}

void NotesSection::printNote()
{
    if (currentRow() < 0)
        return;
    // The printing part prints the note with its reports; until one serves
    // the request, the lines go to the printer in the editor's font.
    if (shell().request(PrintNote{}))
        return;
    QPrinter printer;
    QPrintDialog dlg(&printer, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    std::unique_ptr<QTextDocument> copy(m_editor->document()->clone());
    copy->setDefaultFont(m_editor->font());
    copy->print(&printer);
}

// NoteEditorView ----------------------------------------------------------

const QTextDocument *NotesSection::document() const { return m_editor->document(); }
QFont NotesSection::editorFont() const { return m_editor->font(); }
QString NotesSection::noteTitle() const { return m_loadedTitle; }

} // namespace vk
