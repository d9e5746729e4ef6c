#include "agenda/ui/TodaySection.h"
#include "platform/Clock.h"

#include "printing/gui/PrintRequests.h"
#include "agenda/AgendaModel.h"
#include "agenda/AgendaRequests.h"
#include "agenda/gui/AgendaRowLook.h"
#include "agenda/ui/AgendaDelegate.h"
#include "agenda/ui/AgendaSidePanel.h"
#include "agenda/ui/BusyDayCalendar.h"
#include "agenda/ui/BusyDayMarker.h"
#include "agenda/ui/DayNavigator.h"
#include "shell/ui/RecordNavigator.h"
#include "appearance/ui/SectionSquares.h"
#include "contacts/ContactRequests.h"
#include "platform/Regional.h"
#include "platform/TextPreview.h"
#include "platform/ui/ElidedLabel.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ToolButtons.h"
#include "platform/ui/Messages.h"
#include "shell/ui/ErrorBoundary.h"
#include "shell/ui/ListGrid.h"
#include "tools/ui/DayInfoBox.h"
#include "store/Database.h"
#include "store/ui/AttachmentOpener.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace vk {

namespace {
// The buttons of the agenda's tool bar.
constexpr ToolButtonLook BarLook{22, true};

// Enter in the grid modifies, like a double-click.
class EnterFilter : public QObject {
public:
    EnterFilter(std::function<void()> action, QObject *parent) : QObject(parent), m_action(std::move(action)) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_action();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_action;
};
} // namespace

TodaySection::TodaySection(Shell &shell, QWidget *parent) : Section(shell, int(ColourSlot::Agenda), parent)
{
    setObjectName(QStringLiteral("TabSheetTODAY"));
    m_model = new AgendaModel(this);
    buildToolbar();
    buildBody();
    connectSidePanel();

    m_marker = new BusyDayMarker(state(), m_side,
                                 {[this] { return date(); }, [this] { return m_showSuspended->isChecked(); },
                                  [this] { return lookContext(); }},
                                 this);
    connect(&state(), &AppState::sectionColoursChanged, m_grid->viewport(), [this] {
        m_grid->viewport()->update();
        applyCalendarColours();
    });
    // Whoever sets the agenda date (the new day of the clock) moves the agenda.
    connect(&state(), &AppState::agendaDateChanged, this, [this](const QDate &d) {
        if (d != date())
            goToDate(d);
    });
    shell.addRefreshHook(this, [this] { refreshEverything(); });
    shell.provide<DayAgendaView>(this, this);

    m_days->picker()->setDate(state().clock().today());
    m_side->calendar()->setCalendarDate(state().clock().today());
}

TodaySection::~TodaySection() = default;

