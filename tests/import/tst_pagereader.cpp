/*
 * Tests PageReader in two stages. applyRules runs a rule-set document over page text: a narrowing
 * pattern first cuts the area, then the items are read in rounds, each full round closed by "---".
 * rpParse fetches an address through Http, sent to a local stub server by RedirectScope, and then
 * applies the rules. GetRawData picks a built-in rule set by portal and kind. Failures come back
 * as text in the Result's error, with an empty value. Each test starts from the built-in rule sets
 * and under the data home held by the test object.
 */
#include "import/PageReader.h"
#include "import/ReportSource.h"
#include "import/RuleParser.h"
#include "import/RuleSets.h"
#include "support/EnvScope.h"
#include "support/SelfSignedServer.h"
#include "support/StubHttpServer.h"
#include "support/TempDataHome.h"

#include "core/Http.h"

#include <QElapsedTimer>
#include <QSslSocket>
#include <QTcpSocket>
#include <QThread>
#include <QtTest>

class tst_PageReader : public QObject
{
    Q_OBJECT

private slots:
    void init() { RuleSets::resetToBuiltIn(); }

    void applyRulesFailures_data();
    void applyRulesFailures();
    void applyRules_data();
    void applyRules();
    void roundsUpToTheCap();
    void eachReadingHasItsOwnError();

    void rpParseFetchesAndApplies();
    void rpParseEmptyAddressTakesSampleAddress();
    void rpParseTlsChoice_data();
    void rpParseTlsChoice();
    void certificateNotValidIsSaid_data();
    void certificateNotValidIsSaid();
    void rpParseUsesErrorPageBody();
    void rpParseFailedFetches_data();
    void rpParseFailedFetches();
    void rpParseCancelled();
    void rpParseBadRulesFetchNothing();
    void portalOfTheRecord_data();
    void portalOfTheRecord();
    void getRawDataWithoutRuleSet_data();
    void getRawDataWithoutRuleSet();
    void getRawDataTrimsAndRunsOnWorker();

private:
    // Constructed before the first slot runs and destroyed after the last, so every test shares
    // this data home.
    TempDataHome m_home;
};

namespace {

// A rule set from a narrowing pattern and (name, pattern) items; the escaping is the reader's concern, not the
// test's, so it is done here the way every rule-set document does it.
QString rules(const QString& narrowing, const QList<QPair<QString, QString>>& items = {},
              const QString& url = "http://www.sis-handball.de/probe")
{
    auto esc = [](QString s) {
        // '&' is replaced first, so the entities added for the other characters are not escaped a
        // second time.
        return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace("\"", "&quot;");
    };
    // The narrowing item, named eingrenzung, always comes first, and the other items follow in
    // list order. In the error texts, "Item n" counts rounds and "Regel Nr. m" counts items, as
    // the rows for the malformed second item and the round-2 value show.
    QString xml = R"(<?xml version="1.0" encoding="UTF-8"?><RuleParser><Regelsatz bezeichnung="T" url=")" + esc(url) +
                  R"("><Item name="eingrenzung" wert=")" + esc(narrowing) + R"("/>)";
    for (const auto& item : items)
        xml += R"(<Item name=")" + esc(item.first) + R"(" wert=")" + esc(item.second) + R"("/>)";
    return xml + "</Regelsatz></RuleParser>";
}

const QString kPage = "<main><b>a</b><i>1</i><b>b</b><i>2</i><b>c</b></main>";

} // namespace

