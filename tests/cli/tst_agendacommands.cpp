/*
 * Tests the command-line program against an archive written the way another program would write
 * it. The initTestCase slot builds one appointment table in a work folder, and each test runs the
 * binary through cli(), which pins today to Thursday 14 May 2026, then checks the exit code, the
 * plain text or the JSON. Every test shares that archive and some change it: doneToggles and the
 * two done tests toggle rows back to their starting state, ahead lowers futuro_days, and
 * controlCharactersAreEscaped adds a row on 10 June. Qt runs the slots in declaration order, so
 * later expectations rest on these changes.
 */
#include "../agenda/AgendaFixture.h"
#include "TestSupport.h"
#include "store/Query.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QtTest>

using namespace vk;
using vk::test::runCli;

namespace {
// Returns whatever fromJson produced, a null document on bad input, after printing the raw output
// so a failing comparison can be traced to it.
QJsonDocument parse(const QString &out)
{
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(out.toUtf8(), &err);
    if (err.error != QJsonParseError::NoError)
        qWarning() << "not JSON:" << out;
    return doc;
}

// Collects the codimp of each object in order; an element without codimp gives 0, so a wrong shape
// shows up as a list mismatch.
QList<qint64> codesOf(const QJsonArray &items)
{
    QList<qint64> codes;
    for (const QJsonValue &v : items)
        codes << v.toObject().value("codimp").toInteger();
    return codes;
}
} // namespace

// The commands read an archive that another program wrote: plain SQL, dates
// as ISO text, empty texts NULL, blank times "  :  ".
class TestAgendaCommands : public QObject {
    Q_OBJECT
    test::ProgramDir m_pd;
    // The folder that holds vkarc.abs, made once in initTestCase and passed to every run.
    QString m_work;

    // Prepends the work folder and a fixed today so that agenda, ahead and done answers do not
    // depend on the real date; args come after, so a test's own --today or --workdir is parsed
    // after these ones.
    test::CliResult cli(QStringList args)
    {
        return runCli(QStringList{"--workdir", m_work, "--today", "2026-05-14"} + args, m_pd.path());
    }

    // Writes straight to the archive through a connection of its own, named "OTHER", as the other
    // program would, bypassing the command line.
    void sql(const QString &statement)
    {
        Database db(QStringLiteral("OTHER"));
        db.setFilePath(QDir(m_work).filePath("vkarc.abs"));
        test::execRaw(db, statement);
    }

private slots:
    // Creates the shared archive; rows get codes 1 to 6 in the order added, as the trailing
    // comments number them, and the later expected lists use those codes.
    void initTestCase()
    {
        m_work = m_pd.file("lavoro");
        QVERIFY(QDir().mkpath(m_work));
        Database db(QStringLiteral("OTHER"));
        db.setFilePath(QDir(m_work).filePath("vkarc.abs"));
        test::createAppointmentTable(db);
        // 14 May 2026 is a Thursday.
        test::addAppointment(db, {{"flag", "W"}, {"id", "Palestra"}, {"datefull", "2026-04-02"}, {"dayofweek", "giovedì"},
                                  {"orario", "10:00"}, {"orario2", "11:00"}, {"anticipa", "Y"}});        // 1
        // No time given, so it is stored blank and sorts before every timed row of the day.
        test::addAppointment(db, {{"flag", "O"}, {"id", "Senza ora"}, {"datefull", "2026-05-14"}});      // 2
        test::addAppointment(db, {{"flag", "O"}, {"id", "Sospeso"}, {"datefull", "2026-05-14"}, {"sospeso", "Y"},
                                  {"orario", "08:00"}});                                                  // 3
        // Monthly on the 16th, with fatto and flagfatto stored as NULL rather than empty text.
        test::addAppointment(db, {{"flag", "M"}, {"id", "Affitto"}, {"datefull", "2026-01-16"}, {"dayofmonth", "16"},
                                  {"anticipa", "Y"}, {"fatto", nullptr}, {"flagfatto", nullptr}});         // 4
        // Yearly on 05/20 with a NULL time; it falls on the 20th, six days after today.
        test::addAppointment(db, {{"flag", "Y"}, {"id", "Compleanno"}, {"datefull", "2020-05-20"}, {"data", "05/20"},
                                  {"dayofmonth", "SI"}, {"anticipa", "Y"}, {"orario", nullptr}});          // 5
        test::addAppointment(db, {{"flag", "O"}, {"id", "Fatto"}, {"datefull", "2026-05-14"}, {"orario", "09:00"},
                                  {"fatto", "2026-05-14"}, {"flagfatto", "Y"}});                          // 6
    }

