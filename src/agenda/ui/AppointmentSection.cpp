// The appointment section page: building the controls, reading the list
// and reacting to the search, filters and selection. The row actions are
// in AppointmentSectionActions.cpp.

#include "agenda/ui/AppointmentSection.h"
#include "platform/Clock.h"

#include "agenda/AgendaRequests.h"
#include "agenda/SectionModel.h"
#include "agenda/YearsCounter.h"
#include "agenda/ui/AppointmentFilters.h"
#include "shell/ui/RecordNavigator.h"
#include "shell/ui/SectionDelegate.h"
#include "interchange/ui/CalendarTransfer.h"
#include "tools/TableCounters.h"
#include "platform/Regional.h"
#include "platform/TextPreview.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ToolButtons.h"
#include "platform/ui/Messages.h"
#include "printing/gui/PrintRequests.h"
#include "shell/ui/ListGrid.h"
#include "store/DbError.h"
#include "store/Query.h"
#include "tools/TableCounters.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace vk {

namespace {
// The buttons of the section tool bar.
constexpr ToolButtonLook BarLook{24, true};

QLabel *panel(QWidget *parent, const QString &name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

constexpr int FromColumn = 1;
constexpr int ToColumn = 2;
constexpr int DescriptionColumn = 3;
} // namespace

AppointmentSection::AppointmentSection(Shell &shell, Kind kind, QWidget *parent)
    : Section(shell, int(kind), parent), m_kind(kind)
{
    const KindInfo &k = kindInfo(kind);
    setObjectName(k.tabName);
    m_descending = k.descendingAtStart;
    m_model = new SectionModel(kind, state().regional(), this);
    m_filters = new AppointmentFilters(state(), kind, this);
    connect(m_filters, &AppointmentFilters::searchEdited, this, &AppointmentSection::searchEdited);
    connect(m_filters, &AppointmentFilters::searchEntered, this, &AppointmentSection::reloadSearch);
    connect(m_filters, &AppointmentFilters::clearRequested, this, &AppointmentSection::clearSearch);
    connect(m_filters, &AppointmentFilters::filterChanged, this, &AppointmentSection::reload);
    connect(m_filters, &AppointmentFilters::periodToggled, this, [this] {
        reload();
        relayout();
    });
    connect(m_model, &SectionModel::readFailed, this, [this](const QString &message) { Messages::error(message, this); });

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(3);
    v->addWidget(buildToolbar());
    if (k.hasPeriodFilter)
        v->addWidget(m_filters->buildPeriodBar(this));
    v->addWidget(buildInfoBar());
    buildGrid();
    v->addWidget(m_grid, 1);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(k.memo);
    m_memo->setReadOnly(true);
    m_memo->setFixedHeight(m_memo->fontMetrics().lineSpacing() * 4 + 10);
    listgrid::onNoteOpen(m_memo, [this] { return m_mod->isEnabled(); }, [this] { openModify(true); });
    v->addWidget(m_memo);
    dressList(m_grid, m_memo);
    connectShell();
    updateButtons();
}

QWidget *AppointmentSection::buildToolbar()
{
    const KindInfo &k = kindInfo(m_kind);
    m_toolbar = new QWidget(this);
    m_toolbar->setObjectName(k.toolbar);
    auto *h = new QHBoxLayout(m_toolbar);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    m_add = toolButton(m_toolbar, k.addButton, QStringLiteral("add"), k.addHint, QString(), BarLook);
    m_mod = toolButton(m_toolbar, k.modButton, QStringLiteral("modify"), k.modHint, QString(), BarLook);
    m_del = toolButton(m_toolbar, k.delButton, QStringLiteral("delete"), k.delHint, QString(), BarLook);
    m_dupli = toolButton(m_toolbar, k.dupliButton, QStringLiteral("duplicate"), k.dupliHint, QString(), BarLook);
    m_print = toolButton(m_toolbar, k.printButton, QStringLiteral("print"), QStringLiteral("Stampa impegni (visibili)"), QString(), BarLook);
    m_order = toolButton(m_toolbar, k.orderButton, QStringLiteral("order"), QStringLiteral("Ordine"), QString(), BarLook);
    for (QToolButton *b : {m_add, m_mod, m_del, m_dupli, m_print, m_order})
        h->addWidget(b);
    connect(m_add, &QToolButton::clicked, this, [this] { openAdd(); });
    connect(m_mod, &QToolButton::clicked, this, [this] { openModify(false); });
    connect(m_del, &QToolButton::clicked, this, &AppointmentSection::deleteCurrent);
    connect(m_dupli, &QToolButton::clicked, this, &AppointmentSection::duplicateCurrent);
    m_printout = [this] {
        return reports::appointments(*state().database(), m_kind, m_model->list().filter(), m_model->datePattern(),
                                     state().clock().now(), state().regional());
    };
    connect(m_print, &QToolButton::clicked, this, [this] {
        shell().request(PrintList{index(), m_printout, m_print->mapToGlobal(QPoint(0, m_print->height()))});
    });
    connect(m_order, &QToolButton::clicked, this, &AppointmentSection::toggleOrder);
    h->addSpacing(4);

    m_filters->addTo(h, m_toolbar);
    m_find = m_filters->findField();
    m_attach = toolButton(m_toolbar, k.attachButton, QStringLiteral("attach"), QStringLiteral("Allegati"), QString(), BarLook);
    m_attach->setToolTip(QStringLiteral("Lista allegati"));
    connect(m_attach, &QToolButton::clicked, this, &AppointmentSection::openAttachmentMenu);
    h->addWidget(m_attach);
    // Calendar files in and out ("Calendari"), this kind's appointments.
    m_calendars = toolButton(m_toolbar, k.calendarButton, QStringLiteral("calendar"), QStringLiteral("Calendari"), QString(), BarLook);
    auto *calendarMenu = new QMenu(m_calendars);
    calendarMenu->setObjectName(k.calendarButton + QStringLiteral("Menu"));
    CalendarTransfer::addEntries(calendarMenu, shell(), {m_kind});
    m_calendars->setMenu(calendarMenu);
    m_calendars->setPopupMode(QToolButton::InstantPopup);
    h->addWidget(m_calendars);
    m_hint = toolButton(m_toolbar, k.hintButton, QStringLiteral("hint"), QStringLiteral("Suggerimento"), QString(), BarLook);
    connect(m_hint, &QToolButton::clicked, this, [this] { Messages::information(kindInfo(m_kind).sectionHelp, this); });
    h->addWidget(m_hint);
    m_countPanel = listgrid::counterLabel(m_toolbar, k.countPanel);
    h->addWidget(m_countPanel);
    return m_toolbar;
}

QWidget *AppointmentSection::buildInfoBar()
{
    const KindInfo &k = kindInfo(m_kind);
    auto *bar = new QWidget(this);
    auto *h = new QHBoxLayout(bar);
    h->setContentsMargins(0, 0, 0, 0);
    m_datePanel = panel(bar, k.datePanel);
    h->addWidget(m_datePanel);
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
    for (int c = 0; c < k.columns.size(); ++c)
        m_grid->setColumnWidth(c, k.columns.at(c).width);
    listgrid::keepTimeColumns(m_grid, {FromColumn, ToColumn});
    // The description takes the width the window gives the grid.
    m_grid->horizontalHeader()->setSectionResizeMode(DescriptionColumn, QHeaderView::Stretch);
    const int notesColumn = int(k.columns.size()) - 1;
    const int index = int(m_kind);
    m_grid->setItemDelegate(new SectionDelegate(k.flag, notesColumn, [this, index] {
        AgendaLookContext ctx;
        ctx.theme = state().gridTheme();
        for (int i = 0; i < 4; ++i)
            ctx.kindColours[size_t(i)] = state().sectionColor(i);
        ctx.barColours = ctx.kindColours;
        ctx.agendaColour = state().sectionColor(index);
        ctx.buttonFaceSection = state().currentColor() == palette().color(QPalette::Button);
        return ctx;
    }, m_grid));
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &AppointmentSection::rowChanged);
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                &AppointmentSection::rowChanged, Qt::UniqueConnection);
    });
    listgrid::onOpen(m_grid, [this] { return m_mod->isEnabled(); }, [this] { openModify(false); });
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
    SectionFilter f = m_filters->filter();
    f.descending = m_descending;
    return f;
}

