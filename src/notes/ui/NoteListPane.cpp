/*
 * The notes list side: a search row with a field chooser, a group filter, the list's buttons with
 * an order menu, and a one-column grid of titles. The pane changes no data and only reports the
 * user's requests through signals. filter() gathers the current search, group and order for
 * whoever reloads the model. m_settingRow separates rows the program sets, which stay silent, from
 * rows the user moves, which emit rowMoved. The event taps turn grid focus and mouse releases into
 * the entered and released signals.
 */
#include "notes/ui/NoteListPane.h"

#include "agenda/gui/AgendaRowLook.h"
#include "notes/NoteListModel.h"
#include "platform/ui/ToolButtons.h"
#include "shell/AppState.h"
#include "shell/ui/ListGrid.h"
#include "shell/ui/GroupFilterBar.h"
#include "shell/ui/OrderMenu.h"
#include "shell/ui/SearchRow.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace vk {

namespace {
QToolButton *barButton(QWidget *parent, const QString &name, const QString &icon, const QString &hint)
{
    return toolButton(parent, name, icon, hint, QString(), {20, true});
}

// The rows of DBGrid_Note: the row painting of the section grids with the
// notes colour.
class NoteRowDelegate : public QStyledItemDelegate {
public:
    NoteRowDelegate(std::function<AgendaLookContext()> context, QObject *parent)
        : QStyledItemDelegate(parent), m_context(std::move(context))
    {
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The look context is fetched on every paint, so theme or colour changes show at the next
        // repaint without rebuilding the delegate.
        AgendaLookContext ctx = m_context();
        // In this grid the Indicatori style is always painted as Colorate.
        if (ctx.theme.style == GridStyle::Indicatori)
            ctx.theme.style = GridStyle::Colorate;
        const AgendaCellLook l = agendaCellLook(ctx, index.row(), option.state & QStyle::State_Selected, {});
        painter->save();
        painter->fillRect(option.rect, l.background);
        // The text is inset 4 pixels on the left and 3 on the right, and a title wider than that
        // is cut with an ellipsis.
        const QRect r = option.rect.adjusted(4, 0, -3, 0);
        painter->setPen(l.text);
        painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter,
                          painter->fontMetrics().elidedText(index.data().toString(), Qt::ElideRight, r.width()));
        painter->restore();
    }

private:
    std::function<AgendaLookContext()> m_context;
};

// The group panel width in pixels below which typed search text hides the field chooser; see
// layoutSearchBar.
constexpr int NarrowGroupPanel = 220;
} // namespace

NoteListPane::NoteListPane(AppState &state, NoteListModel *model, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Panel_ListaNote"));
    setMinimumWidth(0);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 2, 0);
    v->setSpacing(3);
    // Each build step appends to the vertical layout, so this call order is the top-to-bottom
    // order: search, group filter, buttons, grid.
    buildSearchBar(state);
    buildButtons();
    buildGrid(state, model);
}

NoteListPane::~NoteListPane()
{
    // The child widgets are destroyed after this pane is gone: none of their
    // events or signals may reach it any more.
    qDeleteAll(m_taps);
    for (QObject *child : findChildren<QObject *>())
        child->disconnect(this);
}

