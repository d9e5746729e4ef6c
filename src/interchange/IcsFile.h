#pragma once

#include "interchange/IcalSupport.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace vk::ical {

// One iCalendar file read whole: its calendars, or the reason it is refused
// (not a calendar, binary, too large, cut short). Files in UTF-8 (with or
// without byte-order mark) and, failing that, in Windows-1252 are read.
class IcsFile {
public:
    static IcsFile read(const QByteArray &data);

    bool refused() const { return !m_refusal.isEmpty(); }
    QString refusal() const { return m_refusal; }
    // The VCALENDAR components, in file order (owned by the file).
    const QList<icalcomponent *> &calendars() const { return m_calendars; }

private:
    Component m_root;
    QList<icalcomponent *> m_calendars;
    QString m_refusal;
};

} // namespace vk::ical
