/*
 * The add and the modify dialog of one contact. The constructor builds the fields, the photo menu
 * and the buttons, then either empties the fields (add) or loads the record (modify). The
 * single-line fields are found by object name through edit(), which searches the m_lines list that
 * lineField() fills, so buildFields() must run before any edit() call. A save goes from typed() to
 * commit(), which checks ContactStore::problem, writes the record, counts it and emits saved;
 * "Inserisci" then empties the fields for the next contact, while the other buttons accept the
 * dialog. The note lives in two editors on a stacked widget, and the photo is kept only as a path,
 * shown scaled or as a placeholder icon.
 */
#include "contacts/ui/ContactDialog.h"

#include "contacts/ContactLinks.h"
#include "platform/ui/Choosers.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ToolButtons.h"
#include "shell/ui/FocusHighlight.h"
#include "store/DbError.h"
#include "store/Groups.h"
#include "shell/ui/AttachmentField.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vk {

namespace {
// The space given to the photo in pixels. setPhoto scales pictures to fit it keeping their aspect,
// and the label is 4 pixels larger each way (100 by 116) to leave room for its box frame.
constexpr QSize PhotoBox(96, 112);

// Enter in a single-line field or the group box confirms the dialog.
class EnterTap : public QObject {
public:
    // The filter is parented to the dialog, so it lives as long as the dialog does and needs no
    // separate delete.
    EnterTap(QObject *parent, std::function<void()> fn) : QObject(parent), m_fn(std::move(fn)) {}
    // Returning true eats the key, so the field never sees it. Any other event, and any key other
    // than the main or keypad Enter, passes on untouched.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        m_fn();
        return true;
    }

private:
    std::function<void()> m_fn;
};

// Builds the open dialog's filter from the formats this Qt build can read. With png and jpg alone
// it would give "Immagini (*.png *.jpg);;Tutti i file (*)".
QString pictureFilter()
{
    QStringList patterns;
    for (const QByteArray &f : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(f);
    return QStringLiteral("Immagini (%1);;Tutti i file (*)").arg(patterns.join(QLatin1Char(' ')));
}
} // namespace

// The text of the hint button. Only the first paragraph depends on the mode.
QString ContactDialog::helpText(Mode mode)
{
    return QStringLiteral("DESCRIZIONE:\n\n")
           + (mode == Mode::Add ? QStringLiteral("Questo modulo permette di inserire un nuovo contatto nella rubrica.")
                                : QStringLiteral("Questo modulo permette di modificare i dati del contatto."))
           + QStringLiteral(
               "\n\nALLEGATI:\n\n"
               "Se si condivide Velmora Organizer in una rete locale, gli allegati e la foto vanno aggiunti "
               "passando per \"Risorse di rete\".\n\n"
               "Gli allegati e-mail devono seguire alla scritta \"mailto:\" (es. mailto:mario.rossi@esempio.it). "
               "I caratteri \",\" e \";\" separano un indirizzo dal successivo. Non vanno mai lasciati spazi.\n\n"
               "Gli allegati web devono seguire alla scritta \"http://\" (es. http://www.esempio.it).\n\n"
               "Gli allegati Skype hanno la forma \"skype:nomeutente?call\" per le chiamate e "
               "\"skype:nomeutente?chat\" per le chat.");
}

