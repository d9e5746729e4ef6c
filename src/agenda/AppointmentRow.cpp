/*
 * Turns rows of a statement over VLarc66 into AppointmentRow values and reads those values back as
 * text by column name. AppointmentRowReader finds each known column's position once, at the first
 * row, keeps the positions in m_at in the order of ColumnNames, and reuses them for every later
 * row. Short repeated texts go through a cache keyed by their bytes, so equal values share one
 * QString.
 */
#include "agenda/AppointmentRow.h"

#include "agenda/DoneTracking.h"
#include "store/RowView.h"

namespace vk {

namespace {
// The order must stay that of the Column enum: resolve stores the position of ColumnNames[i] in
// m_at[i], and read indexes m_at by Column.
constexpr std::array<const char *, 13> ColumnNames{"codimp", "flag", "id", "orario", "orario2", "dayofweek", "note",
                                                   "allegato", "ricerca", "fatto", "flagfatto", "sospeso",
                                                   "anticipa"};
} // namespace

bool AppointmentRow::isDoneOn(const QDate &date) const
{
    return DoneTracking::isDoneOn(fatto, date);
}

// Names are matched in lower case, so "Orario" and "ORARIO" both give orario; fatto comes back in
// ISO form or empty when never done, the two booleans as "Y" or empty, and an unknown name as an
// empty string.
QString AppointmentRow::text(const QString &column) const
{
    const QString c = column.toLower();
    if (c == QLatin1String("codimp"))
        return QString::number(codimp);
    if (c == QLatin1String("flag"))
        return flag;
    if (c == QLatin1String("id"))
        return id;
    if (c == QLatin1String("orario"))
        return orario;
    if (c == QLatin1String("orario2"))
        return orario2;
    if (c == QLatin1String("dayofweek"))
        return dayofweek;
    if (c == QLatin1String("note"))
        return note;
    if (c == QLatin1String("allegato"))
        return allegato;
    if (c == QLatin1String("ricerca"))
        return ricerca;
    if (c == QLatin1String("fatto"))
        return fatto.isValid() ? fatto.toString(Qt::ISODate) : QString();
    if (c == QLatin1String("flagfatto"))
        return flagfatto;
    if (c == QLatin1String("sospeso"))
        return sospeso ? QStringLiteral("Y") : QString();
    if (c == QLatin1String("anticipa"))
        return anticipa ? QStringLiteral("Y") : QString();
    return {};
}

int columnOf(const RowView &row, QLatin1StringView name)
{
    for (int c = 0; c < row.columnCount(); ++c)
        if (row.name(c).compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

void AppointmentRowReader::resolve(const RowView &row)
{
    for (size_t i = 0; i < ColumnNames.size(); ++i)
        m_at[i] = columnOf(row, QLatin1StringView(ColumnNames[i]));
    m_resolved = true;
}

// Columns the statement lacks keep the AppointmentRow defaults: 0, null texts, an invalid date and
// false.
AppointmentRow AppointmentRowReader::read(const RowView &row)
{
    if (!m_resolved)
        resolve(row);
    AppointmentRow a;
    auto at = [&](Column c) { return m_at[size_t(c)]; };
    auto text = [&](Column c) { return at(c) < 0 ? QString() : row.text(at(c)); };
    // True only for the exact bytes "Y"; "y", "Yes", NULL and an absent column read as false.
    auto yes = [&](Column c) { return at(c) >= 0 && row.utf8(at(c)) == "Y"; };
    if (at(Codimp) >= 0)
        a.codimp = row.integer(at(Codimp));
    a.flag = shared(row, at(Flag));
    a.id = text(Id);
    a.orario = shared(row, at(Orario));
    a.orario2 = shared(row, at(Orario2));
    a.dayofweek = shared(row, at(Dayofweek));
    a.note = text(Note);
    a.allegato = text(Allegato);
    a.ricerca = text(Ricerca);
    if (at(Fatto) >= 0)
        a.fatto = row.date(at(Fatto));
    a.flagfatto = shared(row, at(Flagfatto));
    a.sospeso = yes(Sospeso);
    a.anticipa = yes(Anticipa);
    return a;
}

// NULL and absent columns give a null QString and are never cached. Texts of up to seven bytes are
// looked up by a key holding the byte count in the top byte and the bytes in the lower seven, so
// "Y" and "YY" get different keys and each distinct text is converted once; longer texts are
// converted on every call.
QString AppointmentRowReader::shared(const RowView &row, int column)
{
    if (column < 0 || row.isNull(column))
        return {};
    const QByteArrayView bytes = row.utf8(column);
    if (bytes.size() > 7)
        return row.text(column);
    // Up to seven bytes and their count make the key.
    quint64 key = quint64(bytes.size()) << 56;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        key |= quint64(quint8(bytes[i])) << (8 * i);
    auto it = m_texts.find(key);
    if (it == m_texts.end())
        it = m_texts.insert(key, row.text(column));
    return *it;
}

} // namespace vk