void NoteListPane::buildSearchBar(AppState &state)
{
    m_search = new SearchRow({QStringLiteral("Edit_Filtrafile"), QStringLiteral("ComboBox_KindFindNote"),
                              QStringLiteral("SpeedButtonClearRicercaNote")},
                             {QStringLiteral("Tutto"), QStringLiteral("Titolo"), QStringLiteral("Testo")},
                             {20, 1, 0, false}, this);
    m_find = m_search->field();
    m_findKind = m_search->kind();
    layout()->addWidget(m_search);
    // Only what the user types searches: the program's own changes of the
    // text do not.
    connect(m_search, &SearchRow::typed, this, [this] {
        emit searchEdited();
        // Whether the chooser is visible depends on whether the text is empty, so it is checked
        // again after every typed change.
        layoutSearchBar();
    });
    connect(m_search, &SearchRow::kindChosen, this, &NoteListPane::searchFieldChosen);
    connect(m_search, &SearchRow::clearRequested, this, &NoteListPane::clearRequested);

    m_groupPanel = new QWidget(this);
    m_groupPanel->setObjectName(QStringLiteral("Panel_Back_Note_group"));
    auto *gh = new QHBoxLayout(m_groupPanel);
    gh->setContentsMargins(0, 0, 0, 0);
    m_groupBar = new GroupFilterBar(state,
                                    {'N', QStringLiteral("ComboBox_Note_Group"), QStringLiteral("LabelGruppoNote"),
                                     QStringLiteral("SpeedButtonAddGroup_Note"), QStringLiteral("SpeedButtonDelGroup_Note"),
                                     QStringLiteral("SpeedButtonClearGroupNote"), QStringLiteral("Cancella il testo da cercare")},
                                    m_groupPanel);
    connect(m_groupBar, &GroupFilterBar::filterChanged, this, &NoteListPane::groupFilterChanged);
    gh->addWidget(m_groupBar);
    layout()->addWidget(m_groupPanel);
}

void NoteListPane::buildButtons()
{
    m_listBar = new QWidget(this);
    m_listBar->setObjectName(QStringLiteral("panelllo"));
    auto *lh = new QHBoxLayout(m_listBar);
    lh->setContentsMargins(0, 0, 0, 0);
    lh->setSpacing(1);
    m_new = barButton(m_listBar, QStringLiteral("SpeedButton_NuovaNota"), QStringLiteral("add"),
                      QStringLiteral("Inserisci una nuova nota"));
    m_mod = barButton(m_listBar, QStringLiteral("SpeedButtonmodNote"), QStringLiteral("modify"), QStringLiteral("Modifica nota"));
    m_del = barButton(m_listBar, QStringLiteral("SpeedButtonDelnote"), QStringLiteral("delete"), QStringLiteral("Elimina nota"));
    m_dupli = barButton(m_listBar, QStringLiteral("SpeedButtonDupliNote"), QStringLiteral("duplicate"),
                        QStringLiteral("Duplica nota"));
    m_orderButton = barButton(m_listBar, QStringLiteral("SpeedButtonOrderNote"), QStringLiteral("order"), QStringLiteral("Ordine"));
    // Add stays enabled in setHasRows, so a new note can be made in an empty list.
    for (QToolButton *b : {m_new, m_mod, m_del, m_dupli, m_orderButton})
        lh->addWidget(b);
    lh->addStretch(1);
    layout()->addWidget(m_listBar);
    connect(m_new, &QToolButton::clicked, this, &NoteListPane::addRequested);
    connect(m_mod, &QToolButton::clicked, this, &NoteListPane::modifyRequested);
    connect(m_del, &QToolButton::clicked, this, &NoteListPane::deleteRequested);
    connect(m_dupli, &QToolButton::clicked, this, &NoteListPane::duplicateRequested);
    connect(m_orderButton, &QToolButton::clicked, this, &NoteListPane::orderRequested);

    using O = NoteFilter::Order;
    // Four entries: title or insertion order, each ascending or descending. Picking one only emits
    // orderChosen. m_order changes only through setOrder, so filter() shows the new order only
    // after the receiver calls setOrder.
    const OrderChoice<O> choices[] = {
        {"NoteAlfaASC", "Alfabetico ASC", O::Title, false},
        {"NoteAlfaDESC", "Alfabetico DESC", O::Title, true},
        {"NoteInsASC", "Inserimento ASC", O::Insertion, false},
        {"NoteInsDESC", "Inserimento DESC", O::Insertion, true},
    };
    m_orderMenu = orderMenu(this, QStringLiteral("PopupMenuOrderNote"), choices,
                            [this](NoteFilter::Order order, bool descending) { emit orderChosen(order, descending); });
}

