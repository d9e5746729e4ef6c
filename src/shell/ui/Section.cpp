#include "shell/ui/Section.h"

namespace vk {

Section::Section(Shell &shell, int index, QWidget *parent) : QWidget(parent), m_shell(shell), m_index(index) {}

void Section::activated()
{
    if (QWidget *w = entryField(); w && w->isEnabled() && w->isVisible())
        w->setFocus(Qt::OtherFocusReason);
}

void Section::attachTableMenu(QWidget *w)
{
    w->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(w, &QWidget::customContextMenuRequested, this,
            [this, w](const QPoint &pos) { m_shell.showTableMenu(w->mapToGlobal(pos)); });
}

} // namespace vk
