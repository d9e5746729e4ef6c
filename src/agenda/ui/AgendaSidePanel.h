#pragma once

#include <QFrame>

class QComboBox;
class QLabel;
class QTabWidget;
class QToolButton;

namespace vk {

class Regional;

class DayInfoBox;
class InsertCounters;
class BusyDayCalendar;

// The side panel of the day agenda (Panel_LATO): the month calendar with
// the busy days (Calendario_Lato), the month and day buttons, the advance
// notice button, the tabs "Inserimenti" (archive counters) and "Calendario"
// (which kinds the calendar lights) and the day information box.
// The panel only holds the controls; the agenda tab drives them.
class AgendaSidePanel : public QFrame {
    Q_OBJECT
public:
    explicit AgendaSidePanel(const Regional &regional, QWidget *parent = nullptr);

    BusyDayCalendar *calendar() const { return m_calendar; }
    QLabel *monthCaption() const { return m_month; }
    QToolButton *previousMonthButton() const { return m_prevMonth; }
    QToolButton *nextMonthButton() const { return m_nextMonth; }
    QToolButton *previousDayButton() const { return m_prevDay; }
    QToolButton *todayButton() const { return m_today; }
    QToolButton *nextDayButton() const { return m_nextDay; }
    QToolButton *advanceButton() const { return m_advance; }
    QTabWidget *tabs() const { return m_tabs; }
    InsertCounters *counters() const { return m_counters; }
    QComboBox *highlightCombo() const { return m_highlight; }
    QComboBox *excludeCombo() const { return m_exclude; }
    DayInfoBox *infoBox() const { return m_info; }

    // The kinds the calendar lights (DayFilter::Kind bits) after the
    // choices of "Evidenzia" and "Escludi".
    int markedKinds() const;
    // "Escludi" is on an entry other than "Nessuno".
    bool excluding() const;
    // The kind letter chosen in "Evidenzia" ('O', 'Y', 'M', 'W'), or 0 for "Tutti".
    char highlightedKind() const;

signals:
    // "Evidenzia" or "Escludi" changed (the other went back to its first
    // entry): the agenda refreshes and marks again.
    void markingChanged();

private:
    QWidget *buildMarkingTab();

    BusyDayCalendar *m_calendar = nullptr;
    QLabel *m_month = nullptr;
    QToolButton *m_prevMonth = nullptr;
    QToolButton *m_nextMonth = nullptr;
    QToolButton *m_prevDay = nullptr;
    QToolButton *m_today = nullptr;
    QToolButton *m_nextDay = nullptr;
    QToolButton *m_advance = nullptr;
    QTabWidget *m_tabs = nullptr;
    InsertCounters *m_counters = nullptr;
    QComboBox *m_highlight = nullptr;
    QComboBox *m_exclude = nullptr;
    DayInfoBox *m_info = nullptr;
};

} // namespace vk
