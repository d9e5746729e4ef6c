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
};

} // namespace vk
