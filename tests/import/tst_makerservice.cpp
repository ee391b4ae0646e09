// The maker's web service as one setting: where its four kinds of requests go, and that nothing goes anywhere for the
// reserved name the program uses when the setting is missing.

#include "core/Hosts.h"
#include "core/Http.h"
#include "import/PageReader.h"
#include "import/PortalAddress.h"
#include "import/RuleSetDownload.h"
#include "import/RuleSets.h"
#include "import/VersionCheck.h"
#include "support/EnvScope.h"
#include "support/PortalSim.h"
#include "support/StubHttpServer.h"

#include <QNetworkProxy>
#include <QTest>

#include <optional>

namespace {

// Unsets a variable for its lifetime and restores it afterwards.
class UnsetScope
{
public:
    // The value and the set flag are both read in the initializers, before the body unsets the
    // variable. qgetenv alone cannot tell unset from set-to-empty, so the flag lets the destructor
    // restore exactly what was there.
    explicit UnsetScope(const char* name)
        : m_name(name), m_previous(qgetenv(name)), m_hadPrevious(qEnvironmentVariableIsSet(name))
    {
        qunsetenv(name);
    }
    ~UnsetScope()
    {
        // A variable that was unset before stays unset, so the scope leaves the environment as it
        // found it.
        if (m_hadPrevious)
            qputenv(m_name, m_previous);
    }

private:
    // Only the pointer is kept, so the name passed in must outlive the scope. Every caller here
    // passes a string literal.
    const char* m_name;
    QByteArray m_previous;
    bool m_hadPrevious;
};

// Every request the program makes of the maker's web service, in the order a start and an analysis make them.
struct MakerRequests
{
    VersionCheck::Outcome version;
    QStringList ruleMessages;
    QString h4aReport;
    QString h4aError;
    QString nuligaReport;
    QString nuligaError;

    // Makes the version check, the rule-set download and one report read for H4a and one for
    // nuLiga, in that order. This is the order the request-log test expects. Each read uses the
    // built-in LivetickerTeams rule set and keeps value and error apart, so a test can check
    // either one.
    static MakerRequests run()
    {
        MakerRequests r;
        r.version = VersionCheck::NewVersion();
        r.ruleMessages = RuleSetDownload::GetXML();
        PageReader h4a(Portal::H4a);
        const Result<QString> h4aRead =
            h4a.rpParse(RuleSets::forPortal(Portal::H4a, QStringLiteral("LivetickerTeams")),
                        PortalAddress::reportRequest(Portal::H4a, QStringLiteral("3300001"), {}));
        r.h4aReport = h4aRead.value;
        r.h4aError = h4aRead.error;
        // Unlike H4a, the nuLiga report request is given an address prefix as its third argument.
        PageReader nuliga(Portal::Nuliga);
        const Result<QString> nuligaRead =
            nuliga.rpParse(RuleSets::forPortal(Portal::Nuliga, QStringLiteral("LivetickerTeams")),
                           PortalAddress::reportRequest(Portal::Nuliga, QStringLiteral("7400001"),
                                                        QStringLiteral("https://hnr-handball.")));
        r.nuligaReport = nuligaRead.value;
        r.nuligaError = nuligaRead.error;
        return r;
    }
};

} // namespace

