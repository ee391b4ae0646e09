#include "core/Http.h"

#include "core/Hosts.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslError>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace {

std::atomic_int g_timeoutOverride{0};
std::atomic_int g_deadlineOverride{0};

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

Http::Answer refusedAnswer()
{
    Http::Answer result;
    result.error = QStringLiteral("reserved host name, nothing sent");
    return result;
}

// The request for `url`, the address as asked: a page fetch passes it through Http::requestUrl first, once, so the
// scheme it checks redirects against is the one actually used.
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

bool onMainThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

const char* const kClosesDuringWait = "kbClosesDuringWait";

// While a request waits on the main thread, the user's input is held back, so a click cannot re-enter the handler
// that waits. Requests to end are not input of that kind: a window's close request and the quit key go through at
// once for the windows and the quit action that can take them during a wait (they cancel their own work), and
// abort the waiting requests. A close request for any other window is answered once the waits have returned. (The event
// loop's own way of excluding input would hold back close requests too, for up to a whole time-out.)
class WaitGate : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void releaseHeld();

private:
    QList<QPointer<QObject>> m_held;
};

int g_waitDepth = 0;
QList<std::function<void()>> g_aborts;
QList<QPair<QPointer<QObject>, std::function<void()>>> g_afterWaits;

WaitGate& gate()
{
    static WaitGate instance;
    return instance;
}

void abortAll()
{
    const QList<std::function<void()>> aborts = g_aborts;
    for (const auto& abort : aborts)
        abort();
}

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}

bool WaitGate::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Close) {
        // The window system's request reaches the platform window first and the widget after; the widget decides.
        if (!watched->isWidgetType())
            return false;
        if (Http::closesDuringWait(watched)) {
            abortAll();
            return false;
        }
        event->ignore();
        if (!m_held.contains(watched))
            m_held.append(watched);
        return true;
    }
    if (type == QEvent::Shortcut) {
        if (!Http::closesDuringWait(watched))
            return true;
        abortAll();
        return false;
    }
    return isUserInput(type);
}

void WaitGate::releaseHeld()
{
    const QList<QPointer<QObject>> held = std::exchange(m_held, {});
    for (const QPointer<QObject>& window : held)
        if (window)
            QMetaObject::invokeMethod(window, "close", Qt::QueuedConnection);
}

