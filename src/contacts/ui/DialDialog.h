#pragma once

#include "shell/ui/Dialog.h"

#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QToolButton;

namespace vk {

class AppState;

// The dial dialog (TTeleForm, "Telefona al contatto"): the contact's
// numbers and Skype name as a list to pick from or type over, the
// switchboard option ("0" before the entries that read as numbers, stored
// in the settings column centralino), "Componi" handing the number to the
// system's telephony, and the Skype call and chat addresses.
class DialDialog : public Dialog {
    Q_OBJECT
public:
    // entries: the dial list (tel, mobile and skype by the item rule).
    DialDialog(AppState &state, const QString &contactName, const QStringList &entries, QWidget *parent = nullptr);

    QComboBox *numberField() const { return m_number; }
    QCheckBox *switchboardBox() const { return m_switchboard; }
    QToolButton *dialButton() const { return m_dial; }
    QMenu *skypeMenu() const { return m_skypeMenu; }
    // The position of the entry picked last (-1 after free typing).
    int rememberedEntry() const { return m_remembered; }

    void dial();            // "Componi", Enter
    void switchboardClicked();
    void skypeCall();       // "Telefona"
    void skypeChat();       // "Chatta"

    static QString helpText();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuildList();

    AppState &m_state;
    QStringList m_entries;
    int m_remembered = 0;
    bool m_rebuilding = false;
    QComboBox *m_number;
    QCheckBox *m_switchboard;
    QToolButton *m_dial = nullptr;
    QToolButton *m_skype = nullptr;
    QMenu *m_skypeMenu = nullptr;
};

} // namespace vk
