#pragma once

#include <QString>

#include <array>

namespace vk {

class Database;
class DbError;

// The single row of VLset63 as typed values. Switch columns of "Y"/"N" are
// read as booleans ("Y" is on, anything else off); soundon and startab keep
// their codes because an unknown code must leave things as they are.
// A column that does not exist yet (an archive before its upgrade) or that
// holds NULL reads as its default.
struct Settings {
    // Section colours in the order of the colour panels.
    enum Colour { Shot, Year, Month, Week, Today, Contact, Notes, Todo, User, ColourCount };
    // Section tabs whose visibility is stored (the options tab always shows).
    enum Tab { TabShot, TabYear, TabMonth, TabWeek, TabToday, TabContacts, TabNotes, TabToDo, TabCount };

    bool autostart = false;
    bool minimized = false;
    QString soundon = QStringLiteral("Y");       // "Y", "V", "2" or "N"
    QString wavesound = QStringLiteral("mailbeep");
    bool breakline = true;
    bool formatbar = false;
    QString fontname = QStringLiteral("Fixedsys");
    QString fontcolor = QStringLiteral("clBlack");
    int fontsize = 8;
    QString backcolor = QStringLiteral("clWhite");
    bool timecheck = true;
    std::array<QString, ColourCount> colours = defaultColours();
    QString dataShot = QStringLiteral("dddd d mmmm yyyy");
    QString dataYear = QStringLiteral("d mmmm");
    int dataShotIndex = 3;
    int dataYearIndex = 0;
    int winWidth = 670;
    int winHeight = 592;
    QString winStato = QStringLiteral("wsNormal");
    QString psw;
    bool blocco = true;
    bool showcale = true;
    QString startab = QStringLiteral("4");      // "0".."8" or "-"
    bool futuroFlag = false;
    int futuroDays = 5;                         // 1..366
    int scalaIndex = 0;
    bool ampm = false;
    QString themeName = QStringLiteral("default");
    std::array<bool, TabCount> tabVisible = {true, true, true, true, true, true, true, true};
    bool centralino = false;
    int charset = 0;
    bool gridmode = false;
    bool hidetips = false;
    bool migrationinfo = false;
    bool solalettura = false;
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

    // The insert of the row with every default, run when the table is created.
    void insertDefaults();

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

    // Single-column writers. The column must be one of VLset63; an unknown
    // name throws DbError.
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
