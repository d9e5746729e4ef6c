/*
 * Builds the note dialog in add or modify mode. One page holds the title, text and editable group,
 * and a second page holds a single large editor; the zoom button switches between them. commit()
 * stores the title through NoteStore::titleToStore, the text from whichever editor is shown and
 * the group as typed, all inside guarded(), and records a new group. It then counts the save and
 * emits saved(). The add buttons either clear the fields for another note or close; Modify, and
 * Enter in the title or group, commit and close.
 */
#include "notes/ui/NoteDialog.h"
#include "platform/Clock.h"

#include "shell/ui/FocusHighlight.h"
#include "notes/NoteStore.h"
#include "platform/ui/ToolButtons.h"
#include "shell/ui/ErrorBoundary.h"
#include "store/Groups.h"

#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vk {

NoteDialog::NoteDialog(Mode mode, const NoteDialogContext &context, QWidget *parent)
    : Dialog(parent), m_mode(mode), m_ctx(context)
{
    const bool add = mode == Mode::Add;
    setObjectName(add ? QStringLiteral("TAggNoteForm") : QStringLiteral("TModNoteForm"));
    setTitle(add ? QStringLiteral("Nuova nota") : QStringLiteral("Modifica nota"));
    setWindowFlag(Qt::WindowStaysOnTopHint);

    auto *bodyLayout = static_cast<QVBoxLayout *>(body()->layout());
    m_stack = new QStackedWidget(body());
    bodyLayout->addWidget(m_stack, 1);

    auto *panel = new QWidget(m_stack);
    panel->setObjectName(QStringLiteral("Panel_Completo"));
    auto *g = new QGridLayout(panel);
    g->setContentsMargins(0, 0, 0, 0);
    auto *titleLabel = new QLabel(QStringLiteral("Titolo"), panel);
    QFont bold = titleLabel->font();
    bold.setBold(true);
    titleLabel->setFont(bold);
    m_title = new QLineEdit(panel);
    m_title->setObjectName(QStringLiteral("Edit_nomefile"));
    m_title->setMaxLength(200);
    m_title->setMinimumWidth(380);
    auto *textLabel = new QLabel(QStringLiteral("Testo"), panel);
    m_text = new QPlainTextEdit(panel);
    m_text->setObjectName(QStringLiteral("editor"));
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setMinimumHeight(140);
    auto *groupLabel = new QLabel(QStringLiteral("Gruppo"), panel);
    m_group = new QComboBox(panel);
    m_group->setObjectName(QStringLiteral("ComboBox_Note_Group"));
    m_group->setEditable(true);
    // With NoInsert, a typed group is not added to the combo's list; commit() records it through
    // groups::addGroupIfMissing instead.
    m_group->setInsertPolicy(QComboBox::NoInsert);
    m_group->lineEdit()->setMaxLength(50);
    m_group->addItems(context.groups);
    titleLabel->setBuddy(m_title);
    textLabel->setBuddy(m_text);
    groupLabel->setBuddy(m_group);
    g->addWidget(titleLabel, 0, 0);
    g->addWidget(m_title, 0, 1, 1, 2);
    g->addWidget(textLabel, 1, 0, Qt::AlignTop);
    g->addWidget(m_text, 1, 1, 1, 2);
    g->addWidget(groupLabel, 2, 0);
    g->addWidget(m_group, 2, 1, 1, 2);
    // Row 1, the text, takes the extra height when the dialog grows.
    g->setRowStretch(1, 1);
    m_stack->addWidget(panel);

    // This editor is page 1 of the stack, which is the index largeShown() tests for.
    m_large = new QPlainTextEdit(m_stack);
    m_large->setObjectName(QStringLiteral("Memo_BIG"));
    m_stack->addWidget(m_large);

    auto *highlight = new FocusHighlight(this);
    for (QWidget *w : std::initializer_list<QWidget *>{m_title, m_text, m_large, m_group})
        highlight->watch(w);

    addHintButton(helpText(mode), QStringLiteral("SpeedButtonSpiegazioneImpegno"))->setToolTip(QStringLiteral("Suggerimento"));
    // The large editor's switch stays in reach while either editor shows.
    m_zoom = toolButton(buttonPanel(), QStringLiteral("SpeedButtonZoomNote"), QString(),
                        QStringLiteral("Area note grande/normale"), QStringLiteral("+"));
    m_zoom->setMinimumWidth(28);
    buttonLayout()->insertWidget(1, m_zoom);
    if (add) {
        auto *insert = addButton(QStringLiteral("Inserisci"), QStringLiteral("add"), QStringLiteral("SpeedButton1"));
        auto *insertClose = addButton(QStringLiteral("Inserisci e chiudi"), QStringLiteral("done"), QStringLiteral("SpeedButtonAddClose"));
        connect(insert, &QToolButton::clicked, this, &NoteDialog::insertAndStay);
        connect(insertClose, &QToolButton::clicked, this, &NoteDialog::insertAndClose);
    } else {
        auto *mod = addButton(QStringLiteral("Modifica"), QStringLiteral("done"), QStringLiteral("SpeedButtonMod"));
        auto *print = addButton(QStringLiteral("Stampa"), QStringLiteral("print"), QStringLiteral("SpeedButtonPrintContact"));
        connect(mod, &QToolButton::clicked, this, &NoteDialog::modify);
        connect(print, &QToolButton::clicked, this, &Dialog::printImage);
    }
    auto *close = addButton(QStringLiteral("Chiudi"), QStringLiteral("close"), QStringLiteral("SpeedButton3"));
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    // With TabFocus only, a click on a button leaves the focus in the field being edited.
    for (QToolButton *b : buttonPanel()->findChildren<QToolButton *>())
        b->setFocusPolicy(Qt::TabFocus);

    connect(m_zoom, &QToolButton::clicked, this, &NoteDialog::toggleLarge);
    // Enter in the single-line fields commits; in the text editors it still starts a new line.
    connect(m_title, &QLineEdit::returnPressed, this, &NoteDialog::enterPressed);
    connect(m_group->lineEdit(), &QLineEdit::returnPressed, this, &NoteDialog::enterPressed);

    if (add) {
        // A new note starts in the group the list is filtered on.
        m_group->setEditText(groups::isEmptyGroupFilter(groups::Notes, context.group) ? QString() : context.group);
    } else {
        m_title->setText(context.title);
        // In modify mode ctx.text is the editor's text, unsaved changes included.
        m_text->setPlainText(context.text);
        m_group->setEditText(context.group);
    }
    m_title->setFocus();
    resize(520, 380);
}