ContactDialog::ContactDialog(Shell *shell, Mode mode, const ContactDialogContext &context, qint64 codcon,
                             QWidget *parent)
    : Dialog(parent), m_shell(shell), m_mode(mode), m_ctx(context), m_codcon(codcon)
{
    setObjectName(mode == Mode::Add ? QStringLiteral("TAggConForm") : QStringLiteral("TModConForm"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setTitle(mode == Mode::Add ? QStringLiteral("Nuovo contatto") : QStringLiteral("Modifica contatto"));
    // Order matters: the fields must exist before the focus highlight walks the body's children
    // and before startEmpty or load fill them, and the buttons must exist before updateButtons
    // enables them.
    body()->layout()->addWidget(buildFields());
    buildPhotoMenu();
    buildButtons();
    // Every field takes the section colour while it has the focus, as in
    // the other dialogs.
    auto *highlight = new FocusHighlight(this);
    // The line edit inside the editable group box has the box as its parent, so it is skipped and
    // only the box itself is watched.
    for (QWidget *w : body()->findChildren<QWidget *>())
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QComboBox *>(w))
            if (!qobject_cast<QComboBox *>(w->parentWidget()))
                highlight->watch(w);
    if (mode == Mode::Add) {
        startEmpty();
    } else {
        load(codcon);
    }
    // Sets the buttons for the text the fields start with, whether or not filling them fired
    // textChanged.
    updateButtons();
    edit(QStringLiteral("Edit_ragsoc"))->setFocus();
    // load put the note into the normal editor; toggleLargeNote copies it into the large one with
    // the caret.
    if (mode == Mode::Modify && m_ctx.openAtNote)
        toggleLargeNote();
}

// Each single-line field is made here. It joins m_lines, so edit(), clearFields and the
// textChanged hookup reach it, and Enter in it confirms the dialog. maxLength caps what can be
// typed, e.g. 50 characters for the name.
QLineEdit *ContactDialog::lineField(const QString &objectName, int maxLength)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(objectName);
    e->setMaxLength(maxLength);
    e->installEventFilter(new EnterTap(this, [this] { enterPressed(); }));
    m_lines << e;
    return e;
}

// Linear search by object name that returns nullptr for a name lineField never made. Every caller
// dereferences the result, so the names used must match those of buildFields exactly, including
// "EDIT_skype" and "Edit_Fax".
QLineEdit *ContactDialog::edit(const QString &objectName) const
{
    for (QLineEdit *e : m_lines)
        if (e->objectName() == objectName)
            return e;
    return nullptr;
}

