/*
 * Builds the ";"-separated contact files and turns such files back into contacts. Export comes in
 * two layouts: Full writes each import column's value whole, Split spreads name, phones, mobiles,
 * faxes, e-mails and sites over several fields through itemrule::firstItems. In both, every ";" in
 * a value becomes a blank and address and note lose their line breaks. Import splits each line
 * into fields, composes one contact per line through a Mapping of file positions to column slots,
 * and hands them to contactimport::run. listed reads contacts through ContactQuery in list order.
 */
#include "contacts/ContactCsv.h"

#include "contacts/ContactFilter.h"
#include "contacts/ItemRule.h"
#include "store/Database.h"
#include "store/Query.h"


namespace vk::contactcsv {

namespace {
const QChar Semicolon(QLatin1Char(';'));
const QChar Blank(QLatin1Char(' '));

// Text up to the first NUL, with every CR and LF a blank.
QString oneLine(QString v)
{
    // Whatever follows a NUL is dropped, so "Via Roma", a NUL and then more text keeps only "Via
    // Roma".
    const qsizetype nul = v.indexOf(QChar(0));
    if (nul >= 0)
        v.truncate(nul);
    v.replace(QLatin1Char('\r'), Blank);
    v.replace(QLatin1Char('\n'), Blank);
    return v;
}

QString noSemicolon(QString v) { return v.replace(Semicolon, Blank); }

} // namespace

const QStringList &importColumns() { return contactimport::fileColumns(); }

QString fullHeader()
{
    return QStringLiteral("Nome;Società;Telefono;Cellulare;Skype;Fax;E-mail;Web;Indirizzo;Note;Gruppo");
}

QString header(Layout layout)
{
    if (layout == Layout::Full)
        return fullHeader();
    return QStringLiteral("Nome;Cognome;Soprannome;Società;Telefono;Telefono2;Telefono3;Cellulare;Cellulare2;"
                          "Cellulare3;Skype;Fax;Fax2;Fax3;E-mail;E-mail2;E-mail3;Web;Web2;Web3;Indirizzo;Note;Gruppo");
}

QString line(const Contact &c, Layout layout)
{
    QStringList f;
    if (layout == Layout::Full) {
        // One field per import column, in importColumns order, each read through Contact::value.
        for (const QString &col : importColumns()) {
            const QString v = c.value(col);
            // Only indirizzo and note go through oneLine; the other values only lose their ";".
            f << (col == QLatin1String("indirizzo") || col == QLatin1String("note") ? oneLine(noSemicolon(v))
                                                                                      : noSemicolon(v));
        }
        return f.join(Semicolon);
    }
    // A ";" left in a value would add a field and shift the rest of the
    // line under the wrong headers: it becomes a blank here too.
    auto items = [](const QString &v) { return itemrule::firstItems(noSemicolon(v), 3); };
    // The Split header names three fields for the name, phones, mobiles, faxes, e-mails and sites
    // and one for each other value, 23 in all; each items() call fills one such group.
    f << items(c.ragsoc) << noSemicolon(c.company) << items(c.tel) << items(c.mobile) << noSemicolon(c.skype)
      << items(c.fax) << items(c.email) << items(c.site) << oneLine(noSemicolon(c.indirizzo))
      << oneLine(noSemicolon(c.note)) << noSemicolon(c.gruppo);
    return f.join(Semicolon);
}

QString text(const QVector<Contact> &contacts, Layout layout)
{
    // CR LF follows the header and every line, the last one included; an empty list gives the
    // header line alone.
    QString out = header(layout) + QStringLiteral("\r\n");
    for (const Contact &c : contacts)
        out += line(c, layout) + QStringLiteral("\r\n");
    return out;
}

QString proposedName(Layout layout, const QString &groupFilter, const QDateTime &now)
{
    const bool full = layout == Layout::Full;
    // Example: Split with group filter "Clienti" starts "Clienti-spezzettati-", while Full with no
    // filter starts "Contatti-".
    const QString start = groupFilter.isEmpty()
                              ? (full ? QStringLiteral("Contatti-") : QStringLiteral("Contatti-spezzettati-"))
                              : groupFilter + (full ? QStringLiteral("-") : QStringLiteral("-spezzettati-"));
    // The stamp goes down to the second in 24-hour form, so two exports within the same second
    // propose the same name.
    return start + now.toString(QStringLiteral("yyyy-MM-dd-hh-mm-ss"));
}

QVector<Contact> listed(Database &db, const ContactFilter &filter)
{
    // The same WHERE, bound values and ORDER BY as the list itself, so the contacts come back in
    // the list's order.
    const ContactQuery cq(filter);
    Query q(db);
    q.setSql(cq.selectSql());
    cq.bind(q);
    q.open();
    QVector<Contact> out;
    out.reserve(q.rowCount());
    for (int r = 0; r < q.rowCount(); ++r)
        out << Contact::fromQuery(q, r);
    return out;
}

QStringList fields(const QString &line, QChar separator)
{
    QString l = line;
    // Quotes are not treated as CSV quoting: a quoted ";" still splits, and "a";"b" gives " a "
    // and " b ".
    l.replace(QLatin1Char('"'), Blank);
    return l.split(separator);
}

void Mapping::clear()
{
    // Every slot of all eleven columns goes to -1, which compose treats as unmapped.
    for (auto &column : positions)
        column.fill(-1);
}

// column must be one of importColumns, since its index there picks the row of positions; slot must
// be 0, 1 or 2.
int &Mapping::at(const QString &column, int slot) { return positions[size_t(importColumns().indexOf(column))][size_t(slot)]; }

int Mapping::at(const QString &column, int slot) const
{
    return positions[size_t(importColumns().indexOf(column))][size_t(slot)];
}

// Column i's first slot takes file position i, so a file in the Full layout maps onto itself; the
// other slots keep the -1 set by the constructor.
Mapping Mapping::full()
{
    Mapping m;
    for (size_t i = 0; i < m.positions.size(); ++i)
        m.positions[i][0] = int(i);
    return m;
}

Contact compose(const QStringList &fields, const Mapping &mapping, const QString &addGroup)
{
    Contact c;
    const QStringList &cols = importColumns();
    for (int i = 0; i < cols.size(); ++i) {
        const auto &pos = mapping.positions[size_t(i)];
        // A slot counts only when mapped and inside this line, so a short line leaves the missing
        // positions out instead of failing.
        auto used = [&](int s) { return pos[size_t(s)] >= 0 && pos[size_t(s)] < fields.size(); };
        // The used slots that hold something, one blank between them: an
        // empty field adds no blank, so an unused "Cognome" or "Fax2" leaves
        // no trailing blank and an empty column stays without value.
        QStringList parts;
        for (int s = 0; s < 3; ++s)
            if (used(s) && !fields.at(pos[size_t(s)]).isEmpty())
                parts << fields.at(pos[size_t(s)]);
        // The last import column gets addGroup after the mapped fields: a file group "Amici" with
        // addGroup "Import" gives "Amici Import", an empty file group gives "Import" alone.
        if (i == cols.size() - 1 && !addGroup.isEmpty())
            parts << addGroup;
        // Example: Nome mapped to positions 0 and 1 with fields "Mario" and "" gives "Mario", with
        // no trailing blank.
        c.setValue(cols.at(i), parts.join(Blank));
    }
    return c;
}

ImportResult import(Database &db, const QVector<QStringList> &rows, const Mapping &mapping,
                    const ImportOptions &options, const std::function<bool(int)> &progress)
{
    // Skipping the first line of an empty list skips nothing, so first never exceeds rows.size().
    const int first = options.skipFirstLine && !rows.isEmpty() ? 1 : 0;
    QVector<contactimport::Incoming> in;
    in.reserve(rows.size());
    for (int i = first; i < rows.size(); ++i) {
        contactimport::Incoming item;
        item.contact = compose(rows.at(i), mapping, options.addGroup);
        in.push_back(item);
    }
    // Without a progress the run stays one transaction.
    ImportResult r = progress ? contactimport::run(db, in, options, [&](int done) { return progress(done + first); })
                              : contactimport::run(db, in, options);
    // The skipped first line is added here, so it is included in linesRead.
    r.linesRead += first;
    return r;
}

} // namespace vk::contactcsv
