#pragma once

#include <QString>

class QHeaderView;
class QListWidget;
class QTableView;
class QTreeView;
class QWidget;

// The lists of the windows, made in one place so they behave alike: one row selected at most and always the whole
// row, nothing edited or dragged in place, no focus ring and no focus box on a cell, no horizontal scroll bar. What
// sets a list apart is said where it is made, through `Look` or in the lines after.
namespace Lists {

struct Look
{
    // Every other row tinted light blue, the rows 20 pixels high (RowTintDelegate).
    bool tinted = false;
    // False for a list that keeps no selection: its focus box on a clicked cell would read as one.
    bool takesFocus = true;
    bool framed = true;
    // False for a list sized to its rows: never a vertical scroll bar. Otherwise one while the rows do not fit.
    bool scrolls = true;
};

// A list of rows as a view for a model of its own: its columns and headings come from the model it is given.
// `header`, when given, is the heading row the list takes over; its sections cannot be dragged into another order.
// Without one the view's own heading row keeps what Qt gives it, sections that can be dragged among them.
QTreeView* view(QWidget* parent, const QString& name, const Look& look = {}, QHeaderView* header = nullptr);

// A table for a model of its own, without row headings: its columns and headings come from the model it is given,
// and its headings do not react to clicks.
QTableView* tableView(QWidget* parent, const QString& name, const Look& look = {});

// A list of one-line rows of equal height.
QListWidget* list(QWidget* parent, const QString& name, const Look& look = {});

} // namespace Lists
