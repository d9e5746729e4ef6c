#pragma once

#include "contacts/ContactColumns.h"
#include "contacts/ContactFilter.h"
#include "contacts/ContactListView.h"
#include "contacts/ui/ContactExport.h"
#include "shell/ui/Section.h"

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTableView;
class QTimer;
class QToolButton;

namespace vk {

class ContactCard;
class ContactCardController;
class ContactColumnLayout;
class ContactDialog;
class ContactListPane;
class ContactModel;
class ContactSearchBar;
class GroupFilterBar;
class RecordNavigator;
struct Report;
struct Contact;

// The address book ("Contatti"): search by field and group, the grid in
// the order chosen, the card of the selected contact (or the wide grid with
// a note strip), and the actions on contacts. RefreshContacts is reload().
// Other parts reach it through ContactSearch / InsertItem requests and the
// ContactListView it provides.
class ContactSection : public Section, public ContactListView {
    Q_OBJECT
public:
    explicit ContactSection(Shell &shell, QWidget *parent = nullptr);
    ~ContactSection() override;

    ContactModel *model() const { return m_model; }
    QTableView *grid() const { return m_grid; }
    ContactCard *card() const { return m_card; }
    GroupFilterBar *groupField() const { return m_group; }

    // RefreshContacts: the list again from search, field, group and order;
    // a new search text alone keeps the total it counted last.
    void reload();
    void reloadSearch();
    int currentRow() const;
    void selectRow(int row);
    // The selected contact as stored; nullopt when the list is empty.
    std::optional<Contact> currentContact() const;

    // Row actions (buttons, menus, requests).
    void openAdd();
    void openModify(bool atNote = false);
    void deleteCurrent();
    void duplicateCurrent();
    void setOrder(ContactFilter::Order order, bool descending);
    void clearSearch();
    void followLink(const QString &text);   // ContactSearch
    // Card mode and grid mode (SpeedButton_Scheda, SpeedButton_close_card).
    void toggleCard();
    bool gridMode() const { return m_gridMode; }
    bool narrowList() const;
    // The card, drawn for the current row (TimerDrawContact).
    void drawCard();
    // Contact files: the export menu's three layouts of the listed
    // contacts, and the import dialog (SpeedButtonVKC).
    using ExportLayout = contactexport::ExportLayout;
    void exportContacts(ExportLayout layout);
    void openImport();

    // Column layouts of the grid: the layout of the wide list as it is now.
    QVector<ContactColumn> currentColumns() const;
    void saveColumns();
    void restoreDesignedColumns();
    void fitColumnsToText();

    // Menus built at each click (tests read them).
    QMenu *orderMenu() const { return m_orderMenu; }
    QMenu *columnsMenu() const { return m_columnsMenu; }
    QMenu *attachmentMenu() const { return m_attachMenu; }
    QMenu *appointmentMenu() const { return m_appointmentMenu; }
    QMenu *mailMenu() const;
    QMenu *webMenu() const;
    QMenu *exportMenu() const { return m_exportMenu; }

    // ContactListView
    ContactFilter filter() const override;
    QVector<qint64> listedKeys() const override;
    qint64 currentKey() const override;
    QString currentName() const override;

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
    void settingsLoaded() override;
    void firstAppearance() override;
    void tabChanged(int index) override;
    void layoutChanged() override;
    void readOnlyChanged(bool on) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildToolbar();
    QWidget *buildList();
    void buildMenus();
    void buildExportMenu();
    void connectCard();
    void connectSearch();
    void connectShell();
    void readList(bool withTotal);
    void searchEdited();
    void rowChanged();
    void updateButtons();
    void updateCounters();
    void applyGridLook();
    void applyColumns(const QVector<ContactColumn> &columns);
    int listPanelWidth() const;
    void decideListWidth(bool force = false);
    void prepareAttachmentMenu();
    void showPopup(QMenu *menu, QToolButton *under);
    bool editingAllowed() const;
    int runDialog(QDialog *dialog);
    void announceChange();

    ContactModel *m_model = nullptr;
    ContactFilter::Order m_order = ContactFilter::Order::Name;
    bool m_descending = false;
    bool m_gridMode = false;
    bool m_listReopened = false;
    ContactColumnLayout *m_columns = nullptr;
    QWidget *m_toolbar = nullptr;
    ContactListPane *m_list = nullptr;
    QTableView *m_grid = nullptr;
    ContactCardController *m_cards = nullptr;
    ContactCard *m_card = nullptr;
    ContactSearchBar *m_search = nullptr;
    GroupFilterBar *m_group = nullptr;
    QLineEdit *m_find = nullptr;
    QToolButton *m_add = nullptr;
    QToolButton *m_mod = nullptr;
    QToolButton *m_del = nullptr;
    QToolButton *m_dupli = nullptr;
    QToolButton *m_mail = nullptr;
    QToolButton *m_tele = nullptr;
    QToolButton *m_web = nullptr;
    QToolButton *m_map = nullptr;
    QToolButton *m_orderButton = nullptr;
    QToolButton *m_csv = nullptr;
    QToolButton *m_import = nullptr;
    QToolButton *m_print = nullptr;
    std::function<Report()> m_printout; // the list as printed
    QToolButton *m_hint = nullptr;
    QToolButton *m_attach = nullptr;
    QMenu *m_orderMenu = nullptr;
    QMenu *m_columnsMenu = nullptr;
    QMenu *m_attachMenu = nullptr;
    QMenu *m_appointmentMenu = nullptr;
    QMenu *m_exportMenu = nullptr;
};

} // namespace vk
