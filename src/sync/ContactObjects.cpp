// Contacts as vCard objects, written and read by the address book's own
// vCard code (3.0; 4.0 when the server asks for it, either read); the photo
// travels inline (never as a path of this machine).

#include "sync/SyncObjects.h"

#include "contacts/Contact.h"
#include "contacts/ContactImport.h"
#include "contacts/ContactVCard.h"
#include "store/Database.h"
#include "store/Query.h"
#include "store/Uids.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace vk::sync {

namespace {

// Photos larger than 1,048,576 bytes are not sent inline.
constexpr qint64 MaxPhotoBytes = 1024 * 1024;

// The photo file as an inline PHOTO line; empty when it is no regular file
// of a sensible size.
QString inlinePhoto(const QString &path)
{
    // An empty or relative path, a symbolic link, anything but a regular file, or a file above the
    // limit gives an empty result, and the card goes out without a photo.
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isAbsolute() || info.isSymLink() || !info.isFile() || info.size() > MaxPhotoBytes)
        return {};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = f.readAll();
    const QString suffix = info.suffix().toUpper();
    // The type is the upper-cased file suffix, with JPG written as JPEG: "me.jpg" gives TYPE=JPEG,
    // "me.png" gives TYPE=PNG. The whole file becomes one base64 value; foldLines() splits it
    // later.
    const QString type = suffix == QLatin1String("JPG") ? QStringLiteral("JPEG") : suffix;
    return QStringLiteral("PHOTO;ENCODING=b;TYPE=%1:").arg(type) + QString::fromLatin1(data.toBase64());
}

// The lines of a 3.0 card as RFC 6350 has them: VERSION:4.0, the photo as
// a data: URI, the birthday in the basic date form, no INTERNET type.
QStringList toVersion4(QStringList lines)
{
    // Each line is split at its first colon into name-and-parameters and value; only the
    // properties below change, and all other lines pass through unchanged.
    for (QString &l : lines) {
        const QString name = propertyName(l);
        const qsizetype colon = l.indexOf(QLatin1Char(':'));
        const QString value = l.mid(colon + 1);
        if (name == QLatin1String("VERSION")) {
            l = QStringLiteral("VERSION:4.0");
        } else if (name == QLatin1String("EMAIL")) {
            // EMAIL loses all its parameters, such as an INTERNET type.
            l = QStringLiteral("EMAIL:") + value;
        } else if (name == QLatin1String("TEL")) {
            // The parameters are lower-cased and the type prefix written upper-case again:
            // "TEL;TYPE=CELL:123" becomes "TEL;TYPE=cell:123".
            l = l.left(colon).toLower().replace(QLatin1String("tel;type="), QLatin1String("TEL;TYPE=")) + l.mid(colon);
        } else if (name == QLatin1String("BDAY") && !value.startsWith(QLatin1String("--"))) {
            // A date without a year (starting "--") keeps its form; any other loses its hyphens,
            // so 1980-05-17 becomes 19800517.
            l = QStringLiteral("BDAY:") + QString(value).remove(QLatin1Char('-'));
        } else if (name == QLatin1String("PHOTO") && l.left(colon).contains(QLatin1String("ENCODING=b"))) {
            // The media type comes from the first TYPE= parameter, lower-cased: TYPE=JPEG gives
            // image/jpeg, and no TYPE gives application/octet-stream.
            const QString type = l.left(colon).section(QStringLiteral("TYPE="), 1).section(QLatin1Char(';'), 0, 0).toLower();
            const QString media = type.isEmpty() ? QStringLiteral("application/octet-stream") : QStringLiteral("image/") + type;
            l = QStringLiteral("PHOTO:data:%1;base64,").arg(media) + value;
        }
    }
    return lines;
}

bool sameFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // The sizes are compared before reading, so a file of another size is never read whole; an
    // empty path or an unreadable file counts as different.
    return !path.isEmpty() && f.open(QIODevice::ReadOnly) && f.size() == bytes.size() && f.readAll() == bytes;
}

