/*
 * Builds the body shared by the add and modify to-do dialogs: a zoom row above a two-page stack
 * whose first page holds the field grid with the search and attachment boxes and whose second
 * holds a large note editor. showLargeNote moves the note text between the two editors only when
 * the pages switch, and draftFromFields reads the note from whichever one is shown. A subclass
 * registers its buttons with setSaveButtons, implements enterPressed and calls save with a store
 * operation; save validates the fields, runs the operation and then counts the write and emits
 * saved with its key.
 */
#include "todo/ui/TodoDialog.h"

#include "platform/ui/Messages.h"
#include "platform/ui/NotesEdit.h"
#include "platform/ui/ToolButtons.h"
#include "shell/ui/FocusHighlight.h"
#include "store/gui/Attachment.h"
#include "store/DbError.h"
#include "shell/ui/AttachmentField.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vk {

QString TodoDialog::helpText(bool add)
{
    return QStringLiteral("DESCRIZIONE:\n\n")
           + (add ? QStringLiteral("Questo modulo permette di inserire un compito nella lista.")
                  : QStringLiteral("Questo modulo permette di modificare lo stato di un compito."))
           + QStringLiteral("\n\n") + attachment::helpText();
}

TodoDialog::TodoDialog(const TodoDialogContext &context, bool add, QWidget *parent)
    : Dialog(parent), m_ctx(context), m_highlight(new FocusHighlight(this))
{
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    auto *v = static_cast<QVBoxLayout *>(body()->layout());
    auto *top = new QHBoxLayout;
    top->addStretch(1);
    m_zoom = toolButton(body(), QStringLiteral("SpeedButtonZoomNote"), QString(), QStringLiteral("Area note grande/normale"),
                        QStringLiteral("+"));
    m_zoom->setMinimumWidth(28);
    m_zoom->setFocusPolicy(Qt::TabFocus);
    // Each click switches to the other page.
    connect(m_zoom, &QToolButton::clicked, this, [this] { showLargeNote(!largeNoteShown()); });
    top->addWidget(m_zoom);
    v->addLayout(top);
    m_stack = new QStackedWidget(body());
    // The fields go in at index 0 and the large note at index 1; largeNoteShown depends on this
    // order.
    m_stack->addWidget(buildFields());
    m_largeNote = new NotesEdit(m_stack);
    m_largeNote->setObjectName(QStringLiteral("Memo_BIG"));
    m_stack->addWidget(m_largeNote);
    v->addWidget(m_stack, 1);
    // Watching waits until buildFields and buildLinks have created these widgets.
    for (QWidget *w : std::initializer_list<QWidget *>{m_description, m_priority, m_note, m_largeNote, m_group, m_search,
                                                       m_attachment->edit()})
        m_highlight->watch(w);
    // The spin box's inner line edit is reached with findChild; the two note editors are not in
    // this list, so Enter there does not trigger enterPressed.
    for (QLineEdit *e : {m_description, m_search, m_attachment->edit(), m_group->lineEdit(),
                         m_priority->findChild<QLineEdit *>()})
        connect(e, &QLineEdit::returnPressed, this, [this] { enterPressed(); });
    addHintButton(helpText(add), QStringLiteral("SpeedButtonSpiegazioneImpegno"))->setToolTip(QStringLiteral("Suggerimento"));

    m_group->addItems(m_ctx.groups);
    // A new item starts in the tab's group; a modify dialog starts with an empty group text.
    m_group->setEditText(add ? m_ctx.group : QString());
    // The default priority of 5 holds until a dialog sets its own value.
    m_priority->setValue(TodoStore::PriorityDefault);
    m_description->setFocus();
}

TodoDialog::~TodoDialog()
{
    // The note editors go after this part of the dialog: nothing of theirs
    // may reach it any more.
    m_note->disconnect(this);
    m_largeNote->disconnect(this);
    m_description->disconnect(this);
}

QWidget *TodoDialog::buildFields()
{
    auto *page = new QWidget(m_stack);
    page->setObjectName(QStringLiteral("Panel_Completo"));
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    m_grid = new QGridLayout;
    auto caption = [&](const QString &text, QWidget *buddy, int row, bool bold = false) {
        auto *l = new QLabel(text, page);
        l->setBuddy(buddy);
        if (bold) {
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
        }
        // Row 2 is the five-line note, so its caption sits at the top rather than centred.
        m_grid->addWidget(l, row, 0, row == 2 ? Qt::AlignTop : Qt::Alignment());
    };

    m_description = new QLineEdit(page);
    m_description->setObjectName(QStringLiteral("Edit_id"));
    m_description->setMaxLength(TodoStore::DescriptionMax);
    m_description->setMinimumWidth(360);
    caption(QStringLiteral("&Descrizione"), m_description, 0, true);
    m_grid->addWidget(m_description, 0, 1);

    m_priority = new QSpinBox(page);
    m_priority->setObjectName(QStringLiteral("SpinEdit_Priority"));
    m_priority->setRange(TodoStore::PriorityMin, TodoStore::PriorityMax);
    caption(QStringLiteral("&Priorità"), m_priority, 1);
    m_grid->addWidget(m_priority, 1, 1, Qt::AlignLeft);

    m_note = new NotesEdit(page);
    m_note->setObjectName(QStringLiteral("Memo"));
    m_note->setTabChangesFocus(true);
    // Five text lines plus 12 pixels; with a line spacing of 16 that is 92 pixels.
    m_note->setFixedHeight(m_note->fontMetrics().lineSpacing() * 5 + 12);
    caption(QStringLiteral("&Note"), m_note, 2);
    m_grid->addWidget(m_note, 2, 1);

    m_group = new QComboBox(page);
    m_group->setObjectName(QStringLiteral("ComboBox_List_Group"));
    m_group->setEditable(true);
    // A typed group is not added to the list, yet currentText still returns it when the draft is
    // read.
    m_group->setInsertPolicy(QComboBox::NoInsert);
    m_group->lineEdit()->setMaxLength(TodoStore::GroupMax);
    m_group->setMinimumWidth(200);
    caption(QStringLiteral("&Gruppo"), m_group, 3);
    m_grid->addWidget(m_group, 3, 1, Qt::AlignLeft);
    v->addLayout(m_grid);
    v->addWidget(buildLinks(page));
    v->addStretch(1);
    return page;
}

