#include "store/Settings.h"

#include "store/Database.h"
#include "store/DbError.h"
#include "store/Query.h"
#include "store/SchemaUpgrade.h"

namespace vk {

namespace {
const char *const kColourColumns[] = {"ShotColor",  "YearColor",    "MonthColor",
                                      "WeekColor",  "TodayColor",   "ContactColor",
                                      "NotesColor", "TodoColor",    "UserColor"};
const char *const kTabColumns[] = {"TabShotVisible",     "TabYearVisible",  "TabMonthVisible",
                                   "TabWeekVisible",     "TabTodayVisible", "TabContactsVisible",
                                   "TabNotesVisible",    "TabToDoVisible"};

QString yn(bool on) { return on ? QStringLiteral("Y") : QStringLiteral("N"); }

// Reads the current row of the settings query with the default rules.
class RowReader {
public:
    explicit RowReader(const Query &q) : m_q(q) {}
    bool present(const char *col) const
    {
        const QString c = QString::fromLatin1(col);
        return m_q.hasField(c) && !m_q.isNull(c);
    }
    QString text(const char *col, const QString &def) const
    {
        return present(col) ? m_q.text(QString::fromLatin1(col)) : def;
    }
    // Empty stays empty: used for columns whose default is empty.
    QString optionalText(const char *col) const { return m_q.text(QString::fromLatin1(col)); }
    bool yes(const char *col, bool def) const
    {
        return present(col) ? m_q.text(QString::fromLatin1(col)) == QLatin1String("Y") : def;
    }
    bool logical(const char *col, bool def) const
    {
        return present(col) ? m_q.boolean(QString::fromLatin1(col)) : def;
    }
    int number(const char *col, int def) const
    {
        if (!present(col))
            return def;
        bool ok = false;
        const int v = m_q.value(QString::fromLatin1(col)).toInt(&ok);
        return ok ? v : def;
    }

private:
    const Query &m_q;
};
} // namespace

std::array<QString, Settings::ColourCount> Settings::defaultColours()
{
    return {QStringLiteral("$00A6A6D2"), QStringLiteral("$00A7E3F5"), QStringLiteral("$0058A554"),
            QStringLiteral("$00BC8F07"), QStringLiteral("$00CE9D9D"), QStringLiteral("$009A9A4E"),
            QStringLiteral("$00AEAEAE"), QStringLiteral("$00BADCF8"), QStringLiteral("$0053A9FF")};
}

QString Settings::colourColumn(Colour c) { return QString::fromLatin1(kColourColumns[c]); }
QString Settings::tabColumn(Tab t) { return QString::fromLatin1(kTabColumns[t]); }

bool Settings::soundBoxes(bool &sound, bool &visual) const
{
    if (soundon == QLatin1String("Y")) {
        sound = true; visual = false;
    } else if (soundon == QLatin1String("V")) {
        sound = false; visual = true;
    } else if (soundon == QLatin1String("2")) {
        sound = true; visual = true;
    } else if (soundon == QLatin1String("N")) {
        sound = false; visual = false;
    } else {
        return false;
    }
    return true;
}

QString Settings::soundCode(bool sound, bool visual)
{
    if (sound && visual)
        return QStringLiteral("2");
    if (sound)
        return QStringLiteral("Y");
    if (visual)
        return QStringLiteral("V");
    return QStringLiteral("N");
}

QString Settings::memGroup(QChar section) const
{
    switch (section.toUpper().unicode()) {
    case 'C': return memGroupContact;
    case 'N': return memGroupNote;
    case 'L': return memGroupList;
    }
    return {};
}

int clampFutureDays(int days) { return qBound(FutureDaysMin, days, FutureDaysMax); }

QString settingsErrorText(const DbError &e)
{
    return QStringLiteral("Errore di tipo: DbError, Messaggio: %1").arg(e.message());
}

Settings SettingsStore::load()
{
    Query q(m_db);
    q.setSql(QStringLiteral("SELECT * FROM VLset63"));
    q.open();
    Settings s;
    if (q.isEmpty())
        return s;
    const RowReader r(q);
    s.autostart = r.yes("autostart", s.autostart);
    s.minimized = r.yes("minimized", s.minimized);
    s.soundon = r.text("soundon", s.soundon);
    s.wavesound = r.text("wavesound", s.wavesound);
    s.breakline = r.yes("breakline", s.breakline);
    s.formatbar = r.yes("formatbar", s.formatbar);
    s.fontname = r.text("fontname", s.fontname);
    s.fontcolor = r.text("fontcolor", s.fontcolor);
    s.fontsize = r.number("fontsize", s.fontsize);
    s.backcolor = r.text("backcolor", s.backcolor);
    s.timecheck = r.yes("timecheck", s.timecheck);
    for (int c = 0; c < Settings::ColourCount; ++c)
        s.colours[c] = r.text(kColourColumns[c], s.colours[c]);
    // The patterns are used as stored: an empty pattern gives an empty sample.
    s.dataShot = r.optionalText("DataShot");
    s.dataYear = r.optionalText("DataYear");
    s.dataShotIndex = r.number("DataShotIndex", s.dataShotIndex);
    s.dataYearIndex = r.number("DataYearIndex", s.dataYearIndex);
    s.winWidth = r.number("WinWidth", s.winWidth);
    s.winHeight = r.number("WinHeight", s.winHeight);
    s.winStato = r.text("WinStato", s.winStato);
    s.psw = r.optionalText("psw");
    s.blocco = r.yes("blocco", s.blocco);
    s.showcale = r.yes("showcale", s.showcale);
    s.startab = r.text("startab", s.startab);
    s.futuroFlag = r.logical("futuro_flag", s.futuroFlag);
    s.futuroDays = clampFutureDays(r.number("futuro_days", s.futuroDays));
    s.scalaIndex = r.number("scala_index", s.scalaIndex);
    s.ampm = r.logical("ampm", s.ampm);
    s.themeName = r.text("theme_name", s.themeName);
    for (int t = 0; t < Settings::TabCount; ++t)
        s.tabVisible[t] = r.logical(kTabColumns[t], s.tabVisible[t]);
    s.centralino = r.logical("centralino", s.centralino);
    s.charset = r.number("charset", s.charset);
    s.gridmode = r.logical("gridmode", s.gridmode);
    s.hidetips = r.logical("hidetips", s.hidetips);
    s.migrationinfo = r.logical("migrationinfo", s.migrationinfo);
    s.solalettura = r.logical("solalettura", s.solalettura);
    s.memGroupContact = r.optionalText("mem_group_contact");
    s.memGroupNote = r.optionalText("mem_group_note");
    s.memGroupList = r.optionalText("mem_group_list");
    return s;
}

namespace {
// Column values of one statement, in the order they are written.
using Columns = QList<QPair<QString, QVariant>>;

void bind(Query &q, const Columns &cols)
{
    for (const auto &[name, value] : cols) {
        if (value.metaType().id() == QMetaType::QString)
            q.setText(name, value.toString());
        else
            q.setInt(name, value.toLongLong());
    }
}

// "UPDATE VLset63" / "SET a = :a," / "    b = :b" ...: one row, no WHERE.
void update(Database &db, const Columns &cols)
{
    Query q(db);
    q.add(QStringLiteral("UPDATE VLset63"));
    for (int i = 0; i < cols.size(); ++i)
        q.add(QStringLiteral("%1 %2 = :%2%3")
                  .arg(i == 0 ? QStringLiteral("SET") : QStringLiteral("   "), cols[i].first,
                       i + 1 < cols.size() ? QStringLiteral(",") : QString()));
    bind(q, cols);
    q.exec();
}

// The main switches, as SaveSettings writes them.
Columns mainSwitches(const Settings &s)
{
    return {{"autostart", yn(s.autostart)},  {"minimized", yn(s.minimized)}, {"soundon", s.soundon},
            {"wavesound", s.wavesound},      {"breakline", yn(s.breakline)}, {"formatbar", yn(s.formatbar)},
            {"timecheck", yn(s.timecheck)},  {"DataShot", s.dataShot},       {"DataYear", s.dataYear},
            {"DataShotIndex", s.dataShotIndex}, {"DataYearIndex", s.dataYearIndex}, {"psw", s.psw},
            {"blocco", yn(s.blocco)},        {"showcale", yn(s.showcale)},   {"startab", s.startab}};
}

Columns editorColumns(const Settings &s)
{
    return {{"fontname", s.fontname}, {"fontcolor", s.fontcolor}, {"fontsize", s.fontsize},
            {"backcolor", s.backcolor}};
}

Columns colourColumns(const Settings &s)
{
    Columns cols;
    for (int c = 0; c < Settings::ColourCount; ++c)
        cols.append({QString::fromLatin1(kColourColumns[c]), s.colours[c]});
    return cols;
}

Columns windowColumns(int width, int height, const QString &state)
{
    return {{"WinWidth", width}, {"WinHeight", height}, {"WinStato", state}};
}
} // namespace

void SettingsStore::insertDefaults()
{
    // The 31 columns of the table as first created; the columns added by
    // the upgrade steps get their values there.
    const Settings d;
    const Columns cols = mainSwitches(d) + editorColumns(d) + colourColumns(d)
                         + windowColumns(d.winWidth, d.winHeight, d.winStato);
    QStringList names, params;
    for (const auto &c : cols) {
        names << c.first;
        params << QLatin1Char(':') + c.first;
    }
    Query q(m_db);
    q.add(QStringLiteral("INSERT INTO VLset63"));
    q.add(QStringLiteral("(%1)").arg(names.join(QStringLiteral(", "))));
    q.add(QStringLiteral("VALUES (%1)").arg(params.join(QStringLiteral(", "))));
    bind(q, cols);
    q.exec();
}

void SettingsStore::saveSettings(const Settings &s) { update(m_db, mainSwitches(s)); }
void SettingsStore::saveSectionColours(const Settings &s) { update(m_db, colourColumns(s)); }

void SettingsStore::saveEditorSettings(const Settings &s)
{
    Columns cols = editorColumns(s);
    cols.insert(3, {"charset", s.charset});
    update(m_db, cols);
}

void SettingsStore::saveWindow(int width, int height, const QString &state)
{
    update(m_db, windowColumns(width, height, state));
}

void SettingsStore::writeValue(const QString &column, const QVariant &value)
{
    const QString col = settingsColumnName(column);
    if (col.isEmpty())
        throw DbError(QStringLiteral("Colonna sconosciuta nelle opzioni: %1").arg(column));
    update(m_db, {{col, value}});
}

void SettingsStore::writeBool(const QString &column, bool value) { writeValue(column, QVariant(value ? 1 : 0)); }
void SettingsStore::writeInt(const QString &column, int value) { writeValue(column, QVariant(value)); }
void SettingsStore::writeText(const QString &column, const QString &value) { writeValue(column, QVariant(value)); }

int SettingsStore::writeFutureDays(int days)
{
    const int v = clampFutureDays(days);
    writeInt(QStringLiteral("futuro_days"), v);
    return v;
}

void SettingsStore::writeMemGroup(QChar section, const QString &filter)
{
    switch (section.toUpper().unicode()) {
    case 'C': writeText(QStringLiteral("mem_group_contact"), filter); break;
    case 'N': writeText(QStringLiteral("mem_group_note"), filter); break;
    case 'L': writeText(QStringLiteral("mem_group_list"), filter); break;
    default: throw DbError(QStringLiteral("Sezione di gruppo sconosciuta: %1").arg(section));
    }
}

} // namespace vk
