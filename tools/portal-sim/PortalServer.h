#pragma once

#include "PortalSite.h"

#include <QAbstractHttpServer>
#include <QElapsedTimer>
#include <QFile>
#include <QList>

class QTcpSocket;

// The HTTP side of the stand-in: takes each request's real host from its Host header, asks the site for the
// answer, writes it, and applies the fault chosen for the request's route. Every request goes into the log.
class PortalServer : public QAbstractHttpServer
{
public:
    enum class FaultMode
    {
        None,
        Delay,
        Drip,
        Trickle,
        Stall,
        Late,
        NotFound,
        Empty,
        Cut,
        Unreadable,
        Huge,
        OtherReport,
        SwappedSides,
        ForeignTeams,
        EarlierDate,
        OtherTeams,
        OtherNumber,
        HomeTwice,
        PdfBomb,
        PdfBlanks
    };

    // One "--fault ROUTE=MODE[:ARG]". The route is "*" (every request), a path prefix starting with "/", a host,
    // or a host directly followed by a path prefix ("kaderblick.invalid/pdfparser/").
    struct Fault
    {
        QString host;
        QString pathPrefix;
        FaultMode mode = FaultMode::None;
        int arg = 0;
        QString key;     // the game key of "report:KEY" (a live-ticker key has 39 digits)
        int matched = 0; // requests of the route so far

        static bool parse(const QString& spec, Fault* fault, QString* error);
        bool matches(const QString& requestHost, const QString& pathAndQuery) const;
    };

    explicit PortalServer(const PortalSite& site, QObject* parent = nullptr);

    bool openLog(const QString& path);
    // The timing log: two lines per request, when it came in and when its connection ended, each
    // `MS<TAB>start|answered|closed<TAB>HOST<TAB>PATH?QUERY` with MS the milliseconds since the server started;
    // "closed" is a connection the client ended before the whole answer was written (an aborted request).
    bool openTimingLog(const QString& path);
    void addFault(const Fault& fault) { m_faults.append(fault); }

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    void log(const QByteArray& method, const QString& host, const QString& pathAndQuery, const QByteArray& agent);

    const PortalSite& m_site;
    void logTiming(const QByteArray& event, const QString& host, const QString& pathAndQuery);

    QFile m_log;
    QFile m_timingLog;
    QElapsedTimer m_clock;
    QList<Fault> m_faults;
};
