#pragma once

#include <QDate>

class QAbstractButton;
class QColor;
class QLabel;
class QPoint;

namespace vk {

// What the other parts may ask of the day agenda ("Impegni"). The agenda
// provides it through the shell; find it with shell.find<DayAgendaView>().
// It sits below the parts' widgets so that every part can ask it without
// including the agenda's own; the widgets it hands out are only declared.
class DayAgendaView {
public:
    virtual ~DayAgendaView() = default;

    // "Visualizza sospesi" is ticked.
    virtual bool showsSuspended() const = 0;
    // Moves the agenda to date (reruns it when date is invalid), shows the
    // suspended ones first when asked, and selects the appointment (the last
    // row when it is not there).
    virtual void showAppointment(qint64 codimp, const QDate &date, bool withSuspended) = 0;
    // The attachment menu of the selected appointment, at a screen point.
    virtual void openAttachmentMenu(const QPoint &globalPos) = 0;

    // The one-line message panel above the grid (Panel_MEssaggio).
    virtual QLabel *messagePanel() const = 0;
    // The font colour of the grid's column titles.
    virtual QColor columnTitleColour() const = 0;
    // The advance-notice marker of the side panel (SpeedButtonAnticipoHome).
    virtual QAbstractButton *advanceMarker() const = 0;
};

} // namespace vk