QWidget *TodoDialog::buildLinks(QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(0, 4, 0, 0);
    auto *searchBox = new QGroupBox(QStringLiteral("Allega la ricerca di un contatto, di una società o di un gruppo"), box);
    auto *sh = new QHBoxLayout(searchBox);
    m_search = new QLineEdit(searchBox);
    m_search->setObjectName(QStringLiteral("Edit_Ricerca"));
    m_search->setMaxLength(TodoStore::SearchMax);
    m_clearSearch = toolButton(searchBox, QStringLiteral("SpeedButtonClearRicerca"), QStringLiteral("clear"),
                               QStringLiteral("Nessun allegato"));
    m_clearSearch->setAutoRaise(true);
    // Enabled only while the search holds text; textChanged keeps it in step, clearing included.
    m_clearSearch->setEnabled(false);
    connect(m_clearSearch, &QToolButton::clicked, m_search, &QLineEdit::clear);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &t) { m_clearSearch->setEnabled(!t.isEmpty()); });
    sh->addWidget(m_search, 1);
    sh->addWidget(m_clearSearch);
    v->addWidget(searchBox);

    auto *fileBox = new QGroupBox(QStringLiteral("Allega un file, una cartella, una e-mail o un sito web"), box);
    auto *fh = new QHBoxLayout(fileBox);
    m_attachment = new AttachmentField(QString(), fileBox);
    fh->addWidget(m_attachment);
    v->addWidget(fileBox);
    return box;
}

bool TodoDialog::largeNoteShown() const { return m_stack->currentIndex() == 1; }

void TodoDialog::showLargeNote(bool large)
{
    // Asking for the page already shown does nothing, so the text is never handed over twice in a
    // row.
    if (large == largeNoteShown())
        return;
    NotesEdit *from = large ? m_note : m_largeNote;
    NotesEdit *to = large ? m_largeNote : m_note;
    // The text goes over when the boxes change places (not at every
    // keystroke: a note may be a megabyte).
    from->handOverTo(to);
    m_stack->setCurrentIndex(large ? 1 : 0);
    m_zoom->setText(large ? QStringLiteral("-") : QStringLiteral("+"));
    to->setFocus();
    to->ensureCursorVisible();
}

TodoDraft TodoDialog::draftFromFields() const
{
    TodoDraft d;
    d.description = m_description->text();
    d.priority = m_priority->value();
    // Only the shown editor holds the current text; the hidden one is updated at the next switch.
    d.note = (largeNoteShown() ? m_largeNote : m_note)->text();
    d.group = m_group->currentText();
    d.search = m_search->text();
    d.attachment = m_attachment->text();
    return d;
}

void TodoDialog::setSaveButtons(const QList<QToolButton *> &buttons)
{
    m_saveButtons = buttons;
    // Runs now and at each change of the description; the test is not trimmed, so spaces enable
    // the buttons and problem() then refuses them.
    auto update = [this] {
        for (QToolButton *b : m_saveButtons)
            b->setEnabled(!m_description->text().isEmpty());
    };
    connect(m_description, &QLineEdit::textChanged, this, update);
    update();
}

bool TodoDialog::save(const std::function<qint64(TodoStore &)> &fn)
{
    // Without a database nothing is written and no message is shown.
    if (m_description->text().isEmpty() || !m_ctx.db)
        return false;
    // The fields' own limits keep every refusal but a blank description
    // out of reach.
    const QString problem = TodoStore::problem(draftFromFields());
    if (!problem.isEmpty()) {
        Messages::warning(problem, this);
        return false;
    }
    qint64 key = 0;
    try {
        TodoStore store(*m_ctx.db);
        key = fn(store);
    } catch (const DbError &e) {
        // Nothing typed is lost: the dialog stays as it was.
        Messages::error(e.message(), this);
        return false;
    }
    // Counted and signalled only after fn returned without throwing.
    ++m_saved;
    m_lastKey = key;
    emit saved(key);
    return true;
}

} // namespace vk
