/*
 * A table model of at most one row over a column count fixed at construction: the row exists only
 * while hasRow() holds, its display cells come from cell() and its horizontal headings from
 * heading().
 */
#include "ui/teamwindow/HeaderRow.h"

HeaderRow::HeaderRow(int columns, QObject* parent) : QAbstractTableModel(parent), m_columns(columns) {}

int HeaderRow::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !hasRow() ? 0 : 1;
}

int HeaderRow::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant HeaderRow::data(const QModelIndex& index, int role) const
{
    if (!hasRow() || !index.isValid() || index.row() != 0 || index.column() >= m_columns || role != Qt::DisplayRole)
        return {};
    return cell(index.column());
}

QVariant HeaderRow::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns)
        return {};
    // Every column reports the same "*" width under ItemRoles::WidthRole.
    if (role == ItemRoles::WidthRole)
        return QStringLiteral("*");
    if (role == Qt::DisplayRole)
        return heading(section);
    return {};
}
