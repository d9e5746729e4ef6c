#pragma once

#include <QDate>
#include <QFrame>

class QLabel;

namespace vk {

class MoonWidget;

// The day information box at the foot of the agenda's side panel
// (Panel_SegnoStagione): black, with the captions " Zodiaco " and
// " Stagione ", the value labels Label_Segno and Label_Stagione with their
// hints, and the moon picture Moon at the right.
class DayInfoBox : public QFrame {
    Q_OBJECT
public:
    explicit DayInfoBox(QWidget *parent = nullptr);

    // ShowZodiacAndSeason: the sign and the season of date, with hints.
    void showZodiacAndSeason(const QDate &date);
    // The moon picture follows date.
    void setMoonDate(const QDate &date);

    QLabel *signLabel() const { return m_sign; }
    QLabel *seasonLabel() const { return m_season; }
    MoonWidget *moon() const { return m_moon; }

private:
    QLabel *m_sign = nullptr;
    QLabel *m_season = nullptr;
    MoonWidget *m_moon = nullptr;
};

} // namespace vk
