#pragma once

#include "agenda/AppointmentKind.h"
#include "agenda/SectionFilter.h"
#include "shell/ui/Section.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableView;
class QToolButton;

namespace vk {

class AppointmentDialog;
class AppointmentFilters;
struct AddBirthday;
class RecordNavigator;
struct Report;
class SectionModel;
struct DialogContext;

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

    // The row actions (buttons, menus, agenda requests).
    void openAdd(const QDate &date = QDate(), const QString &contactName = QString());
    // The yearly add dialog in birthday mode for a contact.
    void openBirthdayAdd(const AddBirthday &birthday);
    void openModify(bool atNote = false);
    void deleteCurrent();
    void duplicateCurrent();
    void toggleOrder();
    void clearSearch();
    // Clears search and filters (as the agenda does before looking for an
    // appointment of this kind), reloads and selects codimp; false when the
    // list does not hold it.
    bool showAppointment(qint64 codimp);
    // The deposit window (one-shot section).
    void openDeposit();
    // One-shot section: deletes the "Elimina automaticamente" appointments
    // whose day has passed (at start-up and by "Aggiorna tutto").
    void purgeExpired();
    // The attachment menu of the day agenda, on this appointment.
    void openAttachmentMenu();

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
    QWidget *buildToolbar();
    QWidget *buildInfoBar();
    void buildGrid();
    void connectShell();
    SectionFilter filterFromControls() const;
    void readList(bool withTotals);
    void searchEdited();
    void rowChanged();
    void updateButtons();
    void updateCounters();
    void fitColumns();
    void afterListChange();
    void readFirstList();
    bool editingAllowed() const;
    DialogContext dialogContext() const;
    // Shows the dialog and deletes it; the number of rows it wrote.
    int runDialog(AppointmentDialog *dialog);
    void relayout();

    Kind m_kind;
    SectionModel *m_model = nullptr;
    bool m_descending = false;
    // The list has not been read since the start: a tab not showing at the
    // start reads it once the window is up, or when it comes forward.
    bool m_listPending = true;
    bool m_startupRead = false;   // the first read is under way
    QWidget *m_toolbar = nullptr;
    QTableView *m_grid = nullptr;
    QPlainTextEdit *m_memo = nullptr;
    RecordNavigator *m_navigator = nullptr;
    QLineEdit *m_find = nullptr;
    AppointmentFilters *m_filters = nullptr;
    QLabel *m_datePanel = nullptr;
    QLabel *m_yearsPanel = nullptr;
    QLabel *m_countPanel = nullptr;
    QToolButton *m_add = nullptr;
    QToolButton *m_mod = nullptr;
    QToolButton *m_del = nullptr;
    QToolButton *m_dupli = nullptr;
    QToolButton *m_print = nullptr;
    std::function<Report()> m_printout; // the list as printed
    QToolButton *m_order = nullptr;
    QToolButton *m_attach = nullptr;
    QToolButton *m_calendars = nullptr;
    QToolButton *m_hint = nullptr;
};

} // namespace vk
