#pragma once

#include "platform/ui/Messages.h"

#include <QList>

namespace vk::test {

// Answers every message box in a GUI test and remembers what was asked.
// Questions are answered from a queue (default: yes), inputs from another.
class MessageRecorder {
public:
    MessageRecorder()
    {
        Messages::setResponder([this](const Messages::Request &r) {
            asked.append(r);
            if (r.kind == Messages::Kind::Input) {
                if (inputs.isEmpty())
                    return Messages::Answer{false, {}};
                return Messages::Answer{true, inputs.takeFirst()};
            }
            const bool yes = answers.isEmpty() ? defaultAnswer : answers.takeFirst();
            return Messages::Answer{yes, {}};
        });
    }
    ~MessageRecorder() { Messages::setResponder(nullptr); }

    QString lastText() const { return asked.isEmpty() ? QString() : asked.last().text; }
    int count() const { return int(asked.size()); }

    QList<Messages::Request> asked;
    QList<bool> answers;     // answers to the next questions, in order
    QList<QString> inputs;   // answers to the next input boxes
    bool defaultAnswer = true;
};

} // namespace vk::test
