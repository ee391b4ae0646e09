#pragma once

#include <QSortFilterProxyModel>

// The season figures of one player as the player window shows them: his row of the team's results (found by its tag,
// the player's tSpieler id), from the first figure column to the end of the row. The columns and their headings are
// the results' own, so a portal's column set and a new column reach the window by themselves, and so does an edit.
class PlayerFigures : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit PlayerFigures(QObject* parent = nullptr);

    // The player shown; 0 for none (no row).
    void setPlayer(qint64 id);
    qint64 player() const { return m_id; }

    // The figures stand centred in their cells.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool filterAcceptsColumn(int sourceColumn, const QModelIndex& sourceParent) const override;

private:
    qint64 m_id = 0;
};