// Sync kind for contacts: every card is built and read through the vcard code, with the photo
// replaced by inline data.
class ContactObjects : public ObjectKind {
public:
    ContactObjects(Database &db, const KindOptions &o) : m_db(db), m_options(o) {}

    char section() const override { return 'C'; }
    QString caption() const override { return QStringLiteral("Contatti"); }
    QByteArray contentType() const override
    {
        return m_options.vcard4 ? QByteArrayLiteral("text/vcard; charset=utf-8; version=4.0")
                                : QByteArrayLiteral("text/vcard; charset=utf-8");
    }
    QString suffix() const override { return QStringLiteral(".vcf"); }

    // The fingerprints fold in the linked birthday's date, so changing only the birthday
    // appointment also changes the contact's fingerprint.
    QHash<qint64, QString> fingerprints() override { return withBirthdays(-1); }
    QString fingerprint(qint64 code) override { return withBirthdays(code).value(code); }

    QHash<qint64, QByteArray> objects(const QList<qint64> &codes, QHash<qint64, QString> *uids) override
    {
        QVector<Contact> contacts;
        ContactStore store(m_db);
        for (qint64 code : codes)
            if (const std::optional<Contact> c = store.load(code))
                contacts << *c;
        *uids = vcard::uidsFor(m_db, contacts, false);
        // A contact a birthday already named in this sync goes out under
        // that UID.
        if (m_options.shared) {
            UidStore ids(m_db);
            // Only contacts in this batch with no stored UID take the UID a birthday handed out
            // earlier in this sync; a stored UID always wins.
            for (auto it = m_options.shared->contacts.cbegin(); it != m_options.shared->contacts.cend(); ++it)
                if (uids->contains(it.key()) && ids.uidOf(UidStore::Section::Contact, it.key()).isEmpty())
                    uids->insert(it.key(), it.value());
        }
        // The birthday dates are read once for all the contacts of the batch.
        const QHash<qint64, QDate> birthdays = vcard::birthdayDates(m_db);
        QHash<qint64, QByteArray> out;
        for (const Contact &c : contacts) {
            // Each contact becomes its own card. The PHOTO line from vcard::write is dropped and,
            // when the file qualifies, replaced by the inline one, inserted before the card's last
            // line.
            QStringList lines = contentLines(vcard::write({c}, birthdays, *uids).toUtf8());
            lines.removeIf([](const QString &l) { return propertyName(l) == QLatin1String("PHOTO"); });
            if (const QString photo = inlinePhoto(c.foto); !photo.isEmpty())
                lines.insert(lines.size() - 1, photo);
            // Converted to 4.0 only when the options ask for vcard4, then folded.
            out.insert(c.codcon, foldLines(m_options.vcard4 ? toVersion4(lines) : lines));
        }
        return out;
    }

