/*
 * Sets a date picker's minimum width from the widest date text its locale and format produce in
 * its font, then lets the style add frame and buttons.
 */
#include "platform/ui/DateEditWidth.h"

#include <QDateEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionSpinBox>

namespace vk {

void fitDateEditWidth(QDateEdit *edit)
{
    // Every month of a year, each on every weekday: the longest names meet.
    const QLocale locale = edit->locale();
    const QString format = edit->displayFormat();
    const QFontMetrics fm(edit->font());
    int text = 0;
    // Days 22 to 28 are seven days in a row, so each month name meets every weekday name: 84 texts
    // measured.
    for (int month = 1; month <= 12; ++month)
        for (int day = 22; day <= 28; ++day)
            text = std::max(text, fm.horizontalAdvance(locale.toString(QDate(2026, month, day), format)));
    text = std::max(text, fm.horizontalAdvance(locale.toString(QDate(2026, 9, 30), format)));
    QStyleOptionSpinBox opt;
    opt.initFrom(edit);
    opt.frame = edit->hasFrame();
    opt.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField | QStyle::SC_SpinBoxUp
                      | QStyle::SC_SpinBoxDown;
    // Two average characters of slack are added to the widest text.
    const QSize content(text + fm.averageCharWidth() * 2, fm.height());
    int width = edit->style()->sizeFromContents(QStyle::CT_SpinBox, &opt, content, edit).width();
    if (edit->calendarPopup()) {
        // With its calendar the picker is drawn as a combo box.
        QStyleOptionComboBox combo;
        combo.initFrom(edit);
        combo.frame = edit->hasFrame();
        width = std::max(width, edit->style()->sizeFromContents(QStyle::CT_ComboBox, &combo, content, edit).width());
    }
    edit->setMinimumWidth(width);
}

} // namespace vk
