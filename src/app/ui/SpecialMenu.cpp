#include "app/ui/SpecialMenu.h"

#include "platform/ui/ToolButtons.h"

#include <QChildEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace vk {

namespace {
struct GroupInfo {
    const char *caption;
    const char *name;
    int row, column;
};
// Left column: password and personal settings; right: documents, advance
// notices and the rest.
constexpr GroupInfo kGroups[] = {
    {"Password", "GroupBox_Password", 0, 0},
    {"Personalizzazioni", "GroupBox_Personalizzazioni", 1, 0},
    {"Documenti", "GroupBox_Documenti", 0, 1},
    {"Anticipazioni", "GroupBox_Anticipazioni", 1, 1},
    {"Varie ed eventuali", "GroupBox_Varie", 2, 1},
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

    auto *grid = new QGridLayout;
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    for (size_t i = 0; i < m_groups.size(); ++i) {
        const GroupInfo &g = kGroups[i];
        auto *box = new QGroupBox(QString::fromUtf8(g.caption), this);
        box->setObjectName(QString::fromLatin1(g.name));
        box->hide();
        box->installEventFilter(this);
        m_groups[i] = box;
        grid->addWidget(box, g.row, g.column, Qt::AlignTop);
    }
    // The shared group lays out the buttons of several parts.
    new QVBoxLayout(group(SpecialGroup::Miscellany));
    grid->setRowStretch(3, 1);
    outer->addLayout(grid, 1);

    auto *bottom = new QHBoxLayout;
    m_close = toolButton(this, QStringLiteral("SpeedButtonCloseSpecial"), QStringLiteral("close"),
                         QStringLiteral("Esce dal menu speciale"), QStringLiteral("Chiudi menu speciale"));
    bottom->addStretch(1);
    bottom->addWidget(m_close);
    outer->addLayout(bottom);
    connect(m_close, &QToolButton::clicked, this, &SpecialMenu::closeMenu);
}

bool SpecialMenu::eventFilter(QObject *watched, QEvent *event)
{
    // A group shows once a control (not only a layout) is put in it.
    if (event->type() == QEvent::ChildAdded)
        if (auto *box = qobject_cast<QGroupBox *>(watched); box && static_cast<QChildEvent *>(event)->child()->isWidgetType())
            box->show();
    return QFrame::eventFilter(watched, event);
}

QToolButton *SpecialMenu::addButton(const QString &objectName, const QString &icon, const QString &hint,
                                    const QString &caption)
{
    QGroupBox *box = group(SpecialGroup::Miscellany);
    QToolButton *b = toolButton(box, objectName, icon, hint, caption);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    box->layout()->addWidget(b);
    return b;
}

QMenu *SpecialMenu::addMenuButton(const QString &caption, const QString &objectName, const QString &icon)
{
    QToolButton *b = addButton(objectName, icon, caption, caption);
    auto *menu = new QMenu(b);
    menu->setObjectName(objectName + QStringLiteral("Menu"));
    b->setMenu(menu);
    b->setPopupMode(QToolButton::InstantPopup);
    return menu;
}

void SpecialMenu::setPasswordPending(bool pending)
{
    m_close->setText(pending ? QStringLiteral("Conferma PASSWORD") : QStringLiteral("Chiudi menu speciale"));
}

void SpecialMenu::closeMenu()
{
    emit closing();
    emit closed();
}

} // namespace vk
