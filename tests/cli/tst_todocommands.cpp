#include "../store/ArchiveTestUi.h"
#include "../todo/TodoFixture.h"
#include "TestSupport.h"
#include "store/Groups.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace vk;
using vk::test::addTodoRow;
using vk::test::todoRow;

namespace {
int todoCount(Database &db)
{
    Query q(db);
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM VLtod63"));
    q.open();
    // The single COUNT(*) value sits at row 0, column 0.
    return q.valueAt(0, 0).toInt();
}
} // namespace

// velmora todo reads and writes the archive the organizer uses, with the
// query builder and the store of the "Lista" tab.
class TestTodoCommands : public QObject {
    Q_OBJECT
    test::OpenedArchive m_a;

    test::CliResult cli(const QStringList &args)
    {
        // Every command runs with the opened archive's program folder as its own, so it finds the
        // same archive.
        return test::runCli(QStringList{"--workdir", m_a.archive->workFolder()} + args, m_a.pd.path());
    }

private slots:
    void initTestCase()
    {
        addTodoRow(m_a.db(), {{"id", "Comprare il pane"}, {"priority", 9.0}, {"percento", 40.0}, {"flag", "No"}, {"gruppo", "Spesa"}});
        addTodoRow(m_a.db(), {{"id", "Pagare l'affitto"}, {"note", "entro il 5"}, {"priority", 3.7}, {"percento", 100.0}, {"flag", "Yes"}});
        // A row outside the rules: priority 150 and flag Forse, with no percent, note or group, so
        // its JSON shows nulls and the stored values as they are.
        addTodoRow(m_a.db(), {{"id", "Riga strana"}, {"priority", 150.0}, {"flag", "Forse"}});
        // The group spesa differs only in case from Spesa, and its lowercase id tests the name
        // order.
        addTodoRow(m_a.db(), {{"id", "albicocche"}, {"priority", 5.0}, {"percento", 0.0}, {"flag", "No"}, {"gruppo", "spesa"}});
    }

