/*
 * Shows a shared players map as a two-column table. Each row's player id comes from the map, while
 * the photo, jersey and name are looked up in the team results on every data() call. The results'
 * edits are therefore passed on as a change over all cells, and a reset of the results resets this
 * model.
 */
#include "ui/heatmap/HeatMapPlayers.h"

#include "analysis/SpielAufbereitung.h"
#include "ui/ItemRoles.h"
#include "ui/teamwindow/TeamResults.h"

HeatMapPlayers::HeatMapPlayers(TeamResults& results, QObject* parent) : QAbstractTableModel(parent), m_results(results)
{
    // Every row may show an edited record; the rows are few.
    connect(&m_results, &QAbstractItemModel::dataChanged, this, [this] {
        // With no rows, index(-1, …) would give an invalid range, so an empty model sends nothing.
        if (rowCount() > 0)
            Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
    });
    connect(&m_results, &QAbstractItemModel::modelReset, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

void HeatMapPlayers::setPlayers(std::shared_ptr<const HeatMapTable> players)
{
    beginResetModel();
    m_players = std::move(players);
    endResetModel();
}

int HeatMapPlayers::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_players ? 0 : int(m_players->size());
}

int HeatMapPlayers::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(ColumnCount);
}

SpielerPtr HeatMapPlayers::record(int row) const
{
    // rowCount() is 0 while no map is set, so m_players is read only when a map exists and the row
    // lies inside it.
    return row >= 0 && row < rowCount() ? m_results.recordOf(m_players->idAt(row)) : SpielerPtr();
}

QVariant HeatMapPlayers::data(const QModelIndex& index, int role) const
{
    const SpielerPtr player = index.isValid() ? record(index.row()) : SpielerPtr();
    if (!player)
        return role == ItemRoles::IdRole && index.isValid() ? QVariant(qint64(0)) : QVariant();
    if (role == ItemRoles::IdRole)
        return player->id;
    if (role == Qt::DecorationRole && index.column() == Foto)
        return m_results.photo(player->id);
    if (role == Qt::DisplayRole && index.column() == Spieler) {
        // Name.mid(2) drops the name's first two characters. For example, shown jersey 7 and map
        // value 3 give "[7] <name>", a line break, then "Ø 3 Tore".
        return u'[' + QString::number(ResultText::shownJersey(player->Trikot)) + QStringLiteral("] ") +
               player->Name.mid(2) + u'\n' + QStringLiteral("Ø ") + QString::number(m_players->valueAt(index.row())) +
               QStringLiteral(" Tore");
    }
    return {};
}
