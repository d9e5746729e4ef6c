#pragma once

#include <QString>
#include <QVector>

namespace vk::schema {

// Column types as the archive knows them; sqliteType() says how each one is
// declared in the SQLite file.
enum class ColType { AutoInc, Char, Memo, Date, Float, Integer, Logical };

struct ColumnDef {
    QString name;
    ColType type;
    int width = 0; // CHAR(n) only
};

struct TableDef {
    QString name;        // "VLarc66"
    QString reportName;  // "IMPEGNI", as the creation report names it
    QVector<ColumnDef> columns; // the columns of the creation statement, in order
};

// The seven tables in creation order: VLcat80, VLnot80, VLtod63, VLarc66,
// VLshot80, VLcon63, VLset63. Columns added later by the upgrade steps are
// not part of these definitions.
const QVector<TableDef> &tables();
const TableDef &table(const QString &name);

QString sqliteType(ColType type, int width);
QString createStatement(const TableDef &table);
// "-> Archivio IMPEGNI <<creato ex-novo>>"
QString reportLine(const TableDef &table);

// The appointment kinds stored in VLarc66.flag.
inline constexpr char KindOneShot = 'O';
inline constexpr char KindYearly = 'Y';
inline constexpr char KindMonthly = 'M';
inline constexpr char KindWeekly = 'W';

} // namespace vk::schema