void tst_PageReader::applyRulesFailures_data()
{
    QTest::addColumn<QString>("rules");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("error");

    QTest::newRow("no XML") << "<RuleParser><Regelsatz>" << kPage << "FEHLER: XML error: Premature end of document.";
    QTest::newRow("XML without rule set")
        << R"(<?xml version="1.0" encoding="UTF-8"?><RuleParser/>)" << kPage << "FEHLER: XML error: Regelsatz fehlt";
    QTest::newRow("narrowing finds nothing") << rules("<nav>{%}", {{"B", "<b>{%}</b>"}}) << kPage
                                             << "FEHLER: Leeres Ergebnis. Konnte Suchbereich nicht eingrenzen!";
    // A narrowed area holding only blanks counts as empty, just like no match at all.
    QTest::newRow("narrowing finds only blanks") << rules("<main>{%}<b>", {{"B", "<b>{%}</b>"}}) << "<main> \n<b>"
                                                 << "FEHLER: Leeres Ergebnis. Konnte Suchbereich nicht eingrenzen!";
    QTest::newRow("malformed narrowing")
        << rules("{*}", {{"B", "<b>{%}</b>"}}) << kPage
        << "FEHLER: Es muss genau ein Platzhalter {%} für den zu extrahierenden Text angegeben werden!";
    QTest::newRow("narrowing with two captures")
        << rules("{%}<b>{%}") << kPage
        << "FEHLER: Mehrere {%}: Es ist nur ein zu extrahierender Text pro Item erlaubt!";
    QTest::newRow("malformed second item")
        << rules("", {{"B", "<b>{%}</b>"}, {"I", "<i>{%}{%}"}}) << kPage
        << QString("FEHLER: Item 1, Regel Nr. 2: FEHLER: Mehrere {%}: Es ist nur ein zu extrahierender Text pro "
                   "Item erlaubt!");
    // A captured value containing "FEHLER:" fails the whole reading, reported with its round and
    // rule. The same text inside the narrowed area does not, as the row further down shows.
    QTest::newRow("page value with FEHLER: in round 2")
        << rules("", {{"B", "<b>{%}</b>"}}) << "<b>a</b><b>x FEHLER: y</b>"
        << "FEHLER: Item 2, Regel Nr. 1: x FEHLER: y";
    // A pattern that is only "{%}" finds something in every round, so the run hits the round cap.
    QTest::newRow("never ending rule set")
        << rules("", {{"Alles", "{%}"}}) << kPage
        << QString::fromUtf8("FEHLER: Regelsatz endet nicht (mehr als 1000 Durchläufe)");
    // Each round would add the whole 3 MB page again: stopped before the result passes 10 million characters.
    QTest::newRow("whole-text item over a big page") << rules("", {{"Alles", "{%}"}}) << QString(3 * 1000 * 1000, u'x')
                                                     << "FEHLER: Regelsatz liefert zu viel (mehr als 10 Mio. Zeichen)";
}

void tst_PageReader::applyRulesFailures()
{
    QFETCH(QString, rules);
    QFETCH(QString, page);
    QFETCH(QString, error);
    PageReader reader(Portal::Sis);
    const Result<QString> applied = reader.applyRules(rules, page);
    QCOMPARE(applied.value, QString());
    QCOMPARE(applied.error, error);
}

void tst_PageReader::applyRules_data()
{
    QTest::addColumn<QString>("rules");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("rawData");

    QTest::newRow("two full rounds, third empty")
        << rules("<main>{%}</main>", {{"B", "<b>{%}</b>"}, {"I", "<i>{%}</i>"}}) << kPage
        << "B: a\nI: 1\n---\nB: b\nI: 2\n---\nB: c\n";
    // X never matches, yet B is still written in round 1. A missing item only drops the round's
    // separator and ends the run.
    QTest::newRow("first item missing in round 1: no separator")
        << rules("", {{"X", "<x>{%}</x>"}, {"B", "<b>{%}</b>"}}) << kPage << "B: a\n";
    QTest::newRow("every item found twice") << rules("", {{"I", "<i>{%}</i>"}}) << kPage << "I: 1\n---\nI: 2\n---\n";
    // With an empty narrowing, M captures from the first <main> up to the first </b>.
    QTest::newRow("empty narrowing: whole page") << rules("", {{"M", "<main>{%}</b>"}}) << kPage << "M: <b>a\n---\n";
    QTest::newRow("narrowing area with FEHLER: inside is no failure")
        << rules("<main>{%}</main>", {{"B", "<b>{%}</b>"}}) << "<main>x FEHLER: <b>ok</b></main>"
        << "B: ok\n---\n";
    // Rules with no item give an empty value and no error.
    QTest::newRow("only the narrowing item") << rules("<main>{%}") << kPage << "";
    // A value is trimmed at both ends but keeps its inner line break.
    QTest::newRow("values keep line ends inside") << rules("", {{"P", "<p>{%}</p>"}}) << "<p> a\nb </p>"
                                                  << "P: a\nb\n---\n";
    // Items that cut at the same first literal share the search for it; each still reads its own occurrence.
    const QString filler(100, u'x');
    // The second row has no <b>, so round 2 writes T and R but not B, and the run stops before the
    // third row.
    const QString rows = "<tr>" + filler + "<td>1</td><b>a</b></tr><tr>" + filler + "<td>2</td></tr><tr>" + filler +
                         "<td>3</td><b>c</b></tr>";
    // An item empty in a round makes that round the last.
    QTest::newRow("items sharing a first literal")
        << rules("", {{"T", "<tr>{*}<td>{%}</td>"}, {"B", "<tr>{*}<b>{%}</b>"}, {"R", "<tr>{%}<td>"}}) << rows
        << "T: 1\nB: a\nR: " + filler + "\n---\nT: 2\nR: " + filler + "\n";
    // A captures up to the next </tr> and Z captures between that </tr> and the following one. So
    // round 1 gives row 1 and row 2, round 2 gives rows 2 and 3, and in round 3 Z finds nothing,
    // which leaves A alone without a separator.
    QTest::newRow("same literal, counted from the capture and after it")
        << rules("", {{"A", "{%}</tr>"}, {"Z", "</tr>{%}</tr>"}}) << rows
        << "A: <tr>" + filler + "<td>1</td><b>a</b>\nZ: <tr>" + filler + "<td>2</td>\n---\nA: <tr>" + filler +
               "<td>2</td>\nZ: <tr>" + filler + "<td>3</td><b>c</b>\n---\nA: <tr>" + filler + "<td>3</td><b>c</b>\n";
}

