#include "import/PageReader.h"

#include "import/PageCharset.h"
#include "import/RuleParser.h"
#include "import/RuleSets.h"

#include <QHash>
#include <QUrl>

#include <vector>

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

bool PageReader::readRules(const QString& rules, RuleTable& table)
{
    QString error;
    if (RuleParser().ImportXML(rules, table, error))
        return true;
    ErrorMsg = QStringLiteral("FEHLER: XML error: ") + error;
    return false;
}

QString PageReader::fetchPage(const QString& rules, const QString& address)
{
    m_stoppedByBound = false;
    m_lastStatus = 0;
    RuleTable table;
    if (!readRules(rules, table))
        return {};
    // A typed address may carry blanks or line ends; the caller's text stays as it was.
    QString target = RuleParser::trimmed(address);
    if (target.isEmpty())
        target = RuleParser::trimmed(table.value(QStringLiteral("url")));

    // TLS whenever "https://" stands anywhere in the address, plain HTTP otherwise.
    QUrl url(target, QUrl::TolerantMode);
    url.setScheme(target.contains(QStringLiteral("https://")) ? QStringLiteral("https") : QStringLiteral("http"));

    const Http::Result result = target.isEmpty() || !url.isValid() || url.host().isEmpty()
                                    ? Http::Result()
                                    : Http::get(url, Http::kDefaultTimeoutMs, m_cancel);
    if (result.tooLarge) {
        ErrorMsg = errorPageTooLarge();
        m_stoppedByBound = true;
        return {};
    }
    m_lastStatus = result.status;
    // A body cut short counts as no page: half a page would silently give fewer games.
    const QString page = result.complete ? PageCharset::decode(result.body, result.contentType) : QString();
    if (page.isEmpty()) {
        ErrorMsg = errorNoPage();
        return {};
    }
    return page;
}

QString PageReader::applyRules(const QString& rules, const QString& page)
{
    m_stoppedByBound = false;
    RuleTable table;
    if (!readRules(rules, table))
        return {};
    const RuleParser parser;
    const QString area = parser.GetItem(table.value(QStringLiteral("eingrenzung")), page, 1);
    if (area.startsWith(QStringLiteral("FEHLER:"))) {
        ErrorMsg = area;
        return {};
    }
    if (area.isEmpty()) {
        ErrorMsg = QStringLiteral("FEHLER: Leeres Ergebnis. Konnte Suchbereich nicht eingrenzen!");
        return {};
    }
    const QList<RuleTable::Entry> items = table.items();
    if (items.isEmpty())
        return {};

    // One cursor per item: each round continues where the item's previous occurrence ended. Items that cut at the
    // same literal in the same way share one, so the area is searched for that literal once per round, not once per
    // item.
    std::vector<RuleParser::Cursor> cursors(size_t(items.size()));
    std::vector<size_t> cursorOf(size_t(items.size()));
    {
        QHash<QString, size_t> byKey;
        for (qsizetype p = 0; p < items.size(); ++p) {
            const QString key = RuleParser::cursorKey(items.at(p).second);
            cursorOf[size_t(p)] = key.isEmpty() ? size_t(p) : byKey.value(key, size_t(p));
            if (!key.isEmpty() && !byKey.contains(key))
                byKey.insert(key, size_t(p));
        }
    }
    QString result;
    for (qint64 round = 1;; ++round) {
        if (!result.isEmpty())
            result += QStringLiteral("---\n");
        bool last = false;
        for (qsizetype p = 0; p < items.size(); ++p) {
            const QString value = parser.GetItem(items.at(p).second, area, round, cursors[cursorOf[size_t(p)]]);
            if (value.isEmpty()) {
                last = true;
                continue;
            }
            if (value.contains(QStringLiteral("FEHLER:"))) {
                ErrorMsg = QStringLiteral("FEHLER: Item ") + QString::number(round) + QStringLiteral(", Regel Nr. ") +
                           QString::number(p + 1) + QStringLiteral(": ") + value;
                return {};
            }
            if (result.size() + items.at(p).first.size() + value.size() + 3 > kMaxResultChars) {
                ErrorMsg = errorResultTooLarge();
                m_stoppedByBound = true;
                return {};
            }
            result += items.at(p).first + QStringLiteral(": ") + value + u'\n';
        }
        if (last)
            return result;
        // A rule set whose items never come back empty (whole-text patterns, say) would otherwise run forever.
        if (round >= kMaxRounds) {
            ErrorMsg = errorEndless();
            m_stoppedByBound = true;
            return {};
        }
    }
}

QString PageReader::rpParse(const QString& rules, const QString& address)
{
    const QString page = fetchPage(rules, address);
    if (page.isEmpty())
        return {};
    return applyRules(rules, page);
}

QString PageReader::GetRawData(const QString& kind, const QString& address)
{
    const QString rules = RuleSets::forPortal(m_portal, kind);
    if (rules.isEmpty())
        return {};
    return RuleParser::trimmed(rpParse(rules, address));
}
