/*
 * Draws the section tab strip itself, but only while owner drawing is on and a colour source is
 * set; otherwise the style draws it. Each setter stores its value and then repaints.
 */
#include "app/ui/SectionTabBar.h"

#include "appearance/TextContrast.h"

#include <QPainter>

namespace vk {

SectionTabBar::SectionTabBar(QWidget *parent) : QTabBar(parent)
{
    setObjectName(QStringLiteral("PageControlMenuTabs"));
    setDrawBase(false);
    setExpanding(true);
    setUsesScrollButtons(true);
}

void SectionTabBar::setOwnerDraw(bool on)
{
    m_ownerDraw = on;
    update();
}

void SectionTabBar::setColourSource(std::function<QColor(int)> colourOf)
{
    m_colourOf = std::move(colourOf);
    update();
}

void SectionTabBar::setTextColour(const QColor &c)
{
    m_text = c;
    update();
}

QSize SectionTabBar::tabSizeHint(int index) const
{
    if (!m_ownerDraw)
        return QTabBar::tabSizeHint(index);
    // The size is measured for the bold caption that the current tab gets, so a tab does not grow
    // when it becomes current: the caption width plus 12, and the font height plus 10.
    QFont f = font();
    f.setBold(true);
    const QFontMetrics fm(f);
    return QSize(fm.horizontalAdvance(tabText(index)) + 12, fm.height() + 10);
}

void SectionTabBar::paintEvent(QPaintEvent *event)
{
    if (!m_ownerDraw || !m_colourOf) {
        QTabBar::paintEvent(event);
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < count(); ++i) {
        if (!isTabVisible(i))
            continue;
        QRect r = tabRect(i);
        const bool current = i == currentIndex();
        // Tabs that are not current start 3 pixels lower, so the current tab stands taller than
        // its neighbours.
        if (!current)
            r.adjust(0, 3, 0, 0);
        p.fillRect(r.adjusted(0, 0, -1, 0), m_colourOf(i));
        p.setPen(current ? QColor(Qt::black) : m_colourOf(i).darker(130));
        p.drawRect(r.adjusted(0, 0, -2, current ? 0 : -1));
        QFont f = font();
        f.setBold(current);
        p.setFont(f);
        // The caption colour comes from readableTextColour, given the tab's fill and the text
        // colour set by setTextColour.
        p.setPen(readableTextColour(m_colourOf(i), m_text));
        p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, tabText(i));
    }
}

} // namespace vk
