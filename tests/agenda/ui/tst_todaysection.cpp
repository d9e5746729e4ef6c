/*
 * Widget tests for TodaySection, the agenda's day view, driven through its named buttons, combo
 * boxes and labels. Each test builds an Env, which opens a fresh archive, gives it to the shared
 * AppState, reads the settings, and then creates, hooks and shows the tab. Appointments are
 * inserted straight into the database, and moving the tab to a date reloads its rows. Requests the
 * tab sends to other sections are caught with RequestLog and message boxes with MessageRecorder,
 * so no real section or dialog is needed. The last test runs the tab inside MainWindow.
 */
#include "../AgendaFixture.h"
#include "../../store/ArchiveTestUi.h"
#include "MessageRecorder.h"
#include "StandaloneShell.h"
#include "TestSupport.h"

#include "agenda/AgendaModel.h"
#include "agenda/AgendaRequests.h"
#include "contacts/ContactRequests.h"
#include "agenda/DayFilter.h"
#include "agenda/ui/AgendaSidePanel.h"
#include "agenda/ui/AppointmentSection.h"
#include "agenda/ui/BusyDayCalendar.h"
#include "agenda/ui/InsertCounters.h"
#include "agenda/ui/TodaySection.h"
#include "app/OrganizerArchive.h"
#include "app/ui/MainWindow.h"
#include "platform/Clock.h"
#include "shell/AppState.h"
#include "store/Query.h"
#include "store/Settings.h"
#include "tools/ui/MoonWidget.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace vk;

namespace {

// A fresh archive with the settings row, the shared state and the tab.
struct Env {
    // The directory whose path the archive is opened in.
    test::ProgramDir dir;
    test::RecordingArchiveUi ui;
    test::StandaloneShell shell;
    // Bound from shell during construction, so it must stay declared after shell: members are
    // initialised in declaration order.
    AppState &state = shell.state();
    std::unique_ptr<TodaySection> tab;

