#pragma once

#include "appearance/GridTheme.h"
#include "appearance/SectionColours.h"
#include "platform/Regional.h"
#include "store/Settings.h"

#include <QDate>
#include <QHash>
#include <QVariant>
#include <QObject>
#include <QString>
#include <memory>

namespace vk {

class Archive;
class Clock;
class Database;

// Flags of the running main window that the shell and its parts share.
struct ShellFlags {
    bool windowMinimized = true;      // not come forward yet, or minimised
    bool firstShowPending = true;     // the first-appearance routine has not run
    bool restoreReady = true;         // false only during the first appearance
    bool startupFinished = false;     // every start-up step has run
    bool screenLocked = false;        // the lock screen is up
};

// The state every part of the organizer shares, owned by the shell (the main
// window): the archive, the settings row, the agenda date, the section
// colours and the flags. Parts reach it through their Shell (shell.state()).
// Changes that others react to are announced by signals.
class AppState : public QObject {
    Q_OBJECT
public:
    AppState();
    ~AppState() override;

    // Folders: program folder (of the executable) and work folder (of the
    // archive), both without trailing separator.
    QString programFolder;
    QString workFolder;

    // The archive (open for the whole run) and its database.
    Archive *archive() const { return m_archive.get(); }
    Database *database() const;
    void setArchive(std::unique_ptr<Archive> archive);

    // The settings row as last read (LoadSettings reads it again after
    // every change); writers go through settingsStore() and then read the
    // row again, here or through Shell::reloadSettings() when every part
    // must apply it.
    const Settings &settings() const { return m_settings; }
    SettingsStore settingsStore() const;
    // Reads the row again (throws DbError); announces nothing by itself.
    void readSettings();
    // The raw row by column name, as last read ("" / fallback when the
    // column is missing or NULL); for columns the typed record lacks.
    QString setting(const QString &column, const QString &fallback = QString()) const;
    bool settingFlag(const QString &column, bool fallback = false) const; // "Y", 1 or true
    qint64 settingInt(const QString &column, qint64 fallback = 0) const;

    // The date of the day agenda: default date of new appointments.
    QDate agendaDate() const { return m_agendaDate; }
    // Where every part reads "today" and "now": the system clock, or the
    // clock the window was given (tests); set before the start-up steps.
    const Clock &clock() const { return *m_clock; }
    void setClock(const Clock &clock);
    // The display convention of dates, times and names (the system's, or
    // the one the window was given).
    const Regional &regional() const { return *m_regional; }
    void setRegional(const Regional &regional) { m_regional = &regional; }
    void setAgendaDate(const QDate &date);

    // Section colours and the current colour (of the active section). The
    // sections' indices in tab order are the colours' places (ColourSlot).
    const SectionColours &colours() const { return m_colours; }
    void setColours(const SectionColours &colours);
    QColor sectionColor(int index) const { return m_colours.color(index); }
    QColor sectionColor(ColourSlot slot) const { return m_colours.color(slot); }
    int currentSection() const { return m_currentSection; }
    QColor currentColor() const { return m_colours.color(m_currentSection); }
    void setCurrentSection(int index);
    // Font colour of the tabs (theme); used on coloured panels.
    QColor tabFontColor = Qt::black;
    // Font colour of the title strip's caption (theme).
    QColor titleFontColor = Qt::black;
    // Theme flags of the section-colour squares of the menus: outlined in
    // black, and filled with the standard colours instead of the current ones.
    bool ledBorder = true;
    bool ledDefaultColours = true;

    // The look of the list grids: the theme's colours, and its style, the
    // options' choice or the theme's; every grid repaints on gridLookChanged().
    const GridTheme &gridTheme() const { return m_gridTheme; }
    // The theme's colours (the style stays as it is); announces nothing by
    // itself.
    void setGridColours(const GridTheme &theme);
    GridStyle gridStyle() const { return m_gridTheme.style; }
    void setGridStyle(GridStyle style);
    // The colour to write with on a section colour: the tab font colour, or
    // white/black where that would not read (readableTextColour()).
    QColor textOn(const QColor &background) const;

    // Dialog scale in percent (100 to 150).
    int dialogScale() const { return m_dialogScale; }
    void setDialogScale(int percent);

    // An appointment list was reloaded since the day agenda was last read.
    bool agendaStale() const { return m_agendaStale; }
    void setAgendaStale(bool stale = true);

    ShellFlags flags;

    // Rows of the day agenda at its last read (set by the day agenda).
    int agendaRowCount = 0;
    // Report of the archive creation at this start ("" when nothing was
    // created); shown once at the first appearance.
    QString creationReport;

    // Command line of this run (without the program name).
    QStringList arguments;

signals:
    void agendaDateChanged(const QDate &date);
    void settingsReloaded();         // LoadSettings has run
    void sectionColoursChanged();
    void currentSectionChanged(int index);
    void agendaStaleChanged(bool stale);
    void dialogScaleChanged(int percent);
    void gridLookChanged();

private:
    std::unique_ptr<Archive> m_archive;
    Settings m_settings;
    QHash<QString, QVariant> m_row; // column name in lower case -> value
    const Clock *m_clock;
    const Regional *m_regional = &Regional::system();
    QDate m_agendaDate;
    SectionColours m_colours = SectionColours::standard();
    GridTheme m_gridTheme;
    int m_currentSection = int(ColourSlot::Agenda);
    int m_dialogScale = 100;
    bool m_agendaStale = false;
};

} // namespace vk
