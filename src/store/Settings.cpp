/*
 * Maps the single row of the VLset63 table to the typed members of Settings through one table,
 * kColumns, which gives each column's name, storage kind, save groups, member accessor and
 * default. Loading walks that table: it reads each column, falling back to the default when the
 * column is missing or NULL, and assigns the value to its member. Saving picks the columns of one
 * group bit, turns each member into its stored form and writes them in one UPDATE with bound
 * parameters. The same table builds the first INSERT, the ALTER TABLE statements for columns an
 * archive lacks, and the single-column setters, which find their column by comparing member
 * addresses on a probe Settings.
 */
#include "store/Settings.h"
#include "store/RowView.h"

#include "store/Database.h"
#include "store/DbError.h"
#include "store/Query.h"
#include "store/SchemaUpgrade.h"

#include <variant>

namespace vk {

namespace {
// How a column keeps its value.
enum class Storage {
    YesNo,    // "Y" / "N" text, read as a switch ("Y" on)
    Logical,  // 1 / 0
    Number,   // an integer
    Text,     // a text; NULL reads as the default
    AsStored, // a text; NULL reads as empty (patterns, password, group filters)
};

// The groups the writers of several columns at once serve.
enum Group : unsigned {
    None = 0,
    Main = 1,     // SaveSettings
    Editor = 2,   // the notes editor
    Colours = 4,  // the nine section colours
    Window = 8,   // size and state
    First = 16,   // in the table as first created (its insert holds them)
};

using BoolRef = bool &(*)(Settings &);
using IntRef = int &(*)(Settings &);
using TextRef = QString &(*)(Settings &);

// One row of kColumns. The storage kind must agree with the member's type: YesNo and Logical need
// a bool member, Number an int, and Text or AsStored a QString. Otherwise member() fails with
// std::bad_variant_access when the value is stored.
struct Column {
    const char *name;
    Storage storage;
    // A bit set of Group values. A column with None is written only by the single-column setters,
    // by addMissingColumns or by setTabVisibility.
    unsigned groups;
    // Which alternative is held follows the member's type, so the stored kind of C++ value is
    // fixed by the FIELD line.
    std::variant<BoolRef, IntRef, TextRef> field;
    // Converted into the member by assign(), so its QVariant type only needs to convert cleanly:
    // false for a bool, 8 for fontsize, a QString for text.
    QVariant fallback; // the default
};

// The unary + turns the captureless lambda into a plain function pointer. Its deduced auto& return
// type makes it a BoolRef, IntRef or TextRef, which the variant then holds.
#define FIELD(member) +[](Settings &s) -> auto & { return s.member; }

// Every column of VLset63: a new setting is one line here (and its member
// in Settings); an archive without the column gets it, with its default, at
// the next opening.
const Column kColumns[] = {
    {"autostart", Storage::YesNo, Main | First, FIELD(autostart), false},
    {"minimized", Storage::YesNo, Main | First, FIELD(minimized), false},
    {"soundon", Storage::Text, Main | First, FIELD(soundon), QStringLiteral("Y")},
    {"wavesound", Storage::Text, Main | First, FIELD(wavesound), QStringLiteral("mailbeep")},
    {"breakline", Storage::YesNo, Main | First, FIELD(breakline), true},
    {"formatbar", Storage::YesNo, Main | First, FIELD(formatbar), false},
    {"fontname", Storage::Text, Editor | First, FIELD(fontname), QStringLiteral("Fixedsys")},
    {"fontcolor", Storage::Text, Editor | First, FIELD(fontcolor), QStringLiteral("clBlack")},
    {"fontsize", Storage::Number, Editor | First, FIELD(fontsize), 8},
    {"backcolor", Storage::Text, Editor | First, FIELD(backcolor), QStringLiteral("clWhite")},
    {"timecheck", Storage::YesNo, Main | First, FIELD(timecheck), true},
    {"ShotColor", Storage::Text, Colours | First, FIELD(colours[Settings::Shot]), QStringLiteral("$00A6A6D2")},
    {"YearColor", Storage::Text, Colours | First, FIELD(colours[Settings::Year]), QStringLiteral("$00A7E3F5")},
    {"MonthColor", Storage::Text, Colours | First, FIELD(colours[Settings::Month]), QStringLiteral("$0058A554")},
    {"WeekColor", Storage::Text, Colours | First, FIELD(colours[Settings::Week]), QStringLiteral("$00BC8F07")},
    {"TodayColor", Storage::Text, Colours | First, FIELD(colours[Settings::Today]), QStringLiteral("$00CE9D9D")},
    {"ContactColor", Storage::Text, Colours | First, FIELD(colours[Settings::Contact]), QStringLiteral("$009A9A4E")},
    {"NotesColor", Storage::Text, Colours | First, FIELD(colours[Settings::Notes]), QStringLiteral("$00AEAEAE")},
    {"TodoColor", Storage::Text, Colours | First, FIELD(colours[Settings::Todo]), QStringLiteral("$00BADCF8")},
    {"UserColor", Storage::Text, Colours | First, FIELD(colours[Settings::User]), QStringLiteral("$0053A9FF")},
    {"DataShot", Storage::AsStored, Main | First, FIELD(dataShot), QStringLiteral("dddd d mmmm yyyy")},
    {"DataYear", Storage::AsStored, Main | First, FIELD(dataYear), QStringLiteral("d mmmm")},
    {"DataShotIndex", Storage::Number, Main | First, FIELD(dataShotIndex), 3},
    {"DataYearIndex", Storage::Number, Main | First, FIELD(dataYearIndex), 0},
    {"WinWidth", Storage::Number, Window | First, FIELD(winWidth), 670},
    {"WinHeight", Storage::Number, Window | First, FIELD(winHeight), 592},
    {"WinStato", Storage::Text, Window | First, FIELD(winStato), QStringLiteral("wsNormal")},
    {"psw", Storage::AsStored, Main | First, FIELD(psw), QString()},
    {"blocco", Storage::YesNo, Main | First, FIELD(blocco), true},
    {"showcale", Storage::YesNo, Main | First, FIELD(showcale), true},
    {"startab", Storage::Text, Main | First, FIELD(startab), QStringLiteral("4")},
    // Added by the upgrade steps (SchemaUpgrade.cpp), and after them.
    {"futuro_flag", Storage::Logical, None, FIELD(futuroFlag), false},
    {"futuro_days", Storage::Number, None, FIELD(futuroDays), 5},
    {"scala_index", Storage::Number, None, FIELD(scalaIndex), 0},
    {"ampm", Storage::Logical, None, FIELD(ampm), false},
    {"theme_name", Storage::Text, None, FIELD(themeName), QStringLiteral("default")},
    {"TabShotVisible", Storage::Logical, None, FIELD(tabVisible[Settings::TabShot]), true},
    {"TabYearVisible", Storage::Logical, None, FIELD(tabVisible[Settings::TabYear]), true},
    {"TabMonthVisible", Storage::Logical, None, FIELD(tabVisible[Settings::TabMonth]), true},
    {"TabWeekVisible", Storage::Logical, None, FIELD(tabVisible[Settings::TabWeek]), true},
    {"TabTodayVisible", Storage::Logical, None, FIELD(tabVisible[Settings::TabToday]), true},
    {"TabContactsVisible", Storage::Logical, None, FIELD(tabVisible[Settings::TabContacts]), true},
    {"TabNotesVisible", Storage::Logical, None, FIELD(tabVisible[Settings::TabNotes]), true},
    {"TabToDoVisible", Storage::Logical, None, FIELD(tabVisible[Settings::TabToDo]), true},
    {"centralino", Storage::Logical, None, FIELD(centralino), false},
    {"charset", Storage::Number, Editor, FIELD(charset), 0},
    {"gridmode", Storage::Logical, None, FIELD(gridmode), false},
    {"hidetips", Storage::Logical, None, FIELD(hidetips), false},
    {"migrationinfo", Storage::Logical, None, FIELD(migrationinfo), false},
    {"solalettura", Storage::Logical, None, FIELD(solalettura), false},
    {"mem_group_contact", Storage::AsStored, None, FIELD(memGroupContact), QString()},
    {"mem_group_note", Storage::AsStored, None, FIELD(memGroupNote), QString()},
    {"mem_group_list", Storage::AsStored, None, FIELD(memGroupList), QString()},
    // The grid style chosen on the options page ("colorate", "coloratissime",
    // "indicatori"); a theme's own style word replaces it when a theme loads.
};

#undef FIELD

// Column names are plain ASCII, so Latin-1 decoding keeps them exact.
QString nameOf(const Column &c) { return QString::fromLatin1(c.name); }

// The column's member in s.
template <typename T> T &member(const Column &c, Settings &s)
{
    // T is chosen by the caller from the storage kind. A column whose accessor has another type
    // throws here rather than reading the wrong member.
    return std::get<T &(*)(Settings &)>(c.field)(s);
}

// Puts a value read or defaulted into the column's member.
void assign(const Column &c, Settings &s, const QVariant &v)
{
    // The member's own type drives the conversion, not the storage kind. For a YesNo column
    // readColumn hands over a bool, and the default is a bool too, so toBool() receives true or
    // false either way.
    std::visit(
        [&](auto ref) {
            auto &m = ref(s);
            using T = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<T, bool>)
                m = v.toBool();
            else if constexpr (std::is_same_v<T, int>)
                m = v.toInt();
            else
                m = v.toString();
        },
        c.field);
}

// The member's value as the column keeps it (bound as text or integer).
QVariant stored(const Column &c, Settings &s)
{
    // Reverse of readColumn. For example, a YesNo member set to true gives the text "Y", a Logical
    // one gives the integer 1, and a Number gives its int. bind() later decides between text and
    // integer from this QVariant's type.
    switch (c.storage) {
    case Storage::YesNo: return member<bool>(c, s) ? QStringLiteral("Y") : QStringLiteral("N");
    case Storage::Logical: return member<bool>(c, s) ? 1 : 0;
    case Storage::Number: return member<int>(c, s);
    case Storage::Text:
    case Storage::AsStored: return member<QString>(c, s);
    }
    // Reached only if storage holds a value outside the enum; the empty QVariant is then bound as
    // an integer.
    return {};
}

// The column's value in the current row of a settings query.
QVariant readColumn(const Column &c, const Query &q)
{
    const QString name = nameOf(c);
    // AsStored columns skip both the presence check and the fallback, so their defaults are used
    // only by the Settings constructor, never on reading a row.
    if (c.storage == Storage::AsStored)
        return q.text(name);
    // An archive that predates a column's upgrade step has no such field, and that case reads as
    // the default just like NULL.
    if (!q.hasField(name) || q.isNull(name))
        return c.fallback;
    switch (c.storage) {
    // Anything but exactly "Y" reads as off, including "y" or an empty text.
    case Storage::YesNo: return q.text(name) == QLatin1String("Y");
    case Storage::Logical: return q.boolean(name);
    case Storage::Number: {
        bool ok = false;
        const int v = q.value(name).toInt(&ok);
        // A text that is not an integer falls back: fontsize holding "abc" gives ok == false, so
        // it reads as 8.
        return ok ? QVariant(v) : c.fallback;
    }
    // Text columns only, because AsStored returned earlier.
    default: return q.text(name);
    }
}

// The column that holds a member of Settings; nullptr when none does.
template <typename T> const Column *columnOf(T Settings::*field)
{
    // Built once and never changed. Only its member addresses matter: probe.*field and the address
    // the accessor returns are the same object exactly when the column points at that member.
    static Settings probe;
    const void *target = &(probe.*field);
    // Linear search over kColumns. For &Settings::hidetips, only the BoolRef column whose lambda
    // returns s.hidetips matches, giving "hidetips".
    for (const Column &c : kColumns)
        if (std::holds_alternative<T &(*)(Settings &)>(c.field) && &member<T>(c, probe) == target)
            return &c;
    return nullptr;
}

// Column values of one statement, in the order they are written.
using Columns = QList<QPair<QString, QVariant>>;

// s is taken by value because member() needs a non-const Settings. Column order follows kColumns,
// which fixes the order of the SET list.
Columns columnsIn(unsigned group, Settings s)
{
    Columns cols;
    for (const Column &c : kColumns)
        if (c.groups & group)
            cols.append({nameOf(c), stored(c, s)});
    return cols;
}

// Only QString values are bound as text. Ints from stored(), and bools passed in as 1 or 0, go
// through toLongLong.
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
    // Without a WHERE clause every row is updated; the table is kept to the one row that
    // insertDefaults writes.
    Query q(db);
    q.add(QStringLiteral("UPDATE VLset63"));
    // For two columns a and b this yields "SET a = :a," and then "    b = :b". The comma is left
    // off the last line, and each parameter is named after its column.
    for (int i = 0; i < cols.size(); ++i)
        q.add(QStringLiteral("%1 %2 = :%2%3")
                  .arg(i == 0 ? QStringLiteral("SET") : QStringLiteral("   "), cols[i].first,
                       i + 1 < cols.size() ? QStringLiteral(",") : QString()));
    bind(q, cols);
    q.exec();
}

