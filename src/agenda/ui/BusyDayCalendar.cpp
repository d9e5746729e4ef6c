/*
 * A month-grid calendar widget: row 0 holds the weekday names and rows 1 to 6 hold the days, in
 * seven columns measured by cellWidth and rowPitch. firstColumn shifts day 1 by the start of the
 * week, and dayAt and cellRect convert between cells and days using that offset. Lit days are kept
 * as sorted, unique Julian day numbers searched by binary search; kind codes sit in a hash keyed
 * the same way. Painting fills the gaps, the header, the empty cells, then each day with its
 * background, strips, number and focus mark. Mouse presses and arrow or page keys change the
 * calendar date and emit signals.
 */
#include "agenda/ui/BusyDayCalendar.h"

#include "appearance/TextContrast.h"
#include "platform/Regional.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace vk {

namespace {
constexpr int GridLine = 1;
// Room kept on each side of a weekday name of the header.
constexpr int HeaderGap = 2;
constexpr int Columns = 7;
constexpr int DayRows = 6;
// Position i of a kind code must hold letter i of this string for strip i to be drawn.
const char *const KindLetters = "OYMW";

// Weekday of a date as 0 = Sunday ... 6 = Saturday.
int weekday0(const QDate &d)
{
    // Qt numbers days 1 = Monday to 7 = Sunday; % 7 turns Sunday's 7 into 0 and leaves the other
    // days as they are.
    return d.dayOfWeek() % 7;
}
} // namespace

BusyDayCalendar::BusyDayCalendar(const Regional &regional, QWidget *parent)
    : QWidget(parent),
      m_regional(regional),
      m_colorLight(Qt::yellow),
      m_colorLightSelect(0x00, 0xFF, 0x00),
      m_colorLightSunday(Qt::red),
      m_colorSunday(0xFC, 0x89, 0xCE),
      m_weekEnd(quint8((1 << 0) | (1 << 6))),
      m_stripColours{QColor(0xD2, 0xA6, 0xA6), QColor(0xF5, 0xE3, 0xA7), QColor(0x54, 0xA5, 0x58),
                     QColor(0x07, 0x8F, 0xBC)}
{
    // StrongFocus lets the arrow keys reach keyPressEvent. The widget is marked opaque because
    // paintEvent fills its whole rect first.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(122, 115);
}

void BusyDayCalendar::setColorLight(const QColor &c)
{
    m_colorLight = c;
    update();
}

void BusyDayCalendar::setColorLightSelect(const QColor &c)
{
    m_colorLightSelect = c;
    update();
}

void BusyDayCalendar::setColorLightSunday(const QColor &c)
{
    m_colorLightSunday = c;
    update();
}

void BusyDayCalendar::setColorSunday(const QColor &c)
{
    m_colorSunday = c;
    update();
}

void BusyDayCalendar::setStartOfWeek(int day)
{
    // Any integer is folded into 0..6, negatives included: -1 gives ((-1 % 7) + 7) % 7 = 6,
    // Saturday, and 8 gives 1, Monday.
    m_startOfWeek = ((day % 7) + 7) % 7;
    update();
}

void BusyDayCalendar::setDefaultRowHeight(int height)
{
    // Rows are at least 8 px high. updateGeometry is called because sizeHint depends on the row
    // height.
    m_rowHeight = std::max(8, height);
    updateGeometry();
    update();
}

QList<int> BusyDayCalendar::weekEnd() const
{
    QList<int> days;
    for (int d = 0; d < 7; ++d)
        if (m_weekEnd & (1 << d))
            days.append(d);
    return days;
}

void BusyDayCalendar::setWeekEnd(const QList<int> &days)
{
    // The whole set is replaced, not added to; numbers outside 0..6 are dropped without notice.
    m_weekEnd = 0;
    for (int d : days)
        if (d >= 0 && d < 7)
            m_weekEnd |= quint8(1 << d);
    update();
}

