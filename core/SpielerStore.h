#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class Database;

// The writes of the details of one player that the player window edits: the row of tSpieler and the jersey
// numbers of his game lines. Each write is one statement in autocommit, or one transaction where one change writes
// two columns; every value is bound. A failure comes back as the user's sentence (Database::changeNotStored), and so
// does a change that reached no row, his row being gone (Failure::Missing, Database::rowGone). What the file holds
// is read once per run, for the player's season record (StoredPerson), and the windows show that record.
class SpielerStore
{
public:
    explicit SpielerStore(Database& db);

    // The ten columns DBUpdateData writes: Bemerkung, posHaupt, the seven position columns, Linkshaender. A column
    // name goes into the statement text, so only these are ever accepted.
    static const QStringList& columns();
    // The seven position columns of tSpieler, in the order of the position flags: "posLA" ... "posTor".
    static constexpr std::array<const char*, 7> kPositionColumns = {"posLA", "posRL", "posRM", "posRR",
                                                                    "posRA", "posKR", "posTor"};
    // "posLA" ... "posTor" by box index 0 to 6.
    static QString positionColumn(int index);

    // Bemerkung and posHaupt take the value as text; the other columns take a Boolean, false for "0" and true for
    // any other text. An unknown column writes nothing.
    Result<void> DBUpdateData(qint64 id, const QString& column, const QString& value);
    // The position box `index` (0 "LA" to 6 "Tor") ticked or not and, when the tick changes it, the main position
    // (`main`: a position code, empty for none) in one transaction: both are stored or neither.
    Result<void> updatePosition(qint64 id, int index, bool checked, const std::optional<QString>& main);
    // Stores the encoded photo (encodeFoto), or NULL for an empty `encoded`.
    Result<void> updateFoto(qint64 id, const QByteArray& encoded);
    // The jersey number of every stored game line of the player.
    Result<void> updateTrikot(qint64 id, qint64 number);
    Result<void> updateNameAlternative(qint64 id, const QString& name);

    // The stored form of a photo: Base64 of its PNG file in lines of 76 characters; empty when the picture cannot
    // be written as PNG.
    static QByteArray encodeFoto(const QImage& picture);
    // The jersey number at the start of a typed text: "7b" gives 7, "12.9" gives 12, a text that starts with no
    // number gives 0.
    static qint64 jerseyNumber(const QString& text);

private:
    Database& m_db;
};
