#pragma once

#include <QString>

namespace vk {

// The questions and notices of opening the archive. The store cannot show
// boxes itself: the organizer answers through its message boxes, the
// command-line program on standard error.
class ArchiveUi {
public:
    virtual ~ArchiveUi() = default;
    // Yes/No question; true on Yes.
    virtual bool question(const QString &text) = 0;
    virtual void information(const QString &text) = 0;
    virtual void warning(const QString &text) = 0;
    // The redirected work folder cannot hold the archive: true to work in
    // the default folder from now on (Net.txt is deleted). A Yes/No
    // question unless the program cannot ask.
    virtual bool offerDefaultFolder(const QString &text) { return question(text); }
};

} // namespace vk
