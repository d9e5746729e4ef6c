// Calendar files from the appointment sections' toolbar menu: the file
// chooser, the report box, every list reloaded after an import, the question
// before a file is replaced, read-only mode.

#include "../../agenda/ui/SectionsUiFixture.h"
#include "agenda/AppointmentStore.h"
#include "agenda/SectionModel.h"
#include "agenda/ui/AppointmentSection.h"
#include "interchange/ui/CalendarTransfer.h"
#include "platform/ui/Choosers.h"

#include <QFile>
#include <QMenu>
#include <QToolButton>

using namespace vk;
using vk::test::SectionsUi;

namespace {

// Answers the file choosers with path and remembers what they asked.
struct ChooserAnswers {
    // Every request, in order, so a test can check how many choosers opened, their kind and their
    // filter.
    QList<Choosers::Request> asked;
    explicit ChooserAnswers(const QString &path)
    {
        // The responder captures this. The object must therefore outlive every chooser opened
        // while it is set.
        Choosers::setResponder([this, path](const Choosers::Request &r) {
            asked << r;
            // Every request gets the same path back, so one object serves an open chooser and a
            // save chooser alike.
            return Choosers::Answer{path, {}};
        });
    }
    // Clears the responder, so no later chooser calls into a destroyed object.
    ~ChooserAnswers() { Choosers::setResponder(nullptr); }
};

// The entry of the section's "Calendari" menu, as a click on it.
void chooseEntry(AppointmentSection &s, const QString &action)
{
    // The button is found by the object name the kind's info gives. QVERIFY returns only from this
    // helper, so the calling test goes on after a failure here.
    auto *button = s.findChild<QToolButton *>(kindInfo(s.kind()).calendarButton);
    QVERIFY(button && button->menu());
    QAction *a = button->menu()->findChild<QAction *>(action);
    QVERIFY(a);
    a->trigger();
}

// The QFile closes when f leaves scope, so the data is on disk before the chooser hands the path
// on.
void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// The first event has a plain weekly rule. The second repeats on two weekdays with an UNTIL, which
// is why the report names it as expanded.
const QByteArray TwoEvents = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
                             "BEGIN:VEVENT\r\nUID:a@x\r\nSUMMARY:Palestra\r\nDTSTART:20261215T180000\r\nRRULE:FREQ=WEEKLY\r\nEND:VEVENT\r\n"
                             "BEGIN:VEVENT\r\nUID:b@x\r\nSUMMARY:Corso\r\nDTSTART:20261214T180000\r\n"
                             "RRULE:FREQ=WEEKLY;BYDAY=MO,WE;UNTIL=20261231T000000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";

} // namespace

class TestCalendarTransfer : public QObject {
    Q_OBJECT

private slots:
    // Each kind's menu must hold exactly the export entry, then the import entry, in that order.
    void everySectionHasBothEntries()
    {
        SectionsUi ui;
        for (Kind k : AllKinds) {
            AppointmentSection s(ui.shell, k);
            auto *button = s.findChild<QToolButton *>(kindInfo(k).calendarButton);
            QVERIFY(button && button->menu());
            QCOMPARE(button->toolTip(), QStringLiteral("Calendari"));
            QStringList entries;
            for (QAction *a : button->menu()->actions())
                entries << a->text();
            QCOMPARE(entries, (QStringList{CalendarTransfer::exportEntryText(), CalendarTransfer::importEntryText()}));
        }
    }