// Text and AsStored columns both fall to the default branch and are made CHAR(255).
QString sqlType(Storage storage)
{
    switch (storage) {
    case Storage::YesNo: return QStringLiteral("CHAR(1)");
    case Storage::Logical:
    case Storage::Number: return QStringLiteral("INTEGER");
    default: return QStringLiteral("CHAR(255)");
    }
}

// Only the one column is written. The other members of the fresh Settings are ignored, so a caller
// never needs to pass in the whole row.
template <typename T> void setMember(Database &db, T Settings::*field, const T &value)
{
    const Column *c = columnOf(field);
    // Fires in debug builds; in release the write is dropped silently by the check below.
    Q_ASSERT_X(c, "SettingsStore::set", "a member of Settings without its column in the table");
    if (!c)
        return;
    Settings s;
    s.*field = value;
    update(db, {{nameOf(*c), stored(*c, s)}});
}
} // namespace

// Members start at their defaults because every column is assigned its fallback; a member with no
// column in kColumns is left as its type's default construction gives it.
Settings::Settings()
{
    for (const Column &c : kColumns)
        assign(c, *this, c.fallback);
}

std::array<QString, Settings::ColourCount> Settings::defaultColours()
{
    // Builds a whole default Settings and keeps only the nine colour texts.
    return Settings().colours;
}

