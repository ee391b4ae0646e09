#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>

class QObject;

// The one way the program fetches a page: a synchronous request that works on the main thread and on a worker
// thread. It waits in a local event loop; on the main thread that loop holds back user input, so a click cannot
// re-enter the handler that is waiting, but lets a close of the team window and the quit command through (below).
//
// Every request carries the program's User-Agent, keeps no cookies and no cache, uses TLS 1.2 or later with
// certificate checks, and gives up after a time without progress or, when the answer keeps coming but too slowly,
// once its overall deadline has passed.
//
// The portal hosts are always asked over TLS (requestUrl), also for an http address; a certificate that does not
// hold ends the request (certificateRejected), it is never ignored.
//
// Redirect setting: when the environment variable KADERBLICK_REDIRECT holds "host:port" (a loopback stand-in),
// every request goes there over plain HTTP with the original host in its Host header, the scheme it would have used
// in the header X-Kaderblick-Scheme, and the original path and query unchanged. The addresses the program builds,
// stores and shows stay the real ones.
namespace Http {

inline constexpr int kDefaultTimeoutMs = 30000;
inline constexpr int kOnlineTestTimeoutMs = 1000;
// The longest a whole request may take, redirects included, however steadily the bytes trickle in. A portal page or
// a report PDF is a few hundred kilobytes: on a slow line of 1 Mbit/s even a body of the largest size read (below)
// comes in within this time, while a host that sends a byte now and then can no longer hold a run for hours.
inline constexpr int kDefaultDeadlineMs = 120000;
// No page of a portal or of the maker's web service comes near this; a bigger body is broken or hostile, and
// reading it whole would cost memory many times its size.
inline constexpr qint64 kMaxBodyBytes = 10 * 1024 * 1024;

QByteArray userAgent();

// What a request brought back, as it came: the transport's facts, not yet a judgement of them. Whether it is a page
// the program reads, and in which words a failure is said, is PageReader::fetchBytes's to decide.
struct Answer
{
    int status = 0;         // HTTP status, 0 when no answer came
    QByteArray body;        // the body as received, also for 404 or 500 answers
    QByteArray contentType; // the Content-Type header as received, empty when none (it may name the charset)
    bool complete = false;  // the whole body arrived (no time-out, no broken connection, not cancelled)
    bool cancelled = false;
    bool tooLarge = false;       // the body was, or was announced as, bigger than kMaxBodyBytes; the transfer was ended
    bool timedOut = false;       // the host went silent for the whole time-out (no answer, or an answer that stopped),
                                 // or the whole answer did not arrive before the deadline
    QString error;               // the network layer's message when not complete, or why a redirect was not followed
    QString certificateRejected; // the host whose certificate did not hold (the request ended), empty otherwise
};

// The message for a host whose certificate did not hold: the page may not be the portal's, so it is not read.
QString certificateMessage(const QString& host);

// A flag another thread may set to abort the request that is waiting.
using CancelFlag = std::shared_ptr<std::atomic_bool>;

Answer get(const QUrl& url, int transferTimeoutMs = kDefaultTimeoutMs, const CancelFlag& cancel = {},
           int deadlineMs = kDefaultDeadlineMs);
// Asks only for the headers; True when headers came back within the limit.
bool head(const QUrl& url, int timeoutMs);

// The time without progress after which a GET gives up; tests shorten it. 0 restores the default.
void setTransferTimeoutOverride(int ms);
// The overall deadline of every GET, synchronous or not, in place of the one asked for; tests shorten it. 0 restores
// the deadline each request asks for.
void setDeadlineOverride(int ms);

// The same without waiting, for work that must not hold the window's input: `done` runs later from the event loop
// with what get() would return, or with whether head() would succeed. Deleting `context` ends the request, and then
// `done` never runs.
void getAsync(const QUrl& url, QObject* context, std::function<void(const Answer&)> done);
void headAsync(const QUrl& url, int timeoutMs, QObject* context, std::function<void(bool)> done);

// Main-thread waits. While a request waits on the main thread, user input is held back; a close request of a window
// marked with setClosesDuringWait, and the shortcut of an action so marked (the quit command), go through at once
// and abort the waiting requests; a close request of any other window is answered after the waits have returned.
bool waitingOnMainThread();
// Ends every request that waits on the main thread; each returns as cancelled.
void abortMainThreadWaits();
// Runs `run` on the main thread once no request waits there any more (at once, queued, when none waits).
void afterMainThreadWaits(QObject* context, std::function<void()> run);
// The window cancels its own work when asked to close (or the action ends the program without touching what waits),
// so its close request (or shortcut) may come through during a wait.
void setClosesDuringWait(QObject* windowOrAction);
bool closesDuringWait(const QObject* windowOrAction);

// The address a request asks for: the given one, over https for a host that answers over TLS
// (Hosts::answersOverTls) whatever scheme the given one names.
QUrl requestUrl(const QUrl& url);
// The address a request is actually sent to: the requested one, or the loopback stand-in of KADERBLICK_REDIRECT.
QUrl transportUrl(const QUrl& url);
// Whether a request for `url` is refused before anything is sent: a reserved name, such as the maker's service when
// none is set, resolves nowhere (under the redirect the stand-in answers for it).
bool sendsNothingTo(const QUrl& url);

} // namespace Http
