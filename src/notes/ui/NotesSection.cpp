// The notes section page: the list side, reading the list and loading a
// note into the editor pane. The row actions are in NotesSectionActions.cpp.

#include "notes/ui/NotesSection.h"

#include "agenda/gui/AgendaRowLook.h"
#include "notes/NoteListModel.h"
#include "notes/NoteStore.h"
#include "notes/ui/NoteEditSession.h"
#include "notes/ui/NoteEditorPane.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ToolButtons.h"
#include "shell/ui/ErrorBoundary.h"
#include "shell/ui/ListGrid.h"
#include "store/DbError.h"
#include "store/Settings.h"
#include "store/ui/GroupFilterBar.h"
#include "tools/SectionCounters.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace vk {

namespace {
QToolButton *barButton(QWidget *parent, const QString &name, const QString &icon, const QString &hint,
                       bool latching = false)
{
    QToolButton *b = toolButton(parent, name, icon, hint, QString(), {20, true});
    b->setCheckable(latching);
    return b;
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
        AgendaLookContext ctx = m_context();
        if (ctx.theme.style == GridStyle::Indicatori)
            ctx.theme.style = GridStyle::Colorate;
        const AgendaCellLook l = agendaCellLook(ctx, index.row(), option.state & QStyle::State_Selected, {});
        painter->save();
        painter->fillRect(option.rect, l.background);
        const QRect r = option.rect.adjusted(4, 0, -3, 0);
        painter->setPen(l.text);
        painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter,
                          painter->fontMetrics().elidedText(index.data().toString(), Qt::ElideRight, r.width()));
        painter->restore();
    }

private:
    std::function<AgendaLookContext()> m_context;
};

constexpr int NarrowGroupPanel = 220;
} // namespace

NotesSection::NotesSection(Shell &shell, QWidget *parent) : Section(shell, SecNotes, parent)
{
    setObjectName(QStringLiteral("TabSheetNotes"));
    m_model = new NoteListModel(this);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("SplitterNote"));
    m_splitter->setChildrenCollapsible(true);
    m_splitter->addWidget(buildListSide());
    m_pane = new NoteEditorPane(shell, this);
    m_editor = m_pane->editor();
    m_session = m_pane->session();
    m_splitter->addWidget(m_pane);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({m_listWidth, 450});
    v->addWidget(m_splitter);
    connect(m_splitter, &QSplitter::splitterMoved, this, [this] {
        const int w = m_splitter->sizes().value(0);
        if (w > 0)
            m_listWidth = w;
        m_pane->listButton()->setChecked(w == 0);
        layoutSearchBar();
    });

    connect(m_pane, &NoteEditorPane::saveRequested, this, &NotesSection::saveNote);
    connect(m_pane, &NoteEditorPane::exportRequested, this, &NotesSection::exportNote);
    connect(m_pane, &NoteEditorPane::importRequested, this, &NotesSection::importNote);
    connect(m_pane, &NoteEditorPane::listToggled, this, &NotesSection::toggleList);
    connect(m_pane, &NoteEditorPane::printRequested, this, &NotesSection::printNote);
    connect(m_session, &NoteEditSession::noteReinserted, this, [this] {
        m_listReopened = false;
        QTimer::singleShot(0, this, [this] { refreshNotes(); });
    });
    connectShell();
    showEmptyEditor();
}

NotesSection::~NotesSection()
{
    // The child widgets are destroyed after this part is gone: none of their
    // events or signals may reach it any more.
    qDeleteAll(m_taps);
    m_taps.clear();
    for (QObject *child : findChildren<QObject *>())
        child->disconnect(this);
}

void NotesSection::tap(QObject *watched, std::function<bool(QEvent *)> fn)
{
    m_taps.append(new EventTap(watched, std::move(fn)));
}

