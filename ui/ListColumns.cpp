#include "ui/ListColumns.h"
#include "ui/ItemRoles.h"

#include <QEvent>
#include <QHeaderView>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTableView>
#include <QTreeView>

namespace {

constexpr int kShare = -1;

// The widths of the notation, item by item: pixels, or kShare for "*".
QList<int> designed(const QString& notation)
{
    QList<int> result;
    for (const QString& item : notation.split(u',')) {
        const QString width = item.trimmed();
        result.append(width == QLatin1String("*") ? kShare : qMax(0, width.toInt()));
    }
    return result;
}

// `total` pixels shared among `count` columns, the first ones taking a pixel left over: the share of the `index`th.
int share(int total, int count, int index)
{
    return total / count + (index < total % count ? 1 : 0);
}

} // namespace

QList<int> ListColumns::widths(const QString& notation, int available, int shareMinimum)
{
    QList<int> result = designed(notation);
    int fixed = 0;
    int stars = 0;
    qsizetype widest = -1;
    for (qsizetype column = 0; column < result.size(); ++column) {
        const int width = result.at(column);
        if (width == kShare) {
            ++stars;
            continue;
        }
        fixed += width;
        if (widest < 0 || width > result.at(widest))
            widest = column;
    }
    // A list too narrow even for its fixed columns is cut off at its edge anyway.
    const int lacking = stars * shareMinimum - (available - fixed);
    if (lacking > 0 && widest >= 0 && available >= fixed) {
        const int given = qMin(lacking, qMax(0, result.at(widest) - shareMinimum));
        result[widest] -= given;
        fixed -= given;
    }
    const int rest = qMax(0, available - fixed);
    int starIndex = 0;
    for (int& width : result) {
        if (width == kShare)
            width = share(rest, stars, starIndex++);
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

// The width the widest heading of the "*" columns needs to show whole.
int headingRoom(const QAbstractItemView* list)
{
    const QHeaderView* header = columnsOf(list);
    const QAbstractItemModel* model = list->model();
    if (!header || !model)
        return 0;
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    int room = 0;
    for (int column = 0; column < model->columnCount(); ++column) {
        if (model->headerData(column, Qt::Horizontal, ItemRoles::WidthRole).toString().trimmed() != u'*')
            continue;
        const QString heading = model->headerData(column, Qt::Horizontal).toString();
        room = qMax(room, header->fontMetrics().horizontalAdvance(heading) + 2 * margin);
    }
    return room;
}

} // namespace

ListColumns::ListColumns(QAbstractItemView* list) : QObject(list), m_list(list), m_viewport(list->viewport())
{
    setObjectName(QStringLiteral("ListColumns"));
    list->viewport()->installEventFilter(this);
}

ListColumns* ListColumns::of(QAbstractItemView* list)
{
    // One fitter per list.
    auto* fitter = list->findChild<ListColumns*>(QStringLiteral("ListColumns"), Qt::FindDirectChildrenOnly);
    if (!fitter) {
        fitter = new ListColumns(list);
        // A model reset gives the header new sections at their default widths.
        if (QAbstractItemModel* model = list->model())
            connect(model, &QAbstractItemModel::modelReset, fitter, &ListColumns::fit);
    }
    return fitter;
}

void ListColumns::fitWidths(QAbstractItemView* list)
{
    ListColumns* fitter = of(list);
    if (QHeaderView* header = columnsOf(list)) {
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::Fixed);
    }
    fitter->fit();
}

void ListColumns::fitAdjustableWidths(QAbstractItemView* list, int shareMinimum)
{
    ListColumns* fitter = of(list);
    QHeaderView* header = columnsOf(list);
    if (!header)
        return;
    if (!fitter->m_adjustable) {
        fitter->m_adjustable = true;
        connect(header, &QHeaderView::sectionResized, fitter, &ListColumns::userResized);
        fitter->m_headings = header->viewport();
        header->viewport()->installEventFilter(fitter);
    }
    fitter->m_shareMinimum = shareMinimum;
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    fitter->fit();
}

void ListColumns::fit()
{
    if (m_adjustable) {
        fitAdjustable(-1, 0);
        return;
    }
    // The viewport's width already leaves out a vertical scroll bar that shows.
    QHeaderView* header = columnsOf(m_list);
    if (!header)
        return;
    const QList<int> pixels = widths(notation(m_list), m_list->viewport()->width(), headingRoom(m_list));
    const int columns = m_list->model() ? m_list->model()->columnCount() : 0;
    for (int column = 0; column < pixels.size() && column < columns; ++column)
        header->resizeSection(column, pixels[column]);
}

