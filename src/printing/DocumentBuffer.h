#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

namespace vk {

// The buffer a text list is written into line by line and then saved whole,
// as rich text (RTF: bold, italic, centred and left lines) or as plain text.
// The style and the alignment are states: each line takes the last ones set.
class DocumentBuffer {
public:
    enum class Style { Regular, Bold, Italic };
    enum class Align { Left, Centre };
    enum class Format { Rtf, Text };

    struct Line {
        QString text;
        Style style = Style::Regular;
        Align align = Align::Left;
    };

    void clear();
    void centre() { m_align = Align::Centre; }
    void left() { m_align = Align::Left; }
    void bold() { m_style = Style::Bold; }
    void italic() { m_style = Style::Italic; }
    void regular() { m_style = Style::Regular; }
    // One line; a text with line breaks gives one line for each.
    void line(const QString &text);
    void emptyLine() { line(QString()); }

    const QVector<Line> &lines() const { return m_lines; }

    // The lines with CR LF after each.
    QString plainText() const;
    // The bytes of the file in either format: RTF is 7-bit text (every
    // other character written as \uN); plain text is Windows-1252, or UTF-8
    // with a byte-order mark when a character has no place there.
    QByteArray bytes(Format format) const;
    QByteArray rtf() const;

    // RTF unless the file name ends in ".txt".
    static Format formatOf(const QString &path);
    // Writes the file whole or not at all; false with the reason.
    bool save(const QString &path, Format format, QString *error = nullptr) const;

private:
    QVector<Line> m_lines;
    Style m_style = Style::Regular;
    Align m_align = Align::Left;
};

// The text of RTF for text: "\", "{" and "}" escaped, tabs as \tab, every
// character outside printable ASCII as \uN? (UTF-16 units, signed).
QString rtfEscaped(const QString &text);

// Writes bytes to path whole or not at all (QSaveFile); false with the
// reason, in Italian, in error.
bool saveWhole(const QString &path, const QByteArray &bytes, QString *error);

} // namespace vk
