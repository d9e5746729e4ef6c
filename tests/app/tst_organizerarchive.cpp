#include "../store/ArchiveTestUi.h"
#include "TestSupport.h"

#include "agenda/AgendaIndexes.h"
#include "contacts/ContactIndexes.h"
#include "app/OrganizerArchive.h"
#include "store/Archive.h"
#include "store/Database.h"
#include "store/Query.h"

#include <QDir>
#include <QtTest>

using namespace vk;

namespace {
// The names of the indexes of VLarc66 and VLcon63 in the database file.
QStringList indexesOf(Database &db)
{
    Query q(db);
    q.setSql("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name IN ('VLarc66', 'VLcon63') AND sql IS NOT NULL "
             "ORDER BY name");
    q.open();
    QStringList names;
    for (int r = 0; r < q.rowCount(); ++r)
        names << q.valueAt(r, 0).toString();
    return names;
}
} // namespace

// The store builds its tables alone; the archive the organizer and velmora
// open also carries the agenda's and the address book's indexes.
class TestOrganizerArchive : public QObject {
    Q_OBJECT
private slots:
    void bothProgramsOpenTheArchiveWithTheAgendaIndexes()
    {
        const int expected = int(AgendaIndexes::statements().size() + contactindexes::statements().size());
        {
            test::ProgramDir pd;
            test::RecordingArchiveUi ui;
            Archive plain(ui);
            QVERIFY(plain.open(pd.path()));
            QVERIFY(indexesOf(plain.database()).isEmpty());
        }
        {
            test::ProgramDir pd;
            test::RecordingArchiveUi ui;
            auto archive = organizer::makeArchive(ui);
            QVERIFY(archive->open(pd.path()));
            QCOMPARE(indexesOf(archive->database()).size(), expected);
        }
        test::ProgramDir pd;
        const QString dir = pd.file("dati");
        QVERIFY(QDir().mkpath(dir));
        QCOMPARE(test::runCli({"--workdir", dir, "status"}, pd.path()).exitCode, 0);
        test::RecordingArchiveUi ui;
        Archive reopened(ui);
        reopened.openIn(dir, pd.path());
        QCOMPARE(indexesOf(reopened.database()).size(), expected);
    }

    // The number written down for the layout is the one its texts give: a
    // layout changed without it would never reach the archives built before.
    void theWrittenDownLayoutIsTheLayouts()
    {
        test::RecordingArchiveUi ui;
        const auto archive = organizer::makeArchive(ui);
        QVERIFY2(archive->layoutVersion() == organizer::RecordedLayout,
                 qPrintable(QStringLiteral("the layout changed: set RecordedLayout to 0x%1")
                                .arg(archive->layoutVersion(), 0, 16)));
    }

    // An archive that records the layout of this program is opened without
    // looking at its tables and indexes; any other number builds it again.
    void theRecordedLayoutSparesTheBuild()
    {
        test::ProgramDir pd;
        test::RecordingArchiveUi ui;
        auto dropDayIndex = [](Database &db) {
            Query q(db);
            q.setSql("DROP INDEX VLarc66_day");
            q.exec();
        };
        {
            auto archive = organizer::makeArchive(ui);
            QVERIFY(archive->open(pd.path()));
            QVERIFY(archive->layoutVersion() != 0);
            QCOMPARE(archive->database().userVersion(), archive->layoutVersion());
            dropDayIndex(archive->database());
        }
        {
            auto archive = organizer::makeArchive(ui);
            QVERIFY(archive->open(pd.path()));
            QVERIFY(!indexesOf(archive->database()).contains("VLarc66_day"));
            archive->database().setUserVersion(archive->layoutVersion() - 1);
        }
        auto archive = organizer::makeArchive(ui);
        QVERIFY(archive->open(pd.path()));
        QVERIFY(indexesOf(archive->database()).contains("VLarc66_day"));
        QCOMPARE(archive->database().userVersion(), archive->layoutVersion());
    }

    // Weekly and yearly rows an older version wrote under German are
    // converted once to the storage form, after a copy is kept aside; the
    // rows already in it, and a weekday that is no name at all, stay.
    void rowsOfAnotherLanguageAreConvertedOnce()
    {
        test::ProgramDir pd;
        test::RecordingArchiveUi ui;
        auto insert = [](Database &db, const QString &flag, const QString &dayofweek, const QString &data) {
            Query q(db);
            q.setSql("INSERT INTO VLarc66 (flag, id, datefull, dayofweek, data) VALUES (:flag, :flag, '2026-05-07', :dow, :data)");
            q.setText("flag", flag);
            q.setText("dow", dayofweek);
            q.setText("data", data);
            q.exec();
        };
        {
            auto archive = organizer::makeArchive(ui);
            QVERIFY(archive->open(pd.path()));
            Database &db = archive->database();
            insert(db, "W", "Donnerstag", QString());
            insert(db, "W", "giovedì", QString());
            insert(db, "Y", QString(), "05.07");
            insert(db, "Y", QString(), "05/07");
            insert(db, "O", "X", QString());
            db.setUserVersion(1);   // as an older version left it
        }
        QVERIFY(ui.warnings.isEmpty());
        auto archive = organizer::makeArchive(ui);
        QVERIFY(archive->open(pd.path()));
        Query q(archive->database());
        q.setSql("SELECT flag, coalesce(dayofweek, ''), coalesce(data, '') FROM VLarc66 ORDER BY codimp");
        q.open();
        QStringList rows;
        for (int r = 0; r < q.rowCount(); ++r)
            rows << QStringList{q.valueAt(r, 0).toString(), q.valueAt(r, 1).toString(), q.valueAt(r, 2).toString()}.join('|');
        QCOMPARE(rows, (QStringList{"W|giovedì|", "W|giovedì|", "Y||05/07", "Y||05/07", "O|X|"}));
        QCOMPARE(ui.warnings.size(), 1);
        QVERIFY(ui.warnings.first().contains("2 appuntamenti"));
        const QStringList aside = QDir(pd.workFolder()).entryList({"vkarc-*-prima-della-conversione.abs"});
        QCOMPARE(aside.size(), 1);
        QVERIFY(ui.warnings.first().contains(aside.first()));
        // Once: the next opening finds nothing to convert and keeps no copy.
        archive.reset();
        auto again = organizer::makeArchive(ui);
        QVERIFY(again->open(pd.path()));
        QCOMPARE(ui.warnings.size(), 1);
        QCOMPARE(QDir(pd.workFolder()).entryList({"vkarc-*-prima-della-conversione.abs"}).size(), 1);
    }
};

QTEST_MAIN(TestOrganizerArchive)
#include "tst_organizerarchive.moc"
