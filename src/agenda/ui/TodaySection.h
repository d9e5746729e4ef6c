#pragma once

#include "agenda/gui/DayAgendaView.h"
#include "shell/ui/Section.h"

#include <QDate>
#include <functional>

class QAction;
class QCheckBox;
class QDateEdit;
class QFrame;
class QHBoxLayout;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QTableView;
class QToolButton;

namespace vk {

struct Report;
class AgendaModel;
class AgendaSidePanel;
class BusyDayMarker;
class DayNavigator;
class RecordNavigator;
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

    AgendaModel *model() const { return m_model; }
    QTableView *grid() const { return m_grid; }
    AgendaSidePanel *sidePanel() const { return m_side; }
    QMenu *addMenu() const { return m_addMenu; }
    QMenu *attachmentMenu() const { return m_attachMenu; }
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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildToolbar();
    void buildBody();
    void connectSidePanel();

    AgendaLookContext lookContext() const;
    void dateChangeSteps();
    void rowChanged();
    void updateRowButtons();
    void updateAttachmentMenu();

    void openAddMenu(const QPoint &globalPos);
    void requestAdd(QChar kind, const QDate &date);
    void modifySelected(bool openAtNote);
    void deleteSelected();
    void toggleDone();
    void followSelected();
    void showSidePanel(bool show, bool save);
    void refreshIfStale();
    bool readOnly() const;
    void applyCalendarColours();

    AgendaModel *m_model = nullptr;

    QFrame *m_toolbar = nullptr;
    QLabel *m_counter = nullptr;
    QLabel *m_message = nullptr;
    QToolButton *m_add = nullptr, *m_mod = nullptr, *m_del = nullptr, *m_done = nullptr,
                *m_follow = nullptr, *m_attach = nullptr, *m_print = nullptr, *m_export = nullptr,
                *m_sideToggle = nullptr, *m_help = nullptr;
    DayNavigator *m_days = nullptr;
    QTableView *m_grid = nullptr;
    QPlainTextEdit *m_memo = nullptr;
    RecordNavigator *m_navigator = nullptr;
    QCheckBox *m_showSuspended = nullptr;
    std::function<Report()> m_printout; // the list as printed
    AgendaSidePanel *m_side = nullptr;

    QMenu *m_addMenu = nullptr;
    QMenu *m_attachMenu = nullptr;
    QAction *m_attachOpen = nullptr;
    QAction *m_attachSearch = nullptr;

    BusyDayMarker *m_marker = nullptr;
};

} // namespace vk
