#include "core/Hosts.h"
#include "core/Http.h"
#include "core/MyFunctions.h"
#include "support/EnvScope.h"
#include "support/SelfSignedServer.h"
#include "support/StubHttpServer.h"

#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

class tst_Http : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        Http::setTransferTimeoutOverride(0);
        Http::setDeadlineOverride(0);
    }

    void userAgentArrives();
    void noCookieSentBack();
    void errorPageBodyIsUsed_data();
    void errorPageBodyIsUsed();
    void slowDripWithinTheLimitSucceeds();
    void stallLongerThanTheLimitFails();
    void trickleEndsAtTheDeadline_data();
    void trickleEndsAtTheDeadline();
    void bodyCutShortIsIncomplete();
    void redirectSettingReachesStandIn_data();
    void redirectSettingReachesStandIn();
    void followsRedirectsInsideStandIn();
    void neverFollowsFromTlsToPlain();
    void portalRedirectToPlainIsAskedOverTls();
    void certificateNotValidIsRefused_data();
    void certificateNotValidIsRefused();
    void headAndOnlineTest();
};

namespace {
const QUrl kPage("http://www.sis-handball.de/default.aspx?view=Tabelle&Liga=1");

void writeHeader(QTcpSocket* socket, int length)
{
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(length) +
                  "\r\nConnection: close\r\n\r\n");
}
} // namespace

void tst_Http::userAgentArrives()
{
    StubHttpServer server;
    server.setPage("/default.aspx?view=Tabelle&Liga=1", "ok");
    RedirectScope redirect(server);
    const Http::Answer result = Http::get(kPage);
    QVERIFY(result.complete);
    QCOMPARE(result.body, "ok");
    QCOMPARE(server.requests().size(), 1);
    QCOMPARE(server.requests().at(0).header("User-Agent"),
             "Mozilla/5.0 (Windows NT 10.0; WOW64; Trident/7.0; rv:11.0) like Gecko");
}

void tst_Http::noCookieSentBack()
{
    StubHttpServer server([](const StubHttpServer::Request&, QTcpSocket* socket) {
        StubHttpServer::answer(socket, 200, "ok", "Set-Cookie: sitzung=abc; Path=/\r\n");
    });
    RedirectScope redirect(server);
    QVERIFY(Http::get(kPage).complete);
    QVERIFY(Http::get(kPage).complete);
    QCOMPARE(server.requests().size(), 2);
    for (const auto& request : server.requests())
        QVERIFY(!request.headers.contains("cookie"));
}

void tst_Http::errorPageBodyIsUsed_data()
{
    QTest::addColumn<int>("status");
    QTest::newRow("400") << 400;
    QTest::newRow("403") << 403;
    QTest::newRow("404") << 404;
    QTest::newRow("418") << 418;
    QTest::newRow("500") << 500;
    QTest::newRow("503") << 503;
}

void tst_Http::errorPageBodyIsUsed()
{
    QFETCH(int, status);
    StubHttpServer server([status](const StubHttpServer::Request&, QTcpSocket* socket) {
        StubHttpServer::answer(socket, status, "<b>Seite trotzdem</b>");
    });
    RedirectScope redirect(server);
    const Http::Answer result = Http::get(kPage);
    QCOMPARE(result.status, status);
    QVERIFY(result.complete);
    QCOMPARE(result.body, "<b>Seite trotzdem</b>");
}

void tst_Http::slowDripWithinTheLimitSucceeds()
{
    // One byte every 100 ms for well over the limit in total: each byte is progress, so the wait goes on.
    const QByteArray body = "0123456789abcdef";
    StubHttpServer server([body](const StubHttpServer::Request&, QTcpSocket* socket) {
        writeHeader(socket, int(body.size()));
        auto* timer = new QTimer(socket);
        auto sent = std::make_shared<int>(0);
        QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, sent, body] {
            socket->write(body.mid(*sent, 1));
            if (++*sent == body.size()) {
                timer->stop();
                socket->disconnectFromHost();
            }
        });
        timer->start(100);
    });
    RedirectScope redirect(server);
    Http::setTransferTimeoutOverride(700);
    const Http::Answer result = Http::get(kPage);
    QVERIFY2(result.complete, qPrintable(result.error));
    QCOMPARE(result.body, body);
}