// Builds a grid with labels in column 0 and fields in column 1. The photo sits in column 2, and
// the address, note, group and attachments span columns 1 and 2. The panel is page 0 of m_stack
// and the large note is page 1, which is the index largeNoteShown tests.
QWidget *ContactDialog::buildFields()
{
    m_stack = new QStackedWidget(body());
    auto *panel = new QWidget(m_stack);
    panel->setObjectName(QStringLiteral("Panel_dati_contatto"));
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(4);
    int row = 0;
    // row is captured by reference, so each call appends the next row. bold marks the name, the
    // one field a save requires.
    auto addLine = [&](const QString &label, QWidget *field, bool bold = false) {
        auto *l = new QLabel(label, panel);
        if (bold) {
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
        }
        grid->addWidget(l, row, 0);
        grid->addWidget(field, row, 1);
        ++row;
    };
    addLine(QStringLiteral("Nome"), lineField(QStringLiteral("Edit_ragsoc"), 50), true);
    addLine(QStringLiteral("Società"), lineField(QStringLiteral("Edit_soc"), 50));
    addLine(QStringLiteral("Telefono"), lineField(QStringLiteral("Edit_tel"), 255));
    addLine(QStringLiteral("Cellulare"), lineField(QStringLiteral("Edit_mobile"), 255));
    addLine(QStringLiteral("Skype"), lineField(QStringLiteral("EDIT_skype"), 255));
    addLine(QStringLiteral("Fax"), lineField(QStringLiteral("Edit_Fax"), 255));
    addLine(QStringLiteral("E-mail"), lineField(QStringLiteral("Edit_email"), 255));
    addLine(QStringLiteral("Web"), lineField(QStringLiteral("Edit_Site"), 255));

    // The photo beside the first rows.
    auto *photoBox = new QWidget(panel);
    auto *pv = new QVBoxLayout(photoBox);
    pv->setContentsMargins(0, 0, 0, 0);
    m_photo = new QLabel(photoBox);
    m_photo->setObjectName(QStringLiteral("ImageContact"));
    m_photo->setFrameShape(QFrame::Box);
    m_photo->setAlignment(Qt::AlignCenter);
    m_photo->setFixedSize(PhotoBox + QSize(4, 4));
    pv->addWidget(m_photo);
    auto *ph = new QHBoxLayout;
    m_photoCaption = new QLabel(QStringLiteral("Foto"), photoBox);
    m_photoCaption->setObjectName(QStringLiteral("Label_Foto"));
    ph->addWidget(m_photoCaption);
    ph->addStretch(1);
    auto *photoButton = toolButton(photoBox, QStringLiteral("SpeedButtonImgContact"), QStringLiteral("image"),
                                   QStringLiteral("Allega una foto"), QString(), {16, true});
    // The menu opens just below the button's lower left corner.
    connect(photoButton, &QToolButton::clicked, this, [this, photoButton] {
        m_photoMenu->popup(photoButton->mapToGlobal(QPoint(0, photoButton->height())));
    });
    ph->addWidget(photoButton);
    pv->addLayout(ph);
    pv->addStretch(1);
    // Spans rows 0 to 5, Nome through Fax; E-mail and Web sit below the photo.
    grid->addWidget(photoBox, 0, 2, 6, 1, Qt::AlignTop);

    m_address = new QPlainTextEdit(panel);
    m_address->setObjectName(QStringLiteral("EDIT_indirizzo"));
    m_address->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_address->setTabChangesFocus(true);
    // Fixed at three text lines plus 12 pixels, so any extra height goes to the note, whose row
    // gets the stretch.
    m_address->setFixedHeight(m_address->fontMetrics().lineSpacing() * 3 + 12);
    grid->addWidget(new QLabel(QStringLiteral("Indirizzo"), panel), row, 0, Qt::AlignTop);
    grid->addWidget(m_address, row++, 1, 1, 2);
    m_note = new QPlainTextEdit(panel);
    m_note->setObjectName(QStringLiteral("Edit_note"));
    m_note->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_note->setTabChangesFocus(true);
    m_note->setMinimumHeight(m_note->fontMetrics().lineSpacing() * 4 + 12);
    grid->addWidget(new QLabel(QStringLiteral("Note"), panel), row, 0, Qt::AlignTop);
    grid->addWidget(m_note, row++, 1, 1, 2);
    // row - 1 is the note's row, since the row++ above has already moved past it.
    grid->setRowStretch(row - 1, 1);

    m_group = new QComboBox(panel);
    m_group->setObjectName(QStringLiteral("ComboBox_Contact_Group"));
    m_group->setEditable(true);
    // NoInsert: a typed group name stays only as edit text, which typed() reads through
    // currentText, and never joins the list.
    m_group->setInsertPolicy(QComboBox::NoInsert);
    m_group->setMaxVisibleItems(9);
    m_group->lineEdit()->setMaxLength(50);
    m_group->addItems(m_ctx.groups);
    m_group->installEventFilter(new EnterTap(this, [this] { enterPressed(); }));
    // Filtered on both the box and its line edit, so Enter is caught whichever of the two receives
    // the key.
    m_group->lineEdit()->installEventFilter(new EnterTap(this, [this] { enterPressed(); }));
    grid->addWidget(new QLabel(QStringLiteral("Gruppo"), panel), row, 0);
    grid->addWidget(m_group, row++, 1, 1, 2);
    for (int i = 0; i < 3; ++i) {
        // The first field is built with an empty string and the second and third with "2" and "3",
        // in step with allegato, allegato2 and allegato3 in load and typed.
        m_attachments[i] = new AttachmentField(i == 0 ? QString() : QString::number(i + 1), panel);
        m_attachments[i]->setProgramFolder(m_ctx.programFolder);
        m_attachments[i]->edit()->installEventFilter(new EnterTap(this, [this] { enterPressed(); }));
        grid->addWidget(new QLabel(QStringLiteral("Allegato %1").arg(i + 1), panel), row, 0);
        grid->addWidget(m_attachments[i], row++, 1, 1, 2);
    }
    grid->setColumnStretch(1, 1);
    m_stack->addWidget(panel);

    m_largeNote = new QPlainTextEdit(m_stack);
    m_largeNote->setObjectName(QStringLiteral("Memo_note_fullscreen"));
    m_stack->addWidget(m_largeNote);
    for (QLineEdit *e : m_lines)
        connect(e, &QLineEdit::textChanged, this, [this] { updateButtons(); });
    setMinimumWidth(560);
    return m_stack;
}

