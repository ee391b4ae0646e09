/*
 * Tests four parts of the rule code: the pattern language of RuleParser::GetItem, its optional
 * Cursor, the shared multi-pattern search RuleRounds and the XML rule-set import ImportXML. A
 * pattern is literal text with '{*}' for skipped text and exactly one '{%}' for the value. GetItem
 * takes the n-th occurrence of the first literal, and the data rows fix how occurrences, missing
 * literals, empty literals and trimming decide the value. The Cursor and RuleRounds tests compare
 * their answers with plain GetItem over many orders of n, so plain GetItem is the reference. The
 * import tests fix the table's key order, the three fixed keys and the error texts.
 */
#include "import/RuleParser.h"
#include "import/RuleRounds.h"

#include <QtTest>

class tst_RuleParser : public QObject
{
    Q_OBJECT

private slots:
    void getItem_data();
    void getItem();
    void cursorGivesSameValuesInAnyOrder_data();
    void cursorGivesSameValuesInAnyOrder();
    void cursorFollowsANewText();
    void longTextFindsEveryPlace();
    void roundsGiveWhatGetItemGives_data();
    void roundsGiveWhatGetItemGives();
    void roundsFindEveryPlaceOfALongText();
    void importXml();
    void importXmlMissingAttributes();
    void importXmlEscapedPatterns();
    void importXmlIgnoresSecondRuleSet();
    void importXmlShortRuleSets_data();
    void importXmlShortRuleSets();
    void importXmlErrors_data();
    void importXmlErrors();
};

namespace {
// Four rows: the third holds a '<th>' and no '<td>', and the fourth follows it. This lets row
// counting be told apart from where a row's search ends.
const QString kRows = "<table><tr><td>a1</td><td>a2</td></tr><tr><td> b1 </td></tr><tr><th>x</th></tr>"
                      "<tr><td>d1</td></tr></table>";
}

