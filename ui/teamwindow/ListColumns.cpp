/*
 * Turns a portal into the headings and width notation of the officials and player lists, and keeps
 * those widths fitted to the list. apply and fitWidths find or create a single ListColumns child
 * of the list, store the notation in it and fit once. From then on, every resize of the list's
 * viewport refits through the event filter. widths() gives fixed items their pixels and splits the
 * rest among the "*" items. setFixedWidths works differently: it sets widths once and hands the
 * spare width to the header's Stretch mode.
 */
#include "ui/teamwindow/ListColumns.h"

#include "import/PortalTraits.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTreeWidget>

namespace {

const QStringList kOfficials{QStringLiteral("Offizielle"), QStringLiteral("Spiele"), QStringLiteral("Gelb"),
                             QStringLiteral("2m"), QStringLiteral("D")};
const QStringList kPlayers{QStringLiteral("#"),         QStringLiteral("Spieler"),  QStringLiteral("Positionen"),
                           QStringLiteral("LH"),        QStringLiteral("Info"),     QStringLiteral("Spiele"),
                           QStringLiteral("Feldtore"),  QStringLiteral("Ø Tore"),   QStringLiteral("7m"),
                           QStringLiteral("7m Erfolg"), QStringLiteral("% Erfolg"), QStringLiteral("Gelb"),
                           QStringLiteral("2m"),        QStringLiteral("D/D+B")};

// One "Strafen" column where the portal's reports do not tell the penalty kinds apart.
bool shortSet(Portal portal)
{
    // A portal without traits (find gives null) keeps the full set.
    const PortalTraits* traits = PortalTraits::find(portal);
    return traits && !traits->penaltiesApart;
}

// The first `count` headings, the last one renamed "Strafen".
QStringList cut(const QStringList& headings, int count)
{
    // Needs a count of at least 1 for last() to have an element; cut(kOfficials, 3) gives
    // Offizielle, Spiele, Strafen, with Gelb renamed.
    QStringList result = headings.mid(0, count);
    result.last() = QStringLiteral("Strafen");
    return result;
}

} // namespace

ListColumns::Set ListColumns::lbOffizielle(Portal portal)
{
    if (shortSet(portal))
        return {cut(kOfficials, 3), QStringLiteral("*,50,60")};
    return {kOfficials, QStringLiteral("*,50, 40,40,40")};
}

ListColumns::Set ListColumns::lbErgebnisse(Portal portal)
{
    // The twelve headings end with "% Erfolg" and then "Strafen" in place of "Gelb"; the notation
    // has twelve items to match.
    if (shortSet(portal))
        return {cut(kPlayers, 12), QStringLiteral("40,270,*,30,45,50,60,60,60,70,60,60")};
    return {kPlayers, QStringLiteral("40, 270,*, 30,45, 50, 60,60,60,70,60,60,60,60")};
}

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
            // An item that is not a number reads as 0, and a negative number is clamped to 0.
            const int pixels = qMax(0, width.toInt());
            fixed += pixels;
            result.append(pixels);
        }
    }
    // Example: "*,100,*" in 205 pixels leaves 105 for two stars, so the first gets 53 and the
    // second 52; when the fixed widths exceed the space, every star gets 0.
    const int rest = qMax(0, available - fixed);
    int starIndex = 0;
    for (int& width : result) {
        // Only star entries are -1, and they exist only when stars is at least 1, so the division
        // below is reached only with a nonzero divisor.
        if (width >= 0)
            continue;
        width = rest / stars + (starIndex < rest % stars ? 1 : 0);
        ++starIndex;
    }
    return result;
}

// Parented to the list, so the fitter and its filter go when the list goes.
ListColumns::ListColumns(QTreeWidget* list, const QString& notation)
    : QObject(list), m_list(list), m_viewport(list->viewport()), m_notation(notation)
{
    // fitWidths finds the fitter by this name, so a second call reuses it instead of installing
    // another filter.
    setObjectName(QStringLiteral("ListColumns"));
    list->viewport()->installEventFilter(this);
}

void ListColumns::apply(QTreeWidget* list, const Set& set)
{
    list->setColumnCount(int(set.headings.size()));
    list->setHeaderLabels(set.headings);
    fitWidths(list, set.widths);
}

void ListColumns::fitWidths(QTreeWidget* list, const QString& notation)
{
    // One fitter per list: a new set replaces the old one's notation.
    auto* fitter = list->findChild<ListColumns*>(QStringLiteral("ListColumns"), Qt::FindDirectChildrenOnly);
    if (!fitter)
        fitter = new ListColumns(list, notation);
    fitter->m_notation = notation;
    QHeaderView* header = list->header();
    // Without stretch and with fixed sections, the header keeps exactly the computed widths and
    // the user cannot drag them.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Fixed);
    fitter->fit();
}

void ListColumns::fit()
{
    // The viewport's width already leaves out a vertical scroll bar that shows.
    const QList<int> pixels = widths(m_notation, m_list->viewport()->width());
    // A notation longer than the list's columns is cut off; columns beyond the notation keep their
    // width.
    for (int column = 0; column < pixels.size() && column < m_list->columnCount(); ++column)
        m_list->setColumnWidth(column, pixels[column]);
}

bool ListColumns::eventFilter(QObject* watched, QEvent* event)
{
    // The event type first: the list may be half destroyed when its viewport's last events arrive.
    if (event->type() == QEvent::Resize && watched == m_viewport)
        fit();
    // The event is passed on, so the viewport still handles its own resize.
    return QObject::eventFilter(watched, event);
}

void ListColumns::setFixedWidths(QHeaderView* header, const QList<int>& widths)
{
    for (int column = 0; column < widths.size(); ++column) {
        // No resize filter is installed here, so these widths do not follow the list's width; only
        // the Stretch columns take up changes.
        if (widths.at(column) == 0) {
            header->setSectionResizeMode(column, QHeaderView::Stretch);
        } else {
            header->setSectionResizeMode(column, QHeaderView::Fixed);
            header->resizeSection(column, widths.at(column));
        }
    }
}
