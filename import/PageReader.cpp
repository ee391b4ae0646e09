#include "import/PageReader.h"

#include "import/PageCharset.h"
#include "import/RuleParser.h"
#include "import/RuleRounds.h"
#include "import/RuleSets.h"

#include <QStringBuilder>
#include <QUrl>

namespace {

// The rule set's table, or the failure's text of a rule set that cannot be read.
Result<RuleTable> readRules(const QString& rules)
{
    Result<RuleTable> table = RuleParser().ImportXML(rules);
    if (!table.ok())
        table.error = QStringLiteral("FEHLER: XML error: ") + table.error;
    return table;
}

} // namespace

PageReader::PageReader(Portal portal) : m_portal(portal) {}

PageReader::PageReader(const MannschaftObj& team) : m_portal(team.portal()) {}

QString PageReader::errorNoPage()
{
    return QStringLiteral("Fehler: Kann Quelltext der Seite nicht laden! Bist Du online?");
}

QString PageReader::errorPageTooLarge()
{
    return QStringLiteral("FEHLER: Seite zu gro\u00df (mehr als 10 MB)");
}

QString PageReader::errorEndless()
{
    return QStringLiteral("FEHLER: Regelsatz endet nicht (mehr als 1000 Durchl\u00e4ufe)");
}

QString PageReader::errorResultTooLarge()
{
    return QStringLiteral("FEHLER: Regelsatz liefert zu viel (mehr als 10 Mio. Zeichen)");
}

Result<PageReader::Body> PageReader::fetchBytes(const QUrl& url, Answers answers) const
{
    return checkAnswer(url.isValid() && !url.host().isEmpty() ? Http::get(url, Http::kDefaultTimeoutMs, m_cancel)
                                                              : Http::Answer(),
                       answers);
}

Result<PageReader::Body> PageReader::checkAnswer(const Http::Answer& answer, Answers answers)
{
    if (answer.tooLarge)
        return Failed{errorPageTooLarge(), Failure::Bound};
    // Said as what it is: the page may be someone else's, and "Bist Du online?" would send the user looking elsewhere.
    if (!answer.certificateRejected.isEmpty())
        return Failed{Http::certificateMessage(answer.certificateRejected), Failure::Certificate};
    // A body cut short counts as no page: half a page would silently give fewer games.
    if (!answer.complete || answer.body.isEmpty() || (answers == Answers::SuccessOnly && answer.status >= 400))
        return Failed{errorNoPage(), answer.timedOut ? Failure::TimedOut : Failure::Said};
    return {{answer.body, answer.contentType}};
}

Result<QString> PageReader::fetchPage(const QString& rules, const QString& address, Answers answers) const
{
    const Result<RuleTable> read = readRules(rules);
    if (!read.ok())
        return Failed::of(read);
    const RuleTable& table = read.value;
    // A typed address may carry blanks or line ends; the caller's text stays as it was.
    QString target = RuleParser::trimmed(address);
    if (target.isEmpty())
        target = RuleParser::trimmed(table.value(QStringLiteral("url")));

    // TLS whenever "https://" stands anywhere in the address, plain HTTP otherwise.
    QUrl url(target, QUrl::TolerantMode);
    url.setScheme(target.contains(QStringLiteral("https://")) ? QStringLiteral("https") : QStringLiteral("http"));

    // An empty address has no host: fetchBytes sends nothing for it and gives errorNoPage.
    const Result<Body> fetched = fetchBytes(url, answers);
    if (!fetched.ok())
        return Failed::of(fetched);
    QString page = PageCharset::decode(fetched.value.bytes, fetched.value.contentType);
    if (page.isEmpty())
        return Failed{errorNoPage()};
    return {std::move(page)};
}

Result<QString> PageReader::applyRules(const QString& rules, const QString& page) const
{
    const Result<RuleTable> read = readRules(rules);
    if (!read.ok())
        return Failed::of(read);
    const RuleTable& table = read.value;
    const Result<QStringView> narrowed = RuleParser().narrowed(table.value(QStringLiteral("eingrenzung")), page);
    if (!narrowed.ok())
        return Failed::of(narrowed);
    const QStringView area = narrowed.value;
    // A page whose area itself begins with the error prefix is taken for an error, as every value with it is.
    if (area.startsWith(QStringLiteral("FEHLER:")))
        return Failed{area.toString()};
    if (area.isEmpty())
        return Failed{QStringLiteral("FEHLER: Leeres Ergebnis. Konnte Suchbereich nicht eingrenzen!")};
    const QList<RuleTable::Entry> items = table.items();
    if (items.isEmpty())
        return {};

    QStringList patterns;
    for (const RuleTable::Entry& item : items)
        patterns.append(item.second);
    RuleRounds rounds(patterns, area);
    QString result;
    for (qint64 round = 1;; ++round) {
        if (!result.isEmpty())
            result += QLatin1String("---\n");
        bool last = false;
        for (qsizetype p = 0; p < items.size(); ++p) {
            const Result<QStringView> piece = rounds.piece(p, round);
            const QStringView value = piece.value;
            if (piece.ok() && value.isEmpty()) {
                last = true;
                continue;
            }
            // A value of the page itself that carries the error prefix counts as an error too.
            if (!piece.ok() || value.contains(QLatin1String("FEHLER:"))) {
                return Failed{QStringLiteral("FEHLER: Item ") + QString::number(round) +
                              QStringLiteral(", Regel Nr. ") + QString::number(p + 1) + QStringLiteral(": ") +
                              (piece.ok() ? value.toString() : piece.error)};
            }
            if (result.size() + items.at(p).first.size() + value.size() + 3 > kMaxResultChars)
                return Failed{errorResultTooLarge(), Failure::Bound};
            result += items.at(p).first % QLatin1String(": ") % value % u'\n';
        }
        if (last)
            return {result};
        // A rule set whose items never come back empty (whole-text patterns, say) would otherwise run forever.
        if (round >= kMaxRounds)
            return Failed{errorEndless(), Failure::Bound};
    }
}

Result<QString> PageReader::rpParse(const QString& rules, const QString& address) const
{
    const Result<QString> page = fetchPage(rules, address);
    if (!page.ok())
        return page;
    return applyRules(rules, page.value);
}

Result<QString> PageReader::GetRawData(const QString& kind, const QString& address) const
{
    const QString rules = RuleSets::forPortal(m_portal, kind);
    if (rules.isEmpty())
        return {};
    Result<QString> raw = rpParse(rules, address);
    raw.value = RuleParser::trimmed(raw.value);
    return raw;
}
