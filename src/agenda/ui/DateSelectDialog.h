#pragma once

#include "shell/ui/Dialog.h"

#include <QDate>
#include <QElapsedTimer>

class QCalendarWidget;
class QLabel;
class QToolButton;

namespace vk {

// "Calendario": the date selection form of the appointment dialogs, one
// for each window (of()), so that it opens on the date it showed last. The
// caller gives a title, a mode letter
// ("G" one-shot, "A" yearly, "M" monthly, "S" weekly) and the starting date;
// "Usa", Enter or a double click on a day choose, "Chiudi" and Esc do not.
class DateSelectDialog : public Dialog {
    Q_OBJECT
public:
    explicit DateSelectDialog(QWidget *parent = nullptr);
    // The form of the window over lives in (its shell's window when it has
    // one), made at its first use.
    static DateSelectDialog &of(QWidget *over);

    // Shows the form modally; the chosen date, or an invalid date when the
    // user closed it without choosing. An invalid start keeps the date the
    // calendar showed when it was last used.
    QDate choose(const QString &title, QChar mode, const QDate &start, QWidget *over = nullptr);

    // The caption "Usa" shows: the calendar's date in the mode's format.
    static QString captionFor(QChar mode, const QDate &date, const Regional &regional);

    QCalendarWidget *calendar() const { return m_calendar; }
    QDate shownDate() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void updateCaption();
    void use();

    QCalendarWidget *m_calendar;
    QLabel *m_heading;
    QToolButton *m_use;
    QChar m_mode = QLatin1Char('G');
    QElapsedTimer m_sincePageChange;
};

} // namespace vk
