// The rounds of the rule engine over a generated team page of 50 and 500 game rows (about 100 KB and 1 MB). The
// extraction must grow linearly with the page: compare the two sizes' MB/s. The variant without a cursor finds the
// n-th occurrence from the start of the text in every round, which grows quadratically; it is kept for contrast.
// Then every built-in rule set on a 1 MB page of the stand-in.
#include "core/Http.h"
#include "import/PageCharset.h"
#include "import/PageReader.h"
#include "import/PortalAddress.h"
#include "import/RuleParser.h"
#include "import/RuleSets.h"
#include "support/PortalSim.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QHash>

namespace {

QString teamPage(int rows)
{
    // About 2 KB per row, laid out as the SIS-Handball team page's game list.
    const QString filler = QString(1700, u'x');
    QString page = R"(<html><body><h2 id="ligen">Letzte Spiele</h2><table><tbody>)";
    for (int i = 0; i < rows; ++i) {
        const QString n = QString::number(i);
        page += R"(<tr><td class="d">)" + filler +
                R"(</td><td><a href="http://www.sis-handball.de:80/default.aspx?)"
                R"(view=Mannschaft&Liga=00)" +
                n + R"(">Heim )" + n +
                R"(</a></td><td><a href="http://www.sis-handball.de)"
                R"(:80/default.aspx?view=Mannschaft&Liga=01)" +
                n + R"(">Gast )" + n +
                R"(</a></td><td><a href=")"
                R"(http://liveticker.sis-handball.org/game/show/)" +
                n + R"(" target="_blank">Ticker</a></td></tr>)";
    }
    return page + "</tbody></table></body></html>";
}

QString tablePage(int rows)
{
    // About 2 KB per row, laid out as the SIS-Handball league table.
    const QString filler = QString(1750, u'x');
    QString page = R"(<html><body><h2 id="ligen">Tabelle</h2><table><tbody>)";
    for (int i = 0; i < rows; ++i) {
        const QString n = QString::number(i);
        page += R"(<tr class="r"><td class="d">)" + filler + R"(</td><td>)" + n +
                R"(</td><td><a href="http://)"
                R"(www.sis-handball.de:80/default.aspx?view=Mannschaft&Liga=00)" +
                n + R"(">Verein )" + n +
                R"(</a></td><td>30</td><td>20/5/5</td><td>800:700</td><td>100</td><td>45:15</td></tr>)";
    }
    return page + "</tbody></table></body></html>";
}

// The rule set over the page, timed, with the page's size and the lines the RawData holds.
void applyRules(benchmark::State& state, const QString& rules, const QString& page)
{
    PageReader reader(Portal::Sis);
    qsizetype lines = 0;
    for (auto _ : state) {
        const QString raw = reader.applyRules(rules, page).value;
        lines = raw.count(u'\n');
        benchmark::DoNotOptimize(raw);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * page.size());
    state.counters["page_KB"] = double(page.size()) / 1024.0;
    state.counters["lines"] = double(lines);
}

void applyRules(benchmark::State& state, const char* ruleSet, QString (*makePage)(int))
{
    applyRules(state, RuleSets::text(QString::fromLatin1(ruleSet)), makePage(int(state.range(0))));
}

// One item per round: the game keys of the team page.
void BM_LinkLiveticker(benchmark::State& state)
{
    applyRules(state, "SISrpXMLLinkLiveticker", teamPage);
}
// Four items per round: the rows of the league table.
void BM_Tabelle(benchmark::State& state)
{
    applyRules(state, "SISrpXMLTabelle", tablePage);
}

// The same league table read by its first item alone: against BM_Tabelle on the same page it shows what the three
// further items of a round cost when the page is searched once for all of them.
void BM_TabelleOneItem(benchmark::State& state)
{
    const QString page = tablePage(int(state.range(0)));
    QString rules = RuleSets::text(QStringLiteral("SISrpXMLTabelle"));
    // Keep the narrowing and the first item ("Platz"); drop the others.
    const qsizetype second = rules.indexOf(QStringLiteral("<Item name=\"LinkMannschaft\""));
    const qsizetype end = rules.indexOf(QStringLiteral("</Regelsatz>"));
    rules.remove(second, end - second);
    applyRules(state, rules, page);
}

void BM_RoundsWithoutCursor(benchmark::State& state)
{
    const QString page = teamPage(int(state.range(0)));
    const QString pattern = "href=\"http://liveticker.sis-handball.org/game/show/{%}\" target=";
    const RuleParser parser;
    for (auto _ : state) {
        qint64 round = 1;
        while (!parser.GetItem(pattern, page, round).isEmpty())
            ++round;
        benchmark::DoNotOptimize(round);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * page.size());
}

