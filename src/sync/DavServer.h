#pragma once

#include "sync/DavClient.h"
#include "sync/DavXml.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace vk::sync {

// A collection the server offers.
struct RemoteCollection {
    QUrl url;
    QString name;              // its display name (the last path piece without one)
    QStringList components;    // "VEVENT", "VTODO" (calendars)
    bool addressBook = false;
    bool vcard4 = false;       // the server asks for vCard 4.0 (lists only it, or it first)
    bool holds(const QString &component) const
    {
        return components.isEmpty() || components.contains(component);
    }
};

// What changed in a collection since a sync token (or all of it).
struct Changes {
    bool full = false;                 // every member listed: the others are gone
    QHash<QString, QString> etags;     // href -> ETag, changed or (full) all
    QStringList removed;               // hrefs gone (incremental)
    QString token;                     // to keep for the next time
};

struct Fetched {
    QString etag;
    QByteArray data;
};

// The WebDAV conversation with one server: discovery of the collections
// (well-known addresses, principal, home sets), listing of changes
// (sync-collection, else ETags), reading many objects at once (multiget),
// writing with preconditions. Throws DavError.
class DavServer {
public:
    DavServer(DavClient &client, QUrl server) : m_client(client), m_server(std::move(server)) {}

    // Calendars and address books of the account.
    QList<RemoteCollection> discover();
    // Makes a collection under the home of its kind (found by discover()).
    RemoteCollection create(const QString &name, const QStringList &components, bool addressBook);

    Changes changes(const QUrl &collection, const QString &token);
    QHash<QString, Fetched> fetch(const QUrl &collection, bool addressBook, const QStringList &hrefs);
    Fetched get(const QUrl &object);

    enum class Outcome { Done, PreconditionFailed, Missing };
    // etag empty: a new object (If-None-Match: *); newEtag: the server's
    // ETag of what it stored, when it says.
    Outcome put(const QUrl &object, const QByteArray &data, const QByteArray &contentType, const QString &etag,
                QString *newEtag);
    Outcome remove(const QUrl &object, const QString &etag);

    QUrl resolve(const QUrl &base, const QString &href) const;

private:
    QUrl principal();
    xml::Multistatus propfind(const QUrl &url, int depth, const QByteArray &body);

    DavClient &m_client;
    QUrl m_server;
    QUrl m_calendarHome;
    QUrl m_addressHome;
};

} // namespace vk::sync
