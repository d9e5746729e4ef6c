#pragma once

#include <QString>
#include <stdexcept>

struct sqlite3;

namespace vk {

// An error reported by the database engine. It travels up to the general
// error report of the program (the organizer shows it in a message box, the
// command-line program prints it) and stops the operation that caused it.
//
// A busy archive (another program holds it longer than the busy timeout)
// is its own cause: it is not a fault of the archive, and its message says
// in Italian that the archive is in use.
class DbError : public std::runtime_error {
public:
    enum class Cause { Engine, Busy };

    explicit DbError(const QString &message, Cause cause = Cause::Engine, const QString &plain = QString())
        : std::runtime_error(message.toStdString()), m_message(message), m_plain(plain), m_cause(cause) {}

    // The engine's last error on its connection, with what was being done
    // (a statement, a file name) and, when given, the step that failed
    // ("Unable to fetch row"); a busy or locked archive becomes the busy
    // error.
    static DbError fromEngine(sqlite3 *engine, const QString &context, const QString &step = QString());
    // SQLITE_BUSY and SQLITE_LOCKED, also in their extended forms.
    static bool isBusy(int code) { return (code & 0xFF) == 5 || (code & 0xFF) == 6; }
    // "L'archivio è in uso da un altro programma ..."
    static QString busyText();
    // What went wrong, in Italian words chosen by the engine's error code:
    // neither the engine's own (English) text nor the statement.
    static QString engineText(int code);

    // The whole report, statement included (the organizer's error report).
    QString message() const { return m_message; }
    // The same for a user at a terminal or in a notice: Italian, one line,
    // no statement.
    QString plainMessage() const { return m_plain.isEmpty() ? m_message : m_plain; }
    Cause cause() const { return m_cause; }
    bool busy() const { return m_cause == Cause::Busy; }

private:
    QString m_message;
    QString m_plain;
    Cause m_cause;
};

} // namespace vk