void BusyDayCalendar::setCalendarDate(const QDate &date)
{
    // An invalid date, or the date already shown, changes nothing and triggers no repaint.
    if (!date.isValid() || date == m_date)
        return;
    m_date = date;
    update();
}

void BusyDayCalendar::clearLit()
{
    m_lit.clear();
    m_kinds.clear();
    update();
}

void BusyDayCalendar::lightDate(const QDate &date)
{
    if (!date.isValid())
        return;
    const qint64 jd = date.toJulianDay();
    // lower_bound gives the spot that keeps m_lit sorted; a day already lit returns early, so the
    // list stays unique.
    const auto it = std::lower_bound(m_lit.begin(), m_lit.end(), jd);
    if (it != m_lit.end() && *it == jd)
        return;
    m_lit.insert(it, jd);
    update();
}

bool BusyDayCalendar::isLit(const QDate &date) const
{
    return date.isValid() && std::binary_search(m_lit.begin(), m_lit.end(), date.toJulianDay());
}

QList<QDate> BusyDayCalendar::litDates() const
{
    QList<QDate> dates;
    for (qint64 jd : m_lit)
        dates.append(QDate::fromJulianDay(jd));
    return dates;
}

void BusyDayCalendar::setKindCode(const QDate &date, const QString &code)
{
    // An invalid date stores nothing, but the widget is repainted all the same.
    if (date.isValid())
        m_kinds.insert(date.toJulianDay(), code);
    update();
}

QString BusyDayCalendar::kindCode(const QDate &date) const
{
    // A day without a stored code reports "XXXX", which matches no letter of KindLetters, so it
    // gets no strips.
    return m_kinds.value(date.toJulianDay(), QStringLiteral("XXXX"));
}

void BusyDayCalendar::setStripColours(const std::array<QColor, 4> &colours)
{
    m_stripColours = colours;
    update();
}

void BusyDayCalendar::setStripBorder(bool border)
{
    m_stripBorder = border;
    update();
}

int BusyDayCalendar::cellWidth() const
{
    // Never below 1, so the divisions in dateAt cannot divide by zero. For example, the initial
    // width of 122 gives 17 px per column.
    return std::max(1, width() / Columns);
}

int BusyDayCalendar::rowPitch() const
{
    return m_rowHeight + GridLine;
}

int BusyDayCalendar::firstColumn() const
{
    const QDate first(m_date.year(), m_date.month(), 1);
    // Example: with the week starting Monday (1) and day 1 falling on a Sunday (0), the result is
    // (0 - 1 + 7) % 7 = 6, the last column.
    return (weekday0(first) - m_startOfWeek + 7) % 7;
}

QRect BusyDayCalendar::cellAt(int column, int row) const
{
    // Each cell stops one GridLine short of the next cell to the right and below; the background
    // painted first shows through these gaps as the grid.
    return QRect(column * cellWidth(), row * rowPitch(), cellWidth() - GridLine, m_rowHeight);
}

int BusyDayCalendar::dayAt(int column, int row) const
{
    if (row < 1 || row > DayRows || column < 0 || column >= Columns || !m_date.isValid())
        return 0;
    // Example with firstColumn 6: row 1, column 6 gives 0 + 6 - 6 + 1 = 1, and row 2, column 0
    // gives 7 + 0 - 6 + 1 = 2. Results before day 1 or past the month's end return 0.
    const int day = (row - 1) * Columns + column - firstColumn() + 1;
    return day >= 1 && day <= m_date.daysInMonth() ? day : 0;
}

QRect BusyDayCalendar::cellRect(const QDate &date) const
{
    if (!m_date.isValid() || date.year() != m_date.year() || date.month() != m_date.month())
        return {};
    // The inverse of dayAt: with firstColumn 6, day 1 has index 6, which is column 6 of row 1; day
    // 2 has index 7, which is column 0 of row 2.
    const int index = firstColumn() + date.day() - 1;
    return cellAt(index % Columns, index / Columns + 1);
}

