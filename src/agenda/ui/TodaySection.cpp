/*
 * Builds and drives the day agenda tab: an AgendaModel filled for the date held by the
 * DayNavigator, shown in the AgendaListPane grid beside the side panel, with a tool bar and two
 * menus that act on the selected row. A date change, whether from the navigator or from AppState's
 * agendaDateChanged, goes through dateChangeSteps, which writes the date back to AppState, moves
 * the side calendar and reruns refreshAgenda. Each refresh reselects row 0, and rowChanged then
 * updates the attach button and the menu links. Other parts reach the tab through the shell's
 * refresh hook and its DayAgendaView, and the tab reaches them only through shell requests and
 * announcements.
 */
#include "agenda/ui/TodaySection.h"
#include "platform/Clock.h"

#include "printing/gui/PrintRequests.h"
#include "agenda/AgendaModel.h"
#include "agenda/AgendaRequests.h"
#include "agenda/gui/AgendaRowLook.h"
#include "agenda/ui/AgendaListPane.h"
#include "agenda/ui/AgendaRowActions.h"
#include "agenda/ui/AgendaSidePanel.h"
#include "agenda/ui/BusyDayCalendar.h"
#include "agenda/ui/BusyDayMarker.h"
#include "agenda/ui/DayNavigator.h"
#include "agenda/ui/TodayMenus.h"
#include "agenda/ui/TodayToolbar.h"
#include "contacts/ContactRequests.h"
#include "platform/Regional.h"
#include "platform/ui/ElidedLabel.h"
#include "platform/ui/Messages.h"
#include "shell/ui/ErrorBoundary.h"
#include "tools/ui/DayInfoBox.h"
#include "store/Database.h"
#include "store/ui/AttachmentOpener.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace vk {

TodaySection::TodaySection(Shell &shell, QWidget *parent) : Section(shell, int(ColourSlot::Agenda), parent)
{
    setObjectName(QStringLiteral("TabSheetTODAY"));
    // The model exists before buildBody, because the AgendaListPane made there takes it.
    m_model = new AgendaModel(this);
    buildBody();
    connectToolbar();
    connectSidePanel();

    // The marker is made after buildBody because it needs m_side. It reads the date, the suspended
    // switch and the row look through callbacks on this section, not through values copied now.
    m_marker = new BusyDayMarker(state(), m_side,
                                 {[this] { return date(); }, [this] { return showsSuspended(); },
                                  [this] { return lookContext(); }},
                                 this);
    // New section colours repaint the grid's viewport so the rows are drawn again, and they are
    // passed on to the side calendar through the marker.
    connect(&state(), &AppState::sectionColoursChanged, m_grid->viewport(), [this] {
        m_grid->viewport()->update();
        applyCalendarColours();
    });
    // Whoever sets the agenda date (the new day of the clock) moves the agenda.
    connect(&state(), &AppState::agendaDateChanged, this, [this](const QDate &d) {
        // dateChangeSteps sets this same date in AppState, which signals back here; the check
        // turns that echo into a no-op instead of a second run of the steps.
        if (d != date())
            goToDate(d);
    });
    // refreshEverything is this section's share of the shell's refresh hooks.
    shell.addRefreshHook(this, [this] { refreshEverything(); });
    shell.provide<DayAgendaView>(this, this);

    // Both start on the clock's today; StartupStep::ReadAgenda later moves the agenda itself there
    // through goToDate.
    m_days->picker()->setDate(state().clock().today());
    m_side->calendar()->setCalendarDate(state().clock().today());
}

TodaySection::~TodaySection() = default;

// m_grid comes from m_list, so dressList and the layouts can only follow the pane's creation.
void TodaySection::buildBody()
{
    m_toolbar = new TodayToolbar(this);
    m_menus = new TodayMenus(state(), this);
    m_actions = new AgendaRowActions(*this);
    m_days = new DayNavigator(state(), this);
    m_list = new AgendaListPane(m_model, [this] { return lookContext(); }, this);
    m_grid = m_list->grid();
    dressList(m_grid, m_list->memo());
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

    // The stretch closes the navigator's row, so its controls stay at the left.
    m_days->row()->addStretch(1);
    auto *left = new QVBoxLayout;
    left->setSpacing(3);
    left->addLayout(m_days->row());
    // Stretch factor 1 gives the list all the height left under the date row; the side panel takes
    // only its own width.
    left->addWidget(m_list, 1);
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

    // Moving the selection in the grid reruns rowChanged, so the attach button and the links
    // follow the row.
    connect(m_list, &AgendaListPane::rowMoved, this, &TodaySection::rowChanged);
    connect(m_list, &AgendaListPane::openRequested, m_actions, &AgendaRowActions::modify);
    // Switching suspended rows on or off reruns the agenda; only switching them on also asks for
    // the alarm list to be rebuilt.
    connect(m_list, &AgendaListPane::suspendedToggled, this, [this](bool on) {
        refreshAgenda();
        if (on)
            shell().announce(RebuildAlarmList{false});
    });
    connect(m_days, &DayNavigator::dateChanged, this, &TodaySection::dateChangeSteps);
    connect(m_menus, &TodayMenus::addChosen, this, [this](QChar kind) { m_actions->add(kind, date()); });
    connect(m_menus, &TodayMenus::attachmentChosen, this, [this] {
        // The links are read from the current row when the action fires, not from the texts shown
        // when the menu opened.
        attachmentui::open(m_model->field(currentRow(), QStringLiteral("allegato")), this);
    });
    connect(m_menus, &TodayMenus::searchChosen, this, [this] {
        shell().request(ContactSearch{m_model->field(currentRow(), QStringLiteral("ricerca"))});
    });
}

