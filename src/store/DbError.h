#pragma once

#include <QString>
#include <stdexcept>

class QSqlError;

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

    // The error of the engine, with what was being done (a statement, a
    // file name); a busy or locked archive becomes the busy error.
    static DbError fromSql(const QSqlError &error, const QString &context);
    static bool isBusy(const QSqlError &error);
    // "L'archivio è in uso da un altro programma ..."
    static QString busyText();
    // What went wrong, in Italian words chosen by the engine's error code:
    // neither the engine's own (English) text nor the statement.
    static QString engineText(const QSqlError &error);
    // The same for a result code of the engine.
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
