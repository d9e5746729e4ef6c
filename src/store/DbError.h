#pragma once

#include <QString>
#include <stdexcept>

namespace vk {

// An error reported by the database engine. It travels up to the general
// error report of the program (the organizer shows it in a message box, the
// command-line program prints it) and stops the operation that caused it.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace vk
