// The stand-in's fault modes, request log and refusals, seen through the program's fetch helper.

#include "core/Http.h"
#include "support/PortalSim.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QTest>

// Each function starts its own PortalSim with fault options and fetches through Http::get, so the
// fields of the answer (complete, status, body, timedOut, cancelled, tooLarge) show how the helper
// reports each fault.
class TestPortalSimFaults : public QObject
{
    Q_OBJECT

private:
    static QUrl sisTeam()
    {
        return QUrl(QStringLiteral("https://www.sis-handball.de/Default.aspx?view=Mannschaft&Liga="
                                   "001519505501509501000000000000000003100"));
    }

private slots:
    // Runs after each test function and sets both overrides back to 0, the default, so a shortened
    // time-out or deadline does not carry into the next function.
    void cleanup()
    {
        Http::setTransferTimeoutOverride(0);
        Http::setDeadlineOverride(0);
    }

    void bodySizeBound_data()
    {
        QTest::addColumn<int>("megabytes");
        QTest::addColumn<bool>("complete");
        // The rows lie on either side of the bound: 9 MB is read whole, while 11 MB and 100 MB are
        // refused.
        QTest::newRow("9 MB is read") << 9 << true;
        QTest::newRow("11 MB is refused") << 11 << false;
        QTest::newRow("100 MB is refused") << 100 << false;
    }

    // A body beyond the bound ends the transfer: nothing of it is kept.
    void bodySizeBound()
    {
        QFETCH(int, megabytes);
        QFETCH(bool, complete);
        PortalSim sim({QStringLiteral("--fault"), QStringLiteral("www.sis-handball.de=huge:%1").arg(megabytes)});
        QVERIFY2(sim.isRunning(), qPrintable(sim.output()));
        const Http::Answer result = Http::get(sisTeam());
        QCOMPARE(result.complete, complete);
        QCOMPARE(result.tooLarge, !complete);
        // For 9 MB this is 9 * 1024 * 1024 = 9437184 bytes. A refused body must be empty, not cut
        // short.
        QCOMPARE(result.body.size(), complete ? qsizetype(megabytes) * 1024 * 1024 : 0);
        // The closing tag shows that the end of the page arrived, not only the right number of
        // bytes.
        if (complete)
            QVERIFY(result.body.endsWith("</html>\n"));
    }

    void faultModes_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("timeoutMs"); // shortened time without progress, 0 for the default
        QTest::addColumn<bool>("complete");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body"); // "full", "empty", "partial" or "error page"

