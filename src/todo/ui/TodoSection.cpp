// The "Lista" page: building the controls, reading the list and reacting to
// the search, filters and selection. The row actions are in
// TodoSectionActions.cpp.

#include "todo/ui/TodoSection.h"

#include "agenda/SectionModel.h"
#include "shell/ui/RecordNavigator.h"
#include "shell/ui/SectionDelegate.h"
#include "platform/ui/Messages.h"
#include "platform/TextPreview.h"
#include "platform/ui/ToolButtons.h"
#include "shell/ui/ListGrid.h"
#include "store/DbError.h"
#include "shell/ui/GroupFilterBar.h"
#include "todo/TodoModel.h"
#include "todo/ui/TodoFilters.h"
#include "tools/TableCounters.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace vk {

namespace {
// One look shared by every button that buildToolbar creates.
constexpr ToolButtonLook BarLook{24, true};

const QString HelpText =
    QStringLiteral("In questa sezione puoi stilare una lista di cose da fare e seguirne l'andamento.");
} // namespace

// The order of construction matters. m_filters must exist before either bar is built. buildGrid
// follows buildFilterBar because the navigator is added to m_filterBar's layout. buildMenus comes
// after the tool bar because it uses m_orderButton and m_attach. updateButtons and rowChanged run
// last so that the empty page starts with its buttons disabled and the gauge and note cleared.
TodoSection::TodoSection(Shell &shell, QWidget *parent) : Section(shell, int(ColourSlot::ToDo), parent)
{
    setObjectName(QStringLiteral("TabSheetToDo"));
    m_model = new TodoModel(this);
    m_filters = new TodoFilters(this);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(3);
    v->addWidget(buildToolbar());
    v->addWidget(buildFilterBar());
    buildGrid();
    v->addWidget(m_grid, 1);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("DBMemoToDo"));
    m_memo->setReadOnly(true);
    // The note preview is four text lines high plus 10 px.
    m_memo->setFixedHeight(m_memo->fontMetrics().lineSpacing() * 4 + 10);
    // Opening the note starts the modify dialog at the note, but only while the modify button is
    // enabled, which requires at least one row.
    listgrid::onNoteOpen(m_memo, [this] { return m_mod->isEnabled(); }, [this] { openModify(true); });
    v->addWidget(m_memo);
    buildMenus();
    dressList(m_grid, m_memo);
    connectShell();
    shell.provide<TodoListView>(this, this);
    updateButtons();
    rowChanged();
}

TodoSection::~TodoSection()
{
    // The grid, its selection and the fields go after this part of the
    // page: their signals must not reach it any more.
    m_grid->selectionModel()->disconnect(this);
    m_model->disconnect(this);
    m_filters->disconnect(this);
}

QWidget *TodoSection::buildToolbar()
{
    m_toolbar = new QWidget(this);
    m_toolbar->setObjectName(QStringLiteral("Panel_ToDo"));
    auto *h = new QHBoxLayout(m_toolbar);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    // Each call creates a button with BarLook and appends it to the row, so the order of calls
    // sets the buttons' left-to-right order.
    auto button = [&](const char *name, const char *icon, const QString &hint) {
        QToolButton *b = toolButton(m_toolbar, QString::fromLatin1(name), QString::fromLatin1(icon), hint, QString(), BarLook);
        h->addWidget(b);
        return b;
    };
    m_add = button("SpeedButtonAggToDo", "add", QStringLiteral("Inserisci un nuovo compito"));
    m_mod = button("SpeedButtonModToDo", "modify", QStringLiteral("Modifica compito"));
    m_del = button("SpeedButtonDelToDo", "delete", QStringLiteral("Elimina compito"));
    m_dupli = button("SpeedButtonDupliToDo", "duplicate", QStringLiteral("Duplica compito"));
    m_check = button("SpeedButtonCheckToDo", "done", QStringLiteral("Compito svolto si/no"));
    m_orderButton = button("SpeedButtonOrderToDo", "order-desc", QStringLiteral("Ordine"));
    m_print = button("SpeedButtonPrintToDo", "print", QStringLiteral("Stampa la lista dei compiti (visibili)"));
    m_export = button("SpeedButtonExportTodo", "export", QStringLiteral("Esporta compiti (visibili)"));
    connect(m_add, &QToolButton::clicked, this, &TodoSection::openAdd);
    connect(m_mod, &QToolButton::clicked, this, [this] { openModify(false); });
    connect(m_del, &QToolButton::clicked, this, &TodoSection::deleteCurrent);
    connect(m_dupli, &QToolButton::clicked, this, &TodoSection::duplicateCurrent);
    connect(m_check, &QToolButton::clicked, this, &TodoSection::toggleDone);
    connect(m_print, &QToolButton::clicked, this, [this] { printPreview(); });
    h->addSpacing(4);

    // The search row goes after the editing buttons and the spacing; the attachment button, the
    // hint button and the counter follow it.
    m_filters->addSearch(h, m_toolbar);
    m_find = m_filters->findField();
    // Every edit of the search text reads the list again.
    connect(m_filters, &TodoFilters::searchEdited, this, &TodoSection::reload);
    connect(m_filters, &TodoFilters::clearRequested, this, &TodoSection::clearSearch);
    m_attach = button("SpeedButtonAllegatoToDo", "attach", QStringLiteral("Lista allegati"));
    m_attach->setText(QStringLiteral("Allegati"));
    m_hint = button("SpeedButtonHintLista", "hint", QStringLiteral("Suggerimento"));
    connect(m_hint, &QToolButton::clicked, this, [this] { Messages::information(HelpText, this); });
    m_countPanel = listgrid::counterLabel(m_toolbar, QStringLiteral("Panel_Count_ToDo"));
    h->addWidget(m_countPanel);
    return m_toolbar;
}

