// Arbitrary report texts through the cutting of a report's rule-engine result and the three person readers: they
// must never crash, overflow or read out of bounds, whatever a portal or the converter sends.
#include "core/Database.h"
#include "import/Nuliga.h"
#include "import/PortalTraits.h"
#include "import/ReportCutter.h"
#include "import/ReportReader.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::uint8_t selector = data[0];
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    // Every portal of the one list and two numbers that name none: 0 and the one after the last portal.
    const QList<const PortalTraits*>& portals = PortalTraits::all();
    const qint64 portal = selector % (portals.size() + 2);
    const auto kind = static_cast<ReportKind>((selector / 5) % 4);
    // With or without a failure of the rule engine beside the text.
    const Result<QString> raw{text, (selector & 0x80) != 0 ? QStringLiteral("FEHLER: Regelsatz") : QString()};
    const Result<QStringList> cut =
        ReportCutter::cut(portalOf(portal), kind, raw, QStringLiteral("https://example.invalid/r"));

    Database db; // never opened: the season lookup runs only for the season below, which is not set
    auto team = std::make_shared<MannschaftObj>();
    team->idSportsystem = idOf(portals.at(portal % portals.size())->portal);
    const ReportReader reader(db, team, ReportReader::Rules{});

    for (const QString& element : cut.value) {
        reader.GetSpielerDataSIS(element.split(u'\n'), false);
        ReportReader::GetSpielerDataH4A(element.split(u' '));
        ReportReader::GetSpielerDataNuliga(element.split(u'\n'));
    }
    reader.GetSpielerDataSIS(text.split(u'\n'), true);
    ReportReader::GetSpielerDataH4A(text.split(u' '));
    ReportReader::GetSpielerDataNuliga({text});

    Nuliga::Parse(text, selector);
    Nuliga::GetTore7m(text);
    return 0;
}
