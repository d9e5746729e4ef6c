/*
 * Sends one WebDAV request at a time and blocks in a local event loop until the reply finishes,
 * aborts or times out. The constructor connects the network manager's authentication and TLS-error
 * signals to the stored credentials and trusted fingerprint. sendOnce checks the scheme and
 * connects per-reply handlers for redirects, answer size and idle time. It then turns the outcome
 * into a DavResponse or a DavError. send wraps sendOnce and repeats it once when sendOnce marks
 * the failure as retryable through its out-parameter. m_refusedFingerprint is shared state: the
 * sslErrors handler writes it, and sendOnce clears it before each request and reads it after.
 */
#include "sync/DavClient.h"

#include <QAuthenticator>
#include <QCryptographicHash>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslError>
#include <QTimer>

namespace vk::sync {

namespace {

// Gives the lower-case hex of the SHA-256 digest, the same form the constructor normalises
// m_trust.fingerprint into, so the two compare directly.
QString fingerprintOf(const QSslCertificate &cert)
{
    return QString::fromLatin1(cert.digest(QCryptographicHash::Sha256).toHex());
}

// "AB:CD:..." as certificate viewers show it.
QString shownFingerprint(const QString &hex)
{
    QStringList pairs;
    // Takes two characters at a time and drops a trailing odd one: "abc" gives "AB".
    for (int i = 0; i + 1 < hex.size(); i += 2)
        pairs << hex.mid(i, 2).toUpper();
    return pairs.join(QLatin1Char(':'));
}

// These are the errors treated as transient: after one of them send repeats the request once,
// while any other error is thrown at once.
bool isNetworkError(QNetworkReply::NetworkError e)
{
    switch (e) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyTimeoutError:
        return true;
    default:
        return false;
    }
}

// A listing of a collection or a multiget: the server may read every
// object it names before the first byte of its answer.
bool readsMany(const QByteArray &method, const QList<QPair<QByteArray, QByteArray>> &headers)
{
    // A REPORT counts as a listing whatever its Depth.
    if (method == "REPORT")
        return true;
    if (method != "PROPFIND")
        return false;
    for (const auto &h : headers)
        if (h.first.compare("Depth", Qt::CaseInsensitive) == 0)
            return h.second.trimmed() != "0";
    // In WebDAV a missing Depth means infinity; "1" and "infinity" also give true, and only "0"
    // gives false.
    return true; // no Depth: infinity
}

} // namespace

DavClient::DavClient(Credentials credentials, Trust trust)
    : m_net(std::make_unique<QNetworkAccessManager>()), m_credentials(std::move(credentials)),
      m_trust(std::move(trust))
{
    // Brings a fingerprint typed as "AB:CD:EF" down to "abcdef", which is what fingerprintOf
    // produces.
    m_trust.fingerprint = m_trust.fingerprint.toLower().remove(QLatin1Char(':'));
    // The property marks a reply that has already received credentials. Returning without filling
    // auth lets Qt finish that reply with the 401, which sendOnce reports as an Authentication
    // error.
    QObject::connect(m_net.get(), &QNetworkAccessManager::authenticationRequired,
                     [this](QNetworkReply *reply, QAuthenticator *auth) {
                         // Qt asks again on the same request when the server
                         // refused what it sent: then the password is wrong.
                         if (reply->property("velmoraAsked").toBool())
                             return;
                         reply->setProperty("velmoraAsked", true);
                         auth->setUser(m_credentials.user);
                         auth->setPassword(m_credentials.password);
                     });
    // Only the peer's leaf certificate is compared. On a match, every error reported for this
    // reply is ignored. Otherwise the fingerprint is stored, Qt does not continue the handshake,
    // and sendOnce turns the stored value into a Certificate error that carries it.
    QObject::connect(m_net.get(), &QNetworkAccessManager::sslErrors,
                     [this](QNetworkReply *reply, const QList<QSslError> &errors) {
                         const QSslCertificate cert = reply->sslConfiguration().peerCertificate();
                         const QString fp = fingerprintOf(cert);
                         // An empty trusted fingerprint never matches, so a certificate that fails
                         // normal validation is refused unless the user stored one.
                         if (!m_trust.fingerprint.isEmpty() && fp == m_trust.fingerprint) {
                             reply->ignoreSslErrors(errors);
                             return;
                         }
                         m_refusedFingerprint = fp;
                     });
}

