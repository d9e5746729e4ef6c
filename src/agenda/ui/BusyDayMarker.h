#pragma once

#include <QDate>
#include <QObject>
#include <QTimer>

#include <functional>

class QWidget;

namespace vk {

class AgendaSidePanel;
class AppState;
struct AgendaLookContext;

// The busy days of the day agenda's side calendar: every day of the month
// shown on which an appointment of the kinds marked in the side panel
// falls is lit, in the colour of the kind highlighted, with the strips of
// the kinds below it. The marking runs right after each refresh of the
// agenda, once the interface is idle.
class BusyDayMarker : public QObject {
    Q_OBJECT
public:
    struct Sources {
        std::function<QDate()> date;           // the day shown
        std::function<bool()> withSuspended;   // suspended appointments count
        std::function<AgendaLookContext()> look;
    };
    // Errors are shown over parent.
    BusyDayMarker(AppState &state, AgendaSidePanel *side, Sources sources, QWidget *parent);

    void markLater() { m_timer.start(); }
    bool pending() const { return m_timer.isActive(); }
    void mark();
    // The colours of lit days and strips, from the section colours.
    void applyColours();

private:
    AppState &m_state;
    AgendaSidePanel *m_side;
    Sources m_sources;
    QWidget *m_parent;
    QTimer m_timer;
};

} // namespace vk
