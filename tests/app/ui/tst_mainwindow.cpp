#include "MainWindowDriver.h"
#include "MessageRecorder.h"
#include "TestSupport.h"

#include "app/ui/MainWindow.h"
#include "shell/ui/Section.h"
#include "app/ui/SectionTabBar.h"
#include "app/ui/SetupSection.h"
#include "app/ui/TabShowForm.h"
#include "app/ui/TitleBar.h"
#include "platform/ScreenInfo.h"
#include "platform/ui/TrayIcon.h"
#include "store/Database.h"
#include "store/Query.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using namespace vk;

namespace {
void setSetting(MainWindow &w, const QString &column, const QVariant &value)
{
    Query q(*w.state().database());
    q.setSql(QStringLiteral("UPDATE VLset63 SET %1 = :v").arg(column));
    if (value.typeId() == QMetaType::Int)
        q.setInt(QStringLiteral("v"), value.toInt());
    else
        q.setText(QStringLiteral("v"), value.toString());
    q.exec();
}

// A part that refuses to let the program end, as the alarm question does on No.
class RefusingPart : public ShellPart {
public:
    bool confirmExit() override
    {
        ++asked;
        return allow;
    }
    int asked = 0;
    bool allow = false;
};
} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TrayIcon::setAvailableOverride(0); }

    void firstStartShowsCreationReportOnce()
    {
        test::ProgramDir dir;
        test::MessageRecorder rec;
        {
            MainWindow w;
            QVERIFY(!w.terminateRequested());
            QVERIFY(!w.isVisible());
            QCOMPARE(rec.count(), 0); // shown at the first appearance, not before
            test::comeForward(w);
            QVERIFY(w.isVisible());
            QCOMPARE(rec.count(), 1);
            QVERIFY(rec.lastText().contains(QStringLiteral("creato ex-novo")));
            QVERIFY(!w.state().flags.firstShowPending);
            QVERIFY(!w.state().flags.windowMinimized);
            QVERIFY(w.state().flags.startupFinished);
        }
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
            MainWindow first;
        }
        const int timeout = Database::busyTimeoutMs();
        Database::setBusyTimeoutMs(100);
        Database holder(QStringLiteral("holder"));
        holder.setFilePath(dir.file("myarcs/vkarc.abs"));
        Query lock(holder);
        lock.setSql(QStringLiteral("BEGIN EXCLUSIVE"));
        lock.exec();
        QStringList texts;
        Messages::setResponder([&](const Messages::Request &r) {
            texts << r.text;
            if (texts.size() == 2) {   // the second notice: the other program lets go
                Query end(holder);
                end.setSql(QStringLiteral("COMMIT"));
                end.exec();
            }
            return Messages::Answer{true, {}};
        });
        {
            MainWindow w;
            QVERIFY(!w.terminateRequested());
            QVERIFY(w.state().database() && w.state().database()->isOpen());
        }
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
        QCOMPARE(w.pages()->count(), 9);
        for (int i = 0; i < 9; ++i) {
            QCOMPARE(w.pages()->tabText(i), captions[i]);
            QCOMPARE(w.pages()->widget(i)->objectName(), names[i]);
            QCOMPARE(w.framePanel(i)->palette().color(QPalette::Window), SectionColours::standard().color(i));
        }
        QVERIFY(w.tabBar()->ownerDraw());
        // The start section is the day agenda by default.
        QCOMPARE(w.activeSection(), int(SecToday));
        test::comeForward(w);
        QCOMPARE(w.pages()->tabText(0), QStringLiteral(" Giornalieri "));
        // Changing tab paints title bar and window in the new section colour.
        w.setActiveSection(SecContacts);
        QCOMPARE(w.state().currentSection(), int(SecContacts));
        QCOMPARE(w.titleBar()->panel()->palette().color(QPalette::Window), SectionColours::standard().color(SecContacts));
        QCOMPARE(w.palette().color(QPalette::Window), SectionColours::standard().color(SecContacts));
    }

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
        QCOMPARE(w.size(), QSize(500, 400)); // any size before the first appearance
        test::comeForward(w);
        QCOMPARE(w.size(), QSize(670, 592));
        w.resize(600, 500);
        QVERIFY(w.width() >= 670 && w.height() >= 592);
        auto *def = w.findChild<QToolButton *>("SpeedButtonDimConsigliate");
        auto *fix = w.findChild<QToolButton *>("SpeedButtonFix");
        QVERIFY(def && fix);
        QVERIFY(!def->isEnabled());
        w.resize(671, 592);
        QVERIFY(def->isEnabled());
        QCOMPARE(fix->text(), QStringLiteral("Fissa 671 x 592"));
        def->click();
        QCOMPARE(w.size(), QSize(670, 592));
        QVERIFY(!def->isEnabled());

        // "Fissa" stores the size after the question.
        w.resize(700, 600);
        rec.answers << false;
        fix->click();
        QCOMPARE(w.state().settings().winWidth, 500);
        fix->click();
        QCOMPARE(rec.lastText(), QStringLiteral("Vuoi memorizzare le mie dimensioni correnti come dimensioni di default?"));
        QCOMPARE(w.state().settings().winWidth, 700);
        QCOMPARE(w.state().settings().winHeight, 600);
        QCOMPARE(w.state().settings().winStato, QStringLiteral("wsNormal"));
    }

    void tabVisibilityAppliesAtNextStart()
    {
        test::ProgramDir dir;
        test::MessageRecorder rec;
        {
            MainWindow w;
            test::comeForward(w);
            TabShowForm form(w.state(), &w);
            QCOMPARE(form.title(), QStringLiteral("Schede visibili"));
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
        QVERIFY(!w.tabBar()->ownerDraw());
        w.setActiveSection(SecNotes); // a hidden section is not activated
        QVERIFY(w.activeSection() != int(SecNotes));
    }

    void startTab_data()
    {
        QTest::addColumn<QString>("startab");
        QTest::addColumn<int>("active");
        QTest::addColumn<QString>("stored");
        QTest::newRow("contacts") << "5" << int(SecContacts) << "5";
        QTest::newRow("options") << "8" << int(SecSetup) << "8";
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

    void exitProcedureAsksThePartsAndCanBeRefused()
    {
        test::ProgramDir dir;
        test::MessageRecorder rec;
        MainWindow w;
        test::comeForward(w);
        RefusingPart part;
        w.addService(&part);
        QSignalSpy ended(&w, &MainWindow::terminated);
        QTest::keyClick(w.titleBar()->panel(), Qt::Key_Escape);
        QCOMPARE(part.asked, 1);
        QCOMPARE(ended.count(), 0);
        auto *termina = w.trayMenu()->findChild<QAction *>("Closevelmora1");
        QVERIFY(termina && termina->isEnabled());
        part.allow = true;
        w.titleBar()->exitButton()->click();
        QCOMPARE(ended.count(), 1);
    }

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
        MainWindow w({argument});
        QCOMPARE(w.terminateRequested(), ends);
    }

    void lowColourDepthAsksFirst()
    {
        test::ProgramDir dir;
        test::MessageRecorder rec;
        screeninfo::setColourDepthOverride(8);
        rec.answers << false;
        {
            MainWindow w;
            QVERIFY(w.terminateRequested());
            QVERIFY(rec.asked.first().text.startsWith(QStringLiteral("La corretta esecuzione di Velmora Organizer")));
        }
        rec.answers << true;
        {
            MainWindow w;
            QVERIFY(!w.terminateRequested());
        }
        screeninfo::setColourDepthOverride(0);
    }

    void startMinimizedStaysHiddenUntilClicked()
    {
        test::ProgramDir dir;
        test::MessageRecorder rec;
        TrayIcon::setAvailableOverride(1);
        {
            MainWindow w;
            setSetting(w, "minimized", "Y");
        }
        MainWindow w;
        w.firstShowTick();
        QVERIFY(!w.appearTimer().isActive());
        QVERIFY(!w.isVisible());
        QCOMPARE(w.tray()->picture(), 0);
        w.restoreFromTray();
        QVERIFY(w.appearTimer().isActive());
        w.appearTick();
        QVERIFY(w.isVisible());
        TrayIcon::setAvailableOverride(0);
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
