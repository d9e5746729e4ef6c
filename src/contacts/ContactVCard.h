#pragma once

#include "contacts/Contact.h"
#include "contacts/ContactImport.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>
#include <QVector>

namespace vk {
class Database;
}

namespace vk::vcard {

// Reads every card of a vCard text (versions 2.1, 3.0 and 4.0): folded
// lines, escapes, quoted-printable values with their charset, several
// TEL/EMAIL/URL by type, ADR, ORG, NOTE, CATEGORIES, PHOTO, BDAY, X-SKYPE
// and IMPP:skype:. Unknown properties and broken values are skipped.
QVector<contactimport::Incoming> read(const QString &text);

// True when the text starts like a vCard file.
bool looksLikeVCard(const QString &text);

// The contacts as vCard 3.0, CR LF line ends, lines folded at 75 octets.
// birthdays: the linked birthday dates by codcon (full dates); uids: the
// UID of each contact by codcon (none written for a contact without).
QString write(const QVector<Contact> &contacts, const QHash<qint64, QDate> &birthdays = {},
              const QHash<qint64, QString> &uids = {});

// The UIDs the contacts go out with: their own, or new random ones, kept in
// the archive; with keep false (an archive opened read-only) new ones are
// not kept.
QHash<qint64, QString> uidsFor(Database &db, const QVector<Contact> &contacts, bool keep = true);

// The date of every contact's birthday (first linked yearly appointment).
QHash<qint64, QDate> birthdayDates(Database &db);

// A birthday as BDAY reads it: "1985-04-15", "19850415", "--0415",
// "--04-15", with a time part ignored. Invalid date when not a real day;
// without a year the day is given in 1604 (a leap year; the year address
// books use for "not known"), and write() gives such a date back as
// "--MMDD".
QDate parseDate(const QString &value, bool *hasYear = nullptr);

} // namespace vk::vcard
