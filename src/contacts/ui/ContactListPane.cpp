/*
 * Builds the list side of the contacts page: a read-only table with one selected row over the
 * ContactModel, a record navigator under it, and a read-only note strip that starts hidden. Each
 * gesture that opens a contact first asks m_openAllowed and then emits openRequested. The gestures
 * are a double click, Enter, a click on a notes cell and a double click in the note strip; the
 * last two pass true. The owner calls showRow after each move to repaint the rows, refresh the
 * navigator and fill the strip, and calls showNoteStrip to show or hide the strip. The event taps
 * are kept in m_taps and deleted with the pane.
 */
#include "contacts/ui/ContactListPane.h"

#include "agenda/gui/AgendaRowLook.h"
#include "contacts/ui/ContactModel.h"
#include "shell/AppState.h"
#include "shell/ui/ListGrid.h"
#include "shell/ui/RecordNavigator.h"
#include "shell/ui/SectionDelegate.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace vk {

namespace {
// Height of the note strip while it is shown; a hidden strip gets height 0, so the grid takes the
// room.
constexpr int NoteStripHeight = 54;
} // namespace

ContactListPane::ContactListPane(AppState &state, ContactModel *model, std::function<bool()> openAllowed,
                                 QWidget *parent)
    : QWidget(parent), m_openAllowed(std::move(openAllowed))
{
    setObjectName(QStringLiteral("Panel_contorno_lista_contatti"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid_Contact"));
    m_grid->setToolTip(QStringLiteral("Lista dei contatti"));
    m_grid->setModel(model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    // Each row is one text line plus 8 pixels tall, which fits because word wrap is turned off
    // below.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 8);
    m_grid->setWordWrap(false);
    // The user can drag columns into another order, so code that wants the leftmost column uses
    // logicalIndex(0) rather than column 0.
    m_grid->horizontalHeader()->setSectionsMovable(true);
    m_grid->horizontalHeader()->setHighlightSections(false);
    QFont hf = m_grid->horizontalHeader()->font();
    hf.setBold(true);
    m_grid->horizontalHeader()->setFont(hf);
    // The lambda reads the state each time the delegate calls it, so colour changes show without a
    // new delegate. The first four section colours serve as both kind and bar colours.
    // buttonFaceSection is true when the state's current colour equals the palette's button
    // colour. state is captured by reference, so it must outlive the pane.
    m_grid->setItemDelegate(new SectionDelegate(QLatin1Char('C'), model->notesColumn(), [this, &state] {
        AgendaLookContext ctx;
        ctx.theme = state.gridTheme();
        for (int i = 0; i < 4; ++i)
            ctx.kindColours[size_t(i)] = state.sectionColor(i);
        ctx.barColours = ctx.kindColours;
        ctx.agendaColour = state.sectionColor(ColourSlot::Contacts);
        ctx.buttonFaceSection = state.currentColor() == palette().color(QPalette::Button);
        return ctx;
    }, m_grid));
    v->addWidget(m_grid, 1);
    // The connection is made now and again after each model reset; Qt::UniqueConnection keeps the
    // repeat from doubling the slot when the selection model is still the same one.
    auto connectSelection = [this] {
        connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &ContactListPane::rowMoved,
                Qt::UniqueConnection);
    };
    connectSelection();
    connect(model, &QAbstractItemModel::modelReset, this, connectSelection);
    connect(m_grid, &QTableView::doubleClicked, this, [this] {
        if (m_openAllowed())
            emit openRequested(false);
    });
    // A single click opens only on the notes column of a row that has notes, and it lands on the
    // note (true).
    connect(m_grid, &QTableView::clicked, this, [this, model](const QModelIndex &i) {
        if (i.column() == model->notesColumn() && i.data(ContactModel::HasNotesRole).toBool() && m_openAllowed())
            emit openRequested(true);
    });
    // Return and Enter open the current contact and make the tap return true; every other event
    // makes it return false.
    m_taps.append(new EventTap(m_grid, [this](QEvent *e) {
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(e)->key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_openAllowed()) {
                emit openRequested(false);
                return true;
            }
        }
        return false;
    }));
    // Emits released on every mouse release in the viewport and returns false for every event.
    m_taps.append(new EventTap(m_grid->viewport(), [this](QEvent *e) {
        if (e->type() == QEvent::MouseButtonRelease)
            emit released();
        return false;
    }));

    auto *bottom = new QHBoxLayout;
    m_navigator = new RecordNavigator(m_grid, {QStringLiteral("Primo contatto"), QStringLiteral("Contatto precedente"),
                                               QStringLiteral("Contatto seguente"), QStringLiteral("Ultimo contatto")},
                                      this);
    m_navigator->setObjectName(QStringLiteral("DBNavigator7"));
    bottom->addWidget(m_navigator);
    bottom->addStretch(1);
    v->addLayout(bottom);

    m_noteStrip = new QWidget(this);
    m_noteStrip->setObjectName(QStringLiteral("Panel_box_note"));
    auto *nv = new QVBoxLayout(m_noteStrip);
    nv->setContentsMargins(0, 0, 0, 0);
    m_bottomNote = new QPlainTextEdit(m_noteStrip);
    m_bottomNote->setObjectName(QStringLiteral("DBMemo_Contact_bottom"));
    m_bottomNote->setReadOnly(true);
    m_taps.append(new EventTap(m_bottomNote->viewport(), [this](QEvent *e) {
        if (e->type() != QEvent::MouseButtonDblClick || !m_openAllowed())
            return false;
        emit openRequested(true);
        return true;
    }));
    nv->addWidget(m_bottomNote);
    // The strip starts hidden with zero height; showNoteStrip always changes both together.
    m_noteStrip->setFixedHeight(0);
    m_noteStrip->hide();
    v->addWidget(m_noteStrip);
}

ContactListPane::~ContactListPane()
{
    // The grid and the strip go after this pane: their events no longer
    // reach it.
    qDeleteAll(m_taps);
}

int ContactListPane::currentRow() const
{
    // Gives -1 when the grid has no current index, for example after a reset that left the list
    // empty.
    const QModelIndex i = m_grid->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void ContactListPane::selectRow(int row)
{
    const int rows = m_grid->model()->rowCount();
    // An empty list has nothing to select. Otherwise the row is clamped: -5 picks row 0, and 50 in
    // a list of 10 rows picks row 9.
    if (rows == 0)
        return;
    row = qBound(0, row, rows - 1);
    // The current cell goes on the column shown first, so it stays the leftmost one after the
    // columns are moved.
    const QModelIndex i = m_grid->model()->index(row, m_grid->horizontalHeader()->logicalIndex(0));
    m_grid->setCurrentIndex(i);
    m_grid->scrollTo(i);
}

void ContactListPane::showRow(const QString &note)
{
    // Row colours follow the current row.
    m_grid->viewport()->update();
    // The navigator's first/previous/next/last buttons are brought in line with the new current
    // row.
    m_navigator->updateButtons();
    m_bottomNote->setPlainText(note);
}

void ContactListPane::showNoteStrip(bool on)
{
    // Visibility and height are set together, so a hidden strip takes no room in the layout.
    m_noteStrip->setVisible(on);
    m_noteStrip->setFixedHeight(on ? NoteStripHeight : 0);
}

} // namespace vk