void ContactDialog::buildButtons()
{
    addHintButton(helpText(m_mode), QStringLiteral("SpeedButtonSpiegazioneImpegno"))
        ->setToolTip(QStringLiteral("Suggerimento"));
    m_zoom = toolButton(buttonPanel(), QStringLiteral("SpeedButtonZoomNote"), QString(),
                        QStringLiteral("Area note grande/normale"), QStringLiteral("+"), {0, true});
    // The zoom and birthday buttons go in at fixed positions 1 and 2 of the button row, beside the
    // hint button.
    buttonLayout()->insertWidget(1, m_zoom);
    connect(m_zoom, &QToolButton::clicked, this, &ContactDialog::toggleLargeNote);
    m_birthday = toolButton(buttonPanel(), QStringLiteral("SpeedButtonCompleanno"), QStringLiteral("star"),
                            QStringLiteral("Associa un evento annuale al contatto"), QStringLiteral("Compleanno"));
    buttonLayout()->insertWidget(2, m_birthday);
    // A new contact has no codcon yet for a yearly appointment to point at, so in add mode the
    // birthday button only explains this. In add mode m_modify stays null, and in modify mode
    // m_insert and m_insertClose stay null; updateButtons and enterPressed rely on this.
    if (m_mode == Mode::Add) {
        connect(m_birthday, &QToolButton::clicked, this, [this] {
            Messages::information(
                QStringLiteral("Il compleanno può essere associato soltanto dopo aver inserito il contatto in rubrica."),
                this);
        });
        m_insert = addButton(QStringLiteral("Inserisci"), QStringLiteral("add"), QStringLiteral("SpeedButtonAdd"));
        m_insertClose = addButton(QStringLiteral("Inserisci e chiudi"), QStringLiteral("done"),
                                  QStringLiteral("SpeedButtonAddClose"));
        connect(m_insert, &QToolButton::clicked, this, &ContactDialog::insertAndStay);
        connect(m_insertClose, &QToolButton::clicked, this, &ContactDialog::insertAndClose);
    } else {
        buildBirthdayMenu();
        connect(m_birthday, &QToolButton::clicked, this, [this] {
            prepareBirthdayMenu();
            m_birthdayMenu->popup(m_birthday->mapToGlobal(QPoint(0, m_birthday->height())));
        });
        m_modify = addButton(QStringLiteral("Modifica"), QStringLiteral("done"), QStringLiteral("SpeedButtonMod"));
        connect(m_modify, &QToolButton::clicked, this, &ContactDialog::modify);
        auto *print = addButton(QStringLiteral("Stampa"), QStringLiteral("print"),
                                QStringLiteral("SpeedButtonPrintContact"));
        connect(print, &QToolButton::clicked, this, &Dialog::printImage);
    }
    auto *close = addButton(QStringLiteral("Chiudi"), QStringLiteral("close"), QStringLiteral("SpeedButton3"));
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    // TabFocus: a click on a button does not take the focus from the field being typed in, but Tab
    // still reaches the buttons.
    for (QToolButton *b : buttonPanel()->findChildren<QToolButton *>())
        b->setFocusPolicy(Qt::TabFocus);
}

void ContactDialog::buildPhotoMenu()
{
    m_photoMenu = new QMenu(this);
    m_photoMenu->setObjectName(QStringLiteral("PopupMenuContactImage"));
    m_photoMenu->addAction(QStringLiteral("Apri"), this, &ContactDialog::choosePhoto)->setObjectName(QStringLiteral("Apri1"));
    m_photoMenu->addAction(QStringLiteral("Elimina"), this, &ContactDialog::clearPhoto)
        ->setObjectName(QStringLiteral("Elimina1"));
    m_photoMenu->addSeparator();
    // "Annulla" has no slot, so choosing it only closes the menu.
    m_photoMenu->addAction(QStringLiteral("Annulla"))->setObjectName(QStringLiteral("Annulla1"));
}

// The group box is left alone here; startEmpty sets it. clearPhoto also empties m_photoPath, so a
// new contact carries no photo.
void ContactDialog::clearFields()
{
    for (QLineEdit *e : m_lines)
        e->clear();
    m_address->clear();
    m_note->clear();
    m_largeNote->clear();
    for (AttachmentField *a : m_attachments)
        a->setText(QString());
    clearPhoto();
}

