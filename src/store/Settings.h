#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace vk {

class Database;
class DbError;

// The single row of VLset63 as typed values. Switch columns of "Y"/"N" are
// read as booleans ("Y" is on, anything else off); soundon and startab keep
// their codes because an unknown code must leave things as they are.
// A column that does not exist yet (an archive before its upgrade) or that
// holds NULL reads as its default.
//
// One table in Settings.cpp lists every column (name, storage, default,
// member) and serves load, save, the defaults, the DROPSET reset and the
// columns added later: a new setting is one member here and one line there.
struct Settings {
    // Section colours in the order of the colour panels.
    enum Colour { Shot, Year, Month, Week, Today, Contact, Notes, Todo, User, ColourCount };
    // Section tabs whose visibility is stored (the options tab always shows).
    enum Tab { TabShot, TabYear, TabMonth, TabWeek, TabToday, TabContacts, TabNotes, TabToDo, TabCount };

    // Every value starts at its column's default (the table in Settings.cpp).
    Settings();

    // One member per column of the table in Settings.cpp (names, storage
    // and defaults are there).
    bool autostart;
    bool minimized;
    QString soundon;            // "Y", "V", "2" or "N"
    QString wavesound;
    bool breakline;
    bool formatbar;
    QString fontname;
    QString fontcolor;
    int fontsize;
    QString backcolor;
    bool timecheck;
    std::array<QString, ColourCount> colours;
    QString dataShot;
    QString dataYear;
    int dataShotIndex;
    int dataYearIndex;
    int winWidth;
    int winHeight;
    QString winStato;
    QString psw;
    bool blocco;
    bool showcale;
    QString startab;            // "0".."8" or "-"
    bool futuroFlag;
    int futuroDays;             // 1..366
    int scalaIndex;
    bool ampm;
    QString themeName;
    std::array<bool, TabCount> tabVisible;
    bool centralino;
    int charset;
    bool gridmode;
    bool hidetips;
    bool migrationinfo;
    bool solalettura;
    QString memGroupContact;
    QString memGroupNote;
    QString memGroupList;

    static std::array<QString, ColourCount> defaultColours();
    // Column names of the nine colours ("ShotColor" ... "UserColor").
    static QString colourColumn(Colour c);
    // Column names of the tab visibilities ("TabShotVisible" ...).
    static QString tabColumn(Tab t);

    // The soundon code as the two alarm boxes: false when the code is unknown
    // (the boxes then stay as they are).
    bool soundBoxes(bool &sound, bool &visual) const;
    // The code written for the two alarm boxes.
    static QString soundCode(bool sound, bool visual);

    // The last group filter of a section: 'C', 'N' or 'L'.
    QString memGroup(QChar section) const;

    bool operator==(const Settings &) const = default;
};

// Reading and writing the settings row. Every value reaches SQL as a bound
// parameter; column names come only from the program's own list.
class SettingsStore {
public:
    explicit SettingsStore(Database &db) : m_db(db) {}

    // Reads the row. Missing columns and NULLs read as defaults.
    Settings load();
    // The stored password (a hash, or the plain text of an older archive)
    // alone, without reading the row whole.
    QString storedPassword();

    // The insert of the row with every default, run when the table is created.
    void insertDefaults();
    // The columns of the table that the archive lacks (settings added after
    // the upgrade steps), added with their defaults.
    void addMissingColumns();

    // Every column name, in table order.
    static QStringList columnNames();

    // The main switches: autostart, minimized, soundon, wavesound, breakline,
    // formatbar, timecheck, date patterns and their positions, psw, blocco,
    // showcale and startab.
    void saveSettings(const Settings &s);
    // The nine section colours.
    void saveSectionColours(const Settings &s);
    // Editor font name, colour, size, character set and background.
    void saveEditorSettings(const Settings &s);
    // Window size and state.
    void saveWindow(int width, int height, const QString &state);

    // Typed single-column setters: the member names the column, the table
    // says how it is stored. store.set(&Settings::hidetips, true).
    void set(bool Settings::*field, bool value);
    void set(int Settings::*field, int value);
    void set(QString Settings::*field, const QString &value);
    // The eight tab visibilities at once.
    void setTabVisibility(const std::array<bool, Settings::TabCount> &visible);

    // Single-column writers by name, for tools and tests. The column must be
    // one of VLset63; an unknown name throws DbError.
    void writeBool(const QString &column, bool value);
    void writeInt(const QString &column, int value);
    void writeText(const QString &column, const QString &value);

    // futuro_days, clamped to 1..366; returns the value stored.
    int writeFutureDays(int days);
    // The remembered group filter of a section ('C', 'N' or 'L').
    void writeMemGroup(QChar section, const QString &filter);

private:
    void writeValue(const QString &column, const QVariant &value);
    Database &m_db;
};

// Limits of futuro_days.
inline constexpr int FutureDaysMin = 1;
inline constexpr int FutureDaysMax = 366;
int clampFutureDays(int days);

// The box text when the settings cannot be read:
// "Errore di tipo: DbError, Messaggio: ...".
QString settingsErrorText(const DbError &e);

} // namespace vk