void TodaySection::connectToolbar()
{
    // The report is built only when called, so a print reads the database, the date and the
    // suspended switch as they are at that moment.
    m_printout = [this] {
        return reports::agenda(*state().database(), date(), showsSuspended(), state().clock().now(), state().regional());
    };
    connect(m_toolbar, &ButtonBar::pressed, this, [this](int b) {
        QToolButton *button = m_toolbar->button(b);
        // Popups open just under the button's lower left corner, in screen coordinates: a button
        // at global (100, 40) that is 22 pixels high gives (100, 62).
        const QPoint under = button->mapToGlobal(QPoint(0, button->height()));
        switch (b) {
        case TodayToolbar::Add: openAddMenu(under); break;
        case TodayToolbar::Modify: m_actions->modify(false); break;
        case TodayToolbar::Delete: m_actions->remove(); break;
        case TodayToolbar::Done: m_actions->toggleDone(); break;
        case TodayToolbar::Follow: m_actions->follow(); break;
        // From the tool bar the attachment menu pops up without blocking; the DayAgendaView
        // overload opens it with exec.
        case TodayToolbar::Attach: openAttachmentMenu(under, false); break;
        case TodayToolbar::Print: shell().request(PrintList{index(), m_printout, under}); break;
        case TodayToolbar::Export: shell().request(ExportDayAgenda{date(), showsSuspended()}); break;
        case TodayToolbar::Hint:
            Messages::information(QStringLiteral("In questa sezione viene automaticamente costruito il programma del "
                                                 "giorno considerando\rle cadenze di tutti i tipi d'impegni "
                                                 "(giornalieri, annuali, mensili e settimanali)."),
                                  this);
            break;
        // SidePanel is handled through its toggled signal below, which both shows the panel and
        // saves the choice.
        default: break;
        }
    });
    connect(m_toolbar->button(TodayToolbar::SidePanel), &QToolButton::toggled, this,
            [this](bool on) { showSidePanel(on, true); });
}

// For section indices 0 to 3 the kind colour is the section's own; the bar colour is the standard
// palette's when ledDefaultColours is set, otherwise the section's.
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
    // buttonFaceSection is true only when the current section's stored colour equals the
    // ButtonFace value.
    ctx.buttonFaceSection = s.colours().values.at(size_t(s.currentSection())) == ButtonFace;
    return ctx;
}

// The navigator holds the shown date; the section keeps no copy of it.
QDate TodaySection::date() const { return m_days->date(); }

void TodaySection::goToDate(const QDate &date) { m_days->goToDate(date); }

void TodaySection::dateChangeSteps()
{
    // AppState is set first, so the agendaDateChanged echo finds date() already equal and does
    // nothing.
    state().setAgendaDate(date());
    m_side->calendar()->setCalendarDate(date());
    // The month caption is formatted through the regional settings with the "mmmm yyyy" pattern.
    m_side->monthCaption()->setText(state().regional().format(QStringLiteral("mmmm yyyy"), date()));
    refreshAgenda();
    m_side->infoBox()->setMoonDate(date());
}

void TodaySection::refreshAgenda()
{
    // Without a database nothing changes, and AgendaStale keeps its value.
    if (!state().database())
        return;
    if (!guarded(this, [this] { m_model->run(*state().database(), date(), showsSuspended()); }))
        return; // the agenda read last stays

    // The count is followed by three spaces, so 7 rows show as "7   ".
    m_toolbar->counter()->setText(QString::number(m_model->rowCount()) + QStringLiteral("   "));
    state().agendaRowCount = m_model->rowCount();
    m_days->markToday(palette().color(QPalette::Button));
    state().setAgendaStale(false);
    if (m_toolbar->button(TodayToolbar::SidePanel)->isChecked())
        m_side->infoBox()->showZodiacAndSeason(date());
    // The busy-day marking is only scheduled here, not run.
    m_marker->markLater();
    shell().announce(AgendaRefreshed{date()});
    // Each refresh lands on the first row; refreshEverything restores the earlier row afterwards.
    selectRow(0);
    updateRowButtons();
}

int TodaySection::currentRow() const { return m_list->currentRow(); }

