/*
 * Checks TableCounters against a real archive built in a temporary directory: totals per kind
 * letter and the caption and side-text formats. initTestCase creates each schema table once, and
 * the slots share m_db in order, so later slots see earlier rows.
 */
#include "store/Database.h"
#include "store/Query.h"
#include "store/Schema.h"
#include "tools/TableCounters.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace vk;

class TestTableCounters : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Declared after m_dir, so the archive is destroyed before its directory is removed.
    Database m_db{QStringLiteral("COUNTERS")};

    void insert(const QString &sql, int times)
    {
        Query q(m_db);
        q.setSql(sql);
        for (int i = 0; i < times; ++i)
            q.exec();
    }

private slots:
    void initTestCase()
    {
        m_db.setFilePath(m_dir.filePath("vkarc.abs"));
        m_db.open();
        Query q(m_db);
        for (const schema::TableDef &t : schema::tables()) {
            q.setSql(schema::createStatement(t));
            q.exec();
        }
    }

    void emptyArchive()
    {
        for (const TableCounters::Counter &c : TableCounters::counters())
            QCOMPARE(TableCounters::total(m_db, c.kind), 0);
        QCOMPARE(TableCounters::caption(0, 0), QString("0   "));
        QCOMPARE(TableCounters::sideText('D', 0), QString("Deposito: 0"));
    }

    void countsPerKind()
    {
        insert("INSERT INTO VLarc66 (flag, id) VALUES ('O', 'a')", 3);
        insert("INSERT INTO VLarc66 (flag, id) VALUES ('W', 'b')", 2);
        insert("INSERT INTO VLcon63 (ragsoc) VALUES ('Rossi')", 4);
        // The VLshot80 row flagged 'O' counts as 'D', so the 'O' total stays 3.
        insert("INSERT INTO VLshot80 (flag, id) VALUES ('O', 'c')", 1);
        QCOMPARE(TableCounters::total(m_db, 'O'), 3);
        QCOMPARE(TableCounters::total(m_db, 'Y'), 0);
        QCOMPARE(TableCounters::total(m_db, 'W'), 2);
        QCOMPARE(TableCounters::total(m_db, 'C'), 4);
        QCOMPARE(TableCounters::total(m_db, 'D'), 1);
        QCOMPARE(TableCounters::total(m_db, 'Z'), 0);
    }

    void captions()
    {
        // The shown count appears only when it differs from the total.
        QCOMPARE(TableCounters::caption(3, 120), QString("3 / 120   "));
        QCOMPARE(TableCounters::caption(120, 120), QString("120   "));
        QCOMPARE(TableCounters::sideText('O', 120), QString("Giornalieri: 120"));
        QCOMPARE(TableCounters::sideText('L', 7), QString("Lista: 7"));
    }
};

QTEST_GUILESS_MAIN(TestTableCounters)
#include "tst_tablecounters.moc"
