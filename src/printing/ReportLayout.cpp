/*
 * Holds the fixed page layouts of the seven printed lists, built once by build() on first use and
 * kept in a function-local static. reportLayout indexes that vector by the numeric value of
 * ReportKind, so build() must append the layouts in the enum's order. reportKindFromName and
 * reportNames walk the same vector.
 */
#include "printing/ReportLayout.h"

namespace vk {

namespace {

// An empty field in first means no leading column: the agenda passes {}, so its rows start at
// Dalle. The two time columns are 11 mm wide, centred and not bold.
QVector<ReportColumn> timesAnd(const ReportColumn &first, double description, double note)
{
    QVector<ReportColumn> c;
    if (!first.field.isEmpty())
        c << first;
    c << ReportColumn{QStringLiteral("Dalle"), QStringLiteral("orario"), 11, false, true}
      << ReportColumn{QStringLiteral("Alle"), QStringLiteral("orario2"), 11, false, true}
      << ReportColumn{QStringLiteral("Descrizione"), QStringLiteral("id"), description}
      << ReportColumn{QStringLiteral("Note"), QStringLiteral("note"), note};
    return c;
}

// name and footer are read as Latin-1 and title as UTF-8; every appointment list shares the
// caption "Totale impegni:".
ReportLayout appointments(ReportKind kind, const char *name, const char *title,
                          const char *footer, const ReportColumn &first, double description, double note)
{
    ReportLayout l{};
    l.kind = kind;
    l.name = QString::fromLatin1(name);
    l.title = QString::fromUtf8(title);
    l.totalCaption = QStringLiteral("Totale impegni:");
    l.footerCaption = QString::fromLatin1(footer);
    l.columns = timesAnd(first, description, note);
    return l;
}

QVector<ReportLayout> build()
{
    QVector<ReportLayout> all;
    // Agenda row: 11 + 11 + 92 + 152 = 266 mm, within the 277 mm a landscape A4 page leaves
    // between its 10 mm margins.
    ReportLayout agenda = appointments(ReportKind::Agenda, "agenda", "  Impegni  ", "Pagina:", {}, 92, 152);
    agenda.dateLabel = true;
    all << agenda;
    all << appointments(ReportKind::OneShot, "oneshot", "Giornalieri   ", "Pagina: ",
                        {QStringLiteral("Data"), QStringLiteral("datefull"), 19, true, true}, 85, 138);
    all << appointments(ReportKind::Yearly, "yearly", "Annuali   ", "Pagina",
                        {QStringLiteral("Data"), QStringLiteral("Datayear"), 30, true, false}, 120, 94);
    all << appointments(ReportKind::Monthly, "monthly", "Mensili   ", "Pagina:",
                        {QStringLiteral("Giorno"), QStringLiteral("dayofmonth"), 15, true, true}, 88, 138);
    all << appointments(ReportKind::Weekly, "weekly", "Settimanali   ", "Pagina:",
                        {QStringLiteral("Giorno"), QStringLiteral("dayofweek"), 23, true, true}, 85, 137);

    ReportLayout contacts{};
    contacts.kind = ReportKind::Contacts;
    contacts.name = QStringLiteral("contacts");
    contacts.title = QStringLiteral("Contatti  ");
    contacts.totalCaption = QStringLiteral("Totale contatti:");
    contacts.footerCaption = QStringLiteral("Pagina:");
    // Contacts print a point smaller than the default 10 and 11, and their nine columns sum to 269
    // mm.
    contacts.dataPoints = 8;
    contacts.captionPoints = 9;
    contacts.groupLabel = true;
    const struct {
        const char *caption, *field;
        double width;
    } contactColumns[] = {{"Nome", "ragsoc", 37},   {"Società", "company", 26}, {"Telefono", "tel", 21},
                          {"Cellulare", "mobile", 21}, {"Skype", "skype", 21}, {"Fax", "fax", 21},
                          {"E-mail", "email", 40},  {"Indirizzo", "indirizzo", 38}, {"Internet", "site", 44}};
    for (const auto &c : contactColumns)
        contacts.columns << ReportColumn{QString::fromUtf8(c.caption), QString::fromLatin1(c.field), c.width};
    all << contacts;

    ReportLayout todo{};
    todo.kind = ReportKind::Todo;
    todo.name = QStringLiteral("todo");
    // The to-do list is the only portrait layout: 4 + 2 mm of tick box and gap plus 86 + 92 gives
    // 184 mm, within the 190 mm between the margins.
    todo.landscape = false;
    todo.title = QStringLiteral("Cose da fare   ");
    todo.totalCaption = QStringLiteral("Totale impegni:");
    todo.footerCaption = QStringLiteral("Pagina:");
    todo.tickBox = true;
    todo.columns = {{QStringLiteral("Descrizione"), QStringLiteral("id"), 86},
                    {QStringLiteral("Note"), QStringLiteral("note"), 92}};
    all << todo;
    return all;
}

const QVector<ReportLayout> &layouts()
{
    // Built on the first call only; C++ runs this initialization once even when first calls happen
    // concurrently.
    static const QVector<ReportLayout> all = build();
    return all;
}

} // namespace

double ReportLayout::rowWidthMm() const
{
    double w = tickBox ? TickBoxMm + TickGapMm : 0;
    for (const ReportColumn &c : columns)
        w += c.widthMm;
    return w;
}

const ReportLayout &reportLayout(ReportKind kind) { return layouts().at(int(kind)); }

// The match ignores case, so "AGENDA" finds agenda. *kind is left untouched when false is
// returned.
bool reportKindFromName(const QString &name, ReportKind *kind)
{
    for (const ReportLayout &l : layouts()) {
        if (l.name.compare(name, Qt::CaseInsensitive) == 0) {
            *kind = l.kind;
            return true;
        }
    }
    return false;
}

QString reportNames()
{
    QStringList names;
    for (const ReportLayout &l : layouts())
        names << l.name;
    return names.join(QStringLiteral(", "));
}

} // namespace vk
