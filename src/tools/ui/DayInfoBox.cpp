/*
 * Builds the day information box as a grid: captions in column 0, value labels in column 1, and
 * the moon widget spanning both rows in column 2. The labels stay empty until showZodiacAndSeason
 * is called, and the moon has no picture until setMoonDate is called. The two calls are
 * independent, so a caller must make both.
 */
#include "tools/ui/DayInfoBox.h"

#include "tools/DayInfo.h"
#include "tools/ui/MoonWidget.h"

#include <QGridLayout>
#include <QLabel>

namespace vk {

namespace {
QLabel *caption(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("color: white; background: black;"));
    return l;
}

QLabel *value(const QString &name, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setStyleSheet(QStringLiteral("color: black; background: white;"));
    l->setMinimumWidth(70);
    return l;
}
} // namespace

DayInfoBox::DayInfoBox(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Panel_SegnoStagione"));
    // Without auto-fill, the palette's black window colour would not be painted behind the frame.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(3);
    m_sign = value(QStringLiteral("Label_Segno"), this);
    m_season = value(QStringLiteral("Label_Stagione"), this);
    m_moon = new MoonWidget(this);
    m_moon->setObjectName(QStringLiteral("Moon"));
    grid->addWidget(caption(QStringLiteral(" Zodiaco "), this), 0, 0);
    grid->addWidget(m_sign, 0, 1);
    grid->addWidget(caption(QStringLiteral(" Stagione "), this), 1, 0);
    grid->addWidget(m_season, 1, 1);
    grid->addWidget(m_moon, 0, 2, 2, 1, Qt::AlignCenter);
    // Only the value column stretches, so the captions and the moon keep their natural width as
    // the box widens.
    grid->setColumnStretch(1, 1);
}

void DayInfoBox::showZodiacAndSeason(const QDate &date)
{
    const dayinfo::DayLabel sign = dayinfo::zodiac(date);
    const dayinfo::DayLabel season = dayinfo::season(date);
    m_sign->setText(sign.text);
    m_sign->setToolTip(sign.hint());
    m_season->setText(season.text);
    m_season->setToolTip(season.hint());
}

void DayInfoBox::setMoonDate(const QDate &date)
{
    m_moon->setDate(date);
}

} // namespace vk
