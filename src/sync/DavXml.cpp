/*
 * Writes WebDAV request bodies and reads multistatus answers with Qt's streaming XML reader and
 * writer. parse walks multistatus, response, propstat and prop in turn, and readProp turns each
 * property into text or into the entry's type, component and version lists. The properties of a
 * propstat are kept only when its status is 2xx. Elements are matched by local name alone, with
 * namespaces ignored. The writers share Doc, which declares the four namespace prefixes on the
 * root element.
 */
#include "sync/DavXml.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace vk::sync::xml {

namespace {

QString readText(QXmlStreamReader &r)
{
    // IncludeChildElements collects the text of nested elements too, and leaves the reader on the
    // end element.
    return r.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
}

// Reads one property element (the reader on its start) into the entry.
void readProp(QXmlStreamReader &r, Entry &e)
{
    // This is the local name only, so a property with the same name from any namespace is handled
    // alike.
    const QString name = r.name().toString();
    if (name == QLatin1String("resourcetype") || name == QLatin1String("supported-calendar-component-set")) {
        const bool comps = name != QLatin1String("resourcetype");
        // For example, <resourcetype><collection/><C:calendar/></resourcetype> adds "collection"
        // and "calendar", and <comp name="vevent"/> adds "VEVENT". The stored property value stays
        // empty and only records that the property was present.
        while (r.readNextStartElement()) {
            if (comps)
                e.components << r.attributes().value(QLatin1String("name")).toString().toUpper();
            else
                e.types << r.name().toString();
            r.skipCurrentElement();
        }
        e.props.insert(name, QString());
        return;
    }
    if (name == QLatin1String("supported-address-data")) {
        while (r.readNextStartElement()) {
            const QXmlStreamAttributes a = r.attributes();
            const QString type = a.value(QLatin1String("content-type")).toString();
            // An entry without a content-type counts as vCard, and a missing version is taken as
            // "3.0".
            if (type.isEmpty() || type.compare(QLatin1String("text/vcard"), Qt::CaseInsensitive) == 0) {
                const QString version = a.value(QLatin1String("version")).toString();
                e.addressVersions << (version.isEmpty() ? QStringLiteral("3.0") : version);
            }
            r.skipCurrentElement();
        }
        e.props.insert(name, QString());
        return;
    }
    QString text;
    bool sawHref = false;
    // For any other property, the first href inside it wins (as in current-user-principal);
    // otherwise the character data is joined and trimmed. readText leaves the reader at the href's
    // end, so the loop carries on after it.
    while (!r.atEnd()) {
        r.readNext();
        if (r.isEndElement() && r.name() == name)
            break;
        if (r.isStartElement() && r.name() == QLatin1String("href")) {
            const QString href = readText(r);
            if (!sawHref)
                text = href;
            sawHref = true;
        } else if (r.isCharacters() && !sawHref) {
            text += r.text();
        }
    }
    e.props.insert(name, sawHref ? text : text.trimmed());
}

void readPropstat(QXmlStreamReader &r, Entry &e)
{
    Entry found;
    // A propstat without a status element counts as 200.
    int status = 200;
    while (r.readNextStartElement()) {
        if (r.name() == QLatin1String("prop")) {
            while (r.readNextStartElement())
                readProp(r, found);
        } else if (r.name() == QLatin1String("status")) {
            status = statusCode(readText(r));
        } else {
            r.skipCurrentElement();
        }
    }
    // A status such as "HTTP/1.1 404 Not Found" drops the block, so properties the server lacks
    // never show up as empty values.
    if (status / 100 == 2) {
        for (auto it = found.props.cbegin(); it != found.props.cend(); ++it)
            e.props.insert(it.key(), it.value());
        e.types += found.types;
        e.components += found.components;
        e.addressVersions += found.addressVersions;
    }
}

} // namespace

int statusCode(const QString &statusLine)
{
    // Takes the second space-separated word: "HTTP/1.1 207 Multi-Status" gives 207. Fewer than two
    // words or a non-number gives 0.
    const QStringList parts = statusLine.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return parts.size() >= 2 ? parts.at(1).toInt() : 0;
}

