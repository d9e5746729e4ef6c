#include "notes/NoteTextIndex.h"

#include "store/Query.h"

#include <algorithm>
#include <cstring>

namespace vk {

namespace {
// The program's own writes: per database, the notes written and when (a
// number that only grows). Every copy remembers how far it has read.
struct Journal {
    quint64 generation = 0;
    QHash<const Database *, QHash<qint64, quint64>> written;
};

Journal &journal()
{
    static Journal j;
    return j;
}

// The C library's search where it has one (a few gigabytes a second);
// the standard algorithm elsewhere.
bool containsBytes(const QByteArray &hay, const QByteArray &needle)
{
#ifdef __GLIBC__
    return memmem(hay.constData(), size_t(hay.size()), needle.constData(), size_t(needle.size())) != nullptr;
#else
    return std::search(hay.cbegin(), hay.cend(), needle.cbegin(), needle.cend()) != hay.cend();
#endif
}

qint64 single(Database &db, const QString &sql)
{
    Query q(db);
    q.setSql(sql);
    q.open();
    return q.isEmpty() ? 0 : q.valueAt(0, 0).toLongLong();
}
} // namespace

void NoteTextIndex::noteWritten(const Database &db, qint64 codnot)
{
    Journal &j = journal();
    j.written[&db].insert(codnot, ++j.generation);
}

quint64 NoteTextIndex::writeGeneration() { return journal().generation; }

qint64 NoteTextIndex::dataVersion(Database &db) { return single(db, QStringLiteral("PRAGMA data_version")); }

QByteArray NoteTextIndex::folded(const QString &text) { return text.toCaseFolded().toUtf8(); }

QSet<qint64> NoteTextIndex::matching(const QString &text)
{
    sync();
    QSet<qint64> found;
    const QByteArray needle = folded(text);
    if (needle.isEmpty()) {
        for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it)
            found.insert(it.key());
        return found;
    }
    for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it)
        if (containsBytes(it.value(), needle))
            found.insert(it.key());
    return found;
}

void NoteTextIndex::sync()
{
    // Another program wrote the archive: everything is read again.
    const qint64 version = dataVersion(m_db);
    if (!m_built || version != m_dataVersion) {
        rebuild();
        m_dataVersion = version;
        return;
    }
    // This program's own writes since the last look.
    QList<qint64> changed;
    const auto &written = journal().written.value(&m_db);
    for (auto it = written.cbegin(); it != written.cend(); ++it)
        if (it.value() > m_journalSeen)
            changed << it.key();
    m_journalSeen = journal().generation;
    if (!changed.isEmpty())
        reread(changed);
    if (!countAgrees())
        rebuild();
}

bool NoteTextIndex::countAgrees()
{
    // Both answered by the index and the key, without reading the texts.
    const qint64 count = single(m_db, QStringLiteral("SELECT COUNT(*) FROM VLnot80"));
    const qint64 last = single(m_db, QStringLiteral("SELECT MAX(codnot) FROM VLnot80"));
    const qint64 held = m_texts.isEmpty() ? 0 : *std::max_element(m_texts.keyBegin(), m_texts.keyEnd());
    return count == m_texts.size() && last == held;
}

void NoteTextIndex::rebuild()
{
    m_journalSeen = journal().generation;
    Query q(m_db);
    q.setSql(QStringLiteral("SELECT codnot, note FROM VLnot80"));
    q.open();
    QHash<qint64, QByteArray> texts;
    texts.reserve(q.rowCount());
    for (int r = 0; r < q.rowCount(); ++r)
        texts.insert(q.valueAt(r, 0).toLongLong(), folded(Query::toText(q.valueAt(r, 1))));
    m_texts = std::move(texts);
    m_built = true;
    ++m_rebuilds;
}

void NoteTextIndex::reread(const QList<qint64> &keys)
{
    Query q(m_db);
    for (const qint64 key : keys) {
        q.clear();
        q.add(QStringLiteral("SELECT note FROM VLnot80 WHERE codnot = :codnot"));
        q.setInt(QStringLiteral("codnot"), key);
        q.open();
        if (q.isEmpty())
            m_texts.remove(key);
        else
            m_texts.insert(key, folded(q.text(QStringLiteral("note"))));
    }
}

} // namespace vk