void tst_RuleParser::getItem_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("n");
    QTest::addColumn<QString>("expected");

    // Occurrences are counted by the first literal '<tr>', and later literals are searched only up
    // to the next '<tr>'. So row 3 gives '' even though row 4 has a '<td>'.
    const QString row = "<tr>{*}<td>{%}</td>";
    QTest::newRow("row 1, first cell") << row << kRows << qint64(1) << "a1";
    QTest::newRow("row 2, trimmed") << row << kRows << qint64(2) << "b1";
    QTest::newRow("row 3 has no cell: rows count, not matches") << row << kRows << qint64(3) << "";
    QTest::newRow("row 4") << row << kRows << qint64(4) << "d1";
    // An n outside 1 to the number of occurrences, including 0, negatives and the largest qint64,
    // gives an empty value.
    QTest::newRow("beyond the last row") << row << kRows << qint64(5) << "";
    QTest::newRow("occurrence 0") << row << kRows << qint64(0) << "";
    QTest::newRow("negative occurrence") << row << kRows << qint64(-3) << "";
    QTest::newRow("huge occurrence") << row << kRows << std::numeric_limits<qint64>::max() << "";
    QTest::newRow("literals are case-sensitive") << "<TR>{*}<td>{%}</td>" << kRows << qint64(1) << "";
    // Traced: the text splits at each 'X' into ' Y1Z Y2 ', ' Yv Z Y ' and ' ...'. In the second
    // piece, the text after 'Y' up to 'Z' is 'v ', which is trimmed to 'v'.
    QTest::newRow("X{*}Y{%}Z, n=2") << "X{*}Y{%}Z"
                                    << "X Y1Z Y2 X Yv Z Y X ..." << qint64(2) << "v";

    // These patterns contain no literal text, and they give the whole text unchanged, trailing
    // blanks and newline included, whatever n is.
    const QString spaced = "  a {%} b \n";
    QTest::newRow("whole text: empty pattern") << "" << spaced << qint64(1) << spaced;
    QTest::newRow("whole text: {%}") << "{%}" << spaced << qint64(7) << spaced;
    QTest::newRow("whole text: {*}{%}") << "{*}{%}" << spaced << qint64(1) << spaced;
    QTest::newRow("whole text: {%}{*}") << "{%}{*}" << spaced << qint64(2) << spaced;

    // Malformed patterns return these texts as the value itself: error1 when there is more than
    // one '{%}', error2 when there is none.
    const QString error1 = "FEHLER: Mehrere {%}: Es ist nur ein zu extrahierender Text pro Item erlaubt!";
    const QString error2 = "FEHLER: Es muss genau ein Platzhalter {%} für den zu extrahierenden Text angegeben werden!";
    QTest::newRow("two captures") << "a{%}b{%}c" << kRows << qint64(1) << error1;
    QTest::newRow("two captures only") << "{%}{%}" << kRows << qint64(1) << error1;
    QTest::newRow("two captures with skip") << "<tr>{*}{%}x{*}{%}" << kRows << qint64(1) << error1;
    QTest::newRow("only skip") << "{*}" << kRows << qint64(1) << error2;
    QTest::newRow("plain literal") << "<tr>" << kRows << qint64(1) << error2;
    QTest::newRow("literals and skip") << "<tr>{*}<td>" << kRows << qint64(1) << error2;

    // With '{%}' first, the text is cut at each ',' and n picks the piece. 'a, b ,c' gives 'a',
    // then 'b', then 'c' after the last comma, and '' for n=4.
    QTest::newRow("{%}, piece 1") << "{%},"
                                  << "a, b ,c" << qint64(1) << "a";
    QTest::newRow("{%}, piece 2") << "{%},"
                                  << "a, b ,c" << qint64(2) << "b";
    QTest::newRow("{%}, after the last separator") << "{%},"
                                                   << "a, b ,c" << qint64(3) << "c";
    QTest::newRow("{%}, beyond") << "{%},"
                                 << "a, b ,c" << qint64(4) << "";
    QTest::newRow("{%}, separator absent") << "{%},"
                                           << " abc " << qint64(1) << "abc";

    QTest::newRow("literal at the very start") << "<b>{%}"
                                               << "<b>x" << qint64(1) << "x";
    // After the first literal, the value runs to the next literal, to the next occurrence of the
    // first literal or to the end of the text, whichever comes first. So '<b>a<b>c</b>' gives 'a'.
    QTest::newRow("capture at the end, n=1") << "<b>{%}"
                                             << "<b>x<b>y" << qint64(1) << "x";
    QTest::newRow("capture at the end, n=2 runs to the end") << "<b>{%}"
                                                             << "<b>x<b>y" << qint64(2) << "y";
    QTest::newRow("first literal absent") << "<i>{%}</i>"
                                          << "<b>x</b>" << qint64(1) << "";
    QTest::newRow("closing literal absent") << "<b>{%}</b>"
                                            << "<b>xyz" << qint64(1) << "xyz";
    QTest::newRow("opening literal inside the value") << "<b>{%}</b>"
                                                      << "<b>a<b>c</b>" << qint64(1) << "a";
    // A later literal missing from the row empties the value instead of letting it run on.
    QTest::newRow("later literal absent empties") << "<tr>{*}<q>{%}</q>" << kRows << qint64(1) << "";
    // '<td>{%}{*}1' stops the value at the first '1', giving 'ab'.
    QTest::newRow("last literal after capture shortens") << "<td>{%}{*}1"
                                                         << "<td>ab1cd1" << qint64(1) << "ab";

    // An empty first or middle literal gives ''. With 'a{%}{*}' the value runs from after 'a' to
    // the end, giving 'y'.
    QTest::newRow("empty literal before capture") << "{*}x{%}"
                                                  << "axbxc" << qint64(1) << "";
    QTest::newRow("empty literal in the middle") << "x{*}{*}{%}"
                                                 << "axbxc" << qint64(1) << "";
    QTest::newRow("empty last literal") << "a{%}{*}"
                                        << "xay" << qint64(1) << "y";
    QTest::newRow("capture then empty literals") << "{%}{*}{*}"
                                                 << "xay" << qint64(1) << "";

    // Only space, tab, CR and LF are trimmed; a no-break space and a vertical tab stay.
    QTest::newRow("trims blanks, tabs, CR, LF") << "<b>{%}</b>"
                                                << "<b> \t\r\n x y \n\t</b>" << qint64(1) << "x y";
    QTest::newRow("keeps other white space")
        << "<b>{%}</b>" << QString::fromUtf8("<b>\u00a0x\v</b>") << qint64(1) << QString::fromUtf8("\u00a0x\v");
}

