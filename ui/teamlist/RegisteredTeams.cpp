/*
 * Serves the team list's cells from stored team rows. setTeams swaps the whole list in as one
 * model reset, and data answers the display, alignment, id and sort roles for each column. The
 * constructor puts a ListSorter over this model, first ordered by season, team and league, so the
 * list shows sorted rows while m_teams keeps the order it was given.
 */
#include "ui/teamlist/RegisteredTeams.h"

#include "ui/ListColumns.h"
#include "ui/ListSorter.h"

#include <QRegularExpression>

namespace {

// The heading and width of each column.
constexpr ColumnLook kColumns[RegisteredTeams::ColumnCount] = {
    {u"Saison", u"120"}, {u"Mannschaft", u"*"}, {u"Liga", u"*"},  {u"Spiele", u"70"},
    {u"Punkte", u"70"},  {u"Platz", u"70"},     {u"🗑", u"30"},
};

// The number a text starts with: leading blanks skipped, sign and decimal point allowed, 0 when there is none. A
// place "9/14" is 9, points "12:4" are 12.
double leadingNumber(const QString& text)
{
    // Built once and reused on every call. "  .5 x" gives 0.5 and "-3" gives -3, while text such
    // as "abc" with no leading digits gives 0.
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?(?:\\d+\\.?\\d*|\\.\\d+))"));
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? match.captured(1).toDouble() : 0.0;
}

} // namespace

RegisteredTeams::RegisteredTeams(QObject* parent) : QAbstractTableModel(parent)
{
    m_sorted = new ListSorter(this);
    m_sorted->setSourceModel(this);
    m_sorted->setFirstOrder({Saison, Mannschaft, Liga});
}

void RegisteredTeams::setTeams(const QList<TeamStore::Row>& teams)
{
    beginResetModel();
    m_teams = teams;
    endResetModel();
}

int RegisteredTeams::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_teams.size());
}

int RegisteredTeams::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(ColumnCount);
}

QString RegisteredTeams::text(const TeamStore::Row& team, int column) const
{
    // Any column outside the enum falls through to an empty text.
    switch (Column(column)) {
    case Saison:
        return team.Saison;
    case Mannschaft:
        return team.Mannschaft;
    case Liga:
        return team.Liga;
    case Spiele:
        return team.SpieleGespielt;
    case Punkte:
        return team.Punkte;
    case Platz:
        return team.Platz;
    case Loeschen:
        return QStringLiteral("...");
    case ColumnCount:
        break;
    }
    return {};
}

QVariant RegisteredTeams::data(const QModelIndex& index, int role) const
{
    // A stale index beyond the current rows or columns gets an empty value rather than reading
    // past m_teams.
    if (!index.isValid() || index.row() >= m_teams.size() || index.column() >= ColumnCount)
        return {};
    const TeamStore::Row& team = m_teams.at(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return text(team, column);
    case Qt::TextAlignmentRole:
        return column == Loeschen ? QVariant(int(Qt::AlignCenter)) : QVariant();
    case ItemRoles::IdRole:
        // The team id sits only on the first column, so a caller that wants a row's id must ask
        // the cell in column 0.
        return column == 0 ? QVariant(team.id) : QVariant();
    case ItemRoles::SortRole:
        if (column == Loeschen)
            return 0;
        if (column == Spiele || column == Punkte || column == Platz)
            return leadingNumber(text(team, column));
        return text(team, column);
    default:
        return {};
    }
}

QVariant RegisteredTeams::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headings and sections outside the columns get nothing.
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return {};
    if (role == Qt::TextAlignmentRole)
        return section == Loeschen ? QVariant(int(Qt::AlignCenter)) : QVariant();
    return kColumns[section].header(role);
}
