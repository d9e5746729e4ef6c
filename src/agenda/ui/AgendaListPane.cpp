/*
 * Builds the day agenda's list pane: a read-only, single-row-selection table over the AgendaModel,
 * a short read-only notes preview below it, a RecordNavigator and the "Visualizza sospesi" box,
 * stacked top to bottom. The pane keeps no appointment data of its own. It turns gestures into
 * signals: a change of current row becomes rowMoved, the box becomes suspendedToggled, and a
 * double click, Enter, a click on a notes cell or a double click in the preview become
 * openRequested, with atNote true only for the two notes paths. Notes come back in through
 * showRow, and selectRow moves the selection.
 */
#include "agenda/ui/AgendaListPane.h"

#include "agenda/AgendaModel.h"
#include "platform/TextPreview.h"
#include "shell/ui/ListGrid.h"
#include "shell/ui/RecordNavigator.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace vk {

AgendaListPane::AgendaListPane(AgendaModel *model, AgendaDelegate::ContextSource look, QWidget *parent)
    : QWidget(parent), m_model(model)
{
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid_Today"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setShowGrid(false);
    m_grid->setWordWrap(false);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(26);
    QFont titleFont = m_grid->horizontalHeader()->font();
    titleFont.setBold(true);
    m_grid->horizontalHeader()->setFont(titleFont);
    m_grid->horizontalHeader()->setHighlightSections(false);
    listgrid::keepTimeColumns(m_grid, {AgendaModel::ColDalle, AgendaModel::ColAlle});
    m_grid->setColumnWidth(AgendaModel::ColDescrizione, 368);
    m_grid->setColumnWidth(AgendaModel::ColNote, 42);
    // Stretch gives the description column whatever width the other columns leave, so it grows and
    // shrinks with the pane.
    m_grid->horizontalHeader()->setSectionResizeMode(AgendaModel::ColDescrizione, QHeaderView::Stretch);
    // The delegate is parented to the grid, so it is destroyed with the grid. The look source is
    // moved into it, and the pane keeps no copy.
    m_grid->setItemDelegate(new AgendaDelegate(std::move(look), m_grid));
    // The filter sits on the grid itself, not its viewport, because key presses go to the focused
    // view. eventFilter catches Enter here.
    m_grid->installEventFilter(this);

    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("DBMemoToday"));
    m_memo->setReadOnly(true);
    m_memo->setMaximumHeight(90);
    // There is no scroll bar while the preview is empty. showRow turns it on as needed once there
    // are notes.
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Mouse events of a QPlainTextEdit arrive at its viewport, so the double-click filter must be
    // installed there.
    m_memo->viewport()->installEventFilter(this);

    m_navigator = new RecordNavigator(m_grid,
                                      {QStringLiteral("Primo impegno"), QStringLiteral("Impegno precedente"),
                                       QStringLiteral("Impegno seguente"), QStringLiteral("Ultimo impegno")},
                                      this);
    m_navigator->setObjectName(QStringLiteral("DBNavigator5"));

    m_showSuspended = new QCheckBox(QStringLiteral("Visualizza sospesi"), this);
    m_showSuspended->setObjectName(QStringLiteral("CheckBox_Visualizza_Sospesi"));
    m_showSuspended->setToolTip(QStringLiteral("Permette di vedere tutti gli impegni per poter cambiarne lo stato"));

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(3);
    v->addWidget(m_grid, 1);
    v->addWidget(m_memo);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_navigator);
    bottom->addSpacing(12);
    bottom->addWidget(m_showSuspended);
    bottom->addStretch(1);
    v->addLayout(bottom);

    // The selection model exists only after setModel, so this connection must come after it.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &AgendaListPane::rowMoved);
    connect(m_grid, &QTableView::doubleClicked, this, [this] { emit openRequested(false); });
    connect(m_grid, &QTableView::clicked, this, [this](const QModelIndex &index) {
        // Only a notes cell of a row that reports HasNotesRole opens at the notes. Clicks
        // elsewhere just select.
        if (index.column() == AgendaModel::ColNote && index.data(AgendaModel::HasNotesRole).toBool())
            emit openRequested(true);
    });
    connect(m_showSuspended, &QCheckBox::toggled, this, &AgendaListPane::suspendedToggled);
}

bool AgendaListPane::showsSuspended() const { return m_showSuspended->isChecked(); }

int AgendaListPane::currentRow() const
{
    const QModelIndex i = m_grid->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void AgendaListPane::selectRow(int row)
{
    // On an empty day the current index is cleared. Clamping with an upper bound of -1 below would
    // not be a valid range.
    if (m_model->rowCount() == 0) {
        m_grid->setCurrentIndex(QModelIndex());
        return;
    }
    // Example: with 5 rows, row 7 becomes 4 and row -1 becomes 0.
    row = std::clamp(row, 0, m_model->rowCount() - 1);
    m_grid->setCurrentIndex(m_model->index(row, AgendaModel::ColDescrizione));
    m_grid->scrollTo(m_grid->currentIndex());
}

void AgendaListPane::showRow(const QString &notes)
{
    // A preview: the whole notes are in the appointment's window.
    m_memo->setPlainText(textpreview::memo(notes));
    m_memo->setVerticalScrollBarPolicy(notes.isEmpty() ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    m_navigator->updateButtons();
    // The grid is repainted so the delegate draws every visible row again.
    m_grid->viewport()->update();
}

bool AgendaListPane::eventFilter(QObject *watched, QEvent *event)
{
    // Type first: while the memo is being destroyed its viewport still
    // reports events, and the memo may no longer be asked for it.
    if (event->type() == QEvent::MouseButtonDblClick && watched == m_memo->viewport()) {
        emit openRequested(true);
        // Returning true consumes the double click, so the preview does not also handle it.
        return true;
    }
    // Enter in the grid opens the appointment, like a double click.
    if (event->type() == QEvent::KeyPress && watched == m_grid) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit openRequested(false);
            // The key is consumed here, so the table never handles Enter itself.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vk