void tst_RuleParser::getItem()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(qint64, n);
    QFETCH(QString, expected);
    QCOMPARE(RuleParser().GetItem(pattern, text, n), expected);
}

void tst_RuleParser::cursorGivesSameValuesInAnyOrder_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::newRow("rows") << "<tr>{*}<td>{%}</td>" << kRows;
    QTest::newRow("capture first") << "{%},"
                                   << "a,b,,c,";
    QTest::newRow("literal then capture") << "<td>{%}</td>" << kRows;
    QTest::newRow("empty first literal") << "{*}x{%}"
                                         << "axbxc";
    QTest::newRow("no occurrence") << "<q>{%}" << kRows;
}

// The order runs forward, repeats, jumps back and ends beyond the occurrences, so a cursor kept
// from an earlier call must never change an answer.
void tst_RuleParser::cursorGivesSameValuesInAnyOrder()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    const RuleParser parser;
    RuleParser::Cursor cursor;
    const QList<qint64> order{1, 2, 3, 4, 5, 6, 2, 2, 7, 1, 3, 0, 5, -1, 4};
    for (qint64 n : order)
        QCOMPARE(parser.GetItem(pattern, text, n, cursor), parser.GetItem(pattern, text, n));
}

// One cursor is reused across a new text of another length and then a new pattern; each answer
// must still be the fresh one.
void tst_RuleParser::cursorFollowsANewText()
{
    const RuleParser parser;
    RuleParser::Cursor cursor;
    const QString first = "<b>1</b><b>2</b><b>3</b>";
    QCOMPARE(parser.GetItem("<b>{%}</b>", first, 1, cursor), "1");
    QCOMPARE(parser.GetItem("<b>{%}</b>", first, 2, cursor), "2");
    const QString second = "<b>x</b><b>y</b><b>z</b><b>w</b>";
    QCOMPARE(parser.GetItem("<b>{%}</b>", second, 3, cursor), "z");
    QCOMPARE(parser.GetItem("<i>{%}</i>", "<i>p</i><i>q</i><i>r</i><i>s</i>", 4, cursor), "s");
}

void tst_RuleParser::longTextFindsEveryPlace()
{
    // A long text is searched several places at a time: the value is found wherever it stands, at the start, across
    // every block boundary, at the very end, and a near miss (first and last character in place) is passed over.
    const RuleParser parser;
    for (int at = 0; at < 40; ++at) {
        for (int tail : {0, 1, 7, 8, 9, 30}) {
            const QString text = QString(at, u'x') + "<a|x|b>" + "<a|v|b>" + QString(tail, u'y');
            QCOMPARE(parser.GetItem("<a|{%}|b>", text, 1), "x");
            // '<a|v{%}>' takes the value from after '<a|v' to the next '>', giving '|b'. '|b>{%}'
            // with n=2 gives the tail of y's, which is empty when tail is 0.
            QCOMPARE(parser.GetItem("<a|v{%}>", text, 1), "|b");
            QCOMPARE(parser.GetItem("|b>{%}", text, 2), QString(tail, u'y'));
        }
    }
}

