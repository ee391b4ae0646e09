#include "core/Http.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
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
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(timeoutMs);
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setProtocol(QSsl::TlsV1_2OrLater);
    request.setSslConfiguration(ssl);
    return request;
}

QEventLoop::ProcessEventsFlags waitFlags()
{
    const bool mainThread = QCoreApplication::instance() &&
                            QThread::currentThread() == QCoreApplication::instance()->thread();
    return mainThread ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents;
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

    // A manager per request: each call uses a new connection and keeps nothing, and the manager belongs to the
    // calling thread.
    QNetworkAccessManager manager;
    manager.setCookieJar(new NoCookies(&manager));
    manager.setCache(nullptr);
    QNetworkReply* reply = manager.get(makeRequest(url, transferTimeoutMs));

    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer cancelPoll;
    if (cancel) {
        QObject::connect(&cancelPoll, &QTimer::timeout, reply, [&] {
            if (cancel->load()) {
                result.cancelled = true;
                reply->abort();
            }
        });
        cancelPoll.start(20);
    }
    if (!reply->isFinished() && !(cancel && cancel->load()))
        loop.exec(waitFlags());
    else if (cancel && cancel->load()) {
        result.cancelled = true;
        reply->abort();
    }
    cancelPoll.stop();

    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    const QNetworkReply::NetworkError error = reply->error();
    // An HTTP error status still delivers its page; only a transport failure makes the body incomplete.
    const bool contentError = error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError;
    const bool serverError = error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError;
    const bool httpError = result.status > 0 && (contentError || serverError) && error != QNetworkReply::ContentReSendError;
    result.complete = !result.cancelled && (error == QNetworkReply::NoError || httpError);
    if (!result.complete)
        result.error = reply->errorString();
    delete reply;
    return result;
}

bool head(const QUrl& url, int timeoutMs)
{
    QNetworkAccessManager manager;
    manager.setCookieJar(new NoCookies(&manager));
    QNetworkRequest request = makeRequest(url, timeoutMs);
    QNetworkReply* reply = manager.head(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, [reply] { reply->abort(); });
    if (!reply->isFinished())
        loop.exec(waitFlags());
    const bool ok = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() > 0 &&
                    reply->error() != QNetworkReply::OperationCanceledError;
    delete reply;
    return ok;
}

} // namespace Http
