/*
 * Builds the entry form of one appointment kind: a date line on top, then a two-page stack whose
 * page 0 holds the ordinary fields and page 1 a large notes box, with only the checkboxes of the
 * current kind created. The date state (m_date, m_shownDay, m_pattern) drives showDate, and
 * setDate keeps the date label, the expiry minimum and the start-year text in step with it. fill()
 * pushes a draft into the widgets and draft() reads one back; the checkboxes of other kinds stay
 * null, so draft() and updateYearsText test them before use. The builders must run before the
 * watch loops and setDate, which dereference the widgets they create.
 */
#include "agenda/ui/AppointmentFields.h"

#include "platform/DesktopLinks.h"
#include "agenda/TimeText.h"
#include "agenda/YearsCounter.h"
#include "shell/ui/FocusHighlight.h"
#include "platform/ProgramFolder.h"
#include "platform/Regional.h"
#include "platform/ui/NotesEdit.h"
#include "platform/ui/Choosers.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ToolButtons.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vk {

namespace {
// Creates a checkbox with an objectName, which is what option() later finds it by; the tooltip is
// set only when a hint is given.
QCheckBox *checkBox(QWidget *parent, const QString &name, const QString &text, const QString &hint = QString())
{
    auto *c = new QCheckBox(text, parent);
    c->setObjectName(name);
    if (!hint.isEmpty())
        c->setToolTip(hint);
    return c;
}

// The start-year checkbox shows this text while unticked; updateYearsText puts it back when the
// box is cleared.
const QString StartYearText = QStringLiteral("La ricorrenza ha un anno d'inizio");
} // namespace

// Page order in the stack matters: fields are index 0 and large notes index 1, which
// largeNotesShown and showLargeNotes depend on.
AppointmentFields::AppointmentFields(Kind kind, int daysAhead, const QDate &today, const Regional &regional,
                                     QWidget *parent)
    : QWidget(parent), m_kind(kind), m_regional(regional), m_highlight(new FocusHighlight(this))
{
    // Yearly dates show day and month only; every other kind starts with the full weekday, day,
    // month and year pattern. showDate uses this pattern only for one-shot and yearly kinds.
    m_pattern = kind == Kind::Yearly ? QStringLiteral("d mmmm") : QStringLiteral("dddd d mmmm yyyy");
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(buildDateLine());
    m_stack = new QStackedWidget(this);
    m_stack->addWidget(buildFields(daysAhead));
    m_largeNotes = new NotesEdit(m_stack);
    m_largeNotes->setObjectName(QStringLiteral("Memo_Grande"));
    m_stack->addWidget(m_largeNotes);
    outer->addWidget(m_stack, 1);
    // All these widgets exist only after buildFields and buildAttachments have run, so this loop
    // has to come after the stack is filled.
    for (QWidget *w : std::initializer_list<QWidget *>{m_description, m_from, m_to, m_notes, m_largeNotes,
                                                       m_attachment, m_search, m_expiry})
        m_highlight->watch(w);
    // Enter in any of these one-line fields is forwarded as the enterPressed signal; the notes
    // boxes are not in the list, so Enter there stays a line break.
    for (QLineEdit *e : {m_description, m_from, m_to, m_search, m_attachment})
        connect(e, &QLineEdit::returnPressed, this, &AppointmentFields::enterPressed);
    connect(m_description, &QLineEdit::textChanged, this, &AppointmentFields::descriptionChanged);
    // m_today is set before setDate because setDate ends in updateYearsText, which reads it.
    m_today = today;
    setDate(today);
}