QString Settings::colourColumn(Colour c)
{
    // Indexed by the Colour value, so the order must stay that of the enum and the names must
    // match kColumns. c must be below ColourCount.
    static const char *const names[] = {"ShotColor", "YearColor", "MonthColor", "WeekColor", "TodayColor",
                                        "ContactColor", "NotesColor", "TodoColor", "UserColor"};
    return QString::fromLatin1(names[c]);
}

QString Settings::tabColumn(Tab t)
{
    // Indexed by Tab in enum order. t must be below TabCount. setTabVisibility matches these names
    // against kColumns, so they must stay identical.
    static const char *const names[] = {"TabShotVisible", "TabYearVisible", "TabMonthVisible", "TabWeekVisible",
                                        "TabTodayVisible", "TabContactsVisible", "TabNotesVisible", "TabToDoVisible"};
    return QString::fromLatin1(names[t]);
}

// On false, sound and visual are not written, so the caller's boxes keep their state. Codes are
// compared exactly: "y" is unknown.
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

// Inverse of soundBoxes for the four known codes: (true, true) gives "2", (false, true) gives "V".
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
    // The letter is upper-cased first, so 'c' and 'C' both give memGroupContact. Any other letter
    // gives an empty text.
    switch (section.toUpper().unicode()) {
    case 'C': return memGroupContact;
    case 'N': return memGroupNote;
    case 'L': return memGroupList;
    }
    return {};
}

