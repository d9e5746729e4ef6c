#pragma once

#include "contacts/ContactFilter.h"
#include "contacts/ContactListView.h"
#include "contacts/ui/ContactMenus.h"
#include "shell/ui/Section.h"

#include <functional>
#include <optional>

class QLineEdit;
class QMenu;
class QTableView;

namespace vk {

class ContactActions;
class ContactCard;
class ContactCardController;
class ContactColumnLayout;
class ContactListPane;
class ContactModel;
class ContactSearchBar;
class ContactToolbar;
class GroupFilterBar;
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
    void clearSearch();
    // How many times the list was read (a dialog that saved reads it again).
    int listReads() const { return m_listReads; }
    // Card mode and grid mode (SpeedButton_Scheda, SpeedButton_close_card).
    bool gridMode() const { return m_gridMode; }
    bool narrowList() const;
    // The card, drawn for the current row (TimerDrawContact).
    void drawCard();

    // Menus built once, shown at each click (tests read them).
    QMenu *orderMenu() const { return m_menus->order(); }
    QMenu *columnsMenu() const { return m_menus->columns(); }
    QMenu *attachmentMenu() const { return m_menus->attachments(); }
    QMenu *appointmentMenu() const { return m_menus->appointment(); }
    QMenu *exportMenu() const { return m_menus->exports(); }
    QMenu *mailMenu() const;
    QMenu *webMenu() const;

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
    void buildList();
    void connectToolbar();
    void connectMenus();
    void connectCard();
    void connectSearch();
    void connectShell();
    void readList(bool withTotal);
    void searchEdited();
    void setOrder(ContactFilter::Order order, bool descending);
    void followLink(const QString &text); // ContactSearch
    void toggleCard();
    void rowChanged();
    void updateButtons();
    void updateCounters();
    void applyGridLook();
    int listPanelWidth() const;
    void decideListWidth(bool force = false);

    ContactModel *m_model = nullptr;
    ContactFilter::Order m_order = ContactFilter::Order::Name;
    bool m_descending = false;
    bool m_gridMode = false;
    int m_listReads = 0;
    ContactToolbar *m_toolbar = nullptr;
    ContactMenus *m_menus = nullptr;
    ContactActions *m_actions = nullptr;
    ContactColumnLayout *m_columns = nullptr;
    ContactListPane *m_list = nullptr;
    QTableView *m_grid = nullptr;
    ContactCardController *m_cards = nullptr;
    ContactCard *m_card = nullptr;
    ContactSearchBar *m_search = nullptr;
    GroupFilterBar *m_group = nullptr;
    QLineEdit *m_find = nullptr;
    std::function<Report()> m_printout; // the list as printed
};

} // namespace vk
