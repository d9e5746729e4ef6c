#pragma once

#include "agenda/AppointmentKind.h"
#include "agenda/SectionFilter.h"

#include <QObject>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QLineEdit;
class QWidget;

namespace vk {

class AppState;
class SearchRow;

// What an appointment list is filtered by: the search text and the field it
// is looked for in, and the filter of the kind (the period of the one-shot
// appointments with their automatic search, the month of the yearly ones,
// the weekday of the weekly ones). It makes the controls, keeps the clear
// button in step with the text, and says what the user changed.
class AppointmentFilters : public QObject {
    Q_OBJECT
public:
    AppointmentFilters(AppState &state, Kind kind, QObject *parent);

    // The search and the kind's combo go at the end of row, on bar.
    void addTo(QHBoxLayout *row, QWidget *bar);
    // The one-shot period bar ("Periodo" with its two dates, and the
    // automatic search at its right).
    QWidget *buildPeriodBar(QWidget *parent);

    QLineEdit *findField() const { return m_find; }
    QComboBox *findKind() const { return m_findKind; }

    // The filter the controls give (order not included).
    SectionFilter filter() const;
    // The period chosen, when the period filter is on.
    bool period(QDate &from, QDate &to) const;
    // A search typed in is run as typed.
    bool searchesAsTyped() const;
    // The text cleared quietly, the automatic search on.
    void clearSearch();
    // Every filter off, quietly: the whole list shows.
    void showAll();

signals:
    void searchEdited();
    void searchEntered();
    void clearRequested();
    // A filter of the kind changed: the list is read again. periodToggled
    // also moves the layout.
    void filterChanged();
    void periodToggled();

private:
    QComboBox *filterCombo(QHBoxLayout *row, QWidget *bar, const QString &name, const QString &hint,
                           const QStringList &names);

    AppState &m_state;
    Kind m_kind;
    QLineEdit *m_find = nullptr;
    QComboBox *m_findKind = nullptr;
    SearchRow *m_search = nullptr;
    QCheckBox *m_autoFind = nullptr;
    QCheckBox *m_period = nullptr;
    QDateEdit *m_periodFrom = nullptr;
    QDateEdit *m_periodTo = nullptr;
    QList<QWidget *> m_periodWidgets;
    QComboBox *m_month = nullptr;
    QComboBox *m_weekday = nullptr;
};

} // namespace vk