    // On 14 May only rows 2, 6 and 1 fall: 3 is suspended, 4 is due on the 16th and 5 on the 20th.
    // The order follows the time: blank (2), 09:00 (6), 10:00 (1).
    void agendaJson()
    {
        auto r = cli({"--json", "agenda"});
        QCOMPARE(r.exitCode, 0);
        const QJsonArray items = parse(r.out).array();
        QCOMPARE(codesOf(items), (QList<qint64>{2, 6, 1}));
        const QJsonObject palestra = items.at(2).toObject();
        QCOMPARE(palestra, (QJsonObject{{"codimp", 1}, {"flag", "W"}, {"id", "Palestra"}, {"orario", "10:00"},
                                        {"orario2", "11:00"}, {"done", false}, {"sospeso", false},
                                        {"anticipa", true}}));
        // The blank time reaches JSON as stored, not as an empty string.
        QCOMPARE(items.at(0).toObject().value("orario").toString(), QString("  :  "));
        QCOMPARE(items.at(1).toObject().value("done").toBool(), true);

        // --suspended adds row 3, placed by its 08:00 after the untimed row 2.
        r = cli({"agenda", "2026-05-14", "--suspended", "--json"});
        QCOMPARE(codesOf(parse(r.out).array()), (QList<qint64>{2, 3, 6, 1}));
        // 21 May is the next Thursday, so only the weekly row 1 falls.
        r = cli({"--json", "agenda", "2026-05-21"});
        QCOMPARE(codesOf(parse(r.out).array()), (QList<qint64>{1}));
    }

