/*
 * Holds the state the application's parts share: the database with its open settings query, the
 * agenda date, the section colours, the current section, the dialog scale and the stale flag. The
 * setters for the date, the scale and the stale flag emit only on a real change; the colour and
 * section setters always emit. current() reaches the last AppState constructed.
 */
#include "app/AppState.h"

#include "store/Database.h"
#include "store/Query.h"

namespace vk {

namespace {
// Set by each constructor; a destructor clears it only while it still points at that instance.
AppState *g_current = nullptr;
}

AppState::AppState() : m_agendaDate(QDate::currentDate())
{
    g_current = this;
}

AppState::~AppState()
{
    // The settings query was built on *m_db, so it goes before the database does; setDatabase
    // keeps the same order.
    m_settings.reset();
    m_db.reset();
    if (g_current == this)
        g_current = nullptr;
}

AppState *AppState::current() { return g_current; }

void AppState::setDatabase(std::unique_ptr<Database> db)
{
    m_settings.reset();
    m_db = std::move(db);
    if (m_db)
        m_settings = std::make_unique<Query>(*m_db);
}

Query &AppState::settings()
{
    Q_ASSERT(m_settings);
    return *m_settings;
}

void AppState::reopenSettings()
{
    if (!m_settings)
        return;
    m_settings->close();
    m_settings->setSql(QStringLiteral("SELECT * FROM VLset63"));
    m_settings->open();
}

QString AppState::setting(const QString &column, const QString &fallback) const
{
    // The fallback covers no query, a closed or empty one, a missing column and a null value.
    if (!m_settings || !m_settings->isOpen() || m_settings->isEmpty() || !m_settings->hasField(column))
        return fallback;
    if (m_settings->isNull(column))
        return fallback;
    return m_settings->text(column);
}

bool AppState::settingFlag(const QString &column, bool fallback) const
{
    if (!m_settings || !m_settings->isOpen() || m_settings->isEmpty() || !m_settings->hasField(column)
        || m_settings->isNull(column))
        return fallback;
    const QString t = m_settings->text(column);
    // Only "Y", "1" or "true" in any case count as true, so "N" or "yes" give false.
    return t == QLatin1String("Y") || t == QLatin1String("1") || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

qint64 AppState::settingInt(const QString &column, qint64 fallback) const
{
    bool ok = false;
    // A text that is not a whole number, such as "12a", gives the fallback.
    const qint64 v = setting(column).toLongLong(&ok);
    return ok ? v : fallback;
}

void AppState::setAgendaDate(const QDate &date)
{
    // An invalid date or the date already held changes nothing and emits nothing.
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
    // An index outside 0 to SectionTotal-1 is ignored.
    if (index < 0 || index >= SectionTotal)
        return;
    m_currentSection = index;
    emit currentSectionChanged(index);
}

void AppState::setDialogScale(int percent)
{
    // The scale is clamped to 100–150 before the comparison: 180 becomes 150, 90 becomes 100, and
    // a clamped value equal to the current scale emits nothing.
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
