/*
 * Serves a team's players as a table model whose rows are the season records of one analysis run
 * and whose columns follow the team's portal, looked up through columns(), columnOf and columnAt.
 * setResults splits the run's persons into these player rows and the officials model, while the
 * heading, standing and statistics models are owned children fed by their own setters. Every cell
 * is written on demand by value and text from the record. Edits go through store, which writes to
 * the database first and only on success changes the record and emits dataChanged for the one
 * affected cell. A ListSorter child wraps this model for the sorted view.
 */
#include "ui/teamwindow/TeamResults.h"

#include "analysis/SpielAufbereitung.h"
#include "core/Database.h"
#include "core/Pictures.h"
#include "core/SpielerStore.h"
#include "import/PortalTraits.h"
#include "ui/ItemRoles.h"
#include "ui/ListColumns.h"
#include "ui/ListSorter.h"
#include "ui/teamwindow/TeamOfficials.h"
#include "ui/teamwindow/TeamStanding.h"
#include "ui/teamwindow/TeamStatistics.h"

namespace {

// The heading and width of each column, "*" for the one that takes what the others leave.
constexpr ColumnLook kColumns[TeamResults::ColumnCount] = {
    {u"#", u"40"},        {u"Spieler", u"270"}, {u"Positionen", u"*"}, {u"LH", u"30"},    {u"Info", u"45"},
    {u"Spiele", u"50"},   {u"Feldtore", u"60"}, {u"Ø Tore", u"60"},    {u"7m", u"60"},    {u"7m Erfolg", u"70"},
    {u"% Erfolg", u"60"}, {u"Gelb", u"60"},     {u"2m", u"60"},        {u"D/D+B", u"60"}, {u"Strafen", u"60"},
};
// A column named without its look would be drawn without heading.
static_assert(kColumns[TeamResults::ColumnCount - 1].heading != nullptr, "every column has its heading and width");

// "LA, [RA], KR" from the seven position flags and the main position (its letter case ignored).
QString positions(const QString& flags, const QString& posHaupt)
{
    // Seven codes in the order of the flag string's characters; the loop bound of 7 matches this
    // array.
    static const char* const codes[] = {"LA", "RL", "RM", "RR", "RA", "KR", "Tor"};
    QString text;
    for (qsizetype k = 0; k < 7; ++k) {
        // A flag string shorter than seven counts its missing places as unchecked. Example: flags
        // "1000110" with posHaupt "ra" passes k 0, 4 and 5, and the case-insensitive match on k 4
        // gives "LA, [RA], KR".
        if (k >= flags.size() || flags.at(k) != u'1')
            continue;
        if (!text.isEmpty())
            text += QStringLiteral(", ");
        const QString code = QLatin1String(codes[k]);
        text += code.compare(posHaupt, Qt::CaseInsensitive) == 0 ? u'[' + code + u']' : code;
    }
    return text;
}

} // namespace

// A null team is replaced by an empty MannschaftObj, so team() and columns() can dereference
// m_team without a check. The sub-models are parented to this object, so Qt deletes them with it.
TeamResults::TeamResults(MannschaftPtr team, QObject* parent)
    : QAbstractTableModel(parent), m_team(team ? std::move(team) : std::make_shared<MannschaftObj>())
{
    m_officials = new TeamOfficials(m_team, this);
    m_heading = new TeamHeading(this);
    m_standing = new TeamStanding(this);
    m_statisticsTable = new TeamStatistics(this);
    m_sorted = new ListSorter(this);
    // As the proxy's source, every reset and dataChanged of this model also reaches the sorted
    // view.
    m_sorted->setSourceModel(this);
}

TeamOfficials* TeamResults::officials() const
{
    return m_officials;
}