QWidget *AppointmentFields::buildDateLine()
{
    auto *line = new QWidget(this);
    auto *h = new QHBoxLayout(line);
    h->setContentsMargins(0, 0, 0, 4);
    auto *calendar = toolButton(line, QStringLiteral("SpeedButtonCalendario"), QStringLiteral("calendar"),
                                QStringLiteral("Mostra calendario"));
    calendar->setIconSize(QSize(24, 24));
    // The calendar button and a click on the date label both end in calendarRequested; the label
    // gets there through eventFilter.
    connect(calendar, &QToolButton::clicked, this, &AppointmentFields::calendarRequested);
    h->addWidget(calendar);
    auto *caption = new QLabel(kindInfo(m_kind).dateCaption + QLatin1Char(':'), line);
    h->addWidget(caption);
    m_dateLabel = new QLabel(line);
    m_dateLabel->setObjectName(kindInfo(m_kind).dateLabelName);
    QFont f = m_dateLabel->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.25);
    m_dateLabel->setFont(f);
    m_dateLabel->setCursor(Qt::PointingHandCursor);
    m_dateLabel->setToolTip(QStringLiteral("Mostra calendario"));
    // The label is a plain QLabel with no clicked signal, so this widget watches its mouse events
    // in eventFilter.
    m_dateLabel->installEventFilter(this);
    h->addWidget(m_dateLabel, 1);
    // The toggle reads "+" while the normal notes are in view and "-" while the large box is;
    // showLargeNotes keeps the text in step.
    m_largeToggle = toolButton(line, QStringLiteral("SpeedButtonNoteGrandi"), QString(),
                               QStringLiteral("Area note grande/normale"), QStringLiteral("+"));
    m_largeToggle->setMinimumWidth(28);
    connect(m_largeToggle, &QToolButton::clicked, this, [this] { showLargeNotes(!largeNotesShown()); });
    h->addWidget(m_largeToggle);
    return line;
}

// Builds a time box whose mask uses the regional time separator, so with ":" the empty field shows
// "__:__".
QLineEdit *AppointmentFields::timeField(const QString &objectName)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(objectName);
    const QChar sep = m_regional.timeSeparator();
    // Every digit optional: the check on saving says what is wrong.
    e->setInputMask(QStringLiteral("00") + sep + QStringLiteral("00;_"));
    // The width is that of "00:00" in the field's font plus 18 pixels for frame and margins.
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00:00")) + 18);
    e->setAlignment(Qt::AlignCenter);
    return e;
}

// Builds stack page 0: a grid with description in row 0, the two times in row 1 and the small
// notes in row 2, followed by attachments, kind options, advance, suspension, expiry and the done
// label.
QWidget *AppointmentFields::buildFields(int daysAhead)
{
    auto *page = new QWidget(this);
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);

    auto *grid = new QGridLayout;
    m_description = new QLineEdit(page);
    m_description->setObjectName(QStringLiteral("Edit_id"));
    m_description->setMaxLength(255);
    auto *descLabel = new QLabel(QStringLiteral("&Descrizione"), page);
    descLabel->setBuddy(m_description);
    grid->addWidget(descLabel, 0, 0);
    grid->addWidget(m_description, 0, 1);

    auto *times = new QHBoxLayout;
    m_from = timeField(QStringLiteral("MaskEdit_Hour"));
    m_to = timeField(QStringLiteral("MaskEdit_hour2"));
    auto *fromLabel = new QLabel(QStringLiteral("Da&lle"), page);
    fromLabel->setBuddy(m_from);
    auto *toLabel = new QLabel(QStringLiteral("All&e"), page);
    toLabel->setBuddy(m_to);
    // The "Senza orario" button takes no focus, so a click leaves the caret where it was until the
    // lambda moves it to the description.
    auto *noTime = toolButton(page, QStringLiteral("SpeedButtonSenzaOrario"), QStringLiteral("clear"),
                              QStringLiteral("Senza orario"), QStringLiteral("Senza orario"));
    noTime->setFocusPolicy(Qt::NoFocus);
    connect(noTime, &QToolButton::clicked, this, [this] {
        m_from->clear();
        m_to->clear();
        m_description->setFocus();
    });
    times->addWidget(m_from);
    times->addSpacing(8);
    times->addWidget(toLabel);
    times->addWidget(m_to);
    times->addSpacing(8);
    times->addWidget(noTime);
    times->addStretch(1);
    grid->addWidget(fromLabel, 1, 0);
    grid->addLayout(times, 1, 1);

    m_notes = new NotesEdit(page);
    m_notes->setObjectName(QStringLiteral("Memo"));
    // Tab leaves the small notes box instead of inserting a tab character, keeping it in the
    // dialog's tab order.
    m_notes->setTabChangesFocus(true);
    // The height fits four text lines plus 12 pixels of frame.
    m_notes->setFixedHeight(m_notes->fontMetrics().lineSpacing() * 4 + 12);
    auto *notesLabel = new QLabel(QStringLiteral("&Note"), page);
    notesLabel->setBuddy(m_notes);
    grid->addWidget(notesLabel, 2, 0, Qt::AlignTop);
    grid->addWidget(m_notes, 2, 1);
    v->addLayout(grid);

    v->addWidget(buildAttachments());
    if (QWidget *options = buildKindOptions())
        v->addWidget(options);

    // daysAhead only goes into the label text; the box itself stores a plain ticked or unticked
    // state.
    m_advance = checkBox(page, QStringLiteral("CheckBox_Anticipo"),
                         QStringLiteral("Ricorda con %1 giorni di anticipo").arg(daysAhead));
    m_suspended = checkBox(page, QStringLiteral("CheckBox_Sospeso"), QStringLiteral("Sospendi segnalazione impegno"),
                           QStringLiteral("L'evento rimane nell'elenco della sua sezione di origine, ma la sua "
                                          "segnalazione viene sospesa"));
    v->addWidget(m_advance);
    v->addWidget(m_suspended);

    auto *expiry = new QHBoxLayout;
    // The expiry box both enables the date picker and, for one-shot appointments, takes part in
    // the three-way exclusion in updateExclusiveOptions.
    m_expires = checkBox(page, QStringLiteral("CheckBox_scadenza"), QStringLiteral("Scadenza"));
    m_expiry = new QDateEdit(page);
    m_expiry->setObjectName(QStringLiteral("DateTimePicker_scadenza"));
    m_expiry->setCalendarPopup(true);
    m_expiry->setLocale(m_regional.locale());
    m_expiry->setDisplayFormat(m_regional.locale().dateFormat(QLocale::LongFormat));
    // Starts disabled to match the unticked box, since toggled is not emitted for the initial
    // state.
    m_expiry->setEnabled(false);
    connect(m_expires, &QCheckBox::toggled, m_expiry, &QWidget::setEnabled);
    connect(m_expires, &QCheckBox::toggled, this, &AppointmentFields::updateExclusiveOptions);
    expiry->addWidget(m_expires);
    expiry->addWidget(m_expiry);
    expiry->addStretch(1);
    v->addLayout(expiry);

    // Hidden until the dialog fills and shows it through doneLabel().
    m_done = new QLabel(page);
    m_done->setObjectName(QStringLiteral("Label_Fatto"));
    m_done->hide();
    v->addWidget(m_done);
    v->addStretch(1);
    return page;
}