QDate BusyDayCalendar::dateAt(const QPoint &pos) const
{
    // Negative coordinates are refused here because integer division rounds toward zero: -5 / 17
    // gives 0 and would land in column 0.
    if (pos.x() < 0 || pos.y() < 0)
        return {};
    const int day = dayAt(pos.x() / cellWidth(), pos.y() / rowPitch());
    return day ? QDate(m_date.year(), m_date.month(), day) : QDate();
}

QColor BusyDayCalendar::cellBackground(const QDate &date) const
{
    const bool selected = date == m_date;
    const bool lit = isLit(date);
    const QColor plain = palette().color(QPalette::Base);
    const QColor selection = palette().color(QPalette::Highlight);
    // Days outside the weekend, and every day while the widget is disabled, take the plain
    // colours; only enabled weekend days use the Sunday colours. A selected lit day is
    // m_colorLightSelect in both branches.
    if (!(m_weekEnd & (1 << weekday0(date))) || !isEnabled()) {
        if (selected)
            return lit ? m_colorLightSelect : selection;
        return lit ? m_colorLight : plain;
    }
    if (selected)
        return lit ? m_colorLightSelect : selection;
    return lit ? m_colorLightSunday : m_colorSunday;
}

QString BusyDayCalendar::headerText(int column) const
{
    // The short names ("mer") when every one fits its cell with a gap on
    // each side, else all of them shorter alike ("me", "m"), so that
    // neighbouring names stay apart.
    const Regional &regional = m_regional;
    // Example: a 17 px cell leaves 17 - 1 - 4 = 12 px for the name.
    const int room = cellWidth() - GridLine - 2 * HeaderGap;
    const QFontMetrics fm(font());
    int letters = 3;
    // The letter count only ever shrinks and is shared by all seven names, so every header uses
    // the same length. shortDayName is given 1..7, with 7 standing for Sunday.
    for (int d = 1; d <= 7; ++d)
        while (letters > 1 && fm.horizontalAdvance(regional.shortDayName(d).left(letters)) > room)
            --letters;
    const int day0 = (m_startOfWeek + column) % 7; // 0 = Sunday
    return regional.shortDayName(day0 == 0 ? 7 : day0).left(letters);
}

QSize BusyDayCalendar::sizeHint() const
{
    // With the default 15 px rows the hint is 7 * 28 + 5 = 201 by 7 * 16 + 4 = 116.
    return QSize(Columns * 28 + 5, (DayRows + 1) * rowPitch() + 4);
}

void BusyDayCalendar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // This fill becomes the grid lines left between the cells painted afterwards.
    p.fillRect(rect(), palette().color(QPalette::Mid).lighter(130));
    p.setFont(font());
    // Header: weekday names on the button face.
    for (int c = 0; c < Columns; ++c) {
        const QRect r = cellAt(c, 0);
        p.fillRect(r, palette().color(QPalette::Button));
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawText(r, Qt::AlignCenter, headerText(c));
    }
    for (int row = 1; row <= DayRows; ++row)
        for (int c = 0; c < Columns; ++c)
            if (!dayAt(c, row))
                p.fillRect(cellAt(c, row), palette().color(QPalette::Base));
    if (!m_date.isValid())
        return;
    for (int day = 1; day <= m_date.daysInMonth(); ++day)
        paintDay(p, QDate(m_date.year(), m_date.month(), day));
}

void BusyDayCalendar::paintDay(QPainter &p, const QDate &date)
{
    const QRect cell = cellRect(date);
    const QColor background = cellBackground(date);
    p.fillRect(cell, background);
    // Strips appear only on days painted m_colorLight or m_colorLightSelect, so a lit weekend day
    // (m_colorLightSunday) shows none.
    if (background == m_colorLight || background == m_colorLightSelect)
        paintStrips(p, cell, kindCode(date), background);
    const bool selected = date == m_date;
    // The day's number in the usual colour, or in one that reads on a busy
    // day's colour (a dark one in a dark theme).
    const QColor usual = palette().color(selected && background == palette().color(QPalette::Highlight)
                                             ? QPalette::HighlightedText
                                             : QPalette::Text);
    p.setPen(readableTextColour(background, usual));
    p.drawText(cell, Qt::AlignCenter, QString::number(date.day()));
    // The dotted frame marks the selected day only while the widget has focus.
    if (selected && hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Text), 1, Qt::DotLine));
        p.drawRect(cell.adjusted(0, 0, -1, -1));
    }
}

