#include "platform/ui/NotesEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QTextBlock>
#include <QtTest>

using namespace vk;

namespace {
// A line without blanks, as a pasted log or a base64 picture would be.
QString unbroken(int size)
{
    QString s;
    s.reserve(size);
    for (int i = 0; i < size; ++i)
        s += QChar('a' + i % 26);
    return s;
}

// Puts the caret at a position of the text as the user sees it (the seams
// take no place there; at a seam the caret starts the continuing block).
void caretAtText(NotesEdit &e, int textPos)
{
    int seen = 0;
    for (QTextBlock b = e.document()->begin(); b.isValid(); b = b.next()) {
        if (b != e.document()->begin() && !b.blockFormat().boolProperty(QTextFormat::UserProperty + 41))
            ++seen;   // the real line break
        const int end = seen + b.length() - 1;
        const bool nextContinues = b.next().isValid() && b.next().blockFormat().boolProperty(QTextFormat::UserProperty + 41);
        // At a seam the caret goes to the start of the continuing block.
        if (textPos < end || (textPos == end && !nextContinues)) {
            QTextCursor c(b);
            c.setPosition(b.position() + textPos - seen);
            e.setTextCursor(c);
            return;
        }
        seen += b.length() - 1;
    }
}
} // namespace

class TestNotesEdit : public QObject {
    Q_OBJECT
private slots:
    // Long lines are held in pieces; the text comes back exactly, line
    // breaks as "\n" the way the plain editor gives them.
    void textComesBackAsSet_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QString mega = unbroken(1024 * 1024);
        QTest::newRow("a megabyte on one line") << mega << mega;
        QString words;
        for (int i = 0; i < 3000; ++i)
            words += QStringLiteral("parola%1 ").arg(i);
        QTest::newRow("long line of words") << words << words;
        QTest::newRow("lines and a long one") << "prima\n" + mega.left(5000) + "\n\nultima" << "prima\n" + mega.left(5000) + "\n\nultima";
        QTest::newRow("CR LF and CR") << QString("uno\r\ndue\rtre") << QString("uno\ndue\ntre");
        QString pairs;
        for (int i = 0; i < 3000; ++i)
            pairs += QString::fromUcs4(U"😀");
        QTest::newRow("surrogate pairs") << pairs << pairs;
        QTest::newRow("empty") << QString() << QString();
    }
    void textComesBackAsSet()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        NotesEdit e;
        e.setText(text);
        QCOMPARE(e.text(), expected);
        if (text.size() > 1024)
            QVERIFY(e.document()->blockCount() > 1);
        QVERIFY(!e.document()->isUndoAvailable());
    }

    void segmentsCutAtBlanksAndKeepPairs()
    {
        QCOMPARE(NotesEdit::segmentLengths(QString(10, 'x'), 4), (QList<int>{4, 4, 2}));
        QCOMPARE(NotesEdit::segmentLengths(QString("abcd efghij"), 6), (QList<int>{5, 6}));
        const QString pair = QString::fromUcs4(U"😀");
        QCOMPARE(NotesEdit::segmentLengths("abc" + pair + "de", 4), (QList<int>{3, 4}));
    }

    // Typing at the seams of a long line edits the text as if there were
    // none: Backspace and Delete take one character, Enter starts a real
    // line, undo goes back.
    void editingAcrossSeams()
    {
        const QString line = unbroken(5000);
        const int seam = NotesEdit::segmentLengths(line).first();
        NotesEdit e;
        e.show();
        e.setText(line);

        caretAtText(e, seam);
        QTest::keyClick(&e, Qt::Key_Backspace);
        QString expected = line;
        expected.remove(seam - 1, 1);
        QCOMPARE(e.text(), expected);

        e.setText(line);
        caretAtText(e, seam);
        e.moveCursor(QTextCursor::PreviousBlock);
        e.moveCursor(QTextCursor::EndOfBlock);
        QTest::keyClick(&e, Qt::Key_Delete);
        expected = line;
        expected.remove(seam, 1);
        QCOMPARE(e.text(), expected);

        e.setText(line);
        caretAtText(e, seam + 10);
        QTest::keyClick(&e, Qt::Key_Return);
        QTest::keyClicks(&e, "nuova");
        QCOMPARE(e.text(), line.left(seam + 10) + "\nnuova" + line.mid(seam + 10));
        while (e.document()->isUndoAvailable())
            e.undo();
        QCOMPARE(e.text(), line);
    }

    // Copy across a seam carries no line break; pasting a long line keeps
    // the editor in pieces and the text whole.
    void copyAndPaste()
    {
        const QString line = unbroken(5000);
        const int seam = NotesEdit::segmentLengths(line).first();
        NotesEdit e;
        e.show();
        e.setText(line);
        caretAtText(e, seam - 5);
        QTextCursor c = e.textCursor();
        c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor, 11);
        e.setTextCursor(c);
        e.copy();
        QCOMPARE(QApplication::clipboard()->text(), line.mid(seam - 5, 10));

        NotesEdit other;
        other.show();
        other.setText("inizio fine");
        caretAtText(other, 7);
        QApplication::clipboard()->setText(line + "\nseconda");
        other.paste();
        QCOMPARE(other.text(), "inizio " + line + "\nseconda" + "fine");
        QVERIFY(other.document()->blockCount() > 2);
    }
};

QTEST_MAIN(TestNotesEdit)
#include "tst_notesedit.moc"
