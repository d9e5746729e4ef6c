/*
 * Describes each archive counter once, in a static table keyed by a kind letter. From that table
 * it builds the SQL count of a kind's table, the caption comparing listed rows with that count,
 * and the side label text. Lookups return pointers into the static list, which lives as long as
 * the program, so the pointers stay valid.
 */
#include "tools/TableCounters.h"

#include "store/Query.h"

namespace vk {

const QVector<TableCounters::Counter> &TableCounters::counters()
{
    static const QVector<Counter> list = {
        {'O', "VLarc66", "O", "Panel_Shot", "Label_Conteggio_Giornalieri", "Giornalieri: "},
        {'Y', "VLarc66", "Y", "Panel_year", "Label_Conteggio_Annuali", "Annuali: "},
        {'M', "VLarc66", "M", "Panel_Month", "Label_Conteggio_Mensili", "Mensili: "},
        {'W', "VLarc66", "W", "Panel_week", "Label_Conteggio_Settimanali", "Settimanali: "},
        {'C', "VLcon63", "", "Panel_FullName", "Label_Conteggio_Contatti", "Contatti: "},
        {'N', "VLnot80", "", "Panel_totnote", "Label_Conteggio_Note", "Note: "},
        {'L', "VLtod63", "", "Panel_ToDo", "Label_Conteggio_Lista", "Lista: "},
        {'D', "VLshot80", "", "", "Label_Conteggio_Deposito", "Deposito: "},
    };
    return list;
}

const TableCounters::Counter *TableCounters::counter(QChar kind)
{
    for (const Counter &c : counters())
        if (c.kind == kind)
            return &c;
    return nullptr;
}

qint64 TableCounters::total(Database &db, QChar kind)
{
    const Counter *c = counter(kind);
    // An unknown kind runs no query at all.
    if (!c)
        return 0;
    Query q(db);
    // Table names and kind letters are the program's own fixed codes.
    q.add(QStringLiteral("SELECT COUNT(*) AS total FROM ") + c->table);
    // The four appointment kinds share VLarc66 and are told apart by flag; kinds with an empty
    // flag count every row of their table.
    if (!c->flag.isEmpty())
        q.add(QStringLiteral("WHERE flag = '%1'").arg(c->flag));
    q.open();
    return q.integer(QStringLiteral("total"));
}

QString TableCounters::caption(qint64 listed, qint64 total)
{
    const QString blanks = QStringLiteral("   ");
    if (listed == total)
        return QString::number(listed) + blanks;
    // Both forms end with the same three blanks, so the caption keeps the same trailing padding
    // whether or not a search narrowed the list.
    return QString::number(listed) + QStringLiteral(" / ") + QString::number(total) + blanks;
}

QString TableCounters::sideText(QChar kind, qint64 total)
{
    const Counter *c = counter(kind);
    return c ? c->sidePrefix + QString::number(total) : QString();
}

} // namespace vk
