#pragma once

#include "core/Portal.h"

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

#include "support/EnvScope.h"

// The loopback stand-in of the portals for one test: starts kaderblick-portal-sim on a free port with its own
// request log, points KADERBLICK_REDIRECT at it while it lives (restoring the previous value afterwards) and stops
// it in its destructor. Extra arguments choose faults, the number of games or the seed.
class PortalSim
{
public:
    struct Request
    {
        QString method;
        QString host;
        QString pathAndQuery;
        QString userAgent;
    };

    // The program's own portal type, so a portal means the same number here as in the stored records.
    using Portal = ::Portal;
    static constexpr Portal Sis = Portal::Sis;
    static constexpr Portal H4a = Portal::H4a;
    static constexpr Portal Nuliga = Portal::Nuliga;

    explicit PortalSim(const QStringList& extraArgs = {});
    ~PortalSim();
    PortalSim(const PortalSim&) = delete;
    PortalSim& operator=(const PortalSim&) = delete;

    bool isRunning() const { return m_port > 0; }
    int port() const { return m_port; }
    // The stand-in's process id while it runs, else 0.
    qint64 processId() const { return m_process.processId(); }
    // "127.0.0.1:port", the value of KADERBLICK_REDIRECT.
    QString redirect() const;
    // Every request so far, in order.
    QList<Request> requestLog() const;

    // One line of the timing log: a request came in ("start"), or its connection ended after the answer
    // ("answered") or before it, by the client ("closed").
    struct Timing
    {
        qint64 ms = 0;
        QString event;
        QString host;
        QString pathAndQuery;
    };
    QList<Timing> timingLog() const;
    // Whether the answer to the request for `pathAndQuery` has gone out whole ("answered" in the timing log).
    bool answered(const QString& pathAndQuery) const;
    // The most requests under way at one time, by the timing log.
    int mostAtOnce() const;
    // The team-page address of the demo team of a portal, as a user would paste it.
    QString demoAddress(Portal portal) const;
    // The route of the report of game `key` of `portal`, as a fault names it: the live ticker, the Handball4All report
    // PDF, the nuLiga report through the conversion service.
    static QString reportRoute(Portal portal, const QString& key);
    // The live-ticker key of the stand-in's SIS-Handball game `game` (2200001 the first of the schedule): 39 digits,
    // as the real ticker's keys.
    static QString sisGameKey(qint64 game);
    // Output of the simulator so far, for failure messages.
    QString output();

    // The stand-in's program, the one of this build.
    static QString executable();

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
    std::optional<EnvScope> m_redirect;
    QString m_output;
};
