#pragma once

#include "analysis/AnalysisResults.h"
#include "analysis/TeamFigures.h"
#include "core/MannschaftObj.h"
#include "core/Result.h"
#include "ui/ItemRoles.h"
#include "ui/ListSorter.h"
#include "ui/teamwindow/TeamHeading.h"
#include "ui/teamwindow/TeamOfficials.h"

#include <QAbstractTableModel>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class Database;
class SpielerStore;

// What the team window shows of one team, as a model the windows share: the run's person records and games, its
// players as the rows of the player list under named columns, the officials, the header rows (the team and the
// league table's figures) and the home/away statistics. Each row is a player's season record, and `data()` writes its
// cells from that record, so a cell never says anything else than the record. The team window fills it, and its lists
// are views of it; the player, heat-map and dossier windows are handed this model instead of the team window, read it
// by column name and write their edits into it, and every view shows the cells that changed.
//
// The model's rows keep the order of the run. The order the user sees is `sorted()`, the proxy every player list of
// the team shows; a reader that walks the rows as the user sees them walks that one. The model is the one source of
// the lists' columns: their count, headings and widths (ItemRoles::WidthRole) come from here, and from the models
// of its other lists: `officials()`, `heading()`, `standing()` and `statisticsTable()`.
class TeamStanding;
class TeamStatistics;

class TeamResults : public QAbstractTableModel
{
    Q_OBJECT
public:
    // Every column a player list can show, by name; `data()` writes each from the record. A team's list shows the
    // set of its portal (`columns()`), in the order of that set, so a column's number in the model is looked up
    // (`columnOf`) and never taken from this enumeration.
    enum Column
    {
        Trikot,           // "#": the jersey shown
        Spieler,          // "Spieler": the name as read from the portal
        Positionen,       // "Positionen": "LA, [RA]"
        Linkshaender,     // "LH"
        Info,             // "Info": the mark of a remark or another name, the photo drawn under it
        Spiele,           // "Spiele"
        Feldtore,         // "Feldtore"
        ToreSchnitt,      // "Ø Tore"
        Siebenmeter,      // "7m"
        SiebenmeterTore,  // "7m Erfolg"
        SiebenmeterQuote, // "% Erfolg"
        Gelb,             // "Gelb": the warnings, where the reports tell the kinds of penalty apart
        ZweiMinuten,      // "2m"
        Disqualifikation, // "D/D+B"
        Strafen,          // "Strafen": every penalty once, where the reports give one count
        ColumnCount
    };
    // The column set of a portal whose reports tell warnings, suspensions and disqualifications apart
    // (PortalTraits::penaltiesApart, and a team of no known portal), and the set of a portal whose reports give one
    // penalty count.
    static const QList<Column>& penaltiesApartColumns();
    static const QList<Column>& onePenaltyColumns();

    explicit TeamResults(MannschaftPtr team, QObject* parent = nullptr);

    // The team shown; never null.
    MannschaftPtr team() const { return m_team; }

    // A new run's results: a row for each player among its persons, an officials row for each other person, in
    // the order the run met them; the rows are replaced (a model reset).
    void setResults(AnalysisResults results);
    // No rows, no records: a run is starting.
    void clear();
    // The run's games in game order, which the per-game logs of the records count in.
    const QList<SpielPtr>& arrSpiele() const { return m_analysis.arrSpiele; }
    // The season record of the player of `row`, or of player `id`; none for a row or player the model does not have.
    SpielerPtr record(int row) const { return m_players.value(row); }
    SpielerPtr recordOf(qint64 id) const { return record(rowOf(id)); }
    // The officials list's model: one row per official, its columns following the portal like the players'.
    TeamOfficials* officials() const;
    // The player rows in the order the team window's list shows them, a heading press away from the model's order.
    ListSorter& sorted() const { return *m_sorted; }

    // The header lists' rows: the own team with season and league, and the league table's figures, each none
    // before the import has read it; the header lists are views of heading() and standing().
    void setHeading(const std::optional<TeamHeading::Line>& line);
    QAbstractItemModel* heading() const;
    void setTable(const std::optional<TableFigures>& figures);
    const TableFigures& table() const;
    QAbstractItemModel* standing() const;
    // The statistics label and the statistics table ("Heim", "Auswärts", "Gesamt") as the team window shows them;
    // the table is a view of statisticsTable().
    void setStatistik(const QString& text, const SeasonStatistics& figures);
    const QString& statistik() const { return m_statistik; }
    const SeasonStatistics& statistics() const;
    QAbstractItemModel* statisticsTable() const;

