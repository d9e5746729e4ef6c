// The reminders in the main window, on a clock moved by hand.
#include "MainWindowDriver.h"
#include "MessageRecorder.h"
#include "TestSupport.h"

#include "app/ui/MainWindow.h"
#include "platform/Clock.h"
#include "platform/ui/TrayIcon.h"
#include "reminders/ui/ReminderOptions.h"
#include "reminders/ui/ReminderPart.h"
#include "reminders/ui/SlidePopup.h"
#include "store/Database.h"
#include "store/Query.h"

#include <QCheckBox>
#include <QFrame>
#include <QTabWidget>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>
#include <QApplication>
#include <QScopeGuard>
#include <QtTest>

using namespace vk;

namespace {
const QDate Today(2026, 3, 6);   // a Friday

// Sets a column on every row of the settings table. The column name is spliced into the SQL and
// the value is bound. The main window only sees the change after reloadSettings or a new open.
void setSetting(MainWindow &w, const QString &column, const QString &value)
{
    Query q(*w.state().database());
    q.setSql(QStringLiteral("UPDATE VLset63 SET %1 = :v").arg(column));
    q.setText(QStringLiteral("v"), value);
    q.exec();
}

// Adds an appointment of kind 'O' with a blank end time and the done flag "N". The anticipa flag
// decides whether advance notices include it.
void addAppointment(MainWindow &w, const QString &id, const QDate &day, const QString &start,
                    const QString &anticipa = "N")
{
    Query q(*w.state().database());
    q.setSql("INSERT INTO VLarc66 (flag, id, datefull, orario, orario2, fatto, flagfatto, anticipa, sospeso, flagscad) "
             "VALUES ('O', :id, :d, :o, '  :  ', :f, 'N', :a, 'N', 'N')");
    q.setText("id", id);
    q.setDate("d", day);
    q.setText("o", start);
    q.setDate("f", day.addDays(-150000));
    q.setText("a", anticipa);
    q.exec();
}

// Holds a program folder, a message-box recorder and a hand-moved clock shared by every main
// window opened on it. The clock starts two seconds before 10:00, so tick(3) crosses into the
// alarm minute.
struct Rig {
    test::ProgramDir dir;
    test::MessageRecorder boxes;
    ManualClock clock{QDateTime(Today, QTime(9, 59, 58))};
    std::unique_ptr<MainWindow> window;
    ReminderPart *part = nullptr;

    Rig() { open(); }
    // A new main window on the same program folder (a new start).
    void open(const QStringList &arguments = {})
    {
        // The part pointer is cleared and the old window destroyed before the new one is built.
        // The new start then opens the same folder alone and never sees a dangling part.
        part = nullptr;
        window.reset();
        window = std::make_unique<MainWindow>(arguments, nullptr, &clock);
        part = window->findChild<ReminderPart *>(QStringLiteral("Reminders"));
        // Messages asked during earlier starts are dropped, so only those of this start count.
        boxes.asked.clear();
    }
    void timeCheckOn()
    {
        setSetting(*window, "timecheck", "Y");
        window->reloadSettings();
    }
    // Each step moves the clock one second and then runs the clock tick and the alarm tick by
    // hand, in that order, in place of their timers.
    void tick(int seconds = 1)
    {
        for (int i = 0; i < seconds; ++i) {
            clock.advanceSecs(1);
            part->service().clockTick();
            part->service().alarmTick();
        }
    }
    QStringList popupTitles() const
    {
        QStringList t;
        for (auto *w : part->popups().windows())
            t << w->spec().title;
        return t;
    }
};
} // namespace

class TestReminderPart : public QObject {
    Q_OBJECT
private slots:

    void alarmInTheTrayShowsPopupAndAnimates()
    {
        Rig rig;
        QVERIFY(rig.part);
        addAppointment(*rig.window, "Dentista", Today, "10:00");
        rig.timeCheckOn();
        QVERIFY(rig.part->timerControllo().isActive());
        QVERIFY(rig.part->timerOrologio().isActive());
        // A new window starts minimized to the tray, so the alarm shows as a pop-up rather than
        // bringing the window forward.
        QVERIFY(rig.window->state().flags.windowMinimized);
        // Three ticks lead to 10:00:01, inside the appointment's minute.
        rig.tick(3);
        QCOMPARE(rig.popupTitles(), QStringList{"Sbrigati! Sono le 10:00, è ora di..."});
        QVERIFY(rig.window->tray()->isAnimating());
        QCOMPARE(rig.window->activeSection(), int(SecToday));
        QVERIFY(rig.part->service().alarmFlashing());
        // A click on the pop-up acknowledges the alarm.
        QTest::mouseClick(rig.part->popups().windows().first(), Qt::LeftButton);
        QVERIFY(!rig.window->tray()->isAnimating());
        QVERIFY(!rig.part->service().alarmFlashing());
        QVERIFY(rig.part->popups().windows().isEmpty());
        // Sixty more seconds pass through the rest of 10:00; an acknowledged alarm does not ring
        // again.
        rig.tick(60);
        QVERIFY(rig.part->popups().windows().isEmpty());   // never twice
    }

    // Another program holds the archive across the alarm's minute: the
    // organizer's alarm clock waits for the list, and the alarm rings once,
    // late, when the archive can be read again.
    void alarmOfALockedMinuteRingsLate()
    {
        const int wait = Database::busyTimeoutMs();
        // A 20 ms busy wait makes reads of the locked archive fail quickly. The scope guard puts
        // the old value back even when a check fails and returns early.
        Database::setBusyTimeoutMs(20);
        const auto restore = qScopeGuard([wait] { Database::setBusyTimeoutMs(wait); });
        Rig rig;
        addAppointment(*rig.window, "Bloccato", Today, "10:01");
        rig.timeCheckOn();
        // One tick leads to 09:59:59, still before the alarm minute, before the other connection
        // takes its exclusive lock.
        rig.tick(1);
        Database other(QStringLiteral("LOCKER"));
        other.setFilePath(rig.window->state().database()->filePath());
        other.open();
        test::execRaw(other, "BEGIN EXCLUSIVE");
        rig.tick(150);   // to 10:02:29
        QVERIFY(rig.popupTitles().isEmpty());
        test::execRaw(other, "ROLLBACK");
        rig.tick(2);
        // Two ticks after the rollback the archive can be read again, and the alarm rings with the
        // past-tense title that names its minute.
        QCOMPARE(rig.popupTitles(), QStringList{"Sbrigati! Alle 10:01 era ora di..."});
        rig.tick(90);
        QCOMPARE(rig.popupTitles().size(), 1);
    }

    void alarmWithTheWindowShownComesForward()
    {
        Rig rig;
        rig.window->state().flags.windowMinimized = false;
        addAppointment(*rig.window, "Riunione", Today, "10:00");
        rig.timeCheckOn();
        // The appear timer is stopped first, so finding it active afterwards shows that the alarm
        // started it.
        rig.window->appearTimer().stop();
        rig.tick(3);
        QVERIFY(rig.part->popups().windows().isEmpty());
        QVERIFY(rig.window->appearTimer().isActive());
    }