// Builds the attachment and contact-search boxes; each clear button is enabled only while its
// field has text, through attachmentEdited for the attachment and the lambda for the search.
QWidget *AppointmentFields::buildAttachments()
{
    auto *box = new QWidget(this);
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(0, 4, 0, 0);

    auto *fileBox = new QGroupBox(QStringLiteral("Allega un file, una cartella, una e-mail o un sito web"), box);
    auto *fh = new QHBoxLayout(fileBox);
    m_attachment = new QLineEdit(fileBox);
    m_attachment->setObjectName(QStringLiteral("Edit_Allegato"));
    m_attachment->setMaxLength(255);
    auto *file = toolButton(fileBox, QStringLiteral("SpeedButtonAllegaFile"), QStringLiteral("file"),
                            QStringLiteral("Allega un file"));
    auto *folder = toolButton(fileBox, QStringLiteral("SpeedButtonAllegaCartella"), QStringLiteral("folder"),
                              QStringLiteral("Allega una cartella"));
    m_noAttachment = toolButton(fileBox, QStringLiteral("SpeedButtonNessunAllegato"), QStringLiteral("clear"),
                                QStringLiteral("Nessun allegato"));
    m_noAttachment->setEnabled(false);
    fh->addWidget(m_attachment, 1);
    fh->addWidget(file);
    fh->addWidget(folder);
    fh->addWidget(m_noAttachment);
    connect(file, &QToolButton::clicked, this, &AppointmentFields::pickFile);
    connect(folder, &QToolButton::clicked, this, &AppointmentFields::pickFolder);
    connect(m_noAttachment, &QToolButton::clicked, m_attachment, &QLineEdit::clear);
    // Every attachment edit, typed or picked, passes through attachmentEdited, which shortens
    // paths inside the program's attachment folders.
    connect(m_attachment, &QLineEdit::textChanged, this, &AppointmentFields::attachmentEdited);
    v->addWidget(fileBox);

    auto *searchBox = new QGroupBox(QStringLiteral("Allega la ricerca di un contatto, di una società o di un gruppo"), box);
    auto *sh = new QHBoxLayout(searchBox);
    m_search = new QLineEdit(searchBox);
    m_search->setObjectName(QStringLiteral("Edit_Ricerca"));
    m_search->setMaxLength(50);
    m_noSearch = toolButton(searchBox, QStringLiteral("SpeedButtonNessunaRicerca"), QStringLiteral("clear"),
                            QStringLiteral("Nessun allegato"));
    m_noSearch->setEnabled(false);
    connect(m_noSearch, &QToolButton::clicked, m_search, &QLineEdit::clear);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &t) { m_noSearch->setEnabled(!t.isEmpty()); });
    sh->addWidget(m_search, 1);
    sh->addWidget(m_noSearch);
    v->addWidget(searchBox);
    return box;
}

