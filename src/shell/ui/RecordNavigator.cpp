/*
 * Builds a row of four flat tool buttons that move a view's current index to the first, previous,
 * next or last row, keeping the current column. Each click goes through moveTo, which clamps the
 * row and then refreshes which buttons are enabled. Callers must call updateButtons themselves
 * when the model or the current row changes elsewhere.
 */
#include "shell/ui/RecordNavigator.h"

#include "platform/ui/Icons.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QToolButton>

namespace vk {

RecordNavigator::RecordNavigator(QAbstractItemView *view, const QStringList &hints, QWidget *parent)
    : QWidget(parent), m_view(view)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    const char *pictures[4] = {"first", "back", "next", "last"};
    const char *names[4] = {"first", "prior", "next", "last"};
    for (int i = 0; i < 4; ++i) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(names[i]));
        b->setIcon(icons::get(QString::fromLatin1(pictures[i])));
        b->setAutoRaise(true);
        // hints.value(i) gives an empty tooltip when fewer than four hints are passed.
        b->setToolTip(hints.value(i));
        // NoFocus keeps a click from taking the focus away from the grid.
        b->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(b);
        m_buttons[i] = b;
    }
    connect(m_buttons[0], &QToolButton::clicked, this, [this] { moveTo(0); });
    // With no current index, row() is -1, so previous asks for -2 and next asks for 0; moveTo
    // clamps both into the list.
    connect(m_buttons[1], &QToolButton::clicked, this, [this] { moveTo(m_view->currentIndex().row() - 1); });
    connect(m_buttons[2], &QToolButton::clicked, this, [this] { moveTo(m_view->currentIndex().row() + 1); });
    connect(m_buttons[3], &QToolButton::clicked, this, [this] {
        if (m_view->model())
            moveTo(m_view->model()->rowCount() - 1);
    });
    updateButtons();
}

void RecordNavigator::moveTo(int row)
{
    QAbstractItemModel *model = m_view->model();
    if (!model || model->rowCount() == 0)
        return;
    row = std::clamp(row, 0, model->rowCount() - 1);
    // Without a current index, column() is -1, so column 0 is used.
    const int column = std::max(0, m_view->currentIndex().column());
    m_view->setCurrentIndex(model->index(row, column));
    m_view->scrollTo(m_view->currentIndex());
    updateButtons();
}

void RecordNavigator::updateButtons()
{
    QAbstractItemModel *model = m_view->model();
    const int rows = model ? model->rowCount() : 0;
    const int row = m_view->currentIndex().row();
    // With no current row (-1), both back buttons are off, while next and last stay on in a
    // non-empty list.
    m_buttons[0]->setEnabled(rows > 0 && row > 0);
    m_buttons[1]->setEnabled(rows > 0 && row > 0);
    m_buttons[2]->setEnabled(rows > 0 && row < rows - 1);
    m_buttons[3]->setEnabled(rows > 0 && row < rows - 1);
}

} // namespace vk
