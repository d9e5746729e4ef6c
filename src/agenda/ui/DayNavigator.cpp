/*
 * Builds the day agenda's date picker and its day-before, day-after and today buttons, and sends
 * every move through goToDate(). goToDate() clamps the date to the picker's range and sets the
 * picker with m_changing raised, so the picker's own handler stays silent; it then emits
 * dateChanged once itself. Dates typed or picked in the picker reach the same signal through that
 * handler. follow() adds the side panel's buttons and calendar as more sources. Nothing here calls
 * markToday(), so the picker's colour and the today buttons change only when the owner calls it.
 */
#include "agenda/ui/DayNavigator.h"

#include "agenda/ui/AgendaSidePanel.h"
#include "agenda/ui/BusyDayCalendar.h"
#include "platform/Clock.h"
#include "platform/Regional.h"
#include "platform/ui/DateEditWidth.h"
#include "platform/ui/ToolButtons.h"
#include "shell/AppState.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QToolButton>

#include <algorithm>

namespace vk {

namespace {
// The long date of the picker in Qt's letters.
QString pickerFormat(const Regional &regional)
{
    // In Qt's letters 'M' is the month and 'm' the minute, so every 'm' is upper-cased: "d mmmm
    // yyyy" becomes "d MMMM yyyy". Other letters are kept as they are.
    QString f = regional.longDatePattern();
    f.replace(QLatin1Char('m'), QLatin1Char('M'));
    return f;
}

constexpr ToolButtonLook BarLook{22, true};
} // namespace

DayNavigator::DayNavigator(const AppState &state, QWidget *toolbar) : QObject(toolbar), m_state(state)
{
    m_back = toolButton(toolbar, QStringLiteral("SpeedButton_DateBack"), QStringLiteral("back"),
                        QStringLiteral("Giorno prima"), QString(), BarLook);
    m_next = toolButton(toolbar, QStringLiteral("SpeedButtonNextDay"), QStringLiteral("next"),
                        QStringLiteral("Giorno dopo"), QString(), BarLook);
    m_today = toolButton(toolbar, QStringLiteral("SpeedButtonToday"), QStringLiteral("today"), QStringLiteral("Oggi"),
                         QString(), BarLook);

    m_picker = new QDateEdit(toolbar);
    m_picker->setObjectName(QStringLiteral("DateTimePickerTODAY"));
    m_picker->setCalendarPopup(true);
    m_picker->setDisplayFormat(pickerFormat(state.regional()));
    // goToDate() clamps every move to these same bounds, so the buttons can never leave them.
    m_picker->setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));
    m_picker->setToolTip(QStringLiteral("Filtra per giorno"));
    // Wide enough for the longest date of the year.
    fitDateEditWidth(m_picker);
    m_picker->setAutoFillBackground(true);

    // The day moves stay in read-only mode, when the tool bar is gone.
    m_row = new QHBoxLayout;
    m_row->setSpacing(1);
    m_row->addWidget(m_back);
    m_row->addWidget(m_picker);
    m_row->addWidget(m_next);
    m_row->addWidget(m_today);
    m_row->addSpacing(6);

    connect(m_back, &QToolButton::clicked, this, [this] { stepDays(-1); });
    connect(m_next, &QToolButton::clicked, this, [this] { stepDays(1); });
    connect(m_today, &QToolButton::clicked, this, &DayNavigator::goToToday);
    // Only changes made in the picker itself are reported here. goToDate() raises m_changing
    // around its own setDate and emits afterwards, so a button move gives one signal, not two.
    connect(m_picker, &QDateEdit::dateChanged, this, [this] {
        if (!m_changing)
            emit dateChanged(date());
    });
}

QDate DayNavigator::date() const { return m_picker->date(); }

// m_side is kept only so that markToday() can enable or disable the side panel's today button as
// well.
void DayNavigator::follow(AgendaSidePanel *side)
{
    m_side = side;
    BusyDayCalendar *cal = side->calendar();
    // The day before the 1st of the shown month is the last day of the month before: from 15 March
    // this goes to 28 or 29 February.
    connect(side->previousMonthButton(), &QToolButton::clicked, this,
            [this] { goToDate(QDate(date().year(), date().month(), 1).addDays(-1)); });
    // The 1st of the next month: from 31 January this goes to 1 February, so the day of the month
    // is not kept.
    connect(side->nextMonthButton(), &QToolButton::clicked, this,
            [this] { goToDate(QDate(date().year(), date().month(), 1).addMonths(1)); });
    connect(side->previousDayButton(), &QToolButton::clicked, this, [this] { stepDays(-1); });
    connect(side->nextDayButton(), &QToolButton::clicked, this, [this] { stepDays(1); });
    connect(side->todayButton(), &QToolButton::clicked, this, &DayNavigator::goToToday);
    // The mouse button is ignored: a click with any button moves to that day.
    connect(cal, &BusyDayCalendar::dateClicked, this, [this](Qt::MouseButton, const QDate &d) { goToDate(d); });
    connect(cal, &BusyDayCalendar::dateKeyed, this, [this](const QDate &d) { goToDate(d); });
}

void DayNavigator::goToDate(const QDate &date)
{
    // An invalid date leaves the picker as it is and emits nothing.
    if (!date.isValid())
        return;
    // Keeps the date inside the picker's range: a step forward from 31/12/9999 stays on
    // 31/12/9999.
    const QDate bounded = std::clamp(date, m_picker->minimumDate(), m_picker->maximumDate());
    m_changing = true;
    m_picker->setDate(bounded);
    m_changing = false;
    // This is emitted even when the bounded date is the one already shown, so a click on "Oggi" or
    // on a day always reports.
    emit dateChanged(bounded);
}

void DayNavigator::stepDays(int days) { goToDate(date().addDays(days)); }

// Today is the day of the state's clock, the same one markToday() compares against.
void DayNavigator::goToToday() { goToDate(m_state.clock().today()); }

void DayNavigator::markToday(const QColor &otherDays)
{
    // On today the picker turns white and both today buttons are disabled; on any other day it
    // takes otherDays and they are enabled. The side panel's button is changed only after
    // follow().
    const bool today = date() == m_state.clock().today();
    QPalette pal = m_picker->palette();
    pal.setColor(QPalette::Base, today ? QColor(Qt::white) : otherDays);
    m_picker->setPalette(pal);
    m_today->setEnabled(!today);
    if (m_side)
        m_side->todayButton()->setEnabled(!today);
}

} // namespace vk
