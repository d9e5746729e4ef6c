#pragma once

#include <QString>

class QToolButton;
class QWidget;

namespace vk {

// The tool buttons of the organizer: an objectName, a picture of the icon
// set, a hint, and the text beside the picture when there is one.
// iconSize 0 keeps the style's size; autoRaise gives the flat look of the
// tool bars.
struct ToolButtonLook {
    int iconSize = 0;
    bool autoRaise = false;
};

QToolButton *toolButton(QWidget *parent, const QString &name, const QString &icon, const QString &hint,
                        const QString &text = QString(), ToolButtonLook look = {});

} // namespace vk
