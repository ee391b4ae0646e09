/*
 * A proxy over TeamResults narrows it to one row, the player with the set id, and to the columns
 * whose kind is listed in figures(). It centres every cell. setResults makes the results its
 * source. setPlayer re-runs only the row filter, and only when the id changes. Headings and values
 * come from the source itself.
 */
#include "ui/player/PlayerFigures.h"

PlayerFigures::PlayerFigures(QObject* parent) : QSortFilterProxyModel(parent)
{
    setObjectName(QStringLiteral("PlayerFigures"));
}

const QList<TeamResults::Column>& PlayerFigures::figures()
{
    using R = TeamResults;
    // Built once on first call; the columns keep the source's order, not this list's.
    static const QList<R::Column> named = {R::Spiele,           R::Feldtore,         R::ToreSchnitt, R::Siebenmeter,
                                           R::SiebenmeterTore,  R::SiebenmeterQuote, R::Gelb,        R::ZweiMinuten,
                                           R::Disqualifikation, R::Strafen};
    return named;
}

void PlayerFigures::setResults(TeamResults* results)
{
    m_results = results;
    setSourceModel(results);
}

void PlayerFigures::setPlayer(qint64 id)
{
    if (id == m_id)
        return;
    m_id = id;
    // Only rows depend on the id; the column filter stays valid.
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
    return m_results && m_id != 0 && !sourceParent.isValid() && m_results->rowOf(m_id) == sourceRow;
}

bool PlayerFigures::filterAcceptsColumn(int sourceColumn, const QModelIndex&) const
{
    // A null m_results gives no columns, and so does a source column whose kind is not listed.
    return m_results && figures().contains(m_results->columnAt(sourceColumn));
}
