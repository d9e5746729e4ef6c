/*
 * Holds a date, its moon phase and a picture drawn once per date; paintEvent only copies the
 * cached picture.
 */
#include "tools/ui/MoonWidget.h"

#include "tools/gui/MoonPicture.h"

#include <QPainter>
#include <cmath>

namespace vk {

MoonWidget::MoonWidget(QWidget *parent) : QWidget(parent)
{
    setFixedSize(32, 32);
}

void MoonWidget::setDate(const QDate &date)
{
    // An invalid date keeps the previous picture; the same date is redrawn only while no picture
    // exists yet.
    if (!date.isValid() || (date == m_date && !m_picture.isNull()))
        return;
    m_date = date;
    m_phase = dayinfo::moonPhase(date);
    m_picture = dayinfo::moonPicture(m_phase, 32);
    setToolTip(QStringLiteral("Luna %1\nilluminata al %2%\netà %3 giorni")
                   .arg(m_phase.waxing ? QStringLiteral("crescente") : QStringLiteral("calante"))
                   .arg(std::lround(m_phase.illumination * 100))
                   .arg(QLocale().toString(m_phase.ageDays, 'f', 1)));
    update();
}

void MoonWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(QPoint(0, 0), m_picture);
}

} // namespace vk