void TeamResults::setResults(AnalysisResults results)
{
    // The reset brackets the whole swap, so no view sees rows whose records belong to the old run.
    beginResetModel();
    m_analysis = std::move(results);
    m_players.clear();
    QList<SpielerPtr> officials;
    // Null entries are dropped. A person whose Rolle is exactly "Spieler" (case-sensitive) becomes
    // a row, and every other one, an empty Rolle included, goes to the officials.
    for (const SpielerPtr& person : m_analysis.dSpieler.values()) {
        if (!person)
            continue;
        if (person->Rolle == QStringLiteral("Spieler"))
            m_players.append(person);
        else
            officials.append(person);
    }
    endResetModel();
    // The officials are handed their records only after this model's reset has ended.
    m_officials->setRecords(officials);
}

void TeamResults::clear()
{
    beginResetModel();
    m_analysis = AnalysisResults();
    m_players.clear();
    endResetModel();
    // The empty list clears the officials too, so neither list keeps persons of the previous run.
    m_officials->setRecords({});
}

void TeamResults::setHeading(const std::optional<TeamHeading::Line>& line)
{
    m_heading->setLine(line);
}

QAbstractItemModel* TeamResults::heading() const
{
    return m_heading;
}

void TeamResults::setTable(const std::optional<TableFigures>& figures)
{
    m_standing->setFigures(figures);
}

const TableFigures& TeamResults::table() const
{
    return m_standing->figures();
}

QAbstractItemModel* TeamResults::standing() const
{
    return m_standing;
}

void TeamResults::setStatistik(const QString& text, const SeasonStatistics& figures)
{
    m_statistik = text;
    m_statisticsTable->setFigures(figures);
}

const SeasonStatistics& TeamResults::statistics() const
{
    return m_statisticsTable->figures();
}

QAbstractItemModel* TeamResults::statisticsTable() const
{
    return m_statisticsTable;
}

int TeamResults::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_players.size());
}

const QList<TeamResults::Column>& TeamResults::penaltiesApartColumns()
{
    static const QList<Column> set = {Trikot,           Spieler,  Positionen,  Linkshaender,    Info,
                                      Spiele,           Feldtore, ToreSchnitt, Siebenmeter,     SiebenmeterTore,
                                      SiebenmeterQuote, Gelb,     ZweiMinuten, Disqualifikation};
    return set;
}

const QList<TeamResults::Column>& TeamResults::onePenaltyColumns()
{
    static const QList<Column> set = {Trikot,      Spieler,         Positionen,       Linkshaender,
                                      Info,        Spiele,          Feldtore,         ToreSchnitt,
                                      Siebenmeter, SiebenmeterTore, SiebenmeterQuote, Strafen};
    return set;
}

const QList<TeamResults::Column>& TeamResults::columns() const
{
    // The set is chosen from the portal on each call, so columnOf, columnAt and columnCount agree
    // for the same team.
    return PortalTraits::onePenaltyColumn(m_team->portal()) ? onePenaltyColumns() : penaltiesApartColumns();
}

int TeamResults::columnOf(Column column) const
{
    // indexOf gives -1 for a column outside this team's set, e.g. Strafen in the penalties-apart
    // set or Gelb in the one-penalty set.
    return int(columns().indexOf(column));
}

TeamResults::Column TeamResults::columnAt(int section) const
{
    // An out-of-range section falls back to ColumnCount, which value() answers with an empty
    // QVariant.
    return columns().value(section, ColumnCount);
}

int TeamResults::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns().size());
}

