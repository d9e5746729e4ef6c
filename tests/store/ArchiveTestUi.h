#pragma once

#include "TestSupport.h"
#include "store/Archive.h"
#include "store/ArchiveUi.h"

#include <QList>
#include <QStringList>

#include <memory>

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

// A fresh program folder with its archive opened as at a first start.
struct OpenedArchive {
    ProgramDir pd;
    RecordingArchiveUi ui;
    std::unique_ptr<Archive> archive;
    OpenedArchive() { reopen(); }
    Database &db() { return archive->database(); }
    // Closes the archive and opens it again as the next start would.
    void reopen()
    {
        archive.reset();
        archive = std::make_unique<Archive>(ui);
        archive->open(pd.path());
    }
};

} // namespace vk::test
