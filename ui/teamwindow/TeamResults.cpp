#include "ui/teamwindow/TeamResults.h"

#include "core/CellOrder.h"
#include "core/SpielerStore.h"
#include "import/PortalTraits.h"
#include "ui/teamwindow/ListColumns.h"
#include "ui/teamwindow/ListSorter.h"
#include "ui/teamwindow/TeamOfficials.h"

namespace {

QList<QStringList> emptyStatistics()
{
    return {{QStringLiteral("Heim"), QString(), QString(), QString()},
            {QStringLiteral("Auswärts"), QString(), QString(), QString()},
            {QStringLiteral("Gesamt"), QString(), QString(), QString()}};
}

// The heading and width of each column in the long set; the short set ends with `Gelb` as "Strafen".
struct ColumnLook
{
    const char16_t* heading;
    const char16_t* width;
};
constexpr ColumnLook kColumns[TeamResults::ColumnCount] = {
    {u"#", u"40"},        {u"Spieler", u"270"}, {u"Positionen", u"*"}, {u"LH", u"30"},    {u"Info", u"45"},
    {u"Spiele", u"50"},   {u"Feldtore", u"60"}, {u"Ø Tore", u"60"},    {u"7m", u"60"},    {u"7m Erfolg", u"70"},
    {u"% Erfolg", u"60"}, {u"Gelb", u"60"},     {u"2m", u"60"},        {u"D/D+B", u"60"},
};

// The columns that sort as text; every other one by the number its cell shows.
bool isTextColumn(int column)
{
    return column == TeamResults::Spieler || column == TeamResults::Positionen || column == TeamResults::Linkshaender ||
           column == TeamResults::Info;
}

} // namespace

TeamResults::TeamResults(MannschaftPtr team, QObject* parent)
    : QAbstractTableModel(parent), m_team(team ? std::move(team) : std::make_shared<MannschaftObj>()),
      m_statistics(emptyStatistics())
{
    m_officials = new TeamOfficials(m_team, this);
    m_sorted = new ListSorter(this);
    m_sorted->setSourceModel(this);
}

QAbstractItemModel* TeamResults::officials() const
{
    return m_officials;
}

void TeamResults::setResults(AnalysisResults results, const ResultCells& cells)
{
    beginResetModel();
    m_analysis = std::move(results);
    m_rows = cells.lbErgebnisse;
    endResetModel();
    m_officials->setRows(cells.lbOffizielle);
}

void TeamResults::clear()
{
    beginResetModel();
    m_analysis = AnalysisResults();
    m_rows.clear();
    endResetModel();
    m_officials->setRows({});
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
    // One penalty column ("Strafen") for a portal whose reports do not tell the kinds apart; the three otherwise, and
    // for a team of no known portal.
    const PortalTraits* portal = PortalTraits::find(m_team->portal());
    return portal && !portal->penaltiesApart ? int(Gelb) + 1 : int(ColumnCount);
}

QVariant TeamResults::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    if (role == Qt::UserRole)
        return m_rows.at(index.row()).tag;
    const QString text = m_rows.at(index.row()).cells.value(index.column());
    if (role == Qt::DisplayRole)
        return text;
    if (role == ListSorter::SortRole)
        return isTextColumn(index.column()) ? QVariant(text) : QVariant(CellOrder::leadingNumber(text));
    return {};
}

QVariant TeamResults::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    // The one penalty column of the short set.
    const bool penalties = section == Gelb && section == columnCount() - 1;
    if (role == Qt::DisplayRole)
        return penalties ? QStringLiteral("Strafen") : QString::fromUtf16(kColumns[section].heading);
    if (role == ListColumns::WidthRole)
        return QString::fromUtf16(kColumns[section].width);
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

void TeamResults::setPlayerCell(qint64 id, Column column, const QString& text)
{
    const int row = rowOf(id);
    if (row < 0 || column >= m_rows.at(row).cells.size())
        return;
    m_rows[row].cells[column] = text;
    const QModelIndex changed = index(row, column);
    Q_EMIT dataChanged(changed, changed, {Qt::DisplayRole});
}