void tst_PageReader::applyRules()
{
    QFETCH(QString, rules);
    QFETCH(QString, page);
    QFETCH(QString, rawData);
    PageReader reader(Portal::Sis);
    const Result<QString> applied = reader.applyRules(rules, page);
    QCOMPARE(applied.value, rawData);
    QCOMPARE(applied.error, QString());
}

void tst_PageReader::roundsUpToTheCap()
{
    // 999 rows: round 1000 finds nothing and ends the run within the cap.
    QString page;
    // 999 rows give 999 closed rounds; round 1000 finds nothing and ends within the cap.
    for (int i = 0; i < 999; ++i)
        page += "<b>" + QString::number(i) + "</b>";
    PageReader reader(Portal::Sis);
    const Result<QString> applied = reader.applyRules(rules("", {{"B", "<b>{%}</b>"}}), page);
    const QString& raw = applied.value;
    QCOMPARE(applied.error, QString());
    QCOMPARE(raw.count("---\n"), 999);
    QVERIFY(raw.startsWith("B: 0\n---\nB: 1\n"));
    QVERIFY(raw.endsWith("B: 998\n---\n"));

    // 1000 rows need a 1001st round to end: past the cap, the rule set is reported as one that never ends.
    page += "<b>999</b>";
    const Result<QString> endless = reader.applyRules(rules("", {{"B", "<b>{%}</b>"}}), page);
    QCOMPARE(endless.value, QString());
    QCOMPARE(endless.error, "FEHLER: Regelsatz endet nicht (mehr als 1000 Durchläufe)");
}

// Each reading gives its own failure: a success after a failure of the same reader says no failure.
void tst_PageReader::eachReadingHasItsOwnError()
{
    PageReader reader(Portal::Sis);
    // The second reading on the same object returns an empty error, so no failure carries over
    // from one reading to the next.
    const Result<QString> failed = reader.applyRules(rules("<nav>{%}", {{"B", "<b>{%}</b>"}}), kPage);
    QCOMPARE(failed.value, QString());
    QCOMPARE(failed.error, "FEHLER: Leeres Ergebnis. Konnte Suchbereich nicht eingrenzen!");
    const Result<QString> read = reader.applyRules(rules("", {{"B", "<b>{%}</b>"}}), kPage);
    QCOMPARE(read.value, "B: a\n---\nB: b\n---\nB: c\n---\n");
    QCOMPARE(read.error, QString());
}

void tst_PageReader::rpParseFetchesAndApplies()
{
    StubHttpServer server;
    server.setPage("/default.aspx?view=Tabelle&Liga=42", QString("<b>Männer</b><b>Frauen</b>").toUtf8());
    // Requests go to the stub whatever their host, and the Host header still carries the original
    // host.
    RedirectScope redirect(server);

    PageReader reader(Portal::Sis);
    // Surrounding blanks and the CRLF are trimmed before the fetch, so the request target matches
    // the registered page exactly.
    const QString address = " http://www.sis-handball.de/default.aspx?view=Tabelle&Liga=42 \r\n";
    const Result<QString> read = reader.rpParse(rules("", {{"B", "<b>{%}</b>"}}), address);
    QCOMPARE(read.value, "B: Männer\n---\nB: Frauen\n---\n");
    QCOMPARE(read.error, QString());
    QCOMPARE(server.requests().size(), 1);
    QCOMPARE(server.requests().at(0).method, "GET");
    QCOMPARE(server.requests().at(0).target, "/default.aspx?view=Tabelle&Liga=42");
    QCOMPARE(server.requests().at(0).header("Host"), "www.sis-handball.de");
    QCOMPARE(server.requests().at(0).header("User-Agent"), Http::userAgent());
}

