#include "import/ReportReader.h"

#include "core/Database.h"
#include "core/PersonKey.h"
#include "import/Nuliga.h"
#include "import/PageReader.h"
#include "import/PersonNames.h"
#include "import/PortalTraits.h"
#include "import/ReportSource.h"
#include "import/RuleSets.h"
#include "import/TextValue.h"

#include <QHash>
#include <QRegularExpression>

#include <limits>

#include <utility>

using TextValue::valueOf;

namespace {

// A report's 7-metre cell, "taken/scored" ("taken" alone: none scored), into the record. `inGoals`: the goals count
// the scored throws too, as a report's do; the record holds field goals, so those leave the goals.
void takeSevenMetres(SpielerObj& person, const QString& throws, bool inGoals)
{
    const QStringList pieces = throws.split(u'/');
    person.m7Gesamt = valueOf(pieces.at(0).trimmed());
    person.m7Verwandelt = pieces.size() > 1 ? valueOf(pieces.at(1).trimmed()) : 0;
    if (inGoals && person.m7Verwandelt > 0 && person.Tore > 0)
        person.Tore -= person.m7Verwandelt;
}

qsizetype index(ReportKind kind)
{
    return static_cast<qsizetype>(kind);
}

// The name of a report rule set of a portal: the part after "rpXML" of the holder's property.
QString ruleSetKind(ReportKind kind)
{
    switch (kind) {
    case ReportKind::SpielTeams:
        return QStringLiteral("LivetickerTeams");
    case ReportKind::SpielErgebnis:
        return QStringLiteral("LivetickerErgebnis");
    case ReportKind::SpielerHeim:
        return QStringLiteral("LivetickerHeim");
    case ReportKind::SpielerGast:
        return QStringLiteral("LivetickerGast");
    }
    return QString();
}

const QString playerPrefix = QStringLiteral("S|");
const QString officialPrefix = QStringLiteral("O|");
const QString playerRole = QStringLiteral("Spieler");
const QString officialRole = QStringLiteral("Offizieller");

// Player or official by the jersey: a number above 0 is a player; empty, 0 or an official's letter is not.
bool isPlayerJersey(const QString& jersey)
{
    return valueOf(jersey) > 0;
}

// A penalty cell of a SIS-Handball report row as a count. The live ticker marks a warning with "x" and a
// disqualification with "*D" and its minute ("*D 42:14"), or a "D+B" form when a report follows; a count stands as
// a number. Empty, "0" and any other text count nothing.
qint64 penaltyCount(const QString& cell)
{
    if (TextValue::isNumber(cell))
        return valueOf(cell);
    static const QRegularExpression mark(QStringLiteral(R"(^(?:x|\*?\s*D(?:\s*\+\s*B)?)(?:\s|$))"),
                                         QRegularExpression::CaseInsensitiveOption);
    return mark.match(cell).hasMatch() ? 1 : 0;
}

} // namespace

void ReadPersons::add(ReadPersons&& more)
{
    persons.append(std::move(more.persons));
    players += more.players;
}

ReportReader::ReportReader(Database& db, MannschaftPtr team, Rules rules)
    : m_db(db), m_team(std::move(team)), m_rules(std::move(rules))
{
}

ReportReader::ReportReader(Database& db, MannschaftPtr team)
    : ReportReader(db, team, rulesInForce(team ? team->portal() : Portal::None))
{
}

ReportReader::Rules ReportReader::rulesInForce(Portal portal)
{
    Rules rules;
    for (ReportKind kind :
         {ReportKind::SpielTeams, ReportKind::SpielErgebnis, ReportKind::SpielerHeim, ReportKind::SpielerGast})
        rules[index(kind)] = RuleSets::forPortal(portal, ruleSetKind(kind));
    return rules;
}

QString ReportReader::rules(ReportKind kind) const
{
    return m_rules[index(kind)];
}

void ReportReader::setRules(ReportKind kind, const QString& rules)
{
    m_rules[index(kind)] = rules;
}

Portal ReportReader::portal() const
{
    return m_team ? m_team->portal() : Portal::None;
}

Result<QStringList> ReportReader::ParsePage(ReportKind kind, const QString& page, const QString& address) const
{
    const Portal portal = this->portal();
    if (portal == Portal::None)
        return {};
    const PageReader engine(portal);
    return ReportCutter::cut(portal, kind, engine.applyRules(rules(kind), page), address);
}

Result<ReadPersons> ReportReader::ReadSide(ReportKind side, const QString& page, const QString& address) const
{
    const Result<QStringList> cut = ParsePage(side, page, address);
    Result<ReadPersons> read = Failed::of(cut);
    for (const QString& element : cut.value)
        read.value.add(readElement(element));
    return read;
}

