/*
 * Shared set-up for the sections' list grids: their look and selection rules, selecting a clamped
 * row, the open gesture by double click or Enter, fixed time-column widths and the bold counter
 * label. Key, mouse and font reactions go through EventTap, a filter object made a child of the
 * object it watches, so each tap is deleted together with that object and callers never delete it.
 */
#include "shell/ui/ListGrid.h"

#include <QHeaderView>
#include <QLabel>
#include <QKeyEvent>
#include <QTableView>

namespace vk {

// The tap is parented to the watched object before the filter is installed, so deleting the object
// also deletes the tap and its filter.
EventTap::EventTap(QObject *watched, std::function<bool(QEvent *)> fn) : QObject(watched), m_fn(std::move(fn))
{
    watched->installEventFilter(this);
}

// The watched object is ignored because each tap serves a single object; returning true keeps the
// event from reaching it.
bool EventTap::eventFilter(QObject *, QEvent *event) { return m_fn(event); }

namespace listgrid {

void setUp(QTableView *grid)
{
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    // The row height is the font's line height plus 8 pixels: with a 16-pixel line, rows are 24
    // pixels high.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 8);
    grid->setWordWrap(false);
    grid->setShowGrid(true);
    QHeaderView *header = grid->horizontalHeader();
    QFont hf = header->font();
    hf.setBold(true);
    header->setFont(hf);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
}

void selectRow(QTableView *grid, int row)
{
    const QAbstractItemModel *model = grid->model();
    if (!model || model->rowCount() == 0)
        return;
    // Out-of-range rows are clamped: in a 10-row list, -1 selects row 0 and 99 selects row 9,
    // always in column 0.
    const QModelIndex i = model->index(qBound(0, row, model->rowCount() - 1), 0);
    grid->setCurrentIndex(i);
    grid->scrollTo(i);
}

void onOpen(QTableView *grid, std::function<bool()> enabled, std::function<void()> open)
{
    QObject::connect(grid, &QTableView::doubleClicked, grid, [enabled, open] {
        if (enabled())
            open();
    });
    // Enter is caught in a filter, so the view's own key handling does not see it once open runs;
    // while enabled() is false, the key passes through untouched.
    new EventTap(grid, [enabled, open](QEvent *e) {
        if (e->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(e)->key();
        if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !enabled())
            return false;
        open();
        return true;
    });
}

void onNoteOpen(QAbstractScrollArea *noteBox, std::function<bool()> enabled, std::function<void()> open)
{
    // The filter sits on the viewport because a scroll area's mouse events arrive there; a double
    // click that is taken never reaches the note box's own handling.
    new EventTap(noteBox->viewport(), [enabled, open](QEvent *e) {
        if (e->type() != QEvent::MouseButtonDblClick || !enabled())
            return false;
        open();
        return true;
    });
}

// Example: if "23:59" is 30 pixels wide, 30 + 12 = 42 and the floor of 42 holds; if it is 40
// pixels wide, the column is 52.
int timeColumnWidth(const QTableView *grid)
{
    // The cells draw their text 3 pixels in from each side; the rest is air
    // and the grid line.
    return qMax(42, grid->fontMetrics().horizontalAdvance(QStringLiteral("23:59")) + 12);
}

void keepTimeColumns(QTableView *grid, const QList<int> &columns)
{
    auto fit = [grid, columns] {
        const int width = timeColumnWidth(grid);
        for (int c : columns)
            grid->setColumnWidth(c, width);
    };
    fit();
    // The filter only watches: it refits the columns on each font change and returns false, so the
    // grid still handles the event.
    new EventTap(grid, [fit](QEvent *e) {
        if (e->type() == QEvent::FontChange)
            fit();
        return false;
    });
}

QLabel *counterLabel(QWidget *parent, const QString &objectName)
{
    auto *l = new QLabel(parent);
    l->setObjectName(objectName);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setMinimumWidth(40);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

} // namespace listgrid
} // namespace vk
