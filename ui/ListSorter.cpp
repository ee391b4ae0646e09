#include "ui/ListSorter.h"
#include "ui/ItemRoles.h"

#include <QCollator>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLocale>
#include <QTableView>
#include <QTreeView>

namespace {

const QCollator& germanCollator()
{
    static const QCollator collator = [] {
        QCollator c{QLocale(QLocale::German, QLocale::Germany)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// How two sort values compare: negative, zero or positive.
int compareValues(const QVariant& a, const QVariant& b)
{
    if (isNumber(a) && isNumber(b)) {
        const double x = a.toDouble();
        const double y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return germanCollator().compare(a.toString(), b.toString());
}

} // namespace

ListSorter::ListSorter(QObject* parent) : QSortFilterProxyModel(parent)
{
    setObjectName(QStringLiteral("ListSorter"));
    setSortRole(ItemRoles::SortRole);
    // An edited cell stays where it is until the user sorts again, as rows do in a list that is not re-sorted.
    setDynamicSortFilter(false);
}

void ListSorter::setSourceModel(QAbstractItemModel* model)
{
    disconnect(m_sourceReset);
    QSortFilterProxyModel::setSourceModel(model);
    // New rows come in the first order and the order of the column pressed last. Connected after the proxy's own
    // handling of the source's reset, so every view has taken the reset before the rows move.
    if (model)
        m_sourceReset = connect(model, &QAbstractItemModel::modelReset, this, &ListSorter::sortAnew);
    sortAnew();
}

void ListSorter::setFirstOrder(const QList<int>& columns)
{
    m_firstOrder = columns;
    sortAnew();
}

void ListSorter::sortAnew()
{
    if (m_firstOrder.isEmpty()) {
        if (sortColumn() >= 0)
            sort(sortColumn(), sortOrder());
        return;
    }
    // The sort is stable: sorted by the last of the columns first, rows equal in a column keep the order of the
    // columns after it.
    for (auto column = m_firstOrder.crbegin(); column != m_firstOrder.crend(); ++column)
        sort(*column, Qt::AscendingOrder);
    if (m_pressed >= 0)
        sort(m_pressed, direction(m_pressed));
}

void ListSorter::attach(QTreeView* view, bool clearSelectionFirst)
{
    m_view = view;
    m_clearSelectionFirst = clearSelectionFirst;
    view->setModel(this);
    // The view's own sorting would take the direction from the indicator; the presses are handled here instead.
    view->setSortingEnabled(false);
    QHeaderView* header = view->header();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(false);
    connect(header, &QHeaderView::sectionClicked, this, &ListSorter::press);
}

void ListSorter::keepUnsorted(QTableView* table)
{
    table->setSortingEnabled(false);
    table->horizontalHeader()->setSectionsClickable(false);
    table->horizontalHeader()->setSortIndicatorShown(false);
}

void ListSorter::setDirection(int column, Qt::SortOrder order)
{
    m_directions.insert(column, order);
}

Qt::SortOrder ListSorter::direction(int column) const
{
    return m_directions.value(column, Qt::AscendingOrder);
}

void ListSorter::press(int column)
{
    if (column < 0 || column >= columnCount())
        return;
    if (m_clearSelectionFirst && m_view && m_view->selectionModel()) {
        m_view->selectionModel()->clearSelection();
        m_view->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    if (column == m_pressed)
        setDirection(column, direction(column) == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder);
    m_pressed = column;
    sort(column, direction(column));
    if (m_view) {
        QHeaderView* header = m_view->header();
        header->setSortIndicatorShown(true);
        header->setSortIndicator(column, direction(column));
    }
}

bool ListSorter::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    // The proxy sorts the rows as it shows them with a stable sort, so rows that compare equal keep that order.
    return compareValues(left.data(ItemRoles::SortRole), right.data(ItemRoles::SortRole)) < 0;
}
