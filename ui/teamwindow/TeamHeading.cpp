/*
 * Fills the three columns of the team line and replaces the whole row at once.
 */
#include "ui/teamwindow/TeamHeading.h"

TeamHeading::TeamHeading(QObject* parent) : HeaderRow(ColumnCount, parent)
{
    setObjectName(QStringLiteral("TeamHeading"));
}

void TeamHeading::setLine(const std::optional<Line>& line)
{
    // A reset, since the row count moves between 0 and 1.
    beginResetModel();
    m_line = line;
    endResetModel();
}

QString TeamHeading::heading(int column) const
{
    switch (Column(column)) {
    case Mannschaft:
        return QStringLiteral("Mannschaft");
    case Saison:
        return QStringLiteral("Saison");
    case Liga:
        return QStringLiteral("Liga");
    case ColumnCount:
        break;
    }
    return {};
}

QString TeamHeading::cell(int column) const
{
    switch (Column(column)) {
    case Mannschaft:
        // m_line is read without a check, so this relies on being called only while hasRow() is
        // true.
        return m_line->team;
    case Saison:
        return m_line->season;
    case Liga:
        return m_line->league;
    case ColumnCount:
        break;
    }
    return {};
}
