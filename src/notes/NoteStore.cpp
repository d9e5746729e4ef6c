/*
 * Reads and writes rows of VLnot80 through Query with bound parameters. Text is turned into CR LF
 * on the way in and back into "\n" when find() returns a Note. Each write then reports the codnot
 * it touched to NoteTextIndex::noteWritten, so the search copy in memory rereads that note. The
 * title helpers are static and use no database.
 */
#include "notes/NoteStore.h"

#include "notes/NoteTextIndex.h"
#include "platform/TextCodec.h"
#include "store/Query.h"

namespace vk {

std::optional<Note> NoteStore::find(qint64 codnot)
{
    Query q(m_db);
    q.add(QStringLiteral("SELECT codnot, id, note, gruppo FROM VLnot80 WHERE codnot = :codnot"));
    q.setInt(QStringLiteral("codnot"), codnot);
    q.open();
    // An unknown codnot gives no Note rather than an empty one.
    if (q.isEmpty())
        return std::nullopt;
    return Note{codnot, q.text(QStringLiteral("id")), toEditor(q.text(QStringLiteral("note"))),
                q.text(QStringLiteral("gruppo"))};
}

qint64 NoteStore::insert(const QString &title, const QString &text, const QString &group)
{
    Query q(m_db);
    q.add(QStringLiteral("INSERT INTO VLnot80"));
    q.add(QStringLiteral("(id,note,gruppo)"));
    q.add(QStringLiteral("values (:id,:note,:gruppo)"));
    q.setText(QStringLiteral("id"), title);
    q.setText(QStringLiteral("note"), toStored(text));
    q.setText(QStringLiteral("gruppo"), group);
    q.exec();
    // Reported after exec, so the index's next search rereads this new note.
    NoteTextIndex::noteWritten(m_db, q.lastInsertId());
    return q.lastInsertId();
}

bool NoteStore::updateText(qint64 codnot, const QString &text)
{
    Query q(m_db);
    q.add(QStringLiteral("UPDATE VLnot80"));
    q.add(QStringLiteral("SET note       = :note"));
    q.add(QStringLiteral("WHERE codnot = :codnot"));
    q.setText(QStringLiteral("note"), toStored(text));
    q.setInt(QStringLiteral("codnot"), codnot);
    q.exec();
    // Reported even when no row changed; the index's reread then finds no row and drops that key.
    NoteTextIndex::noteWritten(m_db, codnot);
    return q.rowsAffected() > 0;
}

bool NoteStore::update(qint64 codnot, const QString &title, const QString &text, const QString &group)
{
    Query q(m_db);
    q.add(QStringLiteral("UPDATE VLnot80"));
    q.add(QStringLiteral("SET id         = :id,"));
    q.add(QStringLiteral("    note       = :note,"));
    q.add(QStringLiteral("    gruppo     = :gruppo"));
    q.add(QStringLiteral("WHERE codnot = :codnot"));
    q.setText(QStringLiteral("id"), title);
    q.setText(QStringLiteral("note"), toStored(text));
    q.setText(QStringLiteral("gruppo"), group);
    q.setInt(QStringLiteral("codnot"), codnot);
    q.exec();
    NoteTextIndex::noteWritten(m_db, codnot);
    return q.rowsAffected() > 0;
}

bool NoteStore::remove(qint64 codnot)
{
    Query q(m_db);
    q.add(QStringLiteral("DELETE"));
    q.add(QStringLiteral("FROM VLnot80"));
    q.add(QStringLiteral("WHERE codnot = :codnot"));
    q.setInt(QStringLiteral("codnot"), codnot);
    q.exec();
    // When the index rereads this key it finds no row and removes the note from its copy.
    NoteTextIndex::noteWritten(m_db, codnot);
    return q.rowsAffected() > 0;
}

qint64 NoteStore::duplicate(qint64 codnot)
{
    Query q(m_db);
    // Copied inside the engine: the text is not read into the program.
    q.add(QStringLiteral("INSERT INTO VLnot80 (id,note,gruppo)"));
    q.add(QStringLiteral("SELECT id, note, gruppo FROM VLnot80 WHERE codnot = :codnot"));
    q.setInt(QStringLiteral("codnot"), codnot);
    q.exec();
    // No source row means nothing was inserted, so 0 is returned and the index is not told.
    if (q.rowsAffected() == 0)
        return 0;
    NoteTextIndex::noteWritten(m_db, q.lastInsertId());
    return q.lastInsertId();
}

qint64 NoteStore::total()
{
    Query q(m_db);
    q.add(QStringLiteral("SELECT COUNT(*) AS total FROM VLnot80"));
    q.open();
    return q.integer(QStringLiteral("total"));
}

QString NoteStore::titleToStore(const QString &typed, const QDateTime &now)
{
    if (typed.isEmpty())
        return now.toString(QStringLiteral("yyyy-MM-dd,HH-mm-ss"));
    const QChar first = typed.at(0);
    // Only ASCII a-z is raised: "note" becomes "Note", while "àncora" or "1st" stay as typed.
    if (first >= QLatin1Char('a') && first <= QLatin1Char('z'))
        return first.toUpper() + typed.mid(1);
    return typed;
}

QString NoteStore::titleCaption(const QString &title)
{
    const QString caption = QLatin1Char(' ') + title;
    // A 29-character title makes a 30-character caption, so it shows two blanks, 25 characters and
    // "..."; a 28-character title shows whole after one blank.
    if (caption.size() >= 30)
        return QStringLiteral("  ") + title.left(25) + QStringLiteral("...");
    return caption;
}

QString NoteStore::toStored(const QString &text) { return textcodec::withCrLf(text); }

QString NoteStore::toEditor(const QString &stored)
{
    // Text with no CR is returned unchanged, and both replacements are skipped.
    if (!stored.contains(QLatin1Char('\r')))
        return stored;
    QString out = stored;
    // CR LF is replaced first so that a pair becomes one "\n". Any lone CR left then becomes "\n"
    // too, so "a\r\nb\rc" gives "a\nb\nc".
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

} // namespace vk
