/*
 * Holds the state the shell's parts share: the open archive, the settings read from its database,
 * the clock, the agenda date, the colours, the grid look and the dialog scale. readSettings()
 * fills both the typed settings record and a raw row map whose keys are lower-case column names,
 * and the setting*() readers look columns up case-insensitively in that map, falling back when a
 * column is missing or NULL. Most setters ignore input that is invalid or unchanged and only then
 * emit their signal.
 */
#include "shell/AppState.h"

#include "appearance/TextContrast.h"
#include "platform/Clock.h"
#include "store/Archive.h"
#include "store/Database.h"
#include "store/Query.h"

namespace vk {

AppState::AppState() : m_clock(&SystemClock::instance()), m_agendaDate(m_clock->today()) {}

void AppState::setClock(const Clock &clock)
{
    m_clock = &clock;
    // The agenda date goes back to the new clock's today without agendaDateChanged.
    m_agendaDate = clock.today();
}

AppState::~AppState()
{
    m_archive.reset();
}

Database *AppState::database() const
{
    return m_archive ? &m_archive->database() : nullptr;
}

void AppState::setArchive(std::unique_ptr<Archive> archive)
{
    m_archive = std::move(archive);
}

SettingsStore AppState::settingsStore() const
{
    Q_ASSERT(m_archive);
    return SettingsStore(m_archive->database());
}

void AppState::readSettings()
{
    // With no archive, the settings and the row from the last read stay as they were.
    if (!m_archive)
        return;
    m_settings = SettingsStore(m_archive->database()).load();
    Query q(m_archive->database());
    q.setSql(QStringLiteral("SELECT * FROM VLset63"));
    q.open();
    // The row is cleared even when the table is empty, so every lookup then returns its fallback.
    m_row.clear();
    if (!q.isEmpty())
        for (const QString &f : q.fieldNames())
            m_row.insert(f.toLower(), q.value(f));
}

QString AppState::setting(const QString &column, const QString &fallback) const
{
    const QVariant v = m_row.value(column.toLower());
    if (!v.isValid() || v.isNull())
        return fallback;
    return Query::toText(v);
}

bool AppState::settingFlag(const QString &column, bool fallback) const
{
    const QVariant v = m_row.value(column.toLower());
    if (!v.isValid() || v.isNull())
        return fallback;
    const QString t = Query::toText(v);
    // Only "Y", "1" and "true" in any case count; "y", "yes" and "N" all give false.
    return t == QLatin1String("Y") || t == QLatin1String("1") || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

qint64 AppState::settingInt(const QString &column, qint64 fallback) const
{
    bool ok = false;
    const qint64 v = setting(column).toLongLong(&ok);
    // Text that is not a whole number, such as "" or "12a", gives the fallback.
    return ok ? v : fallback;
}

void AppState::setAgendaDate(const QDate &date)
{
    // An invalid date or the current one changes nothing and sends no signal.
    if (!date.isValid() || date == m_agendaDate)
        return;
    m_agendaDate = date;
    emit agendaDateChanged(date);
}

void AppState::setColours(const SectionColours &colours)
{
    m_colours = colours;
    emit sectionColoursChanged();
}

void AppState::setCurrentSection(int index)
{
    // An index outside the section range is ignored; a valid one is announced even when it is
    // already current.
    if (index < 0 || index >= SectionColours::Count)
        return;
    m_currentSection = index;
    emit currentSectionChanged(index);
}

void AppState::setGridStyle(GridStyle style)
{
    if (m_gridTheme.style == style)
        return;
    m_gridTheme.style = style;
    emit gridLookChanged();
}

void AppState::setGridColours(const GridTheme &theme)
{
    // The whole theme is copied over, so the style is saved first and put back.
    const GridStyle style = m_gridTheme.style;
    m_gridTheme = theme;
    m_gridTheme.style = style;
}

QColor AppState::textOn(const QColor &background) const
{
    return readableTextColour(background, tabFontColor);
}

void AppState::setDialogScale(int percent)
{
    // Out-of-range values are clamped first, e.g. 200 becomes 150, and the signal is sent only
    // when the clamped value differs.
    percent = qBound(100, percent, 150);
    if (percent == m_dialogScale)
        return;
    m_dialogScale = percent;
    emit dialogScaleChanged(percent);
}

void AppState::setAgendaStale(bool stale)
{
    if (m_agendaStale == stale)
        return;
    m_agendaStale = stale;
    emit agendaStaleChanged(stale);
}

} // namespace vk
