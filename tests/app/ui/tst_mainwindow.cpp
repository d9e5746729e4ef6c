/*
 * Tests the organizer's main window with Qt Test: start-up, tab layout and colours, sizing, tab
 * visibility, exit, start arguments, tray start, counters, list styling and option pages. Each
 * slot makes a test::ProgramDir, so every test starts from its own program folder, and a
 * MessageRecorder, which records the program's messages and supplies queued answers. Many slots
 * open a first window only to write settings or rows into its database, close it at the end of a
 * scope, and then start a second window that reads them. The helpers in the anonymous namespace
 * write one setting column, insert one-shot appointments, list one-shot ids and read a label by
 * object name.
 */
#include "MainWindowDriver.h"
#include "MessageRecorder.h"
#include "TestDesktop.h"
#include "TestSupport.h"

#include "app/ui/MainWindow.h"
#include "shell/ui/Section.h"
#include "app/ui/SectionTabBar.h"
#include "app/ui/SetupSection.h"
#include "app/ui/TabShowForm.h"
#include "app/ui/TitleBar.h"
#include "platform/ui/TrayIcon.h"
#include "platform/ui/TwoColumns.h"
#include "agenda/AgendaModel.h"
#include "agenda/AppointmentStore.h"
#include "agenda/SectionModel.h"
#include "agenda/ui/AppointmentDialog.h"
#include "agenda/ui/AppointmentFields.h"
#include "agenda/ui/AppointmentSection.h"
#include "agenda/ui/TodaySection.h"
#include "appearance/GridTheme.h"
#include "reminders/ui/ReminderOptions.h"
#include "store/Database.h"
#include "store/Query.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QMenu>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using namespace vk;

namespace {
// Writes one column of the settings table through the window's own database; the UPDATE has no
// WHERE, so every settings row gets the value. The tests write a setting and then start a new
// window, which reads the stored value.
void setSetting(MainWindow &w, const QString &column, const QVariant &value)
{
    // Needs a window whose database is already open: w.state().database() is dereferenced without
    // a check.
    Query q(*w.state().database());
    // The column name goes into the SQL text because a placeholder can bind only values, so
    // callers must pass a real column name.
    q.setSql(QStringLiteral("UPDATE VLset63 SET %1 = :v").arg(column));
    // An Int QVariant is bound as an integer (setSetting(w, "WinWidth", 500)); everything else
    // goes in as text ("5", "Y", "-").
    if (value.typeId() == QMetaType::Int)
        q.setInt(QStringLiteral("v"), value.toInt());
    else
        q.setText(QStringLiteral("v"), value.toString());
    q.exec();
}

// A part that refuses to let the program end, as the alarm question does on No.
class RefusingPart : public ShellPart {
public:
    // Counts each time the exit procedure asks this part and answers with allow, so a test can
    // first refuse the exit and then allow it.
    bool confirmExit() override
    {
        ++asked;
        return allow;
    }
    // Number of times confirmExit ran; the exit test expects 1 after one refused Escape.
    int asked = 0;
    // Starts false so the first exit request is refused.
    bool allow = false;
};
// Stores one one-shot appointment dated date, with the id string as its description, and returns
// what AppointmentStore::insert gives back. deleteAfter marks it for removal once its day has
// passed; the expiry test relies on this.
qint64 addOneShot(MainWindow &w, const QString &id, const QDate &date, bool deleteAfter = false)
{
    AppointmentDraft d;
    d.kind = Kind::OneShot;
    d.date = date;
    d.description = id;
    d.deleteAfter = deleteAfter;
    // The date is passed again as insert's second argument, so the appointment is stored for that
    // same day.
    return AppointmentStore(*w.state().database()).insert(d, date);
}

// Returns the id column of every row with flag 'O', sorted by id. The expiry test expects these
// ids to equal the descriptions given to addOneShot.
QStringList oneShotIds(MainWindow &w)
{
    Query q(*w.state().database());
    // ORDER BY id makes the list comparable: "Ieri da tenere" sorts before "Oggi da eliminare".
    q.setSql(QStringLiteral("SELECT id FROM VLarc66 WHERE flag = 'O' ORDER BY id"));
    q.open();
    QStringList ids;
    for (int r = 0; r < q.rowCount(); ++r)
        ids << q.valueAt(r, 0).toString();
    return ids;
}

// Returns the text of the QLabel with that object name. If no such label exists, it returns a
// marker that names it, so a failing QCOMPARE shows which label was missing and no null pointer is
// dereferenced.
QString labelText(MainWindow &w, const char *name)
{
    auto *l = w.findChild<QLabel *>(QString::fromLatin1(name));
    return l ? l->text() : QStringLiteral("(manca %1)").arg(QString::fromLatin1(name));
}
} // namespace