DavClient::~DavClient() = default;

bool DavClient::isLoopback(const QString &host)
{
    const QString h = host.toLower();
    if (h == QLatin1String("localhost") || h == QLatin1String("localhost.") || h.endsWith(QLatin1String(".localhost")))
        return true;
    QHostAddress address;
    return address.setAddress(h) && address.isLoopback();
}

// Makes at most two attempts. Each attempt adds one to requestCount.
DavResponse DavClient::send(const QByteArray &method, const QUrl &url, const QByteArray &body,
                            const QList<QPair<QByteArray, QByteArray>> &headers)
{
    bool retry = false;
    try {
        return sendOnce(method, url, body, headers, &retry);
    } catch (const DavError &) {
        // sendOnce sets retry before throwing, so an error it did not mark as retryable is
        // rethrown at once.
        if (!retry)
            throw;
    }
    // The second call resets retry itself, and its result or exception is final.
    return sendOnce(method, url, body, headers, &retry);
}

DavResponse DavClient::sendOnce(const QByteArray &method, const QUrl &url, const QByteArray &body,
                                const QList<QPair<QByteArray, QByteArray>> &headers, bool *retry)
{
    *retry = false;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        throw DavError(DavError::Kind::Protocol, QStringLiteral("Indirizzo non valido: serve http o https"));
    // The same rule is applied to each redirect target below, so a redirect cannot lead to plain
    // http that the first address would have been refused.
    auto plainRefused = [this](const QUrl &u) {
        return u.scheme().toLower() == QLatin1String("http") && !isLoopback(u.host()) && !m_trust.plainHttp;
    };
    if (plainRefused(url))
        throw DavError(DavError::Kind::PlainHttp,
                       QStringLiteral("Connessione non cifrata (http) a %1: confermala o usa https").arg(url.host()));

    QNetworkRequest request(url);
    // With this policy Qt waits for redirectAllowed before following each redirect, which lets the
    // redirected handler refuse one.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("Velmora Organizer"));
    for (const auto &h : headers)
        request.setRawHeader(h.first, h.second);

    // Counts every attempt, including retries and failed ones.
    ++m_requests;
    // Cleared so that a refusal left over from an earlier request cannot be blamed on this one.
    m_refusedFingerprint.clear();
    QNetworkReply *reply = m_net->sendCustomRequest(request, method, body);
    // Deletes the reply on every exit, including the throws below, and the handlers bound to the
    // reply go with it.
    std::unique_ptr<QNetworkReply> owner(reply);
    bool redirectRefused = false;
    QObject::connect(reply, &QNetworkReply::redirected, reply, [&, reply](const QUrl &target) {
        // A redirect keeps to the rules of the first address: never from
        // https down to http, never to plain http beyond loopback.
        if ((scheme == QLatin1String("https") && target.scheme().toLower() != QLatin1String("https"))
            || plainRefused(target)) {
            redirectRefused = true;
            reply->abort();
            return;
        }
        // Lets Qt follow this redirect; setMaximumRedirectsAllowed caps the chain at 5 hops.
        emit reply->redirectAllowed();
    });
    bool tooLarge = false;
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&, reply](qint64 received, qint64 total) {
        // Checks both the declared length and the bytes received so far, so a declared 300 MB body
        // is refused at its first progress signal.
        if (received > MaxAnswerBytes || total > MaxAnswerBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    // The time allowed without progress: connecting, sending the request
    // and every piece of the answer get m_timeoutMs; a request that makes
    // the server read many objects, once its body is sent in full (the
    // server has it), waits up to m_listingTimeoutMs for its answer to
    // begin.
    const bool patient = !body.isEmpty() && readsMany(method, headers);
    QTimer idle;
    idle.setSingleShot(true);
    int waited = m_timeoutMs;
    bool waitedLong = false;
    bool timedOut = false;
    bool timedOutLong = false;
    int timedOutAfter = 0;
    // Restarts the single-shot timer, so each progress signal grants a fresh interval. waited and
    // waitedLong record which interval is running, for the message and the retry choice.
    auto allow = [&](int ms, bool longWait = false) {
        waited = ms;
        waitedLong = longWait;
        idle.start(ms);
    };
    // The abort ends the reply with status 0, which leads to the timeout branch below.
    QObject::connect(&idle, &QTimer::timeout, reply, [&, reply] {
        timedOut = true;
        timedOutLong = waitedLong;
        timedOutAfter = waited;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::uploadProgress, reply, [&](qint64 sent, qint64 total) {
        const bool all = total > 0 && sent >= total;
        // With the defaults, a REPORT whose body has gone out in full waits 900000 ms (15
        // minutes). A partial upload or a non-listing request waits 30000 ms.
        allow(all && patient ? m_listingTimeoutMs : m_timeoutMs, all && patient);
    });
    // Headers or any bytes of the answer bring back the short interval, so a long wait ends as
    // soon as the server starts to answer. The second downloadProgress connection below does the
    // same.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&] { allow(m_timeoutMs); });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&] { allow(m_timeoutMs); });
    // Arms the timer before the loop, so a connection that never opens also times out.
    allow(m_timeoutMs);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply may already be finished here; its finished signal has then already been sent, and
    // exec would never return. ExcludeUserInputEvents holds user input back while the call blocks.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    // Both flags come from an abort, so they are checked before the status. retry stays false, so
    // send does not repeat these requests.
    if (tooLarge)
        throw DavError(DavError::Kind::Protocol, QStringLiteral("Risposta del server troppo grande (oltre 256 MB)"));
    if (redirectRefused)
        throw DavError(DavError::Kind::Protocol, QStringLiteral("Il server rimanda a un indirizzo meno sicuro: rifiutato"));
    // The raw fingerprint travels with the error so the caller can offer to trust it; the message
    // shows it colon-separated.
    if (!m_refusedFingerprint.isEmpty())
        throw DavError(DavError::Kind::Certificate,
                       QStringLiteral("Certificato del server non attendibile (impronta SHA-256 %1)")
                           .arg(shownFingerprint(m_refusedFingerprint)),
                       m_refusedFingerprint);
    DavResponse r;
    r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Status 0 means no HTTP answer arrived at all.
    if (r.status == 0) {
        const QNetworkReply::NetworkError e = reply->error();
        if (e == QNetworkReply::SslHandshakeFailedError)
            throw DavError(DavError::Kind::Certificate,
                           QStringLiteral("Connessione sicura non riuscita con %1").arg(url.host()));
        if (timedOut) {
            // A long wait is not repeated; a short one is tried once more.
            *retry = !timedOutLong;
            // Rounds up to whole seconds: 30000 ms gives 30 and 1500 ms gives 2.
            throw DavError(DavError::Kind::Network, QStringLiteral("Il server %1 non risponde da %2 secondi")
                                                        .arg(url.host())
                                                        .arg((timedOutAfter + 999) / 1000));
        }
        *retry = isNetworkError(e);
        throw DavError(DavError::Kind::Network,
                       QStringLiteral("Server non raggiungibile (%1): %2").arg(url.host(), reply->errorString()));
    }
    r.body = reply->readAll();
    for (const auto &pair : reply->rawHeaderPairs())
        r.headers.insert(pair.first.toLower(), pair.second);
    r.url = reply->url();
    if (r.status == 401)
        throw DavError(DavError::Kind::Authentication,
                       QStringLiteral("Il server non accetta il nome utente o la password"));
    // Only 502, 503 and 504 are retried. Any other status below 500 except 401, including 404 and
    // 412, is returned for the caller to judge.
    if (r.status >= 500) {
        *retry = r.status == 502 || r.status == 503 || r.status == 504;
        throw DavError(DavError::Kind::Server, QStringLiteral("Errore del server (%1) su %2").arg(r.status).arg(url.path()));
    }
    return r;
}

} // namespace vk::sync
