/*
 * Offers export and import of iCalendar files for the organizer's appointments from menus. Both
 * paths ask for a file through the choosers, starting in the folder last used in this run. Both
 * run the work under a Progress window that pumps events and can stop it, then report the outcome
 * through Messages with at most ShownRemarks remark lines. Export runs on the GUI thread against
 * the shell's database. Import runs on a worker thread with its own connection to the same archive
 * file, polled every 50 ms, and announces AppointmentsImported when the archive changed.
 */
#include "interchange/ui/CalendarTransfer.h"
#include "platform/Clock.h"

#include "agenda/AgendaRequests.h"
#include "interchange/CalendarExport.h"
#include "interchange/CalendarImport.h"
#include "platform/ui/Choosers.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Messages.h"
#include "shell/ui/Shell.h"
#include "store/Database.h"
#include "store/DbError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QProgressDialog>
#include <QStandardPaths>
#include <memory>
#include <atomic>
#include <QThread>

namespace vk {

namespace {

const QString Filter = QStringLiteral("Calendari iCalendar (*.ics *.ical *.ifb);;Tutti i file (*)");
// Lines of remarks the report box shows; the rest is counted.
constexpr int ShownRemarks = 8;

// The folder of the last calendar file of this run, else the documents.
QString &lastFolder()
{
    // Initialized once, on the first call; the returned reference lets each chosen path overwrite
    // it, so later choosers open where the last file was.
    static QString folder = [] {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        return QDir(documents).exists() ? documents : QDir::homePath();
    }();
    return folder;
}

// A progress window shown when the work lasts; events keep flowing so the
// window repaints, and "Annulla" stops the work.
class Progress {
public:
    // A range of 0..0 shows a busy indicator until the first step sets a real total.
    Progress(const QString &label, QWidget *parent) : m_dialog(label, QStringLiteral("Annulla"), 0, 0, parent)
    {
        m_dialog.setObjectName(QStringLiteral("ProgressCalendari"));
        m_dialog.setWindowTitle(Messages::appCaption());
        m_dialog.setWindowModality(Qt::WindowModal);
        // The window opens only if the work lasts beyond 400 ms; with auto reset and auto close
        // off, reaching the maximum neither hides nor resets it while the caller still holds it.
        m_dialog.setMinimumDuration(400);
        m_dialog.setAutoReset(false);
        m_dialog.setAutoClose(false);
    }
    bool step(int done, int total)
    {
        // The maximum is set only when the total changes, so a steady total costs no range update
        // on each step.
        if (m_dialog.maximum() != total)
            m_dialog.setMaximum(total);
        m_dialog.setValue(done);
        // Lets the window repaint and delivers a click on Annulla; once it is cancelled, every
        // later step returns false.
        QCoreApplication::processEvents();
        return !m_dialog.wasCanceled();
    }

private:
    QProgressDialog m_dialog;
};

QString withRemarks(QString text, const QStringList &remarks)
{
    if (remarks.isEmpty())
        return text;
    text += QStringLiteral("\n");
    // Example: with 10 remarks the first 8 are shown, then "... e altre 2 righe."; with no remarks
    // the text comes back unchanged.
    for (int i = 0; i < remarks.size() && i < ShownRemarks; ++i)
        text += QStringLiteral("\n") + remarks.at(i);
    if (remarks.size() > ShownRemarks)
        text += QStringLiteral("\n... e altre %1 righe.").arg(remarks.size() - ShownRemarks);
    return text;
}

} // namespace

CalendarTransfer::CalendarTransfer(Shell &shell, QWidget *parent) : m_shell(shell), m_parent(parent) {}

QWidget *CalendarTransfer::parent() const
{
    // Falls back to the shell's dialog parent when none was given.
    return m_parent ? m_parent : m_shell.dialogParent();
}

QString CalendarTransfer::exportEntryText() { return QStringLiteral("Esporta in un calendario (.ics)..."); }
QString CalendarTransfer::importEntryText() { return QStringLiteral("Importa da un calendario (.ics)..."); }

void CalendarTransfer::addEntries(QMenu *menu, Shell &shell, const QList<Kind> &kinds)
{
    QAction *out = menu->addAction(exportEntryText());
    out->setObjectName(QStringLiteral("ActionCalendariExport"));
    out->setIcon(icons::get(QStringLiteral("export")));
    // The menu is the connection's context, so the slot goes away with the menu. Shell is held by
    // reference and must outlive the menu, while kinds is copied. Each trigger builds a fresh
    // CalendarTransfer parented to the menu's parent widget.
    QObject::connect(out, &QAction::triggered, menu, [&shell, kinds, menu] { CalendarTransfer(shell, menu->parentWidget()).exportKinds(kinds); });
    QAction *in = menu->addAction(importEntryText());
    in->setObjectName(QStringLiteral("ActionCalendariImport"));
    in->setIcon(icons::get(QStringLiteral("import")));
    QObject::connect(in, &QAction::triggered, menu, [&shell, menu] { CalendarTransfer(shell, menu->parentWidget()).importFile(); });
}

bool CalendarTransfer::exportKinds(QList<Kind> kinds)
{
    Database *db = m_shell.state().database();
    if (!db)
        return false;
    if (kinds.isEmpty())
        kinds = QList<Kind>(std::begin(AllKinds), std::end(AllKinds));
    const QString path = Choosers::saveFile(QStringLiteral("Esporta in un calendario"), lastFolder(), Filter,
                                            QStringLiteral("ics"), parent());
    if (path.isEmpty())
        return false;
    // The folder is remembered even if the overwrite question below is then declined.
    lastFolder() = QFileInfo(path).absolutePath();
    if (QFileInfo::exists(path)
        && !Messages::question(QStringLiteral("Il file \"%1\" esiste già. Vuoi sostituirlo?").arg(QDir::toNativeSeparators(path)),
                               parent()))
        return false;

    CalendarExportOptions options;
    options.kinds = kinds;
    options.today = m_shell.state().clock().today();
    options.advanceDays = m_shell.state().settings().futuroDays;
    // rememberUids is set only when the shell is not read-only.
    options.rememberUids = !m_shell.readOnly();
    CalendarExportResult result;
    QString error;
    bool written = false;
    try {
        // The progress window lives inside the try, so it is gone before any message box opens.
        Progress progress(QStringLiteral("Esportazione del calendario..."), parent());
        written = CalendarExport(*db, m_shell.state().clock(), options)
                      .writeFile(path, &result, &error, [&](int done, int total) { return progress.step(done, total); });
    } catch (const DbError &e) {
        Messages::error(e.message(), parent());
        return false;
    }
    // A cancelled export ends quietly, with no message.
    if (result.cancelled)
        return false;
    if (!written) {
        Messages::warning(error, parent());
        return false;
    }
    const QString file = QDir::toNativeSeparators(path);
    // Exactly one event takes the singular wording; any other count, 0 included, takes the plural.
    const QString done = result.events == 1
                             ? QStringLiteral("Ho esportato 1 impegno nel file:\n%1").arg(file)
                             : QStringLiteral("Ho esportato %1 impegni nel file:\n%2").arg(result.events).arg(file);
    Messages::information(withRemarks(done, result.skipped), parent());
    return true;
}

bool CalendarTransfer::importFile()
{
    Database *db = m_shell.state().database();
    if (!db)
        return false;
    // Refused before any chooser opens, since an import writes to the archive.
    if (m_shell.readOnly()) {
        Messages::warning(QStringLiteral("L'archivio è aperto in sola lettura: non posso importare un calendario."), parent());
        return false;
    }
    const QString path = Choosers::openFile(QStringLiteral("Importa da un calendario"), lastFolder(), Filter, parent());
    if (path.isEmpty())
        return false;
    lastFolder() = QFileInfo(path).absolutePath();

    CalendarImportOptions options;
    options.today = m_shell.state().clock().today();
    options.listEvents = false; // the message shows the remarks only
    CalendarImportReport report;
    // The import runs all or nothing in one transaction, on a connection of
    // a worker thread: the progress window keeps the events flowing here,
    // where no transaction is open, so a timer's write (the midnight purge,
    // a done mark) never becomes part of the import's.
    std::atomic<int> done{0};
    std::atomic<int> total{0};
    std::atomic<bool> cancel{false};
    QString failure;
    const QString archivePath = db->filePath();
    // The worker captures everything by reference, and all of it outlives the thread because the
    // loop below waits for the thread to end. A DbError is kept as text in failure for the GUI
    // thread, and own is closed whether or not opening or importing threw.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        Database own(QStringLiteral("VKARC-ICS"));
        own.setFilePath(archivePath);
        try {
            own.open();
            report = CalendarImport(own, m_shell.state().clock(), options).importFile(path, [&](int d, int t) {
                // The counters are atomic because the GUI loop reads them while the worker writes
                // them; returning false here asks the import to stop.
                done = d;
                total = t;
                return !cancel;
            });
        } catch (const DbError &e) {
            failure = e.message();
        }
        own.close();
    }));
    {
        // Scoped so the window closes before the report or the error message appears.
        Progress progress(QStringLiteral("Importazione del calendario..."), parent());
        worker->start();
        // wait(50) returns false while the worker runs, so the window steps about every 50 ms. A
        // cancel only sets the flag, and the loop still waits for the worker to end.
        while (!worker->wait(50))
            if (!progress.step(done, total))
                cancel = true;
    }
    if (!failure.isEmpty()) {
        Messages::error(QStringLiteral("%1\nL'archivio non è stato modificato.").arg(failure), parent());
        return false;
    }
    // The archive counts as changed only when at least one event was imported, updated or
    // expanded, and the import was neither refused nor cancelled.
    const bool changed = !report.refused && !report.cancelled
                         && report.imported + report.updated + report.expanded > 0;
    if (changed) {
        // The announcement and the tab refresh run before the report box, so the views behind it
        // are already current.
        m_shell.announce(AppointmentsImported{});
        m_shell.runTabChange();
    }
    // A refusal shows the whole report as a warning. A success shows only its first paragraph (the
    // text before the first blank line) plus the remarks. A cancel shows nothing.
    if (report.refused)
        Messages::warning(report.text(), parent());
    else if (!report.cancelled)
        Messages::information(withRemarks(
                                  QStringLiteral("Calendario importato da:\n%1\n\n").arg(QDir::toNativeSeparators(path))
                                      + report.text().section(QStringLiteral("\n\n"), 0, 0),
                                  report.remarks()),
                              parent());
    return changed;
}

} // namespace vk