void TodaySection::selectRow(int row)
{
    // rowChanged runs here directly, so a selection made in code also updates the button and the
    // links.
    m_list->selectRow(row);
    rowChanged();
}

void TodaySection::rowChanged()
{
    const int row = currentRow();
    const QString attachment = m_model->field(row, QStringLiteral("allegato"));
    const QString search = m_model->field(row, QStringLiteral("ricerca"));
    // The button needs a row and at least one link: with row -1 it is off whatever the fields
    // hold, and on a row whose "allegato" and "ricerca" are both empty it is off too.
    m_toolbar->button(TodayToolbar::Attach)->setEnabled(row >= 0 && (!search.isEmpty() || !attachment.isEmpty()));
    m_menus->showLinks(attachment, search);
    m_list->showRow(m_model->field(row, QStringLiteral("note")));
}

// The buttons for a selected appointment are enabled only while the model lists at least one row.
void TodaySection::updateRowButtons() { m_toolbar->setRowsListed(m_model->rowCount() > 0); }

void TodaySection::refreshIfStale()
{
    if (state().agendaStale())
        refreshAgenda();
}

void TodaySection::activated()
{
    // A stale agenda is rerun before the base Section handles the activation.
    refreshIfStale();
    Section::activated();
}

QWidget *TodaySection::entryField() { return m_grid; }
QAbstractButton *TodaySection::addButton() { return m_toolbar->button(TodayToolbar::Add); }
QAbstractButton *TodaySection::deleteButton() { return m_toolbar->button(TodayToolbar::Delete); }
QAbstractButton *TodaySection::modifyButton() { return m_toolbar->button(TodayToolbar::Modify); }
QAbstractButton *TodaySection::printButton() { return m_toolbar->button(TodayToolbar::Print); }
// The preview passes an empty point, where the tool bar's print passes the place under its button.
void TodaySection::printPreview() { shell().request(PrintList{index(), m_printout, {}}); }
QAbstractButton *TodaySection::hintButton() { return m_toolbar->button(TodayToolbar::Hint); }
QMenu *TodaySection::addMenu() const { return m_menus->add(); }
QMenu *TodaySection::attachmentMenu() const { return m_menus->attachments(); }

// Read-only mode removes the agenda's tool bar (panel_today): then nothing
// opens the add menu.
void TodaySection::readOnlyChanged(bool on) { m_toolbar->setVisible(!on); }

void TodaySection::openAddMenu(const QPoint &globalPos)
{
    // Besides the tool bar, the side calendar's context menu calls this, so the read-only check
    // blocks that path as well.
    if (shell().readOnly())
        return;
    addMenu()->popup(globalPos);
}

// The agenda's share of "Aggiorna tutto" (a refresh hook): the expired
// one-shot appointments went and the appointment sections reloaded in the
// hooks before it; the agenda reruns and the alarm list is rebuilt.
void TodaySection::refreshEverything()
{
    // The row in hand stays selected.
    const int row = currentRow();
    // refreshAgenda selects row 0, so only a later row needs selecting again: row 3 returns to 3,
    // while 0 or -1 stays on the first row.
    refreshAgenda();
    if (row > 0)
        selectRow(row);
    // The alarm list is rebuilt after the agenda has rerun.
    shell().announce(RebuildAlarmList{false});
}

// DayAgendaView ----------------------------------------------------------------

bool TodaySection::showsSuspended() const { return m_list->showsSuspended(); }

void TodaySection::showAppointment(qint64 codimp, const QDate &date, bool withSuspended)
{
    // The suspended box is clicked as a user would click it, so its own handler reruns the agenda
    // first.
    if (withSuspended && !showsSuspended())
        m_list->suspendedBox()->click();
    // A valid date moves the agenda there; an invalid one only reruns the shown date.
    if (date.isValid())
        goToDate(date);
    else
        refreshAgenda();
    const int found = m_model->rowOfKey(codimp);
    // A key that is not found selects the last row: with 5 rows that is row 4, and with none it is
    // -1.
    selectRow(found >= 0 ? found : m_model->rowCount() - 1);
}

// The DayAgendaView form always opens the menu modally.
void TodaySection::openAttachmentMenu(const QPoint &globalPos) { openAttachmentMenu(globalPos, true); }

void TodaySection::openAttachmentMenu(const QPoint &globalPos, bool modal)
{
    const int row = currentRow();
    // The links are loaded from the current row before the menu opens, so it matches whatever row
    // is selected now.
    m_menus->showLinks(m_model->field(row, QStringLiteral("allegato")), m_model->field(row, QStringLiteral("ricerca")));
    if (modal)
        attachmentMenu()->exec(globalPos);
    else
        attachmentMenu()->popup(globalPos);
}

QColor TodaySection::columnTitleColour() const
{
    // The colour is the button text colour of the grid's horizontal header palette.
    return m_grid->horizontalHeader()->palette().color(QPalette::ButtonText);
}

QAbstractButton *TodaySection::advanceMarker() const { return m_side->advanceButton(); }

} // namespace vk
