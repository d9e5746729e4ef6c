#pragma once

#include "agenda/gui/DayAgendaView.h"
#include "shell/ui/Section.h"

#include <QDate>
#include <functional>

class QLabel;
class QMenu;
class QTableView;

namespace vk {

struct Report;
class AgendaListPane;
class AgendaModel;
class AgendaRowActions;
class AgendaSidePanel;
class BusyDayMarker;
class DayNavigator;
class TodayMenus;
class TodayToolbar;
struct AgendaLookContext;

// The "Impegni" tab (TabSheetTODAY): the programme of one day built from
// the cadences of every appointment, the side calendar with the busy days
// and the day information box. What it asks of the appointment sections
// (add, modify, origin, reloads) goes through the shell as the requests of
// AgendaRequests.h; what others may ask of it is its DayAgendaView.
class TodaySection : public Section, public DayAgendaView {
    Q_OBJECT
public:
    explicit TodaySection(Shell &shell, QWidget *parent = nullptr);
    ~TodaySection() override;

    // The date shown (DateTimePickerTODAY).
    QDate date() const;
    // Moves the agenda to date and runs the date change steps.
    void goToDate(const QDate &date);
    // Agenda refresh: reruns the agenda query for the shown date, updates
    // counter, buttons and picker colour, clears AgendaStale and starts the
    // busy-day marking.
    void refreshAgenda();
    // The busy-day marking of the side calendar (normally run right after
    // each refresh, once the interface is idle).
    void markBusyDays();
    bool busyMarkingPending() const;
    // Its share of "Aggiorna tutto": the agenda reruns.
    void refreshEverything();
    // The agenda again when a change elsewhere made it stale.
    void refreshIfStale();

    AgendaModel *model() const { return m_model; }
    QTableView *grid() const { return m_grid; }
    AgendaSidePanel *sidePanel() const { return m_side; }
    QMenu *addMenu() const;
    QMenu *attachmentMenu() const;
    // The row selected in the grid, -1 when none.
    int currentRow() const;
    void selectRow(int row);

    // Section
    void activated() override;
    QWidget *entryField() override;
    QAbstractButton *addButton() override;
    QAbstractButton *deleteButton() override;
    QAbstractButton *modifyButton() override;
    QAbstractButton *printButton() override;
    void printPreview() override;
    QAbstractButton *hintButton() override;

    // ShellPart
    void startupStep(StartupStep step) override;
    void settingsLoaded() override;
    void firstAppearance() override;
    void windowShown() override;
    void tabChanged(int index) override;
    void readOnlyChanged(bool on) override;

    // DayAgendaView
    bool showsSuspended() const override;
    void showAppointment(qint64 codimp, const QDate &date, bool withSuspended) override;
    void openAttachmentMenu(const QPoint &globalPos) override;
    QLabel *messagePanel() const override { return m_message; }
    QColor columnTitleColour() const override;
    QAbstractButton *advanceMarker() const override;

private:
    void buildBody();
    void connectToolbar();
    void connectSidePanel();

    AgendaLookContext lookContext() const;
    void dateChangeSteps();
    void rowChanged();
    void updateRowButtons();
    // The links of the selected row, opened modal (exec) or not (popup).
    void openAttachmentMenu(const QPoint &globalPos, bool modal);

    void openAddMenu(const QPoint &globalPos);
    void showSidePanel(bool show, bool save);
    void applyCalendarColours();

    AgendaModel *m_model = nullptr;

    TodayToolbar *m_toolbar = nullptr;
    TodayMenus *m_menus = nullptr;
    AgendaRowActions *m_actions = nullptr;
    QLabel *m_message = nullptr;
    DayNavigator *m_days = nullptr;
    AgendaListPane *m_list = nullptr;
    QTableView *m_grid = nullptr;
    std::function<Report()> m_printout; // the list as printed
    AgendaSidePanel *m_side = nullptr;

    BusyDayMarker *m_marker = nullptr;
};

} // namespace vk
