/*
 * Builds one clickable label for each archive listed by TableCounters::counters() and shows each
 * archive's total once it is counted. A left-button release on a label becomes counterClicked with
 * that label's kind. m_counted records which kinds already show a number, so countMissing() asks
 * the database only for the others.
 */
#include "agenda/ui/InsertCounters.h"

#include "tools/TableCounters.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace vk {

InsertCounters::InsertCounters(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(2);
    for (const TableCounters::Counter &c : TableCounters::counters()) {
        auto *l = new QLabel(c.sidePrefix, this);
        l->setObjectName(c.sideLabelName);
        l->setCursor(Qt::PointingHandCursor);
        // The deposit label ('D') opens the deposit; every other label offers to add.
        l->setToolTip(c.kind == QLatin1Char('D') ? QStringLiteral("Apri il deposito")
                                                 : QStringLiteral("Aggiungi"));
        l->installEventFilter(this);
        layout->addWidget(l);
        // Labels are keyed by kind, so a kind listed twice would keep only its last label.
        m_labels.insert(c.kind, l);
    }
    layout->addStretch(1);
}

void InsertCounters::countMissing(Database &db)
{
    for (const TableCounters::Counter &c : TableCounters::counters())
        if (!m_counted.contains(c.kind))
            setTotal(c.kind, TableCounters::total(db, c.kind));
}

void InsertCounters::setTotal(QChar kind, qint64 total)
{
    // A kind with no label is ignored and is not marked as counted.
    if (QLabel *l = m_labels.value(kind)) {
        l->setText(TableCounters::sideText(kind, total));
        m_counted.insert(kind);
    }
}

bool InsertCounters::eventFilter(QObject *watched, QEvent *event)
{
    // The click fires on release, not on press, and the event is consumed so the label does
    // nothing more with it.
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        for (auto it = m_labels.cbegin(); it != m_labels.cend(); ++it) {
            if (it.value() == watched) {
                emit counterClicked(it.key());
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vk
