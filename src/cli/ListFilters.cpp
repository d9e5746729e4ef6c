/*
 * Turns command-line list options into the filters of the appointment sections, the contacts and
 * the to-do list. Each FilterOptions function names the switches and value options that a command
 * hands to its argument parser. The matching ...FilterFrom function then reads the parsed Args and
 * checks each option against the section it applies to. It writes the output filter only when
 * every check passes. On a refusal it prints the reason through fail, stores the exit code in code
 * and returns false, leaving the output filter untouched.
 */
#include "cli/ListFilters.h"
#include "platform/Regional.h"

#include "cli/AgendaListing.h"

namespace vk::cli {

namespace {
// The option names are shared by the option lists and the readers, so what the parser accepts and
// what the readers look up are the same strings.
const QString Field = QStringLiteral("--field"), From = QStringLiteral("--from"), To = QStringLiteral("--to"),
              Month = QStringLiteral("--month"), Weekday = QStringLiteral("--weekday"),
              Group = QStringLiteral("--group"), Order = QStringLiteral("--order"), State = QStringLiteral("--state"),
              Asc = QStringLiteral("--asc"), Desc = QStringLiteral("--desc");

// --asc / --desc over the list's own direction.
bool direction(Context &ctx, const Args &args, bool *descending, int &code)
{
    // The two switches together are refused. With neither, the direction the caller already put in
    // *descending stays.
    if (args.switches.contains(Asc) && args.switches.contains(Desc)) {
        code = fail(ctx, QStringLiteral("--asc e --desc insieme"));
        return false;
    }
    if (args.switches.contains(Asc))
        *descending = false;
    if (args.switches.contains(Desc))
        *descending = true;
    return true;
}

// Prints the message, keeps its exit code and yields false, so that a reader can refuse in a
// single return statement.
bool bad(Context &ctx, int &code, const QString &message)
{
    code = fail(ctx, message);
    return false;
}
} // namespace

// Only the contacts lack --asc; contactFilterFrom reads --desc alone and is ascending otherwise.
FilterOptions sectionFilterOptions() { return {{Asc, Desc}, {Field, From, To, Month, Weekday}}; }
FilterOptions contactFilterOptions() { return {{Desc}, {Field, Group, Order}}; }
FilterOptions todoFilterOptions() { return {{Asc, Desc}, {Field, State, Group, Order}}; }

// Matches without regard to case, so "Weekly" matches the fourth name and gives AllKinds[3]. The
// order of names must follow the order of AllKinds.
bool kindFromName(const QString &name, Kind *kind)
{
    static const char *const names[] = {"oneshot", "yearly", "monthly", "weekly"};
    for (int i = 0; i < 4; ++i) {
        if (name.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0) {
            *kind = AllKinds[i];
            return true;
        }
    }
    return false;
}

bool sectionFilterFrom(Context &ctx, Kind kind, const Args &args, const QString &text, SectionFilter *filter,
                       int &code)
{
    // The filter starts from the kind's default for today, so each option changes only what it
    // names.
    SectionFilter f = SectionFilter::startFor(kind, ctx.today);
    f.text = text;
    // Without --field the search runs on the description; both "notes" and "note" select the
    // notes.
    const QString field = args.values.value(Field, QStringLiteral("description"));
    if (field == QLatin1String("notes") || field == QLatin1String("note"))
        f.field = SectionFilter::Field::Notes;
    else if (field != QLatin1String("description"))
        return bad(ctx, code, QStringLiteral("campo di ricerca non valido: %1 (usa description o notes)").arg(field));
    // --from and --to come together: one without the other is refused.
    if (args.values.contains(From) != args.values.contains(To))
        return bad(ctx, code, QStringLiteral("il periodo vuole --from e --to insieme"));
    if (args.values.contains(From)) {
        if (kind != Kind::OneShot)
            return bad(ctx, code, QStringLiteral("il periodo vale solo per oneshot"));
        f.period = true;
        f.from = parseIsoDate(args.values.value(From));
        f.to = parseIsoDate(args.values.value(To));
        // Both dates are parsed before either is checked, so either one being invalid refuses the
        // period. Whether from comes before to is not checked here.
        if (!f.from.isValid() || !f.to.isValid())
            return bad(ctx, code, QStringLiteral("data non valida nel periodo (usa AAAA-MM-GG)"));
    }
    if (args.values.contains(Month)) {
        bool ok = false;
        // toInt fails on text that is not a number, leaving ok false.
        f.month = args.values.value(Month).toInt(&ok);
        // Kind, number and range are checked together, so even a valid month on a non-yearly
        // section gets this same message.
        if (kind != Kind::Yearly || !ok || f.month < 1 || f.month > 12)
            return bad(ctx, code, QStringLiteral("--month vale solo per yearly, da 1 a 12"));
    }
    if (args.values.contains(Weekday)) {
        if (kind != Kind::Weekly)
            return bad(ctx, code, QStringLiteral("--weekday vale solo per weekly"));
        // The text is kept as given unless it equals, ignoring case, a whole day name of the
        // display language. A name that matches no day passes through unchanged.
        f.weekday = args.values.value(Weekday);
        // A whole name of the display language stands for the stored one.
        for (int d = 1; d <= 7; ++d)
            if (ctx.regional.longDayName(d).compare(f.weekday, Qt::CaseInsensitive) == 0)
                f.weekday = Regional::storage().longDayName(d);
    }
    // The direction is read last, over the default, and the filter is written only after that.
    if (!direction(ctx, args, &f.descending, code))
        return false;
    *filter = f;
    return true;
}

bool contactFilterFrom(Context &ctx, const Args &args, const QString &text, ContactFilter *filter, int &code)
{
    ContactFilter f;
    f.text = text;
    // Without --group the group is an empty string.
    f.group = args.values.value(Group);
    if (args.values.contains(Field)) {
        // For an unknown field name, the message lists every accepted option, joined by |.
        const ContactFieldInfo *info = contactFieldByName(args.values.value(Field));
        if (!info) {
            QStringList names;
            for (const ContactFieldInfo &i : contactFields())
                names << i.option;
            return bad(ctx, code,
                       QStringLiteral("campo di ricerca non valido: %1 (usa %2)")
                           .arg(args.values.value(Field), names.join(QLatin1Char('|'))));
        }
        f.field = info->field;
    }
    // Name order is the default; only "insertion" changes it, and any other word is refused.
    const QString order = args.values.value(Order, QStringLiteral("name"));
    if (order == QLatin1String("insertion"))
        f.order = ContactFilter::Order::Insertion;
    else if (order != QLatin1String("name"))
        return bad(ctx, code, QStringLiteral("ordine non valido: %1 (usa name o insertion)").arg(order));
    // Contacts are ascending unless --desc is given.
    f.descending = args.switches.contains(Desc);
    *filter = f;
    return true;
}

bool todoFilterFrom(Context &ctx, const Args &args, const QString &text, TodoFilter *filter, int &code)
{
    TodoFilter f;
    f.text = text;
    f.group = args.values.value(Group);
    if (args.values.contains(Field) && !TodoFilter::fieldFromText(args.values.value(Field), &f.field))
        return bad(ctx, code,
                   QStringLiteral("campo di ricerca non valido: %1 (usa description o note)").arg(args.values.value(Field)));
    if (args.values.contains(State) && !TodoFilter::stateFromText(args.values.value(State), &f.state))
        return bad(ctx, code, QStringLiteral("stato non valido: %1 (usa all, done o open)").arg(args.values.value(State)));
    // Choosing an order also resets the direction to that order's natural one: --order priority
    // gives descending, --order name gives ascending. A --asc or --desc still overrides it
    // afterwards.
    if (args.values.contains(Order)) {
        if (!TodoFilter::orderFromText(args.values.value(Order), &f.order))
            return bad(ctx, code,
                       QStringLiteral("ordine non valido: %1 (usa priority, percent, name o insertion)")
                           .arg(args.values.value(Order)));
        // Priorities and percentages read best from the highest down,
        // names and insertions from the first.
        f.descending = f.order == TodoFilter::Order::Priority || f.order == TodoFilter::Order::Percent;
    }
    if (!direction(ctx, args, &f.descending, code))
        return false;
    *filter = f;
    return true;
}

} // namespace vk::cli
