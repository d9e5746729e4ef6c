#pragma once

#include <QObject>

class QWidget;

namespace vk {

// The mouse wheel over a list of one window moves the list's row cursor,
// one row per notch (a fine wheel's small turns add up to a notch first),
// instead of scrolling it.
class ListWheel : public QObject {
    Q_OBJECT
public:
    // Watches every widget of the application; acts only inside window.
    explicit ListWheel(QWidget *window);
    ~ListWheel() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    int m_remainder = 0;
};

} // namespace vk
