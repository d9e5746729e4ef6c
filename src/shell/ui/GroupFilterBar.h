#pragma once

#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QToolButton;

namespace vk {

class AppState;

// The names of a section's group field and its buttons.
struct GroupFieldNames {
    char section = 'N';        // 'C', 'N' or 'L'
    QString combo;             // ComboBox_Note_Group
    QString label;             // LabelGruppoNote
    QString addButton;         // SpeedButtonAddGroup_Note
    QString removeButton;      // SpeedButtonDelGroup_Note
    QString clearButton;       // SpeedButtonClearGroupNote
    QString clearHint;         // "Cancella il testo da cercare"
};

// The group field above a section's list: at once the group filter of the
// list and the place where the section's groups are added and removed.
// Typing filters the list; a name picked from the list (or the emptied
// field) is remembered in the settings and restored at the next start.
// Groups are labels: adding or removing one never touches the rows.
//
// The section hears filterChanged() and searches its list again; a hook
// run before every button's action lets it settle unsaved work first
// (typing in the field runs none: a question would take the next key).
class GroupFilterBar : public QWidget {
    Q_OBJECT
public:
    GroupFilterBar(AppState &state, const GroupFieldNames &names, QWidget *parent = nullptr);

    QString text() const;
    QComboBox *combo() const { return m_combo; }
    QToolButton *addButton() const { return m_add; }
    QToolButton *removeButton() const { return m_remove; }
    QToolButton *clearButton() const { return m_clear; }
    QStringList items() const;

    // Reads the section's group names (FillNoteGroups ...) into the list.
    void fill();
    // Sets the text without searching or remembering (start-up: the
    // remembered filter).
    void setTextQuietly(const QString &text);
    // Run before the add, remove and clear buttons act; false stops them.
    void setBeforeAction(std::function<bool()> hook) { m_before = std::move(hook); }

    void addGroup();      // "Aggiungi gruppo"
    void removeGroup();   // "Rimuovi gruppo"
    void clearGroup();    // "Cancella il testo da cercare"

signals:
    // The filter text changed: the list is to be searched again.
    void filterChanged(const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    bool before();
    void edited(const QString &text);
    void picked();
    void remember(const QString &text);
    void setTextAndHandle(const QString &text);
    void updateLayout();

    AppState &m_state;
    GroupFieldNames m_names;
    QLabel *m_label;
    QComboBox *m_combo;
    QToolButton *m_add;
    QToolButton *m_remove;
    QToolButton *m_clear;
    std::function<bool()> m_before;
    bool m_quiet = false;
};

} // namespace vk