// Creates only the checkboxes of the current kind, so the others stay null. m_alternate is shared
// by yearly, monthly and weekly under a different objectName for each, and option() must be asked
// by the name of the right kind.
QWidget *AppointmentFields::buildKindOptions()
{
    auto *box = new QWidget(this);
    auto *h = new QHBoxLayout(box);
    h->setContentsMargins(0, 4, 0, 0);
    switch (m_kind) {
    case Kind::OneShot:
        m_deleteAfter = checkBox(box, QStringLiteral("CheckBox_DeleteAfter"),
                                 QStringLiteral("Elimina automaticamente dopo questa data"));
        m_torment = checkBox(box, QStringLiteral("CheckBox_Torment"), QStringLiteral("Tormentami tutti i giorni!"));
        connect(m_deleteAfter, &QCheckBox::toggled, this, &AppointmentFields::updateExclusiveOptions);
        connect(m_torment, &QCheckBox::toggled, this, &AppointmentFields::updateExclusiveOptions);
        h->addWidget(m_deleteAfter);
        h->addWidget(m_torment);
        break;
    case Kind::Yearly: {
        auto *v = new QVBoxLayout;
        m_startYear = checkBox(box, QStringLiteral("CheckBox_Conteggio"), StartYearText,
                               QStringLiteral("Spunta questa opzione se l'anniversario ha un anno di inizio"));
        m_alternate = checkBox(box, QStringLiteral("CheckBox_Biannuale"), QStringLiteral("Biennale"),
                               QStringLiteral("Segnala ad anni alterni"));
        // Ticking or unticking the start-year box swaps its label between the years text and
        // StartYearText.
        connect(m_startYear, &QCheckBox::toggled, this, &AppointmentFields::updateYearsText);
        v->addWidget(m_startYear);
        v->addWidget(m_alternate);
        h->addLayout(v);
        break;
    }
    case Kind::Monthly:
        m_alternate = checkBox(box, QStringLiteral("CheckBox_Bimestrale"), QStringLiteral("Bimestrale"),
                               QStringLiteral("Segnala a mesi alterni"));
        h->addWidget(m_alternate);
        break;
    case Kind::Weekly:
        m_alternate = checkBox(box, QStringLiteral("CheckBox_Bisettimanale"), QStringLiteral("Bisettimanale"),
                               QStringLiteral("Segnala a settimane alterne"));
        h->addWidget(m_alternate);
        break;
    }
    h->addStretch(1);
    return box;
}

// Searches all descendants by objectName and returns null for a box the current kind did not
// create.
QCheckBox *AppointmentFields::option(const QString &objectName) const
{
    return findChild<QCheckBox *>(objectName);
}

// Clears the stored monthly day, so the label falls back to the date's own day; fill sets the
// stored day again afterwards. Raising the expiry minimum makes the picker hold the new date when
// its current date is earlier.
void AppointmentFields::setDate(const QDate &date)
{
    m_date = date;
    m_shownDay.clear();
    m_expiry->setMinimumDate(date); // the expiry never lies before the date
    showDate();
    updateYearsText();
}

// Monthly shows the two-digit day of the date, for example "05" for the fifth, unless a stored day
// text was set; weekly shows only the weekday name.
void AppointmentFields::showDate()
{
    const Regional &r = m_regional;
    QString text;
    switch (m_kind) {
    case Kind::OneShot:
    case Kind::Yearly: text = r.format(m_pattern, m_date); break;
    case Kind::Monthly: text = m_shownDay.isEmpty() ? r.format(QStringLiteral("dd"), m_date) : m_shownDay; break;
    case Kind::Weekly: text = r.format(QStringLiteral("dddd"), m_date); break;
    }
    m_dateLabel->setText(text);
}

