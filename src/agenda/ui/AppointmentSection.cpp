// The appointment section page: building the list, reading it and reacting
// to the search, filters and selection. The tool bar, the row actions and
// the requests of the other parts have their own files.

#include "agenda/ui/AppointmentSection.h"
#include "platform/Clock.h"

#include "agenda/AgendaRequests.h"
#include "agenda/SectionModel.h"
#include "agenda/YearsCounter.h"
#include "agenda/DoneTracking.h"
#include "agenda/gui/DayAgendaView.h"
#include "agenda/ui/AppointmentActions.h"
#include "agenda/ui/AppointmentFilters.h"
#include "agenda/ui/AppointmentRequests.h"
#include "agenda/ui/AppointmentToolbar.h"
#include "shell/ui/ErrorBoundary.h"
#include "shell/ui/RecordNavigator.h"
#include "shell/ui/SectionDelegate.h"
#include "tools/TableCounters.h"
#include "platform/Regional.h"
#include "platform/TextPreview.h"
#include "platform/ui/Messages.h"
#include "printing/gui/PrintRequests.h"
#include "shell/ui/ListGrid.h"
#include "store/DbError.h"
#include "store/Query.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace vk {

namespace {
// Makes a bold, empty label with the given object name; the caller adds it to a layout.
QLabel *panel(QWidget *parent, const QString &name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// Column positions shared by every kind's column list: the two time columns, then the description
// that stretches.
constexpr int FromColumn = 1;
constexpr int ToColumn = 2;
constexpr int DescriptionColumn = 3;
} // namespace

// The section id is the kind's integer value, so index() matches the kind named in shell requests.
// Order matters: the filters exist before the toolbar and actions that receive them, and the info
// bar is built before the grid, which adds the navigator to it. Requests are served only once
// m_actions exists.
AppointmentSection::AppointmentSection(Shell &shell, Kind kind, QWidget *parent)
    : Section(shell, int(kind), parent), m_kind(kind)
{
    const KindInfo &k = kindInfo(kind);
    setObjectName(k.tabName);
    // The starting order comes from the kind description; toggleOrder flips it later.
    m_descending = k.descendingAtStart;
    m_model = new SectionModel(kind, state().regional(), this);
    m_filters = new AppointmentFilters(state(), kind, this);
    connect(m_filters, &AppointmentFilters::searchEdited, this, &AppointmentSection::searchEdited);
    connect(m_filters, &AppointmentFilters::searchEntered, this, &AppointmentSection::reloadSearch);
    connect(m_filters, &AppointmentFilters::clearRequested, this, &AppointmentSection::clearSearch);
    connect(m_filters, &AppointmentFilters::filterChanged, this, &AppointmentSection::reload);
    // Turning the period on or off also changes the bar's height, so the shell lays out again
    // after the reload.
    connect(m_filters, &AppointmentFilters::periodToggled, this, [this] {
        reload();
        this->shell().relayout();
    });
    connect(m_model, &SectionModel::readFailed, this, [this](const QString &message) { Messages::error(message, this); });

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(3);
    m_toolbar = new AppointmentToolbar(shell, kind, m_filters, this);
    m_find = m_filters->findField();
    m_actions = new AppointmentActions(*this, m_filters);
    v->addWidget(m_toolbar);
    if (k.hasPeriodFilter)
        v->addWidget(m_filters->buildPeriodBar(this));
    v->addWidget(buildInfoBar());
    buildGrid();
    v->addWidget(m_grid, 1);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(k.memo);
    m_memo->setReadOnly(true);
    // Four text lines plus 10 pixels; for example, a 16-pixel line spacing gives 74 pixels.
    m_memo->setFixedHeight(m_memo->fontMetrics().lineSpacing() * 4 + 10);
    // Opening the notes works only while Modify is enabled, and it opens the dialog at its note.
    listgrid::onNoteOpen(m_memo, [this] { return modifyButton()->isEnabled(); }, [this] { openModify(true); });
    v->addWidget(m_memo);
    dressList(m_grid, m_memo);
    connectToolbar();
    appointmentrequests::serve(*this, *m_actions);
    // Sets the toolbar for the still-empty model, before any list is read.
    updateButtons();
}

void AppointmentSection::connectToolbar()
{
    // The filter and date pattern are read when the printout is called, not when the lambda is
    // made, so it prints what the list shows at that moment.
    m_printout = [this] {
        return reports::appointments(*state().database(), m_kind, m_model->list().filter(), m_model->datePattern(),
                                     state().clock().now(), state().regional());
    };
    connect(m_toolbar, &ButtonBar::pressed, this, [this](int b) {
        QToolButton *button = m_toolbar->button(b);
        switch (b) {
        case AppointmentToolbar::Add: m_actions->add(); break;
        case AppointmentToolbar::Modify: m_actions->modify(false); break;
        case AppointmentToolbar::Delete: m_actions->remove(); break;
        case AppointmentToolbar::Duplicate: m_actions->duplicate(); break;
        case AppointmentToolbar::Print:
            // The print menu is placed at the button's bottom-left corner, in screen coordinates.
            shell().request(PrintList{index(), m_printout, button->mapToGlobal(QPoint(0, button->height()))});
            break;
        case AppointmentToolbar::Order: toggleOrder(); break;
        case AppointmentToolbar::Attach: openAttachmentMenu(); break;
        case AppointmentToolbar::Hint: Messages::information(kindInfo(m_kind).sectionHelp, this); break;
        default: break; // the calendar button opens its own menu
        }
    });
}

QWidget *AppointmentSection::buildInfoBar()
{
    const KindInfo &k = kindInfo(m_kind);
    auto *bar = new QWidget(this);
    auto *h = new QHBoxLayout(bar);
    h->setContentsMargins(0, 0, 0, 0);
    m_datePanel = panel(bar, k.datePanel);
    h->addWidget(m_datePanel);
    // Only the yearly kind gets the years panel. For other kinds m_yearsPanel stays null, which
    // rowChanged checks before clearing it.
    if (m_kind == Kind::Yearly) {
        m_yearsPanel = panel(bar, QStringLiteral("Panel_Conteggio"));
        h->addWidget(m_yearsPanel);
    }
    h->addStretch(1);
    return bar;
}

void AppointmentSection::buildGrid()
{
    const KindInfo &k = kindInfo(m_kind);
    m_grid = new QTableView(this);
    m_grid->setObjectName(k.grid);
    m_grid->setModel(m_model);
    listgrid::setUp(m_grid);
    // Starting widths come from the kind description; fitColumns replaces them later with measured
    // ones.
    for (int c = 0; c < k.columns.size(); ++c)
        m_grid->setColumnWidth(c, k.columns.at(c).width);
    listgrid::keepTimeColumns(m_grid, {FromColumn, ToColumn});
    // The description takes the width the window gives the grid.
    m_grid->horizontalHeader()->setSectionResizeMode(DescriptionColumn, QHeaderView::Stretch);
    // The notes column is always the last of the kind's columns.
    const int notesColumn = int(k.columns.size()) - 1;
    const int index = int(m_kind);
    // The look is built by a function that reads the state's theme and colours each time it is
    // called. Colours 0 to 3 are the four sections' colours, and the agenda colour is this kind's
    // own.
    m_grid->setItemDelegate(new SectionDelegate(k.flag, notesColumn, [this, index] {
        AgendaLookContext ctx;
        ctx.theme = state().gridTheme();
        for (int i = 0; i < 4; ++i)
            ctx.kindColours[size_t(i)] = state().sectionColor(i);
        ctx.barColours = ctx.kindColours;
        ctx.agendaColour = state().sectionColor(index);
        // True when the state's current colour equals the palette's button colour.
        ctx.buttonFaceSection = state().currentColor() == palette().color(QPalette::Button);
        return ctx;
    }, m_grid));
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &AppointmentSection::rowChanged);
    // Connects again after each model reset; UniqueConnection keeps a single connection, so
    // rowChanged does not run twice for one row change.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                &AppointmentSection::rowChanged, Qt::UniqueConnection);
    });
    listgrid::onOpen(m_grid, [this] { return modifyButton()->isEnabled(); }, [this] { openModify(false); });
    // A click on the notes cell of a row that has notes opens the dialog at its note; other clicks
    // only select.
    connect(m_grid, &QTableView::clicked, this, [this, notesColumn](const QModelIndex &i) {
        if (i.column() == notesColumn && i.data(SectionModel::HasNotesRole).toBool())
            openModify(true);
    });
    m_navigator = new RecordNavigator(m_grid, {QStringLiteral("Primo impegno"), QStringLiteral("Impegno precedente"),
                                               QStringLiteral("Impegno seguente"), QStringLiteral("Ultimo impegno")},
                                      this);
    m_navigator->setObjectName(k.navigator);
    // The navigator sits at the right of the date panel.
    if (auto *bar = m_datePanel->parentWidget())
        static_cast<QHBoxLayout *>(bar->layout())->addWidget(m_navigator);
}

