/*
 * Overwrites date and time fields digit by digit from one application-wide event filter. For a
 * QDateTimeEdit whose format is all fixed-width numbers, each digit is written into a copy of the
 * text, the copy becomes the nearest allowed date-time set on the field, and a copy that is not
 * exactly that value is kept in a property so later keys continue from it.
 */
#include "platform/ui/DateTimeTyping.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

#include <optional>

namespace vk {

namespace {

// What was typed and is not a real value yet; empty when the field shows
// what was typed.
const char *const TypedProperty = "vkTypedText";
// Marks a field already connected to its dateTimeChanged, so the connection is made once per
// field.
const char *const HookedProperty = "vkTypingHooked";

struct Part {
    QChar kind; // d M y H m s
    int pos;
    int width;
};

// The parts of a format that writes only fixed-width numbers between
// separators ("dd/MM/yyyy", "HH:mm:ss"); nothing for any other format.
std::optional<QList<Part>> numericParts(const QString &format, int *length)
{
    static const QStringList Fixed = {QStringLiteral("dd"), QStringLiteral("MM"), QStringLiteral("yy"),
                                      QStringLiteral("yyyy"), QStringLiteral("HH"), QStringLiteral("hh"),
                                      QStringLiteral("mm"), QStringLiteral("ss")};
    QList<Part> parts;
    int pos = 0;
    // Runs of one character form a piece: "dd/MM/yyyy" gives d at 0, M at 3, y at 6 (width 4) and
    // length 10; a quote or digit means literal text, so such formats keep usual editing.
    for (int i = 0; i < format.size();) {
        const QChar c = format.at(i);
        int n = 1;
        while (i + n < format.size() && format.at(i + n) == c)
            ++n;
        if (c.isLetter()) {
            if (!Fixed.contains(QString(n, c)))
                return std::nullopt;
            parts.append({c == QLatin1Char('h') ? QLatin1Char('H') : c, pos, n});
        } else if (c == QLatin1Char('\'') || c.isDigit()) {
            return std::nullopt;
        }
        pos += n;
        i += n;
    }
    *length = pos;
    if (parts.isEmpty())
        return std::nullopt;
    return parts;
}

bool inPart(const QList<Part> &parts, int pos)
{
    for (const Part &p : parts)
        if (pos >= p.pos && pos < p.pos + p.width)
            return true;
    return false;
}

// The value the text writes, and whether it is exactly that (no part
// out of its range); the nearest real value otherwise.
QDateTime valueOf(const QString &text, const QList<Part> &parts, const QDateTime &current, bool *exact)
{
    int year = current.date().year(), month = current.date().month(), day = current.date().day();
    int hour = current.time().hour(), minute = current.time().minute(), second = current.time().second();
    bool hasDay = false;
    *exact = true;
    for (const Part &p : parts) {
        const int v = text.mid(p.pos, p.width).toInt();
        switch (p.kind.unicode()) {
        // Two digits stay in the current century: in 2024, "98" gives 2098.
        case 'y': year = p.width == 2 ? current.date().year() / 100 * 100 + v : v; break;
        case 'M': month = v; break;
        case 'd': day = v; hasDay = true; break;
        case 'H': hour = v; break;
        case 'm': minute = v; break;
        case 's': second = v; break;
        default: break;
        }
    }
    auto clamp = [exact](int v, int low, int high) {
        const int c = qBound(low, v, high);
        if (c != v)
            *exact = false;
        return c;
    };
    year = clamp(year, 1, 9999);
    month = clamp(month, 1, 12);
    const int days = QDate(year, month, 1).daysInMonth();
    // A day that was not typed is cut to the month's length without making the value inexact; a
    // typed 31 with April becomes 30 and is inexact.
    day = hasDay ? clamp(day, 1, days) : qMin(day, days);
    hour = clamp(hour, 0, 23);
    minute = clamp(minute, 0, 59);
    second = clamp(second, 0, 59);
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, current.time().msec()));
}

} // namespace