QWidget *NotesSection::buildListSide()
{
    m_listSide = new QWidget(this);
    m_listSide->setObjectName(QStringLiteral("Panel_ListaNote"));
    m_listSide->setMinimumWidth(0);
    auto *v = new QVBoxLayout(m_listSide);
    v->setContentsMargins(0, 0, 2, 0);
    v->setSpacing(3);

    m_searchBar = new QWidget(m_listSide);
    auto *sh = new QHBoxLayout(m_searchBar);
    sh->setContentsMargins(0, 0, 0, 0);
    sh->setSpacing(2);
    m_find = new QLineEdit(m_searchBar);
    m_find->setObjectName(QStringLiteral("Edit_Filtrafile"));
    m_find->setToolTip(QStringLiteral("Testo da cercare"));
    m_find->setPlaceholderText(QStringLiteral("Cerca"));
    m_findKind = new QComboBox(m_searchBar);
    m_findKind->setObjectName(QStringLiteral("ComboBox_KindFindNote"));
    m_findKind->setToolTip(QStringLiteral("Campo di ricerca"));
    m_findKind->addItems({QStringLiteral("Tutto"), QStringLiteral("Titolo"), QStringLiteral("Testo")});
    m_clearFind = barButton(m_searchBar, QStringLiteral("SpeedButtonClearRicercaNote"), QStringLiteral("clear"),
                            QStringLiteral("Cancella il testo da cercare"));
    m_clearFind->setEnabled(false);
    sh->addWidget(m_find, 1);
    sh->addWidget(m_findKind);
    sh->addWidget(m_clearFind);
    v->addWidget(m_searchBar);
    connect(m_find, &QLineEdit::textEdited, this, &NotesSection::searchEdited);
    connect(m_findKind, &QComboBox::activated, this, &NotesSection::searchFieldChosen);
    connect(m_clearFind, &QToolButton::clicked, this, &NotesSection::clearSearch);

    m_groupPanel = new QWidget(m_listSide);
    m_groupPanel->setObjectName(QStringLiteral("Panel_Back_Note_group"));
    auto *gh = new QHBoxLayout(m_groupPanel);
    gh->setContentsMargins(0, 0, 0, 0);
    m_groupBar = new GroupFilterBar(state(),
                                    {'N', QStringLiteral("ComboBox_Note_Group"), QStringLiteral("LabelGruppoNote"),
                                     QStringLiteral("SpeedButtonAddGroup_Note"), QStringLiteral("SpeedButtonDelGroup_Note"),
                                     QStringLiteral("SpeedButtonClearGroupNote"), QStringLiteral("Cancella il testo da cercare")},
                                    m_groupPanel);
    m_groupBar->setBeforeAction([this] { return askSaveNote(); });
    connect(m_groupBar, &GroupFilterBar::filterChanged, this, [this] { filterTyped(); });
    gh->addWidget(m_groupBar);
    v->addWidget(m_groupPanel);

    m_listBar = new QWidget(m_listSide);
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
    for (QToolButton *b : {m_new, m_mod, m_del, m_dupli, m_orderButton})
        lh->addWidget(b);
    lh->addStretch(1);
    v->addWidget(m_listBar);
    connect(m_new, &QToolButton::clicked, this, &NotesSection::openAdd);
    connect(m_mod, &QToolButton::clicked, this, &NotesSection::openModify);
    connect(m_del, &QToolButton::clicked, this, &NotesSection::deleteCurrent);
    connect(m_dupli, &QToolButton::clicked, this, &NotesSection::duplicateCurrent);
    connect(m_orderButton, &QToolButton::clicked, this, &NotesSection::showOrderMenu);

    m_orderMenu = new QMenu(this);
    m_orderMenu->setObjectName(QStringLiteral("PopupMenuOrderNote"));
    struct OrderItem {
        const char *name, *caption;
        NoteFilter::Order order;
        bool descending;
    };
    const OrderItem items[] = {{"NoteAlfaASC", "Alfabetico ASC", NoteFilter::Order::Title, false},
                               {"NoteAlfaDESC", "Alfabetico DESC", NoteFilter::Order::Title, true},
                               {"NoteInsASC", "Inserimento ASC", NoteFilter::Order::Insertion, false},
                               {"NoteInsDESC", "Inserimento DESC", NoteFilter::Order::Insertion, true}};
    for (const OrderItem &i : items) {
        QAction *a = m_orderMenu->addAction(QString::fromLatin1(i.caption));
        a->setObjectName(QString::fromLatin1(i.name));
        connect(a, &QAction::triggered, this, [this, i] { setOrder(i.order, i.descending); });
    }

    m_grid = new QTableView(m_listSide);
    m_grid->setObjectName(QStringLiteral("DBGrid_Note"));
    m_grid->setModel(m_model);
    listgrid::setUp(m_grid);
    // One column, the title, without a title row.
    m_grid->horizontalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setShowGrid(false);
    m_grid->setItemDelegate(new NoteRowDelegate(
        [this] {
            const AppState &s = state();
            AgendaLookContext ctx;
            ctx.theme = GridTheme::current();
            ctx.agendaColour = s.sectionColor(SecNotes);
            constexpr ColourValue ButtonFace = 0xFF00000F; // clBtnFace
            ctx.buttonFaceSection = s.colours().values.at(size_t(s.currentSection())) == ButtonFace;
            return ctx;
        },
        m_grid));
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &NotesSection::rowChanged);
    connect(m_grid, &QTableView::doubleClicked, this, [this] {
        if (m_mod->isEnabled())
            openModify();
    });
    // Entering the list settles the editor's changes first; a mouse release
    // clears the editor's selection (and the rocket with it).
    tap(m_grid, [this](QEvent *e) {
        if (e->type() == QEvent::FocusIn)
            askSaveNote();
        return false;
    });
    tap(m_grid->viewport(), [this](QEvent *e) {
        if (e->type() == QEvent::MouseButtonRelease) {
            QTextCursor c = m_editor->textCursor();
            c.clearSelection();
            m_editor->setTextCursor(c);
            m_pane->updateRocket();
        }
        return false;
    });
    attachTableMenu(m_grid);
    v->addWidget(m_grid, 1);
    return m_listSide;
}