SectionFilter AppointmentSection::filterFromControls() const
{
    // The order is not part of the filters' result, so it is added here from m_descending.
    SectionFilter f = m_filters->filter();
    f.descending = m_descending;
    return f;
}

// A full reload counts the totals again; a search-only reload leaves them as they were.
void AppointmentSection::reload() { readList(true); }
void AppointmentSection::reloadSearch() { readList(false); }

void AppointmentSection::readList(bool withTotals)
{
    // With no database nothing is read and m_listPending stays set, so a later windowShown or
    // tabChanged tries again.
    if (!state().database())
        return;
    m_listPending = false;
    m_model->setDatabase(*state().database());
    m_model->list().setFilter(filterFromControls());
    // A database error is shown, then the method goes on, so the grid and panels still follow
    // whatever the model now holds.
    try {
        m_model->reload(withTotals);
    } catch (const DbError &e) {
        Messages::error(e.message(), this);
    }
    // Every read makes the first row current, losing the earlier selection; callers that want to
    // keep a row select it again afterwards.
    if (m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(0, 0));
    afterListChange();
}

void AppointmentSection::afterListChange()
{
    rowChanged();
    updateButtons();
    updateCounters();
    m_navigator->updateButtons();
    // The first read finds what the agenda and the alarms were read from.
    if (m_startupRead)
        return;
    // Only reads after the first one mark the agenda stale, and once start-up has finished they
    // also ask for the alarm list to be rebuilt.
    state().setAgendaStale(true);
    if (state().flags.startupFinished)
        shell().announce(RebuildAlarmList{true});
}