    // The archive is in the state and the settings are read before the tab exists. The tab is
    // hooked into the shell and its model checked before settingsLoaded, then shown at a fixed
    // size, so the grid and calendar geometry are the same in every test.
    Env()
    {
        auto archive = organizer::makeArchive(ui);
        archive->open(dir.path());
        state.setArchive(std::move(archive));
        state.readSettings();
        tab = std::make_unique<TodaySection>(shell);
        shell.hooked << tab.get();
        test::checkModel(tab->model());
        tab->settingsLoaded();
        tab->resize(900, 620);
        tab->show();
    }
    Database &db() { return *state.database(); }
    // Looks up a child of the tab by object name. A missing name aborts the run with qFatal
    // instead of returning null, so a renamed control fails loudly.
    template <typename T> T *find(const char *name) const
    {
        T *w = tab->findChild<T *>(QString::fromLatin1(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    void click(const char *button) { QTest::mouseClick(find<QToolButton>(button), Qt::LeftButton); }
    QString counter() const { return find<QLabel>("panel_today_counter")->text(); }
    // Reads the "id" field of each model row in row order; the tests put each appointment's
    // description there.
    QStringList descriptions() const
    {
        QStringList l;
        for (int r = 0; r < tab->model()->rowCount(); ++r)
            l << tab->model()->field(r, "id");
        return l;
    }
    BusyDayCalendar *calendar() const { return tab->sidePanel()->calendar(); }
};

// Buttons that act on the selected row, and so must be disabled when the day has no rows.
const char *const RowButtons[] = {"SpeedButtonPrintToday", "SpeedButtonFollowToday", "SpeedButtonModToday",
                                  "SpeedButtonDelToday",   "SpeedButtonEportToday",  "SpeedButtonSvoltoToday"};

} // namespace

class TestTodaySection : public QObject {
    Q_OBJECT
private slots:
    void emptyDayDisablesRowButtons()
    {
        Env env;
        // 10 March has no appointments yet, so the counter shows zero and every row button, plus
        // the attachment button, is off.
        env.tab->goToDate(QDate(2026, 3, 10));
        QCOMPARE(env.counter(), QString("0   "));
        for (const char *b : RowButtons)
            QVERIFY2(!env.find<QToolButton>(b)->isEnabled(), b);
        QVERIFY(!env.find<QToolButton>("SpeedButtonAllegatoToday")->isEnabled());
        // The new row appears only after refreshAgenda reruns the query; the counter text keeps
        // its trailing spaces.
        test::addAppointment(env.db(), {{"flag", "O"}, {"id", "Dentista"}, {"datefull", "2026-03-10"}});
        env.tab->refreshAgenda();
        QCOMPARE(env.counter(), QString("1   "));
        for (const char *b : RowButtons)
            QVERIFY2(env.find<QToolButton>(b)->isEnabled(), b);
    }

    void dayNavigationAcrossYearEndAndLeapDay()
    {
        Env env;
        // A yearly appointment on 01/01, so it falls on 1 January of any year, here 2027.
        test::addAppointment(env.db(), {{"flag", "Y"}, {"id", "Capodanno"}, {"datefull", "2020-01-01"},
                                        {"data", "01/01"}, {"dayofmonth", "SI"}});
        env.tab->goToDate(QDate(2026, 12, 31));
        QVERIFY(env.descriptions().isEmpty());
        // The step forward crosses the year end, and the shared state's agenda date follows the
        // tab.
        env.click("SpeedButtonNextDay");
        QCOMPARE(env.tab->date(), QDate(2027, 1, 1));
        QCOMPARE(env.descriptions(), QStringList{"Capodanno"});
        QCOMPARE(env.state.agendaDate(), QDate(2027, 1, 1));
        env.click("SpeedButton_DateBack");
        QCOMPARE(env.tab->date(), QDate(2026, 12, 31));
        // The small buttons of the side panel do the same.
        env.click("SpeedButton9");
        QCOMPARE(env.tab->date(), QDate(2027, 1, 1));
        env.click("SpeedButton14");
        QCOMPARE(env.tab->date(), QDate(2026, 12, 31));

        // 2024 is a leap year, so the days after 28 February are 29 February and then 1 March.
        env.tab->goToDate(QDate(2024, 2, 28));
        env.click("SpeedButtonNextDay");
        QCOMPARE(env.tab->date(), QDate(2024, 2, 29));
        env.click("SpeedButtonNextDay");
        QCOMPARE(env.tab->date(), QDate(2024, 3, 1));
        // Daylight-saving change nights move by exactly one day.
        env.tab->goToDate(QDate(2026, 3, 28));
        // Two single steps from 28 March must land on 30 March, neither skipping nor repeating a
        // day.
        env.click("SpeedButtonNextDay");
        env.click("SpeedButtonNextDay");
        QCOMPARE(env.tab->date(), QDate(2026, 3, 30));
        env.tab->goToDate(QDate(2026, 10, 25));
        env.click("SpeedButton_DateBack");
        QCOMPARE(env.tab->date(), QDate(2026, 10, 24));
    }

    // "Oggi" is the day of the clock the window was given, not the machine's.
    void todayButtonsDisabledOnToday()
    {
        const QDate today(2031, 7, 15);
        ManualClock clock(QDateTime(today, QTime(9, 0)));
        Env env;
        env.state.setClock(clock);
        // The tab starts three days after the clock's date, so both today buttons are enabled.
        env.tab->goToDate(today.addDays(3));
        QVERIFY(env.find<QToolButton>("SpeedButtonToday")->isEnabled());
        QVERIFY(env.find<QToolButton>("SpeedButton_oggi_piccolo")->isEnabled());
        // On today both buttons turn off and the date picker's Base colour is white.
        env.click("SpeedButton_oggi_piccolo");
        QCOMPARE(env.tab->date(), today);
        QVERIFY(!env.find<QToolButton>("SpeedButtonToday")->isEnabled());
        QVERIFY(!env.find<QToolButton>("SpeedButton_oggi_piccolo")->isEnabled());
        QCOMPARE(env.find<QDateEdit>("DateTimePickerTODAY")->palette().color(QPalette::Base), QColor(Qt::white));
        // Leaving today turns the big button back on, and it returns the tab to today.
        env.click("SpeedButtonNextDay");
        QVERIFY(env.find<QToolButton>("SpeedButtonToday")->isEnabled());
        env.click("SpeedButtonToday");
        QCOMPARE(env.tab->date(), today);
    }

    void monthButtons()
    {
        Env env;
        env.tab->goToDate(QDate(2026, 3, 15));
        // Going back a month from 15 March lands on the last day of February, the 28th in 2026.
        env.click("SpeedButton_Mese_Precedente");
        QCOMPARE(env.tab->date(), QDate(2026, 2, 28));
        env.tab->goToDate(QDate(2026, 1, 31));
        // Going forward a month lands on the first day of the next month: 31 January gives 1
        // February, and 20 December gives 1 January of the next year, which the side calendar
        // follows too.
        env.click("SpeedButton_Mese_Successivo");
        QCOMPARE(env.tab->date(), QDate(2026, 2, 1));
        env.tab->goToDate(QDate(2026, 12, 20));
        env.click("SpeedButton_Mese_Successivo");
        QCOMPARE(env.tab->date(), QDate(2027, 1, 1));
        QCOMPARE(env.calendar()->calendarDate(), QDate(2027, 1, 1));
        env.click("SpeedButton_Mese_Precedente");
        QCOMPARE(env.tab->date(), QDate(2026, 12, 31));
    }

    void doneToggleAndStrikeThrough()
    {
        Env env;
        // A monthly appointment on day 05 from January, so it falls on both 5 May and 5 June.
        test::addAppointment(env.db(), {{"flag", "M"}, {"id", "Affitto"}, {"datefull", "2026-01-05"},
                                        {"dayofmonth", "05"}});
        test::RequestLog<DoneToggled> done(env.shell);
        env.tab->goToDate(QDate(2026, 5, 5));
        const QModelIndex row = env.tab->model()->index(0, AgendaModel::ColDescrizione);
        QVERIFY(!row.data(AgendaModel::DoneRole).toBool());
        // Marking done sends one DoneToggled request carrying the appointment's kind, and keeps
        // the same row selected.
        env.click("SpeedButtonSvoltoToday");
        QVERIFY(env.tab->model()->index(0, 0).data(AgendaModel::DoneRole).toBool());
        QCOMPARE(done.count(), 1);
        QCOMPARE(done.seen.at(0).kind, QChar('M'));
        QCOMPARE(env.tab->currentRow(), 0);
        // Done is kept per occurrence: 5 June is not done, while 5 May still is when the tab
        // returns to it.
        env.tab->goToDate(QDate(2026, 6, 5));
        QVERIFY(!env.tab->model()->index(0, 0).data(AgendaModel::DoneRole).toBool());
        env.tab->goToDate(QDate(2026, 5, 5));
        QVERIFY(env.tab->model()->index(0, 0).data(AgendaModel::DoneRole).toBool());
        // The row is drawn struck through.
        const QImage struck = env.tab->grid()->viewport()->grab().toImage();
        env.click("SpeedButtonSvoltoToday");
        QVERIFY(!env.tab->model()->index(0, 0).data(AgendaModel::DoneRole).toBool());
        const QImage plain = env.tab->grid()->viewport()->grab().toImage();
        QVERIFY(struck != plain);
    }

    void deleteSelectsNeighbour()
    {
        Env env;
        // Four one-shot rows on one day, whose times sort them from 08:00 to 11:00.
        for (const char *t : {"08:00", "09:00", "10:00", "11:00"})
            test::addAppointment(env.db(), {{"flag", "O"}, {"id", t}, {"datefull", "2026-04-02"}, {"orario", t}});
        test::MessageRecorder boxes;
        test::RequestLog<AppointmentDeleted> deleted(env.shell);
        env.tab->goToDate(QDate(2026, 4, 2));
        // With the last row selected, "first" is enabled and "last" disabled; "prior" and "last"
        // then move the selection back one row and to the end.
        env.tab->selectRow(3);
        QVERIFY(env.find<QToolButton>("first")->isEnabled());
        QVERIFY(!env.find<QToolButton>("last")->isEnabled());
        QTest::mouseClick(env.find<QToolButton>("prior"), Qt::LeftButton);
        QCOMPARE(env.tab->currentRow(), 2);
        QTest::mouseClick(env.find<QToolButton>("last"), Qt::LeftButton);
        QCOMPARE(env.tab->currentRow(), 3);
        // The first deletion is declined at the confirmation question, so no row goes, yet one
        // AppointmentDeleted request is still sent.
        boxes.answers = {false};
        env.click("SpeedButtonDelToday");
        QCOMPARE(env.descriptions().size(), 4);
        // The question quotes the selected row's description.
        QVERIFY(boxes.lastText().startsWith(" Stai per eliminare \"11:00\", "));
        QCOMPARE(boxes.asked.last().kind, Messages::Kind::Question);
        QCOMPARE(deleted.count(), 1); // the section reloads in any case

        // With no answer queued the deletion goes ahead. Deleting the last row selects the new
        // last row, and deleting the first row keeps row 0 selected.
        env.tab->selectRow(3);
        env.click("SpeedButtonDelToday");
        QCOMPARE(env.descriptions(), (QStringList{"08:00", "09:00", "10:00"}));
        QCOMPARE(env.tab->currentRow(), 2);
        env.tab->selectRow(0);
        env.click("SpeedButtonDelToday");
        QCOMPARE(env.descriptions(), (QStringList{"09:00", "10:00"}));
        QCOMPARE(env.tab->currentRow(), 0);
        QCOMPARE(deleted.last().kind, QChar('O'));
    }

    void suspendedShownOnRequest()
    {
        Env env;
        test::addAppointment(env.db(), {{"flag", "O"}, {"id", "Sospeso"}, {"datefull", "2026-04-02"}, {"sospeso", "Y"}});
        test::addAppointment(env.db(), {{"flag", "O"}, {"id", "Attivo"}, {"datefull", "2026-04-02"}});
        test::RequestLog<RebuildAlarmList> rebuild(env.shell);
        env.tab->goToDate(QDate(2026, 4, 2));
        // Suspended appointments are hidden by default.
        QCOMPARE(env.descriptions(), QStringList{"Attivo"});
        QCheckBox *box = env.find<QCheckBox>("CheckBox_Visualizza_Sospesi");
        // Showing them lists the suspended row after the active one, flags it through
        // SuspendedRole and sends one RebuildAlarmList; hiding them again sends no further
        // request.
        box->click();
        QCOMPARE(env.descriptions(), (QStringList{"Attivo", "Sospeso"}));
        QVERIFY(env.tab->model()->index(1, 0).data(AgendaModel::SuspendedRole).toBool());
        QCOMPARE(rebuild.count(), 1);
        box->click();
        QCOMPARE(env.descriptions(), QStringList{"Attivo"});
        QCOMPARE(rebuild.count(), 1);
    }

    // A weekly appointment on Mondays from 9 March: the Mondays from then on
    // are lit with the fourth strip only.
    void sideCalendarMarksBusyDays()
    {
        Env env;
        // A weekly appointment for "lunedì", starting on Monday 9 March.
        test::addAppointment(env.db(), {{"flag", "W"}, {"id", "Palestra"}, {"datefull", "2026-03-09"},
                                        {"dayofweek", "lunedì"}, {"dayindex", "2"}});
        env.tab->goToDate(QDate(2026, 3, 20));
        // Marking busy days is deferred: it is still pending right after the move, and QTRY_VERIFY
        // spins the event loop until it is done.
        QVERIFY(env.tab->busyMarkingPending());
        QTRY_VERIFY(!env.tab->busyMarkingPending());
        // Every Monday of March from the 9th is lit, and 16 March's code has only the fourth
        // position set.
        QCOMPARE(env.calendar()->litDates(), (QList<QDate>{QDate(2026, 3, 9), QDate(2026, 3, 16),
                                                            QDate(2026, 3, 23), QDate(2026, 3, 30)}));
        QCOMPARE(env.calendar()->kindCode(QDate(2026, 3, 16)), QString("XXXW"));
    }

    void highlightAndExclude()
    {
        Env env;
        test::addAppointment(env.db(), {{"flag", "O"}, {"id", "Cena"}, {"datefull", "2026-03-12"}});
        test::addAppointment(env.db(), {{"flag", "Y"}, {"id", "Compleanno"}, {"datefull", "2000-03-12"},
                                        {"data", "03/12"}, {"dayofmonth", "SI"}});
        test::addAppointment(env.db(), {{"flag", "O"}, {"id", "Sospeso"}, {"datefull", "2026-03-20"}, {"sospeso", "Y"}});
        env.tab->goToDate(QDate(2026, 3, 1));
        // markBusyDays runs the marking now instead of waiting for the deferred run.
        env.tab->markBusyDays();
        const QDate day(2026, 3, 12);
        // 12 March holds the one-shot and the yearly appointment, so the first two positions are
        // set; the suspended appointment leaves 20 March unlit.
        QCOMPARE(env.calendar()->kindCode(day), QString("OYXX"));
        QVERIFY(!env.calendar()->isLit(QDate(2026, 3, 20)));

        QComboBox *highlight = env.find<QComboBox>("ComboBoxNero");
        QComboBox *exclude = env.find<QComboBox>("ComboBoxEscludiNero");
        QCOMPARE(highlight->currentText(), QString("Tutti"));
        QCOMPARE(exclude->currentText(), QString("Nessuno"));
        exclude->setCurrentIndex(2);
        // activated is emitted by hand because setCurrentIndex does not emit it. Excluding entry 2
        // drops the yearly kind from the code.
        emit exclude->activated(2); // "Annuali"
        env.tab->markBusyDays();
        QCOMPARE(env.calendar()->kindCode(day), QString("OXXX"));
        highlight->setCurrentIndex(2);
        // Highlighting entry 2 keeps only the yearly kind, resets the exclusion to entry 0 and
        // takes the yearly section's colour as the light colour. Choosing an exclusion in turn
        // resets the highlight.
        emit highlight->activated(2);
        QCOMPARE(exclude->currentIndex(), 0);
        env.tab->markBusyDays();
        QCOMPARE(env.calendar()->kindCode(day), QString("XYXX"));
        QCOMPARE(env.calendar()->colorLight(), env.state.sectionColor(SecYear));
        emit exclude->activated(0);
        QCOMPARE(highlight->currentIndex(), 0);

        // With suspended appointments shown, 20 March is lit as well.
        env.find<QCheckBox>("CheckBox_Visualizza_Sospesi")->setChecked(true);
        env.tab->markBusyDays();
        QVERIFY(env.calendar()->isLit(QDate(2026, 3, 20)));
    }

    void lightColourOfWhiteAndBlack()
    {
        Env env;
        test::addAppointment(env.db(), {{"flag", "O"}, {"id", "Cena"}, {"datefull", "2026-03-12"}});
        env.tab->goToDate(QDate(2026, 3, 12));
        SectionColours c = env.state.colours();
        // A white day-section colour is not used as the light colour as it is: the calendar gets
        // (255, 255, 0) for white and (128, 128, 128) for black.
        c.values[SecToday] = 0x00FFFFFF;
        env.state.setColours(c);
        env.tab->markBusyDays();
        QCOMPARE(env.calendar()->colorLight(), QColor(255, 255, 0));
        c.values[SecToday] = 0;
        env.state.setColours(c);
        env.tab->markBusyDays();
        QCOMPARE(env.calendar()->colorLight(), QColor(128, 128, 128));
    }

    void calendarClicksMoveTheAgenda()
    {
        Env env;
        test::RequestLog<AddAppointment> add(env.shell);
        env.tab->goToDate(QDate(2026, 3, 1));
        BusyDayCalendar *cal = env.calendar();
        // A click moves the tab to the date. A double click also asks for a new one-shot
        // appointment on that date. Down then moves one week, from 15 to 22 March.
        QTest::mouseClick(cal, Qt::LeftButton, {}, cal->cellRect(QDate(2026, 3, 10)).center());
        QCOMPARE(env.tab->date(), QDate(2026, 3, 10));
        QTest::mouseDClick(cal, Qt::LeftButton, {}, cal->cellRect(QDate(2026, 3, 15)).center());
        QCOMPARE(env.tab->date(), QDate(2026, 3, 15));
        QCOMPARE(add.count(), 1);
        QCOMPARE(add.seen.at(0).kind, QChar('O'));
        QCOMPARE(add.seen.at(0).date, QDate(2026, 3, 15));
        // The calendar needs focus to receive the key.
        cal->setFocus();
        QTest::keyClick(cal, Qt::Key_Down);
        QCOMPARE(env.tab->date(), QDate(2026, 3, 22));
    }

    // The calendar's menu is the agenda's add menu; read-only mode (the tool
    // bar removed) keeps it closed.
    void addMenuAndReadOnly()
    {
        Env env;
        env.tab->goToDate(QDate(2026, 3, 1));
        BusyDayCalendar *cal = env.calendar();
        const QPoint day = cal->cellRect(QDate(2026, 3, 18)).center();
        // A right press selects the date under it before any menu opens.
        QTest::mousePress(cal, Qt::RightButton, {}, day);
        QCOMPARE(env.tab->date(), QDate(2026, 3, 18));
        // The tab answers the calendar's context menu request by showing its add menu, whose first
        // entry is "Giornaliero" and has an icon.
        emit cal->customContextMenuRequested(day);
        QVERIFY(env.tab->addMenu()->isVisible());
        QCOMPARE(env.tab->addMenu()->actions().first()->text(), QString("Giornaliero"));
        QVERIFY(!env.tab->addMenu()->actions().first()->icon().isNull());
        env.tab->addMenu()->close();
        test::RequestLog<AddAppointment> add(env.shell);
        // Entry 2 of the menu asks for a monthly appointment on the selected date.
        env.tab->addMenu()->actions().at(2)->trigger();
        QCOMPARE(add.count(), 1);
        QCOMPARE(add.seen.at(0).kind, QChar('M'));
        QCOMPARE(add.seen.at(0).date, QDate(2026, 3, 18));

        // Read-only mode hides the "panel_today" frame and keeps the menu closed, while the day
        // buttons still move the date, here from 18 to 19 March.
        env.shell.setReadOnly(true);
        QVERIFY(env.find<QFrame>("panel_today")->isHidden());
        emit cal->customContextMenuRequested(day);
        QVERIFY(!env.tab->addMenu()->isVisible());
        env.click("SpeedButton9"); // the day moves stay
        QCOMPARE(env.tab->date(), QDate(2026, 3, 19));
    }

    void zodiacSeasonAndMoon_data()
    {
        // The rows sit on the days where the sign or the season changes; both labels begin with a
        // space.
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("sign");
        QTest::addColumn<QString>("season");
        QTest::newRow("20 Jan") << QDate(2026, 1, 20) << " Capricorno" << " Inverno";
        QTest::newRow("21 Jan") << QDate(2026, 1, 21) << " Acquario" << " Inverno";
        QTest::newRow("29 Feb") << QDate(2028, 2, 29) << " Pesci" << " Inverno";
        QTest::newRow("21 Mar") << QDate(2026, 3, 21) << " Ariete" << " Primavera";
        QTest::newRow("21 Jun") << QDate(2026, 6, 21) << " Gemelli" << " Estate";
        QTest::newRow("22 Jun") << QDate(2026, 6, 22) << " Cancro" << " Estate";
        QTest::newRow("21 Dec") << QDate(2026, 12, 21) << " Sagittario" << " Autunno";
        QTest::newRow("22 Dec") << QDate(2026, 12, 22) << " Capricorno" << " Inverno";
    }
    void zodiacSeasonAndMoon()
    {
        QFETCH(QDate, date);
        QFETCH(QString, sign);
        QFETCH(QString, season);
        Env env;
        env.tab->goToDate(date);
        QCOMPARE(env.find<QLabel>("Label_Segno")->text(), sign);
        QCOMPARE(env.find<QLabel>("Label_Stagione")->text(), season);
        // The tooltip names the sign without the leading space, then a new line starting "dal ";
        // the moon widget shows the same date.
        QVERIFY(env.find<QLabel>("Label_Segno")->toolTip().startsWith(sign.mid(1) + "\ndal "));
        QCOMPARE(env.find<MoonWidget>("Moon")->date(), date);
    }

    void sidePanelToggleIsRemembered()
    {
        Env env;
        QToolButton *toggle = env.find<QToolButton>("SpeedButtonClendarioLato");
        // Each click is written to the stored settings at once, and read back through a fresh
        // SettingsStore.
        QVERIFY(toggle->isChecked()); // showcale "Y" by default
        QVERIFY(env.tab->sidePanel()->isVisible());
        toggle->click();
        QVERIFY(!env.tab->sidePanel()->isVisible());
        QCOMPARE(SettingsStore(env.db()).load().showcale, false);
        toggle->click();
        QVERIFY(env.tab->sidePanel()->isVisible());
        QCOMPARE(SettingsStore(env.db()).load().showcale, true);
    }

    void countersAndTheirClicks()
    {
        Env env;
        test::addAppointment(env.db(), {{"flag", "W"}, {"id", "a"}, {"datefull", "2026-03-09"}});
        test::addAppointment(env.db(), {{"flag", "W"}, {"id", "b"}, {"datefull", "2026-03-09"}});
        // windowShown fills the side counters: two weekly rows give 2, and the empty deposit gives
        // 0.
        env.tab->windowShown();
        QCOMPARE(env.find<QLabel>("Label_Conteggio_Settimanali")->text(), QString("Settimanali: 2"));
        QCOMPARE(env.find<QLabel>("Label_Conteggio_Deposito")->text(), QString("Deposito: 0"));
        test::RequestLog<AddAppointment> add(env.shell);
        test::RequestLog<InsertItem> insert(env.shell);
        // Page 0 of the side panel's tab widget is made current before the clicks. Clicking the
        // yearly counter asks to add a yearly appointment, and clicking the notes counter asks to
        // insert a note.
        env.tab->sidePanel()->findChild<QTabWidget *>()->setCurrentIndex(0);
        QTest::mouseClick(env.find<QLabel>("Label_Conteggio_Annuali"), Qt::LeftButton);
        QTest::mouseClick(env.find<QLabel>("Label_Conteggio_Note"), Qt::LeftButton);
        QCOMPARE(add.count(), 1);
        QCOMPARE(add.seen.at(0).kind, QChar('Y'));
        QCOMPARE(insert.count(), 1);
        QCOMPARE(insert.seen.at(0).kind, QChar('N'));
    }

    // Modify, origin and the notes column go to the appointment's section;
    // when the receiver reloads a list, the agenda reruns.
    void requestsToTheSections()
    {
        Env env;
        test::addAppointment(env.db(), {{"flag", "Y"}, {"id", "Nota"}, {"datefull", "2026-04-02"},
                                        {"data", "04/02"}, {"dayofmonth", "SI"}, {"note", "portare il regalo"}});
        env.tab->goToDate(QDate(2026, 4, 2));
        // The key of the only row, which each request below must carry as codimp.
        const qint64 key = env.tab->model()->key(0);
        test::RequestLog<ModifyAppointment> modify(env.shell);
        test::RequestLog<FollowAppointment> follow(env.shell);
        // A plain object registered as the yearly section's server for ModifyAppointment; its
        // handler renames every row and marks the agenda stale.
        auto *section = new QObject; // serves the modify request as the yearly section would
        env.shell.serve<ModifyAppointment>(section, SecYear, [&env](const ModifyAppointment &) {
            test::execRaw(env.db(), "UPDATE VLarc66 SET id = 'Nuovo'");
            env.state.setAgendaStale();
            return true;
        });
        // Because the appointment's kind is 'Y', the request goes to the yearly section without
        // opening at the notes. After the handler, the agenda has rerun and is no longer stale.
        env.click("SpeedButtonModToday");
        QCOMPARE(modify.count(), 1);
        QCOMPARE(modify.seen.at(0).codimp, key);
        QCOMPARE(modify.seen.at(0).kind, QChar('Y'));
        QCOMPARE(modify.seen.at(0).openAtNote, false);
        QCOMPARE(env.descriptions(), QStringList{"Nuovo"});
        QVERIFY(!env.state.agendaStale());
        // The log still counts the later requests after the server object is deleted.
        delete section;

        QTableView *grid = env.tab->grid();
        const QRect note = grid->visualRect(env.tab->model()->index(0, AgendaModel::ColNote));
        // A click on the notes column asks to open at the notes; Return on the grid asks to open
        // without.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, note.center());
        QCOMPARE(modify.count(), 2);
        QCOMPARE(modify.seen.at(1).openAtNote, true);
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(modify.count(), 3);
        QCOMPARE(modify.seen.at(2).openAtNote, false);
        env.click("SpeedButtonFollowToday");
        QCOMPARE(follow.count(), 1);
        QCOMPARE(follow.seen.at(0).codimp, key);
    }

    void attachmentMenu()
    {
        Env env;
        // The attachment path and the "ricerca" value each give one entry of the attachment menu.
        test::addAppointment(env.db(), {{"flag", "O"}, {"id", "Con allegato"}, {"datefull", "2026-04-02"},
                                        {"orario", "08:00"}, {"allegato", "/home/utente/documenti/lettera.odt"},
                                        {"ricerca", "Rossi"}});
        test::addAppointment(env.db(), {{"flag", "O"}, {"id", "Senza"}, {"datefull", "2026-04-02"}, {"orario", "09:00"}});
        env.tab->goToDate(QDate(2026, 4, 2));
        QToolButton *attach = env.find<QToolButton>("SpeedButtonAllegatoToday");
        QVERIFY(attach->isEnabled());
        const QList<QAction *> actions = env.tab->attachmentMenu()->actions();
        // The file entry shows only the file name; triggering the search entry sends ContactSearch
        // with its text.
        QCOMPARE(actions.at(0)->text(), QString("lettera.odt"));
        QVERIFY(actions.at(0)->isVisible());
        QCOMPARE(actions.at(1)->text(), QString("Rossi"));
        test::RequestLog<ContactSearch> search(env.shell);
        actions.at(1)->trigger();
        QCOMPARE(search.count(), 1);
        QCOMPARE(search.seen.at(0).text, QString("Rossi"));
        // A row with neither value disables the button and hides both entries.
        env.tab->selectRow(1);
        QVERIFY(!attach->isEnabled());
        QVERIFY(!actions.at(0)->isVisible());
        QVERIFY(!actions.at(1)->isVisible());
    }

    // Stored values the agenda cannot match or read: a weekday of another
    // language never falls; a time that is no time is shown as it is.
    void oddStoredValues()
    {
        Env env;
        test::addAppointment(env.db(), {{"flag", "W"}, {"id", "Inglese"}, {"datefull", "2026-03-02"},
                                        {"dayofweek", "Monday"}});
        test::addAppointment(env.db(), {{"flag", "O"}, {"id", "Ora strana"}, {"datefull", "2026-03-02"},
                                        {"orario", "ab:cd"}});
        test::addAppointment(env.db(), {{"flag", "M"}, {"id", "Antico"}, {"datefull", "0001-01-02"},
                                        {"dayofmonth", "02"}});
        env.tab->goToDate(QDate(2026, 3, 2));
        // On 2 March only the year-1 monthly appointment and the odd-time one show; the English
        // weekday never matches. The odd time is shown as stored in the Dalle column.
        QCOMPARE(env.descriptions(), (QStringList{"Antico", "Ora strana"}));
        QCOMPARE(env.tab->model()->index(1, AgendaModel::ColDalle).data().toString(), QString("ab:cd"));
        // The monthly appointment from year 1 also falls on 2 December 9999 and lights that day.
        env.tab->goToDate(QDate(9999, 12, 2));
        QCOMPARE(env.descriptions(), QStringList{"Antico"});
        env.tab->markBusyDays();
        QVERIFY(env.calendar()->isLit(QDate(9999, 12, 2)));
        QVERIFY(!env.tab->grab().isNull());
    }

    // Notes of a megabyte on one line (and a description far longer than
    // its column): the notes box shows their beginning and says the rest is
    // in the appointment's window; the tab draws.
    void longTextsArePreviewed()
    {
        Env env;
        const QString notes = QString(1024 * 1024, QLatin1Char('n'));
        Query q(env.db());
        // A raw query inserts a megabyte of notes and a 300000-character description.
        q.add("INSERT INTO VLarc66 (flag, id, note, datefull, fatto) VALUES ('O', :id, :note, '2026-03-02', '1616-01-01')");
        q.setText("id", QString(300000, QLatin1Char('d')));
        q.setText("note", notes);
        q.exec();
        env.tab->goToDate(QDate(2026, 3, 2));
        const QString shown = env.find<QPlainTextEdit>("DBMemoToday")->toPlainText();
        // The preview starts with the first 1000 characters, stays under 2100 and ends with the
        // continuation note.
        QVERIFY(shown.startsWith(notes.left(1000)));
        QVERIFY(shown.size() < 2100);
        QVERIFY(shown.endsWith("(il testo continua: aprilo per leggerlo tutto)"));
        QVERIFY(!env.tab->grab().isNull());
    }

    // A section that reads its list again tells the side counters its total;
    // until something counted, a counter shows no number (never a stale 0).
    void sideCountersFollowTheSections()
    {
        Env env;
        // The one-shot section is built directly, and its reload updates the counter.
        AppointmentSection shot(env.shell, Kind::OneShot);
        QCOMPARE(env.find<QLabel>("Label_Conteggio_Giornalieri")->text(), QString("Giornalieri: "));
        test::addAppointment(env.db(), {{"flag", "O"}, {"id", "Uno"}, {"datefull", "2026-03-02"}});
        test::addAppointment(env.db(), {{"flag", "O"}, {"id", "Due"}, {"datefull", "2026-03-03"}});
        shot.reload();
        QCOMPARE(env.find<QLabel>("Label_Conteggio_Giornalieri")->text(), QString("Giornalieri: 2"));
    }

    // The tab in the organizer: read at start-up (the start-up check counts
    // its rows), and "Aggiorna tutto" purges past "X" appointments, asks
    // every part to reload and reruns the agenda.
    void pluggedIntoTheMainWindow()
    {
        // Two appointments are written before the window exists: one today, and one two days ago
        // with dayofweek "X".
        test::OpenedArchive archive;
        // The dates come from the machine clock because the window is built with no manual clock.
        const QByteArray today = QDate::currentDate().toString(Qt::ISODate).toUtf8();
        const QByteArray past = QDate::currentDate().addDays(-2).toString(Qt::ISODate).toUtf8();
        test::addAppointment(archive.db(), {{"flag", "O"}, {"id", "Oggi"}, {"datefull", today.constData()}});
        test::addAppointment(archive.db(), {{"flag", "O"}, {"id", "Passato"}, {"datefull", past.constData()},
                                            {"dayofweek", "X"}});
        // The fixture's archive is reset before MainWindow is built.
        archive.archive.reset();
        test::MessageRecorder boxes;
        MainWindow w;
        auto *tab = qobject_cast<TodaySection *>(w.section(SecToday));
        QVERIFY(tab);
        // The window starts on today with its one row, and the shared row count agrees.
        QCOMPARE(tab->date(), QDate::currentDate());
        QCOMPARE(tab->model()->rowCount(), 1);
        QCOMPARE(w.state().agendaRowCount, 1);

        QObject probe; // a part hearing "Aggiorna tutto"
        int reload = 0;
        // The hook counts each "Aggiorna tutto".
        w.addRefreshHook(&probe, [&reload] { ++reload; });
        // The past "X" one went at start-up; another one put there while
        // the program runs goes with "Aggiorna tutto".
        tab->goToDate(QDate::currentDate().addDays(-2));
        // The past "X" appointment is already gone.
        QCOMPARE(tab->model()->rowCount(), 0);
        test::addAppointment(*w.state().database(), {{"flag", "O"}, {"id", "Passato"}, {"datefull", past.constData()},
                                                     {"dayofweek", "X"}});
        tab->refreshAgenda();
        QCOMPARE(tab->model()->rowCount(), 1);
        // One "Aggiorna tutto" calls the hook once and removes the re-added past row.
        w.titleButton(TitleButton::RefreshAll)->click();
        QCOMPARE(reload, 1);
        QCOMPARE(tab->model()->rowCount(), 0);
    }
};

QTEST_MAIN(TestTodaySection)
#include "tst_todaysection.moc"
