/*
 * Keeps very long lines as chains of blocks. insertSegmented() cuts each line with
 * segmentLengths() and gives every block after the first the continuation format. textBetween()
 * joins the blocks back, adding a newline only before blocks without that mark. setText(), paste
 * and handOverTo() all write through insertSegmented(), and text(), copy and handOverTo() all read
 * through textBetween(), so seams never reach the user's text. The key handler keeps Enter,
 * Backspace and Delete from creating or leaving stray marks.
 */
#include "platform/ui/NotesEdit.h"

#include "platform/gui/LineSeams.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace vk {

namespace {
using lineseams::continuationFormat;

bool continues(const QTextBlock &block) { return lineseams::continuesLine(block); }

// The characters the document keeps but the plain text shows otherwise, as
// QTextDocument::toPlainText() turns them.
void plainCharacters(QString &text)
{
    for (QChar &c : text) {
        switch (c.unicode()) {
        case 0xfdd0: // beginning of frame
        case 0xfdd1: // end of frame
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
            c = QLatin1Char('\n');
            break;
        case QChar::Nbsp:
            c = QLatin1Char(' ');
            break;
        default:
            break;
        }
    }
}

// Inserts text at the cursor: its lines as real blocks, each long line as
// a block and its continuations.
void insertSegmented(QTextCursor &cursor, const QString &text)
{
    // CRLF is matched first, so it counts as one break and not as an empty line between two.
    static const QRegularExpression breaks(QStringLiteral("\r\n|[\r\n\u2029]"));
    const QStringList lines = text.split(breaks);
    const QTextBlockFormat cont = continuationFormat();
    for (int l = 0; l < lines.size(); ++l) {
        // A real line break gets a default block format, so it never carries the continuation
        // mark.
        if (l > 0)
            cursor.insertBlock(QTextBlockFormat(), cursor.charFormat());
        const QString &line = lines.at(l);
        int at = 0;
        const QList<int> lengths = NotesEdit::segmentLengths(line);
        for (int s = 0; s < lengths.size(); ++s) {
            if (s > 0)
                cursor.insertBlock(cont, cursor.charFormat());
            cursor.insertText(line.mid(at, lengths.at(s)));
            at += lengths.at(s);
        }
    }
}
} // namespace

NotesEdit::NotesEdit(QWidget *parent) : QPlainTextEdit(parent) {}

QList<int> NotesEdit::segmentLengths(const QString &line, int segmentChars)
{
    QList<int> out;
    int at = 0;
    const int size = int(line.size());
    // With the default 2000, a line of 5000 characters without blanks gives 2000, 2000 and 1000.
    // An empty line gives a single 0, so it is still inserted as one empty segment.
    while (size - at > segmentChars) {
        int cut = at + segmentChars;
        // At a blank of the last half, so that words stay whole.
        for (int i = cut; i > at + segmentChars / 2; --i) {
            // The cut goes right after the blank, which stays at the end of the earlier segment.
            if (line.at(i - 1).isSpace()) {
                cut = i;
                break;
            }
        }
        // Never between the two halves of a surrogate pair.
        if (line.at(cut - 1).isHighSurrogate())
            --cut;
        out << cut - at;
        at = cut;
    }
    out << size - at;
    return out;
}

void NotesEdit::setText(const QString &text)
{
    QTextDocument *doc = document();
    // Undo is off while the document is rebuilt, so the rebuild leaves no history; the previous
    // setting is restored afterwards.
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    setPlainText(QString());
    QTextCursor c(doc);
    c.beginEditBlock();
    insertSegmented(c, text);
    c.endEditBlock();
    doc->setUndoRedoEnabled(undo);
    doc->setModified(false);
    moveCursor(QTextCursor::Start);
}

QString NotesEdit::textBetween(int from, int to) const
{
    QString out;
    const QTextDocument *doc = document();
    for (QTextBlock b = doc->findBlock(from); b.isValid() && b.position() <= to; b = b.next()) {
        const int start = qMax(from, b.position()) - b.position();
        // length() counts the block separator; subtracting one keeps it out, and the end is
        // clamped to to.
        const int end = qMin(to, b.position() + b.length() - 1) - b.position();
        // No newline goes before the first block, nor before a block that continues the one before
        // it.
        if (b.position() > from && !continues(b))
            out += QLatin1Char('\n');
        if (end > start)
            out += b.text().mid(start, end - start);
    }
    plainCharacters(out);
    return out;
}

QString NotesEdit::text() const
{
    return textBetween(0, document()->characterCount() - 1);
}

void NotesEdit::keyPressEvent(QKeyEvent *event)
{
    // Any modifier except the keypad's, such as Ctrl or Shift, leaves the key to the base editor,
    // and so does read-only mode.
    if (isReadOnly() || event->modifiers() & ~(Qt::KeypadModifier)) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    QTextCursor c = textCursor();
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // A real line: the new block never inherits the continuation mark.
        c.beginEditBlock();
        c.removeSelectedText();
        c.insertBlock(QTextBlockFormat(), c.charFormat());
        c.endEditBlock();
    } else if (key == Qt::Key_Backspace && !c.hasSelection() && c.atBlockStart() && continues(c.block())) {
        // At a seam: the seam goes and so does the character before it.
        c.beginEditBlock();
        // Deleting at a block start joins the block to the one before, which removes the seam. The
        // loop removes every seam that meets at the caret, and the final call removes the real
        // character.
        while (c.atBlockStart() && continues(c.block()))
            c.deletePreviousChar();
        c.deletePreviousChar();
        c.endEditBlock();
    } else if (key == Qt::Key_Delete && !c.hasSelection() && c.atBlockEnd() && continues(c.block().next())) {
        c.beginEditBlock();
        // The same at a block end, working forwards.
        while (c.atBlockEnd() && continues(c.block().next()))
            c.deleteChar();
        c.deleteChar();
        c.endEditBlock();
    } else {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    setTextCursor(c);
    ensureCursorVisible();
    event->accept();
}

QMimeData *NotesEdit::createMimeDataFromSelection() const
{
    const QTextCursor c = textCursor();
    auto *mime = new QMimeData;
    // The clipboard gets the joined text, so seams never show up as newlines.
    mime->setText(textBetween(c.selectionStart(), c.selectionEnd()));
    return mime;
}

void NotesEdit::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly() || !source || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QTextCursor c = textCursor();
    c.beginEditBlock();
    c.removeSelectedText();
    insertSegmented(c, source->text());
    c.endEditBlock();
    setTextCursor(c);
    ensureCursorVisible();
}

void NotesEdit::handOverTo(NotesEdit *to) const
{
    const int caret = textCursor().position();
    // The same text gives the same document: the caret keeps its place.
    to->setText(text());
    QTextCursor c = to->textCursor();
    // Clamped to the last position in case the target's document is shorter.
    c.setPosition(qMin(caret, to->document()->characterCount() - 1));
    to->setTextCursor(c);
}

} // namespace vk