    // Same day as agendaJson, rendered as a header line and one line per row in the same order;
    // the done row shows [x].
    void agendaPlain()
    {
        const auto r = cli({"agenda"});
        QCOMPARE(r.exitCode, 0);
        const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.value(0), QString("Impegni di giovedì 14 maggio 2026:"));
        QCOMPARE(lines.value(1), QString("                O  [ ]  Senza ora  #2"));
        QCOMPARE(lines.value(2), QString("  09:00         O  [x]  Fatto  #6"));
        QCOMPARE(lines.value(3), QString("  10:00 -11:00  W  [ ]  Palestra  #1"));
    }

    // Each section's list as its tab builds it: kind, search and filters.
    void sectionLists_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QList<qint64>>("codes");
        // The one-shot list keeps the suspended row 3, unlike the day's agenda.
        QTest::newRow("one-shot") << QStringList{"oneshot"} << QList<qint64>{2, 3, 6};
        // The search "fAtT" matches only "Fatto", so case is ignored.
        QTest::newRow("search any case") << QStringList{"oneshot", "fAtT"} << QList<qint64>{6};
        // No one-shot row lies between 15 May and 1 June.
        QTest::newRow("period") << QStringList{"oneshot", "--from", "2026-05-15", "--to", "2026-06-01"}
                                << QList<qint64>{};
        QTest::newRow("yearly of May") << QStringList{"yearly", "--month", "5"} << QList<qint64>{5};
        QTest::newRow("yearly of June") << QStringList{"yearly", "--month", "6"} << QList<qint64>{};
        QTest::newRow("monthly") << QStringList{"monthly"} << QList<qint64>{4};
        QTest::newRow("weekly on Thursday") << QStringList{"weekly", "--weekday", "giovedì"} << QList<qint64>{1};
        QTest::newRow("weekly on Friday") << QStringList{"weekly", "--weekday", "venerdì"} << QList<qint64>{};
        // A "%" in the search matches no title, so it is taken literally rather than as a SQL
        // wildcard.
        QTest::newRow("wildcards match themselves") << QStringList{"oneshot", "%"} << QList<qint64>{};
    }
    // Every row must carry the datefull and flag columns, so the JSON keeps the table's own column
    // names.
    void sectionLists()
    {
        QFETCH(QStringList, args);
        QFETCH(QList<qint64>, codes);
        const auto r = cli(QStringList{"--json", "appointments"} + args);
        QCOMPARE(r.exitCode, 0);
        const QJsonArray rows = parse(r.out).array();
        QCOMPARE(codesOf(rows), codes);
        for (const QJsonValue &row : rows) // keyed by the table's columns, values as stored
            QVERIFY(row.toObject().contains("datefull") && row.toObject().contains("flag"));
    }

    void sectionListPlain()
    {
        auto r = cli({"appointments", "oneshot"});
        QCOMPARE(r.exitCode, 0);
        QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.value(0), QString("Giornalieri: 3"));
        QCOMPARE(lines.value(2), QString("  giovedì 14 maggio 2026  08:00         Sospeso  #3  (sospeso)"));
        // With no yearly row in June the whole output is the one count line.
        r = cli({"appointments", "yearly", "--month", "6"});
        QCOMPARE(r.out, QString("Annuali: 0 / 1\n"));
    }

    // Both commands give 2 and 1: the rows of today that are neither suspended (3) nor done (6),
    // with the 10:00 weekly after the untimed row.
    void pendingVariants()
    {
        auto r = cli({"--json", "alarms"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(codesOf(parse(r.out).array()), (QList<qint64>{2, 1}));
        r = cli({"--json", "pending"});
        QCOMPARE(codesOf(parse(r.out).array()), (QList<qint64>{2, 1}));
    }

    // Seven days after the 14th run from the 15th to the 21st; the days that have something come
    // latest first: the weekly on the 21st, the yearly on the 20th, the monthly on the 16th. Today
    // itself is not included.
    void ahead()
    {
        auto r = cli({"--json", "ahead", "--days", "7"});
        QCOMPARE(r.exitCode, 0);
        const QJsonArray days = parse(r.out).array();
        QStringList dates;
        for (const QJsonValue &d : days)
            dates << d.toObject().value("date").toString() + "=" +
                         QString::number(codesOf(d.toObject().value("items").toArray()).value(0));
        QCOMPARE(dates, (QStringList{"2026-05-21=1", "2026-05-20=5", "2026-05-16=4"}));

        // Without --days: the futuro_days setting of the archive.
        sql("UPDATE VLset63 SET futuro_days = 3");
        // With futuro_days = 3 the window is the 15th to the 17th, so only the monthly day on the
        // 16th is left.
        r = cli({"--json", "ahead"});
        QCOMPARE(parse(r.out).array().size(), 1);
        QCOMPARE(parse(r.out).array().at(0).toObject().value("date").toString(), QString("2026-05-16"));
    }

    // Each busy day maps to four letters, one slot each for O, Y, M, W, with X where that kind has
    // nothing. The 14th has a one-shot and the weekly; the 7th, a Thursday, only the weekly.
    void busy()
    {
        auto r = cli({"--json", "busy", "2026-05"});
        QCOMPARE(r.exitCode, 0);
        const QJsonObject all = parse(r.out).object();
        QCOMPARE(all.value("2026-05-14").toString(), QString("OXXW"));
        QCOMPARE(all.value("2026-05-16").toString(), QString("XXMX"));
        QCOMPARE(all.value("2026-05-20").toString(), QString("XYXX"));
        QCOMPARE(all.value("2026-05-07").toString(), QString("XXXW"));
        QCOMPARE(all.size(), 6); // four Thursdays, the 16th and the 20th
        // Excluding W leaves only the days with another kind, so the Thursdays other than the 14th
        // drop out.
        r = cli({"--json", "busy", "2026-05", "--except", "W"});
        QCOMPARE(parse(r.out).object().keys(), (QStringList{"2026-05-14", "2026-05-16", "2026-05-20"}));
        r = cli({"--json", "busy", "2026-05", "--only", "M"});
        QCOMPARE(parse(r.out).object(), (QJsonObject{{"2026-05-16", "XXMX"}}));
    }

    // Without a day, done marks row 1 on today, storing today's date in fatto and Y in flagfatto;
    // the flag is stored on the row, so the agenda of the 7th also shows it done.
    void doneToggles()
    {
        auto r = cli({"--json", "done", "1"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(parse(r.out).object(),
                 (QJsonObject{{"codimp", 1}, {"done", true}, {"fatto", "2026-05-14"}, {"flagfatto", "Y"}}));
        r = cli({"--json", "agenda", "2026-05-07"});
        QCOMPARE(parse(r.out).array().at(0).toObject().value("done").toBool(), true);
        // A second done on the same row toggles it back; the plain reply starts with the code and
        // "da fare", and the row is no longer done on the 7th either.
        r = cli({"done", "1", "2026-05-14"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.startsWith("#1 da fare"), qPrintable(r.out));
        r = cli({"--json", "agenda", "2026-05-07"});
        QCOMPARE(parse(r.out).array().at(0).toObject().value("done").toBool(), false);
    }

    // "done" on a day the appointment does not fall on changes nothing.
    void doneOnADayItDoesNotFallIsRefused_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("day");
        QTest::newRow("settimanale di venerdì") << "1" << "2026-05-15";
        QTest::newRow("giornaliero l'anno dopo") << "2" << "2027-01-01";
        QTest::newRow("mensile il 17") << "4" << "2026-05-17";
        QTest::newRow("annuale prima del suo giorno") << "5" << "2026-05-19";
    }

    // Reads fatto and flagfatto through its own connection before and after, so a refused done is
    // proven to leave the row as it was.
    void doneOnADayItDoesNotFallIsRefused()
    {
        QFETCH(QString, code);
        QFETCH(QString, day);
        Database db(QStringLiteral("OTHER"));
        db.setFilePath(QDir(m_work).filePath("vkarc.abs"));
        const auto state = [&] {
            Query q(db);
            q.setSql(QStringLiteral("SELECT fatto, flagfatto FROM VLarc66 WHERE codimp = %1").arg(code.toInt()));
            q.open();
            return q.text("fatto") + "|" + q.text("flagfatto");
        };
        const QString before = state();
        const auto r = cli({"done", code, day});
        // A refusal is a usage error: exit code 2, nothing on stdout, a single stderr line naming
        // the code.
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.startsWith("velmora: l'impegno " + code + " non cade"), qPrintable(r.err));
        QCOMPARE(r.err.count('\n'), 1);
        QCOMPARE(state(), before);
        // On its own day (a suspended one too) it is marked.
        QCOMPARE(cli({"done", "3", "2026-05-14"}).exitCode, 0);
        QCOMPARE(cli({"done", "3", "2026-05-14"}).exitCode, 0);
    }

    void badInput_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("bad date") << QStringList{"agenda", "2026-02-30"};
        QTest::newRow("date shape") << QStringList{"agenda", "14/05/2026"};
        QTest::newRow("bad month") << QStringList{"busy", "2026-13"};
        QTest::newRow("no month") << QStringList{"busy"};
        QTest::newRow("unknown kind") << QStringList{"busy", "2026-05", "--only", "X"};
        QTest::newRow("only and except") << QStringList{"busy", "2026-05", "--only", "O", "--except", "W"};
        QTest::newRow("unknown code") << QStringList{"done", "99"};
        QTest::newRow("code not a number") << QStringList{"done", "abc"};
        QTest::newRow("bad days") << QStringList{"ahead", "--days", "0"};
        QTest::newRow("unknown option") << QStringList{"alarms", "--tutti"};
        QTest::newRow("bad today") << QStringList{"--today", "2026-5-1", "agenda"};
        QTest::newRow("today with a time") << QStringList{"--today", "2026-03-10T10:00", "agenda"};
        QTest::newRow("code with a blank") << QStringList{"done", " 1"};
        QTest::newRow("code with a sign") << QStringList{"done", "+1"};
        QTest::newRow("days with a blank") << QStringList{"ahead", "--days", " 5"};
        QTest::newRow("no section") << QStringList{"appointments"};
        QTest::newRow("unknown section") << QStringList{"appointments", "daily"};
        QTest::newRow("month of a weekly") << QStringList{"appointments", "weekly", "--month", "5"};
        QTest::newRow("period of a yearly") << QStringList{"appointments", "yearly", "--from", "2026-01-01", "--to", "2026-02-01"};
        QTest::newRow("period half given") << QStringList{"appointments", "oneshot", "--from", "2026-01-01"};
        QTest::newRow("empty work folder") << QStringList{"--workdir", "", "agenda"};
    }
    // Every bad argument ends the same way: exit code 2, empty stdout and exactly one line on
    // stderr, starting with the program name.
    void badInput()
    {
        QFETCH(QStringList, args);
        const auto r = cli(args);
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.out.isEmpty());
        QCOMPARE(r.err.count('\n'), 1);
        QVERIFY(r.err.startsWith("velmora: "));
    }

    // Calls runCli directly because cli() would add the existing work folder; a missing folder
    // must be refused, not created.
    void missingWorkFolder()
    {
        const QString missing = m_pd.file("non-esiste");
        for (const char *command : {"agenda", "status"}) {
            const auto r = runCli({"--workdir", missing, command}, m_pd.path());
            QCOMPARE(r.exitCode, 2);
            QCOMPARE(r.err.count('\n'), 1);
            QVERIFY(!QDir(missing).exists());
        }
    }

    // A stored escape sequence cannot drive the terminal and a line break
    // cannot split a row; JSON keeps the text as stored.
    void controlCharactersAreEscaped()
    {
        // The title holds ESC, BEL, a line feed and the C1 byte 155 between printable text; fatto
        // holds a date that is not 10 June, so the row counts as not done.
        sql("INSERT INTO VLarc66 (flag, id, datefull, fatto, orario, orario2) VALUES "
            "('O', 'Titolo' || char(27) || ']0;preso' || char(7) || ' riga' || char(10) || 'due' || char(155) || '31m', "
            "'2026-06-10', '1616-01-01', '  :  ', '  :  ')");
        auto r = cli({"agenda", "2026-06-10"});
        QCOMPARE(r.exitCode, 0);
        // Two line breaks, the header and one row: the stored line feed must not split the row.
        QCOMPARE(r.out.count('\n'), 2);
        QVERIFY2(r.out.contains("Titolo\\x1b]0;preso\\x07 riga\\ndue\\u009b31m"), qPrintable(r.out));
        // No character left in the plain output may be a C0 control, DEL or a C1 control, apart
        // from the line breaks.
        for (const QChar c : r.out)
            QVERIFY(c == '\n' || (c.unicode() >= 0x20 && c.unicode() != 0x7f && (c.unicode() < 0x80 || c.unicode() > 0x9f)));
        r = cli({"--json", "agenda", "2026-06-10"});
        // JSON escapes by its own rules, so the parsed title gets the raw ESC back.
        QVERIFY(parse(r.out).array().at(0).toObject().value("id").toString().contains(QChar(27)));
    }

    // The command line toggles while another program keeps writing: every
    // toggle waits its turn, none is lost, no engine error reaches the user.
    void doneWhileAnotherProgramWrites()
    {
        // The stand-in writer waits as long as it must for velmora's turn:
        // on a loaded machine a velmora run can hold the file for seconds.
        const int usualWait = Database::busyTimeoutMs();
        // Applies to this test's own WRITER connection; the scope guard puts the usual timeout
        // back even when a QVERIFY returns early.
        Database::setBusyTimeoutMs(120000);
        const auto restore = qScopeGuard([usualWait] { Database::setBusyTimeoutMs(usualWait); });
        Database other(QStringLiteral("WRITER"));
        other.setFilePath(QDir(m_work).filePath("vkarc.abs"));
        // An even count, so row 2 ends in the state it started in, which the last agenda check
        // relies on.
        const int toggles = 200;
        QStringList states;
        QElapsedTimer clock;
        for (int i = 0; i < toggles; ++i) {
            QProcess p;
            p.start(qEnvironmentVariable("VELMORA_VELMORA_BIN"),
                    {"--workdir", m_work, "--today", "2026-05-14", "--json", "done", "2", "2026-05-14"});
            QVERIFY(p.waitForStarted());
            // Write transactions of the other program while velmora runs.
            while (p.state() != QProcess::NotRunning) {
                // Holds a write transaction on another row for up to 30 ms, or until velmora
                // exits, so velmora must wait for the lock to be released.
                other.begin();
                Query q(other);
                q.setSql("UPDATE VLarc66 SET note = :n WHERE codimp = 5");
                q.setText("n", QString::number(i));
                q.exec();
                clock.start();
                while (clock.elapsed() < 30 && p.state() != QProcess::NotRunning)
                    p.waitForFinished(5);
                other.commit();
                // A pause longer than SQLite's longest wait between tries
                // (100 ms), so that velmora, waiting on the lock, gets its
                // turn instead of meeting the next transaction every time.
                p.waitForFinished(150);
            }
            // Read once the process has ended; any stderr text, such as a busy error, fails the
            // run.
            const QString err = QString::fromUtf8(p.readAllStandardError());
            QVERIFY2(p.exitCode() == 0 && err.isEmpty(), qPrintable(QString("run %1: %2").arg(i).arg(err)));
            states << (parse(QString::fromUtf8(p.readAllStandardOutput())).object().value("done").toBool() ? "Y" : "N");
        }
        // Each run flips row 2, so runs 0, 2, 4 and so on mark it and the odd runs clear it; a
        // lost or doubled toggle breaks the alternation.
        for (int i = 0; i < toggles; ++i)
            QCOMPARE(states.at(i), QString(i % 2 == 0 ? "Y" : "N"));
        const auto r = cli({"--json", "agenda"});
        // After 200 toggles row 2, first in the agenda since it has no time, is back to not done.
        QCOMPARE(parse(r.out).array().at(0).toObject().value("done").toBool(), false);
    }

    // The archive reads the same whatever the language of the process that
    // wrote it or reads it: weekly and yearly rows written under German or
    // American English fall on their days under Italian and the other way
    // round, and the rows of the shared archive (written in Italian) too.
    void sameAgendaUnderAnyLocale_data()
    {
        QTest::addColumn<QString>("writer");
        for (const char *l : {"it_IT.UTF-8", "de_DE.UTF-8", "en_US.UTF-8"})
            QTest::newRow(l) << QString(l);
    }
    // Each writer locale gets its own work folder, named from the first five characters such as
    // "de_DE", so imports do not pile up in one archive.
    void sameAgendaUnderAnyLocale()
    {
        QFETCH(QString, writer);
        const QString work = m_pd.file("lingua-" + writer.left(5));
        QVERIFY(QDir().mkpath(work));
        const QString ics = m_pd.file("lingua.ics");
        QFile f(ics);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A weekly event from Thursday 2 April 2026 at 09:30 and an all-day yearly event from 14
        // May 2020: both fall on the pinned today.
        f.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n"
                "BEGIN:VEVENT\r\nUID:w@test\r\nDTSTAMP:20260101T000000Z\r\nDTSTART:20260402T093000\r\n"
                "SUMMARY:Settimanale\r\nRRULE:FREQ=WEEKLY\r\nEND:VEVENT\r\n"
                "BEGIN:VEVENT\r\nUID:y@test\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:20200514\r\n"
                "SUMMARY:Annuale\r\nRRULE:FREQ=YEARLY\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
        f.close();
        const QStringList base{"--workdir", work, "--today", "2026-05-14"};
        // runCli takes the process locale as its fourth argument; the import runs under the writer
        // locale and each read under a reader locale.
        QCOMPARE(runCli(base + QStringList{"ics", "import", ics}, m_pd.path(), {}, writer).exitCode, 0);
        for (const QString &reader : QStringList{"it_IT.UTF-8", "de_DE.UTF-8", "en_US.UTF-8"}) {
            QStringList ids;
            for (const QJsonValue &v : parse(runCli(base + QStringList{"--json", "agenda"}, m_pd.path(), {}, reader).out).array())
                ids << v.toObject().value("id").toString();
            // The all-day yearly row, having no time, sorts before the 09:30 weekly row.
            QCOMPARE(ids, (QStringList{"Annuale", "Settimanale"}));
            // The shared archive, whose weekly row 1 stores its weekday in Italian, must give
            // under every reader locale the same list as under the default locale of cli().
            const QList<qint64> shared = codesOf(parse(runCli({"--workdir", m_work, "--today", "2026-05-14", "--json",
                                                                "agenda"}, m_pd.path(), {}, reader).out).array());
            QVERIFY(shared.contains(1));   // the weekly "giovedì"
            QCOMPARE(shared, codesOf(parse(cli({"--json", "agenda"}).out).array()));
        }
    }
};

QTEST_GUILESS_MAIN(TestAgendaCommands)
#include "tst_agendacommands.moc"
