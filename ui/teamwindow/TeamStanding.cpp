/*
 * Serves one row of league-table figures, or none, as a HeaderRow model with five fixed columns;
 * hasRow follows whether figures were set.
 */
#include "ui/teamwindow/TeamStanding.h"

TeamStanding::TeamStanding(QObject* parent) : HeaderRow(ColumnCount, parent)
{
    setObjectName(QStringLiteral("TeamStanding"));
}

void TeamStanding::setFigures(const std::optional<TableFigures>& figures)
{
    // A reset, because the row itself appears or disappears with the optional.
    beginResetModel();
    m_figures = figures;
    endResetModel();
}

const TableFigures& TeamStanding::figures() const
{
    // A shared empty value lets callers get a reference even while there is no row.
    static const TableFigures none;
    return m_figures ? *m_figures : none;
}

QString TeamStanding::heading(int column) const
{
    // A value outside the enumeration gets an empty heading.
    switch (Column(column)) {
    case Spiele:
        return QStringLiteral("Spiele");
    case GUV:
        return QStringLiteral("G/U/V");
    case Tore:
        return QStringLiteral("Tore (Diff)");
    case Punkte:
        return QStringLiteral("Punkte");
    case Tabellenplatz:
        return QStringLiteral("Tabellenplatz");
    case ColumnCount:
        break;
    }
    return {};
}

QString TeamStanding::cell(int column) const
{
    switch (Column(column)) {
    case Spiele:
        return m_figures->games;
    case GUV:
        return m_figures->wonDrawnLost;
    case Tore:
        return m_figures->goals;
    case Punkte:
        return m_figures->points;
    case Tabellenplatz:
        return m_figures->place;
    case ColumnCount:
        break;
    }
    return {};
}