// qBound keeps the value inside 1..366: 0 becomes 1, and 500 becomes 366.
int clampFutureDays(int days) { return qBound(FutureDaysMin, days, FutureDaysMax); }

QString settingsErrorText(const DbError &e)
{
    return QStringLiteral("Errore di tipo: DbError, Messaggio: %1").arg(e.message());
}

// An empty table returns the constructor's defaults untouched; otherwise each column is read from
// the first row.
Settings SettingsStore::load()
{
    Query q(m_db);
    q.setSql(QStringLiteral("SELECT * FROM VLset63"));
    q.open();
    Settings s;
    // No row at all: every setting reads as its default.
    if (q.isEmpty())
        return s;
    for (const Column &c : kColumns)
        assign(c, s, readColumn(c, q));
    // A value put there by another program reads within the range too.
    s.futuroDays = clampFutureDays(s.futuroDays);
    return s;
}

QString SettingsStore::storedPassword()
{
    Query q(m_db);
    q.setSql(QStringLiteral("SELECT psw FROM VLset63 LIMIT 1"));
    QString psw;
    // With no row the lambda never runs and the empty text is returned.
    q.scan([&](const RowView &row) { psw = row.text(0); });
    return psw;
}

QStringList SettingsStore::columnNames()
{
    QStringList names;
    for (const Column &c : kColumns)
        names << nameOf(c);
    return names;
}

void SettingsStore::insertDefaults()
{
    // The columns of the table as first created; the columns added by the
    // upgrade steps get their values there.
    const Columns cols = columnsIn(First, Settings());
    QStringList names, params;
    for (const auto &c : cols) {
        names << c.first;
        // Each parameter is named after its column, as bind() expects: "autostart" pairs with
        // ":autostart".
        params << QLatin1Char(':') + c.first;
    }
    Query q(m_db);
    q.add(QStringLiteral("INSERT INTO VLset63"));
    q.add(QStringLiteral("(%1)").arg(names.join(QStringLiteral(", "))));
    q.add(QStringLiteral("VALUES (%1)").arg(params.join(QStringLiteral(", "))));
    bind(q, cols);
    q.exec();
}

