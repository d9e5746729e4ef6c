#pragma once

#include <QObject>
#include <QPalette>
#include <QPointer>

class QWidget;

namespace vk {

// Fields that take a section colour while they have the focus, written in
// the tabs' font colour (or one that reads on it), and their own colours
// back when they lose it. The shell colours the sections' search fields
// with it, each in its own section's colour (the focus may come before the
// section is the current one), dialogs their fields in the colour of the
// section they were opened from (the current one).
class FocusHighlight : public QObject {
    Q_OBJECT
public:
    explicit FocusHighlight(QObject *parent = nullptr) : QObject(parent) {}
    // section: the section the field belongs to; -1 for the current one.
    void watch(QWidget *field, int section = -1);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace vk
