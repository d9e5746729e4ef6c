#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace vk {

class Database;

// One note of VLnot80. The text is held with the editor's line breaks
// ("\n"); the archive keeps CR LF, as its older notes have.
struct Note {
    qint64 codnot = 0;
    QString id;       // title
    QString note;     // text
    QString gruppo;   // group ("" for none)
};

// Reading and writing notes. Every value is a bound parameter.
class NoteStore {
public:
    explicit NoteStore(Database &db) : m_db(db) {}

    std::optional<Note> find(qint64 codnot);
    // Inserts a note with the title, text and group as given; its codnot.
    qint64 insert(const QString &title, const QString &text, const QString &group = QString());
    // "Salva le modifiche": the text only. False when the note is gone.
    bool updateText(qint64 codnot, const QString &text);
    // The modify dialog: title, text and group. False when the note is gone.
    bool update(qint64 codnot, const QString &title, const QString &text, const QString &group);
    bool remove(qint64 codnot);
    // A copy with the same title, stored text and group; its codnot, or 0
    // when the note is gone.
    qint64 duplicate(qint64 codnot);
    qint64 total();

    // The title the dialogs store for what was typed: the first letter a-z
    // in upper case, the rest as typed; an empty title becomes the moment
    // "yyyy-mm-dd,hh-nn-ss".
    static QString titleToStore(const QString &typed, const QDateTime &now);
    // The caption of the title bar above the editor: a blank and the title;
    // when that has 30 characters or more, two blanks, the first 25
    // characters and "...".
    static QString titleCaption(const QString &title);

    // Line breaks as stored (CR LF) and as edited ("\n").
    static QString toStored(const QString &text);
    static QString toEditor(const QString &stored);

private:
    Database &m_db;
};

} // namespace vk