QVariant TeamResults::value(const SpielerObj& p, Column column) const
{
    switch (column) {
    case Trikot:
        return ResultText::shownJersey(p.Trikot);
    case Spieler:
        return p.Name.mid(2);
    case Positionen:
        return positions(p.Position, p.posHaupt);
    case Linkshaender:
        return p.Linkshaender ? QStringLiteral("\u2713") : QString();
    case Info:
        // The mark of a player the user wrote something about: a remark or another name.
        return !p.Bemerkung.isEmpty() || !p.NameAlternativ.isEmpty() ? QStringLiteral("\u24d8") : QString();
    case Spiele:
        return p.AnzSpiele;
    case Feldtore:
        return p.Tore;
    case ToreSchnitt:
        return ResultText::rounded(double(p.Tore), double(p.AnzSpiele));
    case Siebenmeter:
        return p.m7Gesamt;
    case SiebenmeterTore:
        return p.m7Verwandelt;
    case SiebenmeterQuote:
        // With no seven-metre attempt the rate is 0, which text() shows as "0%". With 3 of 4
        // converted the value is rounded(300, 4).
        return p.m7Gesamt >= 1 ? ResultText::rounded(double(p.m7Verwandelt) * 100, double(p.m7Gesamt)) : 0;
    case Gelb:
        return p.Verwarnung;
    case ZweiMinuten:
        return p.ZweiMinuten;
    case Disqualifikation:
        return p.Disqualifikation;
    case Strafen:
        return p.Strafen;
    case ColumnCount:
        break;
    }
    return {};
}

QString TeamResults::text(const SpielerObj& p, Column column) const
{
    const QVariant shown = value(p, column);
    // Only the rate gets its suffix here, so the sort role, which uses value(), stays numeric.
    return column == SiebenmeterQuote ? shown.toString() + u'%' : shown.toString();
}

QVariant TeamResults::data(const QModelIndex& index, int role) const
{
    // Checking the column against this team's set means columnAt below never falls back to
    // ColumnCount.
    if (!index.isValid() || index.row() >= m_players.size() || index.column() >= columnCount())
        return {};
    const SpielerObj& person = *m_players.at(index.row());
    // The id role comes before any column test, so every cell of a row yields the player's id.
    if (role == ItemRoles::IdRole)
        return person.id;
    if (role == Qt::DisplayRole)
        return text(person, columnAt(index.column()));
    // Only the Info column carries the photo; other columns get no decoration.
    if (role == Qt::DecorationRole && columnAt(index.column()) == Info)
        return Pictures::photoOrPlaceholder(person.Foto);
    // An average and a rate sort by the whole number shown, so rows that show the same keep their order.
    if (role == ItemRoles::SortRole)
        return value(person, columnAt(index.column()));
    return {};
}

QVariant TeamResults::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Within this bound columnAt returns a real Column, so indexing kColumns by it stays inside
    // the array.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    return kColumns[columnAt(section)].header(role);
}

QString TeamResults::cell(int row, Column column) const
{
    // columnOf rejects a column this team's portal does not show, so callers may ask for any
    // Column.
    if (row < 0 || row >= m_players.size() || columnOf(column) < 0)
        return {};
    return text(*m_players.at(row), column);
}

QImage TeamResults::photo(qint64 id) const
{
    // rowOf gives -1 for an unknown id, and record(-1) yields a null pointer through QList::value.
    const SpielerPtr person = recordOf(id);
    return person ? Pictures::photoOrPlaceholder(person->Foto) : QImage();
}

int TeamResults::rowOf(qint64 id) const
{
    // This is a linear search. With duplicate ids the first row wins, and recordOf and changed use
    // that same row.
    for (int row = 0; row < m_players.size(); ++row) {
        if (m_players.at(row)->id == id)
            return row;
    }
    return -1;
}

void TeamResults::changed(qint64 id, Column column, const QList<int>& roles)
{
    const int row = rowOf(id);
    const int section = columnOf(column);
    // Nothing is reported for a player without a row (stored before a run's rows arrived) or for a
    // column this team's set does not show.
    if (row < 0 || section < 0)
        return;
    const QModelIndex cell = index(row, section);
    Q_EMIT dataChanged(cell, cell, roles);
}

void TeamResults::setStore(Database* db)
{
    m_db = db;
}

bool TeamResults::isReadOnly() const
{
    // Without a database the model counts as writable, and store then changes only the records.
    return m_db && m_db->isReadOnly();
}

