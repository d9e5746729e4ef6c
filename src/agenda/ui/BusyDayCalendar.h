#pragma once

#include <QColor>
#include <QDate>
#include <QHash>
#include <QList>
#include <QWidget>
#include <array>

namespace vk {

class Regional;

// A month-grid calendar that lights days: a header row with the weekday
// names and up to six rows with the days of one month. A lit day gets its
// own background, and four small strips along its bottom tell which kinds
// of appointment fall on it (one-shot, yearly, monthly, weekly), read from
// the day's kind code ("OYMW", "X" where a kind is absent).
class BusyDayCalendar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor ColorLight READ colorLight WRITE setColorLight)
    Q_PROPERTY(QColor ColorLightSelect READ colorLightSelect WRITE setColorLightSelect)
    Q_PROPERTY(QColor ColorLightSunday READ colorLightSunday WRITE setColorLightSunday)
    Q_PROPERTY(QColor ColorSunday READ colorSunday WRITE setColorSunday)
    Q_PROPERTY(int StartOfWeek READ startOfWeek WRITE setStartOfWeek)
    Q_PROPERTY(int DefaultRowHeight READ defaultRowHeight WRITE setDefaultRowHeight)
    Q_PROPERTY(QDate CalendarDate READ calendarDate WRITE setCalendarDate)

public:
    // regional: the weekday names of the header.
    explicit BusyDayCalendar(const Regional &regional, QWidget *parent = nullptr);
    // The weekday name of a header column, as short as its cell needs.
    QString headerText(int column) const;

    QColor colorLight() const { return m_colorLight; }
    void setColorLight(const QColor &c);
    QColor colorLightSelect() const { return m_colorLightSelect; }
    void setColorLightSelect(const QColor &c);
    QColor colorLightSunday() const { return m_colorLightSunday; }
    void setColorLightSunday(const QColor &c);
    QColor colorSunday() const { return m_colorSunday; }
    void setColorSunday(const QColor &c);

    // First column of the week: 0 = Sunday ... 6 = Saturday.
    int startOfWeek() const { return m_startOfWeek; }
    void setStartOfWeek(int day);
    int defaultRowHeight() const { return m_rowHeight; }
    void setDefaultRowHeight(int height);
    // Weekend days, 0 = Sunday ... 6 = Saturday.
    QList<int> weekEnd() const;
    void setWeekEnd(const QList<int> &days);

    // The calendar date: the month shown and its selected day.
    QDate calendarDate() const { return m_date; }
    void setCalendarDate(const QDate &date);

    // Lit days.
    void clearLit();
    void lightDate(const QDate &date);
    bool isLit(const QDate &date) const;
    QList<QDate> litDates() const;
    // Kind code of a day: position 1 "O", 2 "Y", 3 "M", 4 "W" when that kind
    // falls on it, any other letter when not.
    void setKindCode(const QDate &date, const QString &code);
    QString kindCode(const QDate &date) const;
    // Colours of the four kind strips and whether they get a black outline.
    void setStripColours(const std::array<QColor, 4> &colours);
    std::array<QColor, 4> stripColours() const { return m_stripColours; }
    void setStripBorder(bool border);

    // Geometry, for the mouse and for tests: the cell of a day of the shown
    // month, and the day under a point (invalid outside the days).
    QRect cellRect(const QDate &date) const;
    QDate dateAt(const QPoint &pos) const;
    // The background a day cell is painted with.
    QColor cellBackground(const QDate &date) const;

    QSize sizeHint() const override;

signals:
    // A day cell was pressed (any button) or double-clicked.
    void dateClicked(Qt::MouseButton button, const QDate &date);
    void dateDoubleClicked(const QDate &date);
    // An arrow or page key moved the calendar date and was released.
    void dateKeyed(const QDate &date);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    const Regional &m_regional;
    int cellWidth() const;
    int rowPitch() const;
    int firstColumn() const;            // column of day 1 of the shown month
    QRect cellAt(int column, int row) const;
    int dayAt(int column, int row) const; // 0 when the cell holds no day
    void paintDay(QPainter &p, const QDate &date);
    void paintStrips(QPainter &p, const QRect &cell, const QString &code, const QColor &background);

    QColor m_colorLight;
    QColor m_colorLightSelect;
    QColor m_colorLightSunday;
    QColor m_colorSunday;
    int m_startOfWeek = 1;
    int m_rowHeight = 15;
    quint8 m_weekEnd = 0;               // bit n: day n (0 = Sunday)
    QDate m_date;
    QList<qint64> m_lit;                // Julian day numbers, sorted, unique
    QHash<qint64, QString> m_kinds;
    std::array<QColor, 4> m_stripColours;
    bool m_stripBorder = false;
    QPoint m_lastPress{-1, -1};
    bool m_keyMoved = false;
};

} // namespace vk
