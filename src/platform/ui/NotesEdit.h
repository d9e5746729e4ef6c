#pragma once

#include <QPlainTextEdit>

namespace vk {

// The plain-text editor of notes. It stays responsive on any text, a
// single line of a megabyte included: the text layout costs the square of a
// line's length, so a line longer than SegmentChars is held as several
// blocks of the document, each marked as continuing the one before. The
// marks are the editor's own business: text() gives the text exactly as
// set and edited, Enter always starts a real line, Backspace and Delete
// at a seam remove a character as elsewhere, copy and paste carry the
// real text. Read and write the text through setText() and text().
class NotesEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    // Long lines are cut near this many characters (at a blank when there
    // is one in the last half).
    static constexpr int SegmentChars = 2000;

    explicit NotesEdit(QWidget *parent = nullptr);

    // Replaces the text; the undo history starts afresh, as setPlainText().
    void setText(const QString &text);
    // The text as the user sees it, lines joined by "\n" (as toPlainText()
    // gives it for short lines).
    QString text() const;

    // The seams of a line: the lengths of its segments, in order.
    static QList<int> segmentLengths(const QString &line, int segmentChars = SegmentChars);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    QMimeData *createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    QString textBetween(int from, int to) const;
};

} // namespace vk
