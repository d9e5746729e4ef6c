/*
 * Lays boxes out in two columns and folds them into one when the widget is narrower than both
 * columns need. m_left and m_right remember the column each box was given. arrange() moves the
 * right-hand boxes between the two layouts, and event() calls it after every resize or layout
 * request.
 */
#include "platform/ui/TwoColumns.h"

#include <QHBoxLayout>
#include <QEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace vk {

TwoColumns::TwoColumns(QWidget *parent) : QWidget(parent)
{
    m_columns = new QHBoxLayout(this);
    m_columns->setContentsMargins(0, 0, 0, 0);
    m_leftColumn = new QVBoxLayout;
    m_rightColumn = new QVBoxLayout;
    m_columns->addLayout(m_leftColumn, 1);
    m_columns->addLayout(m_rightColumn, 1);
    // Each column ends with a stretch that keeps its boxes at the top; every insertion goes before
    // it.
    m_leftColumn->addStretch(1);
    m_rightColumn->addStretch(1);
}

void TwoColumns::addWidget(QWidget *w, bool rightColumn)
{
    (rightColumn ? m_right : m_left).push_back(w);
    QVBoxLayout *column = rightColumn && !m_single ? m_rightColumn : m_leftColumn;
    // Before the closing stretch.
    column->insertWidget(column->count() - 1, w);
}

int TwoColumns::widest(const std::vector<QWidget *> &list)
{
    int most = 0;
    for (const QWidget *w : list)
        if (!w->isHidden())
            most = std::max(most, std::max(w->minimumSizeHint().width(), w->minimumWidth()));
    return most;
}

int TwoColumns::twoColumnWidth() const
{
    const int left = widest(m_left), right = widest(m_right);
    // No spacing is added when one side has no visible box.
    if (left == 0 || right == 0)
        return left + right;
    return left + m_columns->spacing() + right;
}

QSize TwoColumns::minimumSizeHint() const
{
    // Never wider than one column needs: below two columns' width the boxes
    // go under each other (resizeEvent).
    const QSize laid = QWidget::minimumSizeHint();
    return {std::max(widest(m_left), widest(m_right)), laid.height()};
}

bool TwoColumns::event(QEvent *event)
{
    // The base handles the event first, and its result is returned unchanged.
    const bool done = QWidget::event(event);
    // A new width, or a box shown, hidden or grown.
    if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
        arrange(width() < twoColumnWidth());
    return done;
}

void TwoColumns::arrange(bool single)
{
    // Nothing happens when the arrangement is unchanged, so the layout request that arrange()
    // itself causes does not move the boxes again.
    if (single == m_single)
        return;
    m_single = single;
    for (QWidget *w : m_right) {
        (single ? m_rightColumn : m_leftColumn)->removeWidget(w);
        QVBoxLayout *to = single ? m_leftColumn : m_rightColumn;
        to->insertWidget(to->count() - 1, w);
    }
    // One column takes the whole width.
    m_columns->setStretch(1, single ? 0 : 1);
    updateGeometry();
}

} // namespace vk
