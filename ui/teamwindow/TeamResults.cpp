#include "ui/teamwindow/TeamResults.h"

#include "import/PortalTraits.h"

#include <algorithm>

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

void TeamResults::setCell(qint64 id, Column column, const QString& text)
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
    Q_EMIT layoutAboutToBeChanged();
    std::stable_sort(
        m_rows.begin(), m_rows.end(),
        [&](const ResultCells::PlayerRow& a, const ResultCells::PlayerRow& b) { return place(a) < place(b); });
    Q_EMIT layoutChanged();
}
