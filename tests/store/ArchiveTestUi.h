#pragma once

#include "store/ArchiveUi.h"

#include <QList>
#include <QStringList>

namespace vk::test {

// Answers the questions of opening the archive and remembers every text.
struct RecordingArchiveUi : ArchiveUi {
    QList<bool> answers;  // default Yes
    QStringList questions, informations, warnings;
    bool question(const QString &text) override
    {
        questions << text;
        return answers.isEmpty() ? true : answers.takeFirst();
    }
    void information(const QString &text) override { informations << text; }
    void warning(const QString &text) override { warnings << text; }
};

} // namespace vk::test