    void importReloadsEveryListAndReports()
    {
        SectionsUi ui;
        AppointmentSection weekly(ui.shell, Kind::Weekly);
        AppointmentSection oneShot(ui.shell, Kind::OneShot);
        weekly.reload();
        oneShot.reload();
        const QString path = ui.pd.file("agenda.ics");
        writeFile(path, TwoEvents);
        ChooserAnswers chooser(path);
        // Read before the import, so exactly one tab change can be attributed to it.
        const int tabChanges = ui.shell.tabChanges;

        chooseEntry(weekly, "ActionCalendariImport");
        QCOMPARE(chooser.asked.size(), 1);
        QCOMPARE(chooser.asked.first().kind, Choosers::Kind::OpenFile);
        QVERIFY(chooser.asked.first().filter.contains("*.ics"));
        const QString report = ui.messages.lastText();
        // One event imported as it is and one expanded. The report lists both counts.
        QVERIFY2(report.contains("Importati: 1") && report.contains("Espansi: 1"), qPrintable(report));
        QVERIFY(report.contains("\u00ABCorso\u00BB: espanso, più giorni della settimana"));
        // Both lists show what came in, and the agenda is told.
        QCOMPARE(weekly.model()->rowCount(), 1);
        // The expanded event's starts land among the one-shot rows. The one-shot list must show
        // every row with that flag, and at least one.
        QCOMPARE(oneShot.model()->rowCount(), ui.rows("flag = 'O'"));
        QVERIFY(oneShot.model()->rowCount() > 0);
        QCOMPARE(ui.shell.tabChanges, tabChanges + 1);
    }

    void refusedFileIsSaidAndChangesNothing()
    {
        SectionsUi ui;
        AppointmentSection weekly(ui.shell, Kind::Weekly);
        const QString path = ui.pd.file("foto.ics");
        // Binary bytes under an .ics name, to be refused before anything is stored.
        writeFile(path, QByteArray("\x89PNG\r\n\x1a\n\0\0", 10));
        ChooserAnswers chooser(path);
        chooseEntry(weekly, "ActionCalendariImport");
        QCOMPARE(ui.messages.asked.last().kind, Messages::Kind::Warning);
        QVERIFY(ui.messages.lastText().contains("non è un calendario"));
        QCOMPARE(ui.rows(), 0);
    }

    void exportAsksBeforeReplacingAFile()
    {
        SectionsUi ui;
        AppointmentDraft d;
        d.kind = Kind::Yearly;
        d.date = QDate(2026, 12, 20);
        d.description = "Anniversario";
        AppointmentStore(ui.db()).insert(d, d.date);
        d.kind = Kind::OneShot;
        d.description = "Gita";
        AppointmentStore(ui.db()).insert(d, d.date);
        AppointmentSection yearly(ui.shell, Kind::Yearly);
        const QString path = ui.pd.file("annuali.ics");
        writeFile(path, "vecchio");
        ChooserAnswers chooser(path);

        // The answer to the replace question, taken in order: the first export is refused.
        ui.messages.answers = {false};
        chooseEntry(yearly, "ActionCalendariExport");
        QCOMPARE(chooser.asked.first().kind, Choosers::Kind::SaveFile);
        QVERIFY(ui.messages.lastText().contains("esiste già"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // A refused replacement leaves the old bytes as they were.
        QCOMPARE(f.readAll(), QByteArray("vecchio"));
        f.close();

        ui.messages.answers = {true};
        chooseEntry(yearly, "ActionCalendariExport");
        // Only the yearly appointment goes out. The one-shot "Gita" stored on the same day stays
        // out of the file.
        QVERIFY2(ui.messages.lastText().startsWith("Ho esportato 1 impegno nel file:"), qPrintable(ui.messages.lastText()));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray ics = f.readAll();
        QVERIFY(ics.contains("SUMMARY:Anniversario") && !ics.contains("SUMMARY:Gita"));
    }

    void readOnlyArchiveIsNotImportedInto()
    {
        SectionsUi ui;
        ui.shell.setReadOnly(true);
        ChooserAnswers chooser(ui.pd.file("x.ics"));
        // In read-only mode importFile returns false before opening any chooser, and says why.
        QVERIFY(!CalendarTransfer(ui.shell).importFile());
        QVERIFY(chooser.asked.isEmpty());
        QVERIFY(ui.messages.lastText().contains("sola lettura"));
    }
};

QTEST_MAIN(TestCalendarTransfer)
#include "tst_calendartransfer.moc"