void tst_RuleParser::roundsGiveWhatGetItemGives_data()
{
    QTest::addColumn<QStringList>("patterns");
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("maxPlaces");

    // Rows with kMaxPlaces use the largest limit. The limits 1 and 12 make the shared index run
    // full at once or part-way, after which the rest must be searched as without it.
    const qsizetype unbounded = RuleRounds::kMaxPlaces;
    const QString table = "<tbody><tr class=\"a\"><td>1</td><td><a href=\"x.de/?L=7\">Nord</a></td><td>3</td></tr>"
                          "<tr class=\"b\"><td>2</td><td><a href=\"x.de/?L=8\">S\u00fcd</a></td><td>1</td></tr>"
                          "<tr class=\"c\"><td>3</td><td>spielfrei</td></tr></tbody>";
    // The league table's four items: two first cuts shared, literals that start alike ("<td>", "<tr", "</td>").
    const QStringList league{"<tr class=\"{*}</td>{*}<td>{%}</td>", "x.de/?L={%}\">", "x.de/?L={*}\">{%}</a>",
                             "<tr class=\"{*}</a></td>{%}</tr>"};
    QTest::newRow("league table") << league << table << unbounded;
    QTest::newRow("league table, places run full at once") << league << table << qsizetype(1);
    QTest::newRow("league table, places run full half-way") << league << table << qsizetype(12);
    // Runs of 'a' let the literal 'aa' match at overlapping places, and the shared search must
    // count them exactly as GetItem does.
    QTest::newRow("overlapping literal") << QStringList{"aa{%}a", "{%}aa", "a{*}aa{%}"} << "aaaaaabaaaaaaa"
                                         << unbounded;
    QTest::newRow("overlapping literal, full") << QStringList{"aa{%}a", "{%}aa"} << "aaaaaabaaaaaaa" << qsizetype(3);
    QTest::newRow("one-character literals") << QStringList{"{%},", ",{%};", ";{%}"} << "a,b;c,d;;e,,f" << unbounded;
    QTest::newRow("literal at the very end") << QStringList{"<b>{%}", "{%}<b>"} << "x<b>y<b>" << unbounded;
    QTest::newRow("empty and whole-text patterns")
        << QStringList{"", "{%}", "{*}x{%}", "x{*}{*}{%}", "{%}{*}{*}", "a{%}{*}"} << "axbxc" << unbounded;
    // Malformed patterns must give the same error text: value returns it as a value, and piece
    // returns it as its error.
    QTest::newRow("malformed patterns") << QStringList{"<td>{%}", "a{%}b{%}", "<td>", "{*}"} << kRows << unbounded;
    // Code units past Latin-1 and up to 0xffff must be searched like any other character.
    QTest::newRow("characters past Latin-1 and above 0x7fff")
        << QStringList{"\u20ac{%}\u8000", "\uffff{%}\u00df"} << "\u20ac1\u8000\uffff2\u00df\u20ac3\u8000" << unbounded;
    QTest::newRow("no text") << league << QString() << unbounded;
    // More first-character pairs than the blocks compare at once: searched one place at a time.
    QStringList many;
    QString letters;
    // Builds 26 patterns from 'Ax{%}Ay' to 'Zx{%}Zy' with matching text, which is repeated three
    // times so that each pattern has three occurrences.
    for (char16_t c = u'A'; c <= u'Z'; ++c) {
        many << QString(QChar(c)) + "x{%}" + QString(QChar(c)) + "y";
        letters += QString(QChar(c)) + "x" + QString::number(int(c)) + QString(QChar(c)) + "y ";
    }
    QTest::newRow("many literals") << many << (letters + letters + letters) << unbounded;
}

void tst_RuleParser::roundsGiveWhatGetItemGives()
{
    // Every item read over one text with the shared index must give, round for round and in any order, exactly
    // what each item gives alone, also when the index runs full and the rest is searched as without it.
    QFETCH(QStringList, patterns);
    QFETCH(QString, text);
    QFETCH(qsizetype, maxPlaces);
    const RuleParser parser;
    RuleRounds rounds(patterns, text, maxPlaces);
    const QList<qint64> order{1, 2, 3, 4, 5, 6, 2, 2, 7, 1, 3, 0, 5, -1, 4, 8};
    for (qint64 n : order) {
        for (qsizetype p = 0; p < patterns.size(); ++p) {
            const QString alone = parser.GetItem(patterns.at(p), text, n);
            QCOMPARE(rounds.value(p, n), alone);
            // piece returns a view into the text for a well-formed pattern, and GetItem's error
            // text as its error otherwise.
            const Result<QStringView> piece = rounds.piece(p, n);
            QCOMPARE(piece.ok() ? piece.value.toString() : piece.error, alone);
        }
    }
}

