#pragma once

#include "support/EnvScope.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTcpServer>

#include <functional>

class QTcpSocket;

// A small HTTP/1.1 server on a free loopback port, for tests that fetch. It records every request and answers by
// a handler, which may write at once, drip, stall or cut the connection. Without a handler it serves the pages set
// with setPage by path and query, then the replies set with route by path alone, and answers 404 otherwise. HEAD
// requests get the headers only, so the online test succeeds on any answer.
class StubHttpServer : public QObject
{
    Q_OBJECT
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

    struct Request
    {
        QByteArray method;
        QByteArray target;                     // path and query as sent
        QHash<QByteArray, QByteArray> headers; // names in lower case
        QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
    };
    using Handler = std::function<void(const Request&, QTcpSocket*)>;

    explicit StubHttpServer(Handler handler = {}, QObject* parent = nullptr);

    quint16 port() const { return m_server.serverPort(); }
    // "127.0.0.1:port", the value for KADERBLICK_REDIRECT.
    QByteArray hostAndPort() const;
    const QList<Request>& requests() const { return m_requests; }
    // "METHOD path" of every request (query left off), in order of arrival.
    QStringList requestLines() const;

    void setPage(const QByteArray& target, const QByteArray& body, int status = 200);
    // The answer for a path without query, for every host and query.
    void route(const QByteArray& path, const Reply& reply);

    // A whole answer with Content-Length and "Connection: close".
    static QByteArray response(int status, const QByteArray& body, const QByteArray& extraHeaders = {});
    // Writes an answer and closes the connection once it is sent.
    static void answer(QTcpSocket* socket, int status, const QByteArray& body, const QByteArray& extraHeaders = {});

private:
    void onConnection();
    static void serve(QTcpSocket* socket, const QByteArray& method, const Reply& reply);

    QTcpServer m_server;
    Handler m_handler;
    QList<Request> m_requests;
    QHash<QByteArray, Reply> m_pages;
    QHash<QByteArray, Reply> m_routes;
};

// Sends every request of the program to a stand-in while it lives, and restores the previous setting after.
class RedirectScope : public EnvScope
{
public:
    explicit RedirectScope(const QByteArray& hostAndPort) : EnvScope("KADERBLICK_REDIRECT", hostAndPort) {}
    explicit RedirectScope(const StubHttpServer& server) : RedirectScope(server.hostAndPort()) {}
};

// Points every request at a loopback port where nothing listens while it lives: each fails at once, so the program
// is offline.
class OfflineScope : public RedirectScope
{
public:
    OfflineScope();
};
