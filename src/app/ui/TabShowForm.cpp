/*
 * Dialog with one check box for each of the eight section tabs, each ticked from the current
 * tabVisible setting. Applica, Return or Enter stores the ticks through the settings store and
 * reloads the settings; Chiudi rejects without storing.
 */
#include "app/ui/TabShowForm.h"

#include "shell/AppState.h"
#include "platform/ui/Messages.h"
#include "shell/ui/ErrorBoundary.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace vk {

namespace {
// Indexed like Settings::Tab, which gives each box its objectName and its tabVisible entry.
const char *const kCaptions[8] = {"Giornalieri", "Annuali", "Mensili", "Settimanali",
                                  "Impegni", "Contatti", "Note", "Lista"};
} // namespace

TabShowForm::TabShowForm(AppState &state, QWidget *parent) : Dialog(parent), m_state(state)
{
    setObjectName(QStringLiteral("TabShowForm"));
    setTitle(QStringLiteral("Schede visibili"));
    auto *grid = new QGridLayout;
    for (int i = 0; i < 8; ++i) {
        auto *b = new QCheckBox(QString::fromLatin1(kCaptions[i]), body());
        b->setObjectName(QStringLiteral("CheckBox_%1").arg(Settings::tabColumn(Settings::Tab(i))));
        b->setChecked(state.settings().tabVisible[size_t(i)]);
        // i % 4 is the row and i / 4 the column: boxes 0-3 fill the first column and 4-7 the
        // second, so i = 5, "Contatti", lands in row 1, column 1.
        grid->addWidget(b, i % 4, i / 4);
        m_boxes[size_t(i)] = b;
    }
    // Takes body()'s layout to be a QVBoxLayout.
    static_cast<QVBoxLayout *>(body()->layout())->addLayout(grid);
    addHintButton(QStringLiteral("In questo modulo puoi scegliere le sezioni visibili del programma."),
                  QStringLiteral("SpeedButtonSpiegazioneImpegno"));
    QToolButton *use = addButton(QStringLiteral("Applica"), QStringLiteral("done"), QStringLiteral("SpeedButtonUse"));
    QToolButton *close = addButton(QStringLiteral("Chiudi"), QStringLiteral("close"), QStringLiteral("SpeedButton2"));
    connect(use, &QToolButton::clicked, this, &TabShowForm::apply);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
}

void TabShowForm::apply()
{
    std::array<bool, Settings::TabCount> visible{};
    for (int i = 0; i < Settings::TabCount; ++i)
        visible[size_t(i)] = m_boxes[size_t(i)]->isChecked();
    // When guarded() reports failure the dialog stays open and no message is shown.
    if (!guarded(this, [&] {
            m_state.settingsStore().setTabVisibility(visible);
            m_state.readSettings();
        }))
        return;
    // The new visibility is stored now and takes effect at the next start.
    Messages::information(QStringLiteral("Le modifiche avranno effetto al prossimo avvio del programma."), this);
    accept();
}

void TabShowForm::keyPressEvent(QKeyEvent *event)
{
    // Return and Enter apply, instead of the Dialog's default key handling; every other key goes
    // on to Dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        apply();
        return;
    }
    Dialog::keyPressEvent(event);
}

} // namespace vk
