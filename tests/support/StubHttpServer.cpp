/*
 * Runs an HTTP server on a loopback port that parses each request's head, records it, and either
 * hands it to the test's handler or answers from the pages and routes tables. Each connection
 * collects its bytes in its own buffer until the blank line that ends the headers; request bodies
 * are not read. The stock answers send "Connection: close" and close the socket after writing.
 * OfflineScope redirects to a port opened and closed at once, so requests are refused.
 */
#include "StubHttpServer.h"

#include <QTcpSocket>

StubHttpServer::StubHttpServer(Handler handler, QObject* parent) : QObject(parent), m_handler(std::move(handler))
{
    connect(&m_server, &QTcpServer::newConnection, this, &StubHttpServer::onConnection);
    // Port 0 asks the system for a free port; port() reads 0 while nothing listens.
    m_server.listen(QHostAddress::LocalHost, 0);
}

QByteArray StubHttpServer::hostAndPort() const
{
    return "127.0.0.1:" + QByteArray::number(port());
}

QStringList StubHttpServer::requestLines() const
{
    QStringList lines;
    for (const Request& request : m_requests)
        lines.append(QString::fromLatin1(request.method + ' ' + request.target.split('?').value(0)));
    return lines;
}

void StubHttpServer::setPage(const QByteArray& target, const QByteArray& body, int status)
{
    // A second setPage for the same target replaces the first.
    m_pages.insert(target, {status, body});
}

void StubHttpServer::route(const QByteArray& path, const Reply& reply)
{
    m_routes.insert(path, reply);
}

QByteArray StubHttpServer::response(int status, const QByteArray& body, const QByteArray& extraHeaders)
{
    // Any status other than 200 and 404 gets the reason phrase "Status".
    QByteArray reason = status == 200 ? "OK" : status == 404 ? "Not Found" : "Status";
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason +
           "\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
}

void StubHttpServer::answer(QTcpSocket* socket, int status, const QByteArray& body, const QByteArray& extraHeaders)
{
    socket->write(response(status, body, extraHeaders));
    socket->disconnectFromHost();
}

void StubHttpServer::onConnection()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        // The socket deletes itself once the connection is closed, by the peer or by answer().
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // The buffer is shared with the lambda that captures it, so it lives as long as the
        // connection's handler and keeps partial reads of one connection apart from another's.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            *buffer += socket->readAll();
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            // Waits for more data until the blank line ending the header block has arrived.
            if (end < 0)
                return;
            // Splitting on '\n' leaves a '\r' on each line, which trimmed() takes off the request
            // line, header names and values.
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            // Any bytes after the header block are discarded with the buffer.
            buffer->clear();
            Request request;
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.method = first.value(0);
            request.target = first.value(1);
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines.at(i).indexOf(':');
                // colon > 0 skips lines without a colon and lines starting with one; a repeated
                // header keeps its last value.
                if (colon > 0)
                    request.headers.insert(lines.at(i).left(colon).trimmed().toLower(),
                                           lines.at(i).mid(colon + 1).trimmed());
            }
            m_requests.append(request);
            // A handler takes over entirely: pages and routes are not consulted and the socket is
            // left to it.
            if (m_handler) {
                m_handler(request, socket);
                return;
            }
            const QByteArray path = request.target.split('?').value(0);
            // The exact target wins over the path: with setPage("/a?x=1") and route("/a"),
            // "/a?x=1" gets the page and "/a?x=2" the route; anything else gets 404 "Nicht
            // gefunden".
            serve(socket, request.method,
                  m_pages.value(request.target, m_routes.value(path, Reply{404, "Nicht gefunden", Mode::Normal})));
        });
    }
}

void StubHttpServer::serve(QTcpSocket* socket, const QByteArray& method, const Reply& reply)
{
    switch (reply.mode) {
    case Mode::Stall:
        // Nothing is written and the socket stays open, so the client waits on its own.
        return;
    case Mode::Cut: {
        // Announces a body more than twice as long as the real one and sends half of the real one.
        const QByteArray announced = reply.body + QByteArray(reply.body.size() + 10, ' ');
        QByteArray whole = response(reply.status, announced);
        whole.chop(announced.size() - reply.body.size() / 2);
        socket->write(whole);
        // flush() pushes the partial answer out before the close.
        socket->flush();
        socket->disconnectFromHost();
        return;
    }
    case Mode::Normal:
        break;
    }
    if (method == "HEAD") {
        // The headers of the answer, without its body.
        QByteArray head = response(reply.status, reply.body);
        // Content-Length still states the body's size while the body bytes themselves are cut off.
        head.chop(reply.body.size());
        socket->write(head);
        socket->disconnectFromHost();
    } else {
        answer(socket, reply.status, reply.body);
    }
}

namespace {

// A port that was free a moment ago: connecting to it is refused at once.
QByteArray refusingHostAndPort()
{
    QTcpServer probe;
    // The port is held only long enough to learn its number; after close() nothing listens there.
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return "127.0.0.1:" + QByteArray::number(port);
}

} // namespace

OfflineScope::OfflineScope() : RedirectScope(refusingHostAndPort()) {}
