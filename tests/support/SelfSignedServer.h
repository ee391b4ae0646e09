#pragma once

#include <QByteArray>
#include <QObject>
#include <QSslServer>
#include <QUrl>

// A TLS server on a free loopback port that presents a certificate no authority signed (tests/data/tls), as a
// forged portal on the network path would. It answers every request it reads with a small page, so a client that
// ignored the certificate would get a page. Requests go to it directly: keep KADERBLICK_REDIRECT empty meanwhile.
class SelfSignedServer : public QObject
{
public:
    SelfSignedServer();

    bool isListening() const { return m_server.isListening(); }
    // "https://127.0.0.1:PORT" followed by `pathAndQuery`: the address, not the name, since a machine without
    // /etc/hosts knows no "localhost".
    QUrl url(const QString& pathAndQuery) const;
    // Connections whose TLS handshake succeeded, and the bytes of requests read over them.
    int handshakes() const { return m_handshakes; }
    const QByteArray& received() const { return m_received; }

private:
    QSslServer m_server;
    int m_handshakes = 0;
    QByteArray m_received;
};