void tst_Http::stallLongerThanTheLimitFails()
{
    // Half the page, then silence without closing.
    StubHttpServer server([](const StubHttpServer::Request&, QTcpSocket* socket) {
        writeHeader(socket, 100);
        socket->write("<b>halb");
    });
    RedirectScope redirect(server);
    Http::setTransferTimeoutOverride(300);
    const Http::Answer result = Http::get(kPage);
    QVERIFY(!result.complete);
    QVERIFY(!result.error.isEmpty());
}

void tst_Http::trickleEndsAtTheDeadline_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("deadline asked for") << "argument";
    QTest::newRow("deadline shortened for every request") << "override";
    QTest::newRow("request without waiting") << "async";
    QTest::newRow("deadline shared with the redirect before") << "redirect";
}

// One byte every 20 ms of a page announced at 100 kB: progress all the time, so the time without progress (left at
// its 30 s) never runs out; only the overall deadline ends the request, as a time-out. Should it not, the stand-in
// ends the trickle after ten deadlines by closing the connection, and the request ends cut short instead.
void tst_Http::trickleEndsAtTheDeadline()
{
    QFETCH(QString, way);
    constexpr int kDeadlineMs = 1000;
    constexpr int kTrickleMs = 10 * kDeadlineMs;
    // The first hop of the redirect row uses up half of the deadline before it sends the request on: time enough,
    // even on a busy machine, for its answer to come before the deadline, and for the deadline to end the second hop
    // well before a whole deadline of its own would have.
    constexpr int kHopMs = kDeadlineMs / 2;
    StubHttpServer server([](const StubHttpServer::Request& request, QTcpSocket* socket) {
        if (request.target == "/umweg") {
            QTimer::singleShot(kHopMs, socket, [socket] {
                StubHttpServer::answer(socket, 302, "weiter", "Location: /default.aspx?view=Tabelle&Liga=1\r\n");
            });
            return;
        }
        writeHeader(socket, 100000);
        auto* timer = new QTimer(socket);
        QObject::connect(timer, &QTimer::timeout, socket, [socket] { socket->write("x"); });
        timer->start(20);
        QTimer::singleShot(kTrickleMs, socket, [socket] { socket->disconnectFromHost(); });
    });
    RedirectScope redirect(server);
    QElapsedTimer clock;
    clock.start();
    Http::Answer result;
    if (way == "argument") {
        result = Http::get(kPage, Http::kDefaultTimeoutMs, {}, kDeadlineMs);
    } else if (way == "redirect") {
        result = Http::get(QUrl("https://www.sis-handball.de/umweg"), Http::kDefaultTimeoutMs, {}, kDeadlineMs);
    } else if (way == "override") {
        Http::setDeadlineOverride(kDeadlineMs);
        result = Http::get(kPage);
    } else {
        Http::setDeadlineOverride(kDeadlineMs);
        QObject context;
        bool done = false;
        Http::getAsync(kPage, &context, [&](const Http::Answer& answer) {
            result = answer;
            done = true;
        });
        QVERIFY2(QTest::qWaitFor([&] { return done; }, 2 * kTrickleMs), "the request went on after the trickle");
    }
    const qint64 elapsed = clock.elapsed();
    QVERIFY2(
        result.timedOut,
        qPrintable(QString("the request ended after %1 ms, not at its deadline: %2").arg(elapsed).arg(result.error)));
    // The timer may fire a little early (a coarse timer, within 5 %).
    QVERIFY2(elapsed >= kDeadlineMs * 9 / 10, qPrintable(QString::number(elapsed)));
    // The redirect's hop counts against the same deadline: the second hop does not get a whole one of its own.
    if (way == "redirect")
        QVERIFY2(elapsed < kHopMs + kDeadlineMs * 9 / 10, qPrintable(QString::number(elapsed)));
    QVERIFY(!result.complete);
    QVERIFY(!result.cancelled);
    QCOMPARE(result.status, 200);
    QCOMPARE(server.requests().size(), way == "redirect" ? 2 : 1);
}

