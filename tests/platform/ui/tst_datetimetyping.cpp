// Typing into the date and time fields of the program, as a user does:
// select the whole field or one part of it and type.
#include "../../agenda/ui/SectionsUiFixture.h"
#include "TestSupport.h"

#include "agenda/ui/AppointmentSection.h"
#include "agenda/ui/DateSelectDialog.h"
#include "agenda/ui/DepositDialog.h"
#include "platform/ui/DateTimeTyping.h"
#include "printing/ui/DocumentTabs.h"
#include "tools/ui/TimeCalculatorDialog.h"

#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace vk;
using vk::test::SectionsUi;

class TestDateTimeTyping : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before any test function, so every field built later gets the typing behaviour
    // under test.
    void initTestCase() { DateTimeTyping::ensureInstalled(); }

    // Each row: the field, its value before, where the caret goes (-1: the
    // whole text selected; else the caret at that position, or the
    // selection of the given length there), what is typed, the value after.
    void typingTakes_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QDateTime>("before");
        QTest::addColumn<int>("at");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDateTime>("after");
        const QTime noon(12, 0);
        // Only the parts a field shows are compared, so the noon time of date rows never enters
        // the checks of date-only fields.
        auto day = [noon](int y, int m, int d) { return QDateTime(QDate(y, m, d), noon); };
        // Time rows carry a fixed day; time-only fields compare only their time.
        auto time = [](int h, int m, int s) { return QDateTime(QDate(2000, 1, 1), QTime(h, m, s)); };
        QTest::newRow("calculator: a leap day over the whole date")
            << "DateTimePicker1" << day(2026, 2, 13) << -1 << 0 << "29/02/2024" << day(2024, 2, 29);
        QTest::newRow("calculator: the digits alone")
            << "DateTimePicker2" << day(2026, 2, 13) << -1 << 0 << "31122025" << day(2025, 12, 31);
        // 31 is too big for February, yet once 03 follows for the month the day is kept: the
        // result is 31 March 2024.
        QTest::newRow("calculator: a day the month does not have yet")
            << "DateTimePicker1" << day(2024, 2, 15) << -1 << 0 << "3103" << day(2024, 3, 31);
        // Position 3, length 2 is the month in dd/mm/yyyy. Typing 02 over 31 January gives 28
        // February 2025, the day cut to the last day of the new month.
        QTest::newRow("calculator: the month, then the day")
            << "DateTimePicker1" << day(2025, 1, 31) << 3 << 2 << "02" << day(2025, 2, 28);
        // In hh:mm:ss, position 3, length 2 selects the minutes; 45 becomes 30 and the hours and
        // seconds stay.
        QTest::newRow("calculator: typing over the minutes")
            << "DateTimePicker3" << time(10, 45, 20) << 3 << 2 << "30" << time(10, 30, 20);
        QTest::newRow("calculator: a whole time")
            << "DateTimePicker4" << time(10, 45, 20) << -1 << 0 << "23:59:59" << time(23, 59, 59);
        // Six digits with a two-digit year: 24 is taken as 2024, which makes 29 February valid.
        QTest::newRow("deposit: from, two-digit year")
            << "DateTimePicker1@deposit" << day(2026, 2, 13) << -1 << 0 << "290224" << day(2024, 2, 29);
        // Position 0, length 2 is the day: 13 becomes 07, and the month and year stay.
        QTest::newRow("deposit: to")
            << "DateTimePicker2@deposit" << day(2026, 2, 13) << 0 << 2 << "07" << day(2026, 2, 7);
        QTest::newRow("one-shot period: from")
            << "DateTimePickerShot1" << day(2026, 2, 13) << -1 << 0 << "29/02/24" << day(2024, 2, 29);
        // The month alone is retyped: February becomes November, and day 13 stays.
        QTest::newRow("one-shot period: to")
            << "DateTimePickerShot2" << day(2026, 2, 13) << 3 << 2 << "11" << day(2026, 11, 13);
        QTest::newRow("documents: from")
            << "DateTimePickerPartenza" << day(2026, 2, 13) << -1 << 0 << "29/02/24" << day(2024, 2, 29);
        QTest::newRow("documents: to")
            << "DateTimePickerArrivo" << day(2026, 2, 13) << -1 << 0 << "01/03/26" << day(2026, 3, 1);
    }
    // Picks the host from the row's field name. A suffix "@deposit" means the deposit dialog, and
    // the suffix is cut off to get the object name. The Shot prefix means the one-shot section,
    // Partenza or Arrivo means the document tabs, and anything else means the time calculator. All
    // four hosts are built for every row.
    void typingTakes()
    {
        QFETCH(QString, field);
        QFETCH(QDateTime, before);
        QFETCH(int, at);
        QFETCH(int, selected);
        QFETCH(QString, typed);
        QFETCH(QDateTime, after);
        SectionsUi ui;
        TimeCalculatorDialog calculator(QDateTime(QDate(2026, 2, 13), QTime(9, 0)));
        DepositDialog deposit(ui.db(), QDate(2026, 2, 13));
        AppointmentSection shot(ui.shell, Kind::OneShot);
        DocumentTabs documents(ui.shell);
        QWidget *host = &calculator;
        QString name = field;
        if (field.endsWith("@deposit")) {
            host = &deposit;
            name = field.section('@', 0, 0);
        } else if (field.startsWith("DateTimePickerShot")) {
            host = &shot;
        } else if (field.startsWith("DateTimePickerPartenza") || field.startsWith("DateTimePickerArrivo")) {
            host = &documents;
        }
        auto *edit = host->findChild<QDateTimeEdit *>(name);
        QVERIFY2(edit, qPrintable(field));
        host->show();
        // Enabled explicitly, so the keys reach the field whatever state its host leaves it in.
        edit->setEnabled(true);
        QVERIFY(QTest::qWaitForWindowExposed(host));
        // The starting value is set only after the window is exposed, just before focusing.
        edit->setDateTime(before);
        edit->setFocus();
        // Waits until focus has really arrived, so the typed keys go to this field and not to
        // another widget.
        QTRY_VERIFY(edit->hasFocus());
        // The selection or caret is set on the inner line edit, since that is where the typed keys
        // are inserted.
        auto *line = edit->findChild<QLineEdit *>();
        if (at < 0)
            line->selectAll();
        else if (selected > 0)
            line->setSelection(at, selected);
        else
            line->setCursorPosition(at);
        QTest::keyClicks(edit, typed);
        // Compares only the sections the field displays: date fields by date, time fields by time.
        if (edit->displayedSections() & QDateTimeEdit::DateSections_Mask)
            QCOMPARE(edit->date(), after.date());
        if (edit->displayedSections() & QDateTimeEdit::TimeSections_Mask)
            QCOMPARE(edit->time(), after.time());
        // It stays when the field is left.
        edit->clearFocus();
        // After losing focus only the date is checked again.
        if (edit->displayedSections() & QDateTimeEdit::DateSections_Mask)
            QCOMPARE(edit->date(), after.date());
    }

    // "Scegli il giorno e il mese": a year typed in the calendar's heading
    // and confirmed with Enter is the year chosen.
    void calendarYearTypedAndEntered()
    {
        DateSelectDialog form;
        QDate chosen;
        // choose() below runs the dialog modally, so this zero-delay timer fires inside the
        // dialog's own event loop.
        QTimer::singleShot(0, [&] {
            QCalendarWidget *calendar = form.calendar();
            // These object names are the ones QCalendarWidget gives to the year button and the
            // year spin box in its heading.
            auto *yearButton = calendar->findChild<QToolButton *>("qt_calendar_yearbutton");
            auto *yearEdit = calendar->findChild<QSpinBox *>("qt_calendar_yearedit");
            QVERIFY(yearButton && yearEdit);
            // Clicking the year button brings up the spin box in which the year is typed.
            QTest::mouseClick(yearButton, Qt::LeftButton);
            QTRY_VERIFY(yearEdit->isVisible());
            yearEdit->selectAll();
            QTest::keyClicks(yearEdit, "1990");
            QTest::keyClick(yearEdit, Qt::Key_Return);
            // If Enter did not close the dialog it is rejected here, so choose() returns and the
            // comparison below fails, instead of the test hanging.
            if (form.isVisible())
                form.reject();
        });
        chosen = form.choose(QStringLiteral("Scegli il giorno e il mese"), QLatin1Char('A'), QDate(2026, 3, 14));
        // Only the year changes: day and month stay as in the starting date, 14 March.
        QCOMPARE(chosen, QDate(1990, 3, 14));
    }
};

QTEST_MAIN(TestDateTimeTyping)
#include "tst_datetimetyping.moc"
