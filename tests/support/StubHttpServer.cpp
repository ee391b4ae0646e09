#include "StubHttpServer.h"

#include <QTcpSocket>

StubHttpServer::StubHttpServer(Handler handler, QObject* parent)
    : QObject(parent)
    , m_handler(std::move(handler))
{
    connect(&m_server, &QTcpServer::newConnection, this, &StubHttpServer::onConnection);
    m_server.listen(QHostAddress::LocalHost, 0);
}

QByteArray StubHttpServer::hostAndPort() const
{
    return "127.0.0.1:" + QByteArray::number(port());
}

void StubHttpServer::setPage(const QByteArray& target, const QByteArray& body, int status)
{
    m_pages.insert(target, {status, body});
}

QByteArray StubHttpServer::response(int status, const QByteArray& body, const QByteArray& extraHeaders)
{
    QByteArray reason = status == 200 ? "OK" : status == 404 ? "Not Found" : "Status";
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\nContent-Type: text/html\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
}

void StubHttpServer::answer(QTcpSocket* socket, int status, const QByteArray& body, const QByteArray& extraHeaders)
{
    socket->write(response(status, body, extraHeaders));
    socket->disconnectFromHost();
}

void StubHttpServer::onConnection()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            *buffer += socket->readAll();
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            buffer->clear();
            Request request;
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.method = first.value(0);
            request.target = first.value(1);
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines.at(i).indexOf(':');
                if (colon > 0)
                    request.headers.insert(lines.at(i).left(colon).trimmed().toLower(),
                                           lines.at(i).mid(colon + 1).trimmed());
            }
            m_requests.append(request);
            if (m_handler) {
                m_handler(request, socket);
                return;
            }
            const auto page = m_pages.constFind(request.target);
            const int status = page == m_pages.constEnd() ? 404 : page->first;
            const QByteArray body = page == m_pages.constEnd() ? QByteArray("Nicht gefunden") : page->second;
            if (request.method == "HEAD") {
                // The headers of the answer, without its body.
                QByteArray head = response(status, body);
                head.chop(body.size());
                socket->write(head);
                socket->disconnectFromHost();
            } else {
                answer(socket, status, body);
            }
        });
    }
}

RedirectScope::RedirectScope(const QByteArray& hostAndPort)
{
    m_hadPrevious = qEnvironmentVariableIsSet("KADERBLICK_REDIRECT");
    m_previous = qgetenv("KADERBLICK_REDIRECT");
    qputenv("KADERBLICK_REDIRECT", hostAndPort);
}

RedirectScope::~RedirectScope()
{
    if (m_hadPrevious)
        qputenv("KADERBLICK_REDIRECT", m_previous);
    else
        qunsetenv("KADERBLICK_REDIRECT");
}
