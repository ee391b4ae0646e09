// Which row of a league table is the team's: by the key every row's link carries, by the name where no row carries
// the team's key, and the row proposed to the user where neither tells. The rows are those that went wrong by
// likeness: a rival of the town sharing a word with the short name, a club against its own second team, a club
// written by its initials, a combined club cut short, and a real Handball4All league's short and long names.
#include "import/OwnTableRow.h"
#include "import/PortalAddress.h"

#include <QtTest>

namespace {

// The table's rows, each with a key of its own ("k0", "k1" ...).
QList<OwnTableRow::Row> tableOf(const QStringList& names)
{
    QList<OwnTableRow::Row> rows;
    for (qsizetype i = 0; i < names.size(); ++i)
        rows.append({names.at(i), "k" + QString::number(i)});
    return rows;
}

QString nameAt(const QStringList& names, qsizetype row)
{
    return row < 0 ? QString() : names.at(row);
}

// A real Handball4All league: the game list's short names and the table's long ones.
const QList<QPair<QString, QString>> kRealLeague = {
    {"H2Ku Herrenb.", "SG H2Ku Herrenberg"},        {"SG Könd/Tening", "SG Köndringen/Teningen"},
    {"SG PF/Eutingen", "SG Pforzheim/Eutingen"},    {"TV N'hausen/E.", "TV 1893 Neuhausen/E."},
    {"NSU Neckarsulm", "Neckarsulmer Sport-Union"}, {"TSV Zizishaus.", "TSV Zizishausen"},
    {"TB Neckarstein 2", "TB Neckarsteinach 2"},    {"TSV Rot-Malsch 4", "TSV Rot-Malsch 4"},
    {"TSV Germania Malsch", "TSV Germania Malsch"}, {"SV Langensteinbach", "SV Langensteinbach"}};

} // namespace

class TestOwnTableRow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ownRow_data();
    void ownRow();
    void teamKey_data();
    void teamKey();
};

void TestOwnTableRow::ownRow_data()
{
    QTest::addColumn<QString>("own");        // the team as its game list writes it
    QTest::addColumn<QStringList>("listed"); // the game list's teams, the own one among them
    QTest::addColumn<QStringList>("table");  // the table's names, in table order
    QTest::addColumn<int>("keyed");          // the row that carries the team's key
    QTest::addColumn<QString>("byName");     // the row the names find where no row carries the key; "" none
    QTest::addColumn<QString>("proposed");   // the row proposed then; "" none

    const auto row = [](const char* name, const QString& own, const QStringList& listed, const QStringList& table,
                        int keyed, const QString& byName, const QString& proposed) {
        QTest::newRow(name) << own << listed << table << keyed << byName << proposed;
    };
    row("a rival of the town sharing a word with the short name", "HSG Weinsberg/Obersulm",
        {"HSG Weinsberg/Obersulm", "TSV Weinsberg", "SG Ost"}, {"TSV Weinsberg", "HSG Weinsberg", "SG Ost"}, 1, "",
        "HSG Weinsberg");
    row("the town's club by its initials beside a TSG of the town", "GSU Gießen",
        {"DJK Zülpich", "DJK Zülpich 2", "TSG Gießen", "GSU Gießen", "SG Hö/Gi"},
        {"TSG Gießen", "DJK Zülpich", "Gießener Sport-Union", "SG Höchberg/Gießen", "DJK Zülpich II"}, 2, "",
        "Gießener Sport-Union");
    row("initials of a real club beside another club of its town", "NSU Neckarsulm",
        {"NSU Neckarsulm", "TSV Neckarsulm", "SG Ost"}, {"TSV Neckarsulm", "Neckarsulmer Sport-Union", "SG Ost"}, 1, "",
        "Neckarsulmer Sport-Union");
    row("a club's second team against its first", "TSV Weinsberg 2", {"TSV Weinsberg", "TSV Weinsberg 2", "SG Ost"},
        {"TSV Weinsberg", "TSV Weinsberg II", "SG Ost"}, 1, "", "TSV Weinsberg II");
    row("the first team against its second, the second ranked first", "TSV Weinsberg",
        {"TSV Weinsberg", "TSV Weinsberg 2", "SG Ost"}, {"TSV Weinsberg II", "SG Ost", "TSV Weinsberg"}, 2,
        "TSV Weinsberg", "");
    row("the first team's name held by its second team's row only", "TSV Weinsberg",
        {"TSV Weinsberg", "TSV Weinsberg 2", "SG Ost"}, {"TSV Weinsberg II", "SG Ost", "TSV Weinsberg e.V."}, 2,
        "TSV Weinsberg e.V.", "");
    row("the second team in Roman numerals of the stand-in", "DJK Zülpich 2",
        {"DJK Zülpich", "DJK Zülpich 2", "TSG Gießen", "GSU Gießen", "SG Hö/Gi"},
        {"TSG Gießen", "DJK Zülpich", "Gießener Sport-Union", "SG Höchberg/Gießen", "DJK Zülpich II"}, 4, "",
        "DJK Zülpich II");
    row("a combined club cut short, its SG held by a TSG of its town", "SG Hö/Gi",
        {"DJK Zülpich", "DJK Zülpich 2", "TSG Gießen", "GSU Gießen", "SG Hö/Gi"},
        {"TSG Gießen", "DJK Zülpich", "Gießener Sport-Union", "SG Höchberg/Gießen", "DJK Zülpich II"}, 3, "",
        "SG Höchberg/Gießen");
    row("a combined club of two towns cut short", "HSG Bück/Mühl", {"HSG Bück/Mühl", "TSV Bückeburg", "SG Ost"},
        {"TSV Bückeburg", "SG Ost", "HSG Bückeburg/Mühlheim"}, 2, "", "HSG Bückeburg/Mühlheim");
    row("the table cuts the team short", "TV Nord", {"TV Nord", "HSG Nordheim", "SG Ost"},
        {"HSG Nordheim", "TV N.", "SG Ost"}, 1, "", "TV N.");
    row("no row fits clearly", "TV Nord", {"TV Nord", "HSG Nordheim", "SG Ost"},
        {"HSG Nordheim", "SG Ost", "Turnerschaft Süd"}, 2, "", "");
    row("only other teams' rows", "TV Nord", {"TV Nord", "HSG Nordheim", "SG Ost"}, {"HSG Nordheim", "SG Ost"}, -1, "",
        "");
    QStringList listed;
    QStringList table;
    for (const auto& [shortName, longName] : kRealLeague) {
        listed.append(shortName);
        table.append(longName);
    }
    for (qsizetype team = 0; team < kRealLeague.size(); ++team) {
        const auto& [shortName, longName] = kRealLeague.at(team);
        const bool same = shortName == longName;
        QTest::newRow(qPrintable("real league: " + shortName))
            << shortName << listed << table << int(team) << (same ? longName : QString())
            << (same ? QString() : longName);
    }
}