void TodaySection::buildToolbar()
{
    m_toolbar = new QFrame(this);
    m_toolbar->setObjectName(QStringLiteral("panel_today"));
    auto *row = new QHBoxLayout(m_toolbar);
    row->setContentsMargins(2, 2, 6, 2);
    row->setSpacing(1);

    m_add = toolButton(m_toolbar, QStringLiteral("SpeedButtonAddToday"), QStringLiteral("add"),
                       QStringLiteral("Inserisci un nuovo impegno"), QString(), BarLook);
    m_mod = toolButton(m_toolbar, QStringLiteral("SpeedButtonModToday"), QStringLiteral("modify"),
                       QStringLiteral("Modifica impegno"), QString(), BarLook);
    m_del = toolButton(m_toolbar, QStringLiteral("SpeedButtonDelToday"), QStringLiteral("delete"),
                       QStringLiteral("Elimina impegno"), QString(), BarLook);
    m_done = toolButton(m_toolbar, QStringLiteral("SpeedButtonSvoltoToday"), QStringLiteral("done"),
                        QStringLiteral("Impegno svolto si/no"), QString(), BarLook);
    m_follow = toolButton(m_toolbar, QStringLiteral("SpeedButtonFollowToday"), QStringLiteral("up"),
                          QStringLiteral("Origine impegno"), QString(), BarLook);
    m_attach = toolButton(m_toolbar, QStringLiteral("SpeedButtonAllegatoToday"), QStringLiteral("attach"),
                          QStringLiteral("Lista allegati"), QString(), BarLook);
    m_print = toolButton(m_toolbar, QStringLiteral("SpeedButtonPrintToday"), QStringLiteral("print"),
                         QStringLiteral("Stampa impegni (visibili)"), QString(), BarLook);
    m_export = toolButton(m_toolbar, QStringLiteral("SpeedButtonEportToday"), QStringLiteral("export"),
                          QStringLiteral("Esporta impegni (visibili)"), QString(), BarLook);
    m_days = new DayNavigator(state(), m_toolbar);
    m_sideToggle = toolButton(m_toolbar, QStringLiteral("SpeedButtonClendarioLato"), QStringLiteral("calendar"),
                              QStringLiteral("Mostra calendario ed informazioni"), QString(), BarLook);
    m_sideToggle->setCheckable(true);
    m_help = toolButton(m_toolbar, QStringLiteral("SpeedButton_Help"), QStringLiteral("hint"), QStringLiteral("Suggerimento"), QString(), BarLook);

    m_counter = new QLabel(m_toolbar);
    m_counter->setObjectName(QStringLiteral("panel_today_counter"));
    m_counter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    for (QToolButton *b : {m_add, m_mod, m_del, m_done, m_follow, m_attach, m_print, m_export})
        row->addWidget(b);
    row->addSpacing(8);
    row->addWidget(m_sideToggle);
    row->addWidget(m_help);
    row->addStretch(1);
    row->addWidget(m_counter);

    m_addMenu = new QMenu(this);
    m_addMenu->setObjectName(QStringLiteral("PopupMenuToday"));
    const struct { const char *text; char kind; ColourSlot colour; } entries[] = {
        {"Giornaliero", 'O', ColourSlot::OneShot}, {"Annuale", 'Y', ColourSlot::Yearly},
        {"Mensile", 'M', ColourSlot::Monthly}, {"Settimanale", 'W', ColourSlot::Weekly}};
    for (const auto &e : entries) {
        QAction *a = m_addMenu->addAction(QString::fromLatin1(e.text));
        const QChar kind = QLatin1Char(e.kind);
        connect(a, &QAction::triggered, this, [this, kind] { requestAdd(kind, date()); });
        // The section-colour square, drawn afresh each time the menu opens.
        const int colour = int(e.colour);
        connect(m_addMenu, &QMenu::aboutToShow, a, [this, a, colour] { a->setIcon(sectionSquare(state(), colour)); });
    }
    m_addMenu->addSeparator();
    m_addMenu->addAction(QStringLiteral("Annulla"));

    m_attachMenu = new QMenu(this);
    m_attachMenu->setObjectName(QStringLiteral("PopupMenuAllegatoToday"));
    m_attachOpen = m_attachMenu->addAction(QStringLiteral("Allegato"));
    m_attachSearch = m_attachMenu->addAction(QStringLiteral("Ricerca"));
    m_attachMenu->addSeparator();
    m_attachMenu->addAction(QStringLiteral("Annulla"));

    connect(m_add, &QToolButton::clicked, this,
            [this] { openAddMenu(m_add->mapToGlobal(QPoint(0, m_add->height()))); });
    connect(m_mod, &QToolButton::clicked, this, [this] { modifySelected(false); });
    m_printout = [this] {
        return reports::agenda(*state().database(), date(), m_showSuspended->isChecked(), state().clock().now(), state().regional());
    };
    connect(m_print, &QToolButton::clicked, this, [this] {
        shell().request(PrintList{index(), m_printout, m_print->mapToGlobal(QPoint(0, m_print->height()))});
    });
    connect(m_export, &QToolButton::clicked, this,
            [this] { shell().request(ExportDayAgenda{date(), m_showSuspended->isChecked()}); });
    connect(m_del, &QToolButton::clicked, this, &TodaySection::deleteSelected);
    connect(m_done, &QToolButton::clicked, this, &TodaySection::toggleDone);
    connect(m_follow, &QToolButton::clicked, this, &TodaySection::followSelected);
    connect(m_attach, &QToolButton::clicked, this, [this] {
        updateAttachmentMenu();
        m_attachMenu->popup(m_attach->mapToGlobal(QPoint(0, m_attach->height())));
    });
    connect(m_days, &DayNavigator::dateChanged, this, &TodaySection::dateChangeSteps);
    connect(m_sideToggle, &QToolButton::toggled, this, [this](bool on) { showSidePanel(on, true); });
    connect(m_help, &QToolButton::clicked, this, [this] {
        Messages::information(QStringLiteral("In questa sezione viene automaticamente costruito il programma del "
                                             "giorno considerando\rle cadenze di tutti i tipi d'impegni "
                                             "(giornalieri, annuali, mensili e settimanali)."),
                              this);
    });
}