Multistatus parse(const QByteArray &xml)
{
    Multistatus m;
    QXmlStreamReader r(xml);
    // Any other root returns before valid is set.
    if (!r.readNextStartElement() || r.name() != QLatin1String("multistatus"))
        return m;
    m.valid = true;
    while (r.readNextStartElement()) {
        if (r.name() == QLatin1String("sync-token")) {
            m.syncToken = readText(r);
            continue;
        }
        if (r.name() != QLatin1String("response")) {
            r.skipCurrentElement();
            continue;
        }
        Entry e;
        while (r.readNextStartElement()) {
            // A response-level status, which sync-collection uses for removals, goes into
            // e.status; without one the entry keeps its default.
            if (r.name() == QLatin1String("href"))
                e.href = readText(r);
            else if (r.name() == QLatin1String("status"))
                e.status = statusCode(readText(r));
            else if (r.name() == QLatin1String("propstat"))
                readPropstat(r, e);
            else
                r.skipCurrentElement();
        }
        m.entries << e;
    }
    // A read error anywhere marks the whole answer invalid, although the entries read before it
    // are kept.
    if (r.hasError())
        m.valid = false;
    return m;
}

namespace {

// The writer fills out. finish closes any elements still open through writeEndDocument and returns
// the bytes.
struct Doc {
    QByteArray out;
    QXmlStreamWriter w{&out};
    Doc()
    {
        w.writeStartDocument();
        w.writeNamespace(QLatin1String(Dav), QStringLiteral("D"));
        w.writeNamespace(QLatin1String(CalDav), QStringLiteral("C"));
        w.writeNamespace(QLatin1String(CardDav), QStringLiteral("A"));
        w.writeNamespace(QLatin1String(CalServer), QStringLiteral("S"));
    }
    void start(const char *ns, const char *name) { w.writeStartElement(QLatin1String(ns), QLatin1String(name)); }
    void empty(const char *ns, const char *name) { w.writeEmptyElement(QLatin1String(ns), QLatin1String(name)); }
    void text(const char *ns, const char *name, const QString &t)
    {
        w.writeTextElement(QLatin1String(ns), QLatin1String(name), t);
    }
    QByteArray finish()
    {
        w.writeEndDocument();
        return out;
    }
};

} // namespace

QByteArray propfind(const QList<Name> &props)
{
    Doc d;
    d.start(Dav, "propfind");
    d.start(Dav, "prop");
    // Each Name becomes an empty element that asks for that property.
    for (const Name &n : props)
        d.empty(n.ns, n.local);
    d.w.writeEndElement();
    d.w.writeEndElement();
    return d.finish();
}

// An empty token writes an empty sync-token, which asks for the full member list. Sync level 1
// covers direct members only.
QByteArray syncCollection(const QString &token)
{
    Doc d;
    d.start(Dav, "sync-collection");
    d.text(Dav, "sync-token", token);
    d.text(Dav, "sync-level", QStringLiteral("1"));
    d.start(Dav, "prop");
    d.empty(Dav, "getetag");
    d.w.writeEndElement();
    d.w.writeEndElement();
    return d.finish();
}

QByteArray multiget(bool calendar, const QStringList &hrefs)
{
    Doc d;
    // calendar selects the CalDAV element names, otherwise the CardDAV ones; the hrefs are written
    // in order and as given.
    d.start(calendar ? CalDav : CardDav, calendar ? "calendar-multiget" : "addressbook-multiget");
    d.start(Dav, "prop");
    d.empty(Dav, "getetag");
    d.empty(calendar ? CalDav : CardDav, calendar ? "calendar-data" : "address-data");
    d.w.writeEndElement();
    for (const QString &h : hrefs)
        d.text(Dav, "href", h);
    d.w.writeEndElement();
    return d.finish();
}

QByteArray mkcol(const QString &displayName, const QStringList &components, bool addressBook)
{
    Doc d;
    d.start(Dav, "mkcol");
    d.start(Dav, "set");
    d.start(Dav, "prop");
    d.start(Dav, "resourcetype");
    d.empty(Dav, "collection");
    d.empty(addressBook ? CardDav : CalDav, addressBook ? "addressbook" : "calendar");
    d.w.writeEndElement();
    d.text(Dav, "displayname", displayName);
    // An address book gets no component set.
    if (!addressBook) {
        d.start(CalDav, "supported-calendar-component-set");
        for (const QString &c : components) {
            d.empty(CalDav, "comp");
            // Written straight after writeEmptyElement, the attribute attaches to that comp
            // element.
            d.w.writeAttribute(QStringLiteral("name"), c);
        }
        d.w.writeEndElement();
    }
    d.w.writeEndElement();
    d.w.writeEndElement();
    d.w.writeEndElement();
    return d.finish();
}

} // namespace vk::sync::xml
