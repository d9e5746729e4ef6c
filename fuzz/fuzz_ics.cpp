// iCalendar files: the two streaming passes of the reader (outline, time
// zones checked, one event at a time with its lines bounded; an event read
// the short way must equal libical's reading of it), then what the
// import makes of each event: its plan, its occurrences over a year and the
// appointments they would become. Everything but the archive itself.

#include "FuzzSupport.h"
#include "interchange/EventPlan.h"
#include "interchange/IcsReader.h"

#include <QBuffer>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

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