// The list ---------------------------------------------------------------

NoteFilter NotesSection::filterFromControls() const
{
    NoteFilter f;
    f.text = m_find->text();
    f.field = NoteFilter::Field(qMax(0, m_findKind->currentIndex()));
    f.group = m_groupBar->text();
    f.order = m_order;
    f.descending = m_descending;
    return f;
}

void NotesSection::refreshNotes()
{
    if (!state().database())
        return;
    // Reading the list reloads the editor: its changes are settled first
    // (the actions ask before they come here; this is the last word).
    askSaveNote();
    if (!reloadList())
        return;
    if (m_model->rowCount() > 0)
        selectRow(0);
    else
        showEmptyEditor();
}

void NotesSection::refreshKeepingPlace()
{
    if (!state().database())
        return;
    const qint64 key = m_session->loadedKey();
    const int oldRow = currentRow();
    const bool pending = hasUnsavedChanges();
    QScrollBar *vertical = m_editor->verticalScrollBar();
    QScrollBar *horizontal = m_editor->horizontalScrollBar();
    const int top = vertical->value();
    const int left = horizontal->value();
    const QTextCursor caret = m_editor->textCursor();
    if (!reloadList())
        return;
    const int row = m_model->list().rowOfKey(key);
    if (row < 0) {
        // The note went, or the search no longer lists it: its changes are
        // settled as before any reload, and the nearest row is shown.
        askSaveNote();
        if (m_model->rowCount() > 0)
            selectRow(oldRow);
        else
            showEmptyEditor();
        return;
    }
    m_selecting = true;
    m_grid->setCurrentIndex(m_model->index(row, 0));
    m_selecting = false;
    m_grid->scrollTo(m_model->index(row, 0));
    // Unsaved changes stay where they are, in front of the user; an
    // unchanged text is loaded again only when it changed in the archive.
    if (pending)
        return;
    loadCurrent();
    const int last = m_editor->document()->characterCount() - 1;
    QTextCursor c = m_editor->textCursor();
    c.setPosition(qMin(caret.anchor(), last));
    c.setPosition(qMin(caret.position(), last), QTextCursor::KeepAnchor);
    m_editor->setTextCursor(c);
    vertical->setValue(top);
    horizontal->setValue(left);
}

