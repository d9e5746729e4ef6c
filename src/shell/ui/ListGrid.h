#pragma once

#include <QObject>
#include <functional>

class QAbstractScrollArea;
class QEvent;
class QLabel;
class QTableView;

namespace vk {

// Runs a function on the events of one object (Enter in a grid, a double
// click on a note box): true from it takes the event. The tap is a child of
// the object it watches and goes with it.
class EventTap : public QObject {
public:
    EventTap(QObject *watched, std::function<bool(QEvent *)> fn);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<bool(QEvent *)> m_fn;
};

// The list grids of the sections look and behave alike: whole rows
// selected one at a time, no editing in place, no row numbers, bold titles,
// rows one line high.
namespace listgrid {

void setUp(QTableView *grid);
// Selects the row (kept inside the list) and scrolls to it; nothing on an
// empty list.
void selectRow(QTableView *grid, int row);
// The row's "open" gesture: a double click, or Enter, runs open (when
// enabled() says so).
void onOpen(QTableView *grid, std::function<bool()> enabled, std::function<void()> open);
// The note box under a list: a double click runs open (when enabled()).
void onNoteOpen(QAbstractScrollArea *noteBox, std::function<bool()> enabled, std::function<void()> open);
// The width of a time column ("Dalle", "Alle"): 42 pixels, or what "23:59"
// needs in the grid's font with the cell's margins, whichever is more.
int timeColumnWidth(const QTableView *grid);
// Keeps the given time columns at timeColumnWidth(), now and whenever the
// grid's font changes (a theme's grid font).
void keepTimeColumns(QTableView *grid, const QList<int> &columns);
// The counter of a list ("12 / 40") at the right of its tool bar: bold,
// right-aligned, at least 40 pixels wide.
QLabel *counterLabel(QWidget *parent, const QString &objectName);

} // namespace listgrid
} // namespace vk
