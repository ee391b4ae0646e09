// A match report the whole way the analysis takes it, from the bytes a portal or the conversion service answers to
// the person records: the charset decoding, the portal's built-in report rule sets through the rule engine, the
// cutting and the person readers, for each portal. Nothing on the way may crash, overflow or read out of bounds,
// and what comes out must hold together: a report whose teams or result cannot be read says why, every person is a
// player or an official named as one, and the players are counted.
//
// Input: one selector byte, then the Content-Type header of the answer up to the first NUL byte, then the body.
// Selector: the portal is its low four bits % 3 (SIS-Handball, Handball4All, nuLiga); with bit 0x10 the team's season
// is the one whose SIS-Handball names are looked up among the stored persons. A Handball4All body that is a PDF is the
// report as the portal publishes it and goes through the program's own reader first (reportPage), in the reader
// program (kaderblick-pdfreader, built here with the same sanitizers) as in the program.
#include "core/Database.h"
#include "core/MannschaftObj.h"
#include "import/H4aReportPdf.h"
#include "import/PageCharset.h"
#include "import/PdfReaderProcess.h"
#include "import/PortalTraits.h"
#include "import/ReportReader.h"
#include "import/ReportSource.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr qint64 kTeamId = 7;

// The report as fetched, made from the answer's bytes. Every form a report comes in joins the way here: a page the
// portal or the conversion service serves is decoded by its charset, a report PDF the program reads itself becomes
// a typed report, or a report that cannot be read.
Result<ReportPage> reportPage(Portal portal, const QByteArray& contentType, const QByteArray& body)
{
    Result<ReportPage> out;
    if (portal == Portal::H4a && body.startsWith("%PDF-")) {
        // Read as the program reads it: in the reader program under its limits, so a PDF that inflates to
        // gigabytes or keeps poppler busy for minutes is a report that cannot be read, not a finding.
        Result<H4aReport> read = PdfReaderProcess::readOnThisThread(body);
        // Either a report or the one failure text.
        if (!read.ok() && (read.error != H4aReportPdf::unreadable() || !read.failedWith(Failure::Unreadable)))
            std::abort();
        if (!read.ok())
            return Failed::of(read);
        out.value.report = std::move(read.value);
        return out;
    }
    out.value.page = PageCharset::decode(body, contentType);
    return out;
}

// The stored persons the SIS-Handball reader looks names up in for the season that wrote "Anna B.": a file of its
// own for the whole run, with two persons of the team.
Database& storedPersons()
{
    static QTemporaryDir folder;
    static Database db;
    if (!db.isOpen()) {
        if (!folder.isValid() ||
            !db.open(folder.filePath(QStringLiteral("persons.db")), {}, Database::OpenMode::Create))
            std::abort();
        if (!db.exec(QStringLiteral("CREATE TABLE `tSpieler` (`id` integer PRIMARY KEY, `Name` text, "
                                    "`idMannschaft` integer);"
                                    "INSERT INTO `tSpieler` (`Name`, `idMannschaft`) VALUES "
                                    "('Müller, Jonas', %1), ('Berg, Anna', %1), ('Möller, Jonas', 8);")
                         .arg(kTeamId)))
            std::abort();
    }
    return db;
}

void checkPersons(const Result<ReadPersons>& side)
{
    const ReadPersons& read = side.value;
    const QString player = QStringLiteral("Spieler");
    const QString official = QStringLiteral("Offizieller");
    qint64 players = 0;
    qint64 unread = 0;
    for (const ReadPerson& entry : read.persons) {
        if (!entry.person) {
            ++unread; // a failed season lookup: counted when it was a player's row
            continue;
        }
        const SpielerObj& person = *entry.person;
        if (person.Rolle != player && person.Rolle != official)
            std::abort();
        if (!person.Name.isEmpty() && !person.Name.startsWith(person.Rolle == player ? u"S|" : u"O|"))
            std::abort();
        if (person.Rolle == player)
            ++players;
    }
    if (read.players < players || read.players > players + unread)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A report takes the reader program a few milliseconds, under the sanitizers some tens; the usual deadline of
    // seconds would let the mutants of a hostile PDF take the fuzzer's whole time.
    PdfReaderProcess::setDeadlineOverride(500);
    // The program looks for its report reader beside itself; the fuzzer names the one built with it.
    PdfReaderProcess::setProgramOverride(QStringLiteral(KB_PDFREADER));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::uint8_t selector = data[0];
    const QList<const PortalTraits*>& portals = PortalTraits::all();
    const Portal portal = portals.at((selector & 0x0f) % portals.size())->portal;

    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const qsizetype end = input.indexOf('\0');
    const QByteArray contentType = end < 0 ? QByteArray() : input.left(end);
    const QByteArray body = end < 0 ? input : input.mid(end + 1);

    const Result<ReportPage> page = reportPage(portal, contentType, body);

    auto team = std::make_shared<MannschaftObj>();
    team->idSportsystem = idOf(portal);
    team->idMeineMannschaft = kTeamId;
    if (selector & 0x10)
        team->Saison = QStringLiteral("2018/2019");
    const ReportReader reader(storedPersons(), team, ReportReader::rulesInForce(portal));
    const QString address = QStringLiteral("https://example.invalid/report");

    for (ReportKind kind : {ReportKind::SpielTeams, ReportKind::SpielErgebnis}) {
        const Result<QStringList> cut = reader.Read(kind, page, address);
        // A report that did not come is read as its fetch's failure, word for word.
        if (!page.ok() && (cut.error != page.error || cut.failure != page.failure))
            std::abort();
        // A result that can be read gives the game's three values.
        if (kind == ReportKind::SpielErgebnis && cut.ok() && cut.value.size() != 3)
            std::abort();
    }
    for (ReportKind side : {ReportKind::SpielerHeim, ReportKind::SpielerGast})
        checkPersons(reader.ReadSide(side, page, address));
    return 0;
}