bool NotesSection::reloadList()
{
    try {
        m_model->reload(*state().database(), filterFromControls());
    } catch (const DbError &e) {
        Messages::error(e.message(), this);
        return false;
    }
    updateCounters();
    const bool rows = m_model->rowCount() > 0;
    for (QToolButton *b : {m_del, m_mod, m_dupli, m_orderButton})
        b->setEnabled(rows);
    m_pane->setHasNotes(rows);
    m_listReopened = true;
    return true;
}

void NotesSection::updateCounters()
{
    const NoteList &list = m_model->list();
    m_pane->counter()->setText(SectionCounters::caption(list.count(), list.total()));
    shell().announce(TableTotal{QLatin1Char('N'), list.total()});
}

int NotesSection::currentRow() const
{
    const QModelIndex i = m_grid->currentIndex();
    return i.isValid() ? i.row() : -1;
}

qint64 NotesSection::currentKey() const { return m_model->key(currentRow()); }

void NotesSection::selectRow(int row)
{
    if (m_model->rowCount() == 0) {
        showEmptyEditor();
        return;
    }
    row = qBound(0, row, m_model->rowCount() - 1);
    // The note is loaded once, below, whether the row moved or not.
    m_selecting = true;
    m_grid->setCurrentIndex(m_model->index(row, 0));
    m_selecting = false;
    m_grid->scrollTo(m_model->index(row, 0));
    loadCurrent();
}

void NotesSection::rowChanged()
{
    if (m_selecting)
        return;
    // The row moved under the user's hand: the changes belong to the note
    // that was shown (PendingNote) and are settled before the next loads.
    askSaveNote();
    m_grid->viewport()->update();
    loadCurrent();
}

void NotesSection::loadCurrent()
{
    const int row = currentRow();
    if (row < 0) {
        showEmptyEditor();
        return;
    }
    const NoteRow &r = m_model->list().at(row);
    QString text;
    guarded(this, [&] {
        if (const auto note = NoteStore(*state().database()).find(r.codnot))
            text = note->note;
    });
    m_session->load(r.codnot, r.id, text);
    m_pane->showTitle(NoteStore::titleCaption(r.id));
}

void NotesSection::showEmptyEditor()
{
    m_session->clear();
    m_pane->showTitle(QString());
}

// Search ------------------------------------------------------------------

void NotesSection::searchEdited()
{
    m_clearFind->setEnabled(!m_find->text().isEmpty());
    filterTyped();
    layoutSearchBar();
}

// A filter typed (the search text, the group): no question while the user
// types, or the next key would answer it. Unsaved changes stay in the
// editor with their note, selected when the list still shows it; the
// question comes when another note is picked or an action needs it.
void NotesSection::filterTyped()
{
    if (!hasUnsavedChanges()) {
        refreshNotes();
        return;
    }
    if (!state().database() || !reloadList())
        return;
    const int row = m_model->list().rowOfKey(m_session->pendingKey());
    m_selecting = true;
    m_grid->setCurrentIndex(row < 0 ? QModelIndex() : m_model->index(row, 0));
    m_selecting = false;
}

void NotesSection::searchFieldChosen()
{
    if (hasUnsavedChanges()) {
        const QString q = QStringLiteral("Se esegui una ricerca nelle note prima di salvare, le modifiche che hai "
                                         "apportato al testo andranno perse. Salvare le modifiche a \"%1\"?")
                              .arg(m_session->pendingTitle());
        askSaveNote(q);
    }
    refreshNotes();
    m_find->setFocus();
}