// When the record is missing, or the read fails (with an error shown), m_loaded turns false and
// the fields stay empty; callers check isLoaded.
void ContactDialog::load(qint64 codcon)
{
    std::optional<Contact> c;
    try {
        c = ContactStore(*m_ctx.db).load(codcon);
    } catch (const DbError &e) {
        Messages::error(e.message(), this);
    }
    m_loaded = c.has_value();
    if (!c)
        return;
    m_group->setEditText(c->gruppo);
    edit(QStringLiteral("Edit_ragsoc"))->setText(c->ragsoc);
    edit(QStringLiteral("Edit_soc"))->setText(c->company);
    edit(QStringLiteral("Edit_tel"))->setText(c->tel);
    edit(QStringLiteral("Edit_mobile"))->setText(c->mobile);
    edit(QStringLiteral("EDIT_skype"))->setText(c->skype);
    edit(QStringLiteral("Edit_Fax"))->setText(c->fax);
    edit(QStringLiteral("Edit_email"))->setText(c->email);
    edit(QStringLiteral("Edit_Site"))->setText(c->site);
    m_address->setPlainText(c->indirizzo);
    m_note->setPlainText(c->note);
    m_attachments[0]->setText(c->allegato);
    m_attachments[1]->setText(c->allegato2);
    m_attachments[2]->setText(c->allegato3);
    // A photo found nowhere is dropped from the record at the next save.
    const QString photo = contactlinks::photoFile(c->foto, m_ctx.programFolder);
    if (photo.isEmpty())
        clearPhoto();
    else
        setPhoto(photo);
    // Puts each caret at the start, so long texts show from their first character.
    for (QLineEdit *e : m_lines)
        e->setCursorPosition(0);
    // Runs last, since it needs the loaded dialog and shows the linked yearly date on the birthday
    // button.
    showBirthday();
}

Contact ContactDialog::typed() const
{
    Contact c;
    // 0 in add mode unless a key was passed in; commit zeroes it anyway for an add.
    c.codcon = m_codcon;
    c.ragsoc = edit(QStringLiteral("Edit_ragsoc"))->text();
    c.company = edit(QStringLiteral("Edit_soc"))->text();
    c.tel = edit(QStringLiteral("Edit_tel"))->text();
    c.mobile = edit(QStringLiteral("Edit_mobile"))->text();
    c.skype = edit(QStringLiteral("EDIT_skype"))->text();
    c.fax = edit(QStringLiteral("Edit_Fax"))->text();
    c.email = edit(QStringLiteral("Edit_email"))->text();
    c.site = edit(QStringLiteral("Edit_Site"))->text();
    c.indirizzo = m_address->toPlainText();
    // The note is read from the editor on show, because the hidden one may be stale until the next
    // toggle.
    c.note = largeNoteShown() ? m_largeNote->toPlainText() : m_note->toPlainText();
    c.gruppo = m_group->currentText();
    c.allegato = m_attachments[0]->text();
    c.allegato2 = m_attachments[1]->text();
    c.allegato3 = m_attachments[2]->text();
    c.foto = m_photoPath;
    return c;
}

void ContactDialog::updateButtons()
{
    // A name of blanks alone would give a contact nobody can see in the list.
    const bool named = !edit(QStringLiteral("Edit_ragsoc"))->text().trimmed().isEmpty();
    // Buttons this mode never made are null and skipped.
    for (QToolButton *b : {m_insert, m_insertClose, m_modify})
        if (b)
            b->setEnabled(named);
}

// In add mode Enter works like "Inserisci e chiudi", not "Inserisci". While the name is blank the
// buttons are off, so Enter does nothing.
void ContactDialog::enterPressed()
{
    if (m_mode == Mode::Add && m_insert->isEnabled())
        insertAndClose();
    else if (m_mode == Mode::Modify && m_modify->isEnabled())
        modify();
}

// Gives every add the key 0, then stores the key save returns in m_lastKey. It returns false on a
// rule refusal or a database error, and in both cases the fields are kept.
bool ContactDialog::commit()
{
    Contact c = typed();
    if (m_mode == Mode::Add)
        c.codcon = 0;
    const QString problem = ContactStore::problem(c);
    if (!problem.isEmpty()) {
        // The fields' own limits keep every other refusal out of reach.
        if (!c.ragsoc.trimmed().isEmpty())
            Messages::warning(problem, this);
        return false;
    }
    try {
        m_lastKey = ContactStore(*m_ctx.db).save(c);
    } catch (const DbError &e) {
        // Nothing typed is lost: the dialog stays as it was.
        Messages::error(e.message(), this);
        return false;
    }
    // m_saved counts each successful write for this dialog's life, e.g. 3 after three "Inserisci".
    ++m_saved;
    emit saved(m_lastKey);
    return true;
}