void DateTimeTyping::ensureInstalled()
{
    // QPointer turns null if the filter is destroyed, so a later call installs a new one; without
    // an application nothing is installed.
    static QPointer<DateTimeTyping> filter;
    if (filter || !qApp)
        return;
    filter = new DateTimeTyping(qApp);
    qApp->installEventFilter(filter);
}

bool DateTimeTyping::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::FocusOut)
        return false;
    auto *edit = qobject_cast<QDateTimeEdit *>(watched);
    if (!edit)
        return false;
    // Leaving the field drops any kept text, so the next visit starts from the shown value.
    if (type == QEvent::FocusOut) {
        edit->setProperty(TypedProperty, QVariant());
        return false;
    }
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // Shortcuts, keys without exactly one character of text (arrow keys, for one) and read-only
    // fields end the typing and reach the field untouched.
    if (!plain || key->text().size() != 1 || edit->isReadOnly()) {
        edit->setProperty(TypedProperty, QVariant());
        return false;
    }
    return keyPressed(edit, key->text());
}

bool DateTimeTyping::keyPressed(QDateTimeEdit *edit, const QString &typed)
{
    auto *line = edit->findChild<QLineEdit *>();
    int length = 0;
    const auto parts = numericParts(edit->displayFormat(), &length);
    // The field's text must have the format's length, or the piece positions would not line up.
    if (!line || !parts || line->text().size() != length) {
        edit->setProperty(TypedProperty, QVariant());
        return false;
    }
    const QChar c = typed.at(0);
    QString text = edit->property(TypedProperty).toString();
    if (text.size() != length)
        text = line->text();
    int pos = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
    if (c.isDigit()) {
        // With "dd/MM/yyyy" and the caret at 1, "9" is written at 1 and the caret skips the "/" to
        // 3; at the end of the text the digit is not written.
        while (pos < length && !inPart(*parts, pos))
            ++pos;
        if (pos < length) {
            text[pos] = c;
            ++pos;
            while (pos < length && !inPart(*parts, pos))
                ++pos;
        }
    } else if (!c.isLetterOrNumber() && !c.isSpace() && line->text().contains(c)) {
        // A separator: on to the next part, unless the caret is at the
        // start of one already (the separator of "29/02" after "29").
        if (pos == 0 || inPart(*parts, pos - 1)) {
            // "/" typed after "2" at 1 moves past the rest of the day to 2, then past the
            // separator to 3.
            while (pos < length && inPart(*parts, pos))
                ++pos;
            while (pos < length && !inPart(*parts, pos))
                ++pos;
        }
        line->setCursorPosition(pos);
        return true;
    } else {
        // Letters, blanks and characters absent from the text go to the field as usual.
        edit->setProperty(TypedProperty, QVariant());
        return false;
    }

    if (!edit->property(HookedProperty).toBool()) {
        edit->setProperty(HookedProperty, true);
        // A value set otherwise (the calendar, the arrows, the program)
        // ends the typing.
        connect(edit, &QDateTimeEdit::dateTimeChanged, edit, [edit] {
            if (!edit->property("vkTypingSets").toBool())
                edit->setProperty(TypedProperty, QVariant());
        });
    }
    bool exact = false;
    QDateTime value = valueOf(text, *parts, edit->dateTime(), &exact);
    const QDateTime low = edit->minimumDateTime(), high = edit->maximumDateTime();
    // A value outside the field's range is bounded and counted inexact, so the typed text is kept.
    if (value < low || value > high) {
        value = qBound(low, value, high);
        exact = false;
    }
    // The flag tells the dateTimeChanged handler this change is the typing's own, so the kept text
    // survives it.
    edit->setProperty("vkTypingSets", true);
    edit->setDateTime(value);
    edit->setProperty("vkTypingSets", false);
    // Kept only while inexact, so the next digit edits what was typed and not the nearest value
    // shown.
    edit->setProperty(TypedProperty, exact ? QVariant() : QVariant(text));
    // setDateTime() rewrites the text, so the caret is put back.
    line->setCursorPosition(pos);
    return true;
}

} // namespace vk
