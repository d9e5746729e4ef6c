#pragma once

#include <QObject>
#include <QPalette>
#include <QPointer>

class QWidget;

namespace vk {

// Fields that take the current section colour (and the tabs' font colour)
// while they have the focus, and their own colours back when they lose it.
class FocusHighlight : public QObject {
    Q_OBJECT
public:
    explicit FocusHighlight(QObject *parent = nullptr) : QObject(parent) {}
    void watch(QWidget *field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace vk