// The fields as a new contact starts: all empty, the group the list is
// filtered on.
void ContactDialog::startEmpty()
{
    clearFields();
    // When the filter is the empty-group one, as isEmptyGroupFilter judges it, the group starts
    // blank rather than taking the filter's text.
    m_group->setEditText(groups::isEmptyGroupFilter(groups::Contacts, m_ctx.group) ? QString() : m_ctx.group);
}

void ContactDialog::insertAndStay()
{
    if (!commit())
        return;
    // Back to the form, so the next contact's fields are in view; startEmpty then clears both note
    // editors.
    if (largeNoteShown())
        toggleLargeNote();
    startEmpty();
    edit(QStringLiteral("Edit_ragsoc"))->setFocus();
}

void ContactDialog::insertAndClose()
{
    if (commit())
        accept();
}

void ContactDialog::modify()
{
    if (commit())
        accept();
}

// Page 1 is the large editor, the second page buildFields adds.
bool ContactDialog::largeNoteShown() const { return m_stack->currentIndex() == 1; }

void ContactDialog::toggleLargeNote()
{
    // Both editors hold the same text; the caret goes along and stays in view.
    const bool large = !largeNoteShown();
    QPlainTextEdit *from = large ? m_note : m_largeNote;
    QPlainTextEdit *to = large ? m_largeNote : m_note;
    // The caret is taken from the editor being left, before the switch.
    const int caret = from->textCursor().position();
    // Copying only when the texts differ keeps the target's undo history, which setPlainText would
    // clear.
    if (to->toPlainText() != from->toPlainText())
        to->setPlainText(from->toPlainText());
    QTextCursor c = to->textCursor();
    // characterCount includes the closing paragraph separator, so minus 1 is the last caret
    // position. For "abc" the count is 4, and a caret at 10 would land at 3.
    c.setPosition(qMin(caret, int(to->document()->characterCount() - 1)));
    to->setTextCursor(c);
    m_stack->setCurrentIndex(large ? 1 : 0);
    // The button shows "-" while the large editor is up and "+" while the form is up.
    m_zoom->setText(large ? QStringLiteral("-") : QStringLiteral("+"));
    to->setFocus();
    to->ensureCursorVisible();
}

void ContactDialog::choosePhoto()
{
    // The chooser starts in the current photo's folder, else in the program's pics folder if it
    // exists, else in the home folder.
    QString start = m_ctx.programFolder + QStringLiteral("/pics");
    if (!m_photoPath.isEmpty())
        start = QFileInfo(m_photoPath).absolutePath();
    else if (!QFileInfo(start).isDir())
        start = QDir::homePath();
    const QString path = Choosers::openFile(QStringLiteral("Allega una foto"), start, pictureFilter(), this);
    // A cancelled chooser returns an empty path and leaves the photo as it was.
    if (!path.isEmpty())
        setPhoto(path);
}

void ContactDialog::setPhoto(const QString &path)
{
    // The path is stored before the file is read, so it is kept, and saved by typed(), even when
    // the file yields no image.
    m_photoPath = path;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // The picture is scaled while it is read. A 400×300 picture becomes 96×72, since 96/400 = 0.24
    // is smaller than 112/300.
    if (reader.size().isValid())
        reader.setScaledSize(reader.size().scaled(PhotoBox, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    // A file that is not a picture keeps the placeholder.
    m_photo->setPixmap(image.isNull() ? icons::get(QStringLiteral("information")).pixmap(64, 64)
                                      : QPixmap::fromImage(image));
    // The "Foto" caption shows only with the placeholder.
    m_photoCaption->setVisible(image.isNull());
}

void ContactDialog::clearPhoto()
{
    m_photoPath.clear();
    m_photo->setPixmap(icons::get(QStringLiteral("information")).pixmap(64, 64));
    m_photoCaption->setVisible(true);
}

} // namespace vk
