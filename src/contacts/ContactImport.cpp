#include "contacts/ContactImport.h"

#include "agenda/AppointmentStore.h"
#include "store/Database.h"
#include "store/Groups.h"
#include "store/Query.h"
#include "store/Uids.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <optional>

namespace vk::contactimport {

const QStringList &fileColumns()
{
    static const QStringList list{QStringLiteral("ragsoc"), QStringLiteral("company"), QStringLiteral("tel"),
                                  QStringLiteral("mobile"), QStringLiteral("skype"),   QStringLiteral("fax"),
                                  QStringLiteral("email"),  QStringLiteral("site"),    QStringLiteral("indirizzo"),
                                  QStringLiteral("note"),   QStringLiteral("gruppo")};
    return list;
}

namespace {
const QChar Blank(QLatin1Char(' '));

// The contacts by name in any letter case (as UPPER() compares them).
class NameIndex {
public:
    explicit NameIndex(Database &db)
    {
        Query q(db);
        q.setSql(QStringLiteral("SELECT codcon, ragsoc FROM VLcon63"));
        q.open();
        for (int r = 0; r < q.rowCount(); ++r)
            add(Query::toText(q.valueAt(r, 1)), q.valueAt(r, 0).toLongLong());
    }
    void add(const QString &name, qint64 codcon) { m_keys[name.toUpper()].push_back(codcon); }
    QVector<qint64> find(const QString &name) const { return m_keys.value(name.toUpper()); }

private:
    QHash<QString, QVector<qint64>> m_keys;
};

// "Integra dati": what the contact holds stays; empty columns take the
// file's values; with "Aggiungi gruppo" an existing group gets the group
// added. True when anything was added.
bool merge(Contact &into, const Incoming &in, const QString &addGroup)
{
    bool added = false;
    for (const QString &col : fileColumns()) {
        if (col == QLatin1String("ragsoc"))
            continue;
        const QString old = into.value(col);
        if (col == QLatin1String("gruppo") && !old.isEmpty()) {
            if (!addGroup.isEmpty())
                into.gruppo = old + Blank + addGroup;
            continue;
        }
        if (old.isEmpty()) {
            added = added || !in.contact.value(col).isEmpty();
            into.setValue(col, in.contact.value(col));
        }
    }
    if (into.foto.isEmpty() && !in.contact.foto.isEmpty()) {
        into.foto = in.contact.foto;
        added = true;
    }
    into.ragsoc = in.contact.ragsoc;
    return added || !addGroup.isEmpty();
}

// One contact of the file into the address book (inside the caller's
// transaction); written collects the photos it kept.
void importOne(Database &db, ContactStore &store, NameIndex &names, const Incoming &in,
               const ImportOptions &options, ImportResult &result, QStringList &written)
{
    // A name of blanks only (empty fields joined) is no name.
    if (in.contact.ragsoc.trimmed().isEmpty()) {
        ++result.skipped;
        return;
    }
    // A card whose UID the archive holds is that contact, whatever its name.
    UidStore uids(db);
    const std::optional<qint64> byUid = uids.rowOf(UidStore::Section::Contact, in.uid);
    const QVector<qint64> found = options.mode == Mode::CreateNew ? QVector<qint64>()
                                  : byUid                         ? QVector<qint64>{*byUid}
                                                                  : names.find(in.contact.ragsoc);
    qint64 codcon = 0;
    bool isNew = false;
    bool counted = true;
    if (found.isEmpty() && options.mode != Mode::UpdateExisting) {
        Contact c = in.contact;
        if (!in.photo.isEmpty())
            if (const QString path = keepPhoto(in, options.picsFolder); !path.isEmpty())
                written << (c.foto = path);
        codcon = store.insert(c);
        names.add(c.ragsoc, codcon);
        if (!in.uid.isEmpty() && !byUid)
            uids.keep(UidStore::Section::Contact, codcon, in.uid);
        isNew = true;
        ++result.inserted;
    } else if (found.size() == 1 &&
               (options.mode == Mode::UpdateExisting || options.mode == Mode::Merge)) {
        codcon = found.first();
        Contact c = store.load(codcon).value_or(Contact());
        c.codcon = codcon;
        if (options.mode == Mode::UpdateExisting) {
            for (const QString &col : fileColumns())
                c.setValue(col, in.contact.value(col));
            if (in.withPhoto)
                c.foto = in.contact.foto;
        } else {
            counted = merge(c, in, options.addGroup);
        }
        if (in.withPhoto && !in.photo.isEmpty() &&
            (options.mode == Mode::UpdateExisting || c.foto.isEmpty()))
            if (const QString path = keepPhoto(in, options.picsFolder); !path.isEmpty())
                written << (c.foto = path);
        store.update(c);
    } else {
        ++result.skipped;
        return;
    }
    if (in.birthday.isValid() && (isNew || store.birthdays(codcon).isEmpty())) {
        addBirthday(db, codcon, in, options.today);
        ++result.birthdays;
        counted = true; // a contact that got its birthday changed
    }
    if (!isNew)
        ++(counted ? result.updated : result.skipped);
}
} // namespace

void addBirthday(Database &db, qint64 codcon, const Incoming &in, const QDate &today)
{
    AppointmentDraft d;
    d.kind = Kind::Yearly;
    d.date = in.birthday;
    d.description = QStringLiteral("Compleanno di ") + in.contact.ragsoc;
    d.hasStartYear = in.birthdayYear;
    d.birthdayKey = QString::number(codcon);
    AppointmentStore(db).insert(d, today);
}

const QStringList &modeNames()
{
    static const QStringList list{QStringLiteral("Ignora duplicati"), QStringLiteral("Aggiorna esistente"),
                                  QStringLiteral("Crea nuovi"), QStringLiteral("Integra dati")};
    return list;
}

QString modeDescription(Mode mode)
{
    switch (mode) {
    case Mode::IgnoreDuplicates:
        return QStringLiteral("La modalità \"Ignora duplicati\" importa solo i contatti del file che non hanno lo stesso "
                              "nome dei contatti già presenti in rubrica.");
    case Mode::UpdateExisting:
        return QStringLiteral("La modalità \"Aggiorna esistente\" non importa nessun nuovo contatto, ma sostituisce le "
                              "informazioni dei contatti già presenti con quelle dei contatti nel file che hanno lo "
                              "stesso nome.");
    case Mode::CreateNew:
        return QStringLiteral("La modalità \"Crea nuovi\" importa tutti i contatti presenti nel file senza effettuare "
                              "nessun controllo. E' la modalità più veloce, ma ti consiglio di utilizzarla solo la "
                              "prima volta che devi popolare la rubrica per evitare doppioni dei contatti.");
    case Mode::Merge:
        return QStringLiteral("La modalità \"Integra dati\" importa solo i contatti del file che non hanno lo stesso "
                              "nome dei contatti già presenti in rubrica. Eventuali informazioni supplementari "
                              "contenute nel file potranno essere integrate nei campi vuoti dei contatti.");
    }
    return {};
}

// Writes an inline photo into the pics folder; the stored path, or empty.
// The file is always a new one: creating it fails on anything already
// there, a link included (dangling or not), so no link is ever followed; a
// folder that is itself a link is not written into.
QString keepPhoto(const Incoming &in, const QString &folder)
{
    if (in.photo.isEmpty() || folder.isEmpty() || QFileInfo(folder).isSymLink() || !QDir().mkpath(folder))
        return {};
    for (int attempt = 0; attempt < 20; ++attempt) {
        const QString path = uniquePhotoPath(folder, in.contact.ragsoc, in.photoSuffix);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            continue; // taken meanwhile: the next free name
        if (f.write(in.photo) == in.photo.size() && f.flush())
            return path;
        f.close();
        f.remove();
        return {};
    }
    return {};
}

QString uniquePhotoPath(const QString &folder, const QString &name, const QString &suffix)
{
    // Letters, digits, "-" and "_" of the name only: no path can come in.
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_-]+"));
    QString base = QString(name).replace(unsafe, QStringLiteral("_")).left(40);
    if (base.isEmpty() || base == QLatin1String("_"))
        base = QStringLiteral("foto");
    const QDir dir(folder);
    // A name is free when nothing is there, not even a dangling link.
    auto taken = [](const QString &p) {
        const QFileInfo fi(p);
        return fi.exists() || fi.isSymLink();
    };
    QString path = dir.filePath(base + QLatin1Char('.') + suffix);
    for (int n = 2; taken(path); ++n)
        path = dir.filePath(QStringLiteral("%1-%2.%3").arg(base).arg(n).arg(suffix));
    return path;
}

