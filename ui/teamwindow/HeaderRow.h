#pragma once

#include "ui/ItemRoles.h"

#include <QAbstractTableModel>
#include <QString>

// A header list of the team window as a model: one row, or none before the import has read it, under named columns
// that share the list's width equally (ItemRoles::WidthRole). A header names its columns and writes their headings
// and cells; the row and its columns are the same for every view.
class HeaderRow : public QAbstractTableModel
{
    Q_OBJECT
public:
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The headings, and under ItemRoles::WidthRole the widths.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    HeaderRow(int columns, QObject* parent);

    // Whether the row shows, and what its cells and headings read.
    virtual bool hasRow() const = 0;
    virtual QString heading(int column) const = 0;
    virtual QString cell(int column) const = 0;

private:
    int m_columns;
};
