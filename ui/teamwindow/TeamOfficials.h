#pragma once

#include "core/MannschaftObj.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

// The officials of a team's results as the team window's officials list shows them: the name, the games, and the
// penalties in three columns ("Gelb", "2m", "D") where the portal's reports tell the kinds apart, in one ("Strafen")
// otherwise. Owned by TeamResults, which fills it with the run's results.
class TeamOfficials : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column
    {
        Offizielle,       // "Offizielle": the name as read from the portal
        Spiele,           // "Spiele"
        Gelb,             // "Gelb", "Strafen" in the short set
        ZweiMinuten,      // "2m"
        Disqualifikation, // "D"
        ColumnCount
    };

    // The columns follow the portal of `team`, never null.
    explicit TeamOfficials(MannschaftPtr team, QObject* parent = nullptr);

    // The rows, each with the cells of the portal's column set; a reset.
    void setRows(const QList<QStringList>& rows);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // The cell's text; under ListSorter::SortRole the name as text, the figures as numbers.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The headings, and under ListColumns::WidthRole the widths.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    bool shortSet() const;

    MannschaftPtr m_team;
    QList<QStringList> m_rows;
};