void NotesSection::layoutSearchBar()
{
    // In a narrow list a search text takes the field chooser's room; the
    // caret and selection of the edit stay where they were.
    m_findKind->setVisible(m_find->text().isEmpty() || m_groupPanel->width() >= NarrowGroupPanel);
}

// Editor state ------------------------------------------------------------

bool NotesSection::hasUnsavedChanges() const { return m_session->hasUnsavedChanges(); }

bool NotesSection::askSaveNote(const QString &question) { return m_session->askSave(question); }

void NotesSection::writeRecoveryCopy() { m_session->writeRecoveryCopy(); }

void NotesSection::offerRecovery()
{
    m_session->offerRecovery([this] { shell().setActiveSection(index()); },
                             [this](qint64 key) {
                                 refreshNotes();
                                 const int row = m_model->list().rowOfKey(key);
                                 if (row >= 0)
                                     selectRow(row);
                             });
}

bool NotesSection::saveNote()
{
    if (!hasUnsavedChanges())
        return true;
    const int row = currentRow();
    const int caret = m_editor->textCursor().position();
    if (!m_session->writePending())
        return false;
    refreshNotes();
    selectRow(row);
    shell().runTabChange();
    if (shell().activeSection() == index()) {
        m_editor->setFocus();
        QTextCursor c = m_editor->textCursor();
        c.setPosition(qMin(caret, m_editor->document()->characterCount() - 1));
        m_editor->setTextCursor(c);
        m_editor->ensureCursorVisible();
    }
    return true;
}

// Section -----------------------------------------------------------------

void NotesSection::activated()
{
    if (hasUnsavedChanges())
        m_editor->setFocus();
    else
        m_find->setFocus();
}

QWidget *NotesSection::entryField() { return m_find; }
QList<QWidget *> NotesSection::focusColouredFields() { return {m_find, m_findKind, m_groupBar->combo()}; }
QAbstractButton *NotesSection::addButton() { return m_new; }
QAbstractButton *NotesSection::deleteButton() { return m_del; }
QAbstractButton *NotesSection::modifyButton() { return m_mod; }
QAbstractButton *NotesSection::printButton() { return m_pane->printButton(); }
QAbstractButton *NotesSection::hintButton() { return m_pane->hintButton(); }

void NotesSection::startupStep(StartupStep step)
{
    switch (step) {
    case StartupStep::GroupLists: m_groupBar->fill(); break;
    case StartupStep::UpgradeSettings: m_groupBar->setTextQuietly(state().settings().memGroupNote); break;
    case StartupStep::EditorFont: m_pane->applyEditorFont(); break;
    case StartupStep::ReadLists: refreshNotes(); break;
    case StartupStep::Finish: m_listWidth = qMax(m_listWidth, m_splitter->sizes().value(0)); break;
    default: break;
    }
}

void NotesSection::settingsLoaded()
{
    m_pane->applySettings(state().settings(), shell().readOnly());
}

void NotesSection::cameForward()
{
    // Once, with the window in sight: the text a killed run left unsaved.
    if (m_recoveryOffered)
        return;
    m_recoveryOffered = true;
    offerRecovery();
}

void NotesSection::layoutChanged() { layoutSearchBar(); }

void NotesSection::readOnlyChanged(bool on)
{
    m_listBar->setVisible(!on);
    m_groupBar->addButton()->setVisible(!on);
    m_groupBar->removeButton()->setVisible(!on);
    m_pane->setReadOnly(on, state().settings().formatbar);
}

void NotesSection::connectShell()
{
    shell().provide<NoteEditorView>(this, this);
    // Every leave reason of the shell settles the editor's changes; at the
    // exit the question is the farewell one, on this tab.
    shell().addLeaveGuard(this, [this](Leave reason) {
        if (!hasUnsavedChanges())
            return true;
        if (reason == Leave::Exit) {
            shell().setActiveSection(index());
            return askSaveNote(m_session->exitQuestion());
        }
        return askSaveNote();
    });
    shell().addRefreshHook(this, [this] { refreshKeepingPlace(); });
}

} // namespace vk
