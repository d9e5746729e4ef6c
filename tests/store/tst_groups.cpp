/*
 * Tests the group names kept per section (C, N, L) and the group filter used by list queries, each
 * slot on a fresh archive. The matches helper appends the filter's SQL clause after WHERE 1 = 1,
 * then lets the filter bind its own parameter onto the same Query, so clause and apply are used
 * together. Names with quotes, percent signs, underscores and SQL fragments check that group names
 * and filter text reach the database only as bound values.
 */
#include "ArchiveTestUi.h"
#include "TestSupport.h"

#include "store/Archive.h"
#include "store/DbError.h"
#include "store/Groups.h"
#include "store/Query.h"
#include "store/SchemaBuilder.h"
#include "store/Settings.h"

#include <QtTest>

using namespace vk;

class TestGroups : public QObject {
    Q_OBJECT
    std::unique_ptr<vk::test::OpenedArchive> m_opened;

    Database &db() { return m_opened->db(); }

    void insertRow(const QString &table, const QString &group)
    {
        Query q(db());
        q.setSql(QStringLiteral("INSERT INTO %1 (%2, gruppo) VALUES ('riga', :g)")
                     .arg(table, table == "VLcon63" ? "ragsoc" : "id"));
        q.setText("g", group);
        q.exec();
    }

    int matches(const QString &table, char section, const QString &filterText)
    {
        const groups::Filter f(section, filterText);
        Query q(db());
        q.add(QStringLiteral("SELECT * FROM %1").arg(table));
        // WHERE 1 = 1 gives a clause that begins with AND something to follow.
        q.add(QStringLiteral("WHERE 1 = 1") + f.clause());
        // apply binds the value for the placeholder that clause() wrote.
        f.apply(q);
        q.open();
        return q.rowCount();
    }

private slots:
    // A new archive for each slot keeps groups and rows added in one test out of the next.
    void init() { m_opened = std::make_unique<vk::test::OpenedArchive>(); }
    void cleanup() { m_opened.reset(); }

    void fillReturnsTheSeeds()
    {
        // On a new archive each section lists exactly its seed groups; an unknown section letter
        // throws DbError.
        QCOMPARE(groups::fillContactGroups(db()), SchemaBuilder::seedGroups('C'));
        QCOMPARE(groups::fillNoteGroups(db()), SchemaBuilder::seedGroups('N'));
        QCOMPARE(groups::fillListGroups(db()), SchemaBuilder::seedGroups('L'));
        QVERIFY_THROWS_EXCEPTION(DbError, groups::names(db(), 'X'));
    }

    void addOncePerSection()
    {
        const QStringList tricky = {"Lavoro serale", "O'Brien \"capo\"", "50%_sconto", "a; DROP TABLE VLcat80; --",
                                    "Società è più", "\\barra"};
        for (const QString &name : tricky) {
            QVERIFY(groups::addGroupIfMissing(db(), 'C', name));
            QVERIFY(!groups::addGroupIfMissing(db(), 'C', name));
            // The name is still new in L because each section keeps its own names.
            QVERIFY(groups::addGroupIfMissing(db(), 'l', name)); // lower-case letter is the same section
            QVERIFY(groups::names(db(), 'C').contains(name));
            QCOMPARE(groups::names(db(), 'L').count(name), 1);
            QVERIFY(!groups::names(db(), 'N').contains(name));
        }
        // The group of empty name exists in every section already.
        QVERIFY(!groups::addGroupIfMissing(db(), 'N', QString()));
        QCOMPARE(groups::names(db(), 'N').count(QString()), 1);
        // Exact names: another case is another group.
        QVERIFY(groups::addGroupIfMissing(db(), 'C', "lavoro"));
    }

    void removeByExactNameKeepsRows()
    {
        groups::addGroupIfMissing(db(), 'C', "lavoro");
        groups::addGroupIfMissing(db(), 'N', "Lavoro");
        insertRow("VLcon63", "Lavoro");
        // Removal matches the exact name in one section only, so 'lavoro' in C and 'Lavoro' in N
        // stay; it returns the number removed, 1 and then 0.
        QCOMPARE(groups::removeGroup(db(), 'C', "Lavoro"), 1);
        QVERIFY(!groups::names(db(), 'C').contains("Lavoro"));
        QVERIFY(groups::names(db(), 'C').contains("lavoro"));
        QVERIFY(groups::names(db(), 'N').contains("Lavoro"));
        QCOMPARE(groups::removeGroup(db(), 'C', "Lavoro"), 0);
        // The contact keeps its group and the filter still finds it.
        QCOMPARE(matches("VLcon63", 'C', "Lavoro"), 1);

        // Exactly one removal shows that this quoted condition is matched as a literal name and
        // not as SQL.
        const QString tricky = "x' OR '1'='1";
        groups::addGroupIfMissing(db(), 'L', tricky);
        const int before = int(groups::names(db(), 'L').size());
        QCOMPARE(groups::removeGroup(db(), 'L', tricky), 1);
        QCOMPARE(groups::names(db(), 'L').size(), before - 1);

        // Adding the empty name was refused above, but removing it does drop that group.
        QCOMPARE(groups::removeGroup(db(), 'N', QString()), 1);
        QVERIFY(!groups::names(db(), 'N').contains(QString()));
    }

