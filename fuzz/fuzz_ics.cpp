// iCalendar files: the two streaming passes of the reader (outline, time
// zones checked, one event at a time with its lines bounded; an event read
// the short way must equal libical's reading of it), then what the
// import makes of each event: its plan, its occurrences over a year and the
// appointments they would become (the starts of rules walked without
// libical's iterator must equal the iterator's). Everything but the archive
// itself.

#include "FuzzSupport.h"
#include "interchange/EventPlan.h"
#include "interchange/IcsReader.h"

#include <QBuffer>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <tuple>
#include <vector>

// The occurrences of an event with rules, walked the short way where the
// rule allows and by libical's iterator alone, over a range begun long after
// the start and over one around it.
static void compareWalks(icalcomponent *event, const vk::ical::ZoneResolver &zones, const QDate &today)
{
    using namespace vk::ical;
    if (!icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY))
        return;
    EventExpansion expansion(event, zones);
    if (!expansion.valid())
        return;
    const icaltimetype s = expansion.start();
    const QDate start(s.year, s.month, s.day);
    for (const auto &[from, to, most] : {std::tuple{today, today.addYears(1), 100}, std::tuple{start.addDays(-3), start.addYears(2), 300}}) {
        if (!from.isValid() || !to.isValid())
            continue;
        // No deadline to end one walk and not the other.
        expansion.setPlainRules(true);
        const Expansion ours = expansion.expand(from, to, most, 600000);
        expansion.setPlainRules(false);
        const Expansion theirs = expansion.expand(from, to, most, 600000);
        bool same = ours.occurrences.size() == theirs.occurrences.size() && ours.truncated == theirs.truncated
                    && ours.problem == theirs.problem;
        qsizetype i = 0;
        for (; same && i < ours.occurrences.size(); ++i) {
            const Occurrence &a = ours.occurrences.at(i), &b = theirs.occurrences.at(i);
            same = icaltime_compare(a.raw, b.raw) == 0 && a.raw.zone == b.raw.zone && a.start == b.start
                   && a.length == b.length;
        }
        if (!same) {
            const auto text = [&](const Expansion &e) {
                return e.occurrences.size() < i ? QByteArray("-")
                                                : QByteArray(icaltime_as_ical_string(e.occurrences.at(i - 1).raw));
            };
            std::fprintf(stderr, "from %s: %lld starts walked the short way, %lld by libical; start %lld: %s, %s\n",
                         qPrintable(from.toString(Qt::ISODate)), qlonglong(ours.occurrences.size()),
                         qlonglong(theirs.occurrences.size()), qlonglong(i), text(ours).constData(),
                         text(theirs).constData());
            std::abort();
        }
    }
}

static QByteArray serialized(icalcomponent *c)
{
    if (!c)
        return {};
    char *text = icalcomponent_as_ical_string_r(c);
    QByteArray out(text);
    icalmemory_free_buffer(text);
    return out;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace vk;
    using namespace vk::ical;
    QByteArray bytes = fuzz::bytesOf(data, size);
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    IcsReader reader;
    if (!reader.scan(in))
        return 0;
    // libical's parser alone: what the short way reads must equal it.
    IcsReader reference;
    reference.setOwnShapes(false);
    if (!reference.scan(in))
        std::abort();
    std::vector<std::unique_ptr<ZoneResolver>> zones;
    for (int c = 0; c < reader.calendarCount(); ++c)
        zones.push_back(std::make_unique<ZoneResolver>(reader.zonesOf(c)));
    const QDate today(2026, 6, 15);
    int events = 0;
    for (const EventSpan &span : reader.events()) {
        if (++events > 64)
            break;
        const ParsedEvent ev = reader.read(in, span);
        if (ev.ownShape) {
            const QByteArray own = serialized(ev.component()), theirs = serialized(reference.read(in, span).component());
            if (own != theirs) {
                std::fprintf(stderr, "short way:\n%s\nlibical:\n%s\n", own.constData(), theirs.constData());
                std::abort();
            }
        }
        if (!ev.component())
            continue;
        compareWalks(ev.component(), *zones.at(size_t(span.calendar)), today);
        const EventGroup group{reader.uid(span), ev.component(), {}, zones.at(size_t(span.calendar)).get(), &ev};
        const EventPlan plan(group, QLatin1Char(':'));
        if (plan.shape() == EventPlan::Shape::Skip)
            continue;
        const Expansion occ = plan.occurrences(today, today.addYears(1), 100);
        for (const Occurrence &o : occ.occurrences)
            (void)plan.occurrenceDraft(o);
        (void)plan.occurrences(today, today.addYears(5), 500).days();
        (void)plan.kindKeepsDays();
    }
    return 0;
}