Result<QStringList> ReportReader::Read(ReportKind kind, const Result<ReportPage>& report, const QString& address) const
{
    if (!report.ok())
        return Failed::of(report);
    if (const std::optional<H4aReport>& read = report.value.report) {
        switch (kind) {
        case ReportKind::SpielTeams:
            return {{read->home.team, read->guest.team}};
        case ReportKind::SpielErgebnis:
            return {{read->result, read->date, read->halfTime}};
        case ReportKind::SpielerHeim:
        case ReportKind::SpielerGast:
            return {};
        }
        return {};
    }
    Result<QStringList> cut = ParsePage(kind, report.value.page, address);
    // A report came, and this cannot be read from it.
    if (!cut.ok())
        cut.failure = Failure::Unreadable;
    if (kind == ReportKind::SpielErgebnis) {
        const auto line = [&cut](qsizetype i) { return i < cut.value.size() ? cut.value.at(i) : QString(); };
        cut.value = {line(0).remove(QStringLiteral("Ergebnis: ")).remove(u' '),
                     line(1).remove(QStringLiteral("Datum: ")),
                     line(2).remove(QStringLiteral("Halbzeit: ")).remove(u' ')};
    }
    return cut;
}

Result<ReadPersons> ReportReader::ReadSide(ReportKind side, const Result<ReportPage>& report,
                                           const QString& address) const
{
    if (!report.ok())
        return Failed::of(report);
    if (const std::optional<H4aReport>& read = report.value.report)
        return {GetSpielerDataH4A(side == ReportKind::SpielerHeim ? read->home : read->guest)};
    return ReadSide(side, report.value.page, address);
}

ReadPersons ReportReader::readElement(const QString& element) const
{
    // Each portal names its person reader in its PortalTraits.
    const PortalTraits* portal = PortalTraits::find(this->portal());
    return portal ? portal->readPersons(*this, element) : ReadPersons();
}

ReadPersons ReportReader::GetSpielerDataSIS(const QList<SpielerDatensatz>& records) const
{
    ReadPersons read;
    for (const SpielerDatensatz& record : records)
        read.add(GetSpielerDataSIS(record.cells(), true));
    return read;
}

ReadPersons ReportReader::GetSpielerDataSIS(const QStringList& cells, bool isStoredRecord) const
{
    ReadPersons read;
    // A row shorter than nine cells reads its missing cells as empty.
    const auto cell = [&cells](qsizetype i) { return i < cells.size() ? cells.at(i).trimmed() : QString(); };

    auto person = std::make_shared<SpielerObj>();
    person->id = valueOf(cell(0));
    person->Trikot = cell(1);
    const bool player = isPlayerJersey(person->Trikot);
    person->Rolle = player ? playerRole : officialRole;
    if (player)
        ++read.players;

    QString name = PersonNames::cleaned(cell(2));
    if (!name.isEmpty()) {
        // In that season the reports wrote a first name and the surname's initial ("Anna B."); the stored full name
        // of the one person of the team who fits takes its place. Too short a name carries no initial.
        if (!isStoredRecord && m_team && m_team->Saison == QStringLiteral("2018/2019") && name.size() >= 3) {
            const QString firstName = name.left(name.size() - 3);
            const QString initial = name.mid(name.size() - 2, 1);
            Statement lookup = m_db.prepare(QStringLiteral(
                "SELECT * FROM `tSpieler` WHERE SUBSTR(`Name`, 1, 1) = ? AND SUBSTR(`Name`, INSTR(`Name`, ', ') + 2) "
                "= ? AND `idMannschaft`=?"));
            lookup.bind(1, initial).bind(2, firstName).bind(3, m_team->idMeineMannschaft);
            qint64 hits = 0;
            QString stored;
            while (lookup.next()) {
                if (++hits == 1)
                    stored = lookup.text("Name");
            }
            if (m_db.hasError()) {
                read.persons.append({nullptr, cells, m_db.failure(QStringLiteral("GetSpielerData"))});
                return read;
            }
            if (hits == 1)
                name = stored;
        }
        person->Name = (player ? playerPrefix : officialPrefix) + name;
    }

    // The fourth cell is skipped: the other name and the positions are what the person's row holds (StoredPerson),
    // which the run puts on his season record, never what a game's line says.
    person->Tore = valueOf(cell(4));
    // A stored record holds field goals already.
    if (const QString sevenMetres = cell(5); !sevenMetres.isEmpty())
        takeSevenMetres(*person, sevenMetres, !isStoredRecord);
    const auto count = [&](qsizetype i) { return isStoredRecord ? valueOf(cell(i)) : penaltyCount(cell(i)); };
    const qint64 warnings = count(6);
    const qint64 suspensions = count(7);
    const qint64 disqualifications = count(8);
    if (isStoredRecord) {
        // A stored line holds the figures as the run that stored it counted them, with every penalty once beside
        // them: the counters alone cannot tell one penalty counted in each of the three (a portal that names no
        // kinds) from one warning, one suspension and one disqualification.
        person->Verwarnung = warnings;
        person->ZweiMinuten = suspensions;
        person->Disqualifikation = disqualifications;
        person->Strafen = valueOf(SpielerDatensatz::fromCells(cells).Strafen.trimmed());
        read.persons.append({person, cells, QString()});
        return read;
    }
    person->Verwarnung = warnings > 0 ? 1 : 0;
    person->ZweiMinuten = suspensions;
    person->Disqualifikation = disqualifications > 0 ? 1 : 0;
    // The cells are whatever the page printed: the sum stops at the largest figure instead of overflowing.
    qint64 allKinds = 0;
    for (const qint64 count : {warnings, suspensions, disqualifications}) {
        if (qAddOverflow(allKinds, count, &allKinds)) {
            allKinds = std::numeric_limits<qint64>::max();
            break;
        }
    }
    person->Strafen = allKinds;
    read.persons.append({person, cells, QString()});
    return read;
}