    void filterRule_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<char>("section");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("expected");
        // Rows of each table: "Lavoro", "lavoro serale", "Casa", "50% off",
        // "a_b", "Società", "[ VUOTO ]", and one without group.
        QTest::newRow("empty filter") << "VLcon63" << 'C' << "" << 8;
        // 'Lav' matches 'Lavoro' and 'lavoro serale' in any case, hence 2.
        QTest::newRow("substring any case") << "VLcon63" << 'C' << "Lav" << 2;
        QTest::newRow("upper case typed") << "VLnot80" << 'N' << "LAVORO" << 2;
        // '%' and '_' are escaped, so each one matches only the single name that contains it.
        QTest::newRow("percent is literal") << "VLcon63" << 'C' << "%" << 1;
        QTest::newRow("underscore is literal") << "VLtod63" << 'L' << "_" << 1;
        // Both cases of the accented name find 'Società', so the case folding covers non-ASCII
        // letters.
        QTest::newRow("accented letters") << "VLcon63" << 'C' << "società" << 1;
        QTest::newRow("accented letters in another case") << "VLcon63" << 'C' << "SOCIETÀ" << 1;
        QTest::newRow("quote") << "VLcon63" << 'C' << "'" << 0;
        // For notes, [ VUOTO ] becomes an IS NULL test, as the clause check below shows; to-do
        // filters treat the markers as plain text, so [ IS NULL ] finds nothing there.
        QTest::newRow("vuoto, contacts") << "VLcon63" << 'C' << "[ VUOTO ]" << 1;
        QTest::newRow("is null, notes") << "VLnot80" << 'N' << "[ IS NULL ]" << 1;
        QTest::newRow("vuoto, to-do is plain text") << "VLtod63" << 'L' << "[ VUOTO ]" << 1;
        QTest::newRow("is null, to-do is plain text") << "VLtod63" << 'L' << "[ IS NULL ]" << 0;
    }

    void filterRule()
    {
        QFETCH(QString, table);
        QFETCH(char, section);
        QFETCH(QString, filter);
        QFETCH(int, expected);
        // One row per name, the last with an empty group, gives the eight rows the data rows count
        // on.
        for (const char *g : {"Lavoro", "lavoro serale", "Casa", "50% off", "a_b", "Società", "[ VUOTO ]", ""})
            insertRow(table, g);
        QCOMPARE(matches(table, section, filter), expected);
    }

    void filterClauseBindsTheText()
    {
        const groups::Filter f('C', "x'); DROP TABLE VLcon63; --");
        // The text never enters the clause; it is bound as :gruppo_filtro and wrapped in % for a
        // substring match.
        QVERIFY(!f.clause().contains("DROP"));
        QVERIFY(f.clause().startsWith(" AND UPPER(gruppo) LIKE UPPER(:gruppo_filtro)"));
        QCOMPARE(f.paramValue(), QString("%x'); DROP TABLE VLcon63; --%"));
        QVERIFY(groups::Filter('N', "").isEmpty());
        QCOMPARE(groups::Filter('N', "[ VUOTO ]").clause(), QString(" AND gruppo IS NULL"));
        QCOMPARE(groups::containsPattern("5%_\\"), QString("%5\\%\\_\\\\%"));
        QCOMPARE(matches("VLcon63", 'C', "x'); DROP TABLE VLcon63; --"), 0);
        // The table still exists, so the text was not run as SQL.
        QVERIFY(db().tableExists("VLcon63"));
    }

    void lastFilterIsRemembered()
    {
        SettingsStore st(db());
        // Each section keeps its last filter, and the later empty write clears L's; the reopen
        // shows the values were stored in the archive.
        st.writeMemGroup(groups::Contacts, "[ VUOTO ]");
        st.writeMemGroup(groups::Notes, "Idee");
        st.writeMemGroup(groups::List, "Spesa");
        st.writeMemGroup(groups::List, QString()); // cleared
        m_opened->reopen();
        const Settings s = SettingsStore(db()).load();
        QCOMPARE(s.memGroup('C'), QString("[ VUOTO ]"));
        QCOMPARE(s.memGroup('N'), QString("Idee"));
        QCOMPARE(s.memGroup('L'), QString());
    }
};

QTEST_GUILESS_MAIN(TestGroups)
#include "tst_groups.moc"
