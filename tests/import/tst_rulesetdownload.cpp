/*
 * Exercises the import of a downloaded rule file: RuleSetDownload::apply takes a text of rule-set
 * pieces separated by "<!--break-->", stores each piece under the property that propertyFor gives
 * for its bezeichnung, and returns the messages it raised, while applyAnswer first judges an HTTP
 * answer. Every check reads the shared RuleSets store afterwards, so the store is reset to the
 * built-in texts before each function and changed() reports only that function's effects.
 */
#include "import/RuleSetDownload.h"
#include "import/RuleSets.h"

#include <QtTest>

namespace {

// Builds one complete single-set document labelled name; marker goes into the wert attribute, so
// two pieces with the same name but different markers give different texts.
QString piece(const QString& name, const QString& marker = "neu")
{
    return QString(R"(<?xml version="1.0" encoding="UTF-8"?><RuleParser><Regelsatz bezeichnung="%1" url="http://x">)"
                   R"(<Item name="Eingrenzung" wert="%2{%%}"/></Regelsatz></RuleParser>)")
        .arg(name, marker);
}

// The property name of every rule set whose text is no longer the built-in one.
QStringList changed()
{
    QStringList list;
    for (const QString& name : RuleSets::names())
        if (RuleSets::text(name) != RuleSets::builtIn(name))
            list.append(name);
    // Sorting makes the result comparable with the sorted lists in the data rows, whatever order
    // the store lists its names in.
    list.sort();
    return list;
}

// The 26 labels a downloaded file uses in bezeichnung; they are not the store's property names,
// which propertyFor derives from them.
const QStringList kDownloadNames{
    "SISLigaSaison",     "SISLinkLiveticker",    "SISLinkTabelle",     "SISLivetickerErgebnis",
    "SISLivetickerGast", "SISLivetickerHeim",    "SISLivetickerTeams", "SISMannschaften",
    "SISTabelle",        "H4ALigaSaison",        "H4ALinkLiveticker",  "H4ALivetickerErgebnis",
    "H4ALivetickerGast", "H4ALivetickerHeim",    "H4ALivetickerTeams", "H4AMannschaften",
    "H4ATabelle",        "nuLigaSaison",         "nuLinkLiveticker",   "nuMannschaftTabelle",
    "nuMannschaften",    "nuLivetickerErgebnis", "nuLivetickerTeams",  "nuSpielerHeim",
    "nuSpielerGast",     "nuLinkTabelle"};

} // namespace

class TestRuleSetDownload : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The store is shared by the whole process, so a previous function's replacements would
    // otherwise show up in changed().
    void init() { RuleSets::resetToBuiltIn(); }
    void cleanupTestCase() { RuleSets::resetToBuiltIn(); }
    void fullFileReplacesEverySet();
    void nuLigaNamesDifferFromProperties();
    void file_data();
    void file();
    void answers_data();
    void answers();
};

void TestRuleSetDownload::fullFileReplacesEverySet()
{
    QStringList pieces;
    // Each piece carries its own name as marker, so all 26 texts differ and a piece stored under
    // the wrong property is caught by the last loop.
    for (const QString& name : kDownloadNames)
        pieces.append(piece(name, name));
    // An empty message list means every label was known and every piece parsed.
    QCOMPARE(RuleSetDownload::apply(pieces.join("\n<!--break-->\n")), QStringList());
    QStringList all = RuleSets::names();
    all.sort();
    // All property names changed, so the 26 labels reach every stored set and none keeps its
    // built-in text.
    QCOMPARE(changed(), all);
    for (const QString& name : kDownloadNames)
        QCOMPARE(RuleSets::text(RuleSetDownload::propertyFor(name)), piece(name, name));
}

void TestRuleSetDownload::nuLigaNamesDifferFromProperties()
{
    // Unlike SISTabelle to SISrpXMLTabelle, these three labels map to properties of another name;
    // "Tabelle" without a portal prefix maps to nothing.
    QCOMPARE(RuleSetDownload::propertyFor("nuMannschaftTabelle"), QString("NUrpXMLTabelle"));
    QCOMPARE(RuleSetDownload::propertyFor("nuSpielerHeim"), QString("NUrpXMLLivetickerHeim"));
    QCOMPARE(RuleSetDownload::propertyFor("nuSpielerGast"), QString("NUrpXMLLivetickerGast"));
    QCOMPARE(RuleSetDownload::propertyFor("Tabelle"), QString());
}

