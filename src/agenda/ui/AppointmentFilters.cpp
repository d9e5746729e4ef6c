/*
 * Adds the search row and the kind's month or weekday filter combos to a toolbar row, builds the
 * optional date-period bar, and turns their state into a SectionFilter. addTo must run before
 * buildPeriodBar, because the bar places the automatic-search checkbox that addTo creates, and
 * filter() and showAll use the search row from addTo. The combo and period pointers stay null when
 * the kind lacks them or the bar is never built, and each method tests them before use.
 */
#include "agenda/ui/AppointmentFilters.h"

#include "platform/Clock.h"
#include "platform/Regional.h"
#include "platform/ui/DateEditWidth.h"
#include "shell/AppState.h"
#include "shell/ui/SearchRow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>

namespace vk {

namespace {
// Appended after the names in every filter combo; its index, 12 for months and 7 for weekdays,
// means no filter.
const QString AllText = QStringLiteral("Tutti");
} // namespace

AppointmentFilters::AppointmentFilters(AppState &state, Kind kind, QObject *parent)
    : QObject(parent), m_state(state), m_kind(kind)
{
}

void AppointmentFilters::addTo(QHBoxLayout *row, QWidget *bar)
{
    const KindInfo &k = kindInfo(m_kind);
    // The search kind combo lists "Descrizione" at index 0 and "Note" at index 1; filter() maps
    // index 1 to the notes field and any other index to the description.
    m_search = new SearchRow({k.findEdit, k.findKindCombo, k.clearButton},
                             {QStringLiteral("Descrizione"), QStringLiteral("Note")}, {}, bar);
    m_find = m_search->field();
    m_findKind = m_search->kind();
    row->addWidget(m_search, 1);
    connect(m_search, &SearchRow::edited, this, &AppointmentFilters::searchEdited);
    connect(m_search, &SearchRow::entered, this, &AppointmentFilters::searchEntered);
    connect(m_search, &SearchRow::clearRequested, this, &AppointmentFilters::clearRequested);
    // The automatic search sits at the right of the period (buildPeriodBar).
    if (k.hasAutoSearch)
        m_autoFind = m_search->addAutoSearch(QStringLiteral("CheckBoxAutoFindShot"), false);
    const Regional &r = m_state.regional();
    if (k.hasMonthFilter) {
        QStringList months;
        // Month names come from the regional settings, in order from 1 to 12, so a combo index of
        // m - 1 stands for month m.
        for (int m = 1; m <= 12; ++m)
            months << r.longMonthName(m);
        m_month = filterCombo(row, bar, QStringLiteral("ComboBox_Month"), QStringLiteral("Filtra per mese"), months);
    }
    if (k.hasWeekdayFilter) {
        QStringList days;
        for (int d = 1; d <= 7; ++d)
            days << r.longDayName(d);
        m_weekday = filterCombo(row, bar, QStringLiteral("ComboBox_dayofweek"), QStringLiteral("Filtra per giorno"), days);
    }
}

// The filter of the kind: its names and "Tutti" last, chosen at start.
QComboBox *AppointmentFilters::filterCombo(QHBoxLayout *row, QWidget *bar, const QString &name, const QString &hint,
                                           const QStringList &names)
{
    auto *c = new QComboBox(bar);
    c->setObjectName(name);
    c->setToolTip(hint);
    c->addItems(names);
    c->addItem(AllText);
    // names.size() is the index of "Tutti", so each filter starts unfiltered.
    c->setCurrentIndex(int(names.size()));
    c->setMinimumWidth(c->sizeHint().width());
    connect(c, &QComboBox::currentIndexChanged, this, &AppointmentFilters::filterChanged);
    row->addWidget(c);
    return c;
}

// Both pickers start at today and stay disabled, together with their labels, until "Periodo" is
// ticked. Ticking it emits periodToggled, and date changes emit filterChanged only while the
// period is on.
QWidget *AppointmentFilters::buildPeriodBar(QWidget *parent)
{
    auto *bar = new QWidget(parent);
    auto *h = new QHBoxLayout(bar);
    h->setContentsMargins(0, 0, 0, 0);
    m_period = new QCheckBox(QStringLiteral("Periodo"), bar);
    m_period->setObjectName(QStringLiteral("CheckBoxPeriodShot"));
    m_period->setToolTip(QStringLiteral("Abilita filtro da data a data"));
    auto picker = [this, bar](const QString &name, const QString &hint) {
        auto *d = new QDateEdit(m_state.clock().today(), bar);
        d->setObjectName(name);
        d->setToolTip(hint);
        d->setCalendarPopup(true);
        d->setLocale(m_state.regional().locale());
        d->setDisplayFormat(m_state.regional().locale().dateFormat(QLocale::ShortFormat));
        fitDateEditWidth(d);
        return d;
    };
    m_periodFrom = picker(QStringLiteral("DateTimePickerShot1"), QStringLiteral("Dal"));
    m_periodTo = picker(QStringLiteral("DateTimePickerShot2"), QStringLiteral("al"));
    auto *fromLabel = new QLabel(QStringLiteral("Dal"), bar);
    auto *toLabel = new QLabel(QStringLiteral("al"), bar);
    m_periodWidgets = {fromLabel, m_periodFrom, toLabel, m_periodTo};
    h->addWidget(m_period);
    for (QWidget *w : m_periodWidgets) {
        w->setEnabled(false);
        h->addWidget(w);
    }
    h->addStretch(1);
    if (m_autoFind)
        h->addWidget(m_autoFind);
    connect(m_period, &QCheckBox::toggled, this, [this](bool on) {
        for (QWidget *w : m_periodWidgets)
            w->setEnabled(on);
        emit periodToggled();
    });
    for (QDateEdit *d : {m_periodFrom, m_periodTo})
        connect(d, &QDateEdit::dateChanged, this, [this] {
            if (m_period->isChecked())
                emit filterChanged();
        });
    return bar;
}

SectionFilter AppointmentFilters::filter() const
{
    // Starts from the kind's default filter for today and overlays what the widgets hold.
    SectionFilter f = SectionFilter::startFor(m_kind, m_state.clock().today());
    f.text = m_search->text();
    f.field = m_search->kindIndex() == 1 ? SectionFilter::Field::Notes : SectionFilter::Field::Description;
    if (m_period) {
        f.period = m_period->isChecked();
        f.from = m_periodFrom->date();
        f.to = m_periodTo->date();
    }
    if (m_month)
        f.month = m_month->currentIndex() < 12 ? m_month->currentIndex() + 1 : 0;
    if (m_weekday && m_weekday->currentIndex() < 7)
        f.weekday = Regional::storage().longDayName(m_weekday->currentIndex() + 1);
    return f;
}

// Returns false and leaves from and to untouched when the kind has no period bar or the period is
// off.
bool AppointmentFilters::period(QDate &from, QDate &to) const
{
    if (!m_period || !m_period->isChecked())
        return false;
    from = m_periodFrom->date();
    to = m_periodTo->date();
    return true;
}

bool AppointmentFilters::searchesAsTyped() const { return m_search->searchesAsTyped(); }

void AppointmentFilters::clearSearch() { m_search->clearQuietly(); }

// Resets every filter under signal blockers, so no filterChanged or periodToggled is emitted. The
// period widgets are disabled by hand because the blocked toggled lambda does not run, and indices
// 12 and 7 select "Tutti".
void AppointmentFilters::showAll()
{
    m_search->setTextQuietly(QString());
    const QSignalBlocker b2(m_findKind);
    m_findKind->setCurrentIndex(0);
    if (m_period) {
        const QSignalBlocker b3(m_period);
        m_period->setChecked(false);
        for (QWidget *w : m_periodWidgets)
            w->setEnabled(false);
    }
    if (m_month) {
        const QSignalBlocker b4(m_month);
        m_month->setCurrentIndex(12);
    }
    if (m_weekday) {
        const QSignalBlocker b5(m_weekday);
        m_weekday->setCurrentIndex(7);
    }
}

} // namespace vk
