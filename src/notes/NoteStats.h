#pragma once

#include <QString>
#include <QStringList>

namespace vk::notestats {

// The statistics of the notes editor's text ("Statistiche").

// The editor's lines as the statistics count them: a text ending with a
// line break has no empty last line; an empty text has none.
QStringList lines(const QString &text);

// Lines above which the advanced count first asks whether to go on.
inline constexpr int AdvancedQuestionLines = 300;

// "Righe: N" and "Caratteri (spazi inclusi): M", the characters counting
// two for the line break after every line.
QString quick(const QString &text);

struct Advanced {
    int lines = 0;
    qint64 characters = 0;   // the lines' lengths, line breaks not counted
    qint64 words = 0;        // runs of characters other than the blank
};
Advanced advanced(const QString &text);
QString advancedMessage(const Advanced &a);

// The question asked before the advanced count of a long text.
QString advancedQuestion();

} // namespace vk::notestats
