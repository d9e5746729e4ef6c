/*
 * Turns engine result codes into the program's Italian messages and builds DbError values from a
 * connection's last error. busyText() is shared by the busy cases of engineText() and
 * fromEngine(). fromEngine() sets the full report (engine text, step and context) apart from the
 * one-line plain text chosen by the code.
 */
#include "store/DbError.h"

#include <sqlite3.h>

namespace vk {

QString DbError::busyText()
{
    return QStringLiteral("L'archivio è in uso da un altro programma (per esempio velmora dalla riga di "
                          "comando) e non si è liberato in tempo. Riprova fra qualche istante.");
}

QString DbError::engineText(int code)
{
    // Extended codes keep the primary code in the low byte, so an extended busy code such as 261
    // reduces to 5 and gets the busy text.
    code &= 0xFF;
    QString what;
    switch (code) {
    case 5:
    case 6: return busyText();
    case 7: what = QStringLiteral("memoria insufficiente"); break;
    case 8: what = QStringLiteral("l'archivio è in sola lettura"); break;
    case 9: what = QStringLiteral("operazione interrotta"); break;
    case 10: what = QStringLiteral("errore di lettura o scrittura sul disco"); break;
    case 11: what = QStringLiteral("l'archivio è danneggiato"); break;
    case 13: what = QStringLiteral("il disco è pieno"); break;
    case 14: what = QStringLiteral("non riesco ad aprire il file dell'archivio"); break;
    case 19: what = QStringLiteral("la modifica viola un vincolo dell'archivio"); break;
    case 23: what = QStringLiteral("accesso negato"); break;
    case 26: what = QStringLiteral("il file non è un archivio"); break;
    default: what = QStringLiteral("operazione non riuscita"); break;
    }
    return QStringLiteral("Errore dell'archivio: %1 (codice %2).").arg(what).arg(code);
}

DbError DbError::fromEngine(sqlite3 *engine, const QString &context, const QString &step)
{
    // Without a connection the error counts as misuse and the engine's own text stays empty.
    const int code = engine ? sqlite3_extended_errcode(engine) : SQLITE_MISUSE;
    if (isBusy(code))
        return DbError(busyText(), Cause::Busy);
    QString text = engine ? QString::fromUtf8(sqlite3_errmsg(engine)) : QString();
    // The step is joined with a space only when there is engine text before it.
    if (!step.isEmpty())
        text += text.isEmpty() ? step : QLatin1Char(' ') + step;
    return DbError(QStringLiteral("%1\n%2").arg(text, context), Cause::Engine, engineText(code));
}

} // namespace vk
