// "velmora ics export" and "velmora ics import" from a terminal: the same
// export and import as the organizer, reports in text or JSON, exit codes.

#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <sys/stat.h>

using namespace vk;
using vk::test::runCli;

// The ics command is run as a process, with every call sharing one work folder and a fixed
// --today.
class TestIcsCommand : public QObject {
    Q_OBJECT
    test::ProgramDir m_pd;
    QString m_work;

    test::CliResult cli(QStringList args)
    {
        // A fixed --today keeps results independent of the real date.
        return runCli(QStringList{"--workdir", m_work, "--today", "2026-06-15"} + args, m_pd.path());
    }

    // Writes data to a file under the test folder and returns its path. The QFile closes when it
    // goes out of scope at return, so the bytes are on disk before the path is used.
    QString write(const QString &name, const QByteArray &data)
    {
        QFile f(m_pd.file(name));
        f.open(QIODevice::WriteOnly);
        f.write(data);
        return f.fileName();
    }

private slots:
    void initTestCase()
    {
        m_work = m_pd.file("lavoro");
        QVERIFY(QDir().mkpath(m_work));
    }

    void importThenExportRoundTrip()
    {
        // A weekly timed event and a one-day event, each with its own UID.
        const QString in = write("in.ics",
                                 "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:a@x\r\nSUMMARY:Palestra\r\n"
                                 "DTSTART:20260616T180000\r\nRRULE:FREQ=WEEKLY\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nUID:b@x\r\n"
                                 "SUMMARY:Gita\r\nDTSTART;VALUE=DATE:20260701\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
        // The trial run reports both events as "imported" with dryRun true.
        test::CliResult r = cli({"--json", "ics", "import", in, "--dry-run"});
        QCOMPARE(r.exitCode, 0);
        QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
        QCOMPARE(o.value("dryRun").toBool(), true);
        QCOMPARE(o.value("imported").toInt(), 2);
        QCOMPARE(o.value("events").toArray().first().toObject().value("outcome").toString(), QString("imported"));

        // The real import still counts 2 new events, which shows the trial run stored nothing.
        r = cli({"ics", "import", in});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.contains("Importati: 2"), qPrintable(r.out));

        const QString out = m_pd.file("out.ics");
        // --kinds weekly keeps only the recurring Palestra.
        r = cli({"--json", "ics", "export", out, "--kinds", "weekly"});
        QCOMPARE(r.exitCode, 0);
        o = QJsonDocument::fromJson(r.out.toUtf8()).object();
        QCOMPARE(o.value("events").toInt(), 1);
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray ics = f.readAll();
        QVERIFY(ics.contains("SUMMARY:Palestra") && !ics.contains("SUMMARY:Gita"));

        // Reading the export back updates the appointment it came from.
        r = cli({"--json", "ics", "import", out});
        o = QJsonDocument::fromJson(r.out.toUtf8()).object();
        // The re-read export is matched to the appointment it came from, so it counts as an
        // update, not a new import.
        QCOMPARE(o.value("updated").toInt(), 1);
        QCOMPARE(o.value("imported").toInt(), 0);
    }

    void badInputEndsWithCodeTwo_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("tipo sconosciuto") << QStringList{"ics", "export", "x.ics", "--kinds", "daily"} << "tipi non validi";
        QTest::newRow("manca il file") << QStringList{"ics", "import"} << "manca il file";
        QTest::newRow("sottocomando") << QStringList{"ics", "sync", "x.ics"} << "export o import";
        // A file that cannot be opened is code 2 here, where the contacts import uses 1.
        QTest::newRow("non esiste") << QStringList{"ics", "import", "/nessuna/parte.ics"} << "Non riesco ad aprire";
    }

    void badInputEndsWithCodeTwo()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const test::CliResult r = cli(args);
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
    }

    // Files that would keep a reader busy for ever end within seconds, with
    // exit code 2 and an Italian message, the trial run included.
    void hostileInputEndsQuickly_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("dryRun");
        QTest::addColumn<QString>("message");
        // The 324-byte calendar whose time zone changes every second.
        const QByteArray secondly =
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//x//x//EN\r\nBEGIN:VTIMEZONE\r\nTZID:Ogni/Secondo\r\n"
            "BEGIN:STANDARD\r\nDTSTART:20000101T000000\r\nRRULE:FREQ=SECONDLY\r\nTZOFFSETFROM:+0100\r\n"
            "TZOFFSETTO:+0200\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\nBEGIN:VEVENT\r\nUID:z@x\r\n"
            "DTSTART;TZID=Ogni/Secondo:20260701T100000\r\nSUMMARY:x\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
        // The time zone's FREQ=SECONDLY rule is refused with a message rather than expanded.
        const QString zone = write("secondi.ics", secondly);
        QTest::newRow("fuso orario ogni secondo") << zone << false << "cambia l'ora più volte al giorno";
        QTest::newRow("fuso orario ogni secondo, prova") << zone << true << "cambia l'ora più volte al giorno";
        QTest::newRow("/dev/zero") << "/dev/zero" << false << "non è un file";
        QTest::newRow("/dev/zero, prova") << "/dev/zero" << true << "non è un file";
        const QString fifo = m_pd.file("tubo.ics");
        // Any pipe left from an earlier run is removed first, because mkfifo fails on an existing
        // path.
        QFile::remove(fifo);
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        QTest::newRow("FIFO") << fifo << false << "non è un file";
        QTest::newRow("cartella") << m_pd.path() << false << "cartella";
    }

    void hostileInputEndsQuickly()
    {
        QFETCH(QString, file);
        QFETCH(bool, dryRun);
        QFETCH(QString, message);
        QElapsedTimer t;
        t.start();
        QStringList args{"ics", "import", file};
        if (dryRun)
            args << "--dry-run";
        const test::CliResult r = cli(args);
        QVERIFY2(t.elapsed() < 30000, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // Every refusal must also state that the archive was not modified.
        QVERIFY2(r.err.contains("non è stato modificato"), qPrintable(r.err));
    }

    void refusedFileIsReportedInJson()
    {
        // Even with code 2, --json puts the refusal on standard output with refused set and the
        // reason text.
        const test::CliResult r = cli({"--json", "ics", "import", write("no.ics", "ciao\n")});
        QCOMPARE(r.exitCode, 2);
        const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
        QVERIFY(o.value("refused").toBool());
        QVERIFY(o.value("refusal").toString().contains("non è un calendario"));
    }
};

QTEST_GUILESS_MAIN(TestIcsCommand)
#include "tst_icscommand.moc"