void AppointmentSection::searchEdited()
{
    // When the search does not run as typed, typing does nothing until the text is entered.
    if (m_filters->searchesAsTyped())
        reloadSearch();
}

void AppointmentSection::clearSearch()
{
    m_filters->clearSearch();
    reload();
    // Focus returns to the search field so the user can type again at once.
    m_find->setFocus();
}

void AppointmentSection::toggleOrder()
{
    // A change of order reloads with totals, since the whole list is read again.
    m_descending = !m_descending;
    m_toolbar->showOrder(m_descending);
    reload();
}

int AppointmentSection::currentRow() const
{
    const QModelIndex i = m_grid->currentIndex();
    // -1 when no row is current; currentKey turns -1 into key 0.
    return i.isValid() ? i.row() : -1;
}

qint64 AppointmentSection::currentKey() const
{
    const int row = currentRow();
    return row < 0 ? 0 : m_model->list().key(row);
}

void AppointmentSection::selectRow(int row) { listgrid::selectRow(m_grid, row); }

void AppointmentSection::rowChanged()
{
    const int row = currentRow();
    const Regional &r = state().regional();
    SectionList &list = m_model->list();
    // With no current row or an empty list, the panels, notes and Attach button are emptied.
    if (row < 0 || m_model->rowCount() == 0) {
        m_datePanel->clear();
        if (m_yearsPanel)
            m_yearsPanel->clear();
        m_memo->clear();
        m_toolbar->button(AppointmentToolbar::Attach)->setEnabled(false);
        m_navigator->updateButtons();
        return;
    }
    const QDate date = Query::toDate(list.value(row, QStringLiteral("datefull")));
    QString text;
    switch (m_kind) {
    case Kind::OneShot: text = m_model->fieldText(row, QStringLiteral("Datashot")) + QStringLiteral("   "); break;
    case Kind::Yearly: {
        // When a yearly row's dayofmonth holds "SI", the year of datefull is added to the date and
        // the years panel is filled from that date and today. Otherwise the panel is emptied.
        const bool startYear = list.text(row, QStringLiteral("dayofmonth")) == QLatin1String("SI");
        text = m_model->fieldText(row, QStringLiteral("Datayear"));
        if (startYear)
            text += QLatin1Char(' ') + r.format(QStringLiteral("yyyy"), date);
        text += QStringLiteral("   ");
        m_yearsPanel->setText(startYear ? years::panelText(date, state().clock().today()) : QString());
        break;
    }
    case Kind::Monthly: text = list.text(row, QStringLiteral("dayofmonth")) + QString(26, QLatin1Char(' ')); break;
    case Kind::Weekly: text = r.dayNameFromStorage(list.text(row, QStringLiteral("dayofweek"))) + QStringLiteral("   "); break;
    }
    // A text made only of spaces, such as an empty monthly day plus its padding, leaves the panel
    // empty.
    m_datePanel->setText(text.trimmed().isEmpty() ? QString() : text);
    // A preview: the whole notes are in the appointment's window.
    m_memo->setPlainText(textpreview::memo(list.text(row, QStringLiteral("note"))));
    // Attach is enabled when the row has a ricerca value, an allegato value, or both.
    m_toolbar->button(AppointmentToolbar::Attach)->setEnabled(!list.text(row, QStringLiteral("ricerca")).isEmpty()
                         || !list.text(row, QStringLiteral("allegato")).isEmpty());
    m_navigator->updateButtons();
}

