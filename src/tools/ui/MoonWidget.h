#pragma once

#include "tools/DayInfo.h"

#include <QDate>
#include <QWidget>

namespace vk {

// The moon picture of the day information box: 32 by 32 pixels, the phase
// of the date it is given, drawn by the program. Its hint tells the lit
// fraction, the growing or waning side and the age in days.
class MoonWidget : public QWidget {
    Q_OBJECT
public:
    explicit MoonWidget(QWidget *parent = nullptr);

    QDate date() const { return m_date; }
    void setDate(const QDate &date);
    dayinfo::MoonPhase phase() const { return m_phase; }

    QSize sizeHint() const override { return {32, 32}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QDate m_date;
    dayinfo::MoonPhase m_phase;
    QImage m_picture;
};

} // namespace vk
