#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>

class QTcpSocket;

// A tiny HTTP stand-in on a free loopback port for tests that need only a few fixed answers. While it lives,
// KADERBLICK_REDIRECT points every request of the program at it. Unknown paths get a 404 page; HEAD requests get
// the headers only, so the online test succeeds.
class RouteStubServer : public QObject
{
public:
    enum class Mode
    {
        Normal,
        Stall, // accepts the request and never answers
        Cut    // announces a longer body, sends half of it and closes
    };

    struct Reply
    {
        int status = 200;
        QByteArray body;
        Mode mode = Mode::Normal;
    };

    RouteStubServer();
    ~RouteStubServer() override;

    // The answer for a path (without query), for every host.
    void route(const QByteArray& path, const Reply& reply);
    // "METHOD path" of every request, in order of arrival.
    QStringList requests() const { return m_requests; }

    // Points KADERBLICK_REDIRECT at a loopback port where nothing listens: every request fails at once, so the
    // program is offline. Restored by the returned guard's destructor.
    class Offline
    {
    public:
        Offline();
        ~Offline();

    private:
        QByteArray m_previous;
        bool m_had = false;
    };

private:
    void serve(QTcpSocket* socket);

    QTcpServer m_server;
    QHash<QByteArray, Reply> m_routes;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QStringList m_requests;
    QByteArray m_previous;
    bool m_hadPrevious = false;
};
