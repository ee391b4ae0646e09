/*
 * A flat table model of PlayerGameRow values shown in six fixed columns; setRows replaces every
 * row through a model reset. data answers display text, a foreground colour for the result column,
 * the game's link under LinkRole and a typed value under SortRole. Headings and widths come from
 * kColumns. text() reads date, opponent, home or away and score from the game record, and goals
 * and sevens from the player's row.
 */
#include "ui/player/PlayerGamesModel.h"

#include "ui/ItemRoles.h"
#include "ui/ListColumns.h"
#include "ui/ListSorter.h"

#include <QColor>
#include <QDate>

namespace {

// The heading and width of each column: the opponent takes what the others leave.
constexpr ColumnLook kColumns[PlayerGamesModel::ColumnCount] = {
    {u"Datum", u"80"}, {u"Gegner", u"*"}, {u"H/A", u"40"}, {u"Ergebnis", u"100"}, {u"Tore", u"40"}, {u"7m", u"60"},
};

} // namespace

PlayerGamesModel::PlayerGamesModel(QObject* parent) : QAbstractTableModel(parent)
{
    setObjectName(QStringLiteral("PlayerGamesModel"));
}

void PlayerGamesModel::setRows(const QList<PlayerGameRow>& rows)
{
    // The reset makes views drop their old indexes and selections before the rows change.
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

int PlayerGamesModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: any valid parent has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int PlayerGamesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(ColumnCount);
}

QVariant PlayerGamesModel::outcomeColour(PlayerGameRow::Outcome outcome)
{
    switch (outcome) {
    case PlayerGameRow::Outcome::Won:
        return QColor(0x00, 0x64, 0x00);
    case PlayerGameRow::Outcome::Lost:
        return QColor(0xFF, 0x00, 0x00);
    case PlayerGameRow::Outcome::Drawn:
        return QColor(0x00, 0x00, 0x00);
    case PlayerGameRow::Outcome::None:
        break;
    }
    // None yields an invalid QVariant, so the view keeps its default text colour.
    return {};
}

QString PlayerGamesModel::text(const PlayerGameRow& row, int column)
{
    // Every row must carry a game, since it is dereferenced without a check.
    const SpielObj& game = *row.game;
    switch (Column(column)) {
    case Datum:
        return game.Datum;
    case Gegner:
        return game.Gegner;
    case HeimAus:
        return game.isHomeGame() ? QStringLiteral("Heim") : QStringLiteral("Aus");
    case Ergebnis:
        // For example, a score of "28:25" with a half-time of "14:12" gives "28:25 (14:12)".
        return game.Ergebnis + QStringLiteral(" (") + game.ErgebnisHZ + u')';
    case Tore:
        return row.goals;
    case SiebenMeter:
        return row.sevens;
    case ColumnCount:
        break;
    }
    return {};
}

QVariant PlayerGamesModel::sortValue(const PlayerGameRow& row, int column) const
{
    // The sort value is derived from the displayed text, so it always matches what the list shows.
    const QString text = PlayerGamesModel::text(row, column);
    switch (column) {
    case Datum: {
        // A date sorts by its day, so the turn of the year does not put January before December.
        const QDate day = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
        if (day.isValid())
            return day.toJulianDay();
        // Text not in dd.MM.yyyy form falls back to itself and compares as a string.
        return text;
    }
    case Tore: {
        bool ok = false;
        // "9" and "12" become numbers, so 9 sorts before 12; text that is not a number stays text.
        const int goals = text.toInt(&ok);
        if (ok)
            return goals;
        return text;
    }
    default:
        return text;
    }
}

QVariant PlayerGamesModel::data(const QModelIndex& index, int role) const
{
    // Indexes outside the rows or columns answer no data.
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= ColumnCount)
        return {};
    const PlayerGameRow& row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return text(row, index.column());
    case Qt::ForegroundRole:
        if (index.column() == Ergebnis)
            return outcomeColour(row.outcome());
        return {};
    case ItemRoles::LinkRole:
        // Every column of a row answers the same link.
        return row.game->lkLiveticker;
    case ItemRoles::SortRole:
        return sortValue(row, index.column());
    default:
        return {};
    }
}

QVariant PlayerGamesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and out-of-range sections are left to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    // kColumns answers heading and width by role.
    return kColumns[section].header(role);
}
