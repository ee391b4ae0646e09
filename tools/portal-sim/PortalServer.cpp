#include "PortalServer.h"

#include "HostilePdf.h"

#include <QHash>
#include <QHttpServerRequest>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

namespace {

QByteArray methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return QByteArrayLiteral("GET");
    case QHttpServerRequest::Method::Head:
        return QByteArrayLiteral("HEAD");
    case QHttpServerRequest::Method::Post:
        return QByteArrayLiteral("POST");
    case QHttpServerRequest::Method::Put:
        return QByteArrayLiteral("PUT");
    case QHttpServerRequest::Method::Delete:
        return QByteArrayLiteral("DELETE");
    case QHttpServerRequest::Method::Options:
        return QByteArrayLiteral("OPTIONS");
    default:
        return QByteArrayLiteral("OTHER");
    }
}

QByteArray header(const QHttpServerRequest& request, const QByteArray& name)
{
    for (const auto& h : request.headers())
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

QByteArray reason(int status)
{
    switch (status) {
    case 200:
        return QByteArrayLiteral("OK");
    case 403:
        return QByteArrayLiteral("Forbidden");
    default:
        return QByteArrayLiteral("Not Found");
    }
}

QByteArray head(int status, const QByteArray& contentType, qsizetype length)
{
    return QByteArrayLiteral("HTTP/1.1 ") + QByteArray::number(status) + ' ' + reason(status) +
           QByteArrayLiteral("\r\nContent-Type: ") + contentType + QByteArrayLiteral("\r\nContent-Length: ") +
           QByteArray::number(length) + QByteArrayLiteral("\r\nConnection: close\r\n\r\n");
}

// Marks a connection this side ended after its answer.
constexpr const char* kFinished = "kbFinished";

void finish(QTcpSocket* socket)
{
    socket->setProperty(kFinished, true);
    socket->flush();
    socket->disconnectFromHost();
}

// Writes the body in small pieces with a pause before each, so the transfer goes on but slowly.
void drip(QPointer<QTcpSocket> socket, QByteArray rest, int pieceSize, int pauseMs)
{
    QTimer::singleShot(pauseMs, socket, [socket, rest, pieceSize, pauseMs] {
        // A client that gave up gets no more.
        if (!socket || socket->state() != QAbstractSocket::ConnectedState)
            return;
        socket->write(rest.left(pieceSize));
        socket->flush();
        if (rest.size() > pieceSize)
            drip(socket, rest.mid(pieceSize), pieceSize, pauseMs);
        else
            finish(socket);
    });
}

} // namespace

bool PortalServer::Fault::parse(const QString& spec, Fault* fault, QString* error)
{
    const qsizetype eq = spec.lastIndexOf(u'=');
    if (eq <= 0) {
        *error = QStringLiteral("fault without ROUTE=MODE: ") + spec;
        return false;
    }
    const QString route = spec.left(eq).trimmed();
    const QString modeText = spec.mid(eq + 1).trimmed();
    const QString mode = modeText.section(u':', 0, 0).toLower();
    const QString arg = modeText.section(u':', 1);
    Fault f;
    if (route != QStringLiteral("*")) {
        const qsizetype slash = route.indexOf(u'/');
        f.host = slash < 0 ? route.toLower() : route.left(slash).toLower();
        f.pathPrefix = slash < 0 ? QString() : route.mid(slash);
    }
    bool ok = true;
    if (mode == QStringLiteral("delay")) {
        f.mode = FaultMode::Delay;
        f.arg = arg.toInt(&ok);
    } else if (mode == QStringLiteral("drip")) {
        f.mode = FaultMode::Drip;
        f.arg = arg.isEmpty() ? 100 : arg.toInt(&ok);
    } else if (mode == QStringLiteral("trickle")) {
        f.mode = FaultMode::Trickle;
        f.arg = arg.isEmpty() ? 1000 : arg.toInt(&ok);
        ok = ok && f.arg > 0;
    } else if (mode == QStringLiteral("stall")) {
        f.mode = FaultMode::Stall;
        f.arg = arg.isEmpty() ? 0 : arg.toInt(&ok);
    } else if (mode == QStringLiteral("late")) {
        f.mode = FaultMode::Late;
        f.arg = arg.isEmpty() ? 1 : arg.toInt(&ok);
    } else if (mode == QStringLiteral("404")) {
        f.mode = FaultMode::NotFound;
    } else if (mode == QStringLiteral("empty")) {
        f.mode = FaultMode::Empty;
    } else if (mode == QStringLiteral("cut")) {
        f.mode = FaultMode::Cut;
    } else if (mode == QStringLiteral("huge")) {
        f.mode = FaultMode::Huge;
        f.arg = arg.toInt(&ok);
    } else if (mode == QStringLiteral("unreadable")) {
        f.mode = FaultMode::Unreadable;
    } else if (mode == QStringLiteral("report")) {
        f.mode = FaultMode::OtherReport;
        f.key = arg;
        ok = !arg.isEmpty() && std::all_of(arg.cbegin(), arg.cend(), [](QChar c) { return c.isDigit(); });
    } else if (mode == QStringLiteral("swapped")) {
        f.mode = FaultMode::SwappedSides;
    } else if (mode == QStringLiteral("foreign")) {
        f.mode = FaultMode::ForeignTeams;
    } else if (mode == QStringLiteral("earlier")) {
        f.mode = FaultMode::EarlierDate;
    } else if (mode == QStringLiteral("otherteam")) {
        f.mode = FaultMode::OtherTeams;
    } else if (mode == QStringLiteral("renumbered")) {
        f.mode = FaultMode::OtherNumber;
    } else if (mode == QStringLiteral("oneteam")) {
        f.mode = FaultMode::HomeTwice;
    } else if (mode == QStringLiteral("pdf-bomb") || mode == QStringLiteral("pdf-blanks")) {
        f.mode = mode == QStringLiteral("pdf-bomb") ? FaultMode::PdfBomb : FaultMode::PdfBlanks;
        f.arg = arg.isEmpty() ? 4 : arg.toInt(&ok);
        ok = ok && f.arg > 0;
    } else {
        *error = QStringLiteral("unknown fault mode: ") + modeText;
        return false;
    }
    if (!ok || f.arg < 0) {
        *error = QStringLiteral("bad fault argument: ") + modeText;
        return false;
    }
    *fault = f;
    return true;
}

