/*
 * Builds the special-menu frame: a bold title, a two-column panel of five group boxes described by
 * kGroups, and a close button at the bottom right. Each group starts hidden and is watched by the
 * frame's own event filter, which shows it when a widget child arrives, so groups that no part
 * fills stay out of sight. Only the last group gets a layout here, and addButton() and
 * addMenuButton() put their buttons into it. Closing emits closing() and then closed(), in that
 * order.
 */
#include "app/ui/SpecialMenu.h"

#include "platform/ui/ToolButtons.h"
#include "platform/ui/TwoColumns.h"

#include <QChildEvent>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace vk {

namespace {
// One group: its visible caption, its objectName, and whether TwoColumns puts it in the right
// column (true) or the left (false).
struct GroupInfo {
    const char *caption;
    const char *name;
    bool right;
};
// Left column: password and personal settings; right: documents, advance
// notices and the rest, shared by every part (last: m_groups.back()).
constexpr GroupInfo kGroups[] = {
    {"Password", "GroupBox_Password", false},
    {"Personalizzazioni", "GroupBox_Personalizzazioni", false},
    {"Documenti", "GroupBox_Documenti", true},
    {"Anticipazioni", "GroupBox_Anticipazioni", true},
    {"Varie ed eventuali", "GroupBox_Varie", true},
};
} // namespace

SpecialMenu::SpecialMenu(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Panel_special"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *title = new QLabel(QStringLiteral("Menu speciale"), this);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    outer->addWidget(title);

    auto *columns = new TwoColumns(this);
    columns->setObjectName(QStringLiteral("Panel_special_columns"));
    // The loop runs over m_groups' five slots and reads kGroups at the same index, so both must
    // keep the same count and order; index 4, "Varie ed eventuali", becomes m_groups.back().
    for (size_t i = 0; i < m_groups.size(); ++i) {
        const GroupInfo &g = kGroups[i];
        auto *box = new QGroupBox(QString::fromUtf8(g.caption), this);
        box->setObjectName(QString::fromLatin1(g.name));
        // Hidden first, then filtered, so the first widget later added to the box is caught by
        // eventFilter() and shows it.
        box->hide();
        box->installEventFilter(this);
        m_groups[i] = box;
        columns->addWidget(box, g.right);
    }
    // The shared group lays out the buttons of several parts.
    new QVBoxLayout(m_groups.back());
    outer->addWidget(columns, 1);

    auto *bottom = new QHBoxLayout;
    m_close = toolButton(this, QStringLiteral("SpeedButtonCloseSpecial"), QStringLiteral("close"),
                         QStringLiteral("Esce dal menu speciale"), QStringLiteral("Chiudi menu speciale"));
    bottom->addStretch(1);
    bottom->addWidget(m_close);
    outer->addLayout(bottom);
    connect(m_close, &QToolButton::clicked, this, &SpecialMenu::closeMenu);
}

// A linear search over the five boxes, comparing whole objectNames.
QGroupBox *SpecialMenu::group(const QString &objectName) const
{
    for (QGroupBox *box : m_groups)
        if (box->objectName() == objectName)
            return box;
    return nullptr;
}

bool SpecialMenu::eventFilter(QObject *watched, QEvent *event)
{
    // A group shows once a control (not only a layout) is put in it.
    if (event->type() == QEvent::ChildAdded)
        if (auto *box = qobject_cast<QGroupBox *>(watched); box && static_cast<QChildEvent *>(event)->child()->isWidgetType())
            box->show();
    // The base result is returned, so the event is never swallowed and the box still gets it.
    return QFrame::eventFilter(watched, event);
}

QToolButton *SpecialMenu::addButton(const QString &objectName, const QString &icon, const QString &hint,
                                    const QString &caption)
{
    // Relies on the layout made in the constructor; addWidget() reparents the button into the box,
    // which raises ChildAdded and shows the group.
    QGroupBox *box = m_groups.back();
    QToolButton *b = toolButton(box, objectName, icon, hint, caption);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    box->layout()->addWidget(b);
    return b;
}

QMenu *SpecialMenu::addMenuButton(const QString &caption, const QString &objectName, const QString &icon)
{
    // The caption doubles as the hint. The menu is a child of the button and goes with it;
    // InstantPopup opens the menu on any click of the button.
    QToolButton *b = addButton(objectName, icon, caption, caption);
    auto *menu = new QMenu(b);
    menu->setObjectName(objectName + QStringLiteral("Menu"));
    b->setMenu(menu);
    b->setPopupMode(QToolButton::InstantPopup);
    return menu;
}

void SpecialMenu::setPasswordPending(bool pending)
{
    // Only the caption changes; closeMenu() emits the same two signals either way.
    m_close->setText(pending ? QStringLiteral("Conferma PASSWORD") : QStringLiteral("Chiudi menu speciale"));
}

void SpecialMenu::closeMenu()
{
    // closing() comes before closed(), so whatever handles closing() runs before the menu is
    // hidden by the handlers of closed().
    emit closing();
    emit closed();
}

} // namespace vk