void AppointmentSection::updateButtons()
{
    // The row buttons depend only on whether the list has rows, not on which row is selected.
    m_toolbar->setRowsListed(m_model->rowCount() > 0);
}

void AppointmentSection::updateCounters()
{
    const SectionList &list = m_model->list();
    // Both list.count() and list.total() go into the counter caption, and the total is also
    // announced under this kind's flag.
    m_toolbar->counter()->setText(TableCounters::caption(list.count(), list.total()));
    shell().announce(TableTotal{kindInfo(m_kind).flag, list.total()});
}

void AppointmentSection::fitColumns()
{
    // Each column as wide as its widest text or title plus 10 pixels; the
    // notes picture keeps 42 (the monthly day 50), the times what "23:59"
    // needs. Only the rows read so far are measured: the first page.
    const KindInfo &k = kindInfo(m_kind);
    const QFontMetrics fm(m_grid->font());
    const QFontMetrics hfm(m_grid->horizontalHeader()->font());
    // rows is the smaller of rowCount and PageSize, so later pages never take part in the
    // measurement.
    const int rows = qMin(m_model->rowCount(), int(SectionList::PageSize));
    for (int c = 0; c < k.columns.size(); ++c) {
        const GridColumn &col = k.columns.at(c);
        if (c == DescriptionColumn)
            continue; // stretched
        if (c == FromColumn || c == ToColumn) {
            m_grid->setColumnWidth(c, listgrid::timeColumnWidth(m_grid));
            continue;
        }
        // A column whose described width is 42, or the monthly first column, keeps its described
        // width.
        if (col.width == 42 || (m_kind == Kind::Monthly && c == 0)) {
            m_grid->setColumnWidth(c, col.width);
            continue;
        }
        // The header title sets the minimum width: a 40-pixel title with a widest cell of 55
        // pixels gives 55 + 10 = 65.
        int w = hfm.horizontalAdvance(col.title);
        for (int r = 0; r < rows; ++r)
            w = qMax(w, fm.horizontalAdvance(m_model->data(m_model->index(r, c)).toString()));
        m_grid->setColumnWidth(c, w + 10);
    }
    // Makes the first row current once the widths are set.
    selectRow(0);
}

void AppointmentSection::openAdd(const QDate &date, const QString &contactName) { m_actions->add(date, contactName); }
void AppointmentSection::openModify(bool atNote) { m_actions->modify(atNote); }

bool AppointmentSection::showAppointment(qint64 codimp)
{
    // The filters go off first so that no search or kind filter hides the appointment.
    m_filters->showAll();
    reload();
    const int row = m_model->list().rowOfKey(codimp);
    // Not in the list: the walk stops on its last row.
    selectRow(row < 0 ? m_model->rowCount() - 1 : row);
    return row >= 0;
}

