/*
 * Builds the agenda's side panel, 213 pixels wide: a bold month caption, the busy-day calendar, a
 * row of six small navigation buttons, the tabs "Inserimenti" and "Calendario", and the day
 * information box. Getters expose every control, and the panel wires only the two combos of the
 * "Calendario" tab. Those two are mutually exclusive: a user choice in one resets the other to its
 * first entry and emits markingChanged. markedKinds turns their state into DayFilter bits through
 * KindOfEntry, which maps a combo index to a kind letter.
 */
#include "agenda/ui/AgendaSidePanel.h"

#include "agenda/DayFilter.h"
#include "agenda/ui/BusyDayCalendar.h"
#include "agenda/ui/InsertCounters.h"
#include "platform/ui/Messages.h"
#include "tools/ui/DayInfoBox.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include "platform/ui/ToolButtons.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace vk {

namespace {
// Index 0 ("Tutti" or "Nessuno") has no letter. Indexes 1 to 4 follow the combo order Giornalieri,
// Annuali, Mensili, Settimanali, giving 'O', 'Y', 'M', 'W'.
const char KindOfEntry[] = {0, 'O', 'Y', 'M', 'W'}; // entries 1..4 of both lists

QToolButton *smallButton(const QString &name, const QString &text, const QString &hint, QWidget *parent)
{
    QToolButton *b = toolButton(parent, name, QString(), hint, text, {0, true});
    b->setMinimumWidth(28);
    return b;
}
} // namespace

AgendaSidePanel::AgendaSidePanel(const Regional &regional, QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Panel_LATO"));
    setFixedWidth(213);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(4);

    m_month = new QLabel(this);
    m_month->setObjectName(QStringLiteral("Label_MeseCalendario"));
    m_month->setAlignment(Qt::AlignCenter);
    QFont bold = m_month->font();
    bold.setBold(true);
    m_month->setFont(bold);
    layout->addWidget(m_month);

    m_calendar = new BusyDayCalendar(regional, this);
    m_calendar->setObjectName(QStringLiteral("Calendario_Lato"));
    // The width 201 is the panel's 213 less the left and right margins of 6 each.
    m_calendar->setFixedSize(201, 193);
    m_calendar->setDefaultRowHeight(26);
    m_calendar->setWeekEnd({});
    m_calendar->setColorLightSelect(Qt::blue);
    m_calendar->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(m_calendar, 0, Qt::AlignHCenter);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(1);
    m_prevMonth = smallButton(QStringLiteral("SpeedButton_Mese_Precedente"), QStringLiteral("<<"),
                              QStringLiteral("Mese precedente"), this);
    m_prevDay = smallButton(QStringLiteral("SpeedButton14"), QStringLiteral("<"),
                            QStringLiteral("Giorno precedente"), this);
    m_today = smallButton(QStringLiteral("SpeedButton_oggi_piccolo"), QStringLiteral("O"),
                          QStringLiteral("Oggi"), this);
    m_nextDay = smallButton(QStringLiteral("SpeedButton9"), QStringLiteral(">"),
                            QStringLiteral("Giorno successivo"), this);
    m_nextMonth = smallButton(QStringLiteral("SpeedButton_Mese_Successivo"), QStringLiteral(">>"),
                              QStringLiteral("Mese successivo"), this);
    m_advance = smallButton(QStringLiteral("SpeedButtonAnticipoHome"), QStringLiteral("!"),
                            QStringLiteral("Impegni in arrivo"), this);
    // The advance button is created and placed in the row but starts hidden.
    m_advance->hide();
    for (QToolButton *b : {m_prevMonth, m_prevDay, m_today, m_nextDay, m_nextMonth, m_advance})
        buttons->addWidget(b);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("PageControlLato"));
    m_counters = new InsertCounters(m_tabs);
    m_counters->setObjectName(QStringLiteral("TabSheetInserimenti"));
    m_tabs->addTab(m_counters, QStringLiteral("Inserimenti"));
    // buildMarkingTab parents its page to m_tabs, so m_tabs must already exist when it is called.
    m_tabs->addTab(buildMarkingTab(), QStringLiteral("Calendario"));
    layout->addWidget(m_tabs, 1);

    m_info = new DayInfoBox(this);
    layout->addWidget(m_info);
}

QWidget *AgendaSidePanel::buildMarkingTab()
{
    auto *page = new QWidget(m_tabs);
    page->setObjectName(QStringLiteral("TabSheetCalendario"));
    auto *form = new QFormLayout(page);
    form->setContentsMargins(8, 8, 8, 8);
    // The combo entries must stay in the same order as KindOfEntry, since indexes are used as
    // positions in that array.
    m_highlight = new QComboBox(page);
    m_highlight->setObjectName(QStringLiteral("ComboBoxNero"));
    m_highlight->addItems({QStringLiteral("Tutti"), QStringLiteral("Giornalieri"), QStringLiteral("Annuali"),
                           QStringLiteral("Mensili"), QStringLiteral("Settimanali")});
    m_highlight->setToolTip(
        QStringLiteral("Puoi decidere di evidenziare sul calendario soltanto una tipologia di impegni"));
    m_exclude = new QComboBox(page);
    m_exclude->setObjectName(QStringLiteral("ComboBoxEscludiNero"));
    m_exclude->addItems({QStringLiteral("Nessuno"), QStringLiteral("Giornalieri"), QStringLiteral("Annuali"),
                         QStringLiteral("Mensili"), QStringLiteral("Settimanali")});
    m_exclude->setToolTip(
        QStringLiteral("Puoi decidere di escludere una tipologia di impegni dalla visualizzazione sul calendario"));
    form->addRow(QStringLiteral("Evidenzia"), m_highlight);
    form->addRow(QStringLiteral("Escludi"), m_exclude);
    auto *help = smallButton(QStringLiteral("SpeedButton10"), QStringLiteral("?"), QStringLiteral("Suggerimento"), page);
    form->addRow(QString(), help);

    // activated fires only on a user choice, not on setCurrentIndex. Resetting the other combo
    // therefore does not start its handler too, and markingChanged is emitted once.
    connect(m_highlight, &QComboBox::activated, this, [this] {
        m_exclude->setCurrentIndex(0);
        emit markingChanged();
    });
    connect(m_exclude, &QComboBox::activated, this, [this] {
        m_highlight->setCurrentIndex(0);
        emit markingChanged();
    });
    connect(help, &QToolButton::clicked, this, [this] {
        Messages::information(
            QStringLiteral("Queste impostazioni non vengono memorizzate. Se l'opzione \"Visualizza impegni "
                           "sospesi\" è attiva, gli impegni sospesi vengono inclusi nella stampa del piano "
                           "del giorno."),
            this);
    });
    return page;
}

int AgendaSidePanel::markedKinds() const
{
    // Example: "Escludi" on "Mensili" (index 3) gives allKindsExcept('M'). Because the combos
    // reset each other, "Evidenzia" is then on "Tutti".
    if (excluding())
        return DayFilter::allKindsExcept(KindOfEntry[m_exclude->currentIndex()]);
    // With "Tutti" in "Evidenzia", highlightedKind returns 0.
    return DayFilter::highlightOnly(highlightedKind());
}

bool AgendaSidePanel::excluding() const
{
    return m_exclude->currentIndex() > 0;
}

char AgendaSidePanel::highlightedKind() const
{
    const int i = m_highlight->currentIndex();
    // The range check also covers index -1, when the combo has no current item, and gives 0 then.
    return i > 0 && i < 5 ? KindOfEntry[i] : 0;
}

} // namespace vk
