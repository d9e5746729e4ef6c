#include "agenda/ui/TodayToolbar.h"

#include "platform/ui/ToolButtons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace vk {

namespace {
constexpr ToolButtonLook BarLook{22, true};

const struct {
    const char *name;
    const char *icon;
    const char *hint;
} Buttons[TodayToolbar::Count] = {
    {"SpeedButtonAddToday", "add", "Inserisci un nuovo impegno"},
    {"SpeedButtonModToday", "modify", "Modifica impegno"},
    {"SpeedButtonDelToday", "delete", "Elimina impegno"},
    {"SpeedButtonSvoltoToday", "done", "Impegno svolto si/no"},
    {"SpeedButtonFollowToday", "up", "Origine impegno"},
    {"SpeedButtonAllegatoToday", "attach", "Lista allegati"},
    {"SpeedButtonPrintToday", "print", "Stampa impegni (visibili)"},
    {"SpeedButtonEportToday", "export", "Esporta impegni (visibili)"},
    {"SpeedButtonClendarioLato", "calendar", "Mostra calendario ed informazioni"},
    {"SpeedButton_Help", "hint", "Suggerimento"},
};
} // namespace

TodayToolbar::TodayToolbar(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("panel_today"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 6, 2);
    row->setSpacing(1);
    for (int i = 0; i < Count; ++i) {
        if (i == SidePanel)
            row->addSpacing(8);
        m_buttons[i] = toolButton(this, QString::fromLatin1(Buttons[i].name), QString::fromLatin1(Buttons[i].icon),
                                  QString::fromLatin1(Buttons[i].hint), QString(), BarLook);
        row->addWidget(m_buttons[i]);
        const auto b = static_cast<Button>(i);
        if (b != SidePanel)
            connect(m_buttons[i], &QToolButton::clicked, this, [this, b] { emit pressed(b); });
    }
    m_buttons[SidePanel]->setCheckable(true);
    m_counter = new QLabel(this);
    m_counter->setObjectName(QStringLiteral("panel_today_counter"));
    m_counter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(m_counter);
}

void TodayToolbar::setRowsListed(bool rows)
{
    for (Button b : {Print, Follow, Modify, Delete, Export, Done})
        m_buttons[b]->setEnabled(rows);
}

} // namespace vk
