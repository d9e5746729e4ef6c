/*
 * Keeps the link between a record code of one section (appointments, contacts, to-dos) and a UID
 * text in the VLuid27 table. issue() returns the existing 'P' or 'E' UID of each code and inserts
 * a fresh 'P' UID for codes without one, all inside one inTransaction call. keep() records a UID
 * brought in from outside as an 'E' row, first removing rows that would clash, and reuses one
 * prepared query across calls inside the caller's transaction. rowOf() resolves a UID back to a
 * code whose record still exists, and forget() removes every row of a code.
 */
#include "store/Uids.h"

#include "store/Database.h"
#include "store/Query.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUuid>

namespace vk {

namespace {

// The Section's underlying value is used as one character, which is the sezione text stored in
// VLuid27.
QString sectionText(UidStore::Section s) { return QString(QLatin1Char(char(s))); }

// The table and key of each section, fixed names of the program.
QString existsCondition(UidStore::Section s)
{
    switch (s) {
    case UidStore::Section::Appointment:
        return QStringLiteral("EXISTS (SELECT 1 FROM VLarc66 WHERE codimp = u.codice)");
    case UidStore::Section::Contact:
        return QStringLiteral("EXISTS (SELECT 1 FROM VLcon63 WHERE codcon = u.codice)");
    case UidStore::Section::Todo:
        return QStringLiteral("EXISTS (SELECT 1 FROM VLtod63 WHERE codtod = u.codice)");
    }
    // Only reached for a value outside the enum. "0" is a false condition, so rowOf then finds
    // nothing.
    return QStringLiteral("0");
}

// Codes are split into IN lists of this size: 1000 codes take three SELECTs, of 400, 400 and 200
// keys.
constexpr int KeysPerStatement = 400;

} // namespace

UidStore::UidStore(Database &db) : m_db(db) {}

UidStore::~UidStore() = default;

QString UidStore::newUid()
{
    // A random UUID of 36 characters, without braces.
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

bool UidStore::isOldForm(const QString &uid)
{
    // Most UIDs are told apart by their start, without the pattern.
    if (!uid.startsWith(QLatin1String("velmora-"), Qt::CaseInsensitive))
        return false;
    static const QRegularExpression old(QStringLiteral("^velmora-[A-Za-z]\\d+@velmora-organizer$"),
                                        QRegularExpression::CaseInsensitiveOption);
    // Only the full pattern counts: the prefix, one letter, digits and the fixed domain, in any
    // letter case.
    return old.match(uid).hasMatch();
}

QString UidStore::uidOf(Section section, qint64 code)
{
    Query q(m_db);
    q.setSql(QStringLiteral("SELECT uid FROM VLuid27 WHERE sezione = :sezione AND codice = :codice "
                            "AND tipo IN ('P', 'E')"));
    q.setText(QStringLiteral("sezione"), sectionText(section));
    q.setInt(QStringLiteral("codice"), code);
    q.open();
    // Only 'P' and 'E' rows count. With no row the result is empty, and issue() is the way to
    // create one.
    return q.isEmpty() ? QString() : Query::toText(q.valueAt(0, 0));
}

QHash<qint64, QString> UidStore::issue(Section section, const QList<qint64> &codes)
{
    QHash<qint64, QString> out;
    out.reserve(codes.size());
    inTransaction(m_db, [&] {
        Query q(m_db);
        // The same prepared query serves every chunk and then every insert.
        q.keepPrepared();
        for (int k = 0; k < codes.size(); k += KeysPerStatement) {
            // The keys are numbers of the program, written as such.
            QStringList keys;
            for (int i = k; i < k + KeysPerStatement && i < codes.size(); ++i)
                keys << QString::number(codes.at(i));
            q.setSql(QStringLiteral("SELECT codice, uid FROM VLuid27 WHERE sezione = :sezione AND tipo IN ('P', 'E') "
                                    "AND codice IN (%1)")
                         .arg(keys.join(QLatin1Char(','))));
            q.setText(QStringLiteral("sezione"), sectionText(section));
            q.open();
            // Codes already holding a UID are collected first, so only the rest get new ones.
            for (int r = 0; r < q.rowCount(); ++r)
                out.insert(q.valueAt(r, 0).toLongLong(), Query::toText(q.valueAt(r, 1)));
        }
        q.setSql(QStringLiteral("INSERT INTO VLuid27 (sezione, codice, uid, tipo) VALUES (:sezione, :codice, :uid, 'P')"));
        for (const qint64 code : codes) {
            // This also covers a code listed twice: after its first insert it is in out, so it
            // gets one UID, not two.
            if (out.contains(code))
                continue;
            const QString uid = newUid();
            q.setText(QStringLiteral("sezione"), sectionText(section));
            q.setInt(QStringLiteral("codice"), code);
            q.setText(QStringLiteral("uid"), uid);
            q.exec();
            out.insert(code, uid);
        }
    });
    return out;
}

QString UidStore::issue(Section section, qint64 code)
{
    // The one-code form of the batch issue; the value is the existing UID or the one just made.
    return issue(section, QList<qint64>{code}).value(code);
}

std::optional<qint64> UidStore::rowOf(Section section, const QString &uid)
{
    // An empty UID never matches, and no query is run for it.
    if (uid.isEmpty())
        return std::nullopt;
    Query q(m_db);
    q.add(QStringLiteral("SELECT u.codice FROM VLuid27 u"));
    // The kinds in the words of VLuid27_unico's condition, which the engine
    // then takes.
    q.add(QStringLiteral("WHERE u.uid = :uid AND u.sezione = :sezione AND u.giorno IS NULL "
                         "AND (u.tipo = 'P' OR u.tipo = 'E' OR u.tipo = 'V')"));
    // Drops UIDs whose record has been deleted from its section's table.
    q.add(QStringLiteral("AND ") + existsCondition(section));
    // u.tipo <> 'V' is 1 for 'P' and 'E' rows, so with DESC they come before 'V' rows; among
    // equals the highest coduid wins. A 'V' row and an 'E' row for the same UID give the 'E' row's
    // code.
    q.add(QStringLiteral("ORDER BY u.tipo <> 'V' DESC, u.coduid DESC LIMIT 1"));
    q.setText(QStringLiteral("uid"), uid);
    q.setText(QStringLiteral("sezione"), sectionText(section));
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return q.valueAt(0, 0).toLongLong();
}

void UidStore::keep(Section section, qint64 code, const QString &uid, bool fresh, bool unclaimed)
{
    // Statements each on its own index; the caller's transaction holds them
    // together (an import runs in one).
    if (!m_keep) {
        // Created on first use and kept in m_keep, so a long import prepares these statements
        // once.
        m_keep = std::make_unique<Query>(m_db);
        m_keep->keepPrepared();
    }
    Query &q = *m_keep;
    q.clear();
    q.setSql(QStringLiteral("DELETE FROM VLuid27 WHERE uid = :uid AND sezione = :sezione "
                            "AND (tipo = 'P' OR tipo = 'E' OR tipo = 'V')"));
    q.setText(QStringLiteral("sezione"), sectionText(section));
    q.setText(QStringLiteral("uid"), uid);
    // codice is bound once here and reused by the second DELETE and the INSERT.
    q.setInt(QStringLiteral("codice"), code);
    // Unless unclaimed, any 'P', 'E' or 'V' row holding this UID in the section is removed, so the
    // UID then points only at this code.
    if (!unclaimed)
        q.exec();
    // Unless fresh, the code's earlier 'P' or 'E' UID is removed, leaving one UID per code.
    if (!fresh) {
        q.setSql(QStringLiteral("DELETE FROM VLuid27 WHERE sezione = :sezione AND codice = :codice AND tipo IN ('P', 'E')"));
        q.exec();
    }
    q.setSql(QStringLiteral("INSERT INTO VLuid27 (sezione, codice, uid, tipo) VALUES (:sezione, :codice, :uid, 'E')"));
    q.exec();
}

void UidStore::forget(Section section, qint64 code)
{
    Query q(m_db);
    // No tipo filter, so rows of every kind for the code go, 'V' rows included.
    q.setSql(QStringLiteral("DELETE FROM VLuid27 WHERE sezione = :sezione AND codice = :codice"));
    q.setText(QStringLiteral("sezione"), sectionText(section));
    q.setInt(QStringLiteral("codice"), code);
    q.exec();
}

} // namespace vk
