#include "notes/gui/NoteEditTracker.h"

#include <QTextBlock>
#include <QTextDocument>

namespace vk {

namespace {
QString withLineBreaks(QString text)
{
    for (QChar &c : text)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = QLatin1Char('\n');
    return text;
}
} // namespace

NoteEditTracker::NoteEditTracker(QTextDocument *document, QObject *parent) : QObject(parent), m_doc(document)
{
    connect(document, &QTextDocument::contentsChange, this, &NoteEditTracker::contentsChange);
    markSaved();
}

QString NoteEditTracker::plainText(const QTextDocument *document) { return withLineBreaks(document->toRawText()); }

QString NoteEditTracker::textBetween(const QTextDocument *document, int from, int to)
{
    // Read from the blocks: a cursor would lay out the line to place
    // itself, which costs much on a line of thousands of characters.
    QString out;
    if (from >= to)
        return out;
    out.reserve(to - from);
    for (QTextBlock b = document->findBlock(from); b.isValid() && b.position() < to; b = b.next()) {
        const QString text = b.text() + QLatin1Char('\n'); // with the break after the block
        const int start = qMax(0, from - b.position());
        const int end = qMin(int(text.size()), to - b.position());
        out += QStringView(text).mid(start, end - start);
    }
    return withLineBreaks(out);
}

int NoteEditTracker::length() const { return m_doc->characterCount() - 1; }

void NoteEditTracker::markSaved()
{
    m_saved = plainText(m_doc);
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
    if (!changed) {
        m_head = 0;
        m_tail = 0;
    }
}

} // namespace vk
