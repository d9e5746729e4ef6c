#pragma once

#include <QFrame>

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace vk {

class WindowDrag;

// The lock screen (Panel_PSW): it covers the whole main window, its title
// bar included, and asks for the password ("Inserisci la password",
// Edit_PSW, "Maschera i caratteri" CheckBox_PSW) with the read-only entry
// SpeedButton_SolaLettura "Sola lettura" when that is offered. The window
// is dragged by it as by its title bar. What the typed text means is the
// lock's business (ScreenLock).
class LockScreen : public QFrame {
    Q_OBJECT
public:
    explicit LockScreen(QWidget *window);

    QLineEdit *field() const { return m_field; }
    QCheckBox *maskBox() const { return m_mask; }
    QToolButton *readOnlyButton() const { return m_readOnly; }

    // Comes up over the whole window with the focus in the field.
    void cover(bool offerReadOnly);
    // Goes away, its field emptied.
    void uncover();
    bool covering() const { return isVisible(); }
    // The colour of the active section (the field's too).
    void setColours(const QColor &section, const QColor &font);
    // Follows the window's size.
    void fitWindow();

signals:
    void typed(const QString &text);
    void readOnlyChosen();

private:
    QLineEdit *m_field;
    QCheckBox *m_mask;
    QToolButton *m_readOnly;
    QLabel *m_label;
    WindowDrag *m_drag;
};

} // namespace vk
