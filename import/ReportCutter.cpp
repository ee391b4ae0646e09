#include "import/ReportCutter.h"

#include "import/PortalTraits.h"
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

ReportCut teams(const PortalTraits& portal, const QString& raw, const QString& address, bool engineWroteError)
{
    if (raw.isEmpty()) {
        ReportCut result;
        result.finish = true;
        // The engine's own text stands when it wrote one; a page on which nothing was found gets the address.
        if (!engineWroteError)
            result.error = teamsFailure(address);
        return result;
    }
    return portal.cutTeams(raw, address);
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

} // namespace

QString teamsFailure(const QString& address)
{
    return QStringLiteral("Hoppla: Fehler beim Parsen von ") + address;
}

ReportCut teamItemLines(const QString& raw, const QString& address)
{
    ReportCut result;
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

QStringList blocksBetween(const QString& text, qsizetype dropFirst, qsizetype dropLast)
{
    QStringList pieces = RawData::blocks(text);
    // A result too short for its cut (the page could not be read, or holds no person) gives no persons.
    if (pieces.size() < dropFirst + dropLast)
        return {};
    pieces.remove(0, dropFirst);
    pieces.remove(pieces.size() - dropLast, dropLast);
    return pieces;
}

ReportCut cut(Portal portal, ReportKind kind, const QString& raw, const QString& address, bool engineWroteError)
{
    const PortalTraits* traits = PortalTraits::find(portal);
    if (!traits)
        return {};
    switch (kind) {
    case ReportKind::SpielTeams:
        return teams(*traits, raw, address, engineWroteError);
    case ReportKind::SpielErgebnis:
        return resultLines(raw, address);
    case ReportKind::SpielerHeim:
    case ReportKind::SpielerGast: {
        ReportCut result;
        result.elements = traits->cutPersons(kind, raw);
        return result;
    }
    }
    return {};
}

} // namespace ReportCutter