// Four adjacent strips along the bottom of the cell, one per kind; each is
// outlined (black with a border, else its own colour) and filled inside.
void BusyDayCalendar::paintStrips(QPainter &p, const QRect &cell, const QString &code, const QColor &background)
{
    const int stripWidth = std::max(2, cell.width() / 4);
    // Example: a 15 px cell gives 15 * 6 / 26 = 3, raised to the minimum of 4.
    const int stripHeight = std::max(4, cell.height() * 6 / 26);
    const int top = cell.bottom() + 1 - stripHeight;
    // The border shows on the cell: black on a light day, white on a dark one.
    const QColor stripBorder = readableTextColour(background, Qt::black);
    for (int i = 0; i < 4; ++i) {
        // A code shorter than four letters simply skips its missing positions.
        if (code.size() <= i || code.at(i) != QLatin1Char(KindLetters[i]))
            continue;
        const QRect outline(cell.left() + stripWidth * i, top, stripWidth, stripHeight);
        p.fillRect(outline, m_stripBorder ? stripBorder : m_stripColours[i]);
        // The fill is inset by one pixel. Without a border the outline and the fill share one
        // colour; with a border a one-pixel frame is left around it.
        p.fillRect(outline.adjusted(1, 1, -1, -1), m_stripColours[i]);
    }
}

void BusyDayCalendar::mousePressEvent(QMouseEvent *event)
{
    // The position is saved even when the press falls outside the days.
    m_lastPress = event->position().toPoint();
    const QDate date = dateAt(m_lastPress);
    if (!date.isValid())
        return;
    setFocus(Qt::MouseFocusReason);
    setCalendarDate(date);
    // The explicit update below repaints even when setCalendarDate ignored an unchanged date, so
    // the focus frame appears on the newly focused widget.
    emit dateClicked(event->button(), date);
    update();
}

void BusyDayCalendar::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A double-click always follows a press at the same place; take the
    // event's own position all the same.
    m_lastPress = event->position().toPoint();
    const QDate date = dateAt(m_lastPress);
    if (!date.isValid())
        return;
    setCalendarDate(date);
    emit dateDoubleClicked(m_date);
}

void BusyDayCalendar::keyPressEvent(QKeyEvent *event)
{
    QDate moved;
    switch (event->key()) {
    case Qt::Key_Left: moved = m_date.addDays(-1); break;
    case Qt::Key_Right: moved = m_date.addDays(1); break;
    case Qt::Key_Up: moved = m_date.addDays(-7); break;
    case Qt::Key_Down: moved = m_date.addDays(7); break;
    case Qt::Key_PageUp: moved = m_date.addMonths(-1); break;
    case Qt::Key_PageDown: moved = m_date.addMonths(1); break;
    default: QWidget::keyPressEvent(event); return;
    }
    // A move that would leave years 1 to 9999 is dropped, yet the key is still accepted.
    if (moved.isValid() && moved.year() >= 1 && moved.year() <= 9999) {
        setCalendarDate(moved);
        m_keyMoved = true;
    }
    event->accept();
}

void BusyDayCalendar::keyReleaseEvent(QKeyEvent *event)
{
    // Auto-repeat releases are passed on, so holding an arrow key moves the date many times but
    // emits dateKeyed only once, on the real release.
    if (event->isAutoRepeat() || !m_keyMoved) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    m_keyMoved = false;
    emit dateKeyed(m_date);
}

} // namespace vk
