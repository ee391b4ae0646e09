#include "ui/teamwindow/TeamResults.h"

#include "import/PortalTraits.h"
#include "ui/teamwindow/ListColumns.h"

#include <algorithm>
#include <numeric>

namespace {

QList<QStringList> emptyStatistics()
{
    return {{QStringLiteral("Heim"), QString(), QString(), QString()},
            {QStringLiteral("Auswärts"), QString(), QString(), QString()},
            {QStringLiteral("Gesamt"), QString(), QString(), QString()}};
}

} // namespace

TeamResults::TeamResults(MannschaftPtr team, QObject* parent)
    : QAbstractTableModel(parent), m_team(team ? std::move(team) : std::make_shared<MannschaftObj>()),
      m_statistics(emptyStatistics())
{
}

void TeamResults::setResults(AnalysisResults results, const ResultCells& cells)
{
    beginResetModel();
    m_analysis = std::move(results);
    m_rows = cells.lbErgebnisse;
    m_officials = cells.lbOffizielle;
    endResetModel();
}

void TeamResults::clear()
{
    beginResetModel();
    m_analysis = AnalysisResults();
    m_rows.clear();
    m_officials.clear();
    endResetModel();
}

SpielerPtr TeamResults::player(const QString& name) const
{
    return m_analysis.dSpieler.value(QStringLiteral("S|") + name);
}

void TeamResults::setStatistik(const QString& text, const QList<QStringList>& figures)
{
    m_statistik = text;
    for (int row = 0; row < 3 && row < figures.size(); ++row) {
        for (int column = 1; column < 4; ++column)
            m_statistics[row][column] = figures.at(row).value(column - 1);
    }
}

int TeamResults::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TeamResults::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // The three penalty columns where the portal's reports tell the kinds apart, one ("Strafen") otherwise.
    const PortalTraits* portal = PortalTraits::find(m_team->portal());
    return portal && portal->penaltiesApart ? int(ColumnCount) : int(Gelb) + 1;
}

QVariant TeamResults::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    if (role == Qt::UserRole)
        return m_rows.at(index.row()).tag;
    if (role == Qt::DisplayRole)
        return m_rows.at(index.row()).cells.value(index.column());
    return {};
}

QVariant TeamResults::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return ListColumns::lbErgebnisse(m_team->portal()).headings.value(section);
}

QString TeamResults::cell(int row, Column column) const
{
    return row < 0 || row >= m_rows.size() ? QString() : m_rows.at(row).cells.value(column);
}

int TeamResults::rowOf(qint64 id) const
{
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row).tag == id)
            return row;
    }
    return -1;
}

void TeamResults::setPlayerCell(qint64 id, Column column, const QString& text)
{
    const int row = rowOf(id);
    if (row < 0 || column >= m_rows.at(row).cells.size())
        return;
    m_rows[row].cells[column] = text;
    const QModelIndex changed = index(row, column);
    Q_EMIT dataChanged(changed, changed, {Qt::DisplayRole});
}

void TeamResults::setOrder(const QList<qint64>& ids)
{
    auto place = [&ids](const ResultCells::PlayerRow& row) {
        const qsizetype at = ids.indexOf(row.tag);
        return at < 0 ? ids.size() : at;
    };
    QList<int> order(m_rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return place(m_rows.at(a)) < place(m_rows.at(b)); });
    Q_EMIT layoutAboutToBeChanged();
    QList<ResultCells::PlayerRow> rows;
    QList<int> newRow(m_rows.size());
    for (int row = 0; row < order.size(); ++row) {
        rows.append(m_rows.at(order.at(row)));
        newRow[order.at(row)] = row;
    }
    m_rows = rows;
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    for (const QModelIndex& index : from)
        to.append(this->index(newRow.at(index.row()), index.column()));
    changePersistentIndexList(from, to);
    Q_EMIT layoutChanged();
}
