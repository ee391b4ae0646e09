#pragma once

#include "core/TeamStore.h"
#include "ui/ItemRoles.h"

#include <QAbstractTableModel>
#include <QList>

class ListSorter;

// The registered teams as the team list shows them: one row per stored team under named columns, each cell written
// from the team's stored row by `data()`. The list is a view of `sorted()`, which shows the rows by season, name and
// league until a heading is pressed, the German way for texts and by value for the figures.
class RegisteredTeams : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The columns of the team list, in the order shown.
    enum Column
    {
        Saison,     // "Saison"
        Mannschaft, // "Mannschaft": the team's name
        Liga,       // "Liga"
        Spiele,     // "Spiele": the games played, as stored
        Punkte,     // "Punkte"
        Platz,      // "Platz": the place, "/", the number of teams
        Loeschen,   // "🗑": "...", a click there asks to delete the team
        ColumnCount
    };

    explicit RegisteredTeams(QObject* parent = nullptr);

    // The teams, one row each; a reset.
    void setTeams(const QList<TeamStore::Row>& teams);

    // The rows in the order the list shows them.
    ListSorter& sorted() const { return *m_sorted; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // The cell's text; under ItemRoles::IdRole the team's tMannschaft id; under ItemRoles::SortRole the value it
    // sorts by: the text of season, name and league, the number the text of a figure starts with (0 for none), and
    // the same for every "🗑" cell.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The headings, and under ItemRoles::WidthRole the widths: the two name columns share what the others leave.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QString text(const TeamStore::Row& team, int column) const;

    QList<TeamStore::Row> m_teams;
    ListSorter* m_sorted = nullptr;
};
