#include "todo/ui/TodoFilters.h"

#include "platform/ui/ToolButtons.h"
#include "shell/ui/GroupFilterBar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace vk {

void TodoFilters::addSearch(QHBoxLayout *row, QWidget *bar)
{
    m_find = new QLineEdit(bar);
    m_find->setObjectName(QStringLiteral("Edit_Find_ToDo"));
    m_find->setToolTip(QStringLiteral("Testo da cercare"));
    m_find->setPlaceholderText(QStringLiteral("Cerca"));
    m_find->setMinimumWidth(70);
    row->addWidget(m_find, 1);
    m_findKind = new QComboBox(bar);
    m_findKind->setObjectName(QStringLiteral("ComboBox_KindFindToDo"));
    m_findKind->setToolTip(QStringLiteral("Campo di ricerca"));
    m_findKind->addItems({QStringLiteral("Descrizione"), QStringLiteral("Note")});
    m_findKind->setMinimumWidth(m_findKind->sizeHint().width());
    row->addWidget(m_findKind);
    m_clear = toolButton(bar, QStringLiteral("SpeedButtonClearTodo"), QStringLiteral("clear"),
                         QStringLiteral("Cancella il testo da cercare"), QString(), {24, true});
    row->addWidget(m_clear);
    auto edited = [this] {
        m_clear->setEnabled(!m_find->text().isEmpty());
        emit searchEdited();
    };
    connect(m_find, &QLineEdit::textChanged, this, edited);
    connect(m_findKind, &QComboBox::currentIndexChanged, this, edited);
    connect(m_findKind, &QComboBox::activated, m_find, qOverload<>(&QWidget::setFocus));
    connect(m_clear, &QToolButton::clicked, this, &TodoFilters::clearRequested);
}

QWidget *TodoFilters::buildFilterBar(AppState &state, QWidget *parent)
{
    auto *bar = new QWidget(parent);
    auto *h = new QHBoxLayout(bar);
    h->setContentsMargins(0, 0, 0, 0);
    GroupFieldNames names;
    names.section = 'L';
    names.combo = QStringLiteral("ComboBox_List_Group");
    names.label = QStringLiteral("LabelGruppoLista");
    names.addButton = QStringLiteral("SpeedButton11");
    names.removeButton = QStringLiteral("SpeedButtonDelGroup_Lista");
    names.clearButton = QStringLiteral("SpeedButtonClearGroupList");
    names.clearHint = QStringLiteral("Cancella il testo da cercare");
    m_groupBar = new GroupFilterBar(state, names, bar);
    m_groupBar->combo()->setMinimumWidth(160);
    connect(m_groupBar, &GroupFilterBar::filterChanged, this, &TodoFilters::filterChanged);
    h->addWidget(m_groupBar, 1);
    // The state filter sits with the group filter (the tool bar is full).
    m_state = new QComboBox(bar);
    m_state->setObjectName(QStringLiteral("ComboBoxToDo"));
    m_state->setToolTip(QStringLiteral("Filtra per stato"));
    m_state->addItems({QStringLiteral("Tutti"), QStringLiteral("Svolti"), QStringLiteral("Incompleti")});
    m_state->setMinimumWidth(m_state->sizeHint().width());
    connect(m_state, &QComboBox::currentIndexChanged, this, &TodoFilters::filterChanged);
    h->addWidget(m_state);
    return bar;
}

QList<QWidget *> TodoFilters::fields() const { return {m_find, m_findKind, m_state, m_groupBar->combo()}; }

void TodoFilters::fill(TodoFilter &f) const
{
    f.text = m_find->text();
    f.field = m_findKind->currentIndex() == 1 ? TodoFilter::Field::Note : TodoFilter::Field::Description;
    f.state = TodoFilter::State(m_state->currentIndex());
    f.group = m_groupBar->text();
}

void TodoFilters::clearSearch()
{
    {
        const QSignalBlocker block(m_find);
        m_find->clear();
    }
    m_clear->setEnabled(false);
}

void TodoFilters::updateClearButtons()
{
    m_clear->setEnabled(!m_find->text().isEmpty());
    m_groupBar->clearButton()->setEnabled(!m_groupBar->text().isEmpty());
}

} // namespace vk
