#pragma once

#include "analysis/AnalysisResults.h"
#include "analysis/SpielAufbereitung.h"
#include "core/MannschaftObj.h"
#include "ui/teamwindow/ListSorter.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class Database;
class SpielerStore;

// What the team window shows of one team, as a model the windows share: the player rows of its player list under
// named columns, the officials, the home/away statistics and table figures, and behind them the run's person
// records and games. The team window fills it, and its lists are views of it; the player, heat-map and dossier
// windows are handed this model instead of the team window, read it by column name and write their edits into it,
// and every view shows the cells that changed.
//
// The model's rows keep the order of the run. The order the user sees is `sorted()`, the proxy every player list of
// the team shows; a reader that walks the rows as the user sees them walks that one. The model is the one source of
// the lists' columns: their count, headings and widths (ListColumns::WidthRole) come from here, and from
// `officials()` for the officials list.
class TeamOfficials;

class TeamResults : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The columns of the player list, in the order shown (SpielAufbereitung makes the cells in this order). The long
    // set of SIS-Handball has all of them; the short sets of Handball4All and nuLiga end after `Gelb`, which they head
    // "Strafen" and fill with their one penalty count.
    enum Column
    {
        Trikot,           // "#": the jersey shown
        Spieler,          // "Spieler": the name as read from the portal
        Positionen,       // "Positionen": "LA, [RA]"
        Linkshaender,     // "LH"
        Info,             // "Info": the mark of a remark or another name, the photo drawn under it
        Spiele,           // "Spiele": the first of the season figures the player window shows
        Feldtore,         // "Feldtore"
        ToreSchnitt,      // "Ø Tore"
        Siebenmeter,      // "7m"
        SiebenmeterTore,  // "7m Erfolg"
        SiebenmeterQuote, // "% Erfolg"
        Gelb,             // "Gelb", "Strafen" in the short sets
        ZweiMinuten,      // "2m"
        Disqualifikation, // "D/D+B"
        ColumnCount
    };
    // The season figures run from `Spiele` to the end of a row.
    static constexpr int kFirstFigure = Spiele;

    explicit TeamResults(MannschaftPtr team, QObject* parent = nullptr);

    // The team shown; never null.
    MannschaftPtr team() const { return m_team; }

    // A new run's results and the cells made of them; the rows are replaced (a model reset).
    void setResults(AnalysisResults results, const ResultCells& cells);
    // No rows, no records: a run is starting.
    void clear();
    const AnalysisResults& analysis() const { return m_analysis; }
    const SpielerDict& dSpieler() const { return m_analysis.dSpieler; }
    const QList<SpielPtr>& arrSpiele() const { return m_analysis.arrSpiele; }
    // The season record of the player called `name` as read from the portal, or none.
    SpielerPtr player(const QString& name) const;
    // The officials list's model: one row per official, its columns following the portal like the players'.
    QAbstractItemModel* officials() const;
    // The player rows in the order the team window's list shows them, a heading press away from the model's order.
    ListSorter& sorted() const { return *m_sorted; }

    // The table figures of the header (games, won/drawn/lost, goals, points, place), the statistics label and the
    // statistics table ("Heim", "Auswärts", "Gesamt" with their three figures) as the team window shows them.
    void setHeader(const QStringList& cells) { m_header = cells; }
    const QStringList& header() const { return m_header; }
    void setStatistik(const QString& text, const QList<QStringList>& figures);
    const QString& statistik() const { return m_statistik; }
    const QList<QStringList>& statistics() const { return m_statistics; }

    // The player rows.
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // The cell's text; under Qt::UserRole the row's tag, the player's tSpieler id; under ListSorter::SortRole the
    // value it sorts by (a number, or the text of the text columns).
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The headings of the team window's list, and under ListColumns::WidthRole the columns' widths.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QString cell(int row, Column column) const;
    QStringList cells(int row) const { return m_rows.value(row).cells; }
    qint64 tag(int row) const { return m_rows.value(row).tag; }
    // The first row tagged `id`, or -1.
    int rowOf(qint64 id) const;
    // The cell of player `id`'s row (the first row tagged `id`); empty text for none. Named apart from cell(row, ...)
    // so that a number never picks the wrong one.
    QString playerCell(qint64 id, Column column) const { return cell(rowOf(id), column); }
    // Edits of player `id`'s details, each taken once: the model writes his season record and the cells of his row
    // that show it, and reports the change to every view (dataChanged); the store* calls below write the database
    // first. A player without a row changes nothing; one without a record changes only his row.
    void setJersey(qint64 id, qint64 number);
    void setLeftHand(qint64 id, bool left);
    // The seven position flags ("1000010") and the main position chosen (a code, or empty for none).
    void setPositions(qint64 id, const QString& flags, const QString& main);
    void setRemark(qint64 id, const QString& remark);
    void setAlternativeName(qint64 id, const QString& name);

    // Where edits of the players' details are kept: the database of their records. Without one (a model made only
    // for its views) an edit changes the model alone.
    void setStore(Database* db);
    // An edit of player `id` from the player window, written to his record in the database and then shown through
    // the setters above. Each returns the user's message when the database refused the write, empty when stored.
    // Jersey and other name are shown only once stored; the left hand is shown either way, as the box shows it.
    QString storeJersey(qint64 id, qint64 number);
    QString storeAlternativeName(qint64 id, const QString& name);
    QString storeLeftHand(qint64 id, bool left);
    // A detail the window shows on through setPositions/setRemark: a position box ("posLA" …, "1"/"0"), the main
    // position ("posHaupt") or the remark ("Bemerkung").
    QString storeDetail(qint64 id, const QString& column, const QString& value);
    // The photo as PNG bytes; empty bytes remove it.
    QString storeFoto(qint64 id, const QByteArray& encoded);

    // A person's record changed outside the cells (a new photo): whoever draws it draws again.
    void personChanged(qint64 id) { Q_EMIT personEdited(id); }
    // Asks for the player window on player `id`, as a choice of his row in the team window would.
    void choose(qint64 id) { Q_EMIT chosen(id); }

Q_SIGNALS:
    void personEdited(qint64 id);
    void chosen(qint64 id);

private:
    // Writes a cell of player `id`'s row (nothing when there is none) and reports it with dataChanged.
    void setPlayerCell(qint64 id, Column column, const QString& text);
    // The season record of player `id`'s row, or none.
    SpielerPtr recordOf(qint64 id) const { return player(playerCell(id, Spieler)); }
    // The "Info" mark of a player with a remark or another name.
    void markInfo(qint64 id, bool marked);

    MannschaftPtr m_team;
    std::shared_ptr<SpielerStore> m_store;
    AnalysisResults m_analysis;
    QList<ResultCells::PlayerRow> m_rows;
    TeamOfficials* m_officials = nullptr;
    ListSorter* m_sorted = nullptr;
    QStringList m_header;
    QString m_statistik;
    QList<QStringList> m_statistics;
};