void tst_RuleParser::roundsFindEveryPlaceOfALongText()
{
    // The shared search looks at several places at a time: values are found across every block boundary and at the
    // very end, and near misses (first two characters in place) are passed over.
    for (int at = 0; at < 24; ++at) {
        for (int tail : {0, 1, 7, 8, 9, 17}) {
            // Each row ends in an unclosed '<a|' and y's, and three rows in a row make the '|b>'
            // and 'y<' matches cross row borders. n up to 8 goes past every occurrence.
            const QString row = QString(at, u'x') + "<a|x|b>" + "<a|v|b>" + "<a|" + QString(tail, u'y');
            const QString text = row + row + row;
            const QStringList patterns{"<a|{%}|b>", "<a|v{%}>", "|b>{%}", "y<{%}|"};
            RuleRounds rounds(patterns, text);
            for (qint64 n = 1; n <= 8; ++n)
                for (qsizetype p = 0; p < patterns.size(); ++p)
                    QCOMPARE(rounds.value(p, n), RuleParser().GetItem(patterns.at(p), text, n));
        }
    }
}

namespace {
// Wraps rule-set XML in the XML declaration and the RuleParser root element.
QString ruleSet(const QString& inner)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?><RuleParser>)" + inner + "</RuleParser>";
}
// entries() holds key and value pairs in table order; keys and values list them separately so that
// the order is checked too.
QStringList keys(const RuleTable& table)
{
    QStringList list;
    for (const auto& entry : table.entries())
        list << entry.first;
    return list;
}
QStringList values(const RuleTable& table)
{
    QStringList list;
    for (const auto& entry : table.entries())
        list << entry.second;
    return list;
}
} // namespace

// The table starts with bezeichnung and url from the Regelsatz attributes, then eingrenzung, then
// one entry per child in document order, even for a child not named Item. The '&amp;' in the url
// comes back as '&'.
void tst_RuleParser::importXml()
{
    const QString xml = ruleSet(R"(<Regelsatz bezeichnung="Test" url="http://x/?a=1&amp;b=2">)"
                                R"(<Item name="eingrenzung" wert="A{%}"/><Item name="Zwei" wert="2{%}"/>)"
                                R"(<Item name="Eins" wert="1{%}"/><Other name="Drei" wert="3{%}"/></Regelsatz>)");
    const Result<RuleTable> read = RuleParser().ImportXML(xml);
    QVERIFY(read.ok());
    const RuleTable& table = read.value;
    QCOMPARE(read.error, QString());
    QCOMPARE(keys(table), QStringList({"bezeichnung", "url", "eingrenzung", "Zwei", "Eins", "Drei"}));
    QCOMPARE(values(table), QStringList({"Test", "http://x/?a=1&b=2", "A{%}", "2{%}", "1{%}", "3{%}"}));
    QCOMPARE(table.value("Eins"), "1{%}");
    // items() holds the three entries after the fixed keys; eingrenzung is not among them.
    QCOMPARE(table.items().size(), 3);
}

// The expectations treat the first child as the narrowing item whatever its name. Here the bare
// '<Item/>' fills eingrenzung with '', a missing name becomes the key '' and a missing wert
// becomes the value ''.
void tst_RuleParser::importXmlMissingAttributes()
{
    const Result<RuleTable> read =
        RuleParser().ImportXML(ruleSet(R"(<Regelsatz><Item/><Item wert="x{%}"/><Item name="n"/></Regelsatz>)"));
    QVERIFY(read.ok());
    const RuleTable& table = read.value;
    QCOMPARE(keys(table), QStringList({"bezeichnung", "url", "eingrenzung", "", "n"}));
    QCOMPARE(values(table), QStringList({"", "", "", "x{%}", ""}));
}

