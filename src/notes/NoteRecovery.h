#pragma once

#include "platform/Clock.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace vk {

// The recovery copies of unsaved note text: while the notes editor holds
// changes, a copy of its text is written into the work folder (folder
// "recupero-note"), so that a program killed or a machine shut down loses
// nothing. The copy goes when the text is saved or the user declines to
// save it; one left at the next start is offered back.
class NoteRecovery {
public:
    struct Copy {
        qint64 codnot = 0;
        QString title;
        QString text;          // with "\n" line breaks
        QDateTime written;
        QString path;
    };

    // clock: the time written into the copies and the names kept aside.
    explicit NoteRecovery(const QString &workFolder, const Clock &clock = SystemClock::instance());

    QString folder() const;        // <work folder>/recupero-note
    QString keptFolder() const;    // <work folder>/recupero-note/conservate

    // Writes the copy of one note whole or not at all; false on failure.
    bool write(qint64 codnot, const QString &title, const QString &text) const;
    // Removes the copy of one note (nothing when there is none).
    void remove(qint64 codnot) const;
    // The copies waiting in the folder, oldest first; unreadable files are
    // left where they are and skipped.
    QList<Copy> pending() const;
    // Moves a copy into the kept folder under a name of its own; the new
    // path, or "" when it could not be moved.
    QString keepAside(const Copy &copy) const;

    // The question offering a copy back at start.
    static QString restoreQuestion(const Copy &copy, bool noteExists);
    // The information after a copy was kept aside.
    static QString keptMessage(const QString &path);

private:
    QString pathOf(qint64 codnot) const;
    QString m_work;
    const Clock &m_clock;
};

} // namespace vk
