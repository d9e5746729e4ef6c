/*
 * Keeps a changed flag for a QTextDocument by listening to contentsChange. markSaved() takes a
 * snapshot of the document, one character per position, and resets the suspect stretch. Each edit
 * widens that stretch between m_head and m_tail. The stretch is compared with the snapshot only
 * when the lengths agree, and a signal fires whenever the flag flips.
 */
#include "notes/gui/NoteEditTracker.h"

#include "platform/gui/LineSeams.h"

#include <QTextBlock>
#include <QTextDocument>

namespace vk {

NoteEditTracker::NoteEditTracker(QTextDocument *document, QObject *parent) : QObject(parent), m_doc(document)
{
    connect(document, &QTextDocument::contentsChange, this, &NoteEditTracker::contentsChange);
    markSaved();
}

QString NoteEditTracker::plainText(const QTextDocument *document) { return lineseams::text(document); }

QString NoteEditTracker::textBetween(const QTextDocument *document, int from, int to)
{
    return lineseams::positions(document, from, to);
}

// characterCount() includes the closing paragraph separator, hence the minus one.
int NoteEditTracker::length() const { return m_doc->characterCount() - 1; }

void NoteEditTracker::markSaved()
{
    m_saved = textBetween(m_doc, 0, length());
    m_savedText = plainText(m_doc);
    m_head = 0;
    m_tail = 0;
    if (m_changed) {
        m_changed = false;
        emit changedStateChanged(false);
    }
}

void NoteEditTracker::contentsChange(int position, int removed, int added)
{
    const int len = length();
    // Counts the characters after the inserted text, which this edit left alone: in a 10-character
    // document, adding 2 at position 3 leaves 5.
    const int afterEdit = qMax(0, len - (position + added));
    if (!m_changed) {
        m_head = position;
        m_tail = afterEdit;
    } else {
        m_head = qMin(m_head, position);
        m_tail = qMin(m_tail, afterEdit);
    }
    // A fresh document reports its whole content once; it may also report
    // past its end while the last block is rebuilt.
    m_head = qBound(0, m_head, len);
    m_tail = qBound(0, m_tail, len - m_head);
    bool changed = true;
    if (len == m_saved.size()) {
        const int end = len - m_tail;
        changed = m_head < end
            && QStringView(m_saved).mid(m_head, end - m_head) != textBetween(m_doc, m_head, end);
    }
    Q_UNUSED(removed);
    if (changed != m_changed) {
        m_changed = changed;
        emit changedStateChanged(changed);
    }
    // Back at the saved text, so the suspect stretch starts again from nothing.
    if (!changed) {
        m_head = 0;
        m_tail = 0;
    }
}

} // namespace vk