QWidget *TodoSection::buildFilterBar()
{
    m_filterBar = m_filters->buildFilterBar(state(), this);
    m_groupBar = m_filters->groupBar();
    connect(m_filters, &TodoFilters::filterChanged, this, &TodoSection::reload);
    auto *h = static_cast<QHBoxLayout *>(m_filterBar->layout());
    h->addSpacing(8);
    m_gauge = new QProgressBar(m_filterBar);
    m_gauge->setObjectName(QStringLiteral("GaugePercento"));
    m_gauge->setToolTip(QStringLiteral("Percentuale di completamento del compito selezionato"));
    m_gauge->setRange(0, 100);
    m_gauge->setMinimumWidth(100);
    h->addWidget(m_gauge, 1);
    return m_filterBar;
}

void TodoSection::buildGrid()
{
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid_ToDo"));
    m_grid->setModel(m_model);
    listgrid::setUp(m_grid);
    QHeaderView *header = m_grid->horizontalHeader();
    // The description column starts at 403 px and takes up any extra width; priority and
    // percentage get 48 px each and the note column 42 px.
    m_grid->setColumnWidth(TodoModel::ColDescription, 403);
    header->setSectionResizeMode(TodoModel::ColDescription, QHeaderView::Stretch);
    for (int c : {int(TodoModel::ColPriority), int(TodoModel::ColPercent)})
        m_grid->setColumnWidth(c, 48);
    m_grid->setColumnWidth(TodoModel::ColNote, 42);
    m_grid->setColumnHidden(TodoModel::ColDone, true);
    // The lambda reads the state each time it is called, so changes to the theme or the section
    // colour reach the grid without a new delegate.
    m_grid->setItemDelegate(new SectionDelegate(QLatin1Char('L'), TodoModel::ColNote, [this] {
        AgendaLookContext ctx;
        ctx.theme = state().gridTheme();
        ctx.agendaColour = state().sectionColor(index());
        ctx.kindColours.fill(ctx.agendaColour);
        ctx.barColours = ctx.kindColours;
        // buttonFaceSection is true when the section's current colour equals the palette's button
        // colour.
        ctx.buttonFaceSection = state().currentColor() == palette().color(QPalette::Button);
        return ctx;
    }, m_grid));
    // The connection is made again after every model reset. Qt::UniqueConnection keeps it single
    // when the selection model is still the same object.
    auto connectSelection = [this] {
        connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TodoSection::rowChanged,
                Qt::UniqueConnection);
    };
    connectSelection();
    connect(m_model, &QAbstractItemModel::modelReset, this, connectSelection);
    listgrid::onOpen(m_grid, [this] { return m_mod->isEnabled(); }, [this] { openModify(false); });
    connect(m_grid, &QTableView::clicked, this, [this](const QModelIndex &i) {
        // A click in the note column opens the modify dialog at the note, but only on rows that
        // have notes and while modifying is enabled.
        if (i.column() == TodoModel::ColNote && i.data(SectionModel::HasNotesRole).toBool() && m_mod->isEnabled())
            openModify(true);
    });
    m_navigator = new RecordNavigator(m_grid, {QStringLiteral("Primo compito"), QStringLiteral("Compito precedente"),
                                               QStringLiteral("Compito seguente"), QStringLiteral("Ultimo compito")},
                                      m_filterBar);
    m_navigator->setObjectName(QStringLiteral("DBNavigator6"));
    // The navigator ends up last on the filter bar, after the gauge.
    static_cast<QHBoxLayout *>(m_filterBar->layout())->addWidget(m_navigator);
}

