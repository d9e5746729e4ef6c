/*
 * Checks SectionCounters against a real archive file in a temporary directory. initTestCase
 * creates every schema table once. The slots then share m_db in declaration order, so the rows
 * countsPerKind inserts are the ones updateAnnouncesTheTotal later counts (4 contacts, 1 'D' row).
 * Besides totals per kind letter, it checks the caption and side-text formats and the totalCounted
 * signal that update emits.
 */
#include "store/Database.h"
#include "store/Query.h"
#include "store/Schema.h"
#include "tools/SectionCounters.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace vk;

class TestSectionCounters : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    Database m_db{QStringLiteral("COUNTERS")};

    // Prepares the statement once and executes it the given number of times.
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
        for (const SectionCounters::Counter &c : SectionCounters::counters())
            QCOMPARE(SectionCounters::total(m_db, c.kind), 0);
        QCOMPARE(SectionCounters::caption(0, 0), QString("0   "));
        // With nothing stored, totals are 0 and texts still come out formatted.
        QCOMPARE(SectionCounters::sideText('D', 0), QString("Deposito: 0"));
    }

    void countsPerKind()
    {
        insert("INSERT INTO VLarc66 (flag, id) VALUES ('O', 'a')", 3);
        insert("INSERT INTO VLarc66 (flag, id) VALUES ('W', 'b')", 2);
        insert("INSERT INTO VLcon63 (ragsoc) VALUES ('Rossi')", 4);
        // Rows of VLshot80 with flag 'O' count under 'D' and add nothing to the 'O' total, which
        // stays 3.
        insert("INSERT INTO VLshot80 (flag, id) VALUES ('O', 'c')", 1);
        QCOMPARE(SectionCounters::total(m_db, 'O'), 3);
        QCOMPARE(SectionCounters::total(m_db, 'Y'), 0);
        QCOMPARE(SectionCounters::total(m_db, 'W'), 2);
        QCOMPARE(SectionCounters::total(m_db, 'C'), 4);
        QCOMPARE(SectionCounters::total(m_db, 'D'), 1);
        QCOMPARE(SectionCounters::total(m_db, 'Z'), 0);
    }

    void captions()
    {
        // The "shown / total" form appears only when the two differ; 120 of 120 shows the bare
        // total, with three trailing spaces either way.
        QCOMPARE(SectionCounters::caption(3, 120), QString("3 / 120   "));
        QCOMPARE(SectionCounters::caption(120, 120), QString("120   "));
        QCOMPARE(SectionCounters::sideText('O', 120), QString("Giornalieri: 120"));
        QCOMPARE(SectionCounters::sideText('L', 7), QString("Lista: 7"));
    }

    void updateAnnouncesTheTotal()
    {
        QSignalSpy spy(&SectionCounters::instance(), &SectionCounters::totalCounted);
        // Shown count 1 against the 4 contacts inserted earlier. Leaving out the shown count
        // returns an empty caption, but the total is still announced.
        QCOMPARE(SectionCounters::instance().update(m_db, 'C', 1), QString("1 / 4   "));
        QCOMPARE(SectionCounters::instance().update(m_db, 'D'), QString());
        QCOMPARE(spy.count(), 2);
        // Each signal carries the kind letter and then the total: 'C' with 4, then 'D' with 1.
        QCOMPARE(spy.at(0).at(0).value<QChar>(), QChar('C'));
        QCOMPARE(spy.at(0).at(1).toLongLong(), 4);
        QCOMPARE(spy.at(1).at(1).toLongLong(), 1);
    }
};

QTEST_GUILESS_MAIN(TestSectionCounters)
#include "tst_sectioncounters.moc"