// The row that carries the team's key is its row, whatever the names; without it the names decide, and the
// proposal is the row that fits clearly and that no other team of the game list stands for. A proposal never names
// another team of the list, and such a row is refused as the team's.
void TestOwnTableRow::ownRow()
{
    QFETCH(QString, own);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, table);
    QFETCH(int, keyed);
    QFETCH(QString, byName);
    QFETCH(QString, proposed);
    const QList<OwnTableRow::Row> rows = tableOf(table);

    const OwnTableRow::Pick byKey = OwnTableRow::find(rows, "k" + QString::number(keyed), "", own, listed);
    QCOMPARE(byKey.row, qsizetype(keyed));
    QCOMPARE(byKey.by, keyed < 0 ? (byName.isEmpty() ? OwnTableRow::Found::None : OwnTableRow::Found::ByName)
                                 : OwnTableRow::Found::ByKey);

    // Without the team's own row the table holds other teams' rows only: none is proposed.
    if (keyed >= 0) {
        QList<OwnTableRow::Row> others = rows;
        others.removeAt(keyed);
        const qsizetype wrong = OwnTableRow::guess(others, own, listed);
        QVERIFY2(wrong < 0, qPrintable(others.value(wrong).name));
    }

    // The row chosen before, by its name, where no row carries the key.
    if (keyed >= 0)
        QCOMPARE(OwnTableRow::find(rows, "", table.at(keyed), own, listed).row, qsizetype(keyed));

    // No row carries the key (a table without links, or a key the table does not hold).
    const OwnTableRow::Pick named = OwnTableRow::find(rows, "", "", own, listed);
    QCOMPARE(nameAt(table, named.row), byName);
    QCOMPARE(named.by, byName.isEmpty() ? OwnTableRow::Found::None : OwnTableRow::Found::ByName);
    if (!byName.isEmpty())
        return;
    const qsizetype guessed = OwnTableRow::guess(rows, own, listed);
    QCOMPARE(nameAt(table, guessed), proposed);
    if (guessed >= 0)
        QVERIFY(!OwnTableRow::namesOpponent(table.at(guessed), own, listed));
    // Every row another team of the list bears is refused as a choice; the team's own row is taken.
    for (const QString& name : table) {
        const bool other = listed.contains(name) && name != own;
        if (other)
            QVERIFY2(OwnTableRow::namesOpponent(name, own, listed), qPrintable(name));
        if (name == proposed)
            QVERIFY2(!OwnTableRow::namesOpponent(name, own, listed), qPrintable(name));
    }
}

void TestOwnTableRow::teamKey_data()
{
    QTest::addColumn<Portal>("portal");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");

    QTest::newRow("Handball4All typed address")
        << Portal::H4a << "https://spo.handball4all.de/Spielbetrieb/index.php?orgGrpID=56&score=104321&teamID=581003"
        << "581003";
    QTest::newRow("Handball4All table link") << Portal::H4a << "56&score=104321&teamID=581003"
                                             << "581003";
    QTest::newRow("Handball4All link with entities") << Portal::H4a << "56&amp;score=1&amp;teamID=7&amp;all=1"
                                                     << "7";
    QTest::newRow("Handball4All without a team") << Portal::H4a << "56&score=104321"
                                                 << "";
    QTest::newRow("SIS-Handball typed address")
        << Portal::Sis
        << "https://www.sis-handball.de/Default.aspx?view=Mannschaft&Liga=001519505501509501000000000000000003101"
        << "001519505501509501000000000000000003101";
    QTest::newRow("SIS-Handball stored key or row link") << Portal::Sis << "001519505501509501000000000000000003101"
                                                         << "001519505501509501000000000000000003101";
    QTest::newRow("nuLiga") << Portal::Nuliga
                            << "https://hnr-handball.liga.nu/cgi-bin/WebObjects/nuLigaHBDE.woa/wa/"
                               "teamPortrait?teamtable=1700001&pageState=vorrunde"
                            << "1700001";
    QTest::newRow("no portal") << Portal::None << "teamID=7"
                               << "";
}

void TestOwnTableRow::teamKey()
{
    QFETCH(Portal, portal);
    QFETCH(QString, text);
    QFETCH(QString, key);
    QCOMPARE(PortalAddress::teamKey(portal, text), key);
}

QTEST_GUILESS_MAIN(TestOwnTableRow)
#include "tst_owntablerow.moc"