ImportResult run(Database &db, const QVector<Incoming> &contacts, const ImportOptions &options,
                 const std::function<bool(int)> &progress)
{
    ImportResult result;
    QStringList written; // photos written by the open batch, removed again on failure
    ContactStore store(db);
    std::optional<NameIndex> names;
    // With a progress the contacts go in committed batches and the progress
    // runs between them, with no transaction open: whatever it lets happen
    // meanwhile (a timer's write) is never part of the import's transaction.
    const int total = int(contacts.size());
    const int batch = progress ? BatchSize : qMax(1, total);
    int i = 0;
    try {
        do {
            if (progress && !progress(i)) {
                result.stopped = true;
                break;
            }
            const int end = qMin(total, i + batch);
            inTransaction(db, [&] {
                if (!names) {
                    if (options.deleteAll) {
                        Query del(db);
                        del.setSql(QStringLiteral("DELETE FROM VLcon63"));
                        del.exec();
                        result.deleted = del.rowsAffected();
                    }
                    names.emplace(db);
                }
                for (; i < end; ++i) {
                    ++result.linesRead;
                    importOne(db, store, *names, contacts.at(i), options, result, written);
                }
                if (i == total && !options.addGroup.isEmpty())
                    groups::addGroupIfMissing(db, groups::Contacts, options.addGroup);
            });
            written.clear();
        } while (i < total);
    } catch (...) {
        for (const QString &path : written)
            QFile::remove(path);
        throw;
    }
    if (progress)
        progress(result.linesRead);
    return result;
}

} // namespace vk::contactimport