TodoFilter TodoSection::filter() const
{
    TodoFilter f;
    m_filters->fill(f);
    // The order and direction are not read from any control; they are kept on the page and changed
    // only by setOrder.
    f.order = m_listOrder;
    f.descending = m_descending;
    return f;
}

void TodoSection::reload()
{
    Database *db = state().database();
    // Without a database, nothing is read and the counter keeps its old text.
    if (!db)
        return;
    try {
        m_model->reload(*db, filter());
    } catch (const DbError &e) {
        Messages::error(e.message(), this);
    }
    // Every reload moves to the first row; callers that want another row call selectRow
    // afterwards.
    if (m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(0, 0));
    // Called explicitly so that the gauge, note and attachment button follow the new list even
    // when no current-row signal fires, as with an empty list.
    rowChanged();
    updateButtons();
    const TodoList &list = m_model->list();
    m_countPanel->setText(TableCounters::caption(list.count(), list.total()));
    // The total is announced with the section letter 'L', the same letter the delegate uses.
    shell().announce(TableTotal{QLatin1Char('L'), list.total()});
}

void TodoSection::clearSearch()
{
    m_filters->clearSearch();
    reload();
    // After clearing, the focus goes back to the search field.
    m_find->setFocus();
}

void TodoSection::setOrder(TodoFilter::Order order, bool descending)
{
    m_listOrder = order;
    m_descending = descending;
    reload();
}

int TodoSection::currentRow() const
{
    const QModelIndex i = m_grid->currentIndex();
    // Returns -1 when there is no valid current index or the model is empty.
    return i.isValid() && m_model->rowCount() > 0 ? i.row() : -1;
}

qint64 TodoSection::currentKey() const
{
    const int row = currentRow();
    // Returns 0 when no row is current; the actions check currentRow first.
    return row < 0 ? 0 : m_model->list().key(row);
}

QVector<qint64> TodoSection::listedKeys() const { return m_model->list().keys(); }

void TodoSection::selectRow(int row) { listgrid::selectRow(m_grid, row); }

void TodoSection::rowChanged()
{
    const int row = currentRow();
    if (row < 0) {
        m_gauge->setValue(0);
        m_memo->clear();
        // With no row, the note scroll bar is hidden, as it is for an empty note.
        m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_attach->setEnabled(false);
    } else {
        const TodoItem item = m_model->list().item(row);
        m_gauge->setValue(item.percent());
        m_memo->setPlainText(textpreview::memo(item.note));
        m_memo->setVerticalScrollBarPolicy(item.note.isEmpty() ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
        // The attachment button is enabled when the item has either an attachment or a contact
        // link.
        m_attach->setEnabled(!item.allegato.isEmpty() || !item.ricerca.isEmpty());
    }
    m_navigator->updateButtons();
    // Each move repaints the grid whole (the selected row's colours).
    m_grid->viewport()->update();
}

void TodoSection::updateButtons()
{
    const bool rows = m_model->rowCount() > 0;
    // These buttons depend only on the list having rows. Add and hint are never disabled, and the
    // attachment button is handled in rowChanged.
    for (QToolButton *b : {m_del, m_mod, m_print, m_dupli, m_check, m_export, m_orderButton})
        b->setEnabled(rows);
    m_gauge->setVisible(rows);
    // The group's clear button is updated on each pass as well.
    m_filters->updateGroupClearButton();
}

// Section ------------------------------------------------------------------

void TodoSection::activated() { m_find->setFocus(); }
QWidget *TodoSection::entryField() { return m_find; }
QList<QWidget *> TodoSection::focusColouredFields() { return m_filters->fields(); }
QAbstractButton *TodoSection::addButton() { return m_add; }
QAbstractButton *TodoSection::deleteButton() { return m_del; }
QAbstractButton *TodoSection::modifyButton() { return m_mod; }
QAbstractButton *TodoSection::printButton() { return m_print; }
QAbstractButton *TodoSection::hintButton() { return m_hint; }

void TodoSection::startupStep(StartupStep step)
{
    switch (step) {
    case StartupStep::GroupLists:
        m_groupBar->fill();
        m_groupBar->setTextQuietly(state().settings().memGroupList);
        break;
    case StartupStep::ReadLists:
        reload();
        break;
    default:
        break;
    }
}

void TodoSection::readOnlyChanged(bool on)
{
    // The editing buttons and the group buttons go; search, filters and
    // the attachment menu stay.
    for (QToolButton *b : {m_add, m_mod, m_del, m_dupli, m_check})
        b->setVisible(!on);
    // The group filter's own add and remove buttons are hidden too, while its combo stays usable.
    m_groupBar->addButton()->setVisible(!on);
    m_groupBar->removeButton()->setVisible(!on);
}

} // namespace vk
