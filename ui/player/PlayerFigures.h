#pragma once

#include "ui/teamwindow/TeamResults.h"

#include <QList>
#include <QPointer>
#include <QSortFilterProxyModel>

// The season figures of one player as the player window shows them: his row of the team's results (found by its tag,
// the player's tSpieler id), in the columns named in `figures()` that his portal's set shows, in the order of that
// set. The columns and their headings are the results' own, so a portal's set reaches the window by itself, and so
// does an edit; a column the results gain shows here only once it is named among the figures.
class PlayerFigures : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit PlayerFigures(QObject* parent = nullptr);

    // The columns of the results the figures row takes.
    static const QList<TeamResults::Column>& figures();

    // The results whose rows it shows; none for no rows.
    void setResults(TeamResults* results);

    // The player shown; 0 for none (no row).
    void setPlayer(qint64 id);
    qint64 player() const { return m_id; }

    // The figures stand centred in their cells.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool filterAcceptsColumn(int sourceColumn, const QModelIndex& sourceParent) const override;

private:
    QPointer<TeamResults> m_results;
    qint64 m_id = 0;
};