void tst_Http::bodyCutShortIsIncomplete()
{
    StubHttpServer server([](const StubHttpServer::Request&, QTcpSocket* socket) {
        writeHeader(socket, 100);
        socket->write("<b>halb");
        socket->disconnectFromHost();
    });
    RedirectScope redirect(server);
    QVERIFY(!Http::get(kPage).complete);
}

void tst_Http::redirectSettingReachesStandIn_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QString>("asked"); // the scheme the request uses
    // The portals' own sites answer over TLS and are always asked so; the live ticker and the online test keep the
    // address's scheme.
    const QList<QPair<QString, bool>> hosts{{Hosts::sisHandball(), true},
                                            {Hosts::sisLiveticker(), false},
                                            {Hosts::handball4All(), true},
                                            {"hnr-handball." + Hosts::nuLigaDomain(), true},
                                            {"bhv-handball." + Hosts::nuLigaDomain(), true},
                                            {Hosts::makerService(), false},
                                            {Hosts::onlineTest(), false},
                                            // Look-alikes are no portal sites.
                                            {"fakeliga.nu", false},
                                            {"www.sis-handball.de.example.net", false}};
    for (const auto& [host, tls] : hosts)
        for (const char* scheme : {"http", "https"})
            QTest::addRow("%s %s", scheme, qPrintable(host))
                << host << QString::fromLatin1(scheme) << (tls ? QString("https") : QString::fromLatin1(scheme));
}

void tst_Http::redirectSettingReachesStandIn()
{
    QFETCH(QString, host);
    QFETCH(QString, scheme);
    QFETCH(QString, asked);
    StubHttpServer server(
        [](const StubHttpServer::Request&, QTcpSocket* socket) { StubHttpServer::answer(socket, 200, "stand-in"); });
    RedirectScope redirect(server);
    const QUrl url(scheme + "://" + host + "/pfad/seite.php?id=1&url=https://x.&h=ab%20cd");
    const QUrl before = url;
    const Http::Answer result = Http::get(url);
    QCOMPARE(url, before);
    QVERIFY(result.complete);
    QCOMPARE(result.body, "stand-in");
    QCOMPARE(server.requests().size(), 1);
    const auto& request = server.requests().at(0);
    QCOMPARE(request.target, "/pfad/seite.php?id=1&url=https://x.&h=ab%20cd");
    QCOMPARE(request.header("Host"), host.toUtf8());
    QCOMPARE(request.header("X-Kaderblick-Scheme"), asked.toUtf8());
}

void tst_Http::followsRedirectsInsideStandIn()
{
    StubHttpServer server([](const StubHttpServer::Request& request, QTcpSocket* socket) {
        if (request.target == "/start")
            StubHttpServer::answer(socket, 302, "weiter", "Location: https://www.sis-handball.de/ziel?a=1\r\n");
        else
            StubHttpServer::answer(socket, 200, "am Ziel");
    });
    RedirectScope redirect(server);
    const Http::Answer result = Http::get(QUrl("http://www.sis-handball.de/start"));
    QVERIFY(result.complete);
    QCOMPARE(result.body, "am Ziel");
    QCOMPARE(server.requests().size(), 2);
    QCOMPARE(server.requests().at(1).target, "/ziel?a=1");
    QCOMPARE(server.requests().at(1).header("Host"), "www.sis-handball.de");
    QCOMPARE(server.requests().at(1).header("X-Kaderblick-Scheme"), "https");
}

