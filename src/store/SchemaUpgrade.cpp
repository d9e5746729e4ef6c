#include "store/SchemaUpgrade.h"

#include "store/Settings.h"

#include <QStringList>

namespace vk::schema {

namespace {
ColumnDef logical(const char *n) { return {QString::fromLatin1(n), ColType::Logical, 0}; }
ColumnDef integer(const char *n) { return {QString::fromLatin1(n), ColType::Integer, 0}; }
ColumnDef chr(const char *n, int w) { return {QString::fromLatin1(n), ColType::Char, w}; }

// The calendar identities (UID) of the appointments that came from or went
// to iCalendar files: one row per identity and appointment; giorno is the
// day of the occurrence when one calendar event became several one-shot
// appointments, empty when it became one appointment.
UpgradeStep calendarUidStep(int number)
{
    UpgradeStep s{number, QString(), {}, QString()};
    s.newTable = {QStringLiteral("VLics20"), QStringLiteral("CALENDARI"),
                  {{QStringLiteral("coduid"), ColType::AutoInc, 0},
                   {QStringLiteral("uid"), ColType::Memo, 0},
                   {QStringLiteral("giorno"), ColType::Date, 0},
                   {QStringLiteral("codimp"), ColType::Integer, 0}}};
    s.statements = {QStringLiteral("CREATE INDEX IF NOT EXISTS VLics20_uid ON VLics20 (uid, giorno)"),
                    QStringLiteral("CREATE INDEX IF NOT EXISTS VLics20_codimp ON VLics20 (codimp)")};
    s.supersededBy = QStringLiteral("VLuid27");
    return s;
}

// The identities (RFC 4122 UID) of appointments, contacts and to-dos, in
// place of VLics20 (whose rows it takes over). sezione: 'A' appointment
// (codice = codimp), 'C' contact (codcon), 'L' to-do (codtod). tipo:
//  'P' the row's own UID, issued here (random);
//  'E' the row's own UID, kept from the calendar or card it came from;
//  'V' a UID of the old form "velmora-O<codimp>@velmora-organizer" this
//      archive issued: it still finds its row on import, never goes out;
//  'G' one occurrence (giorno) of an event expanded into one-shot
//      appointments.
// A row has at most one own UID ('P' or 'E'), and no two rows share one.
// The old-form UIDs of VLics20 that another archive issued (their number is
// not the appointment's) are not taken over: they name nothing for sure.
UpgradeStep uidStep(int number)
{
    UpgradeStep s{number, QString(), {}, QString()};
    s.newTable = {QStringLiteral("VLuid27"), QStringLiteral("IDENTITA"),
                  {{QStringLiteral("coduid"), ColType::AutoInc, 0},
                   {QStringLiteral("sezione"), ColType::Char, 1},
                   {QStringLiteral("codice"), ColType::Integer, 0},
                   {QStringLiteral("uid"), ColType::Memo, 0},
                   {QStringLiteral("giorno"), ColType::Date, 0},
                   {QStringLiteral("tipo"), ColType::Char, 1}}};
    s.statements = {
        QStringLiteral("CREATE INDEX IF NOT EXISTS VLuid27_uid ON VLuid27 (uid, giorno)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS VLuid27_codice ON VLuid27 (sezione, codice)"),
        QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS VLuid27_proprio ON VLuid27 (sezione, codice) "
                       "WHERE tipo IN ('P', 'E')"),
        uidUniqueIndexStatement(),
        QStringLiteral("INSERT INTO VLuid27 (sezione, codice, uid, giorno, tipo) "
                       "SELECT 'A', codimp, uid, giorno, 'G' FROM VLics20 WHERE giorno IS NOT NULL AND uid IS NOT NULL "
                       "AND uid NOT LIKE 'velmora-%@velmora-organizer' ORDER BY coduid"),
        QStringLiteral("INSERT OR IGNORE INTO VLuid27 (sezione, codice, uid, giorno, tipo) "
                       "SELECT 'A', codimp, uid, NULL, 'V' FROM VLics20 WHERE giorno IS NULL "
                       "AND uid = 'velmora-' || substr(uid, 9, 1) || codimp || '@velmora-organizer' "
                       "AND substr(uid, 9, 1) IN ('O', 'Y', 'M', 'W') ORDER BY coduid"),
        QStringLiteral("INSERT OR IGNORE INTO VLuid27 (sezione, codice, uid, giorno, tipo) "
                       "SELECT 'A', codimp, uid, NULL, 'E' FROM VLics20 WHERE giorno IS NULL AND uid IS NOT NULL "
                       "AND uid NOT LIKE 'velmora-%@velmora-organizer' ORDER BY coduid DESC"),
        QStringLiteral("DROP TABLE VLics20")};
    return s;
}

// The sync with a CalDAV/CardDAV server: the account (no password: that
// stays in the keyring), the collections chosen, and one row for each
// object synced, with what was last synced of it, so that a change made by
// any path is found by comparison. sezione: 'A' appointment, 'L' to-do,
// 'C' contact; impronta: the SHA-256 of the row as last synced (hex).
UpgradeStep syncTableStep(int number, const char *name, const char *report, QVector<ColumnDef> columns,
                          QStringList statements = {})
{
    UpgradeStep s{number, QString(), {}, QString()};
    s.newTable = {QString::fromLatin1(name), QString::fromLatin1(report), std::move(columns)};
    s.statements = std::move(statements);
    return s;
}

QVector<UpgradeStep> syncSteps()
{
    const ColumnDef memo = {QString(), ColType::Memo, 0};
    auto m = [&](const char *n) { ColumnDef c = memo; c.name = QString::fromLatin1(n); return c; };
    auto key = [](const char *n) { return ColumnDef{QString::fromLatin1(n), ColType::AutoInc, 0}; };
    return {
        syncTableStep(20, "VLsyn20", "SINCRONIA",
                      {key("codacc"), m("server"), chr("utente", 255), chr("impronta", 64), logical("http"),
                       integer("minuti"), logical("avvio"), logical("bloccato"), m("esito"), chr("quando", 19)}),
        syncTableStep(21, "VLsyn21", "RACCOLTE",
                      {key("codrac"), m("url"), m("nome"), chr("sezioni", 3), m("token"), m("ctag")}),
        syncTableStep(22, "VLsyn22", "SINCRONIZZATI",
                      {key("codogg"), chr("sezione", 1), integer("codice"), integer("codrac"), m("href"),
                       m("etag"), m("uid"), chr("impronta", 64)},
                      {QStringLiteral("CREATE INDEX IF NOT EXISTS VLsyn22_riga ON VLsyn22 (sezione, codice)"),
                       QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS VLsyn22_href ON VLsyn22 (codrac, href)")}),
    };
}

QVector<UpgradeStep> buildSteps()
{
    const QVector<ColumnDef> tabs = {logical("TabShotVisible"),     logical("TabYearVisible"),
                                     logical("TabMonthVisible"),    logical("TabWeekVisible"),
                                     logical("TabTodayVisible"),    logical("TabContactsVisible"),
                                     logical("TabNotesVisible"),    logical("TabToDoVisible")};
    QVector<UpgradeStep> steps{
        {1, "futuro_flag", {logical("futuro_flag")}, "UPDATE VLset63 SET futuro_flag = 0"},
        {2, "futuro_days", {integer("futuro_days")}, "UPDATE VLset63 SET futuro_days = 5"},
        {3, "scala_index", {integer("scala_index")}, "UPDATE VLset63 SET scala_index = 0"},
        {4, "ampm", {logical("ampm")}, "UPDATE VLset63 SET ampm = 0"},
        {5, "theme_name", {chr("theme_name", 50)}, "UPDATE VLset63 SET theme_name = 'default'"},
        {6, "TabShotVisible", tabs,
         "UPDATE VLset63 SET TabShotVisible = 1, TabYearVisible = 1, TabMonthVisible = 1, "
         "TabWeekVisible = 1, TabTodayVisible = 1, TabContactsVisible = 1, TabNotesVisible = 1, "
         "TabToDoVisible = 1"},
        {7, "centralino", {logical("centralino")}, "UPDATE VLset63 SET centralino = 0"},
        {8, "charset", {integer("charset")}, "UPDATE VLset63 SET charset = 0"},
        {9, "gridmode", {logical("gridmode")}, "UPDATE VLset63 SET gridmode = 0"},
        {10, "hidetips", {logical("hidetips")}, "UPDATE VLset63 SET hidetips = 0"},
        {11, "migrationinfo", {logical("migrationinfo")}, "UPDATE VLset63 SET migrationinfo = :value"},
        {12, "solalettura", {logical("solalettura")}, "UPDATE VLset63 SET solalettura = 0"},
        {13, "mem_group_contact", {chr("mem_group_contact", 50)}, QString()},
        {14, "mem_group_note", {chr("mem_group_note", 50)}, QString()},
        {15, "mem_group_list", {chr("mem_group_list", 50)}, QString()},
        calendarUidStep(16),
        uidStep(18),
    };
    steps += syncSteps();
    return steps;
}
} // namespace

const QVector<UpgradeStep> &settingsUpgradeSteps()
{
    static const QVector<UpgradeStep> steps = buildSteps();
    return steps;
}

const TableDef *upgradeTable(const QString &name)
{
    for (const UpgradeStep &s : settingsUpgradeSteps())
        if (s.addsTable() && s.newTable.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s.newTable;
    return nullptr;
}

QString layoutText()
{
    QStringList parts;
    for (const TableDef &t : tables())
        parts << createStatement(t);
    for (const UpgradeStep &s : settingsUpgradeSteps()) {
        parts << QString::number(s.number) << s.testColumn << addColumnStatements(QStringLiteral("VLset63"), s.columns)
              << s.fill << s.statements;
        if (s.addsTable())
            parts << createStatement(s.newTable);
    }
    parts << SettingsStore::columnNames() << dropGridStyleStatement();
    return parts.join(QLatin1Char('\n'));
}

QString uidUniqueIndexStatement()
{
    // The kinds told apart by OR, not by IN: the engine checks an IN list
    // of three through a temporary table built for every row written.
    return QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS VLuid27_unico ON VLuid27 (sezione, uid) "
                          "WHERE tipo = 'P' OR tipo = 'E' OR tipo = 'V'");
}

QString dropGridStyleStatement() { return QStringLiteral("ALTER TABLE VLset63 DROP COLUMN gridstyle"); }

QStringList settingsColumns()
{
    QStringList cols;
    for (const ColumnDef &c : table(QStringLiteral("VLset63")).columns)
        cols << c.name;
    for (const UpgradeStep &s : settingsUpgradeSteps())
        for (const ColumnDef &c : s.columns)
            cols << c.name;
    return cols;
}

QString settingsColumnName(const QString &name)
{
    static const QStringList cols = SettingsStore::columnNames();
    for (const QString &c : cols)
        if (c.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return {};
}

QStringList addColumnStatements(const QString &table, const QVector<ColumnDef> &columns)
{
    QStringList out;
    for (const ColumnDef &c : columns)
        out << QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, c.name, sqliteType(c.type, c.width));
    return out;
}

} // namespace vk::schema
