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

Result<QStringList> teams(const PortalTraits& portal, const Result<QString>& raw, const QString& address)
{
    // The engine's own text stands when it wrote one; a page on which nothing was found gets the address.
    if (!raw.ok())
        return Failed::of(raw);
    if (raw.value.isEmpty())
        return Failed{teamsFailure(address)};
    return portal.cutTeams(raw.value, address);
}

Result<QStringList> resultLines(const QString& raw, const QString& address)
{
    Result<QStringList> result;
    result.value = raw.split(lineFeed);
    if (result.value.size() < 5)
        result.error = QStringLiteral("Hoppla: Fehler beim Parsen des Ergebnisses bei ") + address;
    return result;
}

} // namespace

QString teamsFailure(const QString& address)
{
    return QStringLiteral("Hoppla: Fehler beim Parsen von ") + address;
}

Result<QStringList> teamItemLines(const QString& raw, const QString& address)
{
    Result<QStringList> result;
    result.value = raw.split(lineFeed);
    const QString nameSeparator = QStringLiteral(": ");
    // Each of the first two lines must be an item line; a missing home line would otherwise move the guest up.
    const bool bothNames = result.value.size() >= 2 && result.value.at(0).contains(nameSeparator) &&
                           result.value.at(1).contains(nameSeparator);
    if (!bothNames) {
        result.error = teamsFailure(address);
        return result;
    }
    for (qsizetype i = 0; i < 2; ++i) {
        QString& line = result.value[i];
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

Result<QStringList> cut(Portal portal, ReportKind kind, const Result<QString>& raw, const QString& address)
{
    const PortalTraits* traits = PortalTraits::find(portal);
    if (!traits)
        return {};
    switch (kind) {
    case ReportKind::SpielTeams:
        return teams(*traits, raw, address);
    case ReportKind::SpielErgebnis:
        // A result that cannot be read names the report, whatever the engine said.
        return resultLines(raw.value, address);
    case ReportKind::SpielerHeim:
    case ReportKind::SpielerGast: {
        Result<QStringList> result = Failed::of(raw);
        result.value = traits->cutPersons(kind, raw.value);
        return result;
    }
    }
    return {};
}

} // namespace ReportCutter
