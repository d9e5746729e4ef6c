#pragma once

#include <QObject>

class QAction;
class QMenu;
class QWidget;

namespace vk {

class AppState;

// The two popup menus of the day agenda: the kinds of appointment to add
// (PopupMenuToday, each with the square of its section's colour, drawn
// afresh as the menu opens), and the links of the selected appointment
// (PopupMenuAllegatoToday: its attachment and the contact it searches).
class TodayMenus : public QObject {
    Q_OBJECT
public:
    TodayMenus(const AppState &state, QWidget *parent);

    QMenu *add() const { return m_add; }
    QMenu *attachments() const { return m_attachments; }
    // The links of the appointment in the attachment menu: an empty one
    // is hidden.
    void showLinks(const QString &attachment, const QString &search);

signals:
    // 'O', 'Y', 'M' or 'W'.
    void addChosen(QChar kind);
    void attachmentChosen();
    void searchChosen();

private:
    const AppState &m_state;
    QMenu *m_add = nullptr;
    QMenu *m_attachments = nullptr;
    QAction *m_open = nullptr;
    QAction *m_search = nullptr;
};

} // namespace vk
