#pragma once

#include <QObject>
#include <QPalette>
#include <QPointer>

class QWidget;

namespace vk {

// Fields that take the current section colour while they have the focus,
// written in the tabs' font colour (or white or black where that would not
// read on it), and their own colours back when they lose it. The shell
// colours the sections' search fields with it, dialogs their fields.
class FocusHighlight : public QObject {
    Q_OBJECT
public:
    explicit FocusHighlight(QObject *parent = nullptr) : QObject(parent) {}
    void watch(QWidget *field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace vk