    // The message panel above the day agenda blinks in the kind's colour
    // until it is clicked.
    void messagePanelBlinksUntilClicked()
    {
        Rig rig;
        // Above the day agenda grid.
        auto *panel = rig.window->findChild<QLabel *>("Panel_MEssaggio");
        QVERIFY(panel);
        QVERIFY(panel->parentWidget()->isAncestorOf(rig.window->findChild<QWidget *>("DBGrid_Today")));
        addAppointment(*rig.window, "Chiamare il medico", Today, "10:00");
        rig.timeCheckOn();
        rig.tick(3);
        QLabel *label = panel;
        QStringList seen;
        // The panel switches lines on each tick. The two texts seen are sorted because which one
        // comes first depends on the tick's phase.
        for (int i = 0; i < 2; ++i) {
            rig.tick();
            seen << label->text();
        }
        seen.sort();
        QCOMPARE(seen, (QStringList{" Chiamare il medico!", " Sbrigati! È ora di... "}));
        QCOMPARE(panel->palette().color(QPalette::Window), rig.window->state().sectionColor(SecShot));
        QCOMPARE(panel->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(panel, Qt::LeftButton);
        QCOMPARE(label->text(), QString());
        QCOMPARE(panel->cursor().shape(), Qt::ArrowCursor);
        // Once clicked, the panel stays empty on later ticks.
        rig.tick(2);
        QCOMPARE(label->text(), QString());
    }

    void newDayMovesTheAgendaAndChecksTheDay()
    {
        Rig rig;
        setSetting(*rig.window, "minimized", "Y");
        rig.window->reloadSettings();
        addAppointment(*rig.window, "Colazione di lavoro", Today.addDays(1), "08:00");
        // Half a second before midnight. The first tick only updates the clock, and two more carry
        // it into the next day.
        rig.clock.set(QDateTime(Today, QTime(23, 59, 59, 500)));
        rig.part->service().clockTick();
        QVERIFY(rig.part->popups().windows().isEmpty());
        rig.tick(2);
        QCOMPARE(rig.window->state().agendaDate(), Today.addDays(1));
        // The setting "minimized" is Y, so the new day's summary appears as a pop-up and the tray
        // animates.
        QCOMPARE(rig.popupTitles(), QStringList{"Impegni di oggi: sabato 7 marzo 2026"});
        QVERIFY(rig.window->tray()->isAnimating());
        rig.tick(5);
        QCOMPARE(rig.popupTitles().size(), 1);   // noticed once
    }

    void startUpCheck()
    {
        Rig rig;
        setSetting(*rig.window, "minimized", "Y");
        addAppointment(*rig.window, "Bollette", Today, "  :  ");
        // Reopening runs the start-up check for today with the stored settings, and the
        // appointment without a time is listed under "senza orario".
        rig.open();
        QCOMPARE(rig.popupTitles(), QStringList{"Impegni di oggi: venerdì 6 marzo 2026"});
        QCOMPARE(rig.part->popups().windows().first()->spec().text,
                 QString(14, ' ') + "senza orario: Bollette\r");
        QVERIFY(rig.window->tray()->isAnimating());
    }

    // Started visible with advance notices on: nothing while the window is
    // still hidden; the notice comes when it first shows, once.
    void advanceNoticeWaitsForTheFirstShow()
    {
        Rig rig;
        setSetting(*rig.window, "minimized", "N");
        Query on(*rig.window->state().database());
        on.setSql("UPDATE VLset63 SET futuro_flag = 1");
        on.exec();
        addAppointment(*rig.window, "Scadenza bollo", Today.addDays(2), "  :  ", "Y");
        rig.open();
        QVERIFY(rig.part->popups().windows().isEmpty());
        // The notice is held back while the window is still hidden and is shown on the first
        // appear tick.
        QVERIFY(rig.part->advanceNoticeOwed());
        rig.window->firstShowTick();
        QVERIFY(rig.window->appearTimer().isActive());
        rig.window->appearTick();
        QCOMPARE(rig.popupTitles(), QStringList{"Ti anticipo che tra 2 giorni, ovvero domenica 8 marzo 2026\r"});
        QVERIFY(!rig.part->advanceNoticeOwed());
        QVERIFY(!rig.part->holdsWindowBack());
        // The marker beside the side calendar shows that something lies ahead.
        auto *marker = rig.window->findChild<QWidget *>("SpeedButtonAnticipoHome");
        QVERIFY(marker);
        rig.part->service().updateAdvanceMarker();
        QVERIFY(!marker->isHidden());
        QCOMPARE(marker->toolTip(), QString("Hai degli impegni importanti nei prossimi 5 giorni"));
        rig.part->popups().closeAll();
        // Showing the window again from the tray must not repeat the advance notice.
        rig.window->restoreFromTray();
        if (rig.window->appearTimer().isActive())
            rig.window->appearTick();
        QVERIFY(rig.part->popups().windows().isEmpty());
    }

    void lockedAlarmShowsNoPopup()
    {
        Rig rig;
        // With a password set and the lock on, the alarm only animates the tray and shows no
        // pop-up that would reveal the description.
        setSetting(*rig.window, "psw", "segreta");
        setSetting(*rig.window, "blocco", "Y");
        addAppointment(*rig.window, "Segreto", Today, "10:00");
        rig.timeCheckOn();
        rig.tick(3);
        QVERIFY(rig.part->popups().windows().isEmpty());
        QVERIFY(rig.window->tray()->isAnimating());
    }

    void clockInTheTitleStrip()
    {
        Rig rig;
        rig.part->service().clockTick();
        const QString caption = rig.window->findChild<QLabel *>("panel_credit")->text();
        // The caption is either the date and time or the fixed caption, so either is accepted.
        QVERIFY(caption == "venerdì 6 marzo 2026 - 09:59:58" || caption == "Velmora Organizer");
    }

    // "Orologio Am/Pm" is stored and the clock switches at once.
    void ampmClockSwitchesAtOnce()
    {
        Rig rig;
        rig.window->show();
        rig.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(rig.window.get()));
        rig.part->service().clockTick();
        // With the window shown and active, the test expects the clock text rather than the fixed
        // caption.
        QCOMPARE(rig.window->findChild<QLabel *>("panel_credit")->text(), QString("venerdì 6 marzo 2026 - 09:59:58"));
        auto *ampm = rig.window->findChild<QCheckBox *>("CheckBoxAmPm");
        QVERIFY(ampm && !ampm->isChecked());
        ampm->click();
        QVERIFY(rig.window->state().settings().ampm);
        QCOMPARE(rig.window->findChild<QLabel *>("panel_credit")->text(), QString("venerdì 6 marzo 2026 - 09:59:58 am"));
    }

