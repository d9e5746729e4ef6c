#include "printing/TextDocuments.h"

#include "agenda/AgendaModel.h"
#include "agenda/SectionList.h"
#include "agenda/TimeText.h"
#include "platform/Regional.h"
#include "printing/DocumentBuffer.h"
#include "store/Query.h"
#include "store/Settings.h"
#include "todo/TodoList.h"

namespace vk::documents {

namespace {

QString fmt(const Regional &regional, const QString &pattern, const QDate &date) { return regional.format(pattern, date); }

// The heading of a document: centred, bold, in upper case; then left.
void heading(DocumentBuffer &out, const QStringList &lines)
{
    // Clearing here drops any earlier document in the same buffer. Only the alignment is set back
    // to left at the end; bold stays on until the caller changes it.
    out.clear();
    out.centre();
    out.bold();
    for (const QString &l : lines)
        out.line(l.toUpper());
    out.left();
}

// An appointment line and, when asked, its note in italic.
void appointment(DocumentBuffer &out, const QString &prefix, const QString &from, const QString &to,
                 const QString &id, bool withNotes, const QString &note, const Regional &regional)
{
    // regular() comes first because the previous line may have been a bold heading or an italic
    // note. The line reads prefix, from, " - ", to, three blanks, then the description; an empty
    // note adds nothing even when notes are asked for.
    out.regular();
    out.line(prefix + timeText(from, regional) + QStringLiteral(" - ") + timeText(to, regional) + QStringLiteral("   ") + id);
    if (withNotes && !note.isEmpty()) {
        out.italic();
        out.line(note);
    }
}

// The lines of a text, each followed by a blank, on one line.
QString joinedLines(const QString &text)
{
    // Every kind of line break is unified before splitting: "a\r\nb" gives "a b ", and an empty
    // text gives " ".
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QString out;
    for (const QString &l : t.split(QLatin1Char('\n')))
        out += l + QLatin1Char(' ');
    return out;
}

int kindSlot(const QString &flag)
{
    // The slot is the kind's place among the first four entries of AllKinds, the index agendaRange
    // uses into o.kinds. An unknown flag, or a kind outside those four, gives -1.
    Kind k;
    if (!kindOfFlag(flag, &k))
        return -1;
    for (int i = 0; i < 4; ++i)
        if (AllKinds[i] == k)
            return i;
    return -1;
}

} // namespace

QString timeText(const QString &stored, const Regional &regional)
{
    // Non-blank times are returned unchanged. A blank one becomes a placeholder whose separator is
    // the last ':' or '.' in the stored text, else the regional time separator: if "  .  " counts
    // as blank, it gives "__.__".
    if (!timetext::isBlank(stored))
        return stored;
    QChar sep = regional.timeSeparator();
    for (const QChar c : stored)
        if (c == QLatin1Char(':') || c == QLatin1Char('.'))
            sep = c;
    return QStringLiteral("__") + sep + QStringLiteral("__");
}

QString agendaRangeTitle(const QDate &from, const QDate &to, const Regional &regional)
{
    const QString pattern = QStringLiteral("d-mm-yyyy");
    // The same date at both ends gives the single form "Impegni del …".
    if (from == to)
        return QStringLiteral("Impegni del ") + fmt(regional, pattern, from);
    return QStringLiteral("Impegni dal ") + fmt(regional, pattern, from) + QStringLiteral(" al ") + fmt(regional, pattern, to);
}

void agendaRange(Database &db, const AgendaRange &o, const DatePatterns &patterns, DocumentBuffer &out,
                 const Regional &regional)
{
    heading(out, {agendaRangeTitle(o.from, o.to, regional)});
    out.emptyLine();
    AgendaModel agenda;
    // The isValid check ends the loop if addDays leaves the valid date range. A from later than to
    // writes only the heading.
    for (QDate day = o.from; day.isValid() && day <= o.to; day = day.addDays(1)) {
        agenda.run(db, day, o.suspended);
        const int rows = agenda.rowCount();
        // Without freeDays a day with no rows is skipped. A day whose rows are all filtered out
        // below also gets no heading, since the heading is only written at the first row kept.
        if (!o.freeDays && rows == 0)
            continue;
        bool headed = false;
        auto dayHeading = [&] {
            out.emptyLine();
            out.bold();
            out.line(fmt(regional, patterns.shot, day));
            headed = true;
        };
        // With freeDays the day heading is written at once, so days with nothing to show still
        // appear.
        if (o.freeDays)
            dayHeading();
        for (int r = 0; r < rows; ++r) {
            auto field = [&](const char *name) { return agenda.field(r, QString::fromLatin1(name)); };
            // Unless done appointments are asked for, a row is hidden when flagfatto is "Y" and
            // its done date is this day or later.
            if (!o.done && Query::toDate(field("fatto")) >= day && field("flagfatto") == QLatin1String("Y"))
                continue;
            const int slot = kindSlot(field("flag"));
            // Rows whose kind is unknown, or unticked in o.kinds, are left out.
            if (slot < 0 || !o.kinds[size_t(slot)])
                continue;
            if (!headed)
                dayHeading();
            appointment(out, QString(), field("orario"), field("orario2"), field("id"), o.notes, field("note"), regional);
        }
    }
}

DatePatterns patternsOf(const Settings &s)
{
    DatePatterns p;
    // Each setting replaces the default pattern only when it is not empty.
    if (!s.dataShot.isEmpty())
        p.shot = s.dataShot;
    if (!s.dataYear.isEmpty())
        p.year = s.dataYear;
    return p;
}

QString listDatePattern(Kind kind, const DatePatterns &patterns)
{
    // Monthly rows show the day number and weekly rows the weekday name; only one-shot and yearly
    // rows follow the settings.
    switch (kind) {
    case Kind::OneShot: return patterns.shot;
    case Kind::Yearly: return patterns.year;
    case Kind::Monthly: return QStringLiteral("dd");
    case Kind::Weekly: return QStringLiteral("dddd");
    }
    return patterns.shot;
}

QString sectionTitle(Kind kind) { return kindInfo(kind).sectionCaption; }

void section(Database &db, const SectionDocument &o, const DatePatterns &patterns, DocumentBuffer &out,
             const Regional &regional)
{
    heading(out, {sectionTitle(o.kind)});
    out.emptyLine();
    SectionList list(db, o.kind);
    list.setFilter(o.filter);
    list.reload();
    const QString pattern = listDatePattern(o.kind, patterns);
    // Done and suspended rows are skipped by their "Y" flags unless the options ask for them. Each
    // kept row is prefixed with its datefull date in the kind's pattern and ": ".
    for (int r = 0; r < list.count(); ++r) {
        if (!o.done && list.text(r, QStringLiteral("flagfatto")) == QLatin1String("Y"))
            continue;
        if (!o.suspended && list.text(r, QStringLiteral("sospeso")) == QLatin1String("Y"))
            continue;
        const QDate date = Query::toDate(list.value(r, QStringLiteral("datefull")));
        appointment(out, fmt(regional, pattern, date) + QStringLiteral(": "), list.text(r, QStringLiteral("orario")),
                    list.text(r, QStringLiteral("orario2")), list.text(r, QStringLiteral("id")), o.notes,
                    list.text(r, QStringLiteral("note")), regional);
    }
}

QString weekTitle() { return QStringLiteral("Impegni settimanali"); }

void week(Database &db, const WeekDocument &o, DocumentBuffer &out, const Regional &regional)
{
    // dayOfWeek counts Monday as 1 and Sunday as 7, so a Wednesday (3) moves back 2 days and a
    // Sunday back 6; days[0] is then Monday.
    const QDate monday = o.date.addDays(1 - o.date.dayOfWeek());
    const QString longDay = QStringLiteral("dddd, d mmmm yyyy");
    heading(out, {weekTitle(), fmt(regional, longDay, monday) + QStringLiteral(" - ") + fmt(regional, longDay, monday.addDays(6))});
    out.emptyLine();
    out.emptyLine();
    AgendaModel agenda;
    for (int i = 0; i < 7; ++i) {
        // A ticked day is listed under its bold name even when it has no appointments, and each
        // day ends with a blank line.
        if (!o.days[size_t(i)])
            continue;
        const QDate day = monday.addDays(i);
        agenda.run(db, day, o.showSuspended);
        out.bold();
        out.line(fmt(regional, QStringLiteral("dddd"), day));
        for (int r = 0; r < agenda.rowCount(); ++r) {
            auto field = [&](const char *name) { return agenda.field(r, QString::fromLatin1(name)); };
            appointment(out, QString(), field("orario"), field("orario2"), field("id"), o.notes, field("note"), regional);
        }
        out.emptyLine();
    }
}

QString contactsName(const ContactFilter &filter)
{
    return filter.group.isEmpty() ? QStringLiteral("Contatti") : filter.group;
}

void contacts(Database &db, const ContactsDocument &o, DocumentBuffer &out, const Regional &regional)
{
    heading(out, {QStringLiteral("rubrica ") + contactsName(o.filter) + QStringLiteral(" aggiornata al ")
                  + fmt(regional, QStringLiteral("d mmmm yyyy"), o.today)});
    out.emptyLine();
    out.bold();
    out.emptyLine();
    const ContactQuery cq(o.filter);
    Query q(db);
    q.setSql(cq.selectSql());
    cq.bind(q);
    q.open();
    const struct {
        ContactDetail detail;
        const char *label, *column;
    } details[] = {{ContactDetail::Company, " - Società: ", "company"}, {ContactDetail::Tel, " - Tel.: ", "tel"},
                   {ContactDetail::Mobile, " - Cell.: ", "mobile"},    {ContactDetail::Skype, " - Skype: ", "skype"},
                   {ContactDetail::Fax, " - Fax: ", "fax"},            {ContactDetail::Email, " - E-mail: ", "email"},
                   {ContactDetail::Web, " - Sito: ", "site"},          {ContactDetail::Address, " - Indirizzo: ", "indirizzo"},
                   {ContactDetail::Group, " - Gruppo: ", "gruppo"},    {ContactDetail::Note, " - Note: ", "note"}};
    // The current initial. It starts empty, so leading rows whose name is empty get no letter
    // heading.
    QString letter;
    for (int r = 0; r < q.rowCount(); ++r) {
        const QString name = Query::toText(q.valueAt(r, QStringLiteral("ragsoc")));
        QString line = name;
        for (const auto &d : details) {
            // o.fields is indexed by the ContactDetail value. Details are appended in this table's
            // fixed order, whatever order the options were set in.
            if (!o.fields[size_t(d.detail)])
                continue;
            const QString value = Query::toText(q.valueAt(r, QString::fromLatin1(d.column)));
            if (value.isEmpty())
                continue;
            // Address and note may hold several lines; they are joined onto the contact's single
            // line.
            const bool multiLine = d.detail == ContactDetail::Address || d.detail == ContactDetail::Note;
            line += QString::fromUtf8(d.label) + (multiLine ? joinedLines(value) : value);
        }
        const QString first = name.left(1).toUpper();
        // A bold letter heading comes before the first contact of each new initial, compared in
        // upper case, so "anna" then "Bruno" get "A" and "B".
        if (first != letter) {
            out.emptyLine();
            out.bold();
            out.line(first);
            letter = first;
        }
        out.regular();
        out.line(line);
    }
}

QString todoFileName(const QDate &today, const Regional &regional)
{
    // The name has no extension and uses the short d-mm-yyyy form, while the document heading
    // spells out the month.
    return QStringLiteral("Lista aggiornata al ") + fmt(regional, QStringLiteral("d-mm-yyyy"), today);
}

void todo(Database &db, const TodoDocument &o, DocumentBuffer &out, const Regional &regional)
{
    heading(out, {QStringLiteral("Lista aggiornata al ") + fmt(regional, QStringLiteral("d mmmm yyyy"), o.today)});
    out.emptyLine();
    TodoList list;
    list.reload(db, o.filter);
    // Set once: every to-do line is regular.
    out.regular();
    for (int r = 0; r < list.count(); ++r) {
        const TodoItem t = list.item(r);
        if (!o.done && t.done())
            continue;
        // Done items were skipped above unless o.done asks for them; kept ones start with a ticked
        // or an empty box.
        QString line = (t.done() ? QStringLiteral("[ X ]  ") : QStringLiteral("[   ]  ")) + t.id;
        const QString priority = Query::toText(t.priority), percent = Query::toText(t.percento);
        // Priority and percentage are appended only when asked for and not empty; the percentage
        // gets a "%", e.g. " - Completo: 50%".
        if (o.priority && !priority.isEmpty())
            line += QStringLiteral(" - Priorità: ") + priority;
        if (o.percent && !percent.isEmpty())
            line += QStringLiteral(" - Completo: ") + percent + QLatin1Char('%');
        if (o.notes && !t.note.isEmpty())
            line += QStringLiteral(" - Note: ") + joinedLines(t.note);
        out.line(line);
    }
}

} // namespace vk::documents
