/*
 * Edits one appointment of a given kind in Add or Modify mode. DialogContext::fromState collects
 * what the dialog needs: the database, today, the agenda date (today when unset), the kind's date
 * pattern and the days ahead. The constructor builds the AppointmentFields and the mode's buttons.
 * It then fills either a fresh draft dated on the agenda date, with prefill adding birthday or
 * contact text, or the stored row read by loadRow. Every save button goes through commit, which
 * completes and checks the draft with appointmentinput::complete, writes through AppointmentStore,
 * counts the save and emits saved. insertAndStay then clears the fields and prefills again for the
 * next entry, while the other save buttons close the dialog.
 */
#include "agenda/ui/AppointmentDialog.h"
#include "platform/Clock.h"

#include "agenda/AppointmentInput.h"
#include "agenda/AppointmentStore.h"
#include "agenda/ui/AppointmentFields.h"
#include "agenda/ui/DateSelectDialog.h"
#include "shell/AppState.h"
#include "platform/Regional.h"
#include "platform/ui/Messages.h"
#include "store/gui/Attachment.h"
#include "store/DbError.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace vk {

DialogContext DialogContext::fromState(AppState &state, Kind kind)
{
    DialogContext c;
    c.db = state.database();
    c.today = state.clock().today();
    c.agendaDate = state.agendaDate().isValid() ? state.agendaDate() : c.today;
    // Yearly appointments use the dataYear pattern, and every other kind uses dataShot.
    c.datePattern = kind == Kind::Yearly ? state.settings().dataYear : state.settings().dataShot;
    c.daysAhead = state.settings().futuroDays;
    return c;
}

QString AppointmentDialog::helpText(Kind kind, Mode mode)
{
    const KindInfo &k = kindInfo(kind);
    return QStringLiteral("DESCRIZIONE:\n\n") + (mode == Mode::Add ? k.addSentence : k.modSentence)
           + QLatin1Char('\n') + k.example
           + QStringLiteral("\n\n") + attachment::helpText();
}

QString AppointmentDialog::formName(Kind kind, Mode mode)
{
    // Rows follow OneShot, Yearly, Monthly, Weekly; column 0 is Add and column 1 is Modify.
    // Example: Monthly in Modify gives row 2, column 1, "TModMeseForm".
    static const char *const Names[4][2] = {{"TAggShotForm", "TModShotForm"},
                                            {"TAggYearForm", "TModYearForm"},
                                            {"TAggMeseForm", "TModMeseForm"},
                                            {"TAggWeekForm", "TModWeekForm"}};
    // k starts at 0, so a kind not listed in the switch gets the one-shot names.
    int k = 0;
    switch (kind) {
    case Kind::OneShot: k = 0; break;
    case Kind::Yearly: k = 1; break;
    case Kind::Monthly: k = 2; break;
    case Kind::Weekly: k = 3; break;
    }
    return QString::fromLatin1(Names[k][mode == Mode::Add ? 0 : 1]);
}

AppointmentDialog::AppointmentDialog(Kind kind, Mode mode, const DialogContext &context, qint64 codimp, QWidget *parent)
    : Dialog(parent), m_kind(kind), m_mode(mode), m_ctx(context), m_codimp(mode == Mode::Add ? 0 : codimp)
{
    setObjectName(formName(kind, mode));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    const KindInfo &k = kindInfo(kind);
    setTitle(mode == Mode::Add ? k.addTitle : k.modTitle);
    m_fields = new AppointmentFields(kind, m_ctx.daysAhead, m_ctx.today, regional(), body());
    m_fields->setDatePattern(m_ctx.datePattern);
    body()->layout()->addWidget(m_fields);
    buildButtons();
    connect(m_fields, &AppointmentFields::calendarRequested, this, &AppointmentDialog::chooseDate);
    connect(m_fields, &AppointmentFields::enterPressed, this, &AppointmentDialog::enterPressed);
    connect(m_fields, &AppointmentFields::descriptionChanged, this, &AppointmentDialog::updateButtons);

    if (mode == Mode::Add) {
        AppointmentDraft d;
        d.kind = kind;
        d.date = m_ctx.agendaDate;
        // A new appointment's expiry starts on the same day as its date.
        d.expiry = d.date;
        m_fields->fill(d);
        // prefill runs after fill, so its birthday or contact text overwrites the empty draft's
        // fields.
        prefill();
    } else {
        loadRow(codimp);
    }
    // The buttons are enabled only after filling, so they reflect a description that was loaded or
    // prefilled.
    updateButtons();
    m_fields->description()->setFocus();
    if (mode == Mode::Modify && m_ctx.openAtNote)
        m_fields->showLargeNotes(true);
}

