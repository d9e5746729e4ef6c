// Appointments written from a terminal, with the store and the check of the
// add and modify dialogs: "appointments add" inserts one, "appointments set"
// changes the options given and keeps the rest, "appointments delete"
// removes one. Bad input ends with one line and exit code 2, nothing written.

#include "cli/AppointmentWrite.h"

#include "agenda/AppointmentInput.h"
#include "agenda/AppointmentStore.h"
#include "cli/AgendaListing.h"
#include "cli/CommandArgs.h"
#include "cli/ListFilters.h"
#include "cli/Printable.h"
#include "platform/Regional.h"

#include <optional>

namespace vk::cli {

namespace {

// Printed when add does not get exactly three positional words, or when --description is given:
// for add, the description is the third positional word.
const char *const AddUsage =
    "uso: velmora appointments add oneshot|yearly|monthly|weekly DESCRIZIONE --date AAAA-MM-GG [--from HH:MM] "
    "[--to HH:MM] [--every-other] [--until AAAA-MM-GG] [--advance] [--note T] [--mode normal|torment|delete-after]";
const char *const SetUsage = "uso: velmora appointments set CODIMP [--description T] [--date D] [--from HH:MM] "
                             "[--to HH:MM] [--every-other|--no-every-other] [--until D|none] "
                             "[--advance|--no-advance] [--note T] [--mode normal|torment|delete-after]";

// Both halves of each on/off pair are listed so that switchPair can catch a conflict. The same
// lists serve add, set and delete, and delete refuses any of them.
const QStringList Switches{QStringLiteral("--every-other"), QStringLiteral("--no-every-other"),
                           QStringLiteral("--advance"), QStringLiteral("--no-advance")};
const QStringList Values{QStringLiteral("--date"), QStringLiteral("--from"), QStringLiteral("--to"),
                         QStringLiteral("--until"), QStringLiteral("--note"), QStringLiteral("--mode"),
                         QStringLiteral("--description")};

// What the options ask to change; what is not given stays as it is.
struct Changes {
    // An empty optional keeps the draft's current value. from and to stay raw text here and are
    // checked only by appointmentinput::complete.
    std::optional<QString> description, note, from, to;
    std::optional<QDate> date;
    std::optional<QDate> until; // an invalid date: no expiry ("none")
    // Each one is filled only when one half of its on/off pair was given: true for the on switch,
    // false for the "--no-" one.
    std::optional<bool> alternate, advance;
    std::optional<OneShotMode> mode;
};

// Returns true when the option is absent, leaving to untouched, or when it parses. Only --until
// accepts "none", which is stored as an invalid QDate so applyChanges turns the expiry off.
// "--date none" fails to parse and ends with exit code 2.
bool dateOption(Context &ctx, const Args &args, const QString &name, std::optional<QDate> &to, int &code)
{
    if (!args.values.contains(name))
        return true;
    const QString text = args.values.value(name);
    if (name == QLatin1String("--until") && text == QLatin1String("none")) {
        to = QDate();
        return true;
    }
    const QDate date = parseIsoDate(text);
    if (!date.isValid()) {
        code = fail(ctx, QStringLiteral("data non valida per %1: %2 (usa AAAA-MM-GG)").arg(name, text));
        return false;
    }
    to = date;
    return true;
}

// An on/off pair of switches; false after printing when both are given.
bool switchPair(Context &ctx, const Args &args, const QString &on, std::optional<bool> &to, int &code)
{
    // The off switch is built by dropping the leading dashes: "--advance" gives mid(2) "advance",
    // then "--no-advance".
    const QString off = QStringLiteral("--no-") + on.mid(2);
    if (args.switches.contains(on) && args.switches.contains(off)) {
        code = fail(ctx, QStringLiteral("%1 e %2 si escludono").arg(on, off));
        return false;
    }
    if (args.switches.contains(on) || args.switches.contains(off))
        to = args.switches.contains(on);
    return true;
}

// Fills c from the parsed options and stops at the first bad one, with code set by fail. Text
// options are taken as given. Errors come in a fixed order: dates first, then switch conflicts,
// then the mode.
bool readChanges(Context &ctx, const Args &args, Changes &c, int &code)
{
    auto text = [&](const QString &name, std::optional<QString> &to) {
        if (args.values.contains(name))
            to = args.values.value(name);
    };
    text(QStringLiteral("--description"), c.description);
    text(QStringLiteral("--note"), c.note);
    text(QStringLiteral("--from"), c.from);
    text(QStringLiteral("--to"), c.to);
    // The checks short-circuit, so only the first failing one prints its message.
    if (!dateOption(ctx, args, QStringLiteral("--date"), c.date, code)
        || !dateOption(ctx, args, QStringLiteral("--until"), c.until, code)
        || !switchPair(ctx, args, QStringLiteral("--every-other"), c.alternate, code)
        || !switchPair(ctx, args, QStringLiteral("--advance"), c.advance, code))
        return false;
    if (args.values.contains(QStringLiteral("--mode"))) {
        const QString mode = args.values.value(QStringLiteral("--mode"));
        // "normal" becomes OneShotMode::None, which clears both the torment and the delete-after
        // flags in applyChanges.
        if (mode == QLatin1String("normal")) {
            c.mode = OneShotMode::None;
        } else if (mode == QLatin1String("torment")) {
            c.mode = OneShotMode::Torment;
        } else if (mode == QLatin1String("delete-after")) {
            c.mode = OneShotMode::DeleteAfter;
        } else {
            code = fail(ctx, QStringLiteral("modo sconosciuto: %1 (usa normal|torment|delete-after)").arg(mode));
            return false;
        }
    }
    return true;
}

// The changes over a draft, with the dialogs' check; false after printing
// what is wrong. from and to come in as the draft's times and go out stored.
bool applyChanges(Context &ctx, const Changes &c, AppointmentDraft &d, int &code)
{
    // The kind checks run before any field is changed. Later failures can leave d partly changed,
    // but both callers then return without writing it.
    const bool oneShot = d.kind == Kind::OneShot;
    if (c.mode && !oneShot) {
        code = fail(ctx, QStringLiteral("--mode vale solo per gli impegni giornalieri (oneshot)"));
        return false;
    }
    // Only asking for --every-other is refused on a one-shot appointment, so --no-every-other
    // passes.
    if (c.alternate.value_or(false) && oneShot) {
        code = fail(ctx, QStringLiteral("--every-other vale per gli impegni annuali, mensili e settimanali"));
        return false;
    }
    if (c.description)
        d.description = *c.description;
    if (c.note)
        d.notes = *c.note;
    if (c.alternate)
        d.alternate = *c.alternate;
    if (c.advance)
        d.advance = *c.advance;
    // One mode sets both flags together, so at most one of them is on. For example, torment gives
    // torment = true and deleteAfter = false.
    if (c.mode) {
        d.torment = *c.mode == OneShotMode::Torment;
        d.deleteAfter = *c.mode == OneShotMode::DeleteAfter;
    }
    // A new date pulls an earlier expiry up to it. For example, an expiry on the 1st with a new
    // date on the 10th moves the expiry to the 10th.
    if (c.date) {
        d.date = *c.date;
        d.dayOfMonthText.clear(); // a monthly appointment takes the new date's day
        // As the dialog's expiry picker: never before the date.
        if (d.expiry < d.date)
            d.expiry = d.date;
    }
    // "none" turns expires off and leaves the stored expiry value alone. A valid date turns it on
    // and, because it is applied after the date step, it overrides that step's pull-up.
    if (c.until) {
        d.expires = c.until->isValid();
        if (d.expires)
            d.expiry = *c.until;
    }
    // In the dialog "Scadenza" and the two modes exclude each other.
    if (oneShot && d.expires && d.mode() != OneShotMode::None && (c.until || c.mode)) {
        code = fail(ctx, QStringLiteral("--until non vale con --mode torment o delete-after"));
        return false;
    }
    // Times that were not given fall back to the draft's own text, so complete always sees both,
    // together with the regional time separator. A problem's message ends the command with exit
    // code 2.
    const auto problem = appointmentinput::complete(d, c.from.value_or(d.timeFrom), c.to.value_or(d.timeTo),
                                                    ctx.regional.timeSeparator());
    if (problem) {
        code = fail(ctx, problem.message);
        return false;
    }
    return true;
}

// Reads the row back after writing, so the answer shows what was stored. JSON prints the whole
// row; text prints the code and the row's "id" column, made printable. Always returns 0.
int report(Context &ctx, Database &db, qint64 codimp, const QString &done)
{
    const QJsonObject row = tableRow(db, QStringLiteral("VLarc66"), QStringLiteral("codimp"), codimp);
    if (ctx.json)
        printJson(ctx, QJsonDocument(row));
    else
        ctx.out << QStringLiteral("Impegno %1 \"%2\" %3.").arg(codimp).arg(printable(row.value(QStringLiteral("id")).toString()), done)
                << Qt::endl;
    return 0;
}

// Every argument is checked before the archive is opened, so bad input neither opens nor writes
// anything.
int runAdd(Context &ctx, const Args &args)
{
    int code = 0;
    Kind kind = Kind::OneShot;
    // The three positional words are "add", the kind and the description.
    if (args.positional.size() != 3 || args.values.contains(QStringLiteral("--description")))
        return fail(ctx, QString::fromUtf8(AddUsage));
    if (!kindFromName(args.positional.at(1), &kind))
        return fail(ctx, QStringLiteral("tipo sconosciuto: %1 (usa oneshot|yearly|monthly|weekly)")
                             .arg(args.positional.at(1)));
    // --date is required here, so after readChanges succeeds c.date holds a valid date when it is
    // dereferenced below.
    if (!args.values.contains(QStringLiteral("--date")))
        return fail(ctx, QStringLiteral("manca --date: ") + QString::fromUtf8(AddUsage));
    Changes c;
    if (!readChanges(ctx, args, c, code))
        return code;
    AppointmentDraft d;
    d.kind = kind;
    d.description = args.positional.at(2);
    d.date = *c.date;
    // The dialog's expiry picker starts on the agenda date, and never before
    // the appointment's.
    d.expiry = qMax(ctx.today, d.date);
    // The options are laid over the fresh draft with the same checks as set, so a mode on a
    // non-one-shot kind is refused here too.
    if (!applyChanges(ctx, c, d, code))
        return code;
    auto archive = openArchive(ctx, code);
    if (!archive)
        return code;
    // The store returns the code of the new row, and report reads that row back.
    const qint64 codimp = AppointmentStore(archive->database()).insert(d, ctx.today);
    return report(ctx, archive->database(), codimp, QStringLiteral("inserito"));
}

// Parses the code and the options before opening the archive. It then loads the stored draft, lays
// only the given options over it and updates that same code.
int runSet(Context &ctx, const Args &args)
{
    int code = 0;
    qint64 codimp = 0;
    if (args.positional.size() != 2)
        return fail(ctx, QString::fromUtf8(SetUsage));
    Changes c;
    if (!rowCode(ctx, args.positional.at(1), QStringLiteral("impegno"), &codimp, code)
        || !readChanges(ctx, args, c, code))
        return code;
    auto archive = openArchive(ctx, code);
    if (!archive)
        return code;
    AppointmentStore store(archive->database());
    // Loading takes the time separator so the stored times come back as text in the form complete
    // expects. No row with that code means exit code 2.
    auto stored = store.load(codimp, ctx.regional.timeSeparator());
    if (!stored)
        return fail(ctx, QStringLiteral("nessun impegno con codice %1").arg(codimp));
    AppointmentDraft d = stored->draft;
    if (!applyChanges(ctx, c, d, code))
        return code;
    store.update(codimp, d, ctx.today);
    return report(ctx, archive->database(), codimp, QStringLiteral("modificato"));
}

// The row is read and reported by runRowDelete around this lambda, which is the only step that
// deletes.
int runDelete(Context &ctx, const Args &args)
{
    return runRowDelete(ctx, args,
                        {QStringLiteral("uso: velmora appointments delete CODIMP"), QStringLiteral("impegno"),
                         QStringLiteral("VLarc66"), QStringLiteral("codimp"), QStringLiteral("nessun impegno con codice %1"),
                         QStringLiteral("Impegno %1 \"%2\" eliminato"), QStringLiteral("id"),
                         [](Database &db, qint64 key) { AppointmentStore(db).remove(key); }});
}

} // namespace

// Dispatches on the first positional word, using the option lists that all three actions share.
int runAppointmentWrite(Context &ctx)
{
    return runWriteAction(ctx, {Switches, Values, runAdd, runSet, runDelete});
}

} // namespace vk::cli