void tst_PageReader::rpParseEmptyAddressTakesSampleAddress()
{
    StubHttpServer server;
    server.setPage("/probe?a=1&b=2", "<b>x</b>");
    RedirectScope redirect(server);
    PageReader reader(Portal::H4a);
    // An empty address takes the rule set's url attribute. Its https scheme reaches the stub in
    // the X-Kaderblick-Scheme header.
    QCOMPARE(reader.rpParse(rules("", {{"B", "<b>{%}</b>"}}, "https://spo.handball4all.de/probe?a=1&b=2"), "").value,
             "B: x\n---\n");
    QCOMPARE(server.requests().size(), 1);
    QCOMPARE(server.requests().at(0).header("Host"), "spo.handball4all.de");
    QCOMPARE(server.requests().at(0).header("X-Kaderblick-Scheme"), "https");
}

void tst_PageReader::rpParseTlsChoice_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QByteArray>("scheme");
    QTest::newRow("http") << "http://liveticker.sis-handball.org/p" << QByteArray("http");
    QTest::newRow("https") << "https://liveticker.sis-handball.org/p" << QByteArray("https");
    QTest::newRow("https:// inside the query")
        << "http://liveticker.sis-handball.org/p?u=https://x" << QByteArray("https");
    // The portals' own sites are asked over TLS whatever the address says.
    QTest::newRow("http address of a portal site") << "http://www.sis-handball.de/p" << QByteArray("https");
    QTest::newRow("https address of a portal site") << "https://www.sis-handball.de/p" << QByteArray("https");
}

void tst_PageReader::rpParseTlsChoice()
{
    QFETCH(QString, address);
    QFETCH(QByteArray, scheme);
    StubHttpServer server(
        [](const StubHttpServer::Request&, QTcpSocket* socket) { StubHttpServer::answer(socket, 200, "<b>x</b>"); });
    RedirectScope redirect(server);
    PageReader reader(Portal::Sis);
    QCOMPARE(reader.rpParse(rules("", {{"B", "<b>{%}</b>"}}), address).value, "B: x\n---\n");
    QCOMPARE(server.requests().size(), 1);
    QCOMPARE(server.requests().at(0).header("X-Kaderblick-Scheme"), scheme);
}

void tst_PageReader::certificateNotValidIsSaid_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("page") << "page";
    QTest::newRow("report PDF") << "report PDF";
}

// A host whose certificate does not hold gives no page, and the text says so instead of asking whether the user is
// online.
void tst_PageReader::certificateNotValidIsSaid()
{
    QFETCH(QString, what);
    // Without a TLS backend, no certificate can be checked, so the test is skipped.
    if (!QSslSocket::supportsSsl())
        QSKIP("no TLS backend on this machine");
    SelfSignedServer server;
    QVERIFY(server.isListening());
    // An empty redirect sends the request straight to the self-signed server.
    EnvScope direct("KADERBLICK_REDIRECT", "");
    const QString address = server.url("/misc/sboPublicReports.php?sGID=1").toString();
    PageReader reader(Portal::H4a);
    QString error;
    if (what == "page") {
        const Result<QString> read = reader.rpParse(rules("", {{"B", "<b>{%}</b>"}}), address);
        QCOMPARE(read.value, QString());
        QVERIFY(read.failedWith(Failure::Certificate));
        error = read.error;
    } else {
        const Result<ReportPage> report = ReportSource::ownReport(reader, address);
        QVERIFY(report.value.isEmpty());
        QVERIFY(report.failedWith(Failure::Certificate));
        error = report.error;
    }
    // The message names the host of the address and asks nothing about being online.
    QCOMPARE(error, QString("Fehler: Das Zertifikat von 127.0.0.1 ist nicht gültig"));
    // Not a byte of the request reached the server once the certificate was refused.
    QCOMPARE(server.received(), QByteArray());
}

