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

void SettingsStore::insertDefaults()
{
    const Settings d;
    Query q(m_db);
    q.add(QStringLiteral("INSERT INTO VLset63"));
    q.add(QStringLiteral("( autostart, minimized, soundon, wavesound, breakline, formatbar, fontname, "
                         "fontcolor, fontsize, backcolor, timecheck,"));
    q.add(QStringLiteral("ShotColor, YearColor, MonthColor, WeekColor, TodayColor, ContactColor, NotesColor, "
                         "TodoColor, UserColor, DataShot, DataYear, DataShotIndex, DataYearIndex, WinWidth, "
                         "WinHeight, WinStato, psw, blocco, showcale, startab)"));
    q.add(QStringLiteral("VALUES (:autostart, :minimized, :soundon, :wavesound, :breakline, :formatbar, "
                         ":fontname, :fontcolor, :fontsize, :backcolor, :timecheck,"));
    q.add(QStringLiteral(":ShotColor, :YearColor, :MonthColor, :WeekColor, :TodayColor, :ContactColor, "
                         ":NotesColor, :TodoColor, :UserColor, :DataShot, :DataYear, :DataShotIndex, "
                         ":DataYearIndex, :WinWidth, :WinHeight, :WinStato, :psw, :blocco, :showcale, :startab)"));
    q.setText("autostart", yn(d.autostart));
    q.setText("minimized", yn(d.minimized));
    q.setText("soundon", d.soundon);
    q.setText("wavesound", d.wavesound);
    q.setText("breakline", yn(d.breakline));
    q.setText("formatbar", yn(d.formatbar));
    q.setText("fontname", d.fontname);
    q.setText("fontcolor", d.fontcolor);
    q.setInt("fontsize", d.fontsize);
    q.setText("backcolor", d.backcolor);
    q.setText("timecheck", yn(d.timecheck));
    for (int c = 0; c < Settings::ColourCount; ++c)
        q.setText(QString::fromLatin1(kColourColumns[c]), d.colours[c]);
    q.setText("DataShot", d.dataShot);
    q.setText("DataYear", d.dataYear);
    q.setInt("DataShotIndex", d.dataShotIndex);
    q.setInt("DataYearIndex", d.dataYearIndex);
    q.setInt("WinWidth", d.winWidth);
    q.setInt("WinHeight", d.winHeight);
    q.setText("WinStato", d.winStato);
    q.setText("psw", d.psw);
    q.setText("blocco", yn(d.blocco));
    q.setText("showcale", yn(d.showcale));
    q.setText("startab", d.startab);
    q.exec();
}

void SettingsStore::saveSettings(const Settings &s)
{
    Query q(m_db);
    q.add(QStringLiteral("UPDATE VLset63"));
    q.add(QStringLiteral("SET autostart = :autostart,"));
    q.add(QStringLiteral("    minimized = :minimized,"));
    q.add(QStringLiteral("    soundon   = :soundon,"));
    q.add(QStringLiteral("    wavesound = :wavesound,"));
    q.add(QStringLiteral("    breakline = :breakline,"));
    q.add(QStringLiteral("    formatbar = :formatbar,"));
    q.add(QStringLiteral("    timecheck = :timecheck,"));
    q.add(QStringLiteral("    DataShot  = :DataShot,"));
    q.add(QStringLiteral("    DataYear  = :DataYear,"));
    q.add(QStringLiteral("    DataShotIndex  = :DataShotIndex,"));
    q.add(QStringLiteral("    DataYearIndex  = :DataYearIndex,"));
    q.add(QStringLiteral("    psw       = :psw,"));
    q.add(QStringLiteral("    blocco    = :blocco,"));
    q.add(QStringLiteral("    showcale    = :showcale,"));
    q.add(QStringLiteral("    startab     = :startab"));
    q.setText("autostart", yn(s.autostart));
    q.setText("minimized", yn(s.minimized));
    q.setText("soundon", s.soundon);
    q.setText("wavesound", s.wavesound);
    q.setText("breakline", yn(s.breakline));
    q.setText("formatbar", yn(s.formatbar));
    q.setText("timecheck", yn(s.timecheck));
    q.setText("DataShot", s.dataShot);
    q.setText("DataYear", s.dataYear);
    q.setInt("DataShotIndex", s.dataShotIndex);
    q.setInt("DataYearIndex", s.dataYearIndex);
    q.setText("psw", s.psw);
    q.setText("blocco", yn(s.blocco));
    q.setText("showcale", yn(s.showcale));
    q.setText("startab", s.startab);
    q.exec();
}

void SettingsStore::saveSectionColours(const Settings &s)
{
    Query q(m_db);
    q.add(QStringLiteral("UPDATE VLset63"));
    for (int c = 0; c < Settings::ColourCount; ++c) {
        const QString col = QString::fromLatin1(kColourColumns[c]);
        q.add(QStringLiteral("%1 %2 = :%2%3")
                  .arg(c == 0 ? QStringLiteral("SET") : QStringLiteral("   "), col,
                       c + 1 < Settings::ColourCount ? QStringLiteral(",") : QString()));
        q.setText(col, s.colours[c]);
    }
    q.exec();
}

void SettingsStore::saveEditorSettings(const Settings &s)
{
    Query q(m_db);
    q.add(QStringLiteral("UPDATE VLset63"));
    q.add(QStringLiteral("SET fontname  = :fontname,"));
    q.add(QStringLiteral("    fontcolor = :fontcolor,"));
    q.add(QStringLiteral("    fontsize  = :fontsize,"));
    q.add(QStringLiteral("    charset  = :charset,"));
    q.add(QStringLiteral("    backcolor = :backcolor"));
    q.setText("fontname", s.fontname);
    q.setText("fontcolor", s.fontcolor);
    q.setInt("fontsize", s.fontsize);
    q.setInt("charset", s.charset);
    q.setText("backcolor", s.backcolor);
    q.exec();
}

void SettingsStore::saveWindow(int width, int height, const QString &state)
{
    Query q(m_db);
    q.add(QStringLiteral("UPDATE VLset63"));
    q.add(QStringLiteral("SET WinWidth = :WinWidth, WinHeight = :WinHeight, WinStato = :WinStato"));
    q.setInt("WinWidth", width);
    q.setInt("WinHeight", height);
    q.setText("WinStato", state);
    q.exec();
}

void SettingsStore::writeValue(const QString &column, const QVariant &value)
{
    const QString col = settingsColumnName(column);
    if (col.isEmpty())
        throw DbError(QStringLiteral("Colonna sconosciuta nelle opzioni: %1").arg(column));
    Query q(m_db);
    q.add(QStringLiteral("UPDATE VLset63"));
    q.add(QStringLiteral("SET %1 = :%1").arg(col));
    if (value.metaType().id() == QMetaType::QString)
        q.setText(col, value.toString());
    else
        q.setInt(col, value.toLongLong());
    q.exec();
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
