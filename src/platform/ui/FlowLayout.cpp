/*
 * A wrapping layout in which flow() both measures and places, so heightForWidth() and
 * setGeometry() always agree on where rows break. Items added become the layout's own and are
 * deleted with it. Every size computation skips items whose isEmpty() is true, such as hidden
 * widgets.
 */
#include "platform/ui/FlowLayout.h"

#include <QWidget>

#include <algorithm>

namespace vk {

FlowLayout::FlowLayout(QWidget *parent, int spacing) : QLayout(parent), m_gap(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    // takeAt() returns nullptr once the list is empty, which ends the loop.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item) { m_items.append(item); }
int FlowLayout::count() const { return int(m_items.size()); }
QLayoutItem *FlowLayout::itemAt(int index) const { return m_items.value(index); }

QLayoutItem *FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

Qt::Orientations FlowLayout::expandingDirections() const { return {}; }
bool FlowLayout::hasHeightForWidth() const { return true; }
int FlowLayout::heightForWidth(int width) const { return flow(QRect(0, 0, width, 0), false); }

QSize FlowLayout::sizeHint() const
{
    int width = 0, height = 0, shown = 0;
    for (const QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize s = item->sizeHint();
        width += s.width();
        height = std::max(height, s.height());
        ++shown;
    }
    const QMargins m = contentsMargins();
    // Gaps only go between shown items: three shown items 30 wide with a gap of 4 give 98, plus
    // the margins.
    return {width + std::max(0, shown - 1) * m_gap + m.left() + m.right(), height + m.top() + m.bottom()};
}

QSize FlowLayout::minimumSize() const
{
    QSize most;
    for (const QLayoutItem *item : m_items)
        if (!item->isEmpty())
            most = most.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return most.grownBy(m);
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    flow(rect, true);
}

int FlowLayout::flow(const QRect &rect, bool place) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x(), y = area.y(), rowHeight = 0;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize s = item->sizeHint();
        // Wraps only when the row already holds an item, so an item wider than the area still gets
        // a row of its own. Example: width 100, gap 4, two items of 60 by 20: the second would end
        // at 124, so it starts a new row at y = 24.
        if (x > area.x() && x + s.width() > area.x() + area.width()) {
            x = area.x();
            y += rowHeight + m_gap;
            rowHeight = 0;
        }
        if (place)
            item->setGeometry(QRect(QPoint(x, y), s));
        x += s.width() + m_gap;
        rowHeight = std::max(rowHeight, s.height());
    }
    const QMargins m = contentsMargins();
    // Measured from the rect's top, so both the top margin (already in area.y()) and the bottom
    // margin are counted.
    return y + rowHeight - rect.y() + m.bottom();
}

} // namespace vk
