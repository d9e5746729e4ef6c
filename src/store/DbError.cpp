#include "store/DbError.h"

#include <QSqlError>

namespace vk {

bool DbError::isBusy(const QSqlError &error)
{
    // SQLITE_BUSY (5) and SQLITE_LOCKED (6), also in their extended forms.
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok && ((code & 0xFF) == 5 || (code & 0xFF) == 6);
}

QString DbError::busyText()
{
    return QStringLiteral("L'archivio è in uso da un altro programma (per esempio velmora dalla riga di "
                          "comando) e non si è liberato in tempo. Riprova fra qualche istante.");
}

DbError DbError::fromSql(const QSqlError &error, const QString &context)
{
    if (isBusy(error))
        return DbError(busyText(), Cause::Busy);
    return DbError(QStringLiteral("%1\n%2").arg(error.text(), context));
}

} // namespace vk
