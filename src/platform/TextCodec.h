#pragma once

#include <QByteArray>
#include <QString>

namespace vk::textcodec {

// The encodings of the text files the organizer exchanges with the user:
// the single-byte Windows code page of its older files (cp1252) and UTF-8.
enum class Encoding { Cp1252, Utf8, Utf8Bom };

struct Decoded {
    QString text;
    Encoding encoding = Encoding::Cp1252;
};

// Reads the bytes of a text file: a UTF-8 byte-order mark, or bytes that are
// valid UTF-8 and not plain ASCII, are read as UTF-8; anything else as
// cp1252 (plain ASCII reads the same either way). The mark is not part of
// the text.
Decoded decode(const QByteArray &bytes);

// The bytes read as cp1252, whatever they hold (an unassigned byte keeps
// its Latin-1 value).
QString fromCp1252(const QByteArray &bytes);

// True when every character of text has a place in cp1252.
bool fitsCp1252(const QString &text);

// The bytes of text: cp1252 when it fits, else UTF-8 (with the byte-order
// mark when utf8Bom). The chosen encoding is told through used.
QByteArray encode(const QString &text, bool utf8Bom, Encoding *used = nullptr);

// Line breaks (CR LF, LF or a lone CR) written as CR LF.
QString withCrLf(const QString &text);

} // namespace vk::textcodec