void tst_Http::neverFollowsFromTlsToPlain()
{
    StubHttpServer server([](const StubHttpServer::Request&, QTcpSocket* socket) {
        StubHttpServer::answer(socket, 301, "bleibt", "Location: http://liveticker.sis-handball.org/unsicher\r\n");
    });
    RedirectScope redirect(server);
    const Http::Answer result = Http::get(QUrl("https://www.sis-handball.de/start"));
    QCOMPARE(server.requests().size(), 1);
    QCOMPARE(result.status, 301);
    // The move's notice is no page: the fetch counts as failed.
    QVERIFY(!result.complete);
}

// A portal site that sends its visitor to a plain address of its own is still asked over TLS, at the site's own port.
void tst_Http::portalRedirectToPlainIsAskedOverTls()
{
    StubHttpServer server([](const StubHttpServer::Request& request, QTcpSocket* socket) {
        if (request.target == "/start")
            StubHttpServer::answer(socket, 301, "weiter", "Location: http://www.sis-handball.de:80/ziel\r\n");
        else
            StubHttpServer::answer(socket, 200, "am Ziel");
    });
    RedirectScope redirect(server);
    const Http::Answer result = Http::get(QUrl("https://www.sis-handball.de/start"));
    QVERIFY(result.complete);
    QCOMPARE(result.body, "am Ziel");
    QCOMPARE(server.requests().size(), 2);
    QCOMPARE(server.requests().at(1).target, "/ziel");
    QCOMPARE(server.requests().at(1).header("Host"), "www.sis-handball.de");
    QCOMPARE(server.requests().at(1).header("X-Kaderblick-Scheme"), "https");
}

void tst_Http::certificateNotValidIsRefused_data()
{
    QTest::addColumn<bool>("async");
    QTest::newRow("waiting request") << false;
    QTest::newRow("request without waiting") << true;
}

// A local TLS server with a certificate no authority signed, as a forged portal on the way would present: the
// request ends without a page, names the host, and the server never gets to read the request.
void tst_Http::certificateNotValidIsRefused()
{
    QFETCH(bool, async);
    if (!QSslSocket::supportsSsl())
        QSKIP("no TLS backend on this machine");
    SelfSignedServer server;
    QVERIFY(server.isListening());
    // Straight to the server, not through the stand-in.
    EnvScope direct("KADERBLICK_REDIRECT", "");
    const QUrl url = server.url("/default.aspx");
    Http::Answer result;
    if (async) {
        QObject context;
        bool done = false;
        Http::getAsync(url, &context, [&](const Http::Answer& answer) {
            result = answer;
            done = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(done, 20000);
    } else {
        result = Http::get(url);
    }
    QVERIFY(!result.complete);
    QCOMPARE(result.certificateRejected, QString("127.0.0.1"));
    QVERIFY(!result.timedOut);
    QVERIFY(result.body.isEmpty());
    QCOMPARE(server.handshakes(), 0);
    QCOMPARE(server.received(), QByteArray());
    QCOMPARE(Http::certificateMessage(result.certificateRejected),
             QString("Fehler: Das Zertifikat von 127.0.0.1 ist nicht gültig"));
}

void tst_Http::headAndOnlineTest()
{
    StubHttpServer server;
    {
        RedirectScope redirect(server);
        QVERIFY(MyFunctions::IsConnected());
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(server.requests().at(0).method, "HEAD");
        QCOMPARE(server.requests().at(0).header("Host"), Hosts::onlineTest().toUtf8());
    }
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
    const QByteArray refused = "127.0.0.1:" + QByteArray::number(closed.serverPort());
    closed.close();
    RedirectScope redirect(refused);
    QVERIFY(!MyFunctions::IsConnected());
}

QTEST_GUILESS_MAIN(tst_Http)
#include "tst_http.moc"
