#include "ui/teamwindow/TeamOfficials.h"

#include "import/PortalTraits.h"
#include "ui/ItemRoles.h"
#include "ui/ListColumns.h"
#include "ui/ListSorter.h"

TeamOfficials::TeamOfficials(MannschaftPtr team, QObject* parent) : QAbstractTableModel(parent), m_team(std::move(team))
{
}

bool TeamOfficials::shortSet() const
{
    return PortalTraits::onePenaltyColumn(m_team->portal());
}

void TeamOfficials::setRecords(const QList<SpielerPtr>& records)
{
    beginResetModel();
    m_rows = records;
    endResetModel();
}

QVariant TeamOfficials::value(const SpielerObj& official, int column) const
{
    switch (Column(column)) {
    case Offizielle:
        return official.Name.mid(2);
    case Spiele:
        return official.AnzSpiele;
    case Gelb:
        // The short set's one penalty column counts every penalty.
        return shortSet() ? official.Strafen : official.Verwarnung;
    case ZweiMinuten:
        return official.ZweiMinuten;
    case Disqualifikation:
        return official.Disqualifikation;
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
    if (parent.isValid())
        return 0;
    // The one "Strafen" column ends the short set.
    return shortSet() ? int(Gelb) + 1 : int(ColumnCount);
}

QVariant TeamOfficials::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= columnCount())
        return {};
    const SpielerObj& official = *m_rows.at(index.row());
    if (role == Qt::DisplayRole)
        return value(official, index.column()).toString();
    if (role == ItemRoles::SortRole)
        return value(official, index.column());
    return {};
}

QVariant TeamOfficials::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    const bool penalties = shortSet() && section == Gelb;
    if (role == Qt::DisplayRole) {
        if (penalties)
            return QStringLiteral("Strafen");
        switch (Column(section)) {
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
        case ColumnCount:
            break;
        }
        return {};
    }
    if (role == ItemRoles::WidthRole) {
        if (section == Offizielle)
            return QStringLiteral("*");
        if (section == Spiele)
            return QStringLiteral("50");
        return penalties ? QStringLiteral("60") : QStringLiteral("40");
    }
    return {};
}
