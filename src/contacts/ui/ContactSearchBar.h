#pragma once

#include "contacts/ContactFilter.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace vk {

class AppState;
class GroupFilterBar;
class SearchRow;

// The search of the address book (Panel_FullName): the text and the field
// it is looked for in, the automatic search, the group filter, the searches
// for an empty field or group, and on the second row the list's own
// buttons (attachments, card, columns) and the counter. It keeps its own
// buttons in step with what is typed and says what the user asked for.
class ContactSearchBar : public QWidget {
    Q_OBJECT
public:
    ContactSearchBar(AppState &state, QWidget *parent = nullptr);

    QLineEdit *findField() const { return m_find; }
    QComboBox *findKind() const { return m_findKind; }
    GroupFilterBar *group() const { return m_group; }
    QToolButton *attachmentButton() const { return m_attach; }
    QToolButton *cardButton() const { return m_showCard; }
    QToolButton *columnsButton() const { return m_columnsButton; }
    QLabel *counter() const { return m_countPanel; }

    // The text, field and group of the search put into f.
    void fill(ContactFilter &f) const;
    bool searchesAsTyped() const;
    // The text cleared (quietly), the automatic search on.
    void clear();
    // Looks for text as a name ("Nome/Società"), the group filter cleared.
    void searchName(const QString &text);
    // Looks for text as a group, the text cleared.
    void searchGroup(const QString &text);
    // The empty-field button for what the search holds now (the clear
    // button follows the text by itself).
    void updateButtons();
    // The empty-group button for the group filter now.
    void updateGroupButton();

signals:
    void searchEdited();
    void searchEntered();
    void clearRequested();
    void groupChanged();
    void attachmentsRequested();
    void cardRequested();
    void columnsRequested();

private:
    QLineEdit *m_find = nullptr;
    QComboBox *m_findKind = nullptr;
    SearchRow *m_search = nullptr;
    QToolButton *m_emptyField = nullptr;
    GroupFilterBar *m_group = nullptr;
    QToolButton *m_emptyGroup = nullptr;
    QToolButton *m_attach = nullptr;
    QToolButton *m_showCard = nullptr;
    QToolButton *m_columnsButton = nullptr;
    QLabel *m_countPanel = nullptr;
};

} // namespace vk
