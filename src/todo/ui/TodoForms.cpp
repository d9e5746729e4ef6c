#include "todo/ui/TodoForms.h"

#include "platform/ui/Messages.h"
#include "platform/ui/NotesEdit.h"
#include "shell/ui/AttachmentField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

namespace vk {

// The add dialog ----------------------------------------------------------

TodoAddDialog::TodoAddDialog(const TodoDialogContext &context, QWidget *parent) : TodoDialog(context, true, parent)
{
    setObjectName(QStringLiteral("TAggToDoForm"));
    setTitle(QStringLiteral("Nuovo compito"));
    m_insert = addButton(QStringLiteral("Inserisci"), QStringLiteral("add"), QStringLiteral("SpeedButtonAdd"));
    m_insertClose = addButton(QStringLiteral("Inserisci e chiudi"), QStringLiteral("done"),
                              QStringLiteral("SpeedButtonAddClose"));
    auto *close = addButton(QStringLiteral("Chiudi"), QStringLiteral("close"), QStringLiteral("SpeedButton3"));
    connect(m_insert, &QToolButton::clicked, this, &TodoAddDialog::insertAndStay);
    connect(m_insertClose, &QToolButton::clicked, this, &TodoAddDialog::insertAndClose);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    // Both insert buttons are registered as save buttons; enterPressed follows m_insert's enabled
    // state.
    setSaveButtons({m_insert, m_insertClose});
}

bool TodoAddDialog::insert()
{
    const TodoDraft d = draftFromFields();
    // The draft is taken before save runs, so the callback inserts exactly what the fields held at
    // the click; insert returns whatever save reports.
    return save([&](TodoStore &store) { return store.insert(d); });
}

void TodoAddDialog::insertAndStay()
{
    // When the save fails, the fields keep their text so the entry can be corrected and tried
    // again.
    if (!insert())
        return;
    // Ready for the next item, in the same group.
    showLargeNote(false);
    description()->clear();
    note()->clear();
    search()->clear();
    attachment()->clear();
    priority()->setValue(TodoStore::PriorityDefault);
    description()->setFocus();
}

void TodoAddDialog::insertAndClose()
{
    if (insert())
        accept();
}

void TodoAddDialog::enterPressed()
{
    // Enter acts as "Inserisci e chiudi", but only while the insert button is enabled.
    if (m_insert->isEnabled())
        insertAndClose();
}

// The modify dialog -------------------------------------------------------

TodoModifyDialog::TodoModifyDialog(const TodoDialogContext &context, qint64 codtod, QWidget *parent)
    : TodoDialog(context, false, parent), m_codtod(codtod)
{
    setObjectName(QStringLiteral("TModToDoForm"));
    setTitle(QStringLiteral("Modifica compito"));
    QGridLayout *grid = fieldGrid();
    const int row = grid->rowCount();
    auto *caption = new QLabel(QStringLiteral("Svolto"), description()->parentWidget());
    grid->addWidget(caption, row, 0);
    auto *line = new QHBoxLayout;
    m_percent = new QSlider(Qt::Horizontal, caption->parentWidget());
    m_percent->setObjectName(QStringLiteral("TrackBarPercento"));
    // The slider covers 0 to 100 in steps of 1, and Page Up/Down moves it by 10, matching the
    // ticks.
    m_percent->setRange(0, 100);
    m_percent->setSingleStep(1);
    m_percent->setPageStep(10);
    m_percent->setTickPosition(QSlider::TicksBelow);
    m_percent->setTickInterval(10);
    m_percentLabel = new QLabel(QStringLiteral("0%"), caption->parentWidget());
    m_percentLabel->setObjectName(QStringLiteral("Label_Percentage"));
    // The label is made wide enough for "100%" plus 4 px, so the slider does not shift as the text
    // grows from "0%".
    m_percentLabel->setMinimumWidth(m_percentLabel->fontMetrics().horizontalAdvance(QStringLiteral("100%")) + 4);
    m_done = new QCheckBox(QStringLiteral("Fatto"), caption->parentWidget());
    m_done->setObjectName(QStringLiteral("CheckBoxSolved"));
    line->addWidget(m_percent, 1);
    line->addWidget(m_percentLabel);
    line->addSpacing(12);
    line->addWidget(m_done);
    grid->addLayout(line, row, 1);
    connect(m_percent, &QSlider::valueChanged, this, &TodoModifyDialog::percentMoved);
    // A click on the box moves the bar (which in turn sets the label).
    connect(m_done, &QCheckBox::clicked, this, [this](bool on) { m_percent->setValue(on ? 100 : 0); });

    m_modify = addButton(QStringLiteral("Modifica"), QStringLiteral("done"), QStringLiteral("SpeedButtonMod"));
    auto *print = addButton(QStringLiteral("Stampa"), QStringLiteral("print"), QStringLiteral("SpeedButtonPrintContact"));
    auto *close = addButton(QStringLiteral("Chiudi"), QStringLiteral("close"), QStringLiteral("SpeedButton3"));
    connect(m_modify, &QToolButton::clicked, this, &TodoModifyDialog::modify);
    connect(print, &QToolButton::clicked, this, &Dialog::printImage);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    // Loading happens before setSaveButtons and the focus call. If the item is missing, the fields
    // stay empty and isLoaded() is false, which the caller must check before showing the dialog.
    load();
    setSaveButtons({m_modify});
    description()->setFocus();
    if (context.openAtNote)
        showLargeNote(true);
}

void TodoModifyDialog::load()
{
    std::optional<TodoItem> item;
    // Without a database, item stays empty and the dialog counts as not loaded.
    if (context().db)
        item = TodoStore(*context().db).find(m_codtod);
    m_loaded = item.has_value();
    if (!m_loaded)
        return;
    // Values written by other programs come in range here, and are stored
    // so when saved.
    m_percent->setValue(item->percent());
    // Called by hand because setValue emits valueChanged only when the value changes. For an item
    // at 0%, the slider already holds 0, so without this call the label would not be updated.
    percentMoved(m_percent->value());
    priority()->setValue(item->priorityValue());
    description()->setText(item->id);
    note()->setText(item->note);
    attachment()->setText(item->allegato);
    search()->setText(item->ricerca);
    group()->setEditText(item->gruppo);
    // The box follows the flag even where the percentage says otherwise.
    m_done->setChecked(item->done());
}

void TodoModifyDialog::percentMoved(int value)
{
    m_percentLabel->setText(QString::number(value) + QLatin1Char('%'));
    // Only 100 checks the box: 99 leaves it unchecked, and 100 checks it.
    m_done->setChecked(value > 99);
}

void TodoModifyDialog::modify()
{
    TodoDraft d = draftFromFields();
    // The done flag and percentage come from the box and slider and are added on top of the fields
    // the draft shares with the add dialog.
    d.done = m_done->isChecked();
    d.percent = m_percent->value();
    bool found = true;
    // The callback always returns m_codtod; whether the row still existed is passed out separately
    // through found.
    const bool written = save([&](TodoStore &store) {
        found = store.update(m_codtod, d);
        return m_codtod;
    });
    // A failed save keeps the dialog open.
    if (!written)
        return;
    // An item deleted in the meantime produces a warning, yet the dialog still closes with accept.
    if (!found)
        Messages::warning(QStringLiteral("Il compito è stato eliminato nel frattempo: le modifiche non sono state salvate."),
                          this);
    accept();
}

void TodoModifyDialog::enterPressed()
{
    if (m_modify->isEnabled())
        modify();
}

} // namespace vk
