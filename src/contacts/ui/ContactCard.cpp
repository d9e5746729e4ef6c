/*
 * Builds the read-only card of one contact. It has a coloured title bar with three tool buttons, a
 * grid of labelled fields keyed by column name, an address box, and a photo and birthday box in a
 * third column, with a note area below. showContact fills every field from a Contact and re-spans
 * the first six grid rows, so the photo and birthday box take room only while they show. The note
 * can be enlarged by hiding the field grid. An event filter turns double clicks into doubleClicked
 * and mouse releases in the note into noteSelectionDone.
 */
#include "contacts/ui/ContactCard.h"

#include "contacts/Contact.h"
#include "contacts/ContactLinks.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ToolButtons.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace vk {

namespace {
// The box the photo is fitted into; the label around it is 4 pixels larger each way for its frame.
constexpr QSize PhotoBox(96, 112);

// The picture of a photo file scaled into its box; the placeholder when the
// file is not a picture Qt can read.
QPixmap photoPicture(const QString &file)
{
    // Scaling is set on the reader before read(), so the image is decoded at the fitted size;
    // autoTransform applies the orientation stored in the file.
    QImageReader reader(file);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid())
        reader.setScaledSize(size.scaled(PhotoBox, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    if (image.isNull())
        return icons::get(QStringLiteral("information")).pixmap(64, 64);
    return QPixmap::fromImage(image);
}
} // namespace

ContactCard::ContactCard(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Panel_Border"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(3, 0, 0, 0);
    v->setSpacing(3);

    m_titlePanel = new QWidget(this);
    m_titlePanel->setObjectName(QStringLiteral("Panel_Titolo_Scheda"));
    m_titlePanel->setAutoFillBackground(true);
    auto *th = new QHBoxLayout(m_titlePanel);
    th->setContentsMargins(6, 2, 2, 2);
    // Placeholder text; showContact replaces it, with an empty string when there is no contact.
    m_title = new QLabel(QStringLiteral("Scheda "), m_titlePanel);
    m_title->setObjectName(QStringLiteral("Panel_TitoloForm"));
    QFont tf = m_title->font();
    tf.setBold(true);
    tf.setPointSizeF(tf.pointSizeF() * 1.2);
    m_title->setFont(tf);
    th->addWidget(m_title, 1);
    const ToolButtonLook flat{20, true};
    m_spy = toolButton(m_titlePanel, QStringLiteral("SpeedButton_spy"), QStringLiteral("search"),
                       QStringLiteral("Cerca il contatto su Google"), QString(), flat);
    m_appointment = toolButton(m_titlePanel, QStringLiteral("SpeedButton_AppRapido"), QStringLiteral("appointment"),
                               QStringLiteral("Impegno con il contatto"), QString(), flat);
    m_close = toolButton(m_titlePanel, QStringLiteral("SpeedButton_close_card"), QStringLiteral("close"),
                         QStringLiteral("Chiude la scheda del contatto"), QString(), flat);
    for (QToolButton *b : {m_spy, m_appointment, m_close})
        th->addWidget(b);
    v->addWidget(m_titlePanel);

    auto *body = new QWidget(this);
    body->setObjectName(QStringLiteral("Panel_er"));
    auto *bv = new QVBoxLayout(body);
    bv->setContentsMargins(0, 0, 0, 0);
    m_fields = new QWidget(body);
    m_fields->setObjectName(QStringLiteral("Panel_campi"));
    auto *grid = new QGridLayout(m_fields);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setVerticalSpacing(3);
    // Rows 0 to 5 are created in this order, so m_edits indexes 0 to 5 match grid rows 0 to 5.
    // showContact relies on this when it re-spans them.
    addRow(grid, 0, QStringLiteral("Società"), QStringLiteral("company"));
    addRow(grid, 1, QStringLiteral("Gruppo"), QStringLiteral("gruppo"));
    addRow(grid, 2, QStringLiteral("Telefono"), QStringLiteral("tel"));
    addRow(grid, 3, QStringLiteral("Cellulare"), QStringLiteral("mobile"));
    addRow(grid, 4, QStringLiteral("Skype"), QStringLiteral("skype"));
    addRow(grid, 5, QStringLiteral("Fax"), QStringLiteral("fax"));
    // The rows below the photo and the birthday box take the whole width.
    addRow(grid, 6, QStringLiteral("E-mail"), QStringLiteral("email"), 2);
    addRow(grid, 7, QStringLiteral("Web"), QStringLiteral("site"), 2);
    auto *addressLabel = new QLabel(QStringLiteral("Indirizzo"), m_fields);
    grid->addWidget(addressLabel, 8, 0, Qt::AlignTop);
    m_address = new QPlainTextEdit(m_fields);
    m_address->setObjectName(QStringLiteral("DBMemo_Indirizzo"));
    m_address->setReadOnly(true);
    // The address box is three text lines high, plus 10 pixels.
    m_address->setFixedHeight(m_address->fontMetrics().lineSpacing() * 3 + 10);
    grid->addWidget(m_address, 8, 1, 1, 2);

    m_photo = new QLabel(m_fields);
    m_photo->setObjectName(QStringLiteral("ImageContact"));
    m_photo->setFrameShape(QFrame::Box);
    m_photo->setAlignment(Qt::AlignCenter);
    m_photo->setFixedSize(PhotoBox + QSize(4, 4));
    // The photo spans rows 0 to 3 of column 2, the column the first four fields give up while it
    // shows.
    grid->addWidget(m_photo, 0, 2, 4, 1, Qt::AlignTop | Qt::AlignRight);

    m_birthdayBox = new QFrame(m_fields);
    m_birthdayBox->setObjectName(QStringLiteral("ShapeCompleanno"));
    static_cast<QFrame *>(m_birthdayBox)->setFrameShape(QFrame::StyledPanel);
    auto *bh = new QHBoxLayout(m_birthdayBox);
    bh->setContentsMargins(4, 1, 4, 1);
    auto *cake = new QLabel(m_birthdayBox);
    cake->setObjectName(QStringLiteral("ImageCompleanno"));
    cake->setPixmap(icons::get(QStringLiteral("star")).pixmap(16, 16));
    cake->setToolTip(QStringLiteral("Compleanno"));
    bh->addWidget(cake);
    m_birthdayLabel = new QLabel(m_birthdayBox);
    m_birthdayLabel->setObjectName(QStringLiteral("Label_compleanno"));
    QFont bf = m_birthdayLabel->font();
    bf.setBold(true);
    m_birthdayLabel->setFont(bf);
    bh->addWidget(m_birthdayLabel);
    // The birthday box spans rows 4 and 5 of column 2, beside the Skype and fax rows.
    grid->addWidget(m_birthdayBox, 4, 2, 2, 1, Qt::AlignVCenter);
    // Only the field column grows with the card's width.
    grid->setColumnStretch(1, 1);
    bv->addWidget(m_fields);

    m_notePanel = new QWidget(body);
    m_notePanel->setObjectName(QStringLiteral("Panel_BigContactNote"));
    auto *nv = new QVBoxLayout(m_notePanel);
    nv->setContentsMargins(4, 0, 4, 2);
    nv->setSpacing(1);
    auto *nh = new QHBoxLayout;
    nh->addWidget(new QLabel(QStringLiteral("Note"), m_notePanel));
    nh->addStretch(1);
    m_zoom = toolButton(m_notePanel, QStringLiteral("SpeedButtonZoomNote"), QString(),
                        QStringLiteral("Area note grande/normale"), QStringLiteral("+"), flat);
    m_rocket = toolButton(m_notePanel, QStringLiteral("SpeedButtonRocket_Contact"), QStringLiteral("play"),
                          QStringLiteral("Apri e-mail/URL selezionato"), QString(), flat);
    // Stays disabled until the note holds a selection that can be opened; the controller enables
    // it.
    m_rocket->setEnabled(false);
    m_autoOpen = toolButton(m_notePanel, QStringLiteral("SpeedButtonStop_Contact"), QStringLiteral("pin"),
                            QStringLiteral("Apri automaticamente e-mail/URL selezionato"), QString(), flat);
    m_autoOpen->setCheckable(true);
    for (QToolButton *b : {m_zoom, m_rocket, m_autoOpen})
        nh->addWidget(b);
    nv->addLayout(nh);
    m_note = new QPlainTextEdit(m_notePanel);
    m_note->setObjectName(QStringLiteral("DBMemoContact"));
    m_note->setReadOnly(true);
    m_note->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    nv->addWidget(m_note, 1);
    // The note panel takes the leftover height, which is why hiding m_fields lets the note fill
    // the card.
    bv->addWidget(m_notePanel, 1);
    v->addWidget(body, 1);
    connect(m_zoom, &QToolButton::clicked, this, &ContactCard::toggleLargeNote);

    // Double clicks anywhere on the card ask for the modify dialog; the
    // note only when it is empty (else the click selects a word).
    for (QWidget *w : findChildren<QWidget *>())
        if (!qobject_cast<QToolButton *>(w) && w != m_note)
            w->installEventFilter(this);
    // The card also filters its own events, so a double click on its bare background asks for the
    // modify dialog too.
    installEventFilter(this);
    // A plain text edit gets its mouse events on its viewport, so filtering the viewports catches
    // clicks inside the note and the address.
    m_note->viewport()->installEventFilter(this);
    m_address->viewport()->installEventFilter(this);
    // Starts as an empty card, with the photo and birthday box hidden and every field at full
    // width.
    showContact(nullptr, {});
}

QLineEdit *ContactCard::addRow(QGridLayout *grid, int row, const QString &label, const QString &column, int span)
{
    // The label goes in column 0 and the read-only, frameless edit in column 1, spanning span
    // columns. The column name is stored as a property so field() and showContact can find the
    // matching contact value.
    grid->addWidget(new QLabel(label, m_fields), row, 0);
    auto *e = new QLineEdit(m_fields);
    e->setObjectName(QStringLiteral("DBEdit_") + column);
    e->setReadOnly(true);
    e->setFrame(false);
    e->setProperty("column", column);
    grid->addWidget(e, row, 1, 1, span);
    m_edits << e;
    return e;
}

QLineEdit *ContactCard::field(const QString &column) const
{
    // Linear search by the stored column name; returns nullptr for a column no row was made for.
    for (QLineEdit *e : m_edits)
        if (e->property("column").toString() == column)
            return e;
    return nullptr;
}

void ContactCard::showContact(const Contact *c, const Extras &extras)
{
    m_title->setText(c ? contactlinks::cardTitle(c->ragsoc) : QString());
    for (QLineEdit *e : m_edits) {
        // Each edit asks the contact for the value of its own column. Cursor position 0 shows the
        // start of long text, and the tooltip carries the full text.
        e->setText(c ? c->value(e->property("column").toString()) : QString());
        e->setCursorPosition(0);
        e->setToolTip(e->text());
    }
    m_address->setPlainText(c ? c->indirizzo : QString());
    m_note->setPlainText(c ? c->note : QString());
    // Scroll bars only where there is something to scroll.
    m_address->setVerticalScrollBarPolicy(m_address->toPlainText().isEmpty() ? Qt::ScrollBarAlwaysOff
                                                                             : Qt::ScrollBarAsNeeded);
    m_note->setVerticalScrollBarPolicy(m_note->toPlainText().isEmpty() ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    // The photo shows only for a contact with a photo file found; the birthday box likewise only
    // for a non-empty birthday text.
    const bool photo = c && !extras.photoFile.isEmpty();
    m_photo->setVisible(photo);
    const bool birthday = c && !extras.birthday.isEmpty();
    // The first four rows make room for the photo, the Skype and fax rows
    // for the birthday box, only while it shows.
    auto *grid = static_cast<QGridLayout *>(m_fields->layout());
    // Rows 0 to 5 are re-added with span 1 while the photo (rows 0-3) or the birthday box (rows
    // 4-5) shows beside them, and with span 2 otherwise. A contact with a birthday but no photo
    // gets rows 0-3 at span 2 and rows 4-5 at span 1.
    for (int row = 0; row < 6; ++row) {
        QWidget *e = m_edits.at(row);
        grid->removeWidget(e);
        grid->addWidget(e, row, 1, 1, (row < 4 ? photo : birthday) ? 1 : 2);
    }
    // An empty pixmap clears the previous contact's photo.
    m_photo->setPixmap(photo ? photoPicture(extras.photoFile) : QPixmap());
    m_birthdayBox->setVisible(birthday);
    m_birthdayLabel->setText(birthday ? extras.birthday : QString());
    // The new note text drops any selection, so the rocket button goes back to disabled with its
    // default tooltip.
    m_rocket->setEnabled(false);
    m_rocket->setToolTip(QStringLiteral("Apri e-mail/URL selezionato"));
}

// Derived from the grid's visibility, so no separate flag can disagree with what is shown.
bool ContactCard::largeNote() const { return m_fields->isHidden(); }

void ContactCard::toggleLargeNote()
{
    const bool large = !largeNote();
    m_fields->setVisible(!large);
    // The zoom button reads "-" while the note is large and "+" otherwise.
    m_zoom->setText(large ? QStringLiteral("-") : QStringLiteral("+"));
}

void ContactCard::setColours(const QColor &panel, const QColor &text)
{
    // Both the panel and the title label get the palette, so the label's text colour follows. The
    // panel paints the Window colour because its background is auto-filled.
    QPalette p = m_titlePanel->palette();
    p.setColor(QPalette::Window, panel);
    p.setColor(QPalette::WindowText, text);
    m_titlePanel->setPalette(p);
    m_title->setPalette(p);
}

bool ContactCard::eventFilter(QObject *watched, QEvent *event)
{
    // In the note's viewport, a double click opens the dialog only when the note is empty, and is
    // then consumed. Otherwise it passes through so word selection works. A release is reported
    // and then passed on, so the selection is complete when it is read.
    if (watched == m_note->viewport()) {
        if (event->type() == QEvent::MouseButtonDblClick && m_note->toPlainText().isEmpty()) {
            emit doubleClicked();
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease)
            emit noteSelectionDone();
        return false;
    }
    // On every other watched widget, double clicks become doubleClicked and are consumed; all
    // other events go on.
    if (event->type() == QEvent::MouseButtonDblClick) {
        emit doubleClicked();
        return true;
    }
    return false;
}

} // namespace vk
