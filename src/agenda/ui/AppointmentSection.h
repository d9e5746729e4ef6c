#pragma once

#include "agenda/AppointmentKind.h"
#include "agenda/SectionFilter.h"
#include "shell/ui/Section.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableView;

namespace vk {

class AppointmentActions;
class AppointmentFilters;
class AppointmentToolbar;
class RecordNavigator;
struct Report;
class SectionModel;

// The page of one appointment kind ("Giornalieri", "Annuali", "Mensili",
// "Settimanali"): search, the filter of the kind, the grid read page by
// page, the notes of the selected row and the row buttons. One class for
// the four kinds; the kind description says what differs.
class AppointmentSection : public Section {
    Q_OBJECT
public:
    AppointmentSection(Shell &shell, Kind kind, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    SectionModel *model() const { return m_model; }
    QTableView *grid() const { return m_grid; }

    // Reads the list again with the filter of the controls; a new search
    // text alone need not count the totals again.
    void reload();
    void reloadSearch();
    int currentRow() const;
    qint64 currentKey() const;
    void selectRow(int row);

    // The row actions (buttons, the grid, the notes; AppointmentActions).
    void openAdd(const QDate &date = QDate(), const QString &contactName = QString());
    void openModify(bool atNote = false);
    // Clears search and filters (as the agenda does before looking for an
    // appointment of this kind), reloads and selects codimp; false when the
    // list does not hold it.
    bool showAppointment(qint64 codimp);
    // One-shot section: deletes the "Elimina automaticamente" appointments
    // whose day has passed (at start-up and by "Aggiorna tutto").
    void purgeExpired();
    // Each column as wide as its widest text of the first page.
    void fitColumns();

    // Section
    void activated() override;
    QWidget *entryField() override;
    QList<QWidget *> focusColouredFields() override;
    QAbstractButton *addButton() override;
    QAbstractButton *deleteButton() override;
    QAbstractButton *modifyButton() override;
    QAbstractButton *printButton() override;
    void printPreview() override;
    QAbstractButton *hintButton() override;
    void startupStep(StartupStep step) override;
    void windowShown() override;
    void tabChanged(int index) override;
    void settingsLoaded() override;
    void readOnlyChanged(bool on) override;

private:
    void connectToolbar();
    QWidget *buildInfoBar();
    void buildGrid();
    void toggleOrder();
    void clearSearch();
    // The attachment menu of the day agenda, on this appointment.
    void openAttachmentMenu();
    SectionFilter filterFromControls() const;
    void readList(bool withTotals);
    void searchEdited();
    void rowChanged();
    void updateButtons();
    void updateCounters();
    void afterListChange();
    void readFirstList();

    Kind m_kind;
    SectionModel *m_model = nullptr;
    bool m_descending = false;
    // The list has not been read since the start: a tab not showing at the
    // start reads it once the window is up, or when it comes forward.
    bool m_listPending = true;
    bool m_startupRead = false;   // the first read is under way
    AppointmentToolbar *m_toolbar = nullptr;
    AppointmentActions *m_actions = nullptr;
    QTableView *m_grid = nullptr;
    QPlainTextEdit *m_memo = nullptr;
    RecordNavigator *m_navigator = nullptr;
    QLineEdit *m_find = nullptr;
    AppointmentFilters *m_filters = nullptr;
    QLabel *m_datePanel = nullptr;
    QLabel *m_yearsPanel = nullptr;
    std::function<Report()> m_printout; // the list as printed
};

} // namespace vk