Result<void> TeamResults::store(qint64 id, const std::function<Result<void>(SpielerStore&)>& write, Column cell,
                                const std::function<void(SpielerObj&)>& apply, const QList<int>& roles)
{
    // The database write comes first. When it fails its result is returned, and neither the record
    // nor any view changes.
    if (m_db) {
        SpielerStore players(*m_db);
        if (const Result<void> stored = write(players); !stored.ok())
            return stored;
    }
    // A player without a row is still written above, but nothing is applied or reported.
    if (const SpielerPtr person = recordOf(id)) {
        apply(*person);
        changed(id, cell, roles);
    }
    return {};
}

Result<void> TeamResults::storeDetail(qint64 id, const QString& column, const QString& value, Column cell,
                                      const std::function<void(SpielerObj&)>& apply)
{
    // Capturing by reference is sound because store calls both lambdas before it returns.
    return store(
        id, [&](SpielerStore& players) { return players.DBUpdateData(id, column, value); }, cell, apply);
}

Result<void> TeamResults::storeJersey(qint64 id, qint64 number)
{
    return store(
        id, [&](SpielerStore& players) { return players.updateTrikot(id, number); }, Trikot,
        [&](SpielerObj& p) { p.Trikot = QString::number(number); });
}

Result<void> TeamResults::storeAlternativeName(qint64 id, const QString& name)
{
    return store(
        id, [&](SpielerStore& players) { return players.updateNameAlternative(id, name); }, Info,
        [&](SpielerObj& p) { p.NameAlternativ = name; });
}

Result<void> TeamResults::storeLeftHand(qint64 id, bool left)
{
    // The flag is written as the text "1" or "0" into the Linkshaender column.
    return storeDetail(id, QStringLiteral("Linkshaender"), left ? QStringLiteral("1") : QStringLiteral("0"),
                       Linkshaender, [left](SpielerObj& p) { p.Linkshaender = left; });
}

Result<void> TeamResults::storePosition(qint64 id, int index, bool checked, const std::optional<QString>& main)
{
    const int boxes = int(SpielerStore::kPositionColumns.size());
    // An index outside the position columns is ignored and returned as success, without touching
    // the database.
    if (index < 0 || index >= boxes)
        return {};
    return store(
        id, [&](SpielerStore& players) { return players.updatePosition(id, index, checked, main); }, Positionen,
        [&](SpielerObj& p) {
            // Padding with '0' and truncating to the box count makes every index writable.
            // Example: Position "101" with index 5 checked becomes "1010000", then "1010010".
            p.Position = p.Position.leftJustified(boxes, u'0', true);
            p.Position[index] = checked ? u'1' : u'0';
            // Without main the main position stays as it was.
            if (main)
                p.posHaupt = *main;
        });
}

Result<void> TeamResults::storeMainPosition(qint64 id, const QString& code)
{
    return storeDetail(id, QStringLiteral("posHaupt"), code, Positionen, [&](SpielerObj& p) { p.posHaupt = code; });
}

Result<void> TeamResults::storeRemark(qint64 id, const QString& remark)
{
    return storeDetail(id, QStringLiteral("Bemerkung"), remark, Info, [&](SpielerObj& p) { p.Bemerkung = remark; });
}

Result<void> TeamResults::storeFoto(qint64 id, const QImage& picture)
{
    // Stays empty for a null picture, so an empty byte array is written and the photo removed.
    // Only DecorationRole is reported, since the Info cell's text depends on remark and other
    // name, not on the photo.
    std::optional<QByteArray> encoded;
    if (!picture.isNull()) {
        encoded = SpielerStore::encodeFoto(picture);
        // Rather nothing stored than an empty value for a photo.
        if (encoded->isEmpty())
            return {};
    }
    // Once stored, the record holds what a new read of the file gives, without reading it.
    return store(
        id, [&](SpielerStore& players) { return players.updateFoto(id, encoded.value_or(QByteArray())); }, Info,
        [&](SpielerObj& p) { p.Foto = SpielerObj::fotoOf(encoded); }, {Qt::DecorationRole});
}
