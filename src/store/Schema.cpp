/*
 * Describes the archive's base tables as data and turns them into SQLite text. Small helpers build
 * column definitions, buildTables() lists the tables in creation order, and tables() builds that
 * list once and shares it. table() looks a table up by name. sqliteType() and createStatement()
 * turn the definitions into CREATE TABLE text, and reportLine() gives each creation its report
 * line.
 */
#include "store/Schema.h"

#include <QStringList>

namespace vk::schema {

namespace {
// Each helper fixes the column type. Only Char carries a real width; the others pass 0, which
// sqliteType ignores.
ColumnDef key(const char *n) { return {QString::fromLatin1(n), ColType::AutoInc, 0}; }
ColumnDef chr(const char *n, int w) { return {QString::fromLatin1(n), ColType::Char, w}; }
ColumnDef memo(const char *n) { return {QString::fromLatin1(n), ColType::Memo, 0}; }
ColumnDef date(const char *n) { return {QString::fromLatin1(n), ColType::Date, 0}; }
ColumnDef flt(const char *n) { return {QString::fromLatin1(n), ColType::Float, 0}; }
ColumnDef integer(const char *n) { return {QString::fromLatin1(n), ColType::Integer, 0}; }

// VLarc66 and VLshot80 are both built from this one list, so any change here alters both creation
// statements alike.
QVector<ColumnDef> appointmentColumns()
{
    // createStatement emits columns in exactly this order.
    return {key("codimp"),      chr("id", 255),       memo("note"),       chr("dayofweek", 30),
            flt("dayindex"),    chr("dayofmonth", 2), date("datefull"),   chr("data", 5),
            chr("orario", 5),   chr("orario2", 5),    chr("flag", 1),     chr("ricerca", 50),
            chr("allegato", 255), date("fatto"),      chr("flagfatto", 1), chr("anticipa", 1),
            chr("sospeso", 1),  chr("flagscad", 1),   date("scadenza")};
}

QVector<TableDef> buildTables()
{
    QVector<TableDef> t;
    t.push_back({QStringLiteral("VLcat80"), QStringLiteral("GRUPPI"),
                 {key("codcat"), chr("id", 255), chr("sezione", 1)}});
    t.push_back({QStringLiteral("VLnot80"), QStringLiteral("NOTE"),
                 {key("codnot"), chr("id", 255), memo("note")}});
    t.push_back({QStringLiteral("VLtod63"), QStringLiteral("LISTA"),
                 {key("codtod"), chr("id", 255), memo("note"), flt("priority"), chr("flag", 3),
                  flt("percento"), chr("allegato", 255), chr("ricerca", 50)}});
    t.push_back({QStringLiteral("VLarc66"), QStringLiteral("IMPEGNI"), appointmentColumns()});
    t.push_back({QStringLiteral("VLshot80"), QStringLiteral("DEPOSITO"), appointmentColumns()});
    t.push_back({QStringLiteral("VLcon63"), QStringLiteral("CONTATTI"),
                 {key("codcon"), chr("ragsoc", 50), memo("indirizzo"), chr("tel", 255),
                  chr("email", 255), memo("note"), chr("fax", 255), chr("gruppo", 50),
                  chr("site", 255), chr("company", 50), chr("mobile", 255), chr("allegato", 255),
                  chr("allegato2", 255), chr("allegato3", 255), chr("foto", 255), chr("skype", 255)}});
    // Unlike the other tables, VLset63 gets no AutoInc key column here.
    t.push_back({QStringLiteral("VLset63"), QStringLiteral("OPZIONI"),
                 {chr("autostart", 1),   chr("minimized", 1),  chr("soundon", 1),
                  chr("wavesound", 255), chr("breakline", 1),  chr("formatbar", 1),
                  chr("fontname", 100),  chr("fontcolor", 30), integer("fontsize"),
                  chr("backcolor", 30),  chr("timecheck", 1),  chr("shotcolor", 30),
                  chr("yearcolor", 30),  chr("monthcolor", 30), chr("weekcolor", 30),
                  chr("todaycolor", 30), chr("contactcolor", 30), chr("notescolor", 30),
                  chr("todocolor", 30),  chr("usercolor", 30), chr("DataShot", 30),
                  chr("DataYear", 30),   integer("DataShotIndex"), integer("DataYearIndex"),
                  integer("WinWidth"),   integer("WinHeight"), chr("WinStato", 20),
                  chr("psw", 30),        chr("blocco", 1),     chr("showcale", 1),
                  chr("startab", 1)}});
    return t;
}
} // namespace

const QVector<TableDef> &tables()
{
    // A function-local static is built on the first call only. Every later call returns the same
    // vector, so references handed out by table() stay valid.
    static const QVector<TableDef> t = buildTables();
    return t;
}

const TableDef &table(const QString &name)
{
    // The match ignores case, so "vlarc66" finds VLarc66; the first match is returned.
    for (const TableDef &t : tables())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return t;
    // For an unknown name, debug builds stop here. Other builds fall through and return the first
    // table, VLcat80.
    Q_ASSERT_X(false, "schema::table", "unknown table");
    return tables().front();
}

QString sqliteType(ColType type, int width)
{
    switch (type) {
    case ColType::AutoInc: return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    // For example, width 255 gives "CHAR(255)".
    case ColType::Char: return QStringLiteral("CHAR(%1)").arg(width);
    case ColType::Memo: return QStringLiteral("TEXT");
    case ColType::Date: return QStringLiteral("TEXT"); // ISO "yyyy-mm-dd"
    case ColType::Float: return QStringLiteral("REAL");
    case ColType::Integer: return QStringLiteral("INTEGER");
    case ColType::Logical: return QStringLiteral("INTEGER"); // 0 or 1
    }
    // Reached only for a value outside the listed enum cases.
    return QStringLiteral("TEXT");
}

QString createStatement(const TableDef &table)
{
    QStringList cols;
    // For example, chr("id", 255) becomes "id CHAR(255)", and key("codnot") becomes "codnot
    // INTEGER PRIMARY KEY AUTOINCREMENT".
    for (const ColumnDef &c : table.columns)
        cols << QStringLiteral("%1 %2").arg(c.name, sqliteType(c.type, c.width));
    // Names are not quoted. VLnot80 gives "CREATE TABLE VLnot80 (codnot INTEGER PRIMARY KEY
    // AUTOINCREMENT, id CHAR(255), note TEXT)".
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(table.name, cols.join(QStringLiteral(", ")));
}

QString reportLine(const TableDef &table)
{
    // Uses reportName, not the table name, so VLshot80 reports as DEPOSITO.
    return QStringLiteral("-> Archivio %1 <<creato ex-novo>>").arg(table.reportName);
}

} // namespace vk::schema
