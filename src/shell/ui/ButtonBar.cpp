/*
 * Lays tool buttons in a margin-less row, keeps each under its id for button() and turns each
 * click into pressed(id). Buttons added with needsRow are listed as well, so setRowsListed()
 * enables or disables them together.
 */
#include "shell/ui/ButtonBar.h"

#include "platform/ui/ToolButtons.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace vk {

ButtonBar::ButtonBar(const QString &name, int iconSize, QWidget *parent) : QFrame(parent), m_iconSize(iconSize)
{
    setObjectName(name);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(2);
}

QToolButton *ButtonBar::add(int id, const QString &name, const QString &icon, const QString &hint, bool needsRow)
{
    QToolButton *b = toolButton(this, name, icon, hint, QString(), {m_iconSize, true});
    m_row->addWidget(b);
    // A second add() under the same id replaces the hash entry; both buttons stay in the row.
    m_buttons.insert(id, b);
    if (needsRow)
        m_rowButtons << b;
    connect(b, &QToolButton::clicked, this, [this, id] { emit pressed(id); });
    return b;
}

void ButtonBar::setRowsListed(bool rows)
{
    for (QToolButton *b : m_rowButtons)
        b->setEnabled(rows);
}

} // namespace vk
