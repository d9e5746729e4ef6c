#pragma once

#include "shell/ui/Shell.h"

#include <QFrame>
#include <array>

class QGroupBox;
class QMenu;
class QToolButton;

namespace vk {

// The special menu of the options tab (Panel_special): the rarely used
// settings in five groups ("Password", "Personalizzazioni", "Documenti",
// "Anticipazioni", "Varie ed eventuali") and the close button
// SpeedButtonCloseSpecial. Parts fill the groups through the shell
// (Shell::specialGroup(), Shell::addSpecialMenu()); a group shows once
// something is put in it. The options tab shows the menu in place of its
// own boxes while it is open.
class SpecialMenu : public QFrame {
    Q_OBJECT
public:
    explicit SpecialMenu(QWidget *parent = nullptr);

    // A group by its objectName ("GroupBox_Documenti"); nullptr for none.
    QGroupBox *group(const QString &objectName) const;
    // A button of "Varie ed eventuali".
    QToolButton *addButton(const QString &objectName, const QString &icon, const QString &hint, const QString &caption);
    // A button of "Varie ed eventuali" that opens a menu.
    QMenu *addMenuButton(const QString &caption, const QString &objectName, const QString &icon);

    QToolButton *closeButton() const { return m_close; }
    // "Conferma PASSWORD" while a new password waits for its confirmation,
    // "Chiudi menu speciale" otherwise.
    void setPasswordPending(bool pending);

    // SpeedButtonCloseSpecialClick: closing() is heard first (a pending
    // password is confirmed there), then the menu hides.
    void closeMenu();

signals:
    void closing();
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::array<QGroupBox *, 5> m_groups{};
    QToolButton *m_close = nullptr;
};

} // namespace vk