bool PortalServer::Fault::matches(const QString& requestHost, const QString& pathAndQuery) const
{
    if (!host.isEmpty() && host != requestHost)
        return false;
    return pathAndQuery.startsWith(pathPrefix);
}

PortalServer::PortalServer(const PortalSite& site, QObject* parent) : QAbstractHttpServer(parent), m_site(site)
{
    m_clock.start();
}

bool PortalServer::openTimingLog(const QString& path)
{
    m_timingLog.setFileName(path);
    return m_timingLog.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
}

void PortalServer::logTiming(const QByteArray& event, const QString& host, const QString& pathAndQuery)
{
    if (!m_timingLog.isOpen())
        return;
    QByteArray line =
        QByteArray::number(m_clock.elapsed()) + '\t' + event + '\t' + host.toUtf8() + '\t' + pathAndQuery.toUtf8();
    line.replace('\n', ' ');
    m_timingLog.write(line + '\n');
    m_timingLog.flush();
}

bool PortalServer::openLog(const QString& path)
{
    m_log.setFileName(path);
    return m_log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
}

void PortalServer::log(const QByteArray& method, const QString& host, const QString& pathAndQuery,
                       const QByteArray& agent)
{
    if (!m_log.isOpen())
        return;
    QByteArray line = method + '\t' + host.toUtf8() + '\t' + pathAndQuery.toUtf8() + '\t' + agent;
    line.replace('\n', ' ');
    m_log.write(line + '\n');
    m_log.flush();
}

