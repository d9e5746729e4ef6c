#pragma once

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace vk {
class Database;
}

namespace vk::sync {

// One kind of row the sync carries (appointments, to-dos, contacts) and how
// it becomes a server object and back. Rows are compared by a fingerprint of
// every column as stored, so a change made by any program is found.
class ObjectKind {
public:
    virtual ~ObjectKind() = default;

    virtual char section() const = 0;          // 'A', 'L', 'C' (as UidStore)
    virtual QString caption() const = 0;       // "Impegni", ...
    virtual QByteArray contentType() const = 0;
    virtual QString suffix() const = 0;        // ".ics", ".vcf"

    // Every row and its fingerprint.
    virtual QHash<qint64, QString> fingerprints() = 0;
    virtual QString fingerprint(qint64 code) = 0;
    // The objects of the rows named, and the UID each went out under (the
    // row's own, else a new one that is not kept yet).
    virtual QHash<qint64, QByteArray> objects(const QList<qint64> &codes, QHash<qint64, QString> *uids) = 0;
    // Writes one server object over the row (0: a new row); the row it is
    // now, 0 when it became none. Inside the caller's transaction.
    virtual qint64 apply(const QByteArray &object, qint64 code) = 0;
    virtual void remove(qint64 code) = 0;
    // Keeps uid as the row's own (the server holds it under that UID now).
    void keepUid(Database &db, qint64 code, const QString &uid);

    // The UID of a server object; empty when it has none.
    static QString uidOf(const QByteArray &object);
    // Which section a server object belongs to: 'A' (VEVENT), 'L' (VTODO),
    // 'C' (VCARD), 0 for anything else.
    static char sectionOf(const QByteArray &object);
    // Its title: the first SUMMARY or FN, unescaped as far as a line shows.
    static QString titleOf(const QByteArray &object);
    // Whether two objects say the same, whatever the order of their lines,
    // their folding and their time stamps (DTSTAMP, COMPLETED, PRODID).
    static bool sameContent(const QByteArray &a, const QByteArray &b);
    // The object under another UID; a conflict's copy has its title marked.
    static QByteArray withUid(const QByteArray &object, const QString &uid, bool conflict = false);
    // The object under a new UID with its title marked as a conflict's copy.
    static QByteArray conflictCopy(const QByteArray &object, const QString &uid);
};

// A kind whose rows are the rows of one table, fingerprinted whole.
class TableKind : public ObjectKind {
public:
    TableKind(Database &db, QString table, QString key) : m_db(db), m_table(std::move(table)), m_key(std::move(key)) {}
    QHash<qint64, QString> fingerprints() override;
    QString fingerprint(qint64 code) override;

protected:
    Database &m_db;

private:
    QString m_table;
    QString m_key;
};

// What the kinds of one sync tell each other: the UIDs given to contacts
// that had none (a birthday going out names its contact by it, the contact
// goes out under it), and the birthdays received whose contact is to be
// linked once every object is in.
struct SharedUids {
    QHash<qint64, QString> contacts;        // codcon -> UID not kept yet
    QHash<qint64, QString> birthdayLinks;   // codimp -> UID of its contact
};

struct KindOptions {
    QDate today;
    int advanceDays = 5;
    QString picsFolder;   // where the photos of cards received go
    SharedUids *shared = nullptr;
    bool vcard4 = false;  // cards go out as vCard 4.0
};

std::unique_ptr<ObjectKind> makeKind(char section, Database &db, const KindOptions &options);

// The content lines of an iCalendar or vCard text, unfolded, and back
// (CR LF, folded at 75 octets).
QStringList contentLines(const QByteArray &object);
QByteArray foldLines(const QStringList &lines);
// The name of a content line ("TEL" of "item1.TEL;TYPE=CELL:...").
QString propertyName(const QString &line);

// The SHA-256 (hex) of every column of each row of table but the key.
QHash<qint64, QString> rowFingerprints(Database &db, const QString &table, const QString &key,
                                        qint64 only = -1);

} // namespace vk::sync