// Qt Test runs these private slots in the order they are declared, and each *_data slot feeds rows
// to the slot of the same name.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:

    // The report about a newly created archive comes once, at the first appearance; a later start
    // in the same folder finds the archive and stays silent.
    void firstStartShowsCreationReportOnce()
    {
        test::ProgramDir dir;
        test::MessageRecorder rec;
        {
            // Scoped so this window, and its hold on the archive, ends before the second start.
            MainWindow w;
            QVERIFY(!w.terminateRequested());
            QVERIFY(!w.isVisible());
            QCOMPARE(rec.count(), 0); // shown at the first appearance, not before
            // After the appearance, all three start-up flags are settled: the first show is no
            // longer pending, the window is not minimized and start-up has finished.
            test::comeForward(w);
            QVERIFY(w.isVisible());
            QCOMPARE(rec.count(), 1);
            QVERIFY(rec.lastText().contains(QStringLiteral("creato ex-novo")));
            QVERIFY(!w.state().flags.firstShowPending);
            QVERIFY(!w.state().flags.windowMinimized);
            QVERIFY(w.state().flags.startupFinished);
        }
        // Same ProgramDir, so the archive now exists and the count must stay at 1.
        MainWindow again;
        test::comeForward(again);
        QCOMPARE(rec.count(), 1);
    }

    // Another program holds the archive at start: the organizer says in
    // Italian that it is in use and tries again; it neither calls the
    // archive invalid nor ends.
    void busyArchiveAtStartIsWaitedFor()
    {
        test::ProgramDir dir;
        {
            test::MessageRecorder rec;
            // Creates the archive file and then closes it, so the holder below can open it.
            MainWindow first;
        }
        // Saved so the global busy timeout can be put back for the later tests.
        const int timeout = Database::busyTimeoutMs();
        // A 100 ms wait makes each open attempt against the locked file fail quickly.
        Database::setBusyTimeoutMs(100);
        Database holder(QStringLiteral("holder"));
        holder.setFilePath(dir.file("myarcs/vkarc.abs"));
        Query lock(holder);
        // An exclusive transaction on the archive file keeps it locked until the COMMIT in the
        // responder.
        lock.setSql(QStringLiteral("BEGIN EXCLUSIVE"));
        lock.exec();
        QStringList texts;
        // Replaces the message boxes: it collects each text and returns Answer{true, {}} for every
        // notice.
        Messages::setResponder([&](const Messages::Request &r) {
            texts << r.text;
            if (texts.size() == 2) {   // the second notice: the other program lets go
                Query end(holder);
                end.setSql(QStringLiteral("COMMIT"));
                end.exec();
            }
            // The window keeps trying after each notice; after the second one the lock is gone, so
            // exactly two notices are expected.
            return Messages::Answer{true, {}};
        });
        {
            MainWindow w;
            QVERIFY(!w.terminateRequested());
            QVERIFY(w.state().database() && w.state().database()->isOpen());
        }
        // Both globals are restored before any check, because a failing QCOMPARE returns early and
        // would leave them changed for the following tests.
        Messages::setResponder(nullptr);
        Database::setBusyTimeoutMs(timeout);
        QCOMPARE(texts.size(), 2);
        for (const QString &t : texts) {
            QVERIFY2(t.contains(QStringLiteral("in uso da un altro programma")), qPrintable(t));
            QVERIFY(!t.contains(QStringLiteral("non è un archivio valido")));
        }
    }

    void nineTabsInOrderWithTheirColours()
    {
        test::ProgramDir dir;
        test::MessageRecorder rec;
        MainWindow w;
        const QStringList captions{"Giornalieri", "Annuali", "Mensili", "Settimanali", "Impegni",
                                   "Contatti", "Note", "Lista", "Opzioni"};
        const QStringList names{"TabSheetShot", "TabSheetYEAR", "TabSheetMonth", "TabSheetWEEK", "TabSheetTODAY",
                                "TabSheetCONTACTS", "TabSheetNotes", "TabSheetToDo", "TabSheetSetup"};
        // Tab index and section index are the same thing, so caption i, page name i and colour i
        // all come from the same position.
        QCOMPARE(w.pages()->count(), 9);
        for (int i = 0; i < 9; ++i) {
            QCOMPARE(w.pages()->tabText(i), captions[i]);
            QCOMPARE(w.pages()->widget(i)->objectName(), names[i]);
            QCOMPARE(w.framePanel(i)->palette().color(QPalette::Window), SectionColours::standard().color(i));
        }
        // Owner drawing is on while all tabs are visible; the visibility test shows it off once a
        // tab is hidden.
        QVERIFY(w.tabBar()->ownerDraw());
        // The start section is the day agenda by default.
        QCOMPARE(w.activeSection(), int(SecToday));
        test::comeForward(w);
        // After the first appearance, the captions carry one space on each side.
        QCOMPARE(w.pages()->tabText(0), QStringLiteral(" Giornalieri "));
        // Changing tab paints title bar and window in the new section colour.
        w.setActiveSection(SecContacts);
        QCOMPARE(w.state().currentSection(), int(SecContacts));
        QCOMPARE(w.titleBar()->panel()->palette().color(QPalette::Window), SectionColours::standard().color(SecContacts));
        QCOMPARE(w.palette().color(QPalette::Window), SectionColours::standard().color(SecContacts));
    }

    // The stored size is applied as it is before the first appearance, then raised to at least
    // 670x592. "Dimensioni consigliate" is enabled only when the size differs from 670x592, and
    // "Fissa" shows the current size.
    void sizeRules()
    {
        test::ProgramDir dir;
        test::MessageRecorder rec;
        {
            MainWindow w;
            setSetting(w, "WinWidth", 500);
            setSetting(w, "WinHeight", 400);
        }
        MainWindow w;
        // 500x400 comes from the settings written by the first window.
        QCOMPARE(w.size(), QSize(500, 400)); // any size before the first appearance
        test::comeForward(w);
        QCOMPARE(w.size(), QSize(670, 592));
        w.resize(600, 500);
        // Asking for 600x500 is refused: neither side goes below the minimum.
        QVERIFY(w.width() >= 670 && w.height() >= 592);
        auto *def = w.findChild<QToolButton *>("SpeedButtonDimConsigliate");
        auto *fix = w.findChild<QToolButton *>("SpeedButtonFix");
        QVERIFY(def && fix);
        QVERIFY(!def->isEnabled());
        // One pixel wider than the recommended size is enough to enable the button, and the
        // "Fissa" caption follows at once.
        w.resize(671, 592);
        QVERIFY(def->isEnabled());
        QCOMPARE(fix->text(), QStringLiteral("Fissa 671 x 592"));
        def->click();
        QCOMPARE(w.size(), QSize(670, 592));
        QVERIFY(!def->isEnabled());

        // "Fissa" stores the size after the question.
        w.resize(700, 600);
        // A "No" to the question leaves the stored width at its earlier 500.
        rec.answers << false;
        fix->click();
        QCOMPARE(w.state().settings().winWidth, 500);
        // The second click has no queued "No", and it stores 700x600 with the state wsNormal.
        fix->click();
        QCOMPARE(rec.lastText(), QStringLiteral("Vuoi memorizzare le mie dimensioni correnti come dimensioni di default?"));
        QCOMPARE(w.state().settings().winWidth, 700);
        QCOMPARE(w.state().settings().winHeight, 600);
        QCOMPARE(w.state().settings().winStato, QStringLiteral("wsNormal"));
    }

    // Unticking a tab in "Schede visibili" only warns; the tab disappears at the next start, and a
    // hidden section cannot become active.
    void tabVisibilityAppliesAtNextStart()
    {
        test::ProgramDir dir;
        test::MessageRecorder rec;
        {
            MainWindow w;
            test::comeForward(w);
            TabShowForm form(w.state(), &w);
            QCOMPARE(form.title(), QStringLiteral("Schede visibili"));
            // Eight boxes, all ticked on a fresh archive; the options tab stays visible after the
            // restart.
            for (int i = 0; i < 8; ++i)
                QVERIFY(form.box(i)->isChecked());
            form.box(SecNotes)->setChecked(false);
            form.findChild<QToolButton *>("SpeedButtonUse")->click();
            QCOMPARE(rec.lastText(), QStringLiteral("Le modifiche avranno effetto al prossimo avvio del programma."));
            QVERIFY(w.pages()->isTabVisible(SecNotes)); // not before the next start
        }
        MainWindow w;
        QVERIFY(!w.pages()->isTabVisible(SecNotes));
        QVERIFY(w.pages()->isTabVisible(SecSetup));
        // With a tab hidden, the tab bar stops drawing its own tabs.
        QVERIFY(!w.tabBar()->ownerDraw());
        w.setActiveSection(SecNotes); // a hidden section is not activated
        QVERIFY(w.activeSection() != int(SecNotes));
    }

    // Each row gives the stored startab text, the section expected active after a restart, and
    // what startab holds afterwards.
    void startTab_data()
    {
        QTest::addColumn<QString>("startab");
        QTest::addColumn<int>("active");
        QTest::addColumn<QString>("stored");
        QTest::newRow("contacts") << "5" << int(SecContacts) << "5";
        QTest::newRow("options") << "8" << int(SecSetup) << "8";
        // "-" names no tab: the window opens the day agenda (section 4) and rewrites the setting
        // as "4".
        QTest::newRow("dash") << "-" << int(SecToday) << "4";
    }
    void startTab()
    {
        QFETCH(QString, startab);
        QFETCH(int, active);
        QFETCH(QString, stored);
        test::ProgramDir dir;
        test::MessageRecorder rec;
        {
            MainWindow w;
            setSetting(w, "startab", startab);
        }
        MainWindow w;
        QCOMPARE(w.activeSection(), active);
        QCOMPARE(w.state().settings().startab, stored);
    }

    // Escape on the title bar and the exit button run the same exit procedure, which asks every
    // added part; a refusal emits no terminated signal.
    void exitProcedureAsksThePartsAndCanBeRefused()
    {
        test::ProgramDir dir;
        test::MessageRecorder rec;
        MainWindow w;
        test::comeForward(w);
        RefusingPart part;
        w.addService(&part);
        QSignalSpy ended(&w, &MainWindow::terminated);
        // Refused, so the part was asked once and the window went on.
        QTest::keyClick(w.titleBar()->panel(), Qt::Key_Escape);
        QCOMPARE(part.asked, 1);
        QCOMPARE(ended.count(), 0);
        // After a refused exit, the tray's "Termina" action is still there and enabled.
        auto *termina = w.trayMenu()->findChild<QAction *>("Closevelmora1");
        QVERIFY(termina && termina->isEnabled());
        part.allow = true;
        w.titleBar()->exitButton()->click();
        QCOMPARE(ended.count(), 1);
    }

    // A start argument of "CONTROLLO" or "control" ends the program on a day with nothing due; a
    // fresh archive has no appointments, so any other argument leaves it running.
    void controlArgumentEndsOnAnEmptyDay_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<bool>("ends");
        QTest::newRow("CONTROLLO") << "CONTROLLO" << true;
        QTest::newRow("control lower case") << "control" << true;
        QTest::newRow("other") << "pippo" << false;
    }
    void controlArgumentEndsOnAnEmptyDay()
    {
        QFETCH(QString, argument);
        QFETCH(bool, ends);
        test::ProgramDir dir;
        test::MessageRecorder rec;
        // The first constructor argument is the list of start arguments.
        MainWindow w({argument});
        QCOMPARE(w.terminateRequested(), ends);
    }

    // A desktop with 8-bit colour depth triggers a question before start-up. "No" asks the program
    // to end, while "Yes" lets it run.
    void lowColourDepthAsksFirst()
    {
        test::ProgramDir dir;
        test::MessageRecorder rec;
        test::TestDesktop desktop;
        desktop.depth = 8;
        rec.answers << false;
        {
            // The fourth constructor argument replaces the real desktop with the test one.
            MainWindow w({}, nullptr, nullptr, &desktop);
            QVERIFY(w.terminateRequested());
            QVERIFY(rec.asked.first().text.startsWith(QStringLiteral("La corretta esecuzione di Velmora Organizer")));
        }
        rec.answers << true;
        {
            MainWindow w({}, nullptr, nullptr, &desktop);
            QVERIFY(!w.terminateRequested());
        }
    }

    // With minimized set to "Y" and a tray available, the first-show tick neither shows the window
    // nor arms the appear timer. Only a restore from the tray arms it, and its tick shows the
    // window.
    void startMinimizedStaysHiddenUntilClicked()
    {
        test::ProgramDir dir;
        test::MessageRecorder rec;
        test::TestDesktop desktop;
        desktop.tray = true;
        {
            MainWindow w;
            setSetting(w, "minimized", "Y");
        }
        MainWindow w({}, nullptr, nullptr, &desktop);
        w.firstShowTick();
        QVERIFY(!w.appearTimer().isActive());
        QVERIFY(!w.isVisible());
        // Picture 0 is the tray icon shown while the window stays hidden.
        QCOMPARE(w.tray()->picture(), 0);
        w.restoreFromTray();
        QVERIFY(w.appearTimer().isActive());
        w.appearTick();
        QVERIFY(w.isVisible());
    }

    // The window appears before the tabs not showing read their lists and
    // before the side counters count: once it has painted, every list and
    // counter holds the archive, and until then a counter shows no number
    // rather than a wrong one. A tab brought forward before that reads at
    // once; a start in the tray reads without showing the window.
    void listsAndCountersFollowTheWindow_data()
    {
        QTest::addColumn<QString>("start");
        QTest::newRow("window painted") << "painted";
        QTest::newRow("weekly tab chosen first") << "tab";
        QTest::newRow("started in the tray") << "tray";
    }
    // Rows are written straight into the archive, and the new window is then checked before and
    // after the lists are read, in three ways of starting.
    void listsAndCountersFollowTheWindow()
    {
        QFETCH(QString, start);
        test::ProgramDir dir;
        test::MessageRecorder rec;
        // For each list: its flag letter, the rows inserted, its section, the counter panel, the
        // side label and that label's prefix.
        const struct { char flag; int rows; int section; const char *panel; const char *label; QString side; } kinds[] = {
            {'O', 3, SecShot, "Panel_Count_Shot", "Label_Conteggio_Giornalieri", "Giornalieri: "},
            {'Y', 2, SecYear, "Panel_Count_Year", "Label_Conteggio_Annuali", "Annuali: "},
            {'M', 1, SecMonth, "Panel_Count_Month", "Label_Conteggio_Mensili", "Mensili: "},
            {'W', 4, SecWeek, "Panel_Count_Week", "Label_Conteggio_Settimanali", "Settimanali: "},
        };
        {
            MainWindow w;
            if (start == "tray")
                setSetting(w, "minimized", "Y");
            for (const auto &k : kinds)
                for (int i = 0; i < k.rows; ++i) {
                    Query q(*w.state().database());
                    // Minimal rows with a fixed date; ids come out as "O 0", "O 1", and so on.
                    q.setSql(QStringLiteral("INSERT INTO VLarc66 (flag, id, datefull) VALUES (:f, :id, '2026-03-10')"));
                    q.setText(QStringLiteral("f"), QString(QLatin1Char(k.flag)));
                    q.setText(QStringLiteral("id"), QStringLiteral("%1 %2").arg(k.flag).arg(i));
                    q.exec();
                }
        }
        test::TestDesktop desktop;
        desktop.tray = start == "tray";
        MainWindow w({}, nullptr, nullptr, &desktop);
        for (const auto &k : kinds) {
            const QString side = labelText(w, k.label);
            // Before reading, a side label may show just its prefix ("Annuali: ") or the right
            // number ("Annuali: 2"), never any other number.
            QVERIFY2(side == k.side || side == k.side + QString::number(k.rows), qPrintable(side));
        }
        if (start == "painted") {
            QVERIFY(test::comeForwardAndSettle(w));
        } else if (start == "tab") {
            w.setActiveSection(SecWeek);
            // Bringing the weekly tab forward reads its list at once, before the window appears: 4
            // rows.
            QCOMPARE(dynamic_cast<AppointmentSection *>(w.section(SecWeek))->model()->rowCount(), 4);
            QVERIFY(test::comeForwardAndSettle(w));
        } else {
            // In the tray case, the tick reads the lists and counters while the window stays
            // hidden.
            w.firstShowTick();
            QVERIFY(!w.isVisible());
        }
        for (const auto &k : kinds) {
            auto *section = dynamic_cast<AppointmentSection *>(w.section(k.section));
            QCOMPARE(section->model()->rowCount(), k.rows);
            // The section panel shows the count followed by three spaces, for example "3   ".
            QCOMPARE(labelText(w, k.panel), QStringLiteral("%1   ").arg(k.rows));
            QCOMPARE(labelText(w, k.label), k.side + QString::number(k.rows));
        }
        // Nothing was inserted into the deposit or the contacts, so both side counters read 0.
        QCOMPARE(labelText(w, "Label_Conteggio_Deposito"), QStringLiteral("Deposito: 0"));
        QCOMPARE(labelText(w, "Label_Conteggio_Contatti"), QStringLiteral("Contatti: 0"));
    }

    // "Elimina automaticamente" appointments whose day has passed go at
    // start-up and with "Aggiorna tutto"; today's and the others stay.
    void expiredAutoDeleteGoesAtStartAndOnRefresh()
    {
        // Three appointments: one due yesterday with automatic deletion, one due today with
        // automatic deletion, and one due yesterday without it. Only the first goes at the start.
        test::ProgramDir dir;
        test::MessageRecorder rec;
        const QDate today = QDate::currentDate();
        {
            MainWindow w;
            addOneShot(w, "Ieri da eliminare", today.addDays(-1), true);
            addOneShot(w, "Oggi da eliminare", today, true);
            addOneShot(w, "Ieri da tenere", today.addDays(-1));
        }
        MainWindow w;
        QVERIFY(test::comeForwardAndSettle(w));
        QCOMPARE(oneShotIds(w), (QStringList{"Ieri da tenere", "Oggi da eliminare"}));
        QCOMPARE(labelText(w, "Label_Conteggio_Giornalieri"), QStringLiteral("Giornalieri: 2"));
        QCOMPARE(dynamic_cast<AppointmentSection *>(w.section(SecShot))->model()->rowCount(), 2);
        // Added while the program runs and three days past, so only the refresh can remove it.
        addOneShot(w, "Scaduto nel frattempo", today.addDays(-3), true);
        QVERIFY(w.refreshAll());
        QCOMPARE(oneShotIds(w), (QStringList{"Ieri da tenere", "Oggi da eliminare"}));
    }

    // The side counters of "Inserimenti" and the section counters follow
    // every insert, duplicate and delete, and the deposit opened from the
    // agenda, whose grid no longer shows what went to the deposit.
    void countersFollowEveryChange()
    {
        test::ProgramDir dir;
        test::MessageRecorder rec;
        MainWindow w;
        QVERIFY(test::comeForwardAndSettle(w));
        QCOMPARE(labelText(w, "Label_Conteggio_Giornalieri"), QStringLiteral("Giornalieri: 0"));
        auto *shot = dynamic_cast<AppointmentSection *>(w.section(SecShot));
        // Each AppointmentDialog the window opens gets "Riunione" typed in and is submitted at
        // once, so the add button completes without user input.
        w.setDialogHook<AppointmentDialog>([](AppointmentDialog *d) {
            QTest::keyClicks(d->fields()->description(), QStringLiteral("Riunione"));
            d->insertAndClose();
        });
        w.setActiveSection(SecShot);
        shot->findChild<QToolButton *>("SpeedButtonadShot")->click();
        // Cleared so later dialogs are not filled in automatically.
        w.setDialogHook<AppointmentDialog>(nullptr);
        QCOMPARE(labelText(w, "Label_Conteggio_Giornalieri"), QStringLiteral("Giornalieri: 1"));
        QCOMPARE(labelText(w, "Panel_Count_Shot"), QStringLiteral("1   "));
        // Duplicating the date adds a second one-shot row: the count goes 1 to 2. Deleting brings
        // it back to 1.
        shot->findChild<QToolButton *>("SpeedButtonDateDupli")->click();
        QCOMPARE(labelText(w, "Label_Conteggio_Giornalieri"), QStringLiteral("Giornalieri: 2"));
        shot->findChild<QToolButton *>("SpeedButtonDelShot")->click();
        QCOMPARE(labelText(w, "Label_Conteggio_Giornalieri"), QStringLiteral("Giornalieri: 1"));
        QCOMPARE(labelText(w, "Panel_Count_Shot"), QStringLiteral("1   "));

        // The deposit from the agenda's side counter.
        w.setActiveSection(SecToday);
        auto *today = dynamic_cast<TodaySection *>(w.section(SecToday));
        // The remaining appointment appears in the day agenda as its single row.
        QCOMPARE(today->model()->rowCount(), 1);
        bool deposited = false;
        // Clicking the deposit label opens a modal form and blocks until it closes. This
        // zero-delay timer runs inside that modal loop: it presses "Deposita" and then closes the
        // form with Escape.
        QTimer::singleShot(0, [&] {
            QWidget *form = QApplication::activeModalWidget();
            QVERIFY(form);
            form->findChild<QToolButton *>("Btn_Deposita")->click();
            deposited = true;
            QTest::keyClick(form, Qt::Key_Escape);
        });
        QTest::mouseClick(w.findChild<QLabel *>("Label_Conteggio_Deposito"), Qt::LeftButton);
        // Confirms the modal form was reached; otherwise the timer found no form.
        QVERIFY(deposited);
        // Once deposited, the appointment leaves the agenda grid and the one-shot count, and the
        // deposit counts it.
        QCOMPARE(today->model()->rowCount(), 0);
        QCOMPARE(labelText(w, "panel_today_counter"), QStringLiteral("0   "));
        QCOMPARE(labelText(w, "Label_Conteggio_Deposito"), QStringLiteral("Deposito: 1"));
        QCOMPARE(labelText(w, "Label_Conteggio_Giornalieri"), QStringLiteral("Giornalieri: 0"));
    }

    // Every section list wears its section colour on its title row and its
    // note box, opens the context menu of the sections, and repaints in the
    // grid style chosen on the options page.
    void listsWearTheirSectionAndTheChosenStyle()
    {
        test::ProgramDir dir;
        test::MessageRecorder rec;
        MainWindow w;
        test::comeForward(w);
        const struct { int section; const char *grid; const char *memo; } lists[] = {
            {SecShot, "DBGrid_Shot", "DBMemoShot"}, {SecYear, "DBGrid_Year", "DBMemoYear"},
            {SecMonth, "DBGrid_Month", "DBMemoMonth"}, {SecWeek, "DBGrid_Week", "DBMemoWeek"},
            {SecToday, "DBGrid_Today", "DBMemoToday"}};
        // For each list, the header and the note box take the section colour, the note text is
        // black, and the custom context menu opens.
        for (const auto &l : lists) {
            auto *grid = w.findChild<QTableView *>(l.grid);
            auto *memo = w.findChild<QPlainTextEdit *>(l.memo);
            QVERIFY2(grid && memo, l.grid);
            const QColor colour = w.state().sectionColor(l.section);
            QCOMPARE(grid->horizontalHeader()->palette().color(QPalette::Button), colour);
            QCOMPARE(memo->palette().color(QPalette::Base), colour);
            // Black reads on every standard colour (the weekly blue too:
            // white would have less than 4.5:1 there).
            QCOMPARE(memo->palette().color(QPalette::Text), QColor(Qt::black));
            w.setActiveSection(l.section);
            QCOMPARE(grid->contextMenuPolicy(), Qt::CustomContextMenu);
            // The request signal is emitted directly instead of a right click; the tableMenu must
            // then show.
            emit grid->customContextMenuRequested(QPoint(5, 5));
            // Closed before the next list so each iteration starts without an open menu.
            QTRY_VERIFY(w.tableMenu()->isVisible());
            w.tableMenu()->close();
        }

        auto *style = w.findChild<QComboBox *>("ComboBox_Stile");
        QVERIFY(style);
        QCOMPARE(style->currentText(), QStringLiteral("colorate"));
        QSignalSpy repaint(&w.state(), &AppState::gridLookChanged);
        // setCurrentIndex does not emit activated, which the window listens to, so the signal is
        // emitted by hand.
        style->setCurrentIndex(1);
        emit style->activated(1);
        QCOMPARE(w.state().gridStyle(), GridStyle::Coloratissime);
        // One choice gives exactly one repaint signal.
        QCOMPARE(repaint.count(), 1);
        // A new start keeps the choice: the theme's line 22 holds it.
        {
            MainWindow again;
            test::comeForward(again);
            QCOMPARE(again.findChild<QComboBox *>("ComboBox_Stile")->currentText(), QStringLiteral("coloratissime"));
        }
        // Put back to "colorate" and checked again in the same way.
        style->setCurrentIndex(0);
        emit style->activated(0);
        QCOMPARE(w.state().gridStyle(), GridStyle::Colorate);
    }

    // "23:59" fits whole in the "Dalle" and "Alle" columns of every list, at
    // the default window size and after the theme's grid font grows.
    void timesFitTheirColumns()
    {
        test::ProgramDir dir;
        test::MessageRecorder rec;
        const QDate today = QDate::currentDate();
        {
            MainWindow w;
            // One appointment of each of the four kinds, all today from 23:59 to 23:59, so every
            // grid, the day agenda included, has a row to measure.
            for (Kind kind : {Kind::OneShot, Kind::Yearly, Kind::Monthly, Kind::Weekly}) {
                AppointmentDraft d;
                d.kind = kind;
                d.date = today;
                d.description = QStringLiteral("Tardi");
                d.timeFrom = d.timeTo = QStringLiteral("23:59");
                AppointmentStore(*w.state().database()).insert(d, today);
            }
        }
        MainWindow w;
        QVERIFY(test::comeForwardAndSettle(w));
        const char *grids[] = {"DBGrid_Today", "DBGrid_Shot", "DBGrid_Year", "DBGrid_Month", "DBGrid_Week"};
        // Pass 0 measures with the grid's own font, and pass 1 with the font made six points
        // larger.
        for (int pass = 0; pass < 2; ++pass) {
            for (const char *name : grids) {
                auto *grid = w.findChild<QTableView *>(name);
                QVERIFY2(grid, name);
                if (pass == 1) {
                    QFont big = grid->font();
                    big.setPointSize(big.pointSize() + 6);
                    grid->setFont(big);
                }
                QVERIFY2(grid->model()->rowCount() > 0, name);
                int timeColumns = 0;
                for (int c = 0; c < grid->model()->columnCount(); ++c) {
                    const QString title = grid->model()->headerData(c, Qt::Horizontal).toString();
                    if (title != "Dalle" && title != "Alle")
                        continue;
                    ++timeColumns;
                    const QModelIndex cell = grid->model()->index(0, c);
                    QCOMPARE(cell.data().toString(), QStringLiteral("23:59"));
                    // The time cells are centred horizontally.
                    QCOMPARE(cell.data(Qt::TextAlignmentRole).toInt() & Qt::AlignHCenter, int(Qt::AlignHCenter));
                    // The cells draw their text 3 pixels in from each side.
                    const int room = grid->columnWidth(c) - 6;
                    // For example, a column 40 pixels wide leaves 34; "23:59" must fit in that.
                    QVERIFY2(grid->fontMetrics().horizontalAdvance(cell.data().toString()) <= room,
                             qPrintable(QStringLiteral("%1 %2: %3 px").arg(name, title).arg(room)));
                }
                // Each grid must have both a "Dalle" and an "Alle" column.
                QVERIFY2(timeColumns == 2, name);
            }
        }
    }

    // The date patterns of the options page rewrite the list and their
    // samples.
    // Every box of the options page keeps narrow enough for two columns in
    // the smallest window (one wide box puts the whole page in one column).
    void optionsPageInTwoColumnsAtTheSmallestSize()
    {
        test::ProgramDir dir;
        test::MessageRecorder rec;
        MainWindow w;
        test::comeForward(w);
        // 670x592 is the smallest size the window allows after its first appearance.
        QCOMPARE(w.size(), QSize(670, 592));
        w.pages()->setCurrentIndex(SecSetup);
        auto *sync = w.findChild<QWidget *>("GroupBox_Sincronizzazione");
        QVERIFY(sync);
        // The sync group box sits directly in the TwoColumns widget of the options page.
        auto *columns = qobject_cast<TwoColumns *>(sync->parentWidget());
        QVERIFY(columns);
        // QTRY waits until the page change has made the columns visible.
        QTRY_VERIFY(columns->isVisible());
        QVERIFY(!columns->singleColumn());
    }

    // Picking a date pattern on the options page stores its text and index, updates the sample
    // label, and changes how a reloaded one-shot list shows its dates.
    void datePatternsOfTheOptions()
    {
        test::ProgramDir dir;
        test::MessageRecorder rec;
        MainWindow w;
        test::comeForward(w);
        addOneShot(w, "Cena", QDate(2026, 3, 5));
        auto *pattern = w.findChild<QComboBox *>("ComboBox_FormatoDataShot");
        QVERIFY(pattern);
        // The default one-shot pattern is "dddd d mmmm yyyy".
        QCOMPARE(pattern->currentText(), QStringLiteral("dddd d mmmm yyyy"));
        pattern->setCurrentIndex(2);
        emit pattern->activated(2);
        QCOMPARE(w.state().settings().dataShot, QStringLiteral("dd/mm/yyyy"));
        QCOMPARE(w.state().settings().dataShotIndex, 2);
        // The sample shows today in that pattern, which matches Qt's "dd/MM/yyyy".
        QCOMPARE(labelText(w, "Label_esempio_Full"), QDate::currentDate().toString("dd/MM/yyyy"));
        auto *shot = dynamic_cast<AppointmentSection *>(w.section(SecShot));
        // Reloaded so the stored row, 5 March 2026, shows as "05/03/2026".
        shot->reload();
        QCOMPARE(shot->model()->index(0, 0).data().toString(), QStringLiteral("05/03/2026"));
        // The yearly pattern keeps its own value, "d mmmm".
        QCOMPARE(w.findChild<QComboBox *>("ComboBox_FormatoDataYear")->currentText(), QStringLiteral("d mmmm"));
    }

    // Quitting with "Allarme a tempo" on asks its question once: the quit
    // that follows the answer closes the window without asking again, and
    // a "No" keeps the program as it was. (Last: the quit ends the event
    // loops of this test program.)
    void quittingAsksOnce()
    {
        test::ProgramDir dir;
        test::MessageRecorder rec;
        MainWindow w;
        test::comeForward(w);
        // A fresh archive has the timed alarm on, so each exit asks its question.
        QVERIFY(w.state().settings().timecheck);
        // As main() does: the decided exit quits the application, whose
        // quit closes every window.
        connect(&w, &MainWindow::terminated, qApp, [] {
            QEvent quit(QEvent::Quit);
            QCoreApplication::sendEvent(qApp, &quit);
        });
        // Drops the creation report so the counts below start at zero.
        rec.asked.clear(); // the creation report
        rec.answers = {false};
        w.titleBar()->exitButton()->click();
        // A "No" keeps the window visible after one question.
        QCOMPARE(rec.count(), 1);
        QVERIFY(w.isVisible());
        // The window manager's close is the same procedure: one question.
        rec.answers = {false};
        // Closing from the window manager runs the same procedure and asks the same single
        // question.
        w.close();
        QCOMPARE(rec.count(), 2);
        QVERIFY(w.isVisible());
        rec.answers = {true};
        w.titleBar()->exitButton()->click();
        // "Yes" ends the program: the Quit event closes the window without a fourth question.
        QCOMPARE(rec.count(), 3);
        QVERIFY(!w.isVisible());
    }
};

// Builds the application object and a main() that runs the slots above in order, which is why the
// quitting test comes last.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