void SettingsStore::addMissingColumns()
{
    // The name check ignores case because the archive may spell existing columns differently.
    const QStringList present = m_db.columns(QStringLiteral("VLset63"));
    Settings defaults;
    for (const Column &c : kColumns) {
        if (present.contains(nameOf(c), Qt::CaseInsensitive))
            continue;
        Query add(m_db);
        add.setSql(QStringLiteral("ALTER TABLE VLset63 ADD COLUMN %1 %2").arg(nameOf(c), sqlType(c.storage)));
        // The column must exist before the UPDATE below can name it.
        add.exec();
        // Without this the existing row would hold NULL in the new column; it gets the stored form
        // of the default instead, such as 5 for futuro_days.
        update(m_db, {{nameOf(c), stored(c, defaults)}});
    }
}

// The Main group: the columns of kColumns marked Main, written in one UPDATE.
void SettingsStore::saveSettings(const Settings &s) { update(m_db, columnsIn(Main, s)); }
void SettingsStore::saveSectionColours(const Settings &s) { update(m_db, columnsIn(Colours, s)); }
// The Editor group holds fontname, fontcolor, fontsize, backcolor and charset.
void SettingsStore::saveEditorSettings(const Settings &s) { update(m_db, columnsIn(Editor, s)); }

void SettingsStore::saveWindow(int width, int height, const QString &state)
{
    // Only the three Window-group members are set, and they are the only columns columnsIn(Window)
    // picks, so the other defaults in s are never written.
    Settings s;
    s.winWidth = width;
    s.winHeight = height;
    s.winStato = state;
    update(m_db, columnsIn(Window, s));
}

void SettingsStore::set(bool Settings::*field, bool value) { setMember(m_db, field, value); }
void SettingsStore::set(int Settings::*field, int value) { setMember(m_db, field, value); }
void SettingsStore::set(QString Settings::*field, const QString &value) { setMember(m_db, field, value); }

void SettingsStore::setTabVisibility(const std::array<bool, Settings::TabCount> &visible)
{
    Settings s;
    s.tabVisible = visible;
    // Built in Tab order, each tab's column is found by name in kColumns; the SET list follows
    // TabShot to TabToDo.
    Columns cols;
    for (int t = 0; t < Settings::TabCount; ++t)
        for (const Column &c : kColumns)
            if (nameOf(c) == Settings::tabColumn(Settings::Tab(t)))
                cols.append({nameOf(c), stored(c, s)});
    update(m_db, cols);
}

void SettingsStore::writeValue(const QString &column, const QVariant &value)
{
    // An empty name from settingsColumnName means the column is refused and nothing is written.
    const QString col = settingsColumnName(column);
    if (col.isEmpty())
        throw DbError(QStringLiteral("Colonna sconosciuta nelle opzioni: %1").arg(column));
    // The value is bound as given, without the table's storage conversion: writeBool binds 1 or 0
    // whatever the column's kind.
    update(m_db, {{col, value}});
}

void SettingsStore::writeBool(const QString &column, bool value) { writeValue(column, QVariant(value ? 1 : 0)); }
void SettingsStore::writeInt(const QString &column, int value) { writeValue(column, QVariant(value)); }
void SettingsStore::writeText(const QString &column, const QString &value) { writeValue(column, QVariant(value)); }

int SettingsStore::writeFutureDays(int days)
{
    // The clamped value is both written and returned, so a caller asking for 0 learns that 1 was
    // stored.
    const int v = clampFutureDays(days);
    set(&Settings::futuroDays, v);
    return v;
}

void SettingsStore::writeMemGroup(QChar section, const QString &filter)
{
    // Upper-cased as in Settings::memGroup, so 'n' and 'N' write the same column. Any other letter
    // throws before anything is written.
    switch (section.toUpper().unicode()) {
    case 'C': set(&Settings::memGroupContact, filter); break;
    case 'N': set(&Settings::memGroupNote, filter); break;
    case 'L': set(&Settings::memGroupList, filter); break;
    default: throw DbError(QStringLiteral("Sezione di gruppo sconosciuta: %1").arg(section));
    }
}

} // namespace vk