void TodaySection::buildBody()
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
    m_grid->horizontalHeader()->setSectionResizeMode(AgendaModel::ColDescrizione, QHeaderView::Stretch);
    m_grid->setItemDelegate(new AgendaDelegate([this] { return lookContext(); }, m_grid));
    m_grid->installEventFilter(new EnterFilter([this] { modifySelected(false); }, m_grid));

    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("DBMemoToday"));
    m_memo->setReadOnly(true);
    m_memo->setMaximumHeight(90);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_memo->viewport()->installEventFilter(this);
    dressList(m_grid, m_memo);

    m_navigator = new RecordNavigator(
        m_grid, {QStringLiteral("Primo impegno"), QStringLiteral("Impegno precedente"),
                 QStringLiteral("Impegno seguente"), QStringLiteral("Ultimo impegno")},
        this);
    m_navigator->setObjectName(QStringLiteral("DBNavigator5"));

    m_showSuspended = new QCheckBox(QStringLiteral("Visualizza sospesi"), this);
    m_showSuspended->setObjectName(QStringLiteral("CheckBox_Visualizza_Sospesi"));
    m_showSuspended->setToolTip(
        QStringLiteral("Permette di vedere tutti gli impegni per poter cambiarne lo stato"));

    m_side = new AgendaSidePanel(state().regional(), this);

    // The alarm clock writes its message here: one line of its own, as wide
    // as the tab, between the tool bar and the agenda. It is always there,
    // so a ringing alarm never moves the date row; a text longer than the
    // line is cut, whole in the tip.
    m_message = new ElidedLabel(this);
    m_message->setObjectName(QStringLiteral("Panel_MEssaggio"));
    m_message->setFixedHeight(20);
    m_message->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette messagePalette = m_message->palette();
    messagePalette.setColor(QPalette::WindowText, QColor(Qt::darkBlue));
    m_message->setPalette(messagePalette);

    m_days->row()->addStretch(1);

    auto *left = new QVBoxLayout;
    left->setSpacing(3);
    left->addLayout(m_days->row());
    left->addWidget(m_grid, 1);
    left->addWidget(m_memo);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_navigator);
    bottom->addSpacing(12);
    bottom->addWidget(m_showSuspended);
    bottom->addStretch(1);
    left->addLayout(bottom);

    auto *body = new QHBoxLayout;
    body->setSpacing(4);
    body->addLayout(left, 1);
    body->addWidget(m_side);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(4, 2, 4, 4);
    page->setSpacing(3);
    page->addWidget(m_toolbar);
    page->addWidget(m_message);
    page->addLayout(body, 1);

    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TodaySection::rowChanged);
    connect(m_grid, &QTableView::doubleClicked, this, [this] { modifySelected(false); });
    connect(m_grid, &QTableView::clicked, this, [this](const QModelIndex &index) {
        if (index.column() == AgendaModel::ColNote && index.data(AgendaModel::HasNotesRole).toBool())
            modifySelected(true);
    });
    connect(m_showSuspended, &QCheckBox::toggled, this, [this](bool on) {
        refreshAgenda();
        if (on)
            shell().announce(RebuildAlarmList{false});
    });
    connect(m_attachOpen, &QAction::triggered, this, [this] {
        attachmentui::open(m_model->field(currentRow(), QStringLiteral("allegato")), this);
    });
    connect(m_attachSearch, &QAction::triggered, this, [this] {
        shell().request(ContactSearch{m_model->field(currentRow(), QStringLiteral("ricerca"))});
    });
}

AgendaLookContext TodaySection::lookContext() const
{
    const AppState &s = state();
    AgendaLookContext ctx;
    ctx.theme = state().gridTheme();
    const SectionColours standard = SectionColours::standard();
    for (int i = 0; i < 4; ++i) {
        ctx.kindColours[size_t(i)] = s.sectionColor(i);
        ctx.barColours[size_t(i)] = s.ledDefaultColours ? standard.color(i) : s.sectionColor(i);
    }
    ctx.ledBorder = s.ledBorder;
    ctx.agendaColour = s.sectionColor(index());
    constexpr ColourValue ButtonFace = 0xFF00000F; // clBtnFace
    ctx.buttonFaceSection = s.colours().values.at(size_t(s.currentSection())) == ButtonFace;
    return ctx;
}