    // The JSON list holds exactly the rows of the tab's query, in its order.
    void listMatchesTheTab_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("expected");
        // Priority descending: 150, 9, 5, 3.7.
        QTest::newRow("start order: priority desc") << QStringList{}
                                                    << QStringList{"Riga strana", "Comprare il pane", "albicocche", "Pagare l'affitto"};
        // Only rows with flag No are open and only Yes is done, so the Forse row appears in
        // neither list.
        QTest::newRow("open only") << QStringList{"--state", "open"} << QStringList{"Comprare il pane", "albicocche"};
        QTest::newRow("done only") << QStringList{"--state", "done"} << QStringList{"Pagare l'affitto"};
        // SPESA matches both Spesa and spesa. albicocche sorts before Comprare, which a plain byte
        // order would reverse, so the name order ignores case.
        QTest::newRow("group, any case") << QStringList{"--group", "SPESA", "--order", "name"}
                                         << QStringList{"albicocche", "Comprare il pane"};
        // Searching for 5 in the note field matches only "entro il 5".
        QTest::newRow("search in the notes") << QStringList{"5", "--field", "note"} << QStringList{"Pagare l'affitto"};
        // A single quote inside the search text still matches, here only Pagare l'affitto.
        QTest::newRow("quote in the search") << QStringList{"l'aff"} << QStringList{"Pagare l'affitto"};
        // Insertion order reversed: the last row added comes first.
        QTest::newRow("insertion, newest first") << QStringList{"--order", "insertion", "--desc"}
                                                 << QStringList{"albicocche", "Riga strana", "Pagare l'affitto", "Comprare il pane"};
        // Ascending percent puts the row with no percent first, then 0, 40 and 100.
        QTest::newRow("percent ascending") << QStringList{"--order", "percent", "--asc"}
                                           << QStringList{"Riga strana", "albicocche", "Comprare il pane", "Pagare l'affitto"};
    }
    void listMatchesTheTab()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, expected);
        const test::CliResult r = cli(QStringList{"--json", "todo"} + args);
        QCOMPARE(r.exitCode, 0);
        const QJsonArray rows = QJsonDocument::fromJson(r.out.toUtf8()).array();
        QStringList ids;
        // Only the id of each array element is compared, in array order.
        for (const QJsonValue &v : rows)
            ids << v.toObject().value("id").toString();
        QCOMPARE(ids, expected);
    }

    void jsonKeepsTheStoredValues()
    {
        const test::CliResult r = cli({"--json", "todo", "strana"});
        QCOMPARE(r.exitCode, 0);
        const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).array().first().toObject();
        // One JSON key per column of VLtod63, null values included.
        QCOMPARE(o.keys().size(), m_a.db().columns("VLtod63").size());
        QVERIFY(o.value("priority").isDouble());
        // The stored 150 comes back unchanged, although add refuses any priority outside 1 to 99.
        QCOMPARE(o.value("priority").toDouble(), 150.0);
        QVERIFY(o.value("codtod").isDouble());
        // percento and note were never set for this row, so JSON gives null rather than 0 or an
        // empty string.
        QVERIFY(o.value("percento").isNull());
        QVERIFY(o.value("note").isNull());
        QCOMPARE(o.value("flag").toString(), QStringLiteral("Forse"));
    }

    void textListing()
    {
        const test::CliResult r = cli({"todo", "--group", "spesa"});
        QCOMPARE(r.exitCode, 0);
        // The header counts the rows shown against all rows: 2 of the 4 stored.
        QVERIFY2(r.out.startsWith("Lista: 2 / 4\n"), qPrintable(r.out));
        // The group is printed as stored, Spesa, although the filter was spesa.
        QVERIFY(r.out.contains("[ ] Comprare il pane  [Spesa]"));
    }

    void badInputStoresNothing_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty description") << QStringList{"todo", "add", "  "} << "La descrizione del compito è vuota.";
        QTest::newRow("no description") << QStringList{"todo", "add"} << "uso: velmora todo add";
        QTest::newRow("priority 0") << QStringList{"todo", "add", "Latte", "--priority", "0"} << "Priorità non valida: 0 (da 1 a 99).";
        QTest::newRow("priority 100") << QStringList{"todo", "add", "Latte", "--priority", "100"} << "Priorità non valida: 100 (da 1 a 99).";
        // 3.5 is refused as a number before any range check, with its own message.
        QTest::newRow("priority not whole") << QStringList{"todo", "add", "Latte", "--priority", "3.5"} << "numero non valido per --priority: 3.5";
        // 51 characters, one over the limit of 50.
        QTest::newRow("long group") << QStringList{"todo", "add", "Latte", "--group", QString(51, 'g')} << "Il gruppo supera 50 caratteri.";
        QTest::newRow("unknown state") << QStringList{"todo", "--state", "forse"} << "stato non valido";
        QTest::newRow("unknown order") << QStringList{"todo", "--order", "colore"} << "ordine non valido";
        QTest::newRow("done without code") << QStringList{"todo", "done", "x"} << "codice di compito non valido";
        QTest::newRow("done of a missing item") << QStringList{"todo", "done", "999"} << "compito inesistente: 999";
    }
    void badInputStoresNothing()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        // The rows are counted before and after, because every case must leave the table as it
        // was.
        const int before = todoCount(m_a.db());
        const test::CliResult r = cli(args);
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // Exactly one line on standard error.
        QCOMPARE(r.err.count('\n'), 1);
        QCOMPARE(todoCount(m_a.db()), before);
    }

    void addAndSwitchDone()
    {
        test::CliResult r = cli({"--json", "todo", "add", "telefonare a Luca", "--priority", "12", "--group", "Lavoro",
                                 "--note", "dopo le 15"});
        QCOMPARE(r.exitCode, 0);
        const QJsonObject added = QJsonDocument::fromJson(r.out.toUtf8()).object();
        // The JSON answer carries the new codtod, which is used to read the row back.
        const qint64 key = added.value("codtod").toInteger();
        QVariantMap row = todoRow(m_a.db(), key);
        // The description is stored with its first letter in upper case.
        QCOMPARE(row.value("id").toString(), QStringLiteral("Telefonare a Luca"));
        QCOMPARE(row.value("priority").toDouble(), 12.0);
        // Defaults for a new to-do: flag No and 0 percent.
        QCOMPARE(row.value("flag").toString(), QStringLiteral("No"));
        QCOMPARE(row.value("percento").toDouble(), 0.0);
        QCOMPARE(row.value("note").toString(), QStringLiteral("dopo le 15"));
        // Adding with a new group puts it among the groups that fillListGroups returns.
        QVERIFY(groups::fillListGroups(m_a.db()).contains("Lavoro"));

        // The first done switches the to-do to Yes with 100 percent.
        r = cli({"todo", "done", QString::number(key)});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.contains("svolto"), qPrintable(r.out));
        row = todoRow(m_a.db(), key);
        QCOMPARE(row.value("flag").toString(), QStringLiteral("Yes"));
        QCOMPARE(row.value("percento").toDouble(), 100.0);
        // A second done switches it back to No with 0 percent.
        r = cli({"--json", "todo", "done", QString::number(key)});
        QCOMPARE(QJsonDocument::fromJson(r.out.toUtf8()).object().value("flag").toString(), QStringLiteral("No"));
        QCOMPARE(todoRow(m_a.db(), key).value("percento").toDouble(), 0.0);
    }
};

QTEST_GUILESS_MAIN(TestTodoCommands)
#include "tst_todocommands.moc"