// One-shot only: deleting after the date, daily reminders and expiry exclude one another. With
// "Tormentami" ticked, the other two boxes are disabled while it stays enabled so it can be
// unticked.
void AppointmentFields::updateExclusiveOptions()
{
    if (m_kind != Kind::OneShot)
        return;
    // Each of the three is free only while the other two are unticked.
    const bool x = m_deleteAfter->isChecked(), t = m_torment->isChecked(), s = m_expires->isChecked();
    m_deleteAfter->setEnabled(!t && !s);
    m_torment->setEnabled(!x && !s);
    m_expires->setEnabled(!x && !t);
}

// Only the yearly kind has m_startYear, so the early return makes this a no-op for the other
// kinds.
void AppointmentFields::updateYearsText()
{
    if (!m_startYear)
        return;
    m_startYear->setText(m_startYear->isChecked()
                             ? years::dialogText(m_date, m_today, m_regional)
                             : StartYearText);
}

// Strips "<program folder>/allegati/" and "<program folder>/attaches/" in both the forward-slash
// and the native-separator form, wherever they occur in the text. For example, with the program in
// C:\Prog on Windows, "C:\Prog\allegati\a.pdf" becomes "a.pdf".
QString AppointmentFields::relativeAttachment(const QString &text)
{
    QString out = text;
    const QString base = QDir::fromNativeSeparators(programfolder::path());
    for (const char *sub : {"allegati", "attaches"}) {
        const QString prefix = base + QLatin1Char('/') + QLatin1String(sub) + QLatin1Char('/');
        out.replace(prefix, QString());
        out.replace(QDir::toNativeSeparators(prefix), QString());
    }
    return out;
}

// When the text shrinks, the cursor moves left by the number of removed characters, never below 0;
// for example, a 22-character path that loses 16 with the cursor at the end leaves it at 6.
// setText triggers this slot again, the text is then already relative, and the second call updates
// the tooltip and clear button.
void AppointmentFields::attachmentEdited(const QString &text)
{
    const QString relative = relativeAttachment(text);
    if (relative != text) {
        const int pos = qMax(0, m_attachment->cursorPosition() - int(text.size() - relative.size()));
        m_attachment->setText(relative); // comes back here once, unchanged
        m_attachment->setCursorPosition(pos);
        return;
    }
    m_attachment->setToolTip(text);
    m_noAttachment->setEnabled(!text.isEmpty());
}

// The dialog opens in the folder of the current attachment when that folder exists, and otherwise
// on the desktop or home folder. The chosen path is set with native separators, so
// attachmentEdited may shorten it.
void AppointmentFields::pickFile()
{
    const QFileInfo current(m_attachment->text());
    QString start = current.absolutePath();
    if (m_attachment->text().isEmpty() || !QFileInfo(start).isDir())
        start = desktoplinks::desktopOrHome();
    const QString file = Choosers::openFile(QStringLiteral("Allega file"), start, QStringLiteral("Tutti i file (*)"), this);
    if (!file.isEmpty())
        m_attachment->setText(QDir::toNativeSeparators(file));
}

// Opens at the current attachment when it is a directory, and otherwise at the filesystem root.
void AppointmentFields::pickFolder()
{
    const QString current = m_attachment->text();
    const QString start = !current.isEmpty() && QFileInfo(current).isDir() ? current : QDir::rootPath();
    const QString folder = Choosers::folder(QStringLiteral("Allega cartella"), start, this);
    if (!folder.isEmpty())
        m_attachment->setText(QDir::toNativeSeparators(folder));
}

// Index 1 is the large notes page added second in the constructor.
bool AppointmentFields::largeNotesShown() const { return m_stack->currentIndex() == 1; }

// Returns early when the requested box is already in view, so calling it twice does not hand the
// text over twice.
void AppointmentFields::showLargeNotes(bool large)
{
    if (large == largeNotesShown())
        return;
    // Both boxes hold the same text; the caret goes along and stays in view.
    NotesEdit *from = large ? m_notes : m_largeNotes;
    NotesEdit *to = large ? m_largeNotes : m_notes;
    from->handOverTo(to);
    m_stack->setCurrentIndex(large ? 1 : 0);
    m_largeToggle->setText(large ? QStringLiteral("-") : QStringLiteral("+"));
    to->setFocus();
    to->ensureCursorVisible();
}

