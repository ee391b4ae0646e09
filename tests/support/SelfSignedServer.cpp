/*
 * Starts a TLS server on a loopback port with the certificate and key read from the test data,
 * counting completed handshakes and collecting the bytes of every request. Each read is answered
 * at once with a fixed page through StubHttpServer::answer, which closes the connection.
 */
#include "support/SelfSignedServer.h"

#include "support/StubHttpServer.h"

#include <QFile>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>

namespace {

QByteArray readData(const QString& name)
{
    QFile file(QStringLiteral(KB_TEST_DATA "/tls/") + name);
    // A missing or unreadable file gives empty data, which leaves the certificate or key null
    // below.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

SelfSignedServer::SelfSignedServer()
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(readData(QStringLiteral("selfsigned.crt")), QSsl::Pem));
    tls.setPrivateKey(QSslKey(readData(QStringLiteral("selfsigned.key")), QSsl::Rsa, QSsl::Pem));
    // Without both, the server never listens, so isListening() shows the failure to the test.
    if (tls.localCertificate().isNull() || tls.privateKey().isNull())
        return;
    m_server.setSslConfiguration(tls);
    connect(&m_server, &QSslServer::pendingConnectionAvailable, this, [this] {
        while (auto* socket = qobject_cast<QSslSocket*>(m_server.nextPendingConnection())) {
            connect(socket, &QSslSocket::encrypted, this, [this] { ++m_handshakes; });
            connect(socket, &QSslSocket::readyRead, this, [this, socket] {
                m_received += socket->readAll();
                StubHttpServer::answer(socket, 200, "<b>gefälscht</b>");
            });
        }
    });
    // Port 0 lets the system pick a free port; url() reads it back.
    m_server.listen(QHostAddress::LocalHost, 0);
}

QUrl SelfSignedServer::url(const QString& pathAndQuery) const
{
    return QUrl(QStringLiteral("https://127.0.0.1:") + QString::number(m_server.serverPort()) + pathAndQuery);
}