// Runs a request's local event loop until it quits; on the main thread behind the gate. `abort` ends the request.
void waitFor(QEventLoop& loop, const std::function<void()>& abort)
{
    if (!onMainThread()) {
        loop.exec(QEventLoop::AllEvents);
        return;
    }
    if (g_waitDepth++ == 0)
        QCoreApplication::instance()->installEventFilter(&gate());
    g_aborts.append(abort);
    loop.exec(QEventLoop::AllEvents);
    g_aborts.removeLast();
    if (--g_waitDepth > 0)
        return;
    QCoreApplication::instance()->removeEventFilter(&gate());
    gate().releaseHeld();
    const auto after = std::exchange(g_afterWaits, {});
    for (const auto& [context, run] : after)
        if (context)
            QTimer::singleShot(0, context, run);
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

// Ends a transfer whose body grows past the bound; tooLarge must outlive the reply.
void watchBodySize(QNetworkReply* reply, bool& tooLarge)
{
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, &tooLarge](qint64 received, qint64 total) {
        if (received > Http::kMaxBodyBytes || total > Http::kMaxBodyBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
}

// Notes the host of a certificate that does not hold. Its errors are never ignored, so the reply then ends failed;
// `rejected` must outlive the reply.
void watchCertificate(QNetworkReply* reply, const QUrl& url, QString& rejected)
{
    QObject::connect(reply, &QNetworkReply::sslErrors, reply,
                     [host = url.host(), &rejected](const QList<QSslError>&) { rejected = host; });
}

// Whether the online test's HEAD got any answer with a status, as opposed to none or one given up.
bool hasAnswered(const QNetworkReply* reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() > 0 &&
           reply->error() != QNetworkReply::OperationCanceledError;
}

int effectiveTimeout(int requestedMs)
{
    const int override = g_timeoutOverride.load();
    return override > 0 ? override : requestedMs;
}

int effectiveDeadline(int requestedMs)
{
    const int override = g_deadlineOverride.load();
    return override > 0 ? override : requestedMs;
}

// An answer that kept coming, but not whole before the deadline, counts as a time-out: to the caller it is a host
// that does not answer.
void markLate(Http::Answer& result)
{
    if (result.complete || result.cancelled || result.tooLarge)
        return;
    result.timedOut = true;
    result.error = QStringLiteral("no whole answer before the deadline");
}

// What an ended reply gave: status, body, whether it is whole, and the target of a redirect.
void readReply(QNetworkReply* reply, Http::Answer& result, QUrl& next)
{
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
    // Every abort of the program's own marks the result cancelled or too large; one without is the time-out's.
    result.timedOut = !result.complete && !result.cancelled && !result.tooLarge &&
                      (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError);
    if (!result.complete)
        result.error = reply->errorString();
    else if (result.status >= 300 && result.status < 400)
        next = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
}

// One request, one answer. next receives the redirect target of a 3xx answer (relative as sent), else stays empty.
Http::Answer fetchOnce(const QUrl& url, int transferTimeoutMs, const Http::CancelFlag& cancel,
                       const QDeadlineTimer& deadline, QUrl& next)
{
    Http::Answer result;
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
    watchBodySize(reply.get(), result.tooLarge);
    watchCertificate(reply.get(), url, result.certificateRejected);
    // The time-out without progress never ends a transfer that moves a byte now and then; this does.
    bool late = false;
    QTimer overall;
    overall.setSingleShot(true);
    QObject::connect(&overall, &QTimer::timeout, reply.get(), [&] {
        late = true;
        reply->abort();
    });
    if (!reply->isFinished()) {
        if (deadline.hasExpired()) {
            late = true;
            reply->abort();
        } else {
            overall.start(int(std::min<qint64>(deadline.remainingTime(), std::numeric_limits<int>::max())));
        }
    }
    if (!reply->isFinished())
        waitFor(loop, [&] {
            result.cancelled = true;
            reply->abort();
        });
    cancelPoll.stop();
    overall.stop();
    // The loop also ends when the program quits; a reply still under way then is given up, never read as whole.
    if (!reply->isFinished()) {
        result.cancelled = true;
        reply->abort();
    }

    readReply(reply.get(), result, next);
    if (late)
        markLate(result);
    return result;
}

// Whether a redirect from current to next (relative as sent; made absolute here) is taken. A redirect not taken
// leaves no page: the 3xx answer's body is a notice of the move, not the page asked for, and reading it as the page
// would report an empty result instead of a missing page.
bool takeRedirect(const QUrl& current, QUrl& next, int hop, Http::Answer& result)
{
    next = Http::requestUrl(current.resolved(next));
    const bool lessSafe = current.scheme() == QLatin1String("https") && next.scheme() != QLatin1String("https");
    const bool otherScheme = next.scheme() != QLatin1String("http") && next.scheme() != QLatin1String("https");
    if (hop >= kMaxRedirects || lessSafe || otherScheme) {
        result.complete = false;
        result.error = hop >= kMaxRedirects ? QStringLiteral("too many redirects")
                                            : QStringLiteral("redirect to a less safe address refused");
        return false;
    }
    return true;
}

// A GET that does not wait: it follows redirects as get() does and hands its result to `done` from the event loop.
// It belongs to its context; when the context goes first, the request ends with it and `done` never runs.
class AsyncGet : public QObject
{
public:
    AsyncGet(int transferTimeoutMs, int deadlineMs, std::function<void(const Http::Answer&)> done, QObject* context)
        : QObject(context), m_timeoutMs(transferTimeoutMs), m_done(std::move(done)), m_manager(newManager(this))
    {
        // One deadline for the request and its redirects, as for get().
        auto* overall = new QTimer(this);
        overall->setSingleShot(true);
        connect(overall, &QTimer::timeout, this, [this] {
            m_late = true;
            if (m_reply)
                m_reply->abort();
        });
        overall->start(deadlineMs);
    }

    void start(const QUrl& url)
    {
        m_current = Http::requestUrl(url);
        if (Http::sendsNothingTo(url)) {
            finish(refusedAnswer());
            return;
        }
        QNetworkReply* reply = m_manager->get(makeRequest(m_current, m_timeoutMs));
        reply->setParent(this);
        m_reply = reply;
        watchBodySize(reply, m_tooLarge);
        watchCertificate(reply, m_current, m_certificateRejected);
        connect(reply, &QNetworkReply::finished, this, [this, reply] {
            Http::Answer result;
            result.tooLarge = m_tooLarge;
            result.certificateRejected = m_certificateRejected;
            QUrl next;
            readReply(reply, result, next);
            if (m_late)
                markLate(result);
            m_reply = nullptr;
            reply->deleteLater();
            if (!result.complete || next.isEmpty() || !takeRedirect(m_current, next, m_hop++, result))
                finish(result);
            else
                start(next);
        });
    }

private:
    void finish(const Http::Answer& result)
    {
        // Handed over from the event loop, once this request is done with, so `done` may open a dialog.
        QTimer::singleShot(0, parent(), [done = std::move(m_done), result] { done(result); });
        deleteLater();
    }

    int m_timeoutMs;
    std::function<void(const Http::Answer&)> m_done;
    QNetworkAccessManager* m_manager;
    QUrl m_current;
    QPointer<QNetworkReply> m_reply; // the hop under way
    int m_hop = 0;
    bool m_tooLarge = false;
    bool m_late = false;
    QString m_certificateRejected;
};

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

void setDeadlineOverride(int ms)
{
    g_deadlineOverride.store(ms);
}

QString certificateMessage(const QString& host)
{
    return QStringLiteral("Fehler: Das Zertifikat von ") + host + QStringLiteral(" ist nicht g\u00fcltig");
}

QUrl requestUrl(const QUrl& url)
{
    if (url.scheme() != QLatin1String("http") || !Hosts::answersOverTls(url.host()))
        return url;
    QUrl secure(url);
    secure.setScheme(QStringLiteral("https"));
    // The plain port named in the address means the site itself: TLS has its own.
    if (secure.port() == 80)
        secure.setPort(-1);
    return secure;
}

bool sendsNothingTo(const QUrl& url)
{
    // A reserved name (the maker's service when no KADERBLICK_SERVICE is set) resolves nowhere; asking for it would
    // only send a name query out of the machine. Under the redirect the stand-in answers for it like for any host.
    return redirectTarget().isEmpty() && Hosts::isReserved(url.host());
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

Answer get(const QUrl& url, int transferTimeoutMs, const CancelFlag& cancel, int deadlineMs)
{
    Answer result;
    transferTimeoutMs = effectiveTimeout(transferTimeoutMs);
    const QDeadlineTimer deadline(effectiveDeadline(deadlineMs));

    // Redirects are followed here rather than by the network layer, so that with the redirect setting every hop
    // still goes to the stand-in, and a hop from TLS to plain HTTP is never taken.
    QUrl current = requestUrl(url);
    for (int hop = 0;; ++hop) {
        if (Http::sendsNothingTo(current))
            return refusedAnswer();
        QUrl next;
        result = fetchOnce(current, transferTimeoutMs, cancel, deadline, next);
        if (!result.complete || next.isEmpty())
            return result;
        if (!takeRedirect(current, next, hop, result))
            return result;
        current = next;
    }
}

bool head(const QUrl& url, int timeoutMs)
{
    // Any answer with a status counts: the test asks whether the network answers, not what it says.
    if (Http::sendsNothingTo(url))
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
        waitFor(loop, [&reply] { reply->abort(); });
    if (!reply->isFinished())
        reply->abort();
    return hasAnswered(reply.get());
}

bool waitingOnMainThread()
{
    return g_waitDepth > 0;
}

void abortMainThreadWaits()
{
    abortAll();
}

void afterMainThreadWaits(QObject* context, std::function<void()> run)
{
    if (g_waitDepth == 0)
        QTimer::singleShot(0, context, std::move(run));
    else
        g_afterWaits.append({QPointer<QObject>(context), std::move(run)});
}

void setClosesDuringWait(QObject* windowOrAction)
{
    windowOrAction->setProperty(kClosesDuringWait, true);
}

bool closesDuringWait(const QObject* windowOrAction)
{
    return windowOrAction->property(kClosesDuringWait).toBool();
}

void getAsync(const QUrl& url, QObject* context, std::function<void(const Answer&)> done)
{
    (new AsyncGet(effectiveTimeout(kDefaultTimeoutMs), effectiveDeadline(kDefaultDeadlineMs), std::move(done), context))
        ->start(url);
}

void headAsync(const QUrl& url, int timeoutMs, QObject* context, std::function<void(bool)> done)
{
    if (Http::sendsNothingTo(url)) {
        QTimer::singleShot(0, context, [done = std::move(done)] { done(false); });
        return;
    }
    auto* manager = newManager(context);
    QNetworkReply* reply = manager->head(makeRequest(url, timeoutMs));
    reply->setParent(manager);
    auto* limit = new QTimer(manager);
    limit->setSingleShot(true);
    QObject::connect(limit, &QTimer::timeout, reply, [reply] { reply->abort(); });
    limit->start(timeoutMs);
    QObject::connect(reply, &QNetworkReply::finished, manager, [manager, reply, done = std::move(done)] {
        const bool answered = hasAnswered(reply);
        manager->deleteLater();
        done(answered);
    });
}

} // namespace Http