void TestRuleSetDownload::file_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("changedSets");
    // An empty checkedSet skips the text comparison in file().
    QTest::addColumn<QString>("checkedSet");
    QTest::addColumn<QString>("checkedText");

    const QString br = "<!--break-->";
    QTest::newRow("some names") << piece("SISTabelle") + br + piece("nuSpielerGast") << QStringList{}
                                << QStringList({"NUrpXMLLivetickerGast", "SISrpXMLTabelle"}) << "SISrpXMLTabelle"
                                << piece("SISTabelle");
    // Unknown labels are gathered into one message in file order, while the known piece between
    // them is still stored.
    QTest::newRow("unknown names, the run goes on")
        << piece("Tabelle") + br + piece("H4ATabelle") + br + piece("Irgendwas")
        << QStringList{"Hoppla: Diese Items kenne ich nicht (Tabelle, Irgendwas)"} << QStringList{"H4ArpXMLTabelle"}
        << "H4ArpXMLTabelle" << piece("H4ATabelle");
    // Seven unknown labels: the message names the first five and counts the rest, 7 - 5 = 2.
    QTest::newRow("one message for many unknown names")
        << piece("A") + br + piece("B") + br + piece("SISTabelle") + br + piece("C") + br + piece("D") + br +
               piece("E") + br + piece("F") + br + piece("G")
        << QStringList{"Hoppla: Diese Items kenne ich nicht (A, B, C, D, E und 2 weitere)"}
        << QStringList{"SISrpXMLTabelle"} << "SISrpXMLTabelle" << piece("SISTabelle");
    // The unknown labels met so far are reported before the XML error; C, after the malformed
    // piece, is not named.
    QTest::newRow("unknown names before a malformed piece")
        << piece("A") + br + piece("B") + br + "<RuleParser><Regelsatz bezeichnung=\"x\">" + br + piece("C")
        << QStringList({"Hoppla: Diese Items kenne ich nicht (A, B)", "FEHLER: XML error: Premature end of document."})
        << QStringList{} << ""
        << "";
    // A set without bezeichnung counts as one unknown item with an empty name, hence the singular
    // message with empty parentheses.
    QTest::newRow("no name") << R"(<RuleParser><Regelsatz url="x"><Item name="a" wert="{%}"/></Regelsatz></RuleParser>)"
                             << QStringList{"Hoppla: Dieses Item kenne ich nicht ()"} << QStringList{} << ""
                             << "";
    QTest::newRow("well-formed without rule set")
        << "<html><body>Wartung</body></html>" << QStringList{"Hoppla: Dieses Item kenne ich nicht ()"} << QStringList{}
        << ""
        << "";
    // Parsing stops at the malformed piece without undoing earlier ones: both sets before it stay
    // replaced, the set after it keeps its built-in text.
    QTest::newRow("malformed third piece ends the run")
        << piece("SISTabelle") + br + piece("H4ATabelle") + br + "<RuleParser><Regelsatz bezeichnung=\"x\">" + br +
               piece("nuMannschaften")
        << QStringList{"FEHLER: XML error: Premature end of document."}
        << QStringList({"H4ArpXMLTabelle", "SISrpXMLTabelle"}) << "NUrpXMLMannschaften"
        << RuleSets::builtIn("NUrpXMLMannschaften");
    // CR LF or LF before, after and between tags change nothing; the stored text equals the piece
    // without them.
    QTest::newRow("CRLF anywhere") << "\r\n" + piece("SISTabelle").replace("><", ">\r\n<") + "\r\n" + br + "\r\n" +
                                          piece("H4ATabelle").replace("><", ">\n<") + "\r\n"
                                   << QStringList{} << QStringList({"H4ArpXMLTabelle", "SISrpXMLTabelle"})
                                   << "SISrpXMLTabelle" << piece("SISTabelle");
    QTest::newRow("empty file") << "" << QStringList{} << QStringList{} << ""
                                << "";
    // Pieces holding nothing or a single blank are skipped without a message.
    QTest::newRow("empty pieces skipped") << br + " " + br + piece("SISTabelle") + br << QStringList{}
                                          << QStringList{"SISrpXMLTabelle"} << "SISrpXMLTabelle" << piece("SISTabelle");
    // A later piece with the same label overwrites the earlier one, and the property is listed
    // once.
    QTest::newRow("same name twice: the later stays")
        << piece("SISTabelle", "erst") + br + piece("SISTabelle", "dann") << QStringList{}
        << QStringList{"SISrpXMLTabelle"} << "SISrpXMLTabelle" << piece("SISTabelle", "dann");
    // The unclosed br tag makes this page malformed, so it ends in an XML error instead of an
    // unknown-item message.
    QTest::newRow("error page that is no XML")
        << "<html><body>Fehler<br></body></html>" << QStringList{"FEHLER: XML error: Opening and ending tag mismatch."}
        << QStringList{} << ""
        << "";
}

void TestRuleSetDownload::file()
{
    QFETCH(QString, file);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, changedSets);
    QFETCH(QString, checkedSet);
    QFETCH(QString, checkedText);
    QCOMPARE(RuleSetDownload::apply(file), messages);
    QCOMPARE(changed(), changedSets);
    if (!checkedSet.isEmpty())
        QCOMPARE(RuleSets::text(checkedSet), checkedText);
}

void TestRuleSetDownload::answers_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<bool>("tooLarge");
    QTest::addColumn<int>("messages");
    QTest::addColumn<int>("changedSets");

    const QByteArray good = piece("SISTabelle").toUtf8();
    QTest::newRow("full answer") << 200 << good << true << false << 0 << 1;
    QTest::newRow("time-out counts as empty") << 0 << QByteArray() << false << false << 0 << 0;
    // The first 40 bytes would be malformed XML, yet no message is expected, so an incomplete
    // answer is dropped before parsing.
    QTest::newRow("cut off counts as empty") << 200 << good.left(40) << false << false << 0 << 0;
    // An error status is no rule file, whatever its body: not even a well-formed rule set in it replaces one.
    QTest::newRow("error page is no file") << 404 << QByteArray("<p>Not found") << true << false << 0 << 0;
    QTest::newRow("error status with a rule set") << 500 << good << true << false << 0 << 0;
    QTest::newRow("empty body") << 200 << QByteArray() << true << false << 0 << 0;
    // A body flagged tooLarge is ignored even though it holds a valid rule set.
    QTest::newRow("oversize body") << 200 << good << true << true << 0 << 0;
}

void TestRuleSetDownload::answers()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, complete);
    QFETCH(bool, tooLarge);
    QFETCH(int, messages);
    QFETCH(int, changedSets);
    Http::Answer answer;
    answer.status = status;
    answer.body = body;
    answer.complete = complete;
    answer.tooLarge = tooLarge;
    // Only the number of messages is compared; their wording is covered by file().
    QCOMPARE(RuleSetDownload::applyAnswer(answer).size(), messages);
    QCOMPARE(changed().size(), changedSets);
}

QTEST_GUILESS_MAIN(TestRuleSetDownload)
#include "tst_rulesetdownload.moc"
