// The agenda questions from a terminal: agenda, alarms, pending, ahead,
// busy and done. Every answer comes from the same day filter the organizer
// uses; --today fixes the date they speak of.

#include "agenda/BusyDays.h"
#include "agenda/DayFilter.h"
#include "agenda/DayLists.h"
#include "agenda/DoneTracking.h"
#include "cli/AgendaListing.h"
#include "cli/CliArchive.h"
#include "cli/Command.h"
#include "cli/CommandArgs.h"
#include "store/Query.h"
#include "store/RowView.h"
#include "store/Settings.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <memory>
#include <vector>

namespace vk::cli {

namespace {

// The lists of count days from first, the listed columns only, decoded as
// they are read and sorted here: an ORDER BY costs the engine more to
// compile than an empty day takes to run.
std::vector<QList<AgendaItem>> itemsOfDays(Database &db, const DayFilter &filter, const QDate &first, int count)
{
    // One reader decodes every row of every day asked for.
    ItemReader reader;
    return daylists::read<AgendaItem>(db, filter, first, count, itemColumns(),
                                      [&reader](const RowView &row, const QDate &day) { return reader.read(row, day); });
}

QList<AgendaItem> runFilter(Database &db, const DayFilter &filter, const QDate &date)
{
    // Asks for a single day and takes its list, the first and only one.
    return itemsOfDays(db, filter, date, 1).front();
}

int printList(Context &ctx, const QString &title, const QList<AgendaItem> &items)
{
    // JSON output ignores the title and prints the items only.
    if (ctx.json) {
        printJson(ctx, QJsonDocument(toJson(items)));
        return 0;
    }
    ctx.out << title << "\n";
    printItems(ctx.out, items, QStringLiteral("  "));
    ctx.out.flush();
    return 0;
}

// A day-filter list of one date: agenda, alarms, pending.
int dayList(Context &ctx, const DayFilter &filter, const QDate &date, const QString &title)
{
    int code = 0;
    // On failure code already holds the exit status to return.
    auto archive = openArchive(ctx, code, true);
    if (!archive)
        return code;
    // The title's %1 becomes the long date, as in "Impegni di %1:".
    return printList(ctx, title.arg(longDate(ctx.regional, date)), runFilter(archive->database(), filter, date));
}

int runAgenda(Context &ctx)
{
    Args args;
    int code = 0;
    // Only the switch --suspended is accepted, with no valued options and at most one positional
    // date.
    if (!parseArgs(ctx, {QStringLiteral("--suspended")}, {}, args, code)
        || tooMany(ctx, args, 1, "agenda [AAAA-MM-GG] [--suspended]", code))
        return code;
    QDate date = ctx.today;
    if (!args.positional.isEmpty()) {
        // The date must be exactly AAAA-MM-GG; anything else is an invalid QDate and a failure.
        date = parseIsoDate(args.positional.first());
        if (!date.isValid())
            return fail(ctx, QStringLiteral("data non valida: %1 (usa AAAA-MM-GG)").arg(args.positional.first()));
    }
    const bool suspended = args.switches.contains(QStringLiteral("--suspended"));
    return dayList(ctx, DayFilter::agenda(suspended), date, QStringLiteral("Impegni di %1:"));
}

int runAlarms(Context &ctx)
{
    Args args;
    int code = 0;
    if (!parseArgs(ctx, {}, {}, args, code) || tooMany(ctx, args, 0, "alarms", code))
        return code;
    // No arguments: alarms always speak of ctx.today.
    return dayList(ctx, DayFilter::alarms(), ctx.today, QStringLiteral("Allarmi di %1:"));
}

int runPending(Context &ctx)
{
    Args args;
    int code = 0;
    if (!parseArgs(ctx, {}, {}, args, code) || tooMany(ctx, args, 0, "pending", code))
        return code;
    // Uses the startup-check filter, always for ctx.today.
    return dayList(ctx, DayFilter::startupCheck(), ctx.today, QStringLiteral("Impegni in sospeso di %1:"));
}

int runAhead(Context &ctx)
{
    Args args;
    int code = 0;
    const QString daysOpt = QStringLiteral("--days");
    if (!parseArgs(ctx, {}, {daysOpt}, args, code) || tooMany(ctx, args, 0, "ahead [--days N]", code))
        return code;
    // days stays 0 when --days is absent; after the archive opens, 0 means the stored futuroDays,
    // clamped to the allowed range.
    int days = 0;
    if (args.values.contains(daysOpt)) {
        bool ok = false;
        // A non-number or a value outside FutureDaysMin..FutureDaysMax fails, and the message
        // shows the range.
        days = strictNumber(args.values.value(daysOpt), ok);
        if (!ok || days < FutureDaysMin || days > FutureDaysMax)
            return fail(ctx, QStringLiteral("numero di giorni non valido: %1 (da %2 a %3)")
                                 .arg(args.values.value(daysOpt))
                                 .arg(FutureDaysMin)
                                 .arg(FutureDaysMax));
    }
    auto archive = openArchive(ctx, code, true);
    if (!archive)
        return code;
    // Read from the archive's settings, so it happens only after the archive opened.
    if (days == 0)
        days = clampFutureDays(SettingsStore(archive->database()).load().futuroDays);

    // Every day in one statement; the farthest day comes first.
    const QDate first = ctx.today.addDays(1);
    // The lookahead starts tomorrow and spans days consecutive days, giving one list per day.
    std::vector<QList<AgendaItem>> byDay = itemsOfDays(archive->database(), DayFilter::lookAhead(), first, days);
    QList<QPair<QDate, QList<AgendaItem>>> found;
    // Walking i downwards puts the farthest day first: with days = 3 and today D, i = 2 gives D+3,
    // then D+2, then D+1. Empty days are skipped, and lists are moved out because byDay is not
    // used again.
    for (int i = days - 1; i >= 0; --i)
        if (!byDay[size_t(i)].isEmpty())
            found.append({first.addDays(i), std::move(byDay[size_t(i)])});
    if (ctx.json) {
        QJsonArray a;
        for (const auto &day : found)
            a.append(QJsonObject{{QStringLiteral("date"), day.first.toString(Qt::ISODate)},
                                 {QStringLiteral("items"), toJson(day.second)}});
        printJson(ctx, QJsonDocument(a));
        return 0;
    }
    ctx.out << "Prossimi " << days << " giorni dopo " << longDate(ctx.regional, ctx.today) << ":\n";
    if (found.isEmpty())
        ctx.out << "  Nessun impegno da anticipare.\n";
    for (const auto &day : found) {
        ctx.out << "  " << longDate(ctx.regional, day.first) << " (" << day.first.toString(Qt::ISODate) << ")\n";
        printItems(ctx.out, day.second, QStringLiteral("    "));
    }
    ctx.out.flush();
    return 0;
}

// A kind letter of --only / --except.
bool kindArg(Context &ctx, const QString &opt, const QString &value, char &kind, int &code)
{
    // Exactly one character whose kind bit is nonzero; "" or "OY" is rejected and code gets the
    // failure status.
    if (value.size() != 1 || !DayFilter::kindBit(value.at(0).toLatin1())) {
        code = fail(ctx, QStringLiteral("tipo sconosciuto per %1: %2 (usa O, Y, M o W)").arg(opt, value));
        return false;
    }
    kind = value.at(0).toLatin1();
    return true;
}

int runBusy(Context &ctx)
{
    Args args;
    int code = 0;
    const QString only = QStringLiteral("--only"), except = QStringLiteral("--except");
    const char *usage = "busy AAAA-MM [--only O|Y|M|W] [--except O|Y|M|W] [--suspended]";
    if (!parseArgs(ctx, {QStringLiteral("--suspended")}, {only, except}, args, code)
        || tooMany(ctx, args, 1, usage, code))
        return code;
    // Compiled once; the pattern checks only the shape. "AAAA-13" matches, but QDate(year, 13, 1)
    // is invalid and fails below, and no match gives 0, 0, which fails too.
    static const QRegularExpression monthShape(QStringLiteral("^(\\d{4})-(\\d{2})$"));
    const QRegularExpressionMatch m = monthShape.match(args.positional.value(0));
    const int year = m.hasMatch() ? m.captured(1).toInt() : 0;
    const int month = m.hasMatch() ? m.captured(2).toInt() : 0;
    if (!QDate(year, month, 1).isValid())
        return fail(ctx, QStringLiteral("mese non valido: %1 (usa AAAA-MM)").arg(args.positional.value(0)));
    // --only and --except exclude each other; without either, every kind counts.
    if (args.values.contains(only) && args.values.contains(except))
        return fail(ctx, QStringLiteral("usa --only oppure --except, non entrambi"));
    int kinds = DayFilter::AllKinds;
    char kind = 0;
    if (args.values.contains(only)) {
        if (!kindArg(ctx, only, args.values.value(only), kind, code))
            return code;
        // Only the given kind is highlighted.
        kinds = DayFilter::highlightOnly(kind);
    } else if (args.values.contains(except)) {
        if (!kindArg(ctx, except, args.values.value(except), kind, code))
            return code;
        // Every kind but the given one.
        kinds = DayFilter::allKindsExcept(kind);
    }
    auto archive = openArchive(ctx, code, true);
    if (!archive)
        return code;
    // QMap keeps the dates ordered, so both outputs list days in calendar order.
    const QMap<QDate, QString> busy = BusyDays::ofMonth(archive->database(), year, month, kinds,
                                                        args.switches.contains(QStringLiteral("--suspended")));
    if (ctx.json) {
        QJsonObject o;
        for (auto it = busy.cbegin(); it != busy.cend(); ++it)
            o.insert(it.key().toString(Qt::ISODate), it.value());
        printJson(ctx, QJsonDocument(o));
        return 0;
    }
    if (busy.isEmpty())
        ctx.out << "Nessun giorno impegnato.\n";
    for (auto it = busy.cbegin(); it != busy.cend(); ++it)
        ctx.out << it.key().toString(Qt::ISODate) << "  " << it.value() << "  " << longDate(ctx.regional, it.key()) << "\n";
    ctx.out.flush();
    return 0;
}

int runDone(Context &ctx)
{
    Args args;
    int code = 0;
    if (!parseArgs(ctx, {}, {}, args, code) || tooMany(ctx, args, 2, "done CODIMP [AAAA-MM-GG]", code))
        return code;
    // The code is required; a missing date means today.
    if (args.positional.isEmpty())
        return fail(ctx, QStringLiteral("manca il codice: velmora done CODIMP [AAAA-MM-GG]"));
    bool ok = false;
    const qint64 codimp = strictNumber(args.positional.first(), ok);
    // Zero, negative and non-numeric codes are rejected before the archive is opened.
    if (!ok || codimp <= 0)
        return fail(ctx, QStringLiteral("codice non valido: %1").arg(args.positional.first()));
    QDate date = ctx.today;
    if (args.positional.size() > 1) {
        date = parseIsoDate(args.positional.at(1));
        if (!date.isValid())
            return fail(ctx, QStringLiteral("data non valida: %1 (usa AAAA-MM-GG)").arg(args.positional.at(1)));
    }
    auto archive = openArchive(ctx, code);
    if (!archive)
        return code;
    bool notThatDay = false;
    // notThatDay is tested first, so an appointment that exists but does not fall on that date
    // gets its own message instead of "nessun impegno".
    const std::optional<DoneState> state = DoneTracking::toggleOn(archive->database(), codimp, date, &notThatDay);
    if (notThatDay)
        return fail(ctx, QStringLiteral("l'impegno %1 non cade il %2: non c'è niente da segnare")
                             .arg(codimp)
                             .arg(longDate(ctx.regional, date)));
    if (!state)
        return fail(ctx, QStringLiteral("nessun impegno con codice %1").arg(codimp));
    // done is worked out from the fatto the call returns, so the output shows the state after the
    // call.
    const bool done = DoneTracking::isDoneOn(state->fatto, date);
    if (ctx.json) {
        printJson(ctx, QJsonDocument(QJsonObject{{QStringLiteral("codimp"), codimp},
                                                 {QStringLiteral("done"), done},
                                                 {QStringLiteral("fatto"), Query::isoDate(state->fatto)},
                                                 {QStringLiteral("flagfatto"), state->flagText()}}));
        return 0;
    }
    // Text output names the state with the long date, "fatto" or "da fare".
    if (done)
        ctx.out << "#" << codimp << " fatto il " << longDate(ctx.regional, date) << Qt::endl;
    else
        ctx.out << "#" << codimp << " da fare il " << longDate(ctx.regional, date) << Qt::endl;
    return 0;
}

} // namespace

VELMORA_COMMAND("agenda", "agenda [AAAA-MM-GG] [--suspended]  impegni del giorno (oggi se manca la data)", runAgenda);
VELMORA_COMMAND("alarms", "alarms                      allarmi di oggi", runAlarms);
VELMORA_COMMAND("pending", "pending                     impegni di oggi ancora da fare (controllo all'avvio)", runPending);
VELMORA_COMMAND("ahead", "ahead [--days N]            impegni da anticipare, dal giorno più lontano", runAhead);
VELMORA_COMMAND("busy", "busy AAAA-MM [--only O|Y|M|W] [--except O|Y|M|W] [--suspended]  giorni impegnati del mese", runBusy);
VELMORA_COMMAND("done", "done CODIMP [AAAA-MM-GG]    segna fatto / da fare nel giorno (oggi se manca)", runDone);

} // namespace vk::cli
