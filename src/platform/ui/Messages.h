#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>

class QWidget;

namespace vk {

// Every message box and input box of the program goes through here: caption
// "Velmora Organizer" (or one given), Italian buttons, icon by kind. Tests
// install a responder that answers instead of a real modal box and records
// what was asked.
class Messages {
public:
    enum class Kind { Question, Information, Warning, Error, Input };

    struct Request {
        Kind kind;
        QString text;
        QString caption;
        QString inputValue; // Input: the proposed value
    };

    // The answer of a responder: for questions true is Yes; for inputs the
    // text (accepted is false when the box was cancelled).
    struct Answer {
        bool accepted = true;
        QString text;
    };

    using Responder = std::function<Answer(const Request &)>;

    static QString appCaption() { return QStringLiteral("Velmora Organizer"); }

    // Yes/No with a question icon; true on Yes.
    static bool question(const QString &text, QWidget *parent = nullptr, const QString &caption = QString());
    // Yes/No with a warning icon; true on Yes.
    static bool warningQuestion(const QString &text, QWidget *parent = nullptr, const QString &caption = QString());
    // OK with an information icon.
    static void information(const QString &text, QWidget *parent = nullptr, const QString &caption = QString());
    // OK with a warning icon.
    static void warning(const QString &text, QWidget *parent = nullptr, const QString &caption = QString());
    // OK with an error icon (engine errors and the general error report).
    static void error(const QString &text, QWidget *parent = nullptr, const QString &caption = QString());
    // Line input; returns false when cancelled.
    static bool input(const QString &prompt, QString &value, QWidget *parent = nullptr, const QString &caption = QString());
    // The same with the characters shown as dots (passwords); no value is
    // proposed.
    static bool secretInput(const QString &prompt, QString &value, QWidget *parent = nullptr,
                            const QString &caption = QString());

    // Test hook: a responder replaces the real boxes until reset (nullptr).
    static void setResponder(Responder responder);
    static bool hasResponder();

private:
    static Answer ask(const Request &r, QWidget *parent, bool secret = false);
};

} // namespace vk