QDate TodaySection::date() const { return m_days->date(); }

void TodaySection::goToDate(const QDate &date) { m_days->goToDate(date); }

void TodaySection::dateChangeSteps()
{
    state().setAgendaDate(date());
    m_side->calendar()->setCalendarDate(date());
    m_side->monthCaption()->setText(state().regional().format(QStringLiteral("mmmm yyyy"), date()));
    refreshAgenda();
    m_side->infoBox()->setMoonDate(date());
}

void TodaySection::refreshAgenda()
{
    if (!state().database())
        return;
    if (!guarded(this, [this] { m_model->run(*state().database(), date(), m_showSuspended->isChecked()); }))
        return; // the agenda read last stays

    m_counter->setText(QString::number(m_model->rowCount()) + QStringLiteral("   "));
    state().agendaRowCount = m_model->rowCount();
    m_days->markToday(palette().color(QPalette::Button));
    state().setAgendaStale(false);
    if (m_sideToggle->isChecked())
        m_side->infoBox()->showZodiacAndSeason(date());
    m_marker->markLater();
    shell().announce(AgendaRefreshed{date()});
    selectRow(0);
    updateRowButtons();
}

int TodaySection::currentRow() const
{
    const QModelIndex i = m_grid->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void TodaySection::selectRow(int row)
{
    if (m_model->rowCount() == 0) {
        m_grid->setCurrentIndex(QModelIndex());
        rowChanged();
        return;
    }
    row = std::clamp(row, 0, m_model->rowCount() - 1);
    m_grid->setCurrentIndex(m_model->index(row, AgendaModel::ColDescrizione));
    m_grid->scrollTo(m_grid->currentIndex());
    rowChanged();
}

void TodaySection::rowChanged()
{
    const int row = currentRow();
    const QString notes = m_model->field(row, QStringLiteral("note"));
    // A preview: the whole notes are in the appointment's window.
    m_memo->setPlainText(textpreview::memo(notes));
    m_memo->setVerticalScrollBarPolicy(notes.isEmpty() ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    const bool linked = !m_model->field(row, QStringLiteral("ricerca")).isEmpty()
                        || !m_model->field(row, QStringLiteral("allegato")).isEmpty();
    m_attach->setEnabled(row >= 0 && linked);
    updateAttachmentMenu();
    m_navigator->updateButtons();
    m_grid->viewport()->update();
}

void TodaySection::updateRowButtons()
{
    const bool rows = m_model->rowCount() > 0;
    for (QToolButton *b : {m_print, m_follow, m_mod, m_del, m_export, m_done})
        b->setEnabled(rows);
}

void TodaySection::refreshIfStale()
{
    if (state().agendaStale())
        refreshAgenda();
}

void TodaySection::activated()
{
    refreshIfStale();
    Section::activated();
}

QWidget *TodaySection::entryField() { return m_grid; }
QAbstractButton *TodaySection::addButton() { return m_add; }
QAbstractButton *TodaySection::deleteButton() { return m_del; }
QAbstractButton *TodaySection::modifyButton() { return m_mod; }
QAbstractButton *TodaySection::printButton() { return m_print; }
void TodaySection::printPreview() { shell().request(PrintList{index(), m_printout, {}}); }
QAbstractButton *TodaySection::hintButton() { return m_help; }

// DayAgendaView ----------------------------------------------------------------

bool TodaySection::showsSuspended() const { return m_showSuspended->isChecked(); }

void TodaySection::showAppointment(qint64 codimp, const QDate &date, bool withSuspended)
{
    if (withSuspended && !m_showSuspended->isChecked())
        m_showSuspended->click();
    if (date.isValid())
        goToDate(date);
    else
        refreshAgenda();
    const int found = m_model->rowOfKey(codimp);
    selectRow(found >= 0 ? found : m_model->rowCount() - 1);
}

void TodaySection::openAttachmentMenu(const QPoint &globalPos)
{
    updateAttachmentMenu();
    m_attachMenu->exec(globalPos);
}

QColor TodaySection::columnTitleColour() const
{
    return m_grid->horizontalHeader()->palette().color(QPalette::ButtonText);
}

QAbstractButton *TodaySection::advanceMarker() const { return m_side->advanceButton(); }

} // namespace vk