QString NoteDialog::helpText(Mode mode)
{
    return QStringLiteral("DESCRIZIONE:\n\n")
        + (mode == Mode::Add ? QStringLiteral("Questo modulo permette di inserire una nota.")
                             : QStringLiteral("Questo modulo permette di modificare il testo di una nota."));
}

bool NoteDialog::largeShown() const { return m_stack->currentIndex() == 1; }

// Only the page shown holds the latest text; the hidden editor is refilled when the pages are
// switched.
QString NoteDialog::currentText() const { return (largeShown() ? m_large : m_text)->toPlainText(); }

void NoteDialog::toggleLarge()
{
    // Both editors hold the same text: the one shown is copied into the
    // other as it comes forward, with the caret, scrolled into view.
    const bool large = !largeShown();
    QPlainTextEdit *from = large ? m_text : m_large;
    QPlainTextEdit *to = large ? m_large : m_text;
    const int caret = from->textCursor().position();
    to->setPlainText(from->toPlainText());
    QTextCursor c = to->textCursor();
    // The caret is clamped to the target's last position: characterCount() counts the final
    // separator, so "abc" allows positions up to 3.
    c.setPosition(qMin(caret, to->document()->characterCount() - 1));
    to->setTextCursor(c);
    m_stack->setCurrentIndex(large ? 1 : 0);
    m_zoom->setText(large ? QStringLiteral("-") : QStringLiteral("+"));
    to->setFocus();
    to->ensureCursorVisible();
}

bool NoteDialog::commit()
{
    // When the context has no clock, SystemClock supplies the moment for an empty title.
    const QString title = NoteStore::titleToStore(m_title->text(), (m_ctx.clock ? *m_ctx.clock : SystemClock::instance()).now());
    const QString text = currentText();
    const QString group = m_group->currentText();
    // Modify starts from the note's own key; Add replaces it with the key of the inserted row.
    qint64 key = m_ctx.codnot;
    const bool ok = guarded(this, [&] {
        NoteStore store(*m_ctx.db);
        if (m_mode == Mode::Add)
            key = store.insert(title, text, group);
        else if (!store.update(m_ctx.codnot, title, text, group))
            key = store.insert(title, text, group); // gone meanwhile: kept as a new note
        // A named group is recorded in the notes' group list within the same guarded step.
        if (!group.isEmpty())
            groups::addGroupIfMissing(*m_ctx.db, groups::Notes, group);
    });
    if (!ok)
        return false;
    // Counted once for each successful commit; the signal gives NoteActions the key and group to
    // refresh the list with.
    ++m_saved;
    emit saved(key, group);
    return true;
}

void NoteDialog::insertAndStay()
{
    if (!commit())
        return;
    // Returns to the normal page so the next note starts there; the group is kept for that note.
    if (largeShown())
        toggleLarge();
    m_title->clear();
    m_text->clear();
    m_large->clear();
    m_title->setFocus();
}

void NoteDialog::insertAndClose()
{
    // A failed commit leaves the dialog open with what was typed.
    if (commit())
        accept();
}

void NoteDialog::modify()
{
    if (commit())
        accept();
}

void NoteDialog::enterPressed()
{
    // Enter saves and closes in both modes.
    if (m_mode == Mode::Add)
        insertAndClose();
    else
        modify();
}

} // namespace vk
