/*
 * Tests the SQL layer directly on files in a temporary directory. Database is checked for
 * creating, opening, table and column lookup, compact copies, locks and shared reads. Query is
 * checked for building statements piece by piece, binding named parameters, running several
 * statements as one script, moving over a result and reading cells by name or position, and scan()
 * with RowView. DbError is checked for the engine's text, the Italian plain message and the busy
 * flag. Several cases run statements without calling open() first and expect them to work.
 */
#include "TestSupport.h"
#include "store/Database.h"
#include "store/DbError.h"
#include "store/Query.h"
#include "store/RowView.h"
#include "store/Schema.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace vk;

// m_dir lives as long as the test object, so files made by earlier cases remain until the run
// ends.
class TestSqlEngine : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    QString dbPath(const QString &n) { return m_dir.filePath(n); }

private slots:
    void createOpenAndTables()
    {
        Database db;
        db.setFilePath(dbPath("a.abs"));
        // Setting the path alone creates no file; createFile() does.
        QVERIFY(!db.fileExists());
        QVERIFY(db.createFile());
        QVERIFY(db.fileExists());
        db.open();
        QVERIFY(!db.tableExists("VLarc66"));
        Query q(db);
        q.setSql(schema::createStatement(schema::table("VLarc66")));
        q.exec();
        // Table names are matched without regard to case.
        QVERIFY(db.tableExists("vlarc66"));
        // The schema's definition of VLarc66 gives nineteen columns.
        QCOMPARE(db.columns("VLarc66").size(), 19);
    }

    void emptyTextIsNullAndQuotesAreData()
    {
        Database db;
        db.setFilePath(dbPath("b.abs"));
        db.open();
        Query q(db);
        q.setSql("CREATE TABLE t (codt INTEGER PRIMARY KEY AUTOINCREMENT, id CHAR(50), d TEXT, f REAL, b INTEGER)");
        q.exec();
        // The first text is empty and is stored as NULL. The others carry quotes, LIKE wildcards,
        // a statement terminator and accented letters, all of which must be kept as plain data.
        const QStringList texts = {"", "O'Brien", "\"virgolette\"", "50% _x_", "a; DROP TABLE t; --", "perché Ù"};
        for (const QString &t : texts) {
            // clear() drops the previous statement and its bindings, and add() then appends the
            // statement piece by piece.
            q.clear();
            q.add("INSERT INTO t (id, d, f, b)").add("VALUES (:id, :d, :f, :b)");
            q.setText("id", t);
            q.setDate("d", QDate(2026, 3, 1));
            // A parameter name is accepted with or without its leading colon.
            q.setFloat(":f", 2.5);
            q.setBool("b", true);
            q.exec();
        }
        q.clear();
        q.setSql("SELECT * FROM t WHERE id IS NULL");
        q.open();
        // Only the row from the empty text is NULL, and it reads back as a null string.
        QCOMPARE(q.rowCount(), 1);
        QCOMPARE(q.text("ID"), QString());
        q.clear();
        q.add("SELECT *").add("FROM t").add("WHERE id = :id");
        // Every text except the empty one finds exactly its own row by equality.
        for (const QString &t : texts.mid(1)) {
            q.setText("id", t);
            q.open();
            QCOMPARE(q.rowCount(), 1);
            QCOMPARE(q.text("Id"), t);
            QCOMPARE(q.date("d"), QDate(2026, 3, 1));
            QCOMPARE(q.real("F"), 2.5);
            QVERIFY(q.boolean("b"));
        }
        QVERIFY(db.tableExists("t"));
    }

    void caseOfEveryLetter()
    {
        Database db;
        db.setFilePath(dbPath("u.abs"));
        Query q(db);
        // Accented letters must change case too, and LIKE must match them across case. UPPER(NULL)
        // stays NULL.
        q.setSql("SELECT UPPER(:a) AS u, LOWER(:b) AS l, UPPER(NULL) AS n, UPPER(:c) LIKE UPPER(:d) AS m");
        q.setText("a", "perché società");
        q.setText("b", "PERCHÉ SOCIETÀ");
        q.setText("c", "Società Cooperativa");
        q.setText("d", "%SOCIETÀ%");
        q.open();
        QCOMPARE(q.text("u"), QString("PERCHÉ SOCIETÀ"));
        QCOMPARE(q.text("l"), QString("perché società"));
        QVERIFY(q.isNull("n"));
        QCOMPARE(q.integer("m"), 1);
    }

    void navigation()
    {
        Database db;
        db.setFilePath(dbPath("c.abs"));
        Query q(db);
        q.setSql("SELECT 1 AS n UNION ALL SELECT 2 UNION ALL SELECT 3 ORDER BY 1");
        q.open();
        QCOMPARE(q.rowCount(), 3);
        QCOMPARE(q.fieldNames(), QStringList{"n"});
        QVERIFY(!q.eof());
        int sum = 0;
        while (!q.eof()) {
            sum += q.integer("N");
            q.next();
        }
        QCOMPARE(sum, 6);
        // setRow() counts from zero, so row 1 is the second row, where n is 2.
        q.setRow(1);
        QCOMPARE(q.integer("n"), 2);
        q.prior();
        QCOMPARE(q.integer("n"), 1);
        // Stepping back from the first row moves before it, and bof() turns true.
        q.prior();
        QVERIFY(q.bof());
        q.last();
        QCOMPARE(q.integer("n"), 3);
        // An unknown field name gives an invalid QVariant instead of throwing.
        QVERIFY(!q.value("missing").isValid());
    }

    void scriptIsAllOrNothing()
    {
        Database db;
        db.setFilePath(dbPath("d.abs"));
        Query q(db);
        q.setSql("CREATE TABLE a (x INTEGER); CREATE TABLE b (x INTEGER)");
        q.exec();
        // The third statement fails, and the two inserts before it must be undone as well. The
        // single binding of :v serves both of them.
        q.setSql("INSERT INTO a VALUES (:v); INSERT INTO b VALUES (:v); INSERT INTO nowhere VALUES (1)");
        q.setInt("v", 7);
        QVERIFY_THROWS_EXCEPTION(DbError, q.exec());
        q.clear();
        q.setSql("SELECT (SELECT count(*) FROM a) + (SELECT count(*) FROM b) AS n");
        q.open();
        // The count of 0 proves that nothing of the failed script remained.
        QCOMPARE(q.integer("n"), 0);
        q.clear();
        // A script that succeeds keeps all of its statements: b receives the row just put into a.
        q.setSql("INSERT INTO a VALUES (:v); INSERT INTO b SELECT * FROM a");
        q.setInt("v", 3);
        q.exec();
        q.clear();
        q.setSql("SELECT x FROM b");
        q.open();
        QCOMPARE(q.integer("x"), 3);
    }

    void notADatabaseIsRefusedAndKept()
    {
        const QString p = dbPath("bad.abs");
        QFile f(p);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 4096 bytes of 'x' are not a database. open() must throw and leave the file at its size,
        // neither overwritten nor truncated.
        f.write(QByteArray(4096, 'x'));
        f.close();
        Database db;
        db.setFilePath(p);
        QVERIFY_THROWS_EXCEPTION(DbError, db.open());
        QCOMPARE(QFileInfo(p).size(), qint64(4096));
    }

    void compactCopy()
    {
        Database db;
        db.setFilePath(dbPath("e.abs"));
        Query q(db);
        q.setSql("CREATE TABLE a (x TEXT)");
        q.exec();
        const QString target = dbPath("copy.abs");
        // The copy must be a database of its own, readable by a separate connection.
        db.compactCopyTo(target);
        Database copy("COPY");
        copy.setFilePath(target);
        QVERIFY(copy.tableExists("a"));

        // A copy that cannot be written says so in Italian, without the
        // engine's English text (the safety-copy warning shows it).
        try {
            // The directory "manca" does not exist, so the copy cannot be written.
            db.compactCopyTo(dbPath("manca/copy.abs"));
            QFAIL("no error");
        } catch (const DbError &e) {
            QVERIFY2(e.plainMessage().contains("Errore dell'archivio: "), qPrintable(e.plainMessage()));
            QVERIFY2(!e.plainMessage().contains("unable"), qPrintable(e.plainMessage()));
        }
        // An engine error: the organizer's report keeps the statement, the
        // plain message has neither it nor a line break.
        try {
            q.setSql("SELECT nulla FROM a");
            q.open();
            QFAIL("no error");
        } catch (const DbError &e) {
            QVERIFY(e.message().contains("SELECT nulla"));
            // A generic engine failure is reported with code 1, without the statement or the
            // engine's English text.
            QCOMPARE(e.plainMessage(), QString("Errore dell'archivio: operazione non riuscita (codice 1)."));
        }
    }

    void isoDates()
    {
        // The year is padded to four digits: year 9 becomes "0009".
        QCOMPARE(Query::isoDate(QDate(2026, 1, 5)), QString("2026-01-05"));
        QCOMPARE(Query::isoDate(QDate(9, 12, 31)), QString("0009-12-31"));
        // Negative years sort first as text: "-0300…" comes before "0001…" because '-' orders
        // before '0'.
        QVERIFY(Query::isoDate(QDate(-300, 1, 1)) < Query::isoDate(QDate(1, 1, 1)));
        QCOMPARE(Query::toDate(QString("-0300-01-01")), QDate(-300, 1, 1));
        QCOMPARE(Query::toDate(QString("2026-01-05")), QDate(2026, 1, 5));
        QVERIFY(!Query::toDate(QString("garbage")).isValid());
        // Read as the statements read stored dates: ASCII digits in place,
        // anything after the day ignored.
        QCOMPARE(Query::toDate(QString("2026-01-05 10:00")), QDate(2026, 1, 5));
        // Refused: a one-digit month, '/' as separator, a two-digit year, empty text, a lone sign,
        // and a letter in the day.
        for (const char *bad : {"2026-1-05", "2026/01/05", "26-01-05", "", "-", "2026-01-0x"})
            QVERIFY2(!Query::toDate(QString(bad)).isValid(), bad);
        // Only ASCII digits count, so the same date written in other digits is invalid.
        QVERIFY(!Query::toDate(QString::fromUtf8("٢٠٢٦-01-05")).isValid());
    }

    // scan() steps the engine itself: parameters bound as open() binds
    // them, NULL apart from empty text, dates read as toDate() reads them,
    // and the engine's errors thrown.
    // What a result set hands out is decided by what the engine holds in
    // each cell, whatever the column's declared type.
    void valuesByStorageClass_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("expected");
        QTest::addColumn<bool>("null");
        // 9007199254740993 is 2^53 + 1, which a double cannot hold exactly. The value must
        // therefore come back as qint64 without passing through floating point.
        QTest::newRow("integer") << "i" << int(QMetaType::LongLong) << QVariant(qint64(9007199254740993)) << false;
        QTest::newRow("real") << "r" << int(QMetaType::Double) << QVariant(2.5) << false;
        QTest::newRow("text") << "t" << int(QMetaType::QString) << QVariant(QString("perché")) << false;
        QTest::newRow("empty text") << "''" << int(QMetaType::QString) << QVariant(QString("")) << false;
        QTest::newRow("blob") << "b" << int(QMetaType::QByteArray) << QVariant(QByteArray("\0\xff", 2)) << false;
        // NULL arrives as a null QString, unlike the empty text in the row before.
        QTest::newRow("null") << "n" << int(QMetaType::QString) << QVariant(QString()) << true;
        // 'x' stays text in an INTEGER column, while 5 written to a TEXT column is stored as the
        // text "5".
        QTest::newRow("text in an integer column") << "ti" << int(QMetaType::QString) << QVariant(QString("x")) << false;
        QTest::newRow("number in a text column") << "it" << int(QMetaType::QString) << QVariant(QString("5")) << false;
        // A whole result of real arithmetic keeps the Double type.
        QTest::newRow("whole real") << "r * 2" << int(QMetaType::Double) << QVariant(5.0) << false;
        QTest::newRow("count") << "(SELECT count(*) FROM v)" << int(QMetaType::LongLong) << QVariant(qint64(1)) << false;
    }

    void valuesByStorageClass()
    {
        QFETCH(QString, expression);
        QFETCH(int, type);
        QFETCH(QVariant, expected);
        QFETCH(bool, null);
        Database db;
        db.setFilePath(dbPath("values.abs"));
        Query q(db);
        // Every data row reuses the same file, so IF NOT EXISTS and the DELETE leave exactly one
        // row each time.
        q.setSql("CREATE TABLE IF NOT EXISTS v (i INTEGER, r REAL, t TEXT, b BLOB, n TEXT, ti INTEGER, it TEXT)");
        q.exec();
        q.setSql("DELETE FROM v; INSERT INTO v VALUES (9007199254740993, 2.5, 'perché', x'00ff', NULL, 'x', 5)");
        q.exec();
        q.setSql("SELECT " + expression + " FROM v");
        q.open();
        const QVariant value = q.valueAt(0, 0);
        QCOMPARE(value.metaType().id(), type);
        QCOMPARE(value.isNull(), null);
        QCOMPARE(value, expected);
        // Without an alias the field name is the expression text itself.
        QCOMPARE(q.fieldNames(), QStringList{expression});
    }

    void rowCountsAndErrors()
    {
        Database db;
        db.setFilePath(dbPath("counts.abs"));
        Query q(db);
        q.setSql("CREATE TABLE c (id INTEGER PRIMARY KEY, x TEXT UNIQUE)");
        q.exec();
        // Before any insert, lastInsertId() is -1.
        QCOMPARE(q.lastInsertId(), -1);
        for (const char *x : {"a", "b", "c"}) {
            q.setSql("INSERT INTO c (x) VALUES (:x)");
            q.setText("x", x);
            q.exec();
        }
        QCOMPARE(q.lastInsertId(), 3);
        QCOMPARE(q.rowsAffected(), 1);
        q.setSql("UPDATE c SET x = x || '!' WHERE id >= :from");
        q.setInt("from", 2);
        q.exec();
        // The rows with ids 2 and 3 change, and an UPDATE leaves lastInsertId() at the last
        // insert.
        QCOMPARE(q.rowsAffected(), 2);
        QCOMPARE(q.lastInsertId(), 3);

        // The engine's words and the statement for the error report, a
        // sentence in Italian for a terminal.
        const QString insert = "INSERT INTO c (x) VALUES ('a')";
        q.setSql(insert);
        try {
            q.exec();
            QFAIL("a duplicate was accepted");
        } catch (const DbError &e) {
            // The message joins the engine's text and the driver's text, then the statement on a
            // new line.
            QCOMPARE(e.message(), "UNIQUE constraint failed: c.x Unable to fetch row\n" + insert);
            // A constraint failure is reported with code 19, and it is not a busy archive.
            QCOMPARE(e.plainMessage(), "Errore dell'archivio: la modifica viola un vincolo dell'archivio (codice 19).");
            QVERIFY(!e.busy());
        }
        q.setSql("SELECT missing FROM c");
        try {
            q.open();
            QFAIL("a wrong statement ran");
        } catch (const DbError &e) {
            QCOMPARE(e.message(), "no such column: missing Unable to execute statement\nSELECT missing FROM c");
            QCOMPARE(e.plainMessage(), "Errore dell'archivio: operazione non riuscita (codice 1).");
        }

        // Another program holding the write lock makes the archive busy.
        Database other;
        other.setFilePath(db.filePath());
        // other's open transaction holds the lock that late's write has to wait for.
        other.begin();
        const int wait = Database::busyTimeoutMs();
        // The timeout is a setting shared by every Database, so it is shortened for the wait and
        // put back by the guard however the case ends.
        Database::setBusyTimeoutMs(20);
        const auto restore = qScopeGuard([wait] { Database::setBusyTimeoutMs(wait); });
        Database late;
        late.setFilePath(db.filePath());
        Query blocked(late);
        blocked.setSql("DELETE FROM c");
        try {
            blocked.exec();
            QFAIL("a held archive was written");
        } catch (const DbError &e) {
            QVERIFY(e.busy());
            QCOMPARE(e.plainMessage(), DbError::busyText());
        }
        // Once the lock is released, the same statement runs and deletes all three rows.
        other.rollback();
        blocked.exec();
        QCOMPARE(blocked.rowsAffected(), 3);
    }

    // A shared read never swallows a write: whichever way it comes, the
    // write ends the read first, is committed on its own and leaves no lock
    // behind for another program.
    void sharedReadEndsAtTheFirstWrite_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("statement") << 0;
        QTest::newRow("transaction") << 1;
        QTest::newRow("engine") << 2;
    }

    void sharedReadEndsAtTheFirstWrite()
    {
        // 0 writes with exec(), 1 inside inTransaction(), 2 with test::execRaw().
        QFETCH(int, way);
        const QString path = dbPath(QStringLiteral("shared%1.abs").arg(way));
        {
            Database db;
            db.setFilePath(path);
            Query q(db);
            q.setSql("CREATE TABLE t (x INTEGER)");
            q.exec();
            db.beginSharedRead();
            QVERIFY(db.inSharedRead());
            q.setSql("SELECT count(*) FROM t");
            q.open();
            // A read inside the shared read keeps it open.
            QVERIFY(db.inSharedRead());
            q.setSql("INSERT INTO t VALUES (1)");
            if (way == 0)
                q.exec();
            else if (way == 1)
                inTransaction(db, [&] { q.exec(); });
            else
                test::execRaw(db, "INSERT INTO t VALUES (1)");
            // Any of the three writes ends the shared read before it runs.
            QVERIFY(!db.inSharedRead());

            const int wait = Database::busyTimeoutMs();
            Database::setBusyTimeoutMs(20);
            const auto restore = qScopeGuard([wait] { Database::setBusyTimeoutMs(wait); });
            Database other;
            other.setFilePath(path);
            // Another connection can take and release the lock within 20 ms, so db keeps no lock
            // after its write.
            other.begin();
            other.rollback();
            // db is destroyed with a new shared read open. The row counted afterwards shows the
            // write was committed on its own and not lost with that read.
            db.beginSharedRead();
        }
        Database again;
        again.setFilePath(path);
        Query count(again);
        count.setSql("SELECT count(*) AS n FROM t");
        count.open();
        QCOMPARE(count.integer("n"), 1);
    }

    void scanReadsRowsAsTheEngineHoldsThem()
    {
        Database db;
        db.setFilePath(dbPath("scan.abs"));
        db.open();
        Query q(db);
        q.setSql("CREATE TABLE t (n INTEGER, s TEXT, d TEXT)");
        q.exec();
        // The rows include NULL text, a date text that cannot be parsed, and a NULL date.
        q.setSql("INSERT INTO t VALUES (1, NULL, '2026-03-01'), (2, 'perché', 'mai'), (3, 'x', NULL)");
        q.exec();
        // Empty text and a date with a negative year.
        q.setSql("INSERT INTO t VALUES (4, '', '-0001-01-01')");
        q.exec();
        // :none is bound to NULL, so ":none IS NULL" holds and every row passes the filter,
        // including the one where s is "x".
        q.setSql("SELECT n, s, d FROM t WHERE n >= :from AND (s IS NULL OR s <> :not OR :none IS NULL) ORDER BY n");
        q.setInt("from", 1);
        q.setText("not", "x");
        q.setNull("none");
        QList<qint64> numbers;
        QStringList texts;
        QList<bool> nulls;
        QList<QDate> dates;
        // The reader is called once per row, in result order, and reads cells by position.
        q.scan([&](const RowView &row) {
            numbers << row.integer(0);
            texts << row.text(1);
            nulls << row.text(1).isNull();
            dates << row.date(2);
        });
        QCOMPARE(numbers, (QList<qint64>{1, 2, 3, 4}));
        // NULL reads as a null string, while '' reads as empty text that is not null, as the nulls
        // list tells apart.
        QCOMPARE(texts, (QStringList{QString(), "perché", "x", ""}));
        QCOMPARE(nulls, (QList<bool>{true, false, false, false}));
        // Unparseable and NULL dates give invalid QDate values, and '-0001-01-01' gives year -1.
        QCOMPARE(dates, (QList<QDate>{QDate(2026, 3, 1), QDate(), QDate(), QDate(-1, 1, 1)}));

        q.setSql("SELECT nothing FROM t");
        // An engine error while preparing throws DbError out of scan().
        QVERIFY_THROWS_EXCEPTION(DbError, q.scan([](const RowView &) {}));
        // A reader that throws leaves the statement finished: a pending
        // one would keep the table from being dropped.
        q.setSql("SELECT n FROM t");
        // The reader's own exception leaves scan() unchanged.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, q.scan([](const RowView &) { throw std::runtime_error("stop"); }));
        q.setSql("DROP TABLE t");
        q.exec();
        QVERIFY(!db.tableExists("t"));
    }
};

QTEST_GUILESS_MAIN(TestSqlEngine)
#include "tst_sqlengine.moc"
