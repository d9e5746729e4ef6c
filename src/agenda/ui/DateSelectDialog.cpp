#include "agenda/ui/DateSelectDialog.h"

#include "platform/Regional.h"
#include "shell/ui/Shell.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace vk {

namespace {
// A double click that follows a change of the shown month within this time
// was meant for the month buttons, not for a day.
constexpr int PageChangeGuardMs = 400;
} // namespace

DateSelectDialog &DateSelectDialog::of(QWidget *over)
{
    Shell *shell = Shell::of(over);
    QWidget *home = shell ? shell->dialogParent() : over ? over->window() : nullptr;
    Q_ASSERT(home);
    if (auto *form = home->findChild<DateSelectDialog *>(QString(), Qt::FindDirectChildrenOnly))
        return *form;
    return *new DateSelectDialog(home);
}

DateSelectDialog::DateSelectDialog(QWidget *parent) : Dialog(parent)
{
    setObjectName(QStringLiteral("SelectForm"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setTitle(QStringLiteral("Calendario"));

    m_heading = new QLabel(body());
    m_heading->setObjectName(QStringLiteral("Label_Titolo_Calendario"));
    QFont hf = m_heading->font();
    hf.setBold(true);
    m_heading->setFont(hf);
    m_heading->setAlignment(Qt::AlignCenter);
    body()->layout()->addWidget(m_heading);

    m_calendar = new QCalendarWidget(body());
    m_calendar->setObjectName(QStringLiteral("MonthCalendar1"));
    m_calendar->setLocale(regional().locale());
    m_calendar->setGridVisible(false);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    QFont cf = m_calendar->font();
    cf.setPointSize(10);
    m_calendar->setFont(cf);
    body()->layout()->addWidget(m_calendar);
    // Double clicks on the day grid come through its view.
    if (auto *view = m_calendar->findChild<QTableView *>())
        view->viewport()->installEventFilter(this);
    connect(m_calendar, &QCalendarWidget::selectionChanged, this, &DateSelectDialog::updateCaption);
    connect(m_calendar, &QCalendarWidget::clicked, this, &DateSelectDialog::updateCaption);
    connect(m_calendar, &QCalendarWidget::currentPageChanged, this, [this] { m_sincePageChange.restart(); });
    connect(m_calendar, &QCalendarWidget::activated, this, [this] { use(); });

    addHintButton(QStringLiteral("In questa finestra puoi selezionare in un colpo solo il giorno e la data d'inizio dell'impegno."),
                  QStringLiteral("SpeedButtonSuggerimento"))
        ->setToolTip(QStringLiteral("Suggerimento"));
    m_use = addButton(QString(), QStringLiteral("done"), QStringLiteral("SpeedButtonUsa"));
    m_use->setToolTip(QStringLiteral("Usa"));
    // Its caption is the date it will use (set as the calendar moves).
    m_use->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(m_use, &QToolButton::clicked, this, &DateSelectDialog::use);
    auto *close = addButton(QStringLiteral("Chiudi"), QStringLiteral("close"), QStringLiteral("SpeedButtonChiudi"));
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
}

QString DateSelectDialog::captionFor(QChar mode, const QDate &date, const Regional &regional)
{
    QString pattern;
    switch (mode.unicode()) {
    case 'A': pattern = QStringLiteral("d mmmm"); break;
    case 'M': pattern = QStringLiteral("dd"); break;
    case 'S': pattern = QStringLiteral("dddd"); break;
    default: pattern = QStringLiteral("d mmmm yyyy"); break;
    }
    return regional.format(pattern, date);
}

QDate DateSelectDialog::shownDate() const { return m_calendar->selectedDate(); }

void DateSelectDialog::updateCaption()
{
    m_use->setText(captionFor(m_mode, m_calendar->selectedDate(), regional()));
}

void DateSelectDialog::use()
{
    // A year or month typed in the calendar's heading moves the page shown,
    // not the chosen day: the day goes with the page (a year typed and
    // confirmed with Enter is taken).
    const QDate chosen = m_calendar->selectedDate();
    const int year = m_calendar->yearShown(), month = m_calendar->monthShown();
    if (chosen.isValid() && (chosen.year() != year || chosen.month() != month)) {
        const QDate first(year, month, 1);
        if (first.isValid())
            m_calendar->setSelectedDate(QDate(year, month, qMin(chosen.day(), first.daysInMonth())));
    }
    accept();
}

QDate DateSelectDialog::choose(const QString &title, QChar mode, const QDate &start, QWidget *over)
{
    // Colours and scale of the section that asks.
    setShellAnchor(over);
    m_mode = mode;
    m_heading->setText(title);
    if (start.isValid())
        m_calendar->setSelectedDate(start);
    m_sincePageChange.invalidate();
    updateCaption();
    applyColours();
    m_calendar->setFocus();
    return exec() == QDialog::Accepted ? m_calendar->selectedDate() : QDate();
}

bool DateSelectDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick && m_sincePageChange.isValid()
        && m_sincePageChange.elapsed() < PageChangeGuardMs)
        return true; // swallowed: the month just changed under the mouse
    return Dialog::eventFilter(watched, event);
}

void DateSelectDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        use();
        return;
    }
    Dialog::keyPressEvent(event);
}

} // namespace vk