// setDate comes first because it clears the stored monthly day that is set just after. Only the
// box in view gets the notes and the other is emptied; draft() reads the box in view.
void AppointmentFields::fill(const AppointmentDraft &d)
{
    setDate(d.date);
    if (m_kind == Kind::Monthly && !d.dayOfMonthText.isEmpty())
        setShownDay(d.dayOfMonthText);
    m_description->setText(d.description);
    // The box in view takes the notes; the other one gets them when the
    // boxes change places (a note may be a megabyte: laid out once).
    (largeNotesShown() ? m_largeNotes : m_notes)->setText(d.notes);
    (largeNotesShown() ? m_notes : m_largeNotes)->clear();
    m_from->setText(timetext::isBlank(d.timeFrom) ? QString() : d.timeFrom);
    m_to->setText(timetext::isBlank(d.timeTo) ? QString() : d.timeTo);
    m_search->setText(d.search);
    m_attachment->setText(d.attachment);
    m_advance->setChecked(d.advance);
    m_suspended->setChecked(d.suspended);
    // The expiry is never earlier than the date: for a date of 10 March with a stored expiry of 1
    // March, or with no valid expiry, the picker shows 10 March.
    m_expiry->setDate(qMax(d.expiry.isValid() ? d.expiry : d.date, d.date));
    switch (m_kind) {
    case Kind::OneShot:
        m_torment->setChecked(d.torment);
        // When both flags are stored, torment wins and the delete-after box stays unticked,
        // matching the exclusion rule.
        m_deleteAfter->setChecked(d.deleteAfter && !d.torment);
        // A one-shot appointment with a mode is a single day.
        m_expires->setChecked(d.expires && d.mode() == OneShotMode::None);
        break;
    case Kind::Yearly:
        m_startYear->setChecked(d.hasStartYear);
        m_alternate->setChecked(d.alternate);
        m_expires->setChecked(d.expires);
        break;
    case Kind::Monthly:
    case Kind::Weekly:
        m_alternate->setChecked(d.alternate);
        m_expires->setChecked(d.expires);
        break;
    }
    // setChecked emits toggled only on a change, so the enabled states and the years text are
    // recomputed explicitly in case no box changed.
    updateExclusiveOptions();
    updateYearsText();
}

// displayText keeps the mask's "_" blanks and the separator, so the check on saving sees a time
// exactly as typed.
QString AppointmentFields::timeFromText() const { return m_from->displayText(); }
QString AppointmentFields::timeToText() const { return m_to->displayText(); }

// Notes are read from the box in view, because fill and clearEntries leave the hidden one empty.
// Checkboxes the kind lacks read as false, and the stored day text goes out only for monthly
// appointments.
AppointmentDraft AppointmentFields::draft() const
{
    AppointmentDraft d;
    d.kind = m_kind;
    d.date = m_date;
    d.description = m_description->text();
    d.notes = largeNotesShown() ? m_largeNotes->text() : m_notes->text();
    d.search = m_search->text();
    d.attachment = m_attachment->text();
    d.advance = m_advance->isChecked();
    d.suspended = m_suspended->isChecked();
    d.expires = m_expires->isChecked();
    d.expiry = m_expiry->date();
    d.deleteAfter = m_deleteAfter && m_deleteAfter->isChecked();
    d.torment = m_torment && m_torment->isChecked();
    d.hasStartYear = m_startYear && m_startYear->isChecked();
    d.alternate = m_alternate && m_alternate->isChecked();
    d.dayOfMonthText = m_kind == Kind::Monthly ? m_shownDay : QString();
    return d;
}

// Switches back to the small notes box before clearing, so the form reopens on the normal fields.
void AppointmentFields::clearEntries()
{
    showLargeNotes(false);
    m_from->clear();
    m_to->clear();
    m_description->clear();
    m_notes->clear();
    m_largeNotes->clear();
    m_search->clear();
    m_attachment->clear();
}

// A mouse release on the date label is consumed and turned into calendarRequested; every other
// event goes to the base class.
bool AppointmentFields::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && watched == m_dateLabel) {
        emit calendarRequested();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vk
