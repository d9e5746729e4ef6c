// The side panel of the "Impegni" tab: the side calendar's clicks, the
// counters, the day information box, and the start-up share of the tab.
#include "agenda/ui/TodaySection.h"
#include "platform/Clock.h"

#include "agenda/AgendaModel.h"
#include "agenda/AgendaRequests.h"
#include "agenda/gui/AgendaRowLook.h"
#include "agenda/ui/AgendaRowActions.h"
#include "agenda/ui/AgendaSidePanel.h"
#include "agenda/ui/BusyDayCalendar.h"
#include "agenda/ui/BusyDayMarker.h"
#include "agenda/ui/DayNavigator.h"
#include "agenda/ui/InsertCounters.h"
#include "agenda/ui/TodayToolbar.h"
#include "shell/ui/ErrorBoundary.h"
#include "store/Settings.h"
#include "tools/TableCounters.h"
#include "tools/ui/DayInfoBox.h"

#include <QDateEdit>
#include <QToolButton>

namespace vk {

void TodaySection::connectSidePanel()
{
    AgendaSidePanel *side = m_side;
    BusyDayCalendar *cal = side->calendar();
    m_days->follow(side);
    connect(cal, &BusyDayCalendar::dateDoubleClicked, this, [this](const QDate &d) {
        goToDate(d);
        m_actions->add(QLatin1Char('O'), d);
    });
    connect(cal, &QWidget::customContextMenuRequested, this,
            [this, cal](const QPoint &pos) { openAddMenu(cal->mapToGlobal(pos)); });
    connect(side, &AgendaSidePanel::markingChanged, this, &TodaySection::refreshAgenda);
    // The sections' counts follow their lists.
    serve<TableTotal>([side](const TableTotal &t) {
        side->counters()->setTotal(t.kind, t.total);
        return true;
    });
    connect(side->counters(), &InsertCounters::counterClicked, this, [this](QChar kind) {
        if (QStringLiteral("OYMW").contains(kind)) {
            m_actions->add(kind, date());
        } else {
            shell().request(InsertItem{kind});
            // The deposit moves appointments: the agenda shows what is left.
            refreshIfStale();
        }
    });
}

void TodaySection::applyCalendarColours() { m_marker->applyColours(); }
void TodaySection::markBusyDays() { m_marker->mark(); }
bool TodaySection::busyMarkingPending() const { return m_marker->pending(); }

void TodaySection::showSidePanel(bool show, bool save)
{
    QToolButton *toggle = m_toolbar->button(TodayToolbar::SidePanel);
    if (toggle->isChecked() != show) {
        const QSignalBlocker block(toggle);
        toggle->setChecked(show);
    }
    m_side->setVisible(show);
    if (show)
        m_side->infoBox()->showZodiacAndSeason(date());
    if (save && state().database())
        guarded(this, [this, show] {
            state().settingsStore().set(&Settings::showcale, show);
            state().readSettings();
        });
}

void TodaySection::startupStep(StartupStep step)
{
    switch (step) {
    case StartupStep::UpgradeSettings: {
        // With some tab hidden the system draws the tabs: "Origine impegno" goes.
        const auto &visible = state().settings().tabVisible;
        if (std::find(visible.begin(), visible.end(), false) != visible.end())
            m_toolbar->button(TodayToolbar::Follow)->hide();
        break;
    }
    case StartupStep::ReadAgenda:
        goToDate(state().clock().today());
        break;
    case StartupStep::Finish: {
        QFont f = m_side->calendar()->font();
        f.setFamily(m_days->picker()->font().family());
        f.setPointSize(10);
        m_side->calendar()->setFont(f);
        break;
    }
    default:
        break;
    }
}

void TodaySection::windowShown()
{
    // The sections counted their archives as they read their lists; the
    // rest are counted now that the window is up.
    if (state().database())
        guarded(this, [this] { m_side->counters()->countMissing(*state().database()); });
}

void TodaySection::settingsLoaded()
{
    showSidePanel(state().settings().showcale, false);
}

void TodaySection::firstAppearance()
{
    if (m_toolbar->button(TodayToolbar::SidePanel)->isChecked())
        m_side->infoBox()->showZodiacAndSeason(date());
}

void TodaySection::tabChanged(int)
{
    m_side->infoBox()->setMoonDate(date());
}

} // namespace vk
