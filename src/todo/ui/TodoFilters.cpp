#include "todo/ui/TodoFilters.h"

#include "shell/ui/GroupFilterBar.h"
#include "shell/ui/SearchRow.h"

#include <QComboBox>
#include <QHBoxLayout>

namespace vk {

void TodoFilters::addSearch(QHBoxLayout *row, QWidget *bar)
{
    // The kind combo lists "Descrizione" at index 0 and "Note" at index 1; fill depends on this
    // order to choose the searched field.
    m_search = new SearchRow({QStringLiteral("Edit_Find_ToDo"), QStringLiteral("ComboBox_KindFindToDo"),
                              QStringLiteral("SpeedButtonClearTodo")},
                             {QStringLiteral("Descrizione"), QStringLiteral("Note")}, {}, bar);
    // The field and kind combo are kept only so that fields() can return them.
    m_find = m_search->field();
    m_findKind = m_search->kind();
    row->addWidget(m_search, 1);
    connect(m_search, &SearchRow::edited, this, &TodoFilters::searchEdited);
    connect(m_search, &SearchRow::clearRequested, this, &TodoFilters::clearRequested);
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
    // The minimum width is set to the size hint so the longest of the three labels stays readable.
    m_state->setMinimumWidth(m_state->sizeHint().width());
    connect(m_state, &QComboBox::currentIndexChanged, this, &TodoFilters::filterChanged);
    h->addWidget(m_state);
    return bar;
}

QList<QWidget *> TodoFilters::fields() const { return {m_find, m_findKind, m_state, m_groupBar->combo()}; }

void TodoFilters::fill(TodoFilter &f) const
{
    f.text = m_search->text();
    // Only index 1 selects the note; any other index, -1 included, searches the description.
    f.field = m_search->kindIndex() == 1 ? TodoFilter::Field::Note : TodoFilter::Field::Description;
    f.state = TodoFilter::State(m_state->currentIndex());
    f.group = m_groupBar->text();
}

void TodoFilters::clearSearch() { m_search->clearQuietly(); }

void TodoFilters::updateGroupClearButton()
{
    // The clear button is enabled only while the group text is not empty.
    m_groupBar->clearButton()->setEnabled(!m_groupBar->text().isEmpty());
}

} // namespace vk
