/*
 * Paints a 16 by 16 icon with the section's colour, or its standard colour when ledDefaultColours
 * is set, outlined by a pen chosen by ledBorder.
 */
#include "appearance/ui/SectionSquares.h"

#include "shell/AppState.h"

#include <QPainter>
#include <QPixmap>

namespace vk {

QIcon sectionSquare(const AppState &state, int index)
{
    QPixmap pm(16, 16);
    const QColor fill = state.ledDefaultColours ? SectionColours::standard().color(index) : state.sectionColor(index);
    pm.fill(fill);
    QPainter p(&pm);
    p.setPen(state.ledBorder ? QColor(Qt::black) : colourtext::toColor(0xFF00000F));
    // The outline runs on the outermost pixels, 0 to 15 on each side.
    p.drawRect(0, 0, 15, 15);
    return QIcon(pm);
}

} // namespace vk