void tst_PageReader::rpParseUsesErrorPageBody()
{
    // A 500 status still yields a page: the rules are applied to the error page's body.
    StubHttpServer server([](const StubHttpServer::Request&, QTcpSocket* socket) {
        StubHttpServer::answer(socket, 500, "<b>Serverfehler</b>");
    });
    RedirectScope redirect(server);
    PageReader reader(Portal::Sis);
    QCOMPARE(reader.rpParse(rules("", {{"B", "<b>{%}</b>"}}), "http://www.sis-handball.de/x").value,
             "B: Serverfehler\n---\n");
}

void tst_PageReader::rpParseFailedFetches_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("empty body") << "empty";
    QTest::newRow("body cut short") << "cut";
    QTest::newRow("connection refused") << "refused";
    QTest::newRow("address without host") << "nohost";
    // A redirect that is not followed leaves no page: its body is a notice of the move, not the page.
    QTest::newRow("redirect from TLS to plain HTTP") << "less safe";
    QTest::newRow("more than five redirects") << "endless";
}

void tst_PageReader::rpParseFailedFetches()
{
    QFETCH(QString, mode);
    // The empty, less safe and endless modes answer here. Every other mode falls to the last
    // branch, which declares 100 bytes, sends fewer and closes; in the refused and nohost modes no
    // request reaches this server at all.
    StubHttpServer server([mode](const StubHttpServer::Request& request, QTcpSocket* socket) {
        if (mode == "empty") {
            StubHttpServer::answer(socket, 200, "");
        } else if (mode == "less safe") {
            StubHttpServer::answer(socket, 301, "<b>verschoben</b>", "Location: http://www.sis-handball.de/y\r\n");
        } else if (mode == "endless") {
            // Each answer appends 'x' to the target, so every redirect points to a new address and
            // the chain never ends.
            StubHttpServer::answer(socket, 302, "<b>weiter</b>",
                                   "Location: https://www.sis-handball.de" + request.target + "x\r\n");
        } else {
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n<b>halb</b>");
            socket->disconnectFromHost();
        }
    });
    QByteArray target = server.hostAndPort();
    if (mode == "refused") {
        // A port that was just listened on and then closed is taken as one with nothing behind it.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        target = "127.0.0.1:" + QByteArray::number(closed.serverPort());
        closed.close();
    }
    RedirectScope redirect(target);
    PageReader reader(Portal::Sis);
    // The nohost address has no scheme, so the reader finds no host in it.
    const QString address = mode == "nohost"                           ? QString("liga.nu/cgi-bin/x")
                            : mode == "less safe" || mode == "endless" ? QString("https://www.sis-handball.de/x")
                                                                       : QString("http://www.sis-handball.de/x");
    const Result<QString> read = reader.rpParse(rules("", {{"B", "<b>{%}</b>"}}), address);
    QCOMPARE(read.value, QString());
    // Every kind of fetch failure ends in the same text.
    QCOMPARE(read.error, "Fehler: Kann Quelltext der Seite nicht laden! Bist Du online?");
}

void tst_PageReader::rpParseCancelled()
{
    // The server never answers; the flag, set from another thread, ends the wait.
    StubHttpServer server([](const StubHttpServer::Request&, QTcpSocket*) {});
    RedirectScope redirect(server);
    // Shared ownership keeps the flag alive for both the reader and the thread that sets it.
    auto cancel = std::make_shared<std::atomic_bool>(false);
    PageReader reader(Portal::Sis);
    reader.setCancelFlag(cancel);
    std::unique_ptr<QThread> canceller(QThread::create([cancel] {
        QThread::msleep(200);
        cancel->store(true);
    }));
    QElapsedTimer clock;
    clock.start();
    canceller->start();
    const Result<QString> read = reader.rpParse(rules("", {{"B", "<b>{%}</b>"}}), "http://www.sis-handball.de/x");
    QCOMPARE(read.value, QString());
    const qint64 waited = clock.elapsed();
    canceller->wait();
    QCOMPARE(read.error, "Fehler: Kann Quelltext der Seite nicht laden! Bist Du online?");
    // The flag ended the wait, not the time-out, which would end it as well, only much later.
    QVERIFY2(waited < Http::kDefaultTimeoutMs / 2, qPrintable(QString::number(waited) + " ms"));
}

