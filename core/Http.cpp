#include "core/Http.h"

#include "core/Hosts.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QThread>
#include <QTimer>

namespace {

std::atomic_int g_timeoutOverride{0};

// A jar that keeps nothing: each request stands alone, as the portals are read anonymously.
class NoCookies : public QNetworkCookieJar
{
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

QByteArray redirectTarget()
{
    return qgetenv("KADERBLICK_REDIRECT").trimmed();
}

// A reserved name (the maker's service when no KADERBLICK_SERVICE is set) resolves nowhere; asking for it would
// only send a name query out of the machine. Under the redirect the stand-in answers for it like for any host.
bool refused(const QUrl& url)
{
    return redirectTarget().isEmpty() && Hosts::isReserved(url.host());
}

Http::Result refusedResult()
{
    Http::Result result;
    result.error = QStringLiteral("reserved host name, nothing sent");
    return result;
}

QNetworkRequest makeRequest(const QUrl& url, int timeoutMs)
{
    QNetworkRequest request(Http::transportUrl(url));
    if (!redirectTarget().isEmpty()) {
        QByteArray host = url.host(QUrl::FullyEncoded).toUtf8();
        if (url.port() > 0)
            host += ':' + QByteArray::number(url.port());
        request.setRawHeader("Host", host);
        request.setRawHeader("X-Kaderblick-Scheme", url.scheme().toUtf8());
    }
    request.setHeader(QNetworkRequest::UserAgentHeader, Http::userAgent());
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(timeoutMs);
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setProtocol(QSsl::TlsV1_2OrLater);
    request.setSslConfiguration(ssl);
    return request;
}

QEventLoop::ProcessEventsFlags waitFlags()
{
    const bool mainThread =
        QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
    return mainThread ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents;
}

constexpr int kMaxRedirects = 5;

QNetworkAccessManager* newManager(QObject* parent = nullptr)
{
    auto* manager = new QNetworkAccessManager(parent);
    manager->setCookieJar(new NoCookies(manager));
    manager->setCache(nullptr);
    // The loopback stand-in is reached directly, never through a proxy of the environment.
    if (!redirectTarget().isEmpty())
        manager->setProxy(QNetworkProxy::NoProxy);
    return manager;
}

// One request, one answer. next receives the redirect target of a 3xx answer (relative as sent), else stays empty.
Http::Result fetchOnce(const QUrl& url, int transferTimeoutMs, const Http::CancelFlag& cancel, QUrl& next)
{
    Http::Result result;
    // A manager per request: each call uses a new connection and keeps nothing, and the manager belongs to the
    // calling thread.
    std::unique_ptr<QNetworkAccessManager> manager(newManager());
    std::unique_ptr<QNetworkReply> reply(manager->get(makeRequest(url, transferTimeoutMs)));

    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer cancelPoll;
    if (cancel) {
        QObject::connect(&cancelPoll, &QTimer::timeout, reply.get(), [&] {
            if (cancel->load()) {
                result.cancelled = true;
                reply->abort();
            }
        });
        cancelPoll.start(20);
    }
    if (cancel && cancel->load()) {
        result.cancelled = true;
        reply->abort();
    }
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(), [&](qint64 received, qint64 total) {
        if (received > Http::kMaxBodyBytes || total > Http::kMaxBodyBytes) {
            result.tooLarge = true;
            reply->abort();
        }
    });
    if (!reply->isFinished())
        loop.exec(waitFlags());
    cancelPoll.stop();

    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->isOpen())
        result.body = reply->readAll();
    result.contentType = reply->rawHeader("Content-Type");
    const QNetworkReply::NetworkError error = reply->error();
    // An HTTP error status still delivers its page; only a transport failure makes the body incomplete.
    const bool contentError =
        error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError;
    const bool serverError = error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError;
    // The network layer files 400 and 418 under protocol errors, yet they are answers with a page like any other.
    const bool protocolStatus = error == QNetworkReply::ProtocolInvalidOperationError;
    const bool httpError = result.status >= 400 && (contentError || serverError || protocolStatus) &&
                           error != QNetworkReply::ContentReSendError;
    result.complete = !result.cancelled && !result.tooLarge && (error == QNetworkReply::NoError || httpError);
    if (result.tooLarge)
        result.body.clear();
    if (!result.complete)
        result.error = reply->errorString();
    else if (result.status >= 300 && result.status < 400)
        next = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    return result;
}

} // namespace

namespace Http {

QByteArray userAgent()
{
    return QByteArrayLiteral("Mozilla/5.0 (Windows NT 10.0; WOW64; Trident/7.0; rv:11.0) like Gecko");
}

void setTransferTimeoutOverride(int ms)
{
    g_timeoutOverride.store(ms);
}

QUrl transportUrl(const QUrl& url)
{
    const QByteArray target = redirectTarget();
    if (target.isEmpty())
        return url;
    const int colon = target.lastIndexOf(':');
    QUrl local(url);
    local.setScheme(QStringLiteral("http"));
    local.setHost(QString::fromLatin1(colon > 0 ? target.left(colon) : target));
    local.setPort(colon > 0 ? target.mid(colon + 1).toInt() : 80);
    local.setUserInfo({});
    return local;
}

Result get(const QUrl& url, int transferTimeoutMs, const CancelFlag& cancel)
{
    Result result;
    if (const int override = g_timeoutOverride.load(); override > 0)
        transferTimeoutMs = override;

    // Redirects are followed here rather than by the network layer, so that with the redirect setting every hop
    // still goes to the stand-in, and a hop from TLS to plain HTTP is never taken.
    QUrl current = url;
    for (int hop = 0;; ++hop) {
        if (refused(current))
            return refusedResult();
        QUrl next;
        result = fetchOnce(current, transferTimeoutMs, cancel, next);
        if (!result.complete || next.isEmpty())
            return result;
        next = current.resolved(next);
        const bool lessSafe = current.scheme() == QLatin1String("https") && next.scheme() != QLatin1String("https");
        const bool otherScheme = next.scheme() != QLatin1String("http") && next.scheme() != QLatin1String("https");
        // A redirect not taken leaves no page: the 3xx answer's body is a notice of the move, not the page asked
        // for, and reading it as the page would report an empty result instead of a missing page.
        if (hop >= kMaxRedirects || lessSafe || otherScheme) {
            result.complete = false;
            result.error = hop >= kMaxRedirects ? QStringLiteral("too many redirects")
                                                : QStringLiteral("redirect to a less safe address refused");
            return result;
        }
        current = next;
    }
}

bool head(const QUrl& url, int timeoutMs)
{
    // Any answer with a status counts: the test asks whether the network answers, not what it says.
    if (refused(url))
        return false;
    std::unique_ptr<QNetworkAccessManager> manager(newManager());
    std::unique_ptr<QNetworkReply> reply(manager->head(makeRequest(url, timeoutMs)));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, reply.get(), [&reply] { reply->abort(); });
    limit.start(timeoutMs);
    if (!reply->isFinished())
        loop.exec(waitFlags());
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() > 0 &&
           reply->error() != QNetworkReply::OperationCanceledError;
}

} // namespace Http