    // The columns this team's list shows, in their order: its portal's set.
    const QList<Column>& columns() const;
    // The model's column number of `column`, -1 where this team's set does not show it.
    int columnOf(Column column) const;
    // The column shown at model column `section`; ColumnCount for none.
    Column columnAt(int section) const;

    // The player rows.
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // The cell's text as the player list shows it; under ItemRoles::IdRole the row's tag, the player's tSpieler id;
    // under ItemRoles::SortRole the value it sorts by (`value`: a number, or the text of the text columns); in the
    // `Info` column under Qt::DecorationRole the player's photo (`photo`).
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The headings of the team window's list, and under ItemRoles::WidthRole the columns' widths.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The text of `column` in `row`; empty for a row the model does not have or a column this team's set does not
    // show.
    QString cell(int row, Column column) const;
    // The photo of player `id` as every window draws it: his photo as last read or stored, the placeholder for a
    // player without one (also one whose photo was never read, Pictures::photoOrPlaceholder); none for a player the
    // model does not have.
    QImage photo(qint64 id) const;
    // The first row tagged `id`, or -1.
    int rowOf(qint64 id) const;
    // The cell of player `id`'s row (the first row tagged `id`); empty text for none. Named apart from cell(row, ...)
    // so that a number never picks the wrong one.
    QString playerCell(qint64 id, Column column) const { return cell(rowOf(id), column); }
    // Edits of player `id`'s details, each taken once: the model keeps the edit in the database given by setStore,
    // writes his season record and reports the cells of his row that show it to every view (dataChanged). An edit
    // of a player the model holds no row for (the rows of a new run are not in yet) is still stored. Each fails with
    // the user's message when the database refused the write (and never without a database: a model made only for
    // its views).
    // An edit reaches the record and the views only once stored: the model holds what the file holds, so no window
    // shows (and the dossier exports) a detail the file lacks.
    Result<void> storeJersey(qint64 id, qint64 number);
    Result<void> storeAlternativeName(qint64 id, const QString& name);
    Result<void> storeLeftHand(qint64 id, bool left);
    // The position box `index` (0 "LA" to 6 "Tor") checked or not, with the main position the tick sets when it
    // sets one (`main`: a position code, empty for none): one change, both stored or neither.
    Result<void> storePosition(qint64 id, int index, bool checked, const std::optional<QString>& main = {});
    // The main position: a position code, or empty for none.
    Result<void> storeMainPosition(qint64 id, const QString& code);
    Result<void> storeRemark(qint64 id, const QString& remark);
    // The photo, stored as the Base64 text of its PNG file; a null picture removes it. Shown once stored, as the
    // file then holds it (`photo`); a picture that cannot be written as PNG is not stored.
    Result<void> storeFoto(qint64 id, const QImage& picture);

    // Where edits of the players' details are kept: the database of their records.
    void setStore(Database* db);
    // That database can keep no edit: its file was opened for reading only. The windows then take none.
    bool isReadOnly() const;

    // Asks for the player window on player `id`, as a choice of his row in the team window would.
    void choose(qint64 id) { Q_EMIT chosen(id); }

Q_SIGNALS:
    void chosen(qint64 id);

private:
    // The value of cell `column` for `person`: a number in the figure columns (the jersey shown, an average or a
    // rate rounded as shown), else the text.
    QVariant value(const SpielerObj& person, Column column) const;
    // The cell's text: the value as shown, a rate with its "%".
    QString text(const SpielerObj& person, Column column) const;
    // Reports the cell `column` of player `id`'s row as changed, in what it shows under `roles`.
    void changed(qint64 id, Column column, const QList<int>& roles = {Qt::DisplayRole});
    // A change of player `id` written by `write` (nothing written without a database) and, once stored, shown:
    // `apply` changes his record, and his `cell` is reported under `roles`.
    Result<void> store(qint64 id, const std::function<Result<void>(SpielerStore&)>& write, Column cell,
                       const std::function<void(SpielerObj&)>& apply, const QList<int>& roles = {Qt::DisplayRole});
    // A detail of player `id` written to `column` of his tSpieler row (SpielerStore::DBUpdateData), then as `store`.
    Result<void> storeDetail(qint64 id, const QString& column, const QString& value, Column cell,
                             const std::function<void(SpielerObj&)>& apply);

    MannschaftPtr m_team;
    Database* m_db = nullptr;
    AnalysisResults m_analysis;
    QList<SpielerPtr> m_players; // the rows: the players among the run's persons, in the run's order
    TeamOfficials* m_officials = nullptr;
    ListSorter* m_sorted = nullptr;
    TeamHeading* m_heading = nullptr;
    TeamStanding* m_standing = nullptr;
    QString m_statistik;
    TeamStatistics* m_statisticsTable = nullptr;
};