bool PortalServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    const QByteArray method = methodName(request.method());
    // The program sends the real host in the Host header; a port there is not part of the host.
    QString host = QString::fromUtf8(header(request, QByteArrayLiteral("Host"))).trimmed().toLower();
    if (const qsizetype colon = host.lastIndexOf(u':'); colon > 0 && !host.endsWith(u']'))
        host.truncate(colon);
    const QUrl url = request.url();
    QString pathAndQuery = url.path(QUrl::FullyEncoded);
    if (url.hasQuery())
        pathAndQuery += u'?' + url.query(QUrl::FullyEncoded);
    log(method, host, pathAndQuery, header(request, QByteArrayLiteral("User-Agent")));
    if (m_timingLog.isOpen()) {
        logTiming(QByteArrayLiteral("start"), host, pathAndQuery);
        // Every answer ends its connection from this side (finish); a connection that ends before that was ended by
        // the client.
        connect(socket, &QTcpSocket::disconnected, this, [this, socket, host, pathAndQuery] {
            const bool answered = socket->property(kFinished).toBool();
            logTiming(answered ? QByteArrayLiteral("answered") : QByteArrayLiteral("closed"), host, pathAndQuery);
        });
    }

    Fault fault;
    for (Fault& f : m_faults) {
        if (!f.matches(host, pathAndQuery))
            continue;
        if (f.mode == FaultMode::Stall) {
            // A host that stops answering: the route's first ARG requests are answered as usual.
            if (f.matched++ >= f.arg)
                fault = f;
        } else if (f.mode == FaultMode::Late) {
            // A report published days after its game: the route's first ARG requests find nothing yet.
            if (f.matched++ < f.arg)
                fault.mode = FaultMode::NotFound;
        } else {
            fault = f;
        }
        break;
    }
    // A report of another game, or the asked one with its teams named wrongly, answered in place of the one asked
    // for.
    PortalSite::ReportTwist twist;
    if (fault.mode == FaultMode::OtherReport) {
        twist.kind = PortalSite::ReportTwist::Kind::OtherGame;
        twist.otherKey = fault.key;
    } else if (fault.mode == FaultMode::SwappedSides) {
        twist.kind = PortalSite::ReportTwist::Kind::SwappedSides;
    } else if (fault.mode == FaultMode::ForeignTeams) {
        twist.kind = PortalSite::ReportTwist::Kind::ForeignTeams;
    } else if (fault.mode == FaultMode::EarlierDate) {
        twist.kind = PortalSite::ReportTwist::Kind::EarlierDate;
    } else if (fault.mode == FaultMode::OtherTeams) {
        twist.kind = PortalSite::ReportTwist::Kind::OtherTeams;
    } else if (fault.mode == FaultMode::OtherNumber) {
        twist.kind = PortalSite::ReportTwist::Kind::OtherNumber;
    } else if (fault.mode == FaultMode::HomeTwice) {
        twist.kind = PortalSite::ReportTwist::Kind::HomeTwice;
    }
    PortalSite::Answer answer = m_site.answer(method, host, url, twist);
    if (fault.mode == FaultMode::NotFound) {
        answer = PortalSite::Answer();
        answer.body = QByteArrayLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>404</title>"
                                        "</head>\n<body><h1>404 - Seite nicht gefunden</h1></body></html>\n");
    } else if (fault.mode == FaultMode::Empty) {
        answer.status = 200;
        answer.body.clear();
    } else if (fault.mode == FaultMode::Huge) {
        // The page as usual, grown to ARG megabytes by a comment before its end: as big as a hostile or broken
        // server may send, and still a page the rule sets read.
        const qsizetype target = qsizetype(fault.arg) * 1024 * 1024;
        if (answer.body.size() + 9 < target) {
            const qsizetype end =
                answer.body.lastIndexOf("</body>") >= 0 ? answer.body.lastIndexOf("</body>") : answer.body.size();
            answer.body.insert(end, "<!--" + QByteArray(target - answer.body.size() - 7, 'x') + "-->");
        }
    } else if (fault.mode == FaultMode::Unreadable) {
        // What the maker's converter answers for a report it cannot convert: a page, but no report.
        answer = PortalSite::Answer();
        answer.status = 200;
        answer.body =
            QByteArrayLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head>\n"
                              "<body><p>Der Spielbericht konnte nicht umgewandelt werden.</p></body></html>\n");
    } else if (fault.mode == FaultMode::PdfBomb || fault.mode == FaultMode::PdfBlanks) {
        // A few kilobytes in place of the report that inflate to gigabytes in the reader; made once per size.
        static QHash<QPair<int, int>, QByteArray> made;
        const QPair<int, int> key(int(fault.mode), fault.arg);
        if (!made.contains(key))
            made.insert(key, fault.mode == FaultMode::PdfBomb ? HostilePdf::inflatingText(fault.arg)
                                                              : HostilePdf::compressedBlanks(fault.arg));
        answer = PortalSite::Answer();
        answer.status = 200;
        answer.contentType = QByteArrayLiteral("application/pdf");
        answer.body = made.value(key);
    }
    const bool bodyWanted = method != "HEAD";
    const QByteArray body = bodyWanted ? answer.body : QByteArray();
    const QByteArray headers = head(answer.status, answer.contentType, answer.body.size());

    QPointer<QTcpSocket> guarded(socket);
    switch (fault.mode) {
    case FaultMode::Stall:
        // Accept and never answer: the client's time-out decides.
        return true;
    case FaultMode::Delay:
        QTimer::singleShot(fault.arg, socket, [guarded, headers, body] {
            if (!guarded)
                return;
            guarded->write(headers + body);
            finish(guarded);
        });
        return true;
    case FaultMode::Drip:
    case FaultMode::Trickle:
        // Headers at once, then the body in pieces: drip in 20, trickle a byte at a time (the transfer never stalls
        // long enough for a time-out without progress, and a page of a few kilobytes still takes hours).
        socket->write(headers);
        socket->flush();
        if (body.isEmpty())
            finish(socket);
        else
            drip(guarded, body, fault.mode == FaultMode::Trickle ? 1 : int(std::max<qsizetype>(1, body.size() / 20)),
                 fault.arg);
        return true;
    case FaultMode::Cut:
        // The announced length stays the full one; half the body comes, then the connection ends.
        socket->write(headers + body.left(body.size() / 2));
        finish(socket);
        return true;
    default:
        socket->write(headers + body);
        finish(socket);
        return true;
    }
}

void PortalServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    Q_UNUSED(request);
    socket->write(head(404, QByteArrayLiteral("text/plain; charset=utf-8"), 0));
    finish(socket);
}
