#include "agenda/ui/AppointmentFilters.h"

#include "platform/Clock.h"
#include "platform/Regional.h"
#include "platform/ui/DateEditWidth.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ToolButtons.h"
#include "shell/AppState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace vk {

namespace {
constexpr ToolButtonLook BarLook{24, true};
const QString AllText = QStringLiteral("Tutti");
} // namespace

AppointmentFilters::AppointmentFilters(AppState &state, Kind kind, QObject *parent)
    : QObject(parent), m_state(state), m_kind(kind)
{
}

void AppointmentFilters::addTo(QHBoxLayout *row, QWidget *bar)
{
    const KindInfo &k = kindInfo(m_kind);
    m_find = new QLineEdit(bar);
    m_find->setObjectName(k.findEdit);
    m_find->setToolTip(QStringLiteral("Testo da cercare"));
    m_find->setPlaceholderText(QStringLiteral("Cerca"));
    m_find->setMinimumWidth(70);
    row->addWidget(m_find, 1);
    m_findKind = new QComboBox(bar);
    m_findKind->setObjectName(k.findKindCombo);
    m_findKind->setToolTip(QStringLiteral("Campo di ricerca"));
    m_findKind->addItems({QStringLiteral("Descrizione"), QStringLiteral("Note")});
    m_findKind->setMinimumWidth(m_findKind->sizeHint().width());
    row->addWidget(m_findKind);
    m_clear = toolButton(bar, k.clearButton, QStringLiteral("clear"), QStringLiteral("Cancella il testo da cercare"),
                         QString(), BarLook);
    row->addWidget(m_clear);
    connect(m_find, &QLineEdit::textChanged, this, [this] {
        updateClearButton();
        emit searchEdited();
    });
    connect(m_find, &QLineEdit::returnPressed, this, &AppointmentFilters::searchEntered);
    connect(m_findKind, &QComboBox::currentIndexChanged, this, [this] {
        updateClearButton();
        emit searchEdited();
        m_find->setFocus();
    });
    connect(m_clear, &QToolButton::clicked, this, &AppointmentFilters::clearRequested);
    if (k.hasAutoSearch) {
        m_autoFind = new QCheckBox(bar);
        m_autoFind->setObjectName(QStringLiteral("CheckBoxAutoFindShot"));
        m_autoFind->setToolTip(QStringLiteral("Ricerca automatica"));
        m_autoFind->setChecked(true);
        connect(m_autoFind, &QCheckBox::clicked, this, [this, bar](bool on) {
            if (!on)
                Messages::information(QStringLiteral("Hai disattivato la ricerca automatica mentre digiti. \n"
                                                     "Per avviare la ricerca premi il tasto INVIO nella casella di ricerca."),
                                      bar);
            m_find->setFocus();
        });
    }
    const Regional &r = m_state.regional();
    if (k.hasMonthFilter) {
        QStringList months;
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
    c->setCurrentIndex(int(names.size()));
    c->setMinimumWidth(c->sizeHint().width());
    connect(c, &QComboBox::currentIndexChanged, this, &AppointmentFilters::filterChanged);
    row->addWidget(c);
    return c;
}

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
    if (m_autoFind) {
        m_autoFind->setText(QStringLiteral("Ricerca automatica"));
        h->addWidget(m_autoFind);
    }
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
    SectionFilter f = SectionFilter::startFor(m_kind, m_state.clock().today());
    f.text = m_find->text();
    f.field = m_findKind->currentIndex() == 1 ? SectionFilter::Field::Notes : SectionFilter::Field::Description;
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

bool AppointmentFilters::period(QDate &from, QDate &to) const
{
    if (!m_period || !m_period->isChecked())
        return false;
    from = m_periodFrom->date();
    to = m_periodTo->date();
    return true;
}

bool AppointmentFilters::searchesAsTyped() const { return !m_autoFind || m_autoFind->isChecked(); }

void AppointmentFilters::updateClearButton() { m_clear->setEnabled(!m_find->text().isEmpty()); }

void AppointmentFilters::clearSearch()
{
    const QSignalBlocker block(m_find);
    m_find->clear();
    m_clear->setEnabled(false);
    if (m_autoFind)
        m_autoFind->setChecked(true);
}

void AppointmentFilters::showAll()
{
    const QSignalBlocker b1(m_find), b2(m_findKind);
    m_find->clear();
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
