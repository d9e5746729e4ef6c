#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace vk {

class Database;
class Query;

// One row of the contacts table VLcon63. Empty texts are stored as NULL.
struct Contact {
    qint64 codcon = 0;
    QString ragsoc, company, gruppo, tel, mobile, skype, fax, email, site, indirizzo, note;
    QString allegato, allegato2, allegato3, foto;

    // The columns a contact's values are stored in (codcon aside), in the
    // order of the insert statement.
    static const QStringList &columns();
    QString value(const QString &column) const;
    void setValue(const QString &column, const QString &value);
    bool operator==(const Contact &) const = default;

    // Reads the current row of an open query (missing columns stay empty).
    static Contact fromQuery(const Query &q, int row);
};

// The birthday of a contact: a yearly appointment (VLarc66, flag "Y") whose
// dayindex holds the contact's codcon.
struct LinkedBirthday {
    qint64 codimp = 0;
    QString id;
    QDate date;
};

// The contacts table: what the dialogs, duplication, deletion and the
// birthday links write. Engine errors throw DbError.
class ContactStore {
public:
    explicit ContactStore(Database &db) : m_db(db) {}

    std::optional<Contact> load(qint64 codcon);
    // Inserts the contact as given (codcon ignored); the new codcon.
    qint64 insert(const Contact &c);
    void update(const Contact &c);
    // A copy of every column under a new codcon (no birthday follows it).
    qint64 duplicate(qint64 codcon);
    void remove(qint64 codcon);

    // The name as the dialogs store it: the first letter a-z in upper case,
    // every ";" a blank, "Mr. X" for an empty name.
    static QString savedName(const QString &typed);
    // Why the contact cannot be stored as typed ("" when it can): a name of
    // blanks alone, a field longer than its column. The dialogs and
    // `velmora contacts add|set` ask the same.
    static QString problem(const Contact &typed);
    // Stores the contact as the dialogs do (the name's rules, the group added
    // to the contact groups): a new one when codcon is 0, else over codcon.
    // Returns the codcon.
    qint64 save(Contact typed);

    // The yearly appointments linked to the contact, oldest first.
    QVector<LinkedBirthday> birthdays(qint64 codcon);
    // The birthday of every contact that has one (the first linked yearly
    // appointment), by codcon.
    QHash<qint64, LinkedBirthday> allBirthdays();
    // Yearly appointments whose description holds the text (any case), as
    // the "Annuali" list finds them: the candidates of "Cerca".
    QVector<LinkedBirthday> birthdayCandidates(const QString &text);
    // Links the yearly appointment to the contact; codcon 0 unlinks it.
    void linkBirthday(qint64 codimp, qint64 codcon);
    // Deletes every yearly appointment linked to the contact; how many.
    int removeBirthdays(qint64 codcon);

private:
    Database &m_db;
};

} // namespace vk
