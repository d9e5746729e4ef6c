#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace vk::sync::xml {

inline constexpr char Dav[] = "DAV:";
inline constexpr char CalDav[] = "urn:ietf:params:xml:ns:caldav";
inline constexpr char CardDav[] = "urn:ietf:params:xml:ns:carddav";
inline constexpr char CalServer[] = "http://calendarserver.org/ns/";

// One property named by its namespace and local name.
struct Name {
    const char *ns;
    const char *local;
};

// One <response> of a multistatus answer: the properties found (status
// 200), by local name. A property holding <href> elements keeps the first
// href as its text; resourcetype keeps the local names of its children in
// types; supported-calendar-component-set the names of its comps.
struct Entry {
    QString href;
    int status = 200;          // the response's own status (404: removed)
    QHash<QString, QString> props;
    QStringList types;
    QStringList components;
    QStringList addressVersions; // supported-address-data: vCard versions, in the server's order
    bool has(const char *local) const { return props.contains(QLatin1String(local)); }
    QString prop(const char *local) const { return props.value(QLatin1String(local)); }
};

struct Multistatus {
    QList<Entry> entries;
    QString syncToken;         // of a sync-collection answer
    bool valid = false;        // it was a multistatus document
};

// Answers are read with a cap on their size by the caller; the reader
// keeps no entity expansion (QXmlStreamReader never fetches external ones).
Multistatus parse(const QByteArray &xml);

QByteArray propfind(const QList<Name> &props);
QByteArray syncCollection(const QString &token);
// calendar-multiget (CalDav) or addressbook-multiget (CardDav).
QByteArray multiget(bool calendar, const QStringList &hrefs);
// An extended MKCOL for a calendar (components "VEVENT", "VTODO") or, with
// no components, an address book.
QByteArray mkcol(const QString &displayName, const QStringList &components, bool addressBook);

// "HTTP/1.1 404 Not Found" -> 404.
int statusCode(const QString &statusLine);

} // namespace vk::sync::xml
