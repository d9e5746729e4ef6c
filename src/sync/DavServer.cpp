/*
 * Builds CalDAV and CardDAV operations on DavClient::send: each method writes a body with the xml
 * helpers, sends it, checks the status and parses the multistatus answer. discover finds the
 * principal, then its calendar and address-book homes, and then the collections under them. It
 * keeps the homes for create, which calls discover first when none is known. changes and fetch
 * work as a pair: changes gives member hrefs with their ETags, and fetch reads the data for chosen
 * hrefs in batches. put and remove report precondition failures and missing objects as Outcome
 * values instead of throwing.
 */
#include "sync/DavServer.h"

#include <QUuid>

namespace vk::sync {

namespace {

using Headers = QList<QPair<QByteArray, QByteArray>>;

const QByteArray XmlType = QByteArrayLiteral("application/xml; charset=utf-8");
// The number of hrefs per multiget: 250 hrefs go out as three REPORTs of 100, 100 and 50.
constexpr int MultigetBatch = 100;

DavError refused(const DavResponse &r, const QString &what)
{
    return DavError(DavError::Kind::Server, QStringLiteral("Il server rifiuta %1 (%2)").arg(what).arg(r.status));
}

// Forces a trailing slash so "/cal" and "/cal/" compare equal; changes uses this to tell a
// collection's own entry from its members.
QString pathOf(const QUrl &url)
{
    QString p = url.path(QUrl::FullyEncoded);
    return p.endsWith(QLatin1Char('/')) ? p : p + QLatin1Char('/');
}

} // namespace

// Server hrefs come percent-encoded. Resolving against base covers absolute paths, relative paths
// and full URLs alike.
QUrl DavServer::resolve(const QUrl &base, const QString &href) const
{
    return base.resolved(QUrl::fromEncoded(href.toUtf8()));
}

// A status other than 207 gives a default-constructed Multistatus rather than an exception, so
// principal can move on to its next candidate.
xml::Multistatus DavServer::propfind(const QUrl &url, int depth, const QByteArray &body)
{
    const DavResponse r = m_client.send("PROPFIND", url, body,
                                        Headers{{"Depth", QByteArray::number(depth)}, {"Content-Type", XmlType}});
    if (r.status != 207)
        return {};
    return xml::parse(r.body);
}

QUrl DavServer::principal()
{
    const QByteArray body = xml::propfind({{xml::Dav, "current-user-principal"}});
    // Tries the given address first, then the two well-known paths resolved against its host root.
    // The first answer naming a principal wins, and that href is resolved against the address that
    // gave it.
    for (const QUrl &candidate : {m_server, m_server.resolved(QUrl(QStringLiteral("/.well-known/caldav"))),
                                  m_server.resolved(QUrl(QStringLiteral("/.well-known/carddav")))}) {
        const xml::Multistatus m = propfind(candidate, 0, body);
        for (const xml::Entry &e : m.entries)
            if (const QString p = e.prop("current-user-principal"); !p.isEmpty())
                return resolve(candidate, p);
    }
    // When no principal is found, the server address itself serves as the principal and, in
    // discover, as both homes.
    return m_server;
}

QList<RemoteCollection> DavServer::discover()
{
    const QUrl p = principal();
    // Both homes default to the principal, so a missing or empty home-set property leaves them
    // there.
    m_calendarHome = m_addressHome = p;
    const xml::Multistatus homes =
        propfind(p, 0, xml::propfind({{xml::CalDav, "calendar-home-set"}, {xml::CardDav, "addressbook-home-set"}}));
    for (const xml::Entry &e : homes.entries) {
        if (const QString h = e.prop("calendar-home-set"); !h.isEmpty())
            m_calendarHome = resolve(p, h);
        if (const QString h = e.prop("addressbook-home-set"); !h.isEmpty())
            m_addressHome = resolve(p, h);
    }
    QList<RemoteCollection> out;
    QList<QUrl> homesSeen;
    // When both homes are the same URL it is listed only once, so its collections are not reported
    // twice.
    for (const QUrl &home : {m_calendarHome, m_addressHome}) {
        if (homesSeen.contains(home))
            continue;
        homesSeen << home;
        const xml::Multistatus m =
            propfind(home, 1, xml::propfind({{xml::Dav, "resourcetype"}, {xml::Dav, "displayname"},
                                             {xml::CalDav, "supported-calendar-component-set"},
                                             {xml::CardDav, "supported-address-data"}}));
        for (const xml::Entry &e : m.entries) {
            const bool calendar = e.types.contains(QLatin1String("calendar"));
            const bool book = e.types.contains(QLatin1String("addressbook"));
            // Depth 1 also returns the home itself and any plain collections; these have neither
            // resource type and are skipped.
            if (!calendar && !book)
                continue;
            RemoteCollection c;
            c.url = resolve(home, e.href);
            c.addressBook = book;
            c.components = book ? QStringList() : e.components;
            // Only the first listed version counts: "3.0" followed by "4.0" gives false. readProp
            // supplies "3.0" when the version is missing.
            c.vcard4 = book && e.addressVersions.value(0) == QLatin1String("4.0");
            c.name = e.prop("displayname");
            // With no display name, the last path piece is used: "/dav/cal/work/" gives "work".
            if (c.name.isEmpty()) {
                const QStringList pieces = c.url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
                c.name = pieces.isEmpty() ? c.url.path() : pieces.last();
            }
            out << c;
        }
    }
    return out;
}

RemoteCollection DavServer::create(const QString &name, const QStringList &components, bool addressBook)
{
    // The homes are set only by discover, so a fresh DavServer runs discovery first. The new
    // collection gets a random UUID segment with a trailing slash under the matching home.
    if (m_calendarHome.isEmpty())
        discover();
    const QUrl home = addressBook ? m_addressHome : m_calendarHome;
    RemoteCollection c;
    c.url = home.resolved(QUrl(QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1Char('/')));
    c.name = name;
    c.components = components;
    c.addressBook = addressBook;
    const DavResponse r = m_client.send("MKCOL", c.url, xml::mkcol(name, components, addressBook),
                                        Headers{{"Content-Type", XmlType}});
    // Any 2xx counts as success. The collection returned is built locally and not read back from
    // the server.
    if (!r.ok())
        throw refused(r, QStringLiteral("di creare la raccolta \"%1\"").arg(name));
    return c;
}

Changes DavServer::changes(const QUrl &collection, const QString &token)
{
    Changes out;
    const QString own = pathOf(collection);
    // Full-URL hrefs are cut down to their encoded path so they match hrefs the server sent as
    // paths; path hrefs are kept as sent.
    auto hrefOf = [&](const QString &href) {
        return href.startsWith(QLatin1String("http"), Qt::CaseInsensitive)
                   ? QUrl::fromEncoded(href.toUtf8()).path(QUrl::FullyEncoded)
                   : href;
    };
    // True for any href other than the collection's own, with the trailing slash normalised on
    // both sides.
    auto member = [&](const QString &href) { return pathOf(QUrl::fromEncoded(href.toUtf8())) != own; };

    // With a token, the loop tries that token and then an empty one, which asks for a full
    // listing; without a token, only the empty one. If neither attempt returns 207, the PROPFIND
    // fallback runs.
    for (const QString &t : token.isEmpty() ? QStringList{QString()} : QStringList{token, QString()}) {
        const DavResponse r = m_client.send("REPORT", collection, xml::syncCollection(t),
                                            Headers{{"Depth", "0"}, {"Content-Type", XmlType}});
        if (r.status != 207)
            continue; // a token the server no longer knows: everything again
        const xml::Multistatus m = xml::parse(r.body);
        if (!m.valid)
            throw DavError(DavError::Kind::Protocol, QStringLiteral("Risposta del server non leggibile"));
        // Set only when the empty token answered. For example, a stale token refused with 403
        // followed by a successful empty-token REPORT gives full = true.
        out.full = t.isEmpty();
        out.token = m.syncToken;
        for (const xml::Entry &e : m.entries) {
            const QString href = hrefOf(e.href);
            if (!member(href))
                continue;
            // In a sync-collection answer, a removed member appears as a response whose own status
            // is 404.
            if (e.status == 404)
                out.removed << href;
            else
                out.etags.insert(href, e.prop("getetag"));
        }
        return out;
    }
    // No sync-collection: every member with its ETag.
    const xml::Multistatus m = propfind(collection, 1, xml::propfind({{xml::Dav, "getetag"}, {xml::Dav, "resourcetype"}}));
    if (!m.valid)
        throw DavError(DavError::Kind::Server, QStringLiteral("Il server non elenca la raccolta %1").arg(collection.path()));
    out.full = true;
    for (const xml::Entry &e : m.entries) {
        const QString href = hrefOf(e.href);
        // Subcollections are left out. Since every member is listed here, full is set above.
        if (member(href) && !e.types.contains(QLatin1String("collection")))
            out.etags.insert(href, e.prop("getetag"));
    }
    return out;
}

// Keys are cut down to paths the same way changes does it, so they match the hrefs it returned.
// Entries with status 404 or without data are dropped silently, and the caller finds them by their
// absence.
QHash<QString, Fetched> DavServer::fetch(const QUrl &collection, bool addressBook, const QStringList &hrefs)
{
    QHash<QString, Fetched> out;
    for (int i = 0; i < hrefs.size(); i += MultigetBatch) {
        const QStringList batch = hrefs.mid(i, MultigetBatch);
        const DavResponse r = m_client.send("REPORT", collection, xml::multiget(!addressBook, batch),
                                            Headers{{"Depth", "1"}, {"Content-Type", XmlType}});
        // Unlike changes, any status other than 207 throws here, and batches already read are lost
        // with the exception.
        if (r.status != 207)
            throw refused(r, QStringLiteral("la lettura degli oggetti"));
        const xml::Multistatus m = xml::parse(r.body);
        for (const xml::Entry &e : m.entries) {
            const QString data = e.prop(addressBook ? "address-data" : "calendar-data");
            if (e.status == 404 || data.isEmpty())
                continue;
            const QString href = e.href.startsWith(QLatin1String("http"), Qt::CaseInsensitive)
                                     ? QUrl::fromEncoded(e.href.toUtf8()).path(QUrl::FullyEncoded)
                                     : e.href;
            out.insert(href, Fetched{e.prop("getetag"), data.toUtf8()});
        }
    }
    return out;
}

// A 404 gives an empty Fetched rather than an error; any other status outside 2xx throws.
Fetched DavServer::get(const QUrl &object)
{
    const DavResponse r = m_client.send("GET", object);
    if (r.status == 404)
        return {};
    if (!r.ok())
        throw refused(r, QStringLiteral("la lettura di %1").arg(object.path()));
    return Fetched{QString::fromUtf8(r.header("etag")), r.body};
}

// With an empty etag, If-None-Match: * makes creation fail with 412 if an object already exists.
// With an etag, If-Match allows the overwrite only when the object is unchanged. A 404 counts as
// Missing only with an etag. newEtag is written on success, so it must not be null; it may come
// back empty when the server sends no ETag.
DavServer::Outcome DavServer::put(const QUrl &object, const QByteArray &data, const QByteArray &contentType,
                                  const QString &etag, QString *newEtag)
{
    Headers headers{{"Content-Type", contentType}};
    if (etag.isEmpty())
        headers.append(qMakePair(QByteArray("If-None-Match"), QByteArray("*")));
    else
        headers.append(qMakePair(QByteArray("If-Match"), etag.toUtf8()));
    const DavResponse r = m_client.send("PUT", object, data, headers);
    if (r.status == 412)
        return Outcome::PreconditionFailed;
    if (r.status == 404 && !etag.isEmpty())
        return Outcome::Missing;
    if (!r.ok())
        throw refused(r, QStringLiteral("l'oggetto %1").arg(object.path()));
    *newEtag = QString::fromUtf8(r.header("etag"));
    return Outcome::Done;
}

// Without an etag the delete is unconditional. A 404 is reported as Missing whether or not an etag
// was given.
DavServer::Outcome DavServer::remove(const QUrl &object, const QString &etag)
{
    Headers headers;
    if (!etag.isEmpty())
        headers.append(qMakePair(QByteArray("If-Match"), etag.toUtf8()));
    const DavResponse r = m_client.send("DELETE", object, {}, headers);
    if (r.status == 412)
        return Outcome::PreconditionFailed;
    if (r.status == 404)
        return Outcome::Missing;
    if (!r.ok())
        throw refused(r, QStringLiteral("di eliminare %1").arg(object.path()));
    return Outcome::Done;
}

} // namespace vk::sync