class TestMakerService : public QObject
{
    Q_OBJECT

private slots:
    // Rule sets are reset before and after each test, so a test that changes them cannot affect
    // the next.
    void init() { RuleSets::resetToBuiltIn(); }
    void cleanup()
    {
        RuleSets::resetToBuiltIn();
        // reservedNameSendsNothing installs an application-wide proxy. Without this reset, later
        // tests would send their requests to a stub server that no longer exists.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    }

    // Only an https address of a bare host, with an optional port, counts as set. Blanks, a
    // trailing slash and upper case are tolerated, and the host comes out lower-cased. Any path,
    // user, query, other scheme or .invalid host falls back to kaderblick.invalid with set false.
    void setting_data()
    {
        QTest::addColumn<QByteArray>("value"); // empty: not set
        QTest::addColumn<QString>("service");
        QTest::addColumn<bool>("set");

        QTest::newRow("not set") << QByteArray() << "kaderblick.invalid" << false;
        QTest::newRow("host") << QByteArray("https://dienst.example.net") << "dienst.example.net" << true;
        QTest::newRow("host and port") << QByteArray("https://dienst.example.net:8443") << "dienst.example.net:8443"
                                       << true;
        QTest::newRow("trailing slash and blanks")
            << QByteArray(" https://Dienst.Example.net/ ") << "dienst.example.net" << true;
        QTest::newRow("plain http is no service")
            << QByteArray("http://dienst.example.net") << "kaderblick.invalid" << false;
        QTest::newRow("no scheme") << QByteArray("dienst.example.net") << "kaderblick.invalid" << false;
        QTest::newRow("a path") << QByteArray("https://dienst.example.net/kb") << "kaderblick.invalid" << false;
        QTest::newRow("a user") << QByteArray("https://ich@dienst.example.net") << "kaderblick.invalid" << false;
        QTest::newRow("a query") << QByteArray("https://dienst.example.net/?a=1") << "kaderblick.invalid" << false;
        // This row is rejected even though it is https with a bare host: the .invalid name alone
        // makes the setting count as missing.
        QTest::newRow("a reserved name") << QByteArray("https://kb.invalid") << "kaderblick.invalid" << false;
        QTest::newRow("file address") << QByteArray("file:///tmp") << "kaderblick.invalid" << false;
    }

    void setting()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, service);
        QFETCH(bool, set);
        // Exactly one of the two optionals is engaged, chosen by whether the row's value is empty.
        // Whichever it is restores the variable when the function returns.
        std::optional<EnvScope> scope;
        std::optional<UnsetScope> unset;
        if (value.isEmpty())
            unset.emplace("KADERBLICK_SERVICE");
        else
            scope.emplace("KADERBLICK_SERVICE", value);
        QCOMPARE(Hosts::makerService(), service);
        QCOMPARE(Hosts::makerServiceSet(), set);
        // All four addresses are built on the same host, so the one setting moves every request at
        // once.
        QCOMPARE(VersionCheck::versionFileUrl().toString(),
                 "https://" + service + "/_downloads/QX-Kaderblick/vQXK.txt");
        QCOMPARE(RuleSetDownload::fileUrl().toString(),
                 "https://" + service + "/_downloads/QX-Kaderblick/rpXML_v26.txt");
        // Report requests are checked by prefix only, because their query carries the game number
        // and the portal address.
        QVERIFY(PortalAddress::reportRequest(Portal::H4a, "1", {})
                    .startsWith("https://" + service + "/pdfparser/parseH4A.php?"));
        QVERIFY(PortalAddress::reportRequest(Portal::Nuliga, "1", "https://x.")
                    .startsWith("https://" + service + "/pdfparser/parseNuliga.php?"));
    }

    void everyRequestGoesToTheService_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("host");
        QTest::newRow("not set: the reserved name") << QByteArray() << "kaderblick.invalid";
        // The expected host carries no port even though the setting has :8443.
        QTest::newRow("set: its host") << QByteArray("https://dienst.example.net:8443") << "dienst.example.net";
    }

    // Under the redirect, the stand-in answers for the service's name; its log shows where each request went.
    void everyRequestGoesToTheService()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, host);
        std::optional<EnvScope> scope;
        std::optional<UnsetScope> unset;
        if (value.isEmpty())
            unset.emplace("KADERBLICK_SERVICE");
        else
            scope.emplace("KADERBLICK_SERVICE", value);

        // The simulated portal answers for dienst.example.net and publishes version 9.9, which the
        // version check must report as its first line.
        PortalSim sim({"--fixture", "--published-version", "9.9", "--service-host", "dienst.example.net"});
        // If the simulator did not start, its own output becomes the failure message.
        QVERIFY2(sim.isRunning(), qPrintable(sim.output()));
        const MakerRequests r = MakerRequests::run();

        QCOMPARE(r.version.firstLine, QString("9.9"));
        QCOMPARE(r.ruleMessages, QStringList());
        QCOMPARE(r.h4aError, QString());
        QVERIFY(!r.h4aReport.isEmpty());
        QCOMPARE(r.nuligaError, QString());
        QVERIFY(!r.nuligaReport.isEmpty());

        const QList<PortalSim::Request> log = sim.requestLog();
        QStringList hosts;
        QStringList paths;
        for (const PortalSim::Request& request : log) {
            hosts.append(request.host);
            // section keeps only the text before the first '?', so report queries do not enter the
            // comparison.
            paths.append(request.pathAndQuery.section(u'?', 0, 0));
        }
        // Four copies of the host: this also asserts that exactly four requests reached the
        // simulator.
        QCOMPARE(hosts, QStringList(4, host));
        QCOMPARE(paths, QStringList({"/_downloads/QX-Kaderblick/vQXK.txt", "/_downloads/QX-Kaderblick/rpXML_v26.txt",
                                     "/pdfparser/parseH4A.php", "/pdfparser/parseNuliga.php"}));
    }

    // Without the redirect and without the setting nothing leaves the machine for the service: an HTTP proxy on
    // loopback stands in for the way out and would see every request (and every CONNECT of a TLS one).
    void reservedNameSendsNothing()
    {
        // With both variables unset, the service falls back to the reserved name and no redirect
        // applies.
        UnsetScope unsetService("KADERBLICK_SERVICE");
        UnsetScope unsetRedirect("KADERBLICK_REDIRECT");
        StubHttpServer wayOut;
        // Every request of the process now goes to the local stub as its proxy, so any attempt to
        // reach the service would be counted there.
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", wayOut.port()));

        const MakerRequests r = MakerRequests::run();
        // None of the four maker requests produced a single proxy request.
        QCOMPARE(wayOut.requests().size(), 0);
        QCOMPARE(r.version.notice, QString());
        QCOMPARE(r.ruleMessages, QStringList());
        QCOMPARE(r.h4aReport, QString());
        QCOMPARE(r.h4aError, QString("Fehler: Kann Quelltext der Seite nicht laden! Bist Du online?"));
        QCOMPARE(r.nuligaReport, QString());
        QCOMPARE(r.nuligaError, QString("Fehler: Kann Quelltext der Seite nicht laden! Bist Du online?"));
        // A direct HEAD with a 1000 ms limit fails as well and also sends nothing.
        QVERIFY(!Http::head(QUrl("https://kaderblick.invalid/"), 1000));
        QCOMPARE(wayOut.requests().size(), 0);

        // The trap works: a portal page does take the way out.
        Http::setTransferTimeoutOverride(2000);
        Http::get(QUrl("http://www.sis-handball.de/default.aspx?view=Tabelle&Liga=1"));
        Http::setTransferTimeoutOverride(0);
        // The one request proves the proxy sits in the path, which is what gives the zero counts
        // above their meaning.
        QCOMPARE(wayOut.requests().size(), 1);
    }

    // The version file's answer passes the check every page passes: only a whole, successful, bounded answer is
    // read for a version.
    void versionAnswers_data()
    {
        // Each row changes one property of the "new version" row, and only that first row yields a
        // notice. Any non-empty certificateRejected suppresses the notice just as a bad status or
        // a cut-off body does.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<bool>("tooLarge");
        QTest::addColumn<QString>("certificateRejected");
        QTest::addColumn<QString>("firstLine"); // empty: no notice

        const QByteArray file = "2.0\nNeu: Heat-Map\n";
        QTest::newRow("new version") << 200 << file << true << false << QString() << "2.0";
        QTest::newRow("not found") << 404 << file << true << false << QString() << QString();
        QTest::newRow("server error") << 500 << file << true << false << QString() << QString();
        QTest::newRow("cut short") << 200 << file << false << false << QString() << QString();
        QTest::newRow("empty") << 200 << QByteArray() << true << false << QString() << QString();
        QTest::newRow("oversize") << 200 << file << true << true << QString() << QString();
        QTest::newRow("certificate that does not hold")
            << 200 << file << true << false << "dienst.example.net" << QString();
    }

    void versionAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, complete);
        QFETCH(bool, tooLarge);
        QFETCH(QString, certificateRejected);
        QFETCH(QString, firstLine);
        Http::Answer answer;
        answer.status = status;
        answer.body = body;
        answer.complete = complete;
        answer.tooLarge = tooLarge;
        answer.certificateRejected = certificateRejected;
        // Evaluated against an installed 1.0, so the file's 2.0 counts as newer.
        const VersionCheck::Outcome outcome = VersionCheck::evaluate(answer, "1.0");
        QCOMPARE(outcome.firstLine, firstLine);
        // The notice is the whole body, feature line included, decoded as UTF-8, and it is empty
        // whenever no first line is read.
        QCOMPARE(outcome.notice, firstLine.isEmpty() ? QString() : QString::fromUtf8(body));
    }
};

QTEST_GUILESS_MAIN(TestMakerService)
#include "tst_makerservice.moc"
