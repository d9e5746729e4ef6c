#pragma once

#include <QString>
#include <QVector>

namespace vk {

class Database;
class NoteTextIndex;
class Query;

// What the notes list shows (RefreshNotes): the search text in the titles,
// the texts or both (in any letter case, every character taken as typed),
// the group filter of section "N" and the order.
struct NoteFilter {
    enum class Field { All, Title, Text };     // "Tutto", "Titolo", "Testo"
    enum class Order { Title, Insertion };     // id, codnot

    QString text;
    Field field = Field::All;
    QString group;            // "" none; "[ VUOTO ]" / "[ IS NULL ]" without group
    Order order = Order::Title;
    bool descending = false;

    // "Tutto" / "Titolo" / "Testo" (also "all" / "title" / "text").
    static bool fieldFromText(const QString &text, Field *field);
};

// The statement of the notes list: the group filter and the order, read
// from the index of titles and groups (NoteIndexes) without touching the
// texts. The search text is matched afterwards (NoteList). The group text
// is a bound parameter.
class NoteQuery {
public:
    explicit NoteQuery(const NoteFilter &filter) : m_filter(filter) {}

    QString orderBy() const;  // "id COLLATE NOCASE, gruppo, codnot"
    // The listed columns: codnot, id, gruppo.
    QString selectSql() const;
    void bind(Query &q) const;

private:
    NoteFilter m_filter;
};

// One listed note.
struct NoteRow {
    qint64 codnot = 0;
    QString id;
    QString gruppo;
};

// The rows of the notes list, read whole: titles and groups only. The rows
// of a group and order are kept for the next reload while no note was
// written meanwhile: a keystroke in the search box then reads nothing but
// the texts' copy in memory.
class NoteList {
public:
    // Reads the list and the total of the table (throws DbError). A search
    // by text asks textIndex; without one, a copy is read for this reload.
    void reload(Database &db, const NoteFilter &filter, NoteTextIndex *textIndex = nullptr);
    void clear();

    int count() const { return int(m_rows.size()); }
    qint64 total() const { return m_total; }
    const NoteRow &at(int row) const { return m_rows.at(row); }
    const QVector<NoteRow> &rows() const { return m_rows; }
    int rowOfKey(qint64 codnot) const;   // -1 when not listed

private:
    // What the kept rows were read for.
    struct Stamp {
        const Database *db = nullptr;
        qint64 dataVersion = -1;
        quint64 writes = 0;
        qint64 total = -1;
        QString group;
        NoteFilter::Order order = NoteFilter::Order::Title;
        bool descending = false;
        bool operator==(const Stamp &) const = default;
    };
    QVector<NoteRow> m_rows;
    QVector<NoteRow> m_base;   // the group's rows in order, before the search text
    Stamp m_baseStamp;
    qint64 m_total = 0;
};

} // namespace vk
