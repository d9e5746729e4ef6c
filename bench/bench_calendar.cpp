// Calendar file benchmark: the export of the generated archive as an
// iCalendar file (the day filter over five years for every appointment, one
// event each with its corrections) against reading the same rows plainly,
// and the import of that file into an empty archive (one transaction, the
// days of every appointment checked) against inserting as many appointments
// through the store, in the same run.
//
//   LC_ALL=it_IT.UTF-8 TZ=Europe/Rome build-release/bench/bench_calendar [appointments]

#include "AppointmentGenerator.h"
#include "agenda/AgendaIndexes.h"
#include "agenda/AppointmentStore.h"
#include "interchange/CalendarExport.h"
#include "interchange/CalendarImport.h"
#include "platform/Clock.h"
#include "store/Database.h"
#include "store/DbError.h"
#include "store/Query.h"
#include "store/Schema.h"
#include "store/SchemaUpgrade.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

using namespace vk;

namespace {

// Creates one archive's tables in a fixed order: VLarc66, VLshot80 and VLset63 from their schema
// definitions, then VLuid27 from its upgrade definition, then only those statements of the VLuid27
// settings upgrade step that start with "CREATE" (the others are skipped), and last the agenda
// indexes. All four databases of the run pass through it, so the generated, imported and plainly
// inserted rows land in the same layout.
void createTables(Database &db)
{
    Query q(db);
    for (const char *table : {"VLarc66", "VLshot80", "VLset63"}) {
        q.setSql(schema::createStatement(schema::table(QString::fromLatin1(table))));
        q.exec();
    }
    // The result of upgradeTable is dereferenced without a check, so VLuid27 must be known to the
    // upgrade schema.
    q.setSql(schema::createStatement(*schema::upgradeTable(QStringLiteral("VLuid27"))));
    q.exec();
    for (const schema::UpgradeStep &step : schema::settingsUpgradeSteps())
        if (step.newTable.name == QLatin1String("VLuid27"))
            for (const QString &statement : step.statements)
                if (statement.startsWith(QLatin1String("CREATE"))) {
                    q.setSql(statement);
                    q.exec();
                }
    // Runs after the tables exist, so every statement it issues finds its table.
    AgendaIndexes::ensure(db);
}

// Wall time of a single call. Unlike timeIt's best of five batches, it suits steps that change the
// database or take long, such as an import, which a second time over the same archive would turn
// into updates.
double msOf(const std::function<void()> &fn)
{
    QElapsedTimer t;
    t.start();
    fn();
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    // 5000 appointments without an argument; a non-numeric argument gives 0.
    const int total = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 5000;
    QTemporaryDir dir;
    try {
        Database db(QStringLiteral("BENCH"));
        db.setFilePath(dir.filePath(QStringLiteral("vkarc.abs")));
        db.createFile();
        db.open();
        createTables(db);
        // The same seed every run, so the exported file is the same for the same count.
        bench::generate(db, total);
        out << total << " appointments generated\n\n";

        CalendarExportOptions eo;
        // Ties the export's today to the generator's, so the rows and the result do not depend on
        // the date of the run.
        eo.today = bench::Today;
        CalendarExportResult exported;
        const double exportMs = msOf([&] { exported = CalendarExport(db, SystemClock::instance(), eo).build(); });
        // The baseline is the best of several full reads of the same rows, with nothing computed
        // on them.
        const bench::Timing plain = bench::timeIt([&] {
            Query q(db);
            q.setSql(QStringLiteral("SELECT * FROM VLarc66"));
            q.open();
            return q.rowCount();
        });
        // qMax(1, ...) keeps the per-event figure finite when the export yields no events.
        out << QStringLiteral("export: %1 events, %2 KB, %3 ms (%4 ms per event); plain read of the rows %5 ms; ratio %6\n")
                   .arg(exported.events)
                   .arg(exported.ics.size() / 1024)
                   .arg(exportMs, 0, 'f', 0)
                   .arg(exportMs / qMax(1, exported.events), 0, 'f', 2)
                   .arg(plain.ms, 0, 'f', 1)
                   .arg(exportMs / plain.ms, 0, 'f', 0);

        Database target(QStringLiteral("TARGET"));
        target.setFilePath(dir.filePath(QStringLiteral("target.abs")));
        target.createFile();
        target.open();
        createTables(target);
        CalendarImportOptions io;
        io.today = bench::Today;
        CalendarImportReport report;
        // The export's text goes straight into the empty target archive.
        const double importMs = msOf([&] { report = CalendarImport(target, SystemClock::instance(), io).importData(exported.ics); });

        Database store(QStringLiteral("STORE"));
        store.setFilePath(dir.filePath(QStringLiteral("store.abs")));
        store.createFile();
        store.open();
        createTables(store);
        // The same count of appointments as exported events, all one draft on today, in one
        // transaction as the import uses. A new AppointmentStore is built for each insert, so its
        // construction is part of the timing.
        const double insertMs = msOf([&] {
            inTransaction(store, [&] {
                AppointmentDraft d;
                d.date = bench::Today;
                d.description = QStringLiteral("Prova");
                for (int i = 0; i < exported.events; ++i)
                    AppointmentStore(store).insert(d, bench::Today);
            });
        });
        out << QStringLiteral("import: %1 imported, %2 expanded (%3 one-shot), %4 skipped, %5 ms (%6 ms per event); "
                              "plain insert of as many appointments %7 ms; ratio %8\n")
                   .arg(report.imported)
                   .arg(report.expanded)
                   .arg(report.expandedAppointments)
                   .arg(report.skipped)
                   .arg(importMs, 0, 'f', 0)
                   .arg(importMs / qMax(1, exported.events), 0, 'f', 2)
                   .arg(insertMs, 0, 'f', 0)
                   .arg(importMs / insertMs, 0, 'f', 0);

        // Another program's calendar: 50 000 weekly events (or the number
        // given second), read into an empty archive and then read again (all
        // updates).
        const int foreign = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 50000;
        QByteArray ics = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Altro//Altro//EN\r\n";
        for (int i = 0; i < foreign; ++i) {
            // The days cycle over 365 around today: i = 0 gives today minus 180, i = 364 today
            // plus 184, and i = 365 starts again at today minus 180.
            const QDate day = bench::Today.addDays(i % 365 - 180);
            const QByteArray date = day.toString(QStringLiteral("yyyyMMdd")).toLatin1();
            // Hours 8 to 19, two digits: i = 13 gives 8 + 1, "09". Each event lasts half an hour,
            // since DTEND uses the same hour with minute 30.
            const QByteArray hour = QByteArray::number(8 + i % 12).rightJustified(2, '0');
            // Each UID holds i, so every event has its own identity, and the second import of the
            // same text finds each one already present.
            ics += "BEGIN:VEVENT\r\nUID:evento-" + QByteArray::number(i) + "@altro.example\r\nDTSTAMP:20260101T000000Z\r\n"
                   "DTSTART:" + date + "T" + hour + "0000\r\nDTEND:" + date + "T" + hour + "3000\r\n"
                   "RRULE:FREQ=WEEKLY\r\nSUMMARY:Evento settimanale " + QByteArray::number(i) + "\r\nEND:VEVENT\r\n";
        }
        ics += "END:VCALENDAR\r\n";
        Database other(QStringLiteral("OTHER"));
        other.setFilePath(dir.filePath(QStringLiteral("other.abs")));
        other.createFile();
        other.open();
        createTables(other);
        CalendarImportReport first, again;
        // The first import into the empty archive, which creates every event.
        const double firstMs = msOf([&] { first = CalendarImport(other, SystemClock::instance(), io).importData(ics); });
        // The same text into the same archive again, counting the updates.
        const double againMs = msOf([&] { again = CalendarImport(other, SystemClock::instance(), io).importData(ics); });
        out << QStringLiteral("another program's calendar: %1 weekly events, %2 KB; first import %3 ms (%4 imported), "
                              "again %5 ms (%6 updated)\n")
                   .arg(foreign)
                   .arg(ics.size() / 1024)
                   .arg(firstMs, 0, 'f', 0)
                   .arg(first.imported)
                   .arg(againMs, 0, 'f', 0)
                   .arg(again.updated);
    } catch (const DbError &e) {
        // Database errors go to standard output and end the run with 1; nothing is timed past the
        // failing step.
        out << "error: " << e.message() << "\n";
        return 1;
    }
    return 0;
}
