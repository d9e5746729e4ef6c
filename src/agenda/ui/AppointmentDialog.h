#pragma once

#include "agenda/AppointmentKind.h"
#include "shell/ui/Dialog.h"

#include <QDate>

class QToolButton;

namespace vk {

class AppState;
class AppointmentFields;
class Database;

// What an appointment dialog needs from the rest of the program.
struct DialogContext {
    Database *db = nullptr;
    QDate agendaDate;          // the date shown in the day agenda
    QDate today;               // the clock's day
    QString datePattern;       // one-shot and yearly date label
    int daysAhead = 5;         // "Ricorda con N giorni di anticipo"
    QString contactName;       // prefill from the selected contact, when asked
    // Yearly add dialog in birthday mode: the contact whose birthday it is.
    QString birthdayKey;       // codcon; empty or "nessuno" when none
    QString birthdayName;
    QString birthdayEmail;
    bool openAtNote = false;   // modify dialog opens on its large notes area

    static DialogContext fromState(AppState &state, Kind kind);
    bool birthdayMode() const { return !birthdayKey.isEmpty() && birthdayKey != QLatin1String("nessuno"); }
};

// The add and modify dialog of an appointment, one class for the four kinds
// (the kind description says what differs), named after its kind and action
// (TAggShotForm, TModShotForm, ... TModWeekForm). The add dialog stays open
// after "Inserisci" for the next appointment; the modify dialog works on the
// row codimp.
class AppointmentDialog : public Dialog {
    Q_OBJECT
public:
    enum class Mode { Add, Modify };

    AppointmentDialog(Kind kind, Mode mode, const DialogContext &context, qint64 codimp = 0,
                      QWidget *parent = nullptr);

    // The dialog's objectName for a kind and action.
    static QString formName(Kind kind, Mode mode);

    Kind kind() const { return m_kind; }
    Mode mode() const { return m_mode; }
    AppointmentFields *fields() const { return m_fields; }
    // False when the modify dialog found no such appointment.
    bool isLoaded() const { return m_loaded; }
    // How many rows this dialog has written.
    int savedCount() const { return m_saved; }
    qint64 lastSavedKey() const { return m_lastKey; }

    // The actions of the buttons.
    void insertAndStay();   // "Inserisci"
    void insertAndClose();  // "Inserisci e chiudi"
    void modify();          // "Modifica"
    void chooseDate();      // calendar button, click on the date
    void print();           // "Stampa"

    static QString helpText(Kind kind, Mode mode);

signals:
    // A row was written (after every insert or update).
    void saved(qint64 codimp);

private:
    void buildButtons();
    void prefill();
    void loadRow(qint64 codimp);
    bool commit();
    void updateButtons();
    void enterPressed();

    Kind m_kind;
    Mode m_mode;
    DialogContext m_ctx;
    qint64 m_codimp = 0;
    bool m_loaded = true;
    int m_saved = 0;
    qint64 m_lastKey = 0;
    AppointmentFields *m_fields;
    QToolButton *m_insert = nullptr;
    QToolButton *m_insertClose = nullptr;
    QToolButton *m_modify = nullptr;
};

} // namespace vk
