/*
 * Builds the elapsed-time dialog from two group boxes: one holds two date pickers, the other two
 * time pickers, and each box has its own Calcola! button and bold result labels. Pressing a button
 * reads both pickers, passes them to timespan::between and writes the numbers into the labels.
 * Nothing is computed before that, so the labels start at 0. All pickers start at the given now,
 * so an immediate calculation gives zero everywhere.
 */
#include "tools/ui/TimeCalculatorDialog.h"

#include "shell/ui/FocusHighlight.h"
#include "platform/Regional.h"
#include "tools/TimeSpan.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace vk {

namespace {
// Results are selectable with the mouse so they can be copied.
QLabel *resultLabel(QWidget *parent, const char *name)
{
    auto *l = new QLabel(QStringLiteral("0"), parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QToolButton *calculate(QWidget *parent, const char *name)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QStringLiteral("Calcola!"));
    return b;
}

// The short regional date, always with the whole year.
QString shortDateFormat(const Regional &regional)
{
    // Example: a short format of dd/MM/yy becomes dd/MM/yyyy. A format that already holds yyyy is
    // left alone, since replacing yy inside it would give eight y's.
    QString f = regional.locale().dateFormat(QLocale::ShortFormat);
    if (!f.contains(QLatin1String("yyyy")))
        f.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return f;
}
} // namespace

TimeCalculatorDialog::TimeCalculatorDialog(const QDateTime &now, QWidget *parent) : Dialog(parent)
{
    setObjectName(QStringLiteral("TTempoForm"));
    setTitle(QStringLiteral("Calcolo tempo trascorso"));
    titlePanel()->setObjectName(QStringLiteral("Panel_TitoloForm"));
    // The cast relies on the body's layout being a QVBoxLayout; the two group boxes are stacked
    // into it in order.
    auto *layout = static_cast<QVBoxLayout *>(body()->layout());
    auto *highlight = new FocusHighlight(this);
    const QLocale locale = regional().locale();

    auto *dates = new QGroupBox(QStringLiteral("  Giorni tra 2 date  "), body());
    dates->setObjectName(QStringLiteral("GroupBoxDate"));
    auto *df = new QFormLayout(dates);
    const QDate today = now.date();
    for (QDateEdit **e : {&m_date1, &m_date2}) {
        *e = new QDateEdit(today, dates);
        (*e)->setLocale(locale);
        (*e)->setDisplayFormat(shortDateFormat(regional()));
        (*e)->setCalendarPopup(true);
        (*e)->setDateRange(QDate(1, 1, 1), QDate(9999, 12, 31));
        highlight->watch(*e);
    }
    m_date1->setObjectName(QStringLiteral("DateTimePicker1"));
    m_date2->setObjectName(QStringLiteral("DateTimePicker2"));
    df->addRow(QStringLiteral("Prima data:"), m_date1);
    df->addRow(QStringLiteral("Seconda data:"), m_date2);
    QToolButton *dateButton = calculate(dates, "SpeedButton1");
    df->addRow(dateButton);
    m_days = resultLabel(dates, "lblDays");
    m_years = resultLabel(dates, "Label_AnniTrascorsi");
    df->addRow(QStringLiteral("Giorni trascorsi:"), m_days);
    df->addRow(QStringLiteral("Anni trascorsi:"), m_years);
    layout->addWidget(dates);

    auto *times = new QGroupBox(QStringLiteral("  Tempo tra 2 orari  "), body());
    times->setObjectName(QStringLiteral("GroupBoxOrari"));
    auto *tf = new QFormLayout(times);
    // The pickers show whole seconds; the current time is taken as such.
    const QTime shown(now.time().hour(), now.time().minute(), now.time().second());
    for (QTimeEdit **e : {&m_time1, &m_time2}) {
        *e = new QTimeEdit(shown, times);
        (*e)->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        highlight->watch(*e);
    }
    m_time1->setObjectName(QStringLiteral("DateTimePicker3"));
    m_time2->setObjectName(QStringLiteral("DateTimePicker4"));
    tf->addRow(QStringLiteral("Primo orario:"), m_time1);
    tf->addRow(QStringLiteral("Secondo orario:"), m_time2);
    QToolButton *timeButton = calculate(times, "SpeedButton3");
    tf->addRow(timeButton);
    m_hours = resultLabel(times, "lblHours");
    m_minutes = resultLabel(times, "lblMinutes");
    m_seconds = resultLabel(times, "lblSeconds");
    m_milliseconds = resultLabel(times, "lblMilliseconds");
    tf->addRow(QStringLiteral("in Ore:"), m_hours);
    tf->addRow(QStringLiteral("in Minuti:"), m_minutes);
    tf->addRow(QStringLiteral("in Secondi:"), m_seconds);
    tf->addRow(QStringLiteral("in Millisecondi:"), m_milliseconds);
    layout->addWidget(times);

    addHintButton(QStringLiteral("In questo modulo si può ottenere il calcolo del tempo trascorso tra 2 date o tra 2 orari."),
                  QStringLiteral("SpeedButtonSpiegazioneImpegno"))
        ->setToolTip(QStringLiteral("Suggerimento"));
    QToolButton *close = addButton(QStringLiteral("Chiudi"), QStringLiteral("close"), QStringLiteral("SpeedButton2"));
    // Chiudi rejects the dialog, so closing by this button gives a rejected result, unlike Enter.
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    connect(dateButton, &QToolButton::clicked, this, &TimeCalculatorDialog::computeDates);
    connect(timeButton, &QToolButton::clicked, this, &TimeCalculatorDialog::computeTimes);
}

void TimeCalculatorDialog::computeDates()
{
    // Order matters only for days: a first date after the second gives a negative day count, while
    // years are always counted from the earlier date.
    const timespan::DateSpan s = timespan::between(m_date1->date(), m_date2->date());
    m_days->setText(QString::number(s.days));
    m_years->setText(QString::number(s.years));
}

void TimeCalculatorDialog::computeTimes()
{
    // Both times are taken within one day, so 23:00 to 01:00 gives 22 hours, not 2.
    const timespan::TimeSpan s = timespan::between(m_time1->time(), m_time2->time());
    m_hours->setText(QString::number(s.hours));
    m_minutes->setText(QString::number(s.minutes));
    m_seconds->setText(QString::number(s.seconds));
    m_milliseconds->setText(QString::number(s.milliseconds));
}

void TimeCalculatorDialog::keyPressEvent(QKeyEvent *event)
{
    // Return and keypad Enter accept the dialog at once, so they never trigger a calculation
    // button. Every other key, Esc included, goes to Dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    Dialog::keyPressEvent(event);
}

} // namespace vk
