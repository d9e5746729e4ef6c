#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace vk::sync {

// What the account's owner decided about the server's connection: the
// SHA-256 fingerprint of a certificate they trust although no authority
// vouches for it, and whether plain http may go beyond this machine.
struct Trust {
    QString fingerprint;      // hexadecimal, lower case, no separators
    bool plainHttp = false;   // confirmed: http to a host other than loopback
};

struct Credentials {
    QString user;
    QString password;         // held in memory only
};

struct DavResponse {
    int status = 0;           // HTTP status; 0 when no answer came
    QByteArray body;
    QHash<QByteArray, QByteArray> headers; // names in lower case
    QUrl url;                 // where the answer came from, after redirects
    QByteArray header(const char *name) const { return headers.value(QByteArray(name)); }
    bool ok() const { return status >= 200 && status < 300; }
};

// Why a request found no answer worth reading: the network, the password,
// the certificate or the rule on plain http. message() is the one Italian
// line the command line and the options page show.
class DavError {
public:
    enum class Kind { Network, Authentication, Certificate, PlainHttp, Server, Protocol };
    DavError(Kind kind, QString message, QString fingerprint = {})
        : m_kind(kind), m_message(std::move(message)), m_fingerprint(std::move(fingerprint))
    {
    }
    Kind kind() const { return m_kind; }
    const QString &message() const { return m_message; }
    // The certificate refused, for Kind::Certificate.
    const QString &fingerprint() const { return m_fingerprint; }

private:
    Kind m_kind;
    QString m_message;
    QString m_fingerprint;
};

// A small blocking HTTP client for WebDAV: each call runs its own event
// loop until the answer (or the timeout) comes, so it must never be used
// inside an open transaction of the archive. Basic and Digest through Qt's
// authenticator (a second request for the same credentials is a wrong
// password), redirects followed when no less safe, certificates checked (a
// self-signed one only when its fingerprint is trusted), plain http only to
// loopback unless trusted, a timeout on every request and one retry on a
// network error. Throws DavError when no HTTP answer came.
//
// The timeouts count time without progress, never the whole transfer: a
// request must connect, go out and its answer come in with no pause longer
// than timeoutMs; a listing or multiget (REPORT, PROPFIND beyond Depth 0),
// once sent, may wait listingTimeoutMs for its answer to begin, since a
// server reads every object it has not read before first (minutes for a
// first sync of a large collection). A server that is gone fails at once
// (refused, closed) or after timeoutMs (no connection); one that took the
// request and stays silent, after the longer wait, not retried.
class DavClient {
public:
    static constexpr int DefaultTimeoutMs = 30000;
    static constexpr int DefaultListingTimeoutMs = 15 * 60 * 1000;
    // An answer larger than this is refused (a multiget of a hundred cards
    // with their photos stays well below it).
    static constexpr qint64 MaxAnswerBytes = qint64(256) << 20;

    DavClient(Credentials credentials, Trust trust);
    ~DavClient();

    DavResponse send(const QByteArray &method, const QUrl &url, const QByteArray &body = {},
                     const QList<QPair<QByteArray, QByteArray>> &headers = {});

    int requestCount() const { return m_requests; }
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    void setListingTimeoutMs(int ms) { m_listingTimeoutMs = ms; }

    // True for a host name or address of this machine's loopback.
    static bool isLoopback(const QString &host);

private:
    DavResponse sendOnce(const QByteArray &method, const QUrl &url, const QByteArray &body,
                         const QList<QPair<QByteArray, QByteArray>> &headers, bool *retry);

    std::unique_ptr<QNetworkAccessManager> m_net;
    Credentials m_credentials;
    Trust m_trust;
    int m_requests = 0;
    int m_timeoutMs = DefaultTimeoutMs;
    int m_listingTimeoutMs = DefaultListingTimeoutMs;
    QString m_refusedFingerprint;
};

} // namespace vk::sync