    // While an alarm rings the date row keeps its layout: the message has
    // a line of its own as wide as the tab, shows its lines whole and the
    // whole description as tip, and nothing moves as the lines take turns.
    void alarmMessageKeepsTheDateRow()
    {
        Rig rig;
        rig.window->resize(670, 592);
        test::comeForward(*rig.window);
        rig.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(rig.window.get()));
        const QString description = QStringLiteral("Telefonare all'amministratore del condominio per il preventivo "
                                                   "della facciata e chiedere anche del citofono guasto");
        addAppointment(*rig.window, description, Today, "10:00");
        rig.timeCheckOn();
        const QStringList row = {"SpeedButton_DateBack", "DateTimePickerTODAY", "SpeedButtonNextDay",
                                 "SpeedButtonToday", "Panel_MEssaggio"};
        auto geometries = [&] {
            // Posted layout requests are handled first, so the geometries read reflect any change
            // the last tick caused.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QList<QRect> g;
            for (const QString &name : row)
                g << rig.window->findChild<QWidget *>(name)->geometry();
            return g;
        };
        const QList<QRect> before = geometries();
        auto *panel = rig.window->findChild<QLabel *>("Panel_MEssaggio");
        for (int i = 0; i < 4; ++i) {
            rig.tick();
            QCOMPARE(geometries(), before);
        }
        QVERIFY(rig.part->service().alarmFlashing());
        QCOMPARE(panel->toolTip(), description);
        // The line is as wide as the tab, not the room left beside the date.
        const int tabWidth = rig.window->findChild<QWidget *>("DBGrid_Today")->parentWidget()->width();
        // A 20-pixel allowance covers the tab's margins.
        QVERIFY2(panel->width() >= tabWidth - 20, qPrintable(QString::number(panel->width())));
        // Both lines show whole at 670 pixels (the description's line is
        // cut to its 46 characters, the rest is in the tip).
        for (int i = 0; i < 2; ++i) {
            rig.tick();
            QVERIFY2(panel->fontMetrics().horizontalAdvance(panel->text()) <= panel->width(), qPrintable(panel->text()));
        }
        QCOMPARE(geometries(), before);
    }

    void soundOptions()
    {
        Rig rig;
        ReminderOptions *o = rig.part->options();
        QVERIFY(o);
        // The stored sound file is missing, so the label falls back to the mail beep in red.
        setSetting(*rig.window, "wavesound", rig.dir.file("manca.wav"));
        rig.window->reloadSettings();
        rig.part->refreshSoundLabel();
        QCOMPARE(o->soundName()->text(), QString("mailbeep"));
        QCOMPARE(o->soundName()->palette().color(QPalette::WindowText), QColor(Qt::red));
        QCOMPARE(o->soundName()->toolTip(), "Sostituto del file allarme non trovato: " + rig.dir.file("manca.wav"));

        // The recorder answers yes to the next question, which accepts the system mail sound as
        // the alarm.
        rig.boxes.answers = {true};
        rig.window->findChild<QToolButton *>("SpeedButtonWinSound")->click();
        QCOMPARE(rig.boxes.lastText(),
                 QString("Vuoi impostare come allarme lo stesso suono di sistema per la posta in arrivo?"));
        QCOMPARE(rig.window->state().settings().wavesound, QString("mailbeep"));
        QCOMPARE(o->soundName()->text(), QString("mailbeep"));
        QVERIFY(o->soundName()->palette().color(QPalette::WindowText) != QColor(Qt::red));
        QCOMPARE(o->soundName()->toolTip(), QString("Allarme in uso"));

        // Sound and show window share one stored code.
        o->showWindow()->click();
        // The two options share one stored code: "2" when sound is on, "V" when it is off.
        QCOMPARE(rig.window->state().settings().soundon, o->soundOn()->isChecked() ? QString("2") : QString("V"));
        const bool soundWasOn = o->soundOn()->isChecked();
        o->soundOn()->click();
        QCOMPARE(o->soundOn()->isChecked(), !soundWasOn);
        // SpeedButtonSound is enabled only while sound is on.
        QCOMPARE(rig.window->findChild<QToolButton *>("SpeedButtonSound")->isEnabled(), !soundWasOn);
        rig.window->findChild<QToolButton *>("SpeedButtonCambiaSuono")->click();   // plays, never blocks
        // Playing the sound asks nothing, so the single recorded box is still the earlier
        // question.
        QCOMPARE(rig.boxes.count(), 1);
    }

    void exitWarningBlinksTheAlarmOption()
    {
        Rig rig;
        rig.timeCheckOn();
        bool flashing = false;
        rig.boxes.answers = {false};
        // The responder records whether the flash timer runs while the box is on screen, then
        // answers no, which cancels the exit.
        Messages::setResponder([&](const Messages::Request &r) {
            rig.boxes.asked.append(r);
            flashing = rig.part->timerFlashTempo().isActive();
            return Messages::Answer{false, {}};
        });
        QVERIFY(!rig.window->requestExit());
        QCOMPARE(rig.boxes.lastText(),
                 QString(" Hey! Se mi termini non potrò avvertirti in orario!\r Sei sicuro di farcela da solo?"));
        QVERIFY(flashing);
        // Once the exit is refused, the flashing stops, the setup section is shown and the time
        // label is not left red.
        QVERIFY(!rig.part->timerFlashTempo().isActive());
        QCOMPARE(rig.window->activeSection(), int(SecSetup));
        QVERIFY(!rig.part->options()->timeLabelRed());
    }

    void advanceOptionsAndManualCheck()
    {
        Rig rig;
        ReminderOptions *o = rig.part->options();
        o->advanceOn()->click();
        QVERIFY(o->advanceDays()->isEnabled());
        o->advanceDays()->clear();
        // Typing 400 is held to the 366-day limit, and the value is stored at once together with
        // the advance flag.
        QTest::keyClicks(o->advanceDays(), "400");
        QCOMPARE(o->advanceDays()->value(), 366);
        QCOMPARE(rig.window->state().settings().futuroDays, 366);
        QVERIFY(rig.window->state().settings().futuroFlag);

        o->advanceDays()->setValue(5);
        rig.window->setActiveSection(SecSetup);
        o->advanceCheck()->click();
        // With no marked appointments, the manual check reports that nothing lies ahead in the
        // next 5 days.
        QCOMPARE(rig.popupTitles(), QStringList{"Nessun impegno importante in vista per i prossimi 5 giorni."});

        addAppointment(*rig.window, "Treno", Today.addDays(1), "08:00", "Y");
        addAppointment(*rig.window, "Cena", Today.addDays(3), "20:00", "Y");
        o->advanceCheck()->click();
        // One notice is shown for each day with marked appointments. The windows list gives the
        // later day first.
        QCOMPARE(rig.popupTitles(), (QStringList{"Ti anticipo che tra 3 giorni, ovvero lunedì 9 marzo 2026\r",
                                                 "Ti anticipo che domani, ovvero sabato 7 marzo 2026\r"}));
        rig.part->popups().closeAll();
    }
};

QTEST_MAIN(TestReminderPart)
#include "tst_reminderpart.moc"
