#pragma once

#include "core/MannschaftObj.h"
#include "core/SpielerObj.h"
#include "ui/ItemRoles.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

// The officials of a team's results as the team window's officials list shows them: the name, the games, and the
// penalties in three columns ("Gelb", "2m", "D") where the portal's reports tell the kinds apart, in one ("Strafen")
// otherwise; each portal's set is a list of named columns, as the players'. Each row is an official's season record,
// its cells written from it. Owned by TeamResults, which fills it with the run's records.
class TeamOfficials : public QAbstractTableModel
{
    Q_OBJECT
public:
    // Every column an officials list can show; a team's list shows its portal's set (`columns()`) in that order.
    enum Column
    {
        Offizielle,       // "Offizielle": the name as read from the portal
        Spiele,           // "Spiele"
        Gelb,             // "Gelb": the warnings, where the reports tell the kinds of penalty apart
        ZweiMinuten,      // "2m"
        Disqualifikation, // "D"
        Strafen,          // "Strafen": every penalty once, where the reports give one count
        ColumnCount
    };

    // The columns follow the portal of `team`, never null.
    explicit TeamOfficials(MannschaftPtr team, QObject* parent = nullptr);

    // The columns this team's list shows, in their order (PortalTraits::penaltiesApart decides the set).
    const QList<Column>& columns() const;
    // The list's column that shows `column`, -1 where this team's set has none.
    int columnOf(Column column) const;

    // The officials' season records, one row each in this order; a reset.
    void setRecords(const QList<SpielerPtr>& records);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // The cell's text; under ItemRoles::SortRole its value: the name as text, the figures as numbers.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The headings, and under ItemRoles::WidthRole the widths.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    // The name, or a figure as a number.
    static QVariant value(const SpielerObj& official, Column column);

    MannschaftPtr m_team;
    QList<SpielerPtr> m_rows;
};
