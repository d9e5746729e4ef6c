#pragma once

#include <QObject>
#include <QString>

class QTextDocument;

namespace vk {

// Whether the text of an editor differs from the text last loaded or saved,
// kept up to date at every change without reading the whole text: the
// tracker remembers the stretch of the document an edit may have touched
// and compares only that stretch, and only when the lengths agree. Typing
// in a note of megabytes costs the same as in a note of one line.
class NoteEditTracker : public QObject {
    Q_OBJECT
public:
    explicit NoteEditTracker(QTextDocument *document, QObject *parent = nullptr);

    // The document now holds the saved text (after a load or a save).
    void markSaved();
    bool isChanged() const { return m_changed; }
    QString savedText() const { return m_savedText; }

    // The whole text of a document with "\n" line breaks, nothing else
    // altered (no-break spaces stay); the blocks of one long line (see
    // lineseams) joined again.
    static QString plainText(const QTextDocument *document);
    // The text between two positions, one character for each position
    // (lineseams::positions).
    static QString textBetween(const QTextDocument *document, int from, int to);

signals:
    void changedStateChanged(bool changed);

private:
    void contentsChange(int position, int removed, int added);
    int length() const;

    QTextDocument *m_doc;
    QString m_saved;     // one character for each position of the document
    QString m_savedText; // as plainText() gives it
    bool m_changed = false;
    // Positions before m_head and the last m_tail characters are known to
    // equal the saved text; only between them can it differ.
    int m_head = 0;
    int m_tail = 0;
};

} // namespace vk
