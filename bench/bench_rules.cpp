// The rounds of the rule engine over a generated team page of 50 and 500 game rows (about 100 KB and 1 MB). The
// extraction must grow linearly with the page: compare the two sizes' MB/s. The variant without a cursor finds the
// n-th occurrence from the start of the text in every round, which grows quadratically; it is kept for contrast.
#include "import/PageReader.h"
#include "import/RuleParser.h"
#include "import/RuleSets.h"

#include <benchmark/benchmark.h>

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

void applyRules(benchmark::State& state, const char* ruleSet, QString (*makePage)(int))
{
    const QString page = makePage(int(state.range(0)));
    const QString rules = RuleSets::text(QString::fromLatin1(ruleSet));
    PageReader reader(1);
    qsizetype lines = 0;
    for (auto _ : state) {
        const QString raw = reader.applyRules(rules, page);
        lines = raw.count(u'\n');
        benchmark::DoNotOptimize(raw);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * page.size());
    state.counters["page_KB"] = double(page.size()) / 1024.0;
    state.counters["lines"] = double(lines);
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

} // namespace

BENCHMARK(BM_LinkLiveticker)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tabelle)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoundsWithoutCursor)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