void NoteListPane::buildGrid(AppState &state, NoteListModel *model)
{
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid_Note"));
    m_grid->setModel(model);
    listgrid::setUp(m_grid);
    // One column, the title, without a title row.
    m_grid->horizontalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setShowGrid(false);
    // The lambda holds state by reference, so the AppState must outlive this pane.
    m_grid->setItemDelegate(new NoteRowDelegate(
        [&state] {
            AgendaLookContext ctx;
            ctx.theme = state.gridTheme();
            ctx.agendaColour = state.sectionColor(ColourSlot::Notes);
            constexpr ColourValue ButtonFace = 0xFF00000F; // clBtnFace
            // The flag compares the current section's colour value with ButtonFace.
            ctx.buttonFaceSection = state.colours().values.at(size_t(state.currentSection())) == ButtonFace;
            return ctx;
        },
        m_grid));
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        // setCurrentRow raises m_settingRow around its own change, so only the user's moves emit
        // rowMoved.
        if (!m_settingRow)
            emit rowMoved();
    });
    connect(m_grid, &QTableView::doubleClicked, this, [this] {
        // A double click opens a note only when the modify button is enabled, which setHasRows
        // turns off when the list has no rows.
        if (m_mod->isEnabled())
            emit modifyRequested();
    });
    m_taps.append(new EventTap(m_grid, [this](QEvent *e) {
        if (e->type() == QEvent::FocusIn)
            emit entered();
        // Returning false passes the event on, so the grid still handles focus and clicks as
        // usual.
        return false;
    }));
    // Mouse events arrive at the table's viewport, not at the QTableView itself.
    m_taps.append(new EventTap(m_grid->viewport(), [this](QEvent *e) {
        if (e->type() == QEvent::MouseButtonRelease)
            emit released();
        return false;
    }));
    layout()->addWidget(m_grid);
    // Stretch 1 gives the grid all the height left over by the bars above it.
    static_cast<QVBoxLayout *>(layout())->setStretchFactor(m_grid, 1);
}

NoteFilter NoteListPane::filter() const
{
    NoteFilter f;
    f.text = m_search->text();
    // The chooser's index is taken as the Field value, so the items "Tutto", "Titolo", "Testo"
    // must stay in the enum's order.
    f.field = NoteFilter::Field(m_search->kindIndex());
    f.group = m_groupBar->text();
    f.order = m_order;
    f.descending = m_descending;
    return f;
}

// This only stores the order. Nothing is reloaded here; filter() returns the new order at the next
// reload.
void NoteListPane::setOrder(NoteFilter::Order order, bool descending)
{
    m_order = order;
    m_descending = descending;
}

void NoteListPane::clearSearch()
{
    m_search->clearQuietly();
    // The chooser's visibility is worked out again for the emptied text.
    layoutSearchBar();
}

void NoteListPane::popupOrderMenu()
{
    // The menu opens just below the button's bottom-left corner, in screen coordinates.
    m_orderMenu->popup(m_orderButton->mapToGlobal(QPoint(0, m_orderButton->height())));
}

void NoteListPane::setHasRows(bool on)
{
    for (QToolButton *b : {m_del, m_mod, m_dupli, m_orderButton})
        b->setEnabled(on);
}

int NoteListPane::currentRow() const
{
    const QModelIndex i = m_grid->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void NoteListPane::setCurrentRow(int row, bool scroll)
{
    // A row below 0 gives an invalid index, which clears the current row. For example,
    // setCurrentRow(-1) leaves no row selected and does not scroll.
    const QModelIndex index = row < 0 ? QModelIndex() : m_grid->model()->index(row, 0);
    m_settingRow = true;
    m_grid->setCurrentIndex(index);
    m_settingRow = false;
    // With scroll false the view stays where it is.
    if (scroll && index.isValid())
        m_grid->scrollTo(index);
}

void NoteListPane::layoutSearchBar()
{
    // The caret and selection of the edit stay where they were.
    m_findKind->setVisible(m_find->text().isEmpty() || m_groupPanel->width() >= NarrowGroupPanel);
}

} // namespace vk
