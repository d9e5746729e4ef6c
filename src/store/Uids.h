#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace vk {

class Database;
class Query;

// The identities (UID) of appointments, contacts and to-dos that go out to
// other calendars and address books, kept in VLuid27. Each row gets a
// random UID (RFC 4122, version 4) the first time it goes out, or keeps the
// UID of the calendar or card it came from; a UID is matched on the way back
// in only when this archive holds it, so another archive's objects never
// land on the wrong row. The old UIDs "velmora-O<codimp>@velmora-organizer"
// count only where this archive issued them.
class UidStore {
public:
    enum class Section : char { Appointment = 'A', Contact = 'C', Todo = 'L' };

    explicit UidStore(Database &db);
    ~UidStore();

    // A new random UID: 36 characters, lower-case hexadecimal with dashes.
    static QString newUid();
    // True for a UID of the old form "velmora-<kind><number>@velmora-organizer".
    static bool isOldForm(const QString &uid);

    // The UID each row goes out with; rows without one get a new UID, stored
    // (in one transaction).
    QHash<qint64, QString> issue(Section section, const QList<qint64> &codes);
    QString issue(Section section, qint64 code);
    // The row's own UID, empty when it has none yet.
    QString uidOf(Section section, qint64 code);

    // The row that uid names in this archive and that still exists: its own
    // UID (issued here or kept) or an old-form UID this archive issued.
    std::optional<qint64> rowOf(Section section, const QString &uid);
    // Keeps uid (from another calendar or card) as the row's own: any other
    // claim on it (a row that is gone, an older import) is dropped, and the
    // row's own UID before it too (fresh: the row was just made and has
    // none). Call it inside a transaction. unclaimed: the caller knows that
    // no row holds uid (nothing to drop).
    void keep(Section section, qint64 code, const QString &uid, bool fresh = false, bool unclaimed = false);
    // Forgets every identity of the row.
    void forget(Section section, qint64 code);

private:
    Database &m_db;
    // The statements of keep(), kept prepared while the store lives.
    std::unique_ptr<Query> m_keep;
};

} // namespace vk
