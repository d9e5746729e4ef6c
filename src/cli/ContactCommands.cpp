// The address book from a terminal: "contacts" lists the contacts exactly
// as the "Contatti" tab would, with the same query builder.

#include "cli/CommandArgs.h"
#include "contacts/Contact.h"
#include "contacts/ContactFilter.h"
#include "store/Query.h"

#include <QJsonArray>
#include <QJsonObject>

namespace vk::cli {

namespace {

const char *const ListUsage =
    "contacts [TESTO] [--field CAMPO] [--group GRUPPO] [--order name|insertion] [--desc]  rubrica come la scheda Contatti";

const QStringList FilterValues{QStringLiteral("--field"), QStringLiteral("--group"), QStringLiteral("--order")};
const QStringList FilterSwitches{QStringLiteral("--desc")};

// The list filters of the command line; false after printing what is wrong.
bool readFilter(Context &ctx, const Args &args, const QString &text, ContactFilter &f, int &code)
{
    f.text = text;
    f.group = args.values.value(QStringLiteral("--group"));
    f.descending = args.switches.contains(QStringLiteral("--desc"));
    if (args.values.contains(QStringLiteral("--field"))) {
        const ContactFieldInfo *field = contactFieldByName(args.values.value(QStringLiteral("--field")));
        if (!field) {
            QStringList names;
            for (const ContactFieldInfo &i : contactFields())
                names << i.option;
            code = fail(ctx, QStringLiteral("campo sconosciuto: %1 (usa %2)")
                                 .arg(args.values.value(QStringLiteral("--field")), names.join(QLatin1Char('|'))));
            return false;
        }
        f.field = field->field;
    }
    const QString order = args.values.value(QStringLiteral("--order"), QStringLiteral("name"));
    if (order == QLatin1String("name")) {
        f.order = ContactFilter::Order::Name;
    } else if (order == QLatin1String("insertion")) {
        f.order = ContactFilter::Order::Insertion;
    } else {
        code = fail(ctx, QStringLiteral("ordine sconosciuto: %1 (usa name|insertion)").arg(order));
        return false;
    }
    return true;
}

int runList(Context &ctx)
{
    Args args;
    int code = 0;
    if (!parseArgs(ctx, FilterSwitches, FilterValues, args, code) || tooMany(ctx, args, 1, ListUsage, code))
        return code;
    ContactFilter filter;
    if (!readFilter(ctx, args, args.positional.value(0), filter, code))
        return code;
    auto archive = openArchive(ctx, code);
    if (!archive)
        return code;
    Database &db = archive->database();
    const ContactQuery cq(filter);
    Query q(db);
    q.setSql(cq.selectSql());
    cq.bind(q);
    q.open();
    const QHash<qint64, LinkedBirthday> birthdays = ContactStore(db).allBirthdays();
    if (ctx.json) {
        QJsonArray list;
        for (int r = 0; r < q.rowCount(); ++r) {
            QJsonObject o;
            for (int c = 0; c < q.fieldNames().size(); ++c) {
                const QVariant v = q.valueAt(r, c);
                o.insert(q.fieldNames().at(c).toLower(), v.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue::fromVariant(v));
            }
            const auto b = birthdays.constFind(q.valueAt(r, QStringLiteral("codcon")).toLongLong());
            o.insert(QStringLiteral("birthday"), b == birthdays.constEnd() || !b->date.isValid()
                                                     ? QJsonValue(QJsonValue::Null)
                                                     : QJsonValue(b->date.toString(Qt::ISODate)));
            list.append(o);
        }
        printJson(ctx, QJsonDocument(list));
        return 0;
    }
    for (int r = 0; r < q.rowCount(); ++r) {
        QStringList cells;
        for (const char *c : {"codcon", "ragsoc", "company", "gruppo", "tel", "mobile", "email"})
            cells << Query::toText(q.valueAt(r, QString::fromLatin1(c))).simplified();
        ctx.out << cells.join(QLatin1Char('\t')) << "\n";
    }
    ctx.out.flush();
    return 0;
}

} // namespace

VELMORA_COMMAND("contacts", ListUsage, runList);

} // namespace vk::cli
