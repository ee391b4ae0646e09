#include "ui/ListColumns.h"
#include "ui/ItemRoles.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableView>
#include <QTreeView>

QList<int> ListColumns::widths(const QString& notation, int available)
{
    const QStringList items = notation.split(u',');
    QList<int> result;
    int fixed = 0;
    int stars = 0;
    for (const QString& item : items) {
        const QString width = item.trimmed();
        if (width == QLatin1String("*")) {
            ++stars;
            result.append(-1);
        } else {
            const int pixels = qMax(0, width.toInt());
            fixed += pixels;
            result.append(pixels);
        }
    }
    const int rest = qMax(0, available - fixed);
    int starIndex = 0;
    for (int& width : result) {
        if (width >= 0)
            continue;
        width = rest / stars + (starIndex < rest % stars ? 1 : 0);
        ++starIndex;
    }
    return result;
}

namespace {

// The heading row whose sections are the list's columns.
QHeaderView* columnsOf(const QAbstractItemView* list)
{
    if (const auto* tree = qobject_cast<const QTreeView*>(list))
        return tree->header();
    if (const auto* table = qobject_cast<const QTableView*>(list))
        return table->horizontalHeader();
    return nullptr;
}

// The comma-separated widths of `list`'s model, column by column.
QString notation(const QAbstractItemView* list)
{
    const QAbstractItemModel* model = list->model();
    if (!model)
        return {};
    QStringList items;
    for (int column = 0; column < model->columnCount(); ++column)
        items.append(model->headerData(column, Qt::Horizontal, ItemRoles::WidthRole).toString());
    return items.join(u',');
}

} // namespace

ListColumns::ListColumns(QAbstractItemView* list) : QObject(list), m_list(list), m_viewport(list->viewport())
{
    setObjectName(QStringLiteral("ListColumns"));
    list->viewport()->installEventFilter(this);
}

void ListColumns::fitWidths(QAbstractItemView* list)
{
    // One fitter per list.
    auto* fitter = list->findChild<ListColumns*>(QStringLiteral("ListColumns"), Qt::FindDirectChildrenOnly);
    if (!fitter) {
        fitter = new ListColumns(list);
        // A model reset gives the header new sections at their default widths.
        if (QAbstractItemModel* model = list->model())
            connect(model, &QAbstractItemModel::modelReset, fitter, &ListColumns::fit);
    }
    if (QHeaderView* header = columnsOf(list)) {
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::Fixed);
    }
    fitter->fit();
}

void ListColumns::fit()
{
    // The viewport's width already leaves out a vertical scroll bar that shows.
    QHeaderView* header = columnsOf(m_list);
    if (!header)
        return;
    const QList<int> pixels = widths(notation(m_list), m_list->viewport()->width());
    const int columns = m_list->model() ? m_list->model()->columnCount() : 0;
    for (int column = 0; column < pixels.size() && column < columns; ++column)
        header->resizeSection(column, pixels[column]);
}

bool ListColumns::eventFilter(QObject* watched, QEvent* event)
{
    // The event type first: the list may be half destroyed when its viewport's last events arrive.
    if (event->type() == QEvent::Resize && watched == m_viewport)
        fit();
    return QObject::eventFilter(watched, event);
}

void ListColumns::setFixedWidths(QHeaderView* header, const QList<int>& widths)
{
    for (int column = 0; column < widths.size(); ++column) {
        if (widths.at(column) == 0) {
            header->setSectionResizeMode(column, QHeaderView::Stretch);
        } else {
            header->setSectionResizeMode(column, QHeaderView::Fixed);
            header->resizeSection(column, widths.at(column));
        }
    }
}