// Entities in wert are decoded once, so '&amp;nbsp;' stays the text '&nbsp;'.
void tst_RuleParser::importXmlEscapedPatterns()
{
    const Result<RuleTable> read = RuleParser().ImportXML(
        ruleSet(R"(<Regelsatz bezeichnung="E"><Item name="eingrenzung" wert=""/>)"
                R"(<Item name="Link" wert="&lt;a href=&quot;?id={%}&quot;&gt;&amp;nbsp;"/></Regelsatz>)"));
    QVERIFY(read.ok());
    const RuleTable& table = read.value;
    QCOMPARE(table.value("Link"), R"(<a href="?id={%}">&nbsp;)");
}

// Only the first Regelsatz is read: its unnamed first item fills eingrenzung, 'i' follows, and
// none of set B's entries appear.
void tst_RuleParser::importXmlIgnoresSecondRuleSet()
{
    const Result<RuleTable> read = RuleParser().ImportXML(
        ruleSet(R"(<Regelsatz bezeichnung="A"><Item wert="a{%}"/><Item name="i" wert="1{%}"/></Regelsatz>)"
                R"(<Regelsatz bezeichnung="B"><Item wert="b{%}"/><Item name="j" wert="2{%}"/></Regelsatz>)"));
    QVERIFY(read.ok());
    const RuleTable& table = read.value;
    QCOMPARE(keys(table), QStringList({"bezeichnung", "url", "eingrenzung", "i"}));
    QCOMPARE(table.value("bezeichnung"), "A");
}

// Rule sets with at most the narrowing item still give exactly the three fixed keys and no items.
void tst_RuleParser::importXmlShortRuleSets_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("eingrenzung");
    QTest::newRow("only the narrowing item")
        << ruleSet(R"(<Regelsatz><Item name="eingrenzung" wert="n{%}"/></Regelsatz>)") << "n{%}";
    QTest::newRow("no item at all") << ruleSet("<Regelsatz/>") << "";
    // An Item nested inside an Item is skipped; only direct children of Regelsatz are read.
    QTest::newRow("grandchildren are no items")
        << ruleSet(R"(<Regelsatz><Item wert="n{%}"><Item name="deep" wert="d{%}"/></Item></Regelsatz>)") << "n{%}";
}

void tst_RuleParser::importXmlShortRuleSets()
{
    QFETCH(QString, xml);
    QFETCH(QString, eingrenzung);
    const Result<RuleTable> read = RuleParser().ImportXML(xml);
    QVERIFY(read.ok());
    const RuleTable& table = read.value;
    QCOMPARE(table.size(), 3);
    QCOMPARE(table.value("eingrenzung"), eingrenzung);
    QVERIFY(table.items().isEmpty());
}

// Syntax errors return the XML reader's message unchanged; well-formed XML without a Regelsatz
// gives 'Regelsatz fehlt'.
void tst_RuleParser::importXmlErrors_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("error");
    QTest::newRow("empty text") << ""
                                << "Premature end of document.";
    // chopped(13) removes the closing '</RuleParser>', which is 13 characters, leaving both
    // Regelsatz and the root open.
    QTest::newRow("unclosed") << ruleSet("<Regelsatz>").chopped(13) << "Premature end of document.";
    QTest::newRow("mismatched tag") << "<RuleParser><Regelsatz></RuleParser>"
                                    << "Opening and ending tag mismatch.";
    QTest::newRow("bare ampersand") << R"(<RuleParser><Regelsatz url="a&b"/></RuleParser>)"
                                    << "Expected ';', but got '\"'.";
    QTest::newRow("no rule set") << ruleSet("") << "Regelsatz fehlt";
    QTest::newRow("root only") << "<RuleParser/>"
                               << "Regelsatz fehlt";
}

void tst_RuleParser::importXmlErrors()
{
    QFETCH(QString, xml);
    QFETCH(QString, error);
    const Result<RuleTable> read = RuleParser().ImportXML(xml);
    QVERIFY(!read.ok());
    QCOMPARE(read.error, error);
}

QTEST_GUILESS_MAIN(tst_RuleParser)
#include "tst_ruleparser.moc"