void tst_PageReader::rpParseBadRulesFetchNothing()
{
    StubHttpServer server;
    RedirectScope redirect(server);
    PageReader reader(Portal::Sis);
    // Rules that fail to parse stop the reading before any fetch, so the stub counts no request.
    const Result<QString> read = reader.rpParse("kein XML", "http://www.sis-handball.de/x");
    QCOMPARE(read.value, QString());
    QVERIFY(read.error.startsWith("FEHLER: XML error: "));
    QCOMPARE(server.requests().size(), 0);
}

void tst_PageReader::portalOfTheRecord_data()
{
    QTest::addColumn<qint64>("stored");
    QTest::addColumn<Portal>("portal");
    // Only the stored numbers 1, 2 and 3 name a portal; every other number, negatives included,
    // gives None.
    QTest::newRow("SIS-Handball") << qint64(1) << Portal::Sis;
    QTest::newRow("Handball4All") << qint64(2) << Portal::H4a;
    QTest::newRow("nuLiga") << qint64(3) << Portal::Nuliga;
    QTest::newRow("none stored") << qint64(0) << Portal::None;
    QTest::newRow("unknown number") << qint64(4) << Portal::None;
    QTest::newRow("negative number") << qint64(-1) << Portal::None;
}

// The reader takes the portal from the team's stored number once; a number no portal has is no portal.
void tst_PageReader::portalOfTheRecord()
{
    QFETCH(qint64, stored);
    QFETCH(Portal, portal);
    MannschaftObj team;
    team.idSportsystem = stored;
    QCOMPARE(PageReader(team).portal(), portal);
    // A reader constructed with no arguments has no portal.
    QCOMPARE(PageReader().portal(), Portal::None);
}

void tst_PageReader::getRawDataWithoutRuleSet_data()
{
    QTest::addColumn<qint64>("portal"); // the team's stored number
    QTest::addColumn<QString>("kind");
    // Where no rule set exists, the value and the error are both empty and nothing is fetched;
    // this is not reported as a failure.
    QTest::newRow("portal 0") << qint64(0) << "Mannschaften";
    QTest::newRow("unknown portal number") << qint64(4) << "Mannschaften";
    QTest::newRow("unknown kind") << qint64(1) << "Spielplan";
    QTest::newRow("league-table link on Handball4All") << qint64(2) << "LinkTabelle";
}

void tst_PageReader::getRawDataWithoutRuleSet()
{
    QFETCH(qint64, portal);
    QFETCH(QString, kind);
    StubHttpServer server;
    RedirectScope redirect(server);
    MannschaftObj team;
    team.idSportsystem = portal;
    PageReader reader(team);
    const Result<QString> read = reader.GetRawData(kind, "http://www.sis-handball.de/x");
    QCOMPARE(read.value, QString());
    QCOMPARE(read.error, QString());
    QCOMPARE(server.requests().size(), 0);
}

void tst_PageReader::getRawDataTrimsAndRunsOnWorker()
{
    StubHttpServer server;
    server.setPage("/Spielbetrieb/index.php?orgGrpID=80",
                   R"(<table><tr><th align="left">Staffel</th></tr><tr><td><a href="http://spo.handball4all.de/misc/)"
                   R"(sboPublicReports.php?sGID=11" target="_blank">PI</a><a href="http://spo.handball4all.de/misc/)"
                   R"(sboPublicReports.php?sGID=12" target="_blank">PI</a></td></tr></table>)");
    RedirectScope redirect(server);

    QString raw;
    QString error;
    // The reader is built and used on the worker thread only. raw and error are captured by
    // reference and read only after the thread has finished.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        PageReader reader(Portal::H4a);
        const Result<QString> read =
            reader.GetRawData("LinkLiveticker", "https://spo.handball4all.de/Spielbetrieb/index.php?orgGrpID=80");
        raw = read.value;
        error = read.error;
    }));
    worker->start();
    // The stand-in lives on this thread; keep serving it until the worker is done.
    QTRY_VERIFY_WITH_TIMEOUT(worker->isFinished(), 20000);
    QCOMPARE(error, QString());
    // Unlike rpParse results, this one is trimmed: no line end follows the last "---".
    QCOMPARE(raw, "LinkLiveticker: 11\n---\nLinkLiveticker: 12\n---");
}

QTEST_GUILESS_MAIN(tst_PageReader)
#include "tst_pagereader.moc"
