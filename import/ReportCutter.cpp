#include "import/ReportCutter.h"

#include "import/RawData.h"

QString reportKindName(ReportKind kind)
{
    switch (kind) {
    case ReportKind::SpielTeams:
        return QStringLiteral("SpielTeams");
    case ReportKind::SpielErgebnis:
        return QStringLiteral("SpielErgebnis");
    case ReportKind::SpielerHeim:
        return QStringLiteral("SpielerHeim");
    case ReportKind::SpielerGast:
        return QStringLiteral("SpielerGast");
    }
    return QString();
}

namespace ReportCutter {

namespace {

const QChar lineFeed = u'\n';

QString teamsFailure(const QString& address)
{
    return QStringLiteral("Hoppla: Fehler beim Parsen von ") + address;
}

ReportCut teams(Portal portal, const QString& raw, const QString& address, bool engineWroteError)
{
    ReportCut result;
    if (raw.isEmpty()) {
        result.finish = true;
        // The engine's own text stands when it wrote one; a page on which nothing was found gets the address.
        if (!engineWroteError)
            result.error = teamsFailure(address);
        return result;
    }
    if (portal == Portal::Sis) {
        QString text = RawData::withoutName(raw, QStringLiteral("Mannschaft"));
        text.remove(lineFeed);
        result.elements = RawData::blocks(text);
        // One block per team and the remainder after the last separator: both names must be there, or the guest
        // would be taken for the home team.
        const bool bothNames =
            result.elements.size() >= 3 && !result.elements.at(0).isEmpty() && !result.elements.at(1).isEmpty();
        if (!bothNames) {
            result.finish = true;
            result.error = teamsFailure(address);
            return result;
        }
        result.elements.removeLast();
        return result;
    }
    result.elements = raw.split(lineFeed);
    const QString nameSeparator = QStringLiteral(": ");
    // Each of the first two lines must be an item line; a missing home line would otherwise move the guest up.
    const bool bothNames = result.elements.size() >= 2 && result.elements.at(0).contains(nameSeparator) &&
                           result.elements.at(1).contains(nameSeparator);
    if (!bothNames) {
        result.finish = true;
        result.error = teamsFailure(address);
        return result;
    }
    for (qsizetype i = 0; i < 2; ++i) {
        QString& line = result.elements[i];
        line = line.mid(line.indexOf(nameSeparator) + nameSeparator.size());
    }
    return result;
}

ReportCut resultLines(const QString& raw, const QString& address)
{
    ReportCut result;
    result.elements = raw.split(lineFeed);
    if (result.elements.size() < 5) {
        result.finish = true;
        result.error = QStringLiteral("Hoppla: Fehler beim Parsen des Ergebnisses bei ") + address;
    }
    return result;
}

ReportCut persons(Portal portal, ReportKind kind, const QString& raw)
{
    ReportCut result;
    QString text = raw;
    qsizetype dropFirst = 0;
    qsizetype dropLast = 0;
    if (portal == Portal::Sis) {
        // Line ends stay: they separate the cells of a row. The first block is the table's heading row.
        text = RawData::withoutName(text, QStringLiteral("Spieler"));
        text.remove(QStringLiteral("<td>"));
        text.remove(QStringLiteral("</td>"));
        dropFirst = 1;
        dropLast = 1;
    } else if (portal == Portal::H4a) {
        // The "0 " stands where a SIS-Handball row has its id cell. The last line of a side is no person.
        text.replace(QStringLiteral("Spieler: "), QStringLiteral("0 "));
        text.remove(lineFeed);
        dropLast = 2;
    } else {
        text = RawData::withoutName(text, kind == ReportKind::SpielerHeim ? QStringLiteral("SpielerHeim")
                                                                          : QStringLiteral("SpielerGast"));
        text.remove(lineFeed);
        dropLast = 1;
    }
    QStringList pieces = RawData::blocks(text);
    // A result too short for its cut (the page could not be read, or holds no person) gives no persons.
    if (pieces.size() < dropFirst + dropLast)
        return result;
    pieces.remove(0, dropFirst);
    pieces.remove(pieces.size() - dropLast, dropLast);
    result.elements = pieces;
    return result;
}

} // namespace

ReportCut cut(Portal portal, ReportKind kind, const QString& raw, const QString& address, bool engineWroteError)
{
    if (portal == Portal::None)
        return {};
    switch (kind) {
    case ReportKind::SpielTeams:
        return teams(portal, raw, address, engineWroteError);
    case ReportKind::SpielErgebnis:
        return resultLines(raw, address);
    case ReportKind::SpielerHeim:
    case ReportKind::SpielerGast:
        return persons(portal, kind, raw);
    }
    return {};
}

} // namespace ReportCutter
