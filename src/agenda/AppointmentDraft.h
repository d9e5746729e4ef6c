#pragma once

#include "agenda/AppointmentKind.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>

namespace vk {

class Regional;

// The one-shot modes kept in dayofweek.
enum class OneShotMode { None, DeleteAfter, Torment };

// What an appointment dialog holds: the shared fields and the options of its
// kind. columns() turns it into the values stored in VLarc66.
struct AppointmentDraft {
    Kind kind = Kind::OneShot;
    QDate date;                // the dialog date
    QString description;       // Edit_id
    QString notes;             // Memo
    QString timeFrom;          // stored form of "Dalle" (see timetext::toStored)
    QString timeTo;            // "Alle"
    QString search;            // Edit_Ricerca
    QString attachment;        // Edit_Allegato
    bool advance = false;      // CheckBox_Anticipo
    bool suspended = false;    // CheckBox_Sospeso
    bool expires = false;      // CheckBox_scadenza
    QDate expiry;              // DateTimePicker_scadenza

    // One-shot: the two exclusive options; "Tormentami" wins when both are set.
    bool deleteAfter = false;
    bool torment = false;
    // Yearly.
    bool hasStartYear = false; // CheckBox_Conteggio: dayofmonth "SI"/"NO"
    QString birthdayKey;       // codcon of the contact, empty when none
    // Yearly "Biennale", monthly "Bimestrale", weekly "Bisettimanale".
    bool alternate = false;
    // Monthly: "Giorno" as shown; empty means the day of the dialog date.
    QString dayOfMonthText;

    OneShotMode mode() const;

    // A contact's birthday as the yearly add dialog prepares it: "Compleanno
    // di" and the name, the name as contact search, the start year counted,
    // the e-mail as attachment and the contact's key.
    static AppointmentDraft birthday(const QDate &date, const QString &name, const QString &email,
                                     const QString &codcon);

    struct Column {
        QString name;
        QVariant value; // a null QVariant is stored as NULL
    };
    // The columns an add dialog inserts (flag, done state and, in birthday
    // mode, the contact key included) or a modify dialog updates.
    QVector<Column> insertColumns(const QDate &agendaDate) const;
    QVector<Column> updateColumns() const;

private:
    QVector<Column> kindColumns() const;
    QVector<Column> sharedColumns() const;
};

} // namespace vk
