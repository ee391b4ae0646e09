/*
 * Serves three fixed rows, home, away and total, of one SeasonStatistics value as a four-column
 * table. data picks the side by row and the figure by column, and headerData also gives the widths
 * under ItemRoles::WidthRole.
 */
#include "ui/teamwindow/TeamStatistics.h"

TeamStatistics::TeamStatistics(QObject* parent) : QAbstractTableModel(parent)
{
    setObjectName(QStringLiteral("TeamStatistics"));
}

void TeamStatistics::setFigures(const SeasonStatistics& figures)
{
    m_figures = figures;
    // The row count never changes, so a dataChanged over the figure columns suffices. The first
    // column, Seite, holds fixed names and is left out.
    Q_EMIT dataChanged(index(0, Spieler), index(RowCount - 1, ColumnCount - 1), {Qt::DisplayRole});
}

int TeamStatistics::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(RowCount);
}

int TeamStatistics::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(ColumnCount);
}

QVariant TeamStatistics::data(const QModelIndex& index, int role) const
{
    // Only display text is served; every other role is empty.
    if (!index.isValid() || index.row() >= RowCount || index.column() >= ColumnCount || role != Qt::DisplayRole)
        return {};
    const Row row = Row(index.row());
    const SideFigures* side = nullptr;
    QString name;
    switch (row) {
    case Heim:
        side = &m_figures.home;
        name = QStringLiteral("Heim");
        break;
    case Auswaerts:
        side = &m_figures.away;
        name = QStringLiteral("Auswärts");
        break;
    case Gesamt:
        side = &m_figures.total;
        name = QStringLiteral("Gesamt");
        break;
    case RowCount:
        return {};
    }
    // side is set for every real row here, since the RowCount case has already returned.
    switch (Column(index.column())) {
    case Seite:
        return name;
    case Spieler:
        return side->players;
    case Tore:
        return side->goals;
    case Gewonnen:
        return side->won;
    case ColumnCount:
        break;
    }
    return {};
}

QVariant TeamStatistics::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return {};
    // The width is answered before the display-role check: 65 pixels for the name column, while
    // "*" lets the figures share the rest.
    if (role == ItemRoles::WidthRole)
        return section == Seite ? QStringLiteral("65") : QStringLiteral("*");
    if (role != Qt::DisplayRole)
        return {};
    switch (Column(section)) {
    case Seite:
        return QStringLiteral(" ");
    case Spieler:
        return QStringLiteral("Ø Spieler");
    case Tore:
        return QStringLiteral("Ø Tore");
    case Gewonnen:
        return QStringLiteral("Gewonnen");
    case ColumnCount:
        break;
    }
    return {};
}