void AppointmentDialog::buildButtons()
{
    addHintButton(helpText(m_kind, m_mode), QStringLiteral("SpeedButtonSuggerimento"))
        ->setToolTip(QStringLiteral("Suggerimento"));
    if (m_mode == Mode::Add) {
        m_insert = addButton(QStringLiteral("Inserisci"), QStringLiteral("add"), QStringLiteral("SpeedButtonInserisci"));
        m_insertClose = addButton(QStringLiteral("Inserisci e chiudi"), QStringLiteral("done"),
                                  QStringLiteral("SpeedButtonInserisciChiudi"));
        connect(m_insert, &QToolButton::clicked, this, &AppointmentDialog::insertAndStay);
        connect(m_insertClose, &QToolButton::clicked, this, &AppointmentDialog::insertAndClose);
        // A birthday is entered once: no "Inserisci" for the next one.
        m_insert->setVisible(!(m_kind == Kind::Yearly && m_ctx.birthdayMode()));
    } else {
        m_modify = addButton(QStringLiteral("Modifica"), QStringLiteral("done"), QStringLiteral("SpeedButtonModifica"));
        connect(m_modify, &QToolButton::clicked, this, &AppointmentDialog::modify);
        auto *print = addButton(QStringLiteral("Stampa"), QStringLiteral("print"), QStringLiteral("SpeedButtonStampa"));
        connect(print, &QToolButton::clicked, this, &AppointmentDialog::print);
    }
    auto *close = addButton(QStringLiteral("Chiudi"), QStringLiteral("close"), QStringLiteral("SpeedButtonChiudi"));
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    // Only buttons placed directly on the button panel get TabFocus. A click on them then leaves
    // keyboard focus in the field being typed.
    for (QToolButton *b : findChildren<QToolButton *>())
        if (b->parentWidget() == buttonPanel())
            b->setFocusPolicy(Qt::TabFocus);
}

void AppointmentDialog::prefill()
{
    // The birthday prefill applies only to a yearly birthday. It returns early, so a contact name
    // is not used on top of it.
    if (m_kind == Kind::Yearly && m_ctx.birthdayMode()) {
        const AppointmentDraft b =
            AppointmentDraft::birthday(m_fields->date(), m_ctx.birthdayName, m_ctx.birthdayEmail, m_ctx.birthdayKey);
        m_fields->description()->setText(b.description);
        m_fields->search()->setText(b.search);
        m_fields->option(QStringLiteral("CheckBox_Conteggio"))->setChecked(b.hasStartYear);
        // An empty attachment leaves the attachment field as it was.
        if (!b.attachment.isEmpty())
            m_fields->attachment()->setText(b.attachment);
        return;
    }
    if (!m_ctx.contactName.isEmpty()) {
        m_fields->description()->setText(m_ctx.contactName);
        m_fields->search()->setText(m_ctx.contactName);
    }
}

void AppointmentDialog::loadRow(qint64 codimp)
{
    const auto stored = AppointmentStore(*m_ctx.db).load(codimp, regional().timeSeparator(), m_ctx.today);
    // When the row is missing, the fields stay empty and the caller can see it through isLoaded.
    m_loaded = stored.has_value();
    if (!m_loaded)
        return;
    m_fields->fill(stored->draft);
    QLabel *done = m_fields->doneLabel();
    // The done line shows the date the row was marked done, or "non ancora" when it is not marked.
    done->setText(stored->done.marked
                      ? QStringLiteral("Svolto: ")
                            + regional().format(QStringLiteral("dddd d mmmm yyyy"), stored->done.fatto)
                      : QStringLiteral("Svolto: non ancora."));
    done->show();
}