void TeamResults::markInfo(qint64 id, bool marked)
{
    setPlayerCell(id, Info, ResultText::infoMark(marked));
}

void TeamResults::setStore(Database* db)
{
    m_store = db ? std::make_shared<SpielerStore>(*db) : nullptr;
}

namespace {

QString failure(const QString& error, const QString& field)
{
    return error.isEmpty() ? QString()
                           : QStringLiteral("Datenbankfehler: ") + error + QStringLiteral(" (") + field + u')';
}

QString detailFailure(const QString& error)
{
    return error.isEmpty() ? QString() : QStringLiteral("Datenbankfehler (DBUpdateData): ") + error;
}

} // namespace

QString TeamResults::storeJersey(qint64 id, qint64 number)
{
    const QString error = m_store ? m_store->updateTrikot(id, number) : QString();
    if (error.isEmpty())
        setJersey(id, number);
    return failure(error, QStringLiteral("Trikot"));
}

QString TeamResults::storeAlternativeName(qint64 id, const QString& name)
{
    const QString error = m_store ? m_store->updateNameAlternative(id, name) : QString();
    if (error.isEmpty())
        setAlternativeName(id, name);
    return failure(error, QStringLiteral("Name"));
}

QString TeamResults::storeLeftHand(qint64 id, bool left)
{
    const QString error =
        storeDetail(id, QStringLiteral("Linkshaender"), left ? QStringLiteral("1") : QStringLiteral("0"));
    setLeftHand(id, left);
    return error;
}

QString TeamResults::storeDetail(qint64 id, const QString& column, const QString& value)
{
    return detailFailure(m_store ? m_store->DBUpdateData(id, column, value) : QString());
}

QString TeamResults::storeFoto(qint64 id, const QByteArray& encoded)
{
    return detailFailure(m_store ? m_store->updateFoto(id, encoded) : QString());
}

void TeamResults::setJersey(qint64 id, qint64 number)
{
    if (const SpielerPtr record = recordOf(id))
        record->Trikot = QString::number(number);
    setPlayerCell(id, Trikot, QString::number(number));
}

void TeamResults::setLeftHand(qint64 id, bool left)
{
    if (const SpielerPtr record = recordOf(id))
        record->Linkshaender = left;
    setPlayerCell(id, Linkshaender, ResultText::leftHand(left));
}

void TeamResults::setPositions(qint64 id, const QString& flags, const QString& main)
{
    if (const SpielerPtr record = recordOf(id)) {
        record->Position = flags;
        // A main position counts once its box is checked; an unchecked one leaves the stored main position be.
        static const QStringList codes{QStringLiteral("LA"), QStringLiteral("RL"), QStringLiteral("RM"),
                                       QStringLiteral("RR"), QStringLiteral("RA"), QStringLiteral("KR"),
                                       QStringLiteral("Tor")};
        for (qsizetype k = 0; k < codes.size() && k < flags.size(); ++k) {
            if (flags.at(k) == u'1' && codes.at(k).compare(main, Qt::CaseInsensitive) == 0)
                record->posHaupt = codes.at(k);
        }
    }
    setPlayerCell(id, Positionen, ResultText::positions(flags, main));
}

void TeamResults::setRemark(qint64 id, const QString& remark)
{
    const SpielerPtr record = recordOf(id);
    if (record)
        record->Bemerkung = remark;
    markInfo(id, !remark.isEmpty() || (record && !record->NameAlternativ.isEmpty()));
}

void TeamResults::setAlternativeName(qint64 id, const QString& name)
{
    const SpielerPtr record = recordOf(id);
    if (record)
        record->NameAlternativ = name;
    markInfo(id, !name.isEmpty() || (record && !record->Bemerkung.isEmpty()));
}