void ListColumns::userResized(int column, int before, int width)
{
    if (m_fitting || column < 0 || column >= m_chosen.size())
        return;
    m_chosen[column] = width;
    if (designed(notation(m_list)).value(column) == kShare)
        m_held = column;
    fitAdjustable(column, before);
    // A column widened on a list too small for the width the user had set on it before this drag, which it gives
    // back for the time being, keeps that width: the list shows it again once it has the room. Widening never
    // undoes his work.
    if (width > before)
        m_chosen[column] = qMax(m_chosen.at(column), m_chosenAtPress.value(column));
}

void ListColumns::fitAdjustable(int dragged, int before)
{
    QHeaderView* header = columnsOf(m_list);
    if (!header)
        return;
    const QList<int> design = designed(notation(m_list));
    const int count = m_list->model() ? qMin(int(design.size()), m_list->model()->columnCount()) : 0;
    m_chosen.resize(count);
    QList<int> shares;
    QList<int> fixedColumns;
    for (int column = 0; column < count; ++column)
        (design.at(column) == kShare ? shares : fixedColumns).append(column);
    const int room = m_list->viewport()->width();
    const int minimum = m_shareMinimum;
    const bool shareDragged = shares.contains(dragged);
    // What a column being widened leaves a "*" column: the width the user set on it (as far as it has it now: a
    // smaller list may have taken some), else the minimum. Widening one column never undoes the user's work on
    // another.
    const auto kept = [&](int column) { return qMax(minimum, qMin(m_chosen.at(column), header->sectionSize(column))); };
    const auto keptOf = [&](const QList<int>& columns) {
        int sum = 0;
        for (int column : columns)
            sum += kept(column);
        return sum;
    };

    QList<int> widths(count);
    int fixed = 0;
    for (int column : fixedColumns) {
        widths[column] = m_chosen.at(column) > 0 ? m_chosen.at(column) : design.at(column);
        fixed += widths.at(column);
    }
    // A fixed column being widened stops where the "*" columns would go below what they keep.
    if (dragged >= 0 && dragged < count && !shareDragged) {
        const int shortfall = fixed + keptOf(shares) - room;
        const int asked = widths.at(dragged);
        if (shortfall > 0 && asked > before) {
            widths[dragged] = qMax(before, asked - shortfall);
            m_chosen[dragged] = widths.at(dragged);
            fixed -= asked - widths.at(dragged);
        }
    }
    // Too little left for the "*" columns: a column being widened stops there, at the width it had; on a smaller
    // list the fixed columns the user widened give back their extra width for the time being, the last ones first.
    // A column being dragged gives back no more than the drag added: a drag that widens never narrows it.
    int missing = fixed + int(shares.size()) * minimum - room;
    QList<int> givers{dragged};
    for (auto column = fixedColumns.crbegin(); column != fixedColumns.crend(); ++column)
        givers.append(*column);
    for (int column : givers) {
        if (missing <= 0 || column < 0 || column >= count || shares.contains(column))
            continue;
        const int keeps = column == dragged ? qMax(design.at(column), before) : design.at(column);
        const int giveBack = qMin(missing, widths.at(column) - qMin(widths.at(column), keeps));
        widths[column] -= giveBack;
        missing -= giveBack;
        if (column == dragged)
            m_chosen[column] = widths.at(column);
    }
    fixed = 0;
    for (int column : fixedColumns)
        fixed += widths.at(column);

    // The "*" columns: the one the user widened last keeps his width as far as the others keep their minimum; the
    // others share the rest. Without a width of the user's they share it all. One being widened takes from the
    // others only down to what they keep.
    if (!shares.isEmpty()) {
        const int others = int(shares.size()) - 1;
        const int names = qMax(int(shares.size()) * minimum, room - fixed);
        const int held = shares.contains(m_held) ? m_held : shares.first();
        QList<int> rest = shares;
        rest.removeOne(held);
        int heldWidth = m_chosen.at(held) > 0 ? m_chosen.at(held) : share(names, int(shares.size()), 0);
        heldWidth = qBound(minimum, heldWidth, names - others * minimum);
        if (dragged == held) {
            if (heldWidth > before)
                heldWidth = qMin(qMax(before, qMin(heldWidth, names - keptOf(rest))), names - others * minimum);
            m_chosen[held] = heldWidth;
        }
        widths[held] = heldWidth;
        for (int index = 0; index < others; ++index)
            widths[rest.at(index)] = share(names - heldWidth, others, index);
    }

    const QScopedValueRollback fitting(m_fitting, true);
    for (int column = 0; column < count; ++column)
        header->resizeSection(column, widths.at(column));
}

bool ListColumns::eventFilter(QObject* watched, QEvent* event)
{
    // The event type first: the list may be half destroyed when its viewport's last events arrive.
    if (event->type() == QEvent::Resize && watched == m_viewport)
        fit();
    // A drag of a heading's edge starts with a press: what the user had set until then.
    if (event->type() == QEvent::MouseButtonPress && watched == m_headings)
        m_chosenAtPress = m_chosen;
    return QObject::eventFilter(watched, event);
}
