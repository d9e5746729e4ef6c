#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

namespace vk {

class Database;

// The notes' texts held in memory, folded for a search in any letter case,
// so that a search by text reads no note from the archive: one keystroke in
// the search box costs a pass over memory instead of a pass over every note
// stored (many megabytes).
//
// The copy follows the archive: the program's own writes go through
// NoteStore, which tells noteWritten(); writes by another program (the
// command line while the organizer runs) change the archive's data version
// and the copy is read again; a count of the notes that no longer agrees
// reads it again as well.
class NoteTextIndex {
public:
    explicit NoteTextIndex(Database &db) : m_db(db) {}

    // The keys of the notes whose text contains text, in any letter case
    // (reads the archive first when the copy is behind).
    QSet<qint64> matching(const QString &text);
    // Notes held (after the last matching()).
    int size() const { return int(m_texts.size()); }
    // Full reads of the archive so far (the first one included).
    int rebuilds() const { return m_rebuilds; }

    // A note was inserted, changed or deleted through this database.
    static void noteWritten(const Database &db, qint64 codnot);
    // How many such writes the program has made so far (any database).
    static quint64 writeGeneration();
    // PRAGMA data_version: changes when another program wrote the archive.
    static qint64 dataVersion(Database &db);
    // The search form of a text: case folded, UTF-8.
    static QByteArray folded(const QString &text);

private:
    void sync();
    void rebuild();
    void reread(const QList<qint64> &keys);
    bool countAgrees();

    Database &m_db;
    QHash<qint64, QByteArray> m_texts;
    bool m_built = false;
    qint64 m_dataVersion = -1;
    quint64 m_journalSeen = 0;
    int m_rebuilds = 0;
};

} // namespace vk
