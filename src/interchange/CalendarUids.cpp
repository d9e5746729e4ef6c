#include "interchange/CalendarUids.h"

#include "store/Database.h"
#include "store/Query.h"

namespace vk {

QList<CalendarUids::Link> CalendarUids::linksOf(const QString &uid)
{
    Query q(m_db);
    q.add(QStringLiteral("SELECT u.giorno, u.codimp, a.flag FROM VLics20 u"));
    q.add(QStringLiteral("LEFT JOIN VLarc66 a ON a.codimp = u.codimp"));
    q.add(QStringLiteral("WHERE u.uid = :uid ORDER BY u.giorno"));
    q.setText(QStringLiteral("uid"), uid);
    q.open();
    QList<Link> links;
    for (int r = 0; r < q.rowCount(); ++r)
        links << Link{Query::toDate(q.valueAt(r, 0)), q.valueAt(r, 1).toLongLong(), Query::toText(q.valueAt(r, 2))};
    return links;
}

void CalendarUids::unlinkAppointment(qint64 codimp)
{
    Query q(m_db);
    q.setSql(QStringLiteral("DELETE FROM VLics20 WHERE codimp = :codimp"));
    q.setInt(QStringLiteral("codimp"), codimp);
    q.exec();
}

void CalendarUids::link(const QString &uid, const QDate &giorno, qint64 codimp)
{
    Query q(m_db);
    if (!giorno.isValid()) {
        q.setSql(QStringLiteral("DELETE FROM VLics20 WHERE uid = :uid AND giorno IS NULL"));
        q.setText(QStringLiteral("uid"), uid);
        q.exec();
    }
    q.setSql(QStringLiteral("INSERT INTO VLics20 (uid, giorno, codimp) VALUES (:uid, :giorno, :codimp)"));
    q.setText(QStringLiteral("uid"), uid);
    if (giorno.isValid())
        q.setDate(QStringLiteral("giorno"), giorno);
    else
        q.setNull(QStringLiteral("giorno"));
    q.setInt(QStringLiteral("codimp"), codimp);
    q.exec();
}

void CalendarUids::rememberExported(const QList<QPair<QString, qint64>> &uids)
{
    inTransaction(m_db, [&] {
        for (const auto &u : uids)
            link(u.first, QDate(), u.second);
    });
}

} // namespace vk