        // A status of 0 in a row means the status is not compared. Drip completes under a 500 ms
        // time-out because the time-out counts only time without progress.
        QTest::newRow("delay answers late but whole") << "delay:300" << 0 << true << 200 << "full";
        QTest::newRow("drip keeps the transfer going") << "drip:60" << 500 << true << 200 << "full";
        QTest::newRow("stall runs into the time-out") << "stall" << 400 << false << 0 << "empty";
        QTest::newRow("404 brings its page") << "404" << 0 << true << 404 << "error page";
        QTest::newRow("empty is a 200 without body") << "empty" << 0 << true << 200 << "empty";
        QTest::newRow("cut ends in the middle") << "cut" << 0 << false << 200 << "partial";
    }

    void faultModes()
    {
        QFETCH(QString, mode);
        QFETCH(int, timeoutMs);
        QFETCH(bool, complete);
        QFETCH(int, status);
        QFETCH(QString, body);

        QByteArray full;
        {
            PortalSim plain;
            QVERIFY2(plain.isRunning(), qPrintable(plain.output()));
            full = Http::get(sisTeam()).body;
        }
        // A real page of more than 1000 bytes makes the "full" and "partial" comparisons
        // meaningful.
        QVERIFY(full.size() > 1000);

        PortalSim sim({QStringLiteral("--fault"), QStringLiteral("www.sis-handball.de=") + mode});
        QVERIFY2(sim.isRunning(), qPrintable(sim.output()));
        // The override is set only after the reference fetch, so that fetch runs with the default
        // time-out. A row value of 0 keeps the default.
        Http::setTransferTimeoutOverride(timeoutMs);
        QElapsedTimer clock;
        clock.start();
        const Http::Answer result = Http::get(sisTeam());

        QCOMPARE(result.complete, complete);
        if (status > 0)
            QCOMPARE(result.status, status);
        if (body == QLatin1String("full"))
            QCOMPARE(result.body, full);
        else if (body == QLatin1String("empty"))
            QVERIFY(result.body.isEmpty());
        else if (body == QLatin1String("partial"))
            QVERIFY(!result.body.isEmpty() && result.body.size() < full.size() && full.startsWith(result.body));
        else
            QVERIFY(result.body.contains("404"));
        // "delay:300" must take at least 300 ms, which shows the answer really waited.
        if (mode.startsWith(QLatin1String("delay:")))
            QVERIFY(clock.elapsed() >= 300);
    }

    // A byte at a time keeps the transfer alive past any time-out without progress: only the overall deadline ends
    // it, as a time-out, and the program closes the connection.
    void trickleEndsAtTheDeadline()
    {
        // The trickle rule sends one byte at a time, and the deadline override cuts the whole
        // fetch off after 1000 ms.
        PortalSim sim({QStringLiteral("--fault"), QStringLiteral("www.sis-handball.de=trickle:20")});
        QVERIFY2(sim.isRunning(), qPrintable(sim.output()));
        Http::setDeadlineOverride(1000);
        QElapsedTimer clock;
        clock.start();
        const Http::Answer result = Http::get(sisTeam());
        // The lower bound of 900 ms is a little under the deadline, so small timer differences do
        // not fail the check.
        QVERIFY(clock.elapsed() >= 900);
        QVERIFY(!result.complete);
        QVERIFY(result.timedOut);
        QVERIFY(!result.cancelled);
        // The status line arrived before the deadline, so the status is known even though the body
        // is incomplete.
        QCOMPARE(result.status, 200);
        const auto closed = [&sim] {
            QStringList events;
            for (const PortalSim::Timing& t : sim.timingLog())
                events.append(t.event);
            return events;
        };
        QTRY_COMPARE(closed(), (QStringList{QStringLiteral("start"), QStringLiteral("closed")}));
    }

    // A host that stops answering: the first requests are answered, every later one runs into the time-out, which
    // the fetch helper tells apart from the other failures.
    void stallAfterSomeAnswers()
    {
        // With "stall:2" the first two requests are answered and every later one gets no answer,
        // and a 300 ms time-out keeps the silent ones short.
        PortalSim sim({QStringLiteral("--fault"), QStringLiteral("www.sis-handball.de=stall:2")});
        QVERIFY2(sim.isRunning(), qPrintable(sim.output()));
        Http::setTransferTimeoutOverride(300);
        for (int i = 0; i < 2; ++i) {
            const Http::Answer answered = Http::get(sisTeam());
            QCOMPARE(answered.status, 200);
            QVERIFY(!answered.timedOut);
        }
        for (int i = 0; i < 2; ++i) {
            const Http::Answer silent = Http::get(sisTeam());
            QVERIFY(!silent.complete);
            QVERIFY(silent.timedOut);
            QVERIFY(!silent.cancelled);
        }
    }

    // A report that appears late: missing for the route's first requests, there from then on; another game's report
    // is there all the time.
    void lateReport()
    {
        const QString late =
            QStringLiteral("http://liveticker.sis-handball.org/game/show/") + PortalSim::sisGameKey(2200001);
        const QString other =
            QStringLiteral("http://liveticker.sis-handball.org/game/show/") + PortalSim::sisGameKey(2200002);
        // With "late:2" on this route, requests one and two get 404, and request three and every
        // one after it get 200. The other game's route is not counted.
        PortalSim sim({QStringLiteral("--fault"), QStringLiteral("liveticker.sis-handball.org/game/show/") +
                                                      PortalSim::sisGameKey(2200001) + QStringLiteral("=late:2")});
        QVERIFY2(sim.isRunning(), qPrintable(sim.output()));
        QCOMPARE(Http::get(QUrl(other)).status, 200);
        QCOMPARE(Http::get(QUrl(late)).status, 404);
        QCOMPARE(Http::get(QUrl(late)).status, 404);
        const Http::Answer published = Http::get(QUrl(late));
        QCOMPARE(published.status, 200);
        QVERIFY(published.body.contains("Spielminute"));
        QCOMPARE(Http::get(QUrl(late)).status, 200);
    }

    // Only the time-out counts as one: a cut answer and a cancelled request do not.
    void otherFailuresAreNoTimeOut()
    {
        // Two --fault pairs give each host its own rule.
        PortalSim sim({QStringLiteral("--fault"), QStringLiteral("www.sis-handball.de=cut"), QStringLiteral("--fault"),
                       QStringLiteral("liveticker.sis-handball.org=stall")});
        QVERIFY2(sim.isRunning(), qPrintable(sim.output()));
        const Http::Answer cut = Http::get(sisTeam());
        QVERIFY(!cut.complete);
        QVERIFY(!cut.timedOut);
        // The flag is already set when the call starts, and the host stalls, so the time-out is
        // the only other way out. The answer must report cancelled and not timedOut.
        const Http::CancelFlag cancel = std::make_shared<std::atomic_bool>(true);
        const Http::Answer cancelled = Http::get(
            QUrl(QStringLiteral("http://liveticker.sis-handball.org/game/show/") + PortalSim::sisGameKey(2200001)),
            Http::kDefaultTimeoutMs, cancel);
        QVERIFY(cancelled.cancelled);
        QVERIFY(!cancelled.timedOut);
    }

    void faultOnlyHitsItsRoute()
    {
        // The rule names only a path fragment, without a host, so it hits the ticker route and
        // leaves the team page untouched.
        PortalSim sim({QStringLiteral("--fault"), QStringLiteral("/game/show/=404")});
        QVERIFY(sim.isRunning());
        const Http::Answer team = Http::get(sisTeam());
        QCOMPARE(team.status, 200);
        const Http::Answer ticker = Http::get(
            QUrl(QStringLiteral("http://liveticker.sis-handball.org/game/show/") + PortalSim::sisGameKey(2200001)));
        QCOMPARE(ticker.status, 404);
    }

    void badRequestsGet404AndTheServerStays_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("unknown host") << "https://www.unbekannt.de/";
        QTest::newRow("unknown path") << "https://www.sis-handball.de/nichts.php?x=1";
        QTest::newRow("unknown team") << "https://www.sis-handball.de/default.aspx?view=Mannschaft&Liga=4711";
        // "%%%" is not valid percent-encoding, so no league matches it.
        QTest::newRow("unknown league") << "https://www.sis-handball.de/default.aspx?view=Tabelle&Liga=%%%";
        QTest::newRow("unknown game") << "http://liveticker.sis-handball.org/game/show/";
        QTest::newRow("unplayed game has no ticker")
            << "http://liveticker.sis-handball.org/game/show/" + PortalSim::sisGameKey(2200090);
        QTest::newRow("nuLiga team unknown")
            << "https://hnr-handball.liga.nu/cgi-bin/WebObjects/nuLigaHBDE.woa/wa/teamPortrait?teamtable=x";
    }

    void badRequestsGet404AndTheServerStays()
    {
        QFETCH(QString, address);
        PortalSim sim;
        QVERIFY(sim.isRunning());
        const Http::Answer bad = Http::get(QUrl(address));
        QVERIFY(bad.complete);
        QCOMPARE(bad.status, 404);
        QVERIFY(!bad.body.isEmpty());
        QCOMPARE(Http::get(sisTeam()).status, 200);
    }

    void conversionChecksTheDigest_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("rightDigest");
        QTest::addColumn<int>("status");
        QTest::newRow("Handball4All, right digest") << "/pdfparser/parseH4A.php?id=3300001&h=" << true << 200;
        QTest::newRow("Handball4All, wrong digest") << "/pdfparser/parseH4A.php?id=3300001&h=" << false << 403;
        QTest::newRow("nuLiga, right digest")
            << "/pdfparser/parseNuliga.php?url=https://hnr-handball.&id=7400001&h=" << true << 200;
        QTest::newRow("nuLiga, wrong digest")
            << "/pdfparser/parseNuliga.php?url=https://hnr-handball.&id=7400001&h=" << false << 403;
    }

    void conversionChecksTheDigest()
    {
        QFETCH(QString, path);
        QFETCH(bool, rightDigest);
        QFETCH(int, status);
        // For "...?id=3300001&h=" the part after "id=" is "3300001&h=", and cutting it at '&'
        // leaves "3300001".
        const QString id = path.section(QStringLiteral("id="), 1).section(u'&', 0, 0);
        // The right digest is the SHA-1 of the id as 40 hex digits. The wrong one replaces the
        // 40th digit with '0'.
        const QByteArray digest = QCryptographicHash::hash(id.toUtf8(), QCryptographicHash::Sha1).toHex();
        PortalSim sim;
        QVERIFY(sim.isRunning());
        const Http::Answer result = Http::get(QUrl(QStringLiteral("https://kaderblick.invalid") + path +
                                                   QString::fromLatin1(rightDigest ? digest : digest.left(39) + "0")));
        QCOMPARE(result.status, status);
        QVERIFY(!result.body.isEmpty());
        // Only a rejected digest brings the error page containing "Fehler".
        QCOMPARE(result.body.contains("Fehler"), !rightDigest);
    }

    void versionFileAndOnlineTest()
    {
        // --published-version sets the text of the version file, and the first line of the body
        // must equal it.
        PortalSim sim({QStringLiteral("--published-version"), QStringLiteral("2.0 Test")});
        QVERIFY(sim.isRunning());
        const Http::Answer version =
            Http::get(QUrl(QStringLiteral("https://kaderblick.invalid/_downloads/QX-Kaderblick/vQXK.txt")));
        QCOMPARE(version.body.split('\n').value(0), QByteArray("2.0 Test"));
        // The online test is a HEAD request to a public address, answered within 1000 ms.
        QVERIFY(Http::head(QUrl(QStringLiteral("https://www.example.com/")), 1000));
    }

    void logHasOneLinePerRequest()
    {
        PortalSim sim;
        QVERIFY(sim.isRunning());
        Http::get(sisTeam());
        Http::head(QUrl(QStringLiteral("https://www.example.com/")), 1000);
        Http::get(QUrl(QStringLiteral("https://www.sis-handball.de/default.aspx?view=Tabelle&Liga=1")));
        const QList<PortalSim::Request> log = sim.requestLog();
        // The log has one entry per request in the order they were sent, and the HEAD request
        // counts too.
        QCOMPARE(log.size(), 3);
        QCOMPARE(log.at(0).method, QStringLiteral("GET"));
        QCOMPARE(log.at(0).host, QStringLiteral("www.sis-handball.de"));
        // The logged path is the team address with scheme and host removed.
        QCOMPARE(log.at(0).pathAndQuery, sisTeam().toString(QUrl::RemoveScheme | QUrl::RemoveAuthority));
        QCOMPARE(log.at(0).userAgent, QString::fromLatin1(Http::userAgent()));
        QCOMPARE(log.at(1).method, QStringLiteral("HEAD"));
        QCOMPARE(log.at(1).host, QStringLiteral("www.example.com"));
        QCOMPARE(log.at(2).pathAndQuery, QStringLiteral("/default.aspx?view=Tabelle&Liga=1"));
    }

    void redirectIsRestored()
    {
        qputenv("KADERBLICK_REDIRECT", "10.0.0.1:1");
        {
            PortalSim sim;
            QVERIFY(sim.isRunning());
            QCOMPARE(qgetenv("KADERBLICK_REDIRECT"), sim.redirect().toUtf8());
        }
        QCOMPARE(qgetenv("KADERBLICK_REDIRECT"), QByteArray("10.0.0.1:1"));
        // The variable is removed so later functions start without it.
        qunsetenv("KADERBLICK_REDIRECT");
    }
};

QTEST_GUILESS_MAIN(TestPortalSimFaults)
#include "tst_portalsim_faults.moc"
