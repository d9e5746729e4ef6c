#pragma once

#include <QDate>
#include <QObject>

namespace vk {

class TodaySection;

// What the day agenda does to the appointment selected in it: asks the
// appointment section of its kind to add, modify or show one (the agenda
// then reads the day again if it went stale), deletes it after asking,
// and marks it done or not done on the agenda's day. The other parts hear
// of the deletion and the done mark; the selection stays on the row.
class AgendaRowActions : public QObject {
    Q_OBJECT
public:
    explicit AgendaRowActions(TodaySection &agenda);

    void add(QChar kind, const QDate &date);
    void modify(bool openAtNote);
    void follow();
    void remove();
    void toggleDone();

private:
    // The stored kind flag of the row ('O', 'Y', 'M', 'W').
    QChar kindOf(int row) const;

    TodaySection &m_agenda;
};

} // namespace vk