void AppointmentSection::reload() { readList(true); }
void AppointmentSection::reloadSearch() { readList(false); }

void AppointmentSection::readList(bool withTotals)
{
    if (!state().database())
        return;
    m_listPending = false;
    m_model->setDatabase(*state().database());
    m_model->list().setFilter(filterFromControls());
    try {
        m_model->reload(withTotals);
    } catch (const DbError &e) {
        Messages::error(e.message(), this);
    }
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
    state().setAgendaStale(true);
    if (state().flags.startupFinished)
        shell().announce(RebuildAlarmList{true});
}

void AppointmentSection::searchEdited()
{
    if (m_filters->searchesAsTyped())
        reloadSearch();
}

void AppointmentSection::clearSearch()
{
    m_filters->clearSearch();
    reload();
    m_find->setFocus();
}

void AppointmentSection::toggleOrder()
{
    m_descending = !m_descending;
    m_order->setIcon(icons::get(m_descending ? QStringLiteral("order-desc") : QStringLiteral("order")));
    reload();
}

int AppointmentSection::currentRow() const
{
    const QModelIndex i = m_grid->currentIndex();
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
    if (row < 0 || m_model->rowCount() == 0) {
        m_datePanel->clear();
        if (m_yearsPanel)
            m_yearsPanel->clear();
        m_memo->clear();
        m_attach->setEnabled(false);
        m_navigator->updateButtons();
        return;
    }
    const QDate date = Query::toDate(list.value(row, QStringLiteral("datefull")));
    QString text;
    switch (m_kind) {
    case Kind::OneShot: text = m_model->fieldText(row, QStringLiteral("Datashot")) + QStringLiteral("   "); break;
    case Kind::Yearly: {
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
    m_datePanel->setText(text.trimmed().isEmpty() ? QString() : text);
    // A preview: the whole notes are in the appointment's window.
    m_memo->setPlainText(textpreview::memo(list.text(row, QStringLiteral("note"))));
    m_attach->setEnabled(!list.text(row, QStringLiteral("ricerca")).isEmpty()
                         || !list.text(row, QStringLiteral("allegato")).isEmpty());
    m_navigator->updateButtons();
}

void AppointmentSection::updateButtons()
{
    const bool rows = m_model->rowCount() > 0;
    for (QToolButton *b : {m_del, m_mod, m_dupli, m_print, m_order})
        b->setEnabled(rows);
    m_filters->updateClearButton();
}

void AppointmentSection::updateCounters()
{
    const SectionList &list = m_model->list();
    m_countPanel->setText(TableCounters::caption(list.count(), list.total()));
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
    const int rows = qMin(m_model->rowCount(), int(SectionList::PageSize));
    for (int c = 0; c < k.columns.size(); ++c) {
        const GridColumn &col = k.columns.at(c);
        if (c == DescriptionColumn)
            continue; // stretched
        if (c == FromColumn || c == ToColumn) {
            m_grid->setColumnWidth(c, listgrid::timeColumnWidth(m_grid));
            continue;
        }
        if (col.width == 42 || (m_kind == Kind::Monthly && c == 0)) {
            m_grid->setColumnWidth(c, col.width);
            continue;
        }
        int w = hfm.horizontalAdvance(col.title);
        for (int r = 0; r < rows; ++r)
            w = qMax(w, fm.horizontalAdvance(m_model->data(m_model->index(r, c)).toString()));
        m_grid->setColumnWidth(c, w + 10);
    }
    selectRow(0);
}

void AppointmentSection::relayout()
{
    shell().relayout();
}

// Section ------------------------------------------------------------------

void AppointmentSection::activated()
{
    m_find->setFocus();
}

QWidget *AppointmentSection::entryField() { return m_find; }
QList<QWidget *> AppointmentSection::focusColouredFields() { return {m_find, m_filters->findKind()}; }
QAbstractButton *AppointmentSection::addButton() { return m_add; }
QAbstractButton *AppointmentSection::deleteButton() { return m_del; }
QAbstractButton *AppointmentSection::modifyButton() { return m_mod; }
QAbstractButton *AppointmentSection::printButton() { return m_print; }
void AppointmentSection::printPreview() { shell().request(PrintList{index(), m_printout, {}}); }
QAbstractButton *AppointmentSection::hintButton() { return m_hint; }

void AppointmentSection::startupStep(StartupStep step)
{
    switch (step) {
    case StartupStep::PurgeExpired:
        purgeExpired();
        break;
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
    if (shown == index() && m_listPending)
        readFirstList();
}

void AppointmentSection::readFirstList()
{
    m_startupRead = true;
    reload();
    m_startupRead = false;
    fitColumns();
}

void AppointmentSection::settingsLoaded()
{
    if (m_kind == Kind::OneShot)
        m_model->setDatePattern(state().settings().dataShot);
    else if (m_kind == Kind::Yearly)
        m_model->setDatePattern(state().settings().dataYear);
    rowChanged();
}

void AppointmentSection::readOnlyChanged(bool on)
{
    m_toolbar->setVisible(!on);
}

} // namespace vk
