/*
 * Turns a setup choice into the collections to sync. It discovers the account's collections once,
 * then picks the calendar, the to-do list and the address book asked for, or the defaults. A
 * missing one is created and appended to the discovered list, so a later pick can find it. When
 * events and to-dos land on the same URL they share one entry, "AL".
 */
#include "sync/SyncSetup.h"

namespace vk::sync {

namespace {

const RemoteCollection *pick(const QList<RemoteCollection> &all, const QString &name, bool addressBook,
                             const QString &component)
{
    for (const RemoteCollection &c : all) {
        if (c.addressBook != addressBook)
            continue;
        // A collection of the wrong kind is skipped first. With no name, the first address book,
        // or the first calendar holding the component, is taken. With a name, it may match the
        // display name, the URL path or the whole URL.
        if (name.isEmpty() ? (addressBook || c.holds(component))
                           : (c.name == name || c.url.path() == name || c.url.toString() == name))
            return &c;
    }
    return nullptr;
}

} // namespace

QList<Collection> chooseCollections(DavServer &server, const SetupChoice &choice)
{
    QList<RemoteCollection> all = server.discover();
    auto choose = [&](const QString &name, bool book, const QString &component, const QStringList &made,
                      const QString &defaultName) {
        if (const RemoteCollection *c = pick(all, name, book, component))
            return *c;
        all << server.create(name.isEmpty() ? defaultName : name, made, book);
        // The lambda returns a copy, since all may grow and move its elements on the next
        // creation.
        return all.last();
    };
    const QStringList both{QStringLiteral("VEVENT"), QStringLiteral("VTODO")};
    const RemoteCollection events = choose(choice.calendar, false, QStringLiteral("VEVENT"), both, QStringLiteral("Velmora"));
    RemoteCollection tasks = events;
    // A named to-do list is looked up unless it names the events calendar by name or path. With no
    // name, the events calendar is reused when it holds VTODO; one created here holds both, so it
    // is always reused.
    if (!choice.tasks.isEmpty() ? choice.tasks != events.name && choice.tasks != events.url.path()
                                : !events.holds(QStringLiteral("VTODO")))
        tasks = choose(choice.tasks, false, QStringLiteral("VTODO"), {QStringLiteral("VTODO")},
                       QStringLiteral("Cose da fare"));
    const RemoteCollection book = choose(choice.addressBook, true, QString(), {}, QStringLiteral("Contatti"));

    QList<Collection> out;
    auto add = [&](const RemoteCollection &c, const char *sections) {
        // Code 0 and an empty token and ctag mark the collection as never synced.
        out << Collection{0, c.url.toString(), c.name, QString::fromLatin1(sections), {}, {}, c.vcard4};
    };
    if (tasks.url == events.url) {
        add(events, "AL");
    } else {
        add(events, "A");
        add(tasks, "L");
    }
    add(book, "C");
    return out;
}

} // namespace vk::sync
