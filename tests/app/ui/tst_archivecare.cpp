#include "../../agenda/AgendaFixture.h"
#include "../../store/ArchiveTestUi.h"
#include "MessageRecorder.h"
#include "StandaloneShell.h"
#include "TestSupport.h"

#include "agenda/AgendaModel.h"
#include "agenda/DoneTracking.h"
#include "agenda/ui/TodaySection.h"
#include "app/OrganizerArchive.h"
#include "app/ui/MainWindow.h"
#include "platform/Clock.h"
#include "reminders/ui/ReminderPart.h"
#include "shell/AppState.h"
#include "store/Query.h"
#include "store/SafetyCopies.h"
#include "store/ui/ArchiveCarePart.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QtTest>

using namespace vk;

namespace {
bool alarmListHolds(ReminderPart &reminders, qint64 codimp)
{
    for (const ReminderRow &r : reminders.service().scheduler().rows())
        if (r.codimp == codimp)
            return true;
    return false;
}

// The state of a stand-alone part: an archive of the organizer.
struct Care {
    test::ProgramDir dir;
    test::RecordingArchiveUi ui;
    test::StandaloneShell shell;
    ManualClock clock{QDateTime(QDate(2026, 3, 10), QTime(9, 0))};
    std::unique_ptr<ArchiveCarePart> part;

    Care()
    {
        auto archive = organizer::makeArchive(ui);
        archive->open(dir.path());
        shell.state().workFolder = archive->workFolder();
        shell.state().setArchive(std::move(archive));
        part = std::make_unique<ArchiveCarePart>(shell, &clock);
    }
    Database &db() { return *shell.state().database(); }
    QString copyOf(const QDate &day) const
    {
        return safetycopy::folder(dir.workFolder()) + "/" + safetycopy::fileName(day);
    }
};
} // namespace

class TestArchiveCare : public QObject {
    Q_OBJECT
private slots:
    // velmora marks an appointment of today done while the organizer runs:
    // at the next tick the agenda shows it done and the alarm list no longer
    // holds it. Under an open dialog the lists wait for it to close. A few
    // seconds after the start-up the day's safety copy is there.
    void outsideChangesReachTheViews()
    {
        test::OpenedArchive archive;
        const QByteArray today = QDate::currentDate().toString(Qt::ISODate).toUtf8();
        test::addAppointment(archive.db(), {{"flag", "O"}, {"id", "Dentista"}, {"datefull", today.constData()},
                                            {"orario", "23:59"}});
        const QString workFolder = archive.archive->workFolder();
        archive.archive.reset();
        test::MessageRecorder boxes;
        MainWindow w;
        w.windowShown();
        auto *tab = qobject_cast<TodaySection *>(w.section(SecToday));
        auto *care = w.findChild<ArchiveCarePart *>();
        auto *reminders = w.findChild<ReminderPart *>();
        QVERIFY(tab && care && reminders);
        QCOMPARE(tab->model()->rowCount(), 1);
        const qint64 key = tab->model()->key(0);
        QVERIFY(alarmListHolds(*reminders, key));

        Database velmora(QStringLiteral("velmora"));
        velmora.setFilePath(workFolder + "/vkarc.abs");
        QDialog dialog(&w);
        dialog.setModal(true);
        dialog.show();
        DoneTracking::toggle(velmora, key, QDate::currentDate());
        care->tick();
        QVERIFY(!tab->model()->index(0, 0).data(AgendaModel::DoneRole).toBool());
        dialog.close();
        care->tick();
        QVERIFY(tab->model()->index(0, 0).data(AgendaModel::DoneRole).toBool());
        QVERIFY(!alarmListHolds(*reminders, key));
        // Nothing changed since: nothing is read again.
        const int before = tab->model()->rowCount();
        test::addAppointment(*w.state().database(), {{"flag", "O"}, {"id", "Mio"}, {"datefull", today.constData()}});
        care->tick();
        QCOMPARE(tab->model()->rowCount(), before);

        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(safetycopy::folder(workFolder) + "/"
                                               + safetycopy::fileName(QDate::currentDate())),
                                 ArchiveCarePart::StartDelayMs + 10000);
        care->waitForCheck();
        QCOMPARE(boxes.count(), 0);
    }

    // One copy a day: at start-up, then at the first tick of a new day.
    void dailyCopy()
    {
        Care c;
        test::MessageRecorder boxes;
        c.part->startCheckAndCopy();
        c.part->waitForCheck();
        QVERIFY(QFile::exists(c.copyOf(QDate(2026, 3, 10))));
        c.part->tick();
        QVERIFY(!c.part->checking());
        c.clock.set(QDateTime(QDate(2026, 3, 11), QTime(0, 0, 1)));
        c.part->tick();
        QVERIFY(c.part->checking());
        c.part->waitForCheck();
        QVERIFY(QFile::exists(c.copyOf(QDate(2026, 3, 11))));
        QCOMPARE(safetycopy::copies(c.dir.workFolder()).size(), 2);
        QCOMPARE(boxes.count(), 0);
    }

    // A damaged archive is reported with the way out (the newest safety
    // copy and how to restore it); no copy of it replaces the good ones.
    void damagedArchiveIsReportedWithTheWayOut()
    {
        Care c;
        test::MessageRecorder boxes;
        for (int i = 0; i < 2000; ++i)
            test::addAppointment(c.db(), {{"flag", "O"}, {"id", "Impegno con una descrizione lunga"},
                                          {"datefull", "2026-03-01"}});
        const QString yesterday = safetycopy::write(c.db(), c.dir.workFolder(), QDate(2026, 3, 9));
        Query q(c.db());
        q.setSql("SELECT rootpage FROM sqlite_master WHERE name = 'VLarc66_description'");
        q.open();
        const qint64 page = q.integer("rootpage");
        q.setSql("PRAGMA page_size");
        q.open();
        const qint64 size = q.valueAt(0, 0).toLongLong();
        {
            QFile f(c.db().filePath());
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.seek((page - 1) * size + 16));
            f.write(QByteArray(int(size) - 32, '\x5a'));
        }
        c.part->startCheckAndCopy();
        c.part->waitForCheck();
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.asked.last().kind, Messages::Kind::Warning);
        QVERIFY2(boxes.lastText().contains("danneggiato"), qPrintable(boxes.lastText()));
        QVERIFY(boxes.lastText().contains(QDir::toNativeSeparators(yesterday)));
        QVERIFY(boxes.lastText().contains("restore.abs"));
        QVERIFY(!QFile::exists(c.copyOf(QDate(2026, 3, 10))));
        // Told once a run.
        c.clock.set(QDateTime(QDate(2026, 3, 11), QTime(0, 0, 1)));
        c.part->tick();
        c.part->waitForCheck();
        QCOMPARE(boxes.count(), 1);
    }
};

QTEST_MAIN(TestArchiveCare)
#include "tst_archivecare.moc"