// The documents of the stand-in (a league of 600 games per team), one per kind of page a rule set reads, each
// brought to 1 MB by a comment in front of it where it is shorter: the narrowing searches past it, the items then
// read the real rows.
class StandInPages
{
public:
    StandInPages()
    {
        const PortalSim sim({QStringLiteral("--games"), QStringLiteral("600")});
        // Without the pages every built-in rule set would be timed on nothing.
        if (!sim.isRunning())
            qFatal("bench_rules: the stand-in did not start");
        const QString sisTeam = QStringLiteral(
            "https://www.sis-handball.de/Default.aspx?view=Mannschaft&Liga=001519505501509501000000000000000003100");
        const QString h4aTeam =
            QStringLiteral("https://spo.handball4all.de/Spielbetrieb/index.php?orgGrpID=56&score=104321&teamID=581000");
        const QString nuTeam =
            QStringLiteral("https://hnr-handball.liga.nu/cgi-bin/WebObjects/nuLigaHBDE.woa/wa/"
                           "teamPortrait?teamtable=1700000&pageState=vorrunde&championship=HNR2425&group=301234");
        m_pages.insert(QStringLiteral("SIS team"), fetch(sisTeam));
        m_pages.insert(QStringLiteral("SIS table"),
                       fetch(QStringLiteral("http://www.sis-handball.de/default.aspx?view=Tabelle&Liga="
                                            "001519505501509501000000000000000003000")));
        m_pages.insert(QStringLiteral("SIS report"),
                       fetch(PortalAddress::reportRequest(
                           Portal::Sis, QStringLiteral("001519505501509501000000000000002200001"), {})));
        m_pages.insert(QStringLiteral("H4A team"), fetch(h4aTeam));
        m_pages.insert(QStringLiteral("H4A report"),
                       fetch(PortalAddress::reportRequest(Portal::H4a, QStringLiteral("3300001"), {})));
        m_pages.insert(QStringLiteral("NU team"), fetch(nuTeam));
        m_pages.insert(QStringLiteral("NU report"),
                       fetch(PortalAddress::reportRequest(Portal::Nuliga, QStringLiteral("7400001"),
                                                          QStringLiteral("https://hnr-handball."))));
    }

    // The page a built-in rule set reads, by its name.
    QString pageFor(const QString& ruleSet) const
    {
        const QString portal = ruleSet.startsWith(QStringLiteral("SIS"))   ? QStringLiteral("SIS")
                               : ruleSet.startsWith(QStringLiteral("H4A")) ? QStringLiteral("H4A")
                                                                           : QStringLiteral("NU");
        QString kind = QStringLiteral(" team");
        if (ruleSet.contains(QStringLiteral("Liveticker")) && !ruleSet.endsWith(QStringLiteral("LinkLiveticker")))
            kind = QStringLiteral(" report");
        else if (portal == QStringLiteral("SIS") &&
                 (ruleSet.endsWith(QStringLiteral("Tabelle")) || ruleSet.endsWith(QStringLiteral("LigaSaison")) ||
                  ruleSet.endsWith(QStringLiteral("Mannschaften"))))
            kind = QStringLiteral(" table");
        return m_pages.value(portal + kind);
    }

private:
    static QString fetch(const QString& address)
    {
        const Http::Answer r = Http::get(QUrl(address));
        QString page = PageCharset::decode(r.body, r.contentType);
        constexpr qsizetype kSize = 1024 * 1024;
        if (page.size() < kSize)
            page = QStringLiteral("<!-- ") + QString(kSize - page.size(), u'x') + QStringLiteral(" -->") + page;
        return page;
    }

    QHash<QString, QString> m_pages;
};

const StandInPages& standInPages()
{
    static const StandInPages pages;
    return pages;
}

void BM_BuiltInRuleSet(benchmark::State& state, const QString& name)
{
    applyRules(state, RuleSets::text(name), standInPages().pageFor(name));
}

} // namespace

BENCHMARK(BM_LinkLiveticker)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tabelle)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TabelleOneItem)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoundsWithoutCursor)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    for (const QString& name : RuleSets::names())
        benchmark::RegisterBenchmark(("BM_BuiltInRuleSet/" + name.toStdString()).c_str(), BM_BuiltInRuleSet, name)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