ReadPersons ReportReader::GetSpielerDataH4A(const QStringList& lineTokens)
{
    ReadPersons read;
    // A number change stands after the name ("Tobias Emmerich (24->13)"): it is no part of the name, and the new
    // number is the jersey of this game. Without taking it out the player would become a second person from the
    // game of the change on.
    static const QRegularExpression renumbering(QStringLiteral(R"(\s*\(\s*(\d+)\s*-\s*(?:>|&gt;)\s*(\d+)\s*\))"));
    QString newJersey;
    QStringList tokens = lineTokens;
    if (tokens.size() > 2) {
        QString rest = tokens.mid(2).join(u' ');
        const QRegularExpressionMatch note = renumbering.match(rest);
        if (note.hasMatch()) {
            newJersey = note.captured(2);
            rest.remove(note.capturedStart(), note.capturedLength());
            tokens = tokens.mid(0, 2) + rest.split(u' ');
        }
    }
    const auto token = [&tokens](qsizetype i) { return i < tokens.size() ? tokens.at(i).trimmed() : QString(); };

    auto person = std::make_shared<SpielerObj>();
    person->id = valueOf(token(0));
    person->Trikot = newJersey.isEmpty() ? token(1) : newJersey;
    const bool player = isPlayerJersey(person->Trikot);
    person->Rolle = player ? playerRole : officialRole;
    if (player)
        ++read.players;
    read.persons.append({person, lineTokens, QString()});

    // The name runs up to the first token that starts with a digit; the figures follow.
    qsizetype figures = -1;
    QStringList words;
    for (qsizetype i = 2; i < tokens.size(); ++i) {
        const QString& word = tokens.at(i);
        if (TextValue::leadingDigits(word) > 0) {
            figures = i;
            break;
        }
        words.append(word);
    }
    const QString name = PersonNames::withPlaceholderJersey(PersonNames::cleaned(words.join(u' ')), person->Trikot);
    if (!name.trimmed().isEmpty())
        person->Name = (player ? playerPrefix : officialPrefix) + name;
    if (figures < 0)
        return read;

    // A time with its kind after it ("08:51V" warning, "09:35H" suspension, "45:00D" disqualification) counts in its
    // kind's counter only.
    static const QRegularExpression kindMark(QStringLiteral(R"(^\d{1,2}:\d{2}([VHD])$)"));
    for (qsizetype i = figures; i < tokens.size(); ++i) {
        const QString figure = tokens.at(i).trimmed();
        if (TextValue::isNumber(figure)) {
            person->Tore = valueOf(figure); // a later goals token replaces an earlier one
        } else if (figure.contains(u':')) {
            ++person->Strafen;
            const QRegularExpressionMatch kind = kindMark.match(figure);
            if (!kind.hasMatch()) {
                // A bare time says no kind: it counts once in each of the three counters.
                ++person->Verwarnung;
                ++person->ZweiMinuten;
                ++person->Disqualifikation;
            } else if (kind.capturedView(1) == u"V") {
                ++person->Verwarnung;
            } else if (kind.capturedView(1) == u"H") {
                ++person->ZweiMinuten;
            } else {
                ++person->Disqualifikation;
            }
        } else if (figure.contains(u'/')) {
            takeSevenMetres(*person, figure, true);
        }
    }
    return read;
}

