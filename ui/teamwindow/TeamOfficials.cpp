/*
 * Models the officials list. columns() picks one of two fixed column orders from the team's
 * portal, and every row, cell, heading and width is looked up through it. The view's column
 * numbers are therefore positions in that list, not Column values. data and headerData map a view
 * column to a Column, then read the cell from value() or the heading and width from a switch.
 */
#include "ui/teamwindow/TeamOfficials.h"

#include "import/PortalTraits.h"
#include "ui/ItemRoles.h"
#include "ui/ListColumns.h"
#include "ui/ListSorter.h"

TeamOfficials::TeamOfficials(MannschaftPtr team, QObject* parent) : QAbstractTableModel(parent), m_team(std::move(team))
{
}

const QList<TeamOfficials::Column>& TeamOfficials::columns() const
{
    static const QList<Column> apart = {Offizielle, Spiele, Gelb, ZweiMinuten, Disqualifikation};
    static const QList<Column> one = {Offizielle, Spiele, Strafen};
    // Asked on every call, so the set follows the team's portal as it is at that moment; both
    // lists are built once.
    return PortalTraits::onePenaltyColumn(m_team->portal()) ? one : apart;
}

int TeamOfficials::columnOf(Column column) const
{
    // Example: in the one-penalty set, Strafen is column 2 and Gelb gives -1.
    return int(columns().indexOf(column));
}

void TeamOfficials::setRecords(const QList<SpielerPtr>& records)
{
    beginResetModel();
    m_rows = records;
    endResetModel();
}

QVariant TeamOfficials::value(const SpielerObj& official, Column column)
{
    switch (column) {
    case Offizielle:
        // The name without its first two characters.
        return official.Name.mid(2);
    case Spiele:
        return official.AnzSpiele;
    case Gelb:
        return official.Verwarnung;
    case ZweiMinuten:
        return official.ZweiMinuten;
    case Disqualifikation:
        return official.Disqualifikation;
    case Strafen:
        return official.Strafen;
    case ColumnCount:
        break;
    }
    return {};
}

int TeamOfficials::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TeamOfficials::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns().size());
}

QVariant TeamOfficials::data(const QModelIndex& index, int role) const
{
    // Columns past the portal's set and rows past the records give no data.
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= columnCount())
        return {};
    const SpielerObj& official = *m_rows.at(index.row());
    const Column column = columns().at(index.column());
    if (role == Qt::DisplayRole)
        return value(official, column).toString();
    if (role == ItemRoles::SortRole)
        return value(official, column);
    return {};
}

QVariant TeamOfficials::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    const Column column = columns().at(section);
    if (role == Qt::DisplayRole) {
        switch (column) {
        case Offizielle:
            return QStringLiteral("Offizielle");
        case Spiele:
            return QStringLiteral("Spiele");
        case Gelb:
            return QStringLiteral("Gelb");
        case ZweiMinuten:
            return QStringLiteral("2m");
        case Disqualifikation:
            return QStringLiteral("D");
        case Strafen:
            return QStringLiteral("Strafen");
        case ColumnCount:
            break;
        }
        return {};
    }
    // Items of the list width notation: the full set reads "*,50,40,40,40" and the short one
    // "*,50,60", as in ListColumns::lbOffizielle.
    if (role == ItemRoles::WidthRole) {
        switch (column) {
        case Offizielle:
            return QStringLiteral("*");
        case Spiele:
            return QStringLiteral("50");
        case Gelb:
        case ZweiMinuten:
        case Disqualifikation:
            return QStringLiteral("40");
        case Strafen:
            return QStringLiteral("60");
        case ColumnCount:
            break;
        }
    }
    return {};
}
