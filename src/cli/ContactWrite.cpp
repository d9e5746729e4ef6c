// Contacts written from a terminal, with the store and the check of the
// contact dialogs: "contacts add" inserts one, "contacts set" changes the
// fields given, "contacts delete" removes one with its birthday. A birthday
// is the yearly appointment the dialogs link to the contact. Bad input ends
// with one line and exit code 2, nothing written.

#include "cli/ContactWrite.h"

#include "agenda/AppointmentInput.h"
#include "agenda/AppointmentStore.h"
#include "cli/AgendaListing.h"
#include "cli/CommandArgs.h"
#include "cli/Printable.h"
#include "contacts/Contact.h"
#include "platform/Regional.h"
#include "store/Database.h"
#include "store/DbError.h"

#include <optional>

namespace vk::cli {

namespace {

const char *const AddUsage = "uso: velmora contacts add NOME [--company T] [--tel T] [--mobile T] [--skype T] [--fax T] "
                             "[--email T] [--web T] [--address T] [--group G] [--note T] [--birthday AAAA-MM-GG]";
const char *const SetUsage = "uso: velmora contacts set CODCON [--name T] [le opzioni di add] [--birthday D|none]";

// The options and the columns of VLcon63 they fill.
const QList<QPair<QString, QString>> &fieldOptions()
{
    static const QList<QPair<QString, QString>> list{
        {QStringLiteral("--name"), QStringLiteral("ragsoc")},     {QStringLiteral("--company"), QStringLiteral("company")},
        {QStringLiteral("--tel"), QStringLiteral("tel")},         {QStringLiteral("--mobile"), QStringLiteral("mobile")},
        {QStringLiteral("--skype"), QStringLiteral("skype")},     {QStringLiteral("--fax"), QStringLiteral("fax")},
        {QStringLiteral("--email"), QStringLiteral("email")},     {QStringLiteral("--web"), QStringLiteral("site")},
        {QStringLiteral("--address"), QStringLiteral("indirizzo")}, {QStringLiteral("--group"), QStringLiteral("gruppo")},
        {QStringLiteral("--note"), QStringLiteral("note")}};
    return list;
}

QStringList valueNames()
{
    QStringList names{QStringLiteral("--birthday")};
    for (const auto &o : fieldOptions())
        names << o.first;
    return names;
}

// --birthday: a date, or (set) "none" for no birthday; an invalid date
// means none. False after printing what is wrong.
bool readBirthday(Context &ctx, const Args &args, bool noneAllowed, std::optional<QDate> &to, int &code)
{
    if (!args.values.contains(QStringLiteral("--birthday")))
        return true;
    const QString text = args.values.value(QStringLiteral("--birthday"));
    if (noneAllowed && text == QLatin1String("none")) {
        to = QDate();
        return true;
    }
    const QDate date = parseIsoDate(text);
    if (!date.isValid()) {
        code = fail(ctx, QStringLiteral("data non valida per --birthday: %1 (usa AAAA-MM-GG)").arg(text));
        return false;
    }
    to = date;
    return true;
}

// The contact with the options over it, checked as the dialogs check it.
bool applyFields(Context &ctx, const Args &args, Contact &c, int &code)
{
    for (const auto &o : fieldOptions())
        if (args.values.contains(o.first))
            c.setValue(o.second, args.values.value(o.first));
    const QString problem = ContactStore::problem(c);
    if (!problem.isEmpty()) {
        code = fail(ctx, problem);
        return false;
    }
    return true;
}

// The birthday's yearly appointment: moved to the date when the contact has
// one, else a new one as the dialog's "Compleanno" > "Inserisci" makes it;
// an invalid date deletes it.
void writeBirthday(Database &db, const Contact &c, const QDate &date, const QDate &today, const Regional &regional)
{
    ContactStore contacts(db);
    if (!date.isValid()) {
        contacts.removeBirthdays(c.codcon);
        return;
    }
    AppointmentStore appointments(db);
    const QVector<LinkedBirthday> linked = contacts.birthdays(c.codcon);
    const QChar sep = regional.timeSeparator();
    std::optional<StoredAppointment> stored;
    if (!linked.isEmpty())
        stored = appointments.load(linked.first().codimp, sep);
    AppointmentDraft d = stored ? stored->draft
                                : AppointmentDraft::birthday(date, c.ragsoc, c.email, QString::number(c.codcon));
    d.date = date;
    // As the dialog's expiry picker: from the agenda date, never before the date.
    d.expiry = qMax(stored ? d.expiry : today, date);
    // A stored birthday with times no dialog would accept stops the change
    // (the transaction it runs in is undone).
    if (const auto problem = appointmentinput::complete(d, d.timeFrom, d.timeTo, sep))
        throw DbError(problem.message);
    if (stored)
        appointments.update(stored->codimp, d, today);
    else
        appointments.insert(d, today);
}

// The "birthday" of a contact's answer, as `velmora contacts` lists it.
QJsonValue birthdayValue(const QVector<LinkedBirthday> &linked)
{
    if (linked.isEmpty() || !linked.first().date.isValid())
        return QJsonValue(QJsonValue::Null);
    return linked.first().date.toString(Qt::ISODate);
}

int report(Context &ctx, Database &db, const QJsonObject &row, const QString &done)
{
    const qint64 codcon = row.value(QStringLiteral("codcon")).toInteger();
    QJsonObject answer = row;
    answer.insert(QStringLiteral("birthday"), birthdayValue(ContactStore(db).birthdays(codcon)));
    if (ctx.json)
        printJson(ctx, QJsonDocument(answer));
    else
        ctx.out << QStringLiteral("Contatto %1 \"%2\" %3.")
                       .arg(codcon)
                       .arg(printable(row.value(QStringLiteral("ragsoc")).toString()), done)
                << Qt::endl;
    return 0;
}

int runAdd(Context &ctx, const Args &args)
{
    int code = 0;
    if (args.positional.size() != 2 || args.values.contains(QStringLiteral("--name")))
        return fail(ctx, QString::fromUtf8(AddUsage));
    Contact c;
    c.ragsoc = args.positional.at(1);
    std::optional<QDate> birthday;
    if (!readBirthday(ctx, args, false, birthday, code) || !applyFields(ctx, args, c, code))
        return code;
    auto archive = openArchive(ctx, code);
    if (!archive)
        return code;
    Database &db = archive->database();
    inTransaction(db, [&] {
        c.codcon = ContactStore(db).save(c);
        c.ragsoc = ContactStore::savedName(c.ragsoc);
        if (birthday)
            writeBirthday(db, c, *birthday, ctx.today, ctx.regional);
    });
    return report(ctx, db, tableRow(db, QStringLiteral("VLcon63"), QStringLiteral("codcon"), c.codcon),
                  QStringLiteral("inserito"));
}

int runSet(Context &ctx, const Args &args)
{
    int code = 0;
    qint64 codcon = 0;
    if (args.positional.size() != 2)
        return fail(ctx, QString::fromUtf8(SetUsage));
    std::optional<QDate> birthday;
    if (!rowCode(ctx, args.positional.at(1), QStringLiteral("contatto"), &codcon, code)
        || !readBirthday(ctx, args, true, birthday, code))
        return code;
    auto archive = openArchive(ctx, code);
    if (!archive)
        return code;
    Database &db = archive->database();
    std::optional<Contact> c = ContactStore(db).load(codcon);
    if (!c)
        return fail(ctx, QStringLiteral("nessun contatto con codice %1").arg(codcon));
    if (!applyFields(ctx, args, *c, code))
        return code;
    inTransaction(db, [&] {
        ContactStore(db).save(*c);
        c->ragsoc = ContactStore::savedName(c->ragsoc);
        if (birthday)
            writeBirthday(db, *c, *birthday, ctx.today, ctx.regional);
    });
    return report(ctx, db, tableRow(db, QStringLiteral("VLcon63"), QStringLiteral("codcon"), codcon),
                  QStringLiteral("modificato"));
}

// The contact goes with its birthday, as the section's "Elimina" does when
// its second question is answered Yes.
int runDelete(Context &ctx, const Args &args)
{
    RowDelete d{QStringLiteral("uso: velmora contacts delete CODCON"), QStringLiteral("contatto"),
                QStringLiteral("VLcon63"), QStringLiteral("codcon"), QStringLiteral("nessun contatto con codice %1"),
                QStringLiteral("Contatto %1 \"%2\" eliminato"), QStringLiteral("ragsoc"),
                [](Database &db, qint64 key) {
                    inTransaction(db, [&] {
                        ContactStore store(db);
                        store.remove(key);
                        store.removeBirthdays(key);
                    });
                }};
    d.extra = [](Database &db, qint64 key, QJsonObject &answer, QString &tail) {
        const QVector<LinkedBirthday> linked = ContactStore(db).birthdays(key);
        answer.insert(QStringLiteral("birthday"), birthdayValue(linked));
        if (!linked.isEmpty())
            tail = QStringLiteral(", con l'impegno collegato \"%1\"").arg(printable(linked.first().id));
    };
    return runRowDelete(ctx, args, d);
}

} // namespace

int runContactWrite(Context &ctx)
{
    return runWriteAction(ctx, {{}, valueNames(), runAdd, runSet, runDelete});
}

} // namespace vk::cli