ReadPersons ReportReader::GetSpielerDataH4A(const H4aReport::Side& side)
{
    ReadPersons read;
    // A number change stands at the end of the name ("Tobias Emmerich (24->13)"): it is no part of the name, and the
    // new number is the jersey of this game.
    static const QRegularExpression renumbering(QStringLiteral(R"(\s*\(\s*(\d+)\s*-\s*>\s*(\d+)\s*\)$)"));
    for (const H4aReport::Person& row : side.persons) {
        if (row.name.trimmed().isEmpty())
            continue;
        auto person = std::make_shared<SpielerObj>();
        QString name = PersonNames::cleaned(row.name);
        person->Trikot = row.jersey;
        const QRegularExpressionMatch note = renumbering.match(name);
        if (note.hasMatch()) {
            person->Trikot = note.captured(2);
            name.truncate(note.capturedStart());
        }
        const bool player = isPlayerJersey(person->Trikot);
        person->Rolle = player ? playerRole : officialRole;
        if (player)
            ++read.players;
        name = PersonNames::withPlaceholderJersey(name, person->Trikot);
        if (!name.trimmed().isEmpty())
            person->Name = (player ? playerPrefix : officialPrefix) + name;

        person->Tore = row.goals;
        if (!row.sevenMetres.isEmpty())
            takeSevenMetres(*person, row.sevenMetres, true);
        // Each penalty counts once, in its own kind.
        person->Verwarnung = row.warnings.size();
        person->ZweiMinuten = row.suspensions.size();
        person->Disqualifikation = row.disqualifications.size();
        person->Strafen = person->Verwarnung + person->ZweiMinuten + person->Disqualifikation;
        read.persons.append({person, QStringList(), QString()});
    }
    return read;
}

ReadPersons ReportReader::GetSpielerDataNuliga(const QStringList& texts)
{
    ReadPersons read;
    if (texts.isEmpty())
        return read;

    // The collection keeps the order in which persons were first met; a person met again (by PersonKey, the rule
    // the season's records and the stored persons follow) gets the newer object in the same place.
    QList<SpielerPtr> persons;
    QHash<QString, qsizetype> slot;
    const auto find = [&](const QString& key) -> SpielerPtr {
        const auto it = slot.constFind(PersonKey::of(key));
        return it == slot.constEnd() ? nullptr : persons.at(*it);
    };

    qint64 previousPlayerNumber = 0;
    QString pending;
    bool hasPending = false;
    const QStringList pieces = texts.first().split(QStringLiteral("--"));
    for (const QString& piece : pieces) {
        if (piece.trimmed().isEmpty())
            break;
        QStringList fields = Nuliga::Parse(piece, previousPlayerNumber).split(u':');
        while (fields.size() < 6)
            fields.append(QString());

        const bool player = TextValue::isDigits(fields.at(0));
        if (player)
            previousPlayerNumber = valueOf(fields.at(0));

        // The person named in this piece; its figures come with the next piece.
        QString named;
        const QString name = PersonNames::cleaned(fields.at(1));
        const bool namesSomeone = !name.isEmpty();
        if (namesSomeone) {
            auto person = std::make_shared<SpielerObj>();
            person->Name = (player ? playerPrefix : officialPrefix) + name;
            person->Rolle = player ? playerRole : officialRole;
            person->Trikot = fields.at(0);
            const QString key = PersonKey::of(person->Name);
            const auto it = slot.constFind(key);
            if (it == slot.constEnd()) {
                slot.insert(key, persons.size());
                persons.append(person);
            } else {
                persons[*it] = person;
            }
            named = person->Name;
        }

        // The figures at the start of this piece belong to the person named in the previous one.
        if (hasPending) {
            if (const SpielerPtr owner = find(pending)) {
                owner->Tore = valueOf(fields.at(2));
                owner->m7Verwandelt = valueOf(fields.at(3));
                owner->m7Gesamt = valueOf(fields.at(4));
                const qint64 penalties = valueOf(fields.at(5));
                owner->Verwarnung = penalties;
                owner->ZweiMinuten = penalties;
                owner->Disqualifikation = penalties;
                owner->Strafen = penalties;
            }
        }
        pending = named;
        hasPending = namesSomeone;
    }

    for (const SpielerPtr& person : std::as_const(persons)) {
        if (person->Rolle == playerRole)
            ++read.players;
        read.persons.append({person, QStringList(), QString()});
    }
    return read;
}
