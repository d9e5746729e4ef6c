// "velmora contacts" from a terminal: the list the "Contatti" tab shows, in
// text or JSON, and its errors.

#include "../store/ArchiveTestUi.h"
#include "TestSupport.h"
#include "app/OrganizerArchive.h"
#include "contacts/Contact.h"
#include "store/Query.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace vk;
using vk::test::runCli;

class TestContactsCommand : public QObject {
    Q_OBJECT
    test::ProgramDir m_pd;
    QString m_work;
    qint64 m_rossi = 0;

    test::CliResult cli(QStringList args) { return runCli(QStringList{"--workdir", m_work} + args, m_pd.path()); }

    QStringList names(const QStringList &args)
    {
        const test::CliResult r = cli(QStringList{"--json", "contacts"} + args);
        QStringList out;
        for (const QJsonValue &v : QJsonDocument::fromJson(r.out.toUtf8()).array())
            out << v.toObject().value("ragsoc").toString();
        return out;
    }

private slots:
    void initTestCase()
    {
        m_work = m_pd.file("lavoro");
        QVERIFY(QDir().mkpath(m_work));
        test::RecordingArchiveUi ui;
        auto archive = organizer::makeArchive(ui);
        archive->openIn(m_work, m_pd.path());
        ContactStore store(archive->database());
        Contact c;
        c.ragsoc = "Rossi Mario";
        c.company = "Società \"Alfa\"";
        c.gruppo = "Amici";
        c.tel = "06 1234567";
        m_rossi = store.insert(c);
        c = Contact();
        c.ragsoc = "bianchi";
        c.gruppo = "Lavoro";
        store.insert(c);
        c.ragsoc = "Verdi 50%";
        c.gruppo.clear();
        store.insert(c);
        Query q(archive->database());
        q.setSql("INSERT INTO VLarc66 (flag, id, datefull, dayindex) VALUES ('Y', 'Compleanno', '1970-11-27', :k)");
        q.setInt("k", m_rossi);
        q.exec();
    }

    // The same query builder as the tab: text, field, group, order.
    void listsAsTheTab_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("everyone by name") << QStringList{} << QStringList{"bianchi", "Rossi Mario", "Verdi 50%"};
        QTest::newRow("descending") << QStringList{"--desc"} << QStringList{"Verdi 50%", "Rossi Mario", "bianchi"};
        QTest::newRow("insertion") << QStringList{"--order", "insertion"}
                                   << QStringList{"Rossi Mario", "bianchi", "Verdi 50%"};
        QTest::newRow("company, accented and quoted") << QStringList{"SOCIETÀ \"ALFA"} << QStringList{"Rossi Mario"};
        QTest::newRow("percent is a percent") << QStringList{"50%"} << QStringList{"Verdi 50%"};
        QTest::newRow("by telephone") << QStringList{"1234", "--field", "tel"} << QStringList{"Rossi Mario"};
        QTest::newRow("field by caption") << QStringList{"1234", "--field", "Nome"} << QStringList{};
        QTest::newRow("group") << QStringList{"--group", "LAV"} << QStringList{"bianchi"};
        QTest::newRow("without group") << QStringList{"--group", "[ VUOTO ]"} << QStringList{"Verdi 50%"};
        QTest::newRow("empty field") << QStringList{"[ VUOTO ]", "--field", "tel"} << QStringList{"bianchi", "Verdi 50%"};
    }
    void listsAsTheTab()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, expected);
        QCOMPARE(names(args), expected);
    }

    // JSON: the table's column names, NULL as null, and the birthday.
    void jsonObjects()
    {
        const test::CliResult r = cli({"--json", "contacts", "rossi"});
        QCOMPARE(r.exitCode, 0);
        const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).array().first().toObject();
        QCOMPARE(o.value("codcon").toInteger(), m_rossi);
        QCOMPARE(o.value("company").toString(), QString("Società \"Alfa\""));
        QVERIFY(o.value("note").isNull());
        QVERIFY(o.contains("allegato3"));
        QCOMPARE(o.value("birthday").toString(), QString("1970-11-27"));
        const QJsonObject other = QJsonDocument::fromJson(cli({"--json", "contacts", "bianchi"}).out.toUtf8())
                                      .array().first().toObject();
        QVERIFY(other.value("birthday").isNull());
        // Text: one line per contact, tab-separated.
        const test::CliResult text = cli({"contacts", "rossi"});
        QCOMPARE(text.out, QString("%1\tRossi Mario\tSocietà \"Alfa\"\tAmici\t06 1234567\t\t\n").arg(m_rossi));
    }

    void badInput()
    {
        QCOMPARE(cli({"contacts", "--field", "cognome"}).exitCode, 2);
        QCOMPARE(cli({"contacts", "--order", "data"}).exitCode, 2);
        QCOMPARE(cli({"contacts", "a", "b"}).exitCode, 2);
    }
};

QTEST_GUILESS_MAIN(TestContactsCommand)
#include "tst_contactscommand.moc"
