#include "ui/player/PlayerFigures.h"

#include "ui/teamwindow/TeamResults.h"

PlayerFigures::PlayerFigures(QObject* parent) : QSortFilterProxyModel(parent)
{
    setObjectName(QStringLiteral("PlayerFigures"));
}

void PlayerFigures::setPlayer(qint64 id)
{
    if (id == m_id)
        return;
    m_id = id;
    invalidateRowsFilter();
}

QVariant PlayerFigures::data(const QModelIndex& index, int role) const
{
    if (role == Qt::TextAlignmentRole && index.isValid())
        return int(Qt::AlignCenter);
    return QSortFilterProxyModel::data(index, role);
}

bool PlayerFigures::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (m_id == 0)
        return false;
    const QAbstractItemModel* rows = sourceModel();
    // The first row tagged with the id, as the results find a player's cells.
    for (int row = 0; row < sourceRow; ++row) {
        if (rows->index(row, 0, sourceParent).data(Qt::UserRole).toLongLong() == m_id)
            return false;
    }
    return rows->index(sourceRow, 0, sourceParent).data(Qt::UserRole).toLongLong() == m_id;
}

bool PlayerFigures::filterAcceptsColumn(int sourceColumn, const QModelIndex&) const
{
    return sourceColumn >= TeamResults::kFirstFigure;
}
