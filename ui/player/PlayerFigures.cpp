#include "ui/player/PlayerFigures.h"

#include "ui/ListRows.h"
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
    // The first row tagged with the id, as the results find a player's cells.
    return m_id != 0 && !sourceParent.isValid() && ListRows::findRowByTag(sourceModel(), m_id) == sourceRow;
}

bool PlayerFigures::filterAcceptsColumn(int sourceColumn, const QModelIndex&) const
{
    return sourceColumn >= TeamResults::kFirstFigure;
}
