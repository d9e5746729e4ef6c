// "velmora ics export" and "velmora ics import" from a terminal: the same
// export and import as the organizer, reports in text or JSON, exit codes.

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace vk;
using vk::test::runCli;

class TestIcsCommand : public QObject {
    Q_OBJECT
    test::ProgramDir m_pd;
    QString m_work;

    test::CliResult cli(QStringList args)
    {
        return runCli(QStringList{"--workdir", m_work, "--today", "2026-06-15"} + args, m_pd.path());
    }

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
        const QString in = write("in.ics",
                                 "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:a@x\r\nSUMMARY:Palestra\r\n"
                                 "DTSTART:20260616T180000\r\nRRULE:FREQ=WEEKLY\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nUID:b@x\r\n"
                                 "SUMMARY:Gita\r\nDTSTART;VALUE=DATE:20260701\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
        test::CliResult r = cli({"--json", "ics", "import", in, "--dry-run"});
        QCOMPARE(r.exitCode, 0);
        QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
        QCOMPARE(o.value("dryRun").toBool(), true);
        QCOMPARE(o.value("imported").toInt(), 2);
        QCOMPARE(o.value("events").toArray().first().toObject().value("outcome").toString(), QString("imported"));

        r = cli({"ics", "import", in});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.contains("Importati: 2"), qPrintable(r.out));

        const QString out = m_pd.file("out.ics");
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

    void refusedFileIsReportedInJson()
    {
        const test::CliResult r = cli({"--json", "ics", "import", write("no.ics", "ciao\n")});
        QCOMPARE(r.exitCode, 2);
        const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
        QVERIFY(o.value("refused").toBool());
        QVERIFY(o.value("refusal").toString().contains("non è un calendario"));
    }
};

QTEST_GUILESS_MAIN(TestIcsCommand)
#include "tst_icscommand.moc"
