#pragma once

#include "contacts/Contact.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace vk {

class Database;

// Contacts read from a file (delimited text or vCard) going into the
// address book in one of the four modes of the import.
namespace contactimport {

// The columns a delimited file sets, in the order of the import's mapping
// table ("Nome", "Società", ..., "Gruppo").
const QStringList &fileColumns();

enum class Mode { IgnoreDuplicates, UpdateExisting, CreateNew, Merge };
// The captions of the four modes, in this order, and their descriptions.
const QStringList &modeNames();
QString modeDescription(Mode mode);

struct ImportOptions {
    Mode mode = Mode::IgnoreDuplicates;
    bool skipFirstLine = false; // delimited text: the first line holds names
    bool deleteAll = false;     // "Elimina tutti i contatti ...", same transaction
    QString addGroup;           // "Aggiungi gruppo": empty when not ticked
    QString picsFolder;         // where inline photos go; empty: not kept
    QDate today;                // the clock's day: birthdays added count as never done before it
};

// Contacts a run writes between two calls of its progress.
inline constexpr int BatchSize = 50;

struct ImportResult {
    int inserted = 0;
    int updated = 0;
    int skipped = 0;   // read and not written (duplicates, no name, ...)
    int deleted = 0;   // contacts removed first
    int linesRead = 0; // lines (or cards) consumed
    int birthdays = 0; // birthday appointments added
    bool stopped = false;
    int written() const { return inserted + updated; }
};

// One contact of a file. The delimited text fills the eleven columns of the
// mapping; a vCard may also bring a photo and a birthday.
struct Incoming {
    Contact contact;
    bool withPhoto = false;    // the card carries foto (a path) or photo
    QByteArray photo;          // an inline picture, decoded
    QString photoSuffix;       // "jpg", "png", ... of the inline picture
    QDate birthday;            // invalid when none
    bool birthdayYear = false; // false: the year is not known
    QString uid;               // the card's UID; empty when none
};

// Without a progress the run is one transaction: a failure (or a crash)
// leaves the contacts as they were, the deletion included. With one it
// runs in committed batches of BatchSize contacts (the deletion with the
// first), and progress(done) is called between them, with no transaction
// open, and at the end; false stops the run there, keeping what was
// written; a failure undoes only its own batch. A contact is looked up by
// name in any letter case. With addGroup the group is added to the contact
// groups. Throws DbError.
ImportResult run(Database &db, const QVector<Incoming> &contacts, const ImportOptions &options,
                 const std::function<bool(int)> &progress = {});

// Writes the card's inline photo as a new file in folder (never through a
// link); its path, empty when there is none or it cannot be written.
QString keepPhoto(const Incoming &in, const QString &folder);

// The card's birthday as a yearly appointment linked to the contact
// ("Compleanno di NAME", the start year kept when the card knows it).
void addBirthday(Database &db, qint64 codcon, const Incoming &in, const QDate &today);

// A file name for an inline photo in folder that no file has yet.
QString uniquePhotoPath(const QString &folder, const QString &name, const QString &suffix);

} // namespace contactimport
} // namespace vk