void AppointmentSection::openAttachmentMenu()
{
    // The attachment menu belongs to the day agenda: move the agenda to the
    // appointment's date, select it there and open the agenda's menu here.
    QToolButton *attach = m_toolbar->button(AppointmentToolbar::Attach);
    // Nothing opens when there is no day agenda or no current row.
    DayAgendaView *agenda = shell().find<DayAgendaView>();
    const int row = currentRow();
    if (!agenda || row < 0)
        return;
    SectionList &list = m_model->list();
    agenda->showAppointment(list.key(row), Query::toDate(list.value(row, QStringLiteral("datefull"))),
                            list.text(row, QStringLiteral("sospeso")) == QLatin1String("Y"));
    // The menu opens under this section's Attach button, even though it is the agenda's menu.
    agenda->openAttachmentMenu(attach->mapToGlobal(QPoint(0, attach->height())));
}

// Deletes only for the one-shot kind with a database open, through guarded; this is the same call
// made at start-up and by the refresh hook.
void AppointmentSection::purgeExpired()
{
    // The one-shot section owns the appointments deleted after their day.
    if (m_kind == Kind::OneShot && state().database())
        guarded(this, [this] { DoneTracking::purgeExpiredOneShots(*state().database(), state().clock().today()); });
}

// Section ------------------------------------------------------------------

void AppointmentSection::activated()
{
    m_find->setFocus();
}

QWidget *AppointmentSection::entryField() { return m_find; }
// The search field and its field combo are the fields coloured on focus.
QList<QWidget *> AppointmentSection::focusColouredFields() { return {m_find, m_filters->findKind()}; }
QAbstractButton *AppointmentSection::addButton() { return m_toolbar->button(AppointmentToolbar::Add); }
QAbstractButton *AppointmentSection::deleteButton() { return m_toolbar->button(AppointmentToolbar::Delete); }
QAbstractButton *AppointmentSection::modifyButton() { return m_toolbar->button(AppointmentToolbar::Modify); }
QAbstractButton *AppointmentSection::printButton() { return m_toolbar->button(AppointmentToolbar::Print); }
// The preview uses the same printout but has no menu position.
void AppointmentSection::printPreview() { shell().request(PrintList{index(), m_printout, {}}); }
QAbstractButton *AppointmentSection::hintButton() { return m_toolbar->button(AppointmentToolbar::Hint); }

void AppointmentSection::startupStep(StartupStep step)
{
    switch (step) {
    case StartupStep::PurgeExpired:
        purgeExpired();
        break;
    // Sections that are not showing keep m_listPending set and read later, in windowShown or
    // tabChanged.
    case StartupStep::ReadLists:
        // Only the tab showing reads its list before the window appears.
        if (shell().activeSection() == index())
            readFirstList();
        break;
    default:
        break;
    }
}

void AppointmentSection::windowShown()
{
    if (m_listPending)
        readFirstList();
}

void AppointmentSection::tabChanged(int shown)
{
    // Runs only the first time the tab comes forward, because reading clears m_listPending.
    if (shown == index() && m_listPending)
        readFirstList();
}

void AppointmentSection::readFirstList()
{
    // m_startupRead stops afterListChange from marking the agenda stale or rebuilding alarms. It
    // is cleared straight after, since reload runs to its end before returning.
    m_startupRead = true;
    reload();
    m_startupRead = false;
    // Columns are fitted once, after the first read.
    fitColumns();
}

void AppointmentSection::settingsLoaded()
{
    // Only the one-shot and yearly kinds take a date pattern from the settings; rowChanged then
    // redraws the date panel with it.
    if (m_kind == Kind::OneShot)
        m_model->setDatePattern(state().settings().dataShot);
    else if (m_kind == Kind::Yearly)
        m_model->setDatePattern(state().settings().dataYear);
    rowChanged();
}

void AppointmentSection::readOnlyChanged(bool on)
{
    // Read-only mode hides the whole toolbar, row buttons included.
    m_toolbar->setVisible(!on);
}

} // namespace vk
