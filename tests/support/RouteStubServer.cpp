/*
 * Serves HTTP on a free loopback port and points KADERBLICK_REDIRECT at it, restoring the previous
 * value in the destructor. Each request is answered from a table of replies keyed by path and
 * recorded as "METHOD path". A reply can also stall or be cut short. Offline instead points the
 * variable at a port where connections are refused.
 */
#include "support/RouteStubServer.h"

#include <QTcpSocket>

namespace {

QByteArray statusLine(int status)
{
    // The reason phrase is "OK" below 400 and "Error" otherwise.
    return "HTTP/1.1 " + QByteArray::number(status) + (status < 400 ? " OK" : " Error") + "\r\n";
}

} // namespace

RouteStubServer::RouteStubServer()
    : m_previous(qgetenv("KADERBLICK_REDIRECT")), m_hadPrevious(qEnvironmentVariableIsSet("KADERBLICK_REDIRECT"))
{
    // Port 0 lets the system choose a free port, which is read back for the variable.
    m_server.listen(QHostAddress::LocalHost, 0);
    qputenv("KADERBLICK_REDIRECT", "127.0.0.1:" + QByteArray::number(m_server.serverPort()));
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            // Parented to the server so that every socket goes with it at the latest, while
            // deleteLater removes sockets that disconnect earlier.
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

RouteStubServer::~RouteStubServer()
{
    if (m_hadPrevious)
        qputenv("KADERBLICK_REDIRECT", m_previous);
    else
        qunsetenv("KADERBLICK_REDIRECT");
}

void RouteStubServer::route(const QByteArray& path, const Reply& reply)
{
    // A second reply for the same path replaces the first.
    m_routes.insert(path, reply);
}

void RouteStubServer::serve(QTcpSocket* socket)
{
    // Bytes collect per socket until the blank line that ends the headers. Any request body is
    // never parsed.
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    const QList<QByteArray> first = buffer.left(buffer.indexOf("\r\n")).split(' ');
    m_buffers.remove(socket);
    const QByteArray method = first.value(0);
    // The query is cut off: "GET /a?b=1 HTTP/1.1" records "GET /a" and looks up "/a".
    const QByteArray path = first.value(1).split('?').value(0);
    m_requests.append(QString::fromLatin1(method + ' ' + path));

    // An unrouted path gets a 404 with a small HTML body.
    const Reply reply = m_routes.value(path, Reply{404, "<html><body>Not Found</body></html>", Mode::Normal});
    // A stalled reply sends nothing and keeps the connection open until the client gives up.
    if (reply.mode == Mode::Stall)
        return;
    QByteArray answer = statusLine(reply.status) + "Content-Type: text/plain; charset=utf-8\r\nConnection: close\r\n";
    if (reply.mode == Mode::Cut) {
        // The header promises 2n+10 bytes but only n/2 are sent before closing. A 20-byte body
        // announces 50 and sends 10.
        answer += "Content-Length: " + QByteArray::number(reply.body.size() * 2 + 10) + "\r\n\r\n";
        answer += reply.body.left(reply.body.size() / 2);
        socket->write(answer);
        socket->flush();
        socket->disconnectFromHost();
        return;
    }
    answer += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n\r\n";
    // HEAD gets the headers, including the body's length, but no body.
    if (method != "HEAD")
        answer += reply.body;
    socket->write(answer);
    socket->disconnectFromHost();
}

RouteStubServer::Offline::Offline()
    : m_previous(qgetenv("KADERBLICK_REDIRECT")), m_had(qEnvironmentVariableIsSet("KADERBLICK_REDIRECT"))
{
    // A port that was free a moment ago: connecting to it is refused at once.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    qputenv("KADERBLICK_REDIRECT", "127.0.0.1:" + QByteArray::number(port));
}

RouteStubServer::Offline::~Offline()
{
    if (m_had)
        qputenv("KADERBLICK_REDIRECT", m_previous);
    else
        qunsetenv("KADERBLICK_REDIRECT");
}