    qint64 apply(const QByteArray &object, qint64 code) override
    {
        // Only the first card of the object is used; an object with no card gives 0, and nothing
        // is stored.
        const QVector<contactimport::Incoming> cards = vcard::read(QString::fromUtf8(object));
        if (cards.isEmpty())
            return 0;
        const contactimport::Incoming &in = cards.first();
        UidStore ids(m_db);
        // With no code given, the card's UID is looked up, so a card seen before updates its row
        // rather than adding a second contact.
        if (!code && !in.uid.isEmpty())
            code = ids.rowOf(UidStore::Section::Contact, in.uid).value_or(0);
        ContactStore store(m_db);
        std::optional<Contact> existing = code ? store.load(code) : std::nullopt;
        // A new contact starts from a default Contact; fields of an existing one outside the list
        // below keep their values.
        Contact c = existing.value_or(Contact{});
        // What a card carries; the attachments stay as this archive has them.
        for (const QString &col : {QStringLiteral("ragsoc"), QStringLiteral("company"), QStringLiteral("tel"),
                                   QStringLiteral("mobile"), QStringLiteral("fax"), QStringLiteral("email"),
                                   QStringLiteral("site"), QStringLiteral("indirizzo"), QStringLiteral("note"),
                                   QStringLiteral("gruppo"), QStringLiteral("skype")})
            c.setValue(col, in.contact.value(col));
        // A blank or whitespace-only name becomes "(senza nome)".
        if (c.ragsoc.trimmed().isEmpty())
            c.ragsoc = QStringLiteral("(senza nome)");
        // A photo with the same bytes as the current file keeps its path; a different one is
        // stored by keepPhoto() in picsFolder. Empty photo data with withPhoto false clears the
        // photo, and with withPhoto set keeps the current path.
        if (!in.photo.isEmpty()) {
            if (!sameFile(c.foto, in.photo))
                c.foto = contactimport::keepPhoto(in, m_options.picsFolder);
        } else if (!in.withPhoto) {
            c.foto.clear();
        }
        if (existing) {
            store.update(c);
        } else {
            code = store.insert(c);
        }
        // The card's UID is kept for the code, so later syncs find the same row.
        if (!in.uid.isEmpty())
            ids.keep(UidStore::Section::Contact, code, in.uid);
        // A birthday makes its yearly appointment, as typed in the contact's
        // dialog; unless it has one, or the other copy's own comes in this
        // sync (linked once every card is in).
        if (in.birthday.isValid() && store.birthdays(code).isEmpty() && !birthdayComing(in.uid)) {
            // addBirthday() gets a copy of the card carrying the stored name, which may be "(senza
            // nome)".
            contactimport::Incoming named = in;
            named.contact.ragsoc = c.ragsoc;
            contactimport::addBirthday(m_db, code, named, m_options.today);
        }
        return code;
    }

    void remove(qint64 code) override
    {
        ContactStore(m_db).remove(code);
        UidStore(m_db).forget(UidStore::Section::Contact, code);
    }

private:
    // True when an appointment applied in this sync already linked this UID in birthdayLinks; this
    // is a linear search over the values.
    bool birthdayComing(const QString &uid) const
    {
        if (uid.isEmpty() || !m_options.shared)
            return false;
        const QHash<qint64, QString> &links = m_options.shared->birthdayLinks;
        return std::find(links.cbegin(), links.cend(), uid) != links.cend();
    }

    // The row's fingerprint joined with its birthday's date (a linked
    // yearly appointment); one contact reads only its own birthdays.
    QHash<qint64, QString> withBirthdays(qint64 only)
    {
        // A negative only reads every row; a code reads just that row.
        QHash<qint64, QString> rows = rowFingerprints(m_db, QStringLiteral("VLcon63"), QStringLiteral("codcon"), only);
        QHash<qint64, QDate> birthdays;
        if (only < 0) {
            birthdays = vcard::birthdayDates(m_db);
        } else if (const QVector<LinkedBirthday> own = ContactStore(m_db).birthdays(only); !own.isEmpty()) {
            birthdays.insert(only, own.first().date);
        }
        for (auto it = rows.begin(); it != rows.end(); ++it) {
            const QDate b = birthdays.value(it.key());
            // A contact with a birthday gets the SHA-256 hex of its row fingerprint followed by
            // the ISO date; without one its row fingerprint stays as it is.
            if (b.isValid())
                it.value() = QString::fromLatin1(
                    QCryptographicHash::hash((it.value() + b.toString(Qt::ISODate)).toLatin1(), QCryptographicHash::Sha256)
                        .toHex());
        }
        return rows;
    }

    Database &m_db;
    KindOptions m_options;
};

} // namespace

std::unique_ptr<ObjectKind> makeContactKind(Database &db, const KindOptions &options)
{
    return std::make_unique<ContactObjects>(db, options);
}

std::unique_ptr<ObjectKind> makeAppointmentKind(Database &db, const KindOptions &options);
std::unique_ptr<ObjectKind> makeTodoKind(Database &db);

// Maps a section letter to its kind: 'A' appointments, 'L' to-dos (which take no options), 'C'
// contacts; any other letter gives nullptr.
std::unique_ptr<ObjectKind> makeKind(char section, Database &db, const KindOptions &options)
{
    switch (section) {
    case 'A': return makeAppointmentKind(db, options);
    case 'L': return makeTodoKind(db);
    case 'C': return makeContactKind(db, options);
    default: return nullptr;
    }
}

} // namespace vk::sync
