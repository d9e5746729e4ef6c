/*
 * Builds a configured tool button in one call, from a name, an icon, a hint, optional text and a
 * look.
 */
#include "platform/ui/ToolButtons.h"

#include "platform/ui/Icons.h"

#include <QToolButton>

namespace vk {

QToolButton *toolButton(QWidget *parent, const QString &name, const QString &icon, const QString &hint,
                        const QString &text, ToolButtonLook look)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    if (!icon.isEmpty())
        b->setIcon(icons::get(icon));
    if (look.iconSize > 0)
        b->setIconSize(QSize(look.iconSize, look.iconSize));
    b->setToolTip(hint);
    b->setText(text);
    // No text gives icon only, text without an icon gives text only, and both give the text beside
    // the icon.
    b->setToolButtonStyle(text.isEmpty()   ? Qt::ToolButtonIconOnly
                          : icon.isEmpty() ? Qt::ToolButtonTextOnly
                                           : Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(look.autoRaise);
    return b;
}

} // namespace vk
