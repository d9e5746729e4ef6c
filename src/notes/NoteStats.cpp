/*
 * Counts lines, characters and words in the notes editor's text. lines() splits the text the way
 * every count sees it, quick() builds the short message, and advanced() reads each character to
 * fill an Advanced for advancedMessage().
 */
#include "notes/NoteStats.h"

namespace vk::notestats {

QStringList lines(const QString &text)
{
    if (text.isEmpty())
        return {};
    QStringList l = text.split(QLatin1Char('\n'));
    // Removes the empty piece that split() leaves after a final break: "a\nb\n" splits into "a",
    // "b" and "", which keeps two lines.
    if (text.endsWith(QLatin1Char('\n')))
        l.removeLast();
    return l;
}

QString quick(const QString &text)
{
    const QStringList l = lines(text);
    qint64 chars = 0;
    for (const QString &line : l)
        chars += line.size() + 2;
    return QStringLiteral("Righe: %1\nCaratteri (spazi inclusi): %2").arg(l.size()).arg(chars);
}

Advanced advanced(const QString &text)
{
    Advanced a;
    const QStringList l = lines(text);
    a.lines = int(l.size());
    for (const QString &line : l) {
        a.characters += line.size();
        // Each line is preceded by a blank when joined: a word never runs
        // from one line into the next.
        bool inWord = false;
        for (const QChar c : line) {
            // Only the space separates words, so a tab counts as part of a word.
            const bool blank = c == QLatin1Char(' ');
            if (!blank && !inWord)
                ++a.words;
            inWord = !blank;
        }
    }
    return a;
}

QString advancedMessage(const Advanced &a)
{
    return QStringLiteral("== Statistiche del documento ==\n\nRighe: %1\n\nCaratteri (spazi inclusi): %2\n\nParole: %3")
        .arg(a.lines)
        .arg(a.characters)
        .arg(a.words);
}

QString advancedQuestion()
{
    return QStringLiteral("Applicare il conteggio statistico avanzato a questo documento, potrebbe richiedere\n"
                          "un lungo tempo d'attesa. Eseguire comunque il conteggio avanzato?");
}

} // namespace vk::notestats
