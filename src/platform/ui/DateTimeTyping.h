#pragma once

#include <QObject>

class QDateTimeEdit;

namespace vk {

// Typing into the date and time fields of the program (QDateEdit,
// QTimeEdit) as into a masked field: each digit typed overwrites the digit
// at the caret (or at the start of the selection: select all and type
// "29/02/2024"), the separators are stepped over (typing one moves to the
// next part), and the value follows the text as soon as it is a real date
// or time. A text that is not one yet (the 29th typed before the leap year,
// the day before the month) is kept as typed while the typing goes on; the
// field shows the nearest real value meanwhile. Fields whose format writes
// names (a weekday, a month) keep the usual editing.
//
// One filter for the whole program: ensureInstalled() puts it on the
// application once (the main window and every dialog call it).
class DateTimeTyping : public QObject {
    Q_OBJECT
public:
    static void ensureInstalled();

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit DateTimeTyping(QObject *parent) : QObject(parent) {}
    bool keyPressed(QDateTimeEdit *edit, const QString &typed);
};

} // namespace vk