void AppointmentDialog::updateButtons()
{
    const bool any = !m_fields->description()->text().isEmpty();
    // Buttons this mode did not create are null and are skipped.
    for (QToolButton *b : {m_insert, m_insertClose, m_modify})
        if (b)
            b->setEnabled(any);
}

void AppointmentDialog::enterPressed()
{
    // Enter acts like the mode's closing save button, and does nothing while that button is
    // disabled (empty description).
    if (m_mode == Mode::Add && m_insertClose->isEnabled())
        insertAndClose();
    else if (m_mode == Mode::Modify && m_modify->isEnabled())
        modify();
}

bool AppointmentDialog::commit()
{
    // An empty description is refused without a message, since the save buttons are disabled in
    // that case anyway.
    if (m_fields->description()->text().isEmpty())
        return false;
    AppointmentDraft d = m_fields->draft();
    const appointmentinput::Problem problem =
        appointmentinput::complete(d, m_fields->timeFromText(), m_fields->timeToText(), regional().timeSeparator());
    // On a problem the warning is shown and focus goes to the field concerned: the start time, the
    // end time, or else the description.
    if (problem) {
        Messages::warning(problem.message, this);
        if (problem.field == appointmentinput::Field::TimeFrom)
            m_fields->timeFrom()->setFocus();
        else if (problem.field == appointmentinput::Field::TimeTo)
            m_fields->timeTo()->setFocus();
        else
            m_fields->description()->setFocus();
        return false;
    }
    // The birthday key is set only when adding a yearly birthday.
    if (m_kind == Kind::Yearly && m_mode == Mode::Add && m_ctx.birthdayMode())
        d.birthdayKey = m_ctx.birthdayKey;
    try {
        AppointmentStore store(*m_ctx.db);
        if (m_mode == Mode::Add) {
            // Both insert and update receive the agenda date along with the draft.
            m_lastKey = store.insert(d, m_ctx.agendaDate);
        } else {
            store.update(m_codimp, d, m_ctx.agendaDate);
            m_lastKey = m_codimp;
        }
    } catch (const DbError &e) {
        // Nothing typed is lost: the dialog stays as it was.
        Messages::error(e.message(), this);
        return false;
    }
    ++m_saved;
    emit saved(m_lastKey);
    return true;
}

void AppointmentDialog::insertAndStay()
{
    if (!commit())
        return;
    // Clearing and then prefilling brings the birthday or contact text back for the next entry.
    m_fields->clearEntries();
    prefill();
    m_fields->description()->setFocus();
}

void AppointmentDialog::insertAndClose()
{
    if (commit())
        accept();
}

void AppointmentDialog::modify()
{
    if (commit())
        accept();
}

void AppointmentDialog::chooseDate()
{
    const KindInfo &k = kindInfo(m_kind);
    const CalendarStart start = m_mode == Mode::Add ? k.addCalendarStart : k.modCalendarStart;
    QDate from;
    switch (start) {
    // Today falls back to the date in the fields when the context's today is invalid.
    case CalendarStart::Today: from = m_ctx.today.isValid() ? m_ctx.today : m_fields->date(); break;
    case CalendarStart::DialogDate: from = m_fields->date(); break;
    // LastShown leaves from as an invalid date for the calendar dialog.
    case CalendarStart::LastShown: break;
    }
    const QDate chosen = DateSelectDialog::of(this).choose(k.calendarTitle, k.calendarMode, from, this);
    // An invalid result, as on cancel, leaves the date unchanged.
    if (chosen.isValid())
        m_fields->setDate(chosen);
    m_fields->description()->setFocus();
}

// Printing hands the dialog to printImage with no other step.
void AppointmentDialog::print() { printImage(); }

} // namespace vk
