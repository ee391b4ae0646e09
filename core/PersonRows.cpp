/*
 * Folds tSpieler rows that share team, role and PersonKey name into the earliest of them, the one
 * with the lowest id. mergeSecondRows reads every such row in id order and groups them by that
 * key. For each group, Entries::add folds each later row's entries into the earliest. moveLines
 * then hands each later row's game lines to the earliest and deletes the later row. Finally store
 * writes the folded entries onto the earliest row. The first statement that fails ends the run
 * with the database's message.
 */
#include "core/PersonRows.h"

#include "core/Database.h"
#include "core/PersonKey.h"
#include "core/SpielerStore.h"

#include <QHash>
#include <QList>

#include <array>
#include <optional>

namespace PersonRows {

namespace {

// What the user can have entered on a person's row.
struct Entries
{
    // The row's id; in a Person's kept entries it is the earliest row's, the one that stays.
    qint64 id = 0;
    // entriesOf reads these in the order of SpielerStore::kPositionColumns, and store writes them
    // in the order posLA to posTor, so the two orders must agree.
    std::array<bool, 7> positions{};
    bool leftHand = false;
    QStringList remarks;
    std::optional<QString> mainPosition;
    std::optional<QByteArray> photo;
    std::optional<QString> otherName;

    // Takes what a later row of the same person holds.
    void add(const Entries& later)
    {
        // A position or the left hand set on any row stays set.
        for (size_t i = 0; i < positions.size(); ++i)
            positions[i] = positions[i] || later.positions[i];
        leftHand = leftHand || later.leftHand;
        // Remarks are gathered without repeats, earliest first; store joins them with a blank line
        // between.
        for (const QString& remark : later.remarks) {
            if (!remarks.contains(remark))
                remarks.append(remark);
        }
        // For single values the latest row that has one wins: rows with posHaupt "A", none, "B"
        // give "B".
        if (later.mainPosition)
            mainPosition = later.mainPosition;
        if (later.photo)
            photo = later.photo;
        if (later.otherName)
            otherName = later.otherName;
    }
};

// Text that is empty or only blanks counts as nothing entered; any other text is kept untrimmed.
std::optional<QString> textOf(const Statement& row, const char* column)
{
    const QString text = row.text(column);
    return text.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(text);
}

Entries entriesOf(const Statement& row)
{
    Entries e;
    e.id = row.integer("id");
    for (size_t i = 0; i < e.positions.size(); ++i)
        e.positions[i] = row.boolean(SpielerStore::kPositionColumns[i]);
    e.leftHand = row.boolean("Linkshaender");
    if (const std::optional<QString> remark = textOf(row, "Bemerkung"))
        e.remarks.append(*remark);
    e.mainPosition = textOf(row, "posHaupt");
    // An empty blob counts as no photo.
    if (const QByteArray photo = row.bytes("Foto"); !photo.isEmpty())
        e.photo = photo;
    e.otherName = textOf(row, "NameAlternative");
    return e;
}

struct Person
{
    Entries kept;        // the earliest row, with what the later ones add
    QList<qint64> later; // the second rows, earliest first
};

Result<void> failed(const Database& db)
{
    return Failed{db.failure()};
}

Result<void> store(Database& db, const Entries& e)
{
    Statement update = db.prepare(QStringLiteral(
        "UPDATE `tSpieler` SET `posLA` = ?, `posRL` = ?, `posRM` = ?, `posRR` = ?, `posRA` = ?, `posKR` = ?, "
        "`posTor` = ?, `Linkshaender` = ?, `Bemerkung` = ?, `posHaupt` = ?, `Foto` = ?, `NameAlternative` = ? "
        "WHERE `id` = ?"));
    // Placeholders count from 1: the seven positions take 1 to 7, the left hand 8, the remark 9,
    // posHaupt 10, Foto 11, NameAlternative 12 and the id 13.
    int at = 1;
    for (const bool position : e.positions)
        update.bind(at++, position);
    update.bind(at++, e.leftHand);
    // Nothing entered is written as NULL.
    e.remarks.isEmpty() ? update.bindNull(at++) : update.bind(at++, e.remarks.join(QStringLiteral("\n\n")));
    e.mainPosition ? update.bind(at++, *e.mainPosition) : update.bindNull(at++);
    e.photo ? update.bindBlob(at++, *e.photo) : update.bindNull(at++);
    e.otherName ? update.bind(at++, *e.otherName) : update.bindNull(at++);
    update.bind(at, e.id);
    return update.exec() ? Result<void>() : failed(db);
}

// The game lines of `later` go to `earliest`; a game both have a line of keeps the earliest's.
Result<void> moveLines(Database& db, qint64 later, qint64 earliest)
{
    // This delete must come before the update below, or the earliest row would end up with two
    // lines for the same game.
    Statement drop = db.prepare(
        QStringLiteral("DELETE FROM `rSpielerSpiel` WHERE `idSpieler` = ? AND `idSpiel` IN (SELECT `idSpiel` FROM "
                       "`rSpielerSpiel` WHERE `idSpieler` = ?)"));
    drop.bind(1, later).bind(2, earliest);
    if (!drop.exec())
        return failed(db);
    Statement move = db.prepare(QStringLiteral("UPDATE `rSpielerSpiel` SET `idSpieler` = ? WHERE `idSpieler` = ?"));
    move.bind(1, earliest).bind(2, later);
    if (!move.exec())
        return failed(db);
    // The later row goes only after its lines have moved.
    Statement remove = db.prepare(QStringLiteral("DELETE FROM `tSpieler` WHERE `id` = ?"));
    remove.bind(1, later);
    return remove.exec() ? Result<void>() : failed(db);
}

} // namespace

Result<void> mergeSecondRows(Database& db)
{
    // Only rows the file's index tells apart by team, role and name: a row lacking one of them is nobody's second.
    Statement rows = db.prepare(QStringLiteral(
        "SELECT * FROM `tSpieler` WHERE `idMannschaft` IS NOT NULL AND `Rolle` IS NOT NULL AND `Name` IS NOT NULL "
        "ORDER BY `id`"));
    // Maps a key to its place in persons; persons keeps the order of first appearance, which is id
    // order.
    QHash<QString, qsizetype> byKey;
    QList<Person> persons;
    while (rows.next()) {
        // Team 5, role "Spieler" and name "Stephany, Christian" give the key
        // "5|Spieler|stephany,christian".
        const QString key =
            rows.text("idMannschaft") + u'|' + rows.text("Rolle") + u'|' + PersonKey::of(rows.text("Name"));
        const Entries entries = entriesOf(rows);
        // A key seen before marks a second row: its entries join the kept ones and its id waits
        // for removal.
        if (const auto it = byKey.constFind(key); it != byKey.constEnd()) {
            Person& person = persons[*it];
            person.kept.add(entries);
            person.later.append(entries.id);
        } else {
            byKey.insert(key, persons.size());
            persons.append({entries, {}});
        }
    }
    // The loop also ends on a read error, which is caught here.
    if (db.hasError())
        return failed(db);

    for (const Person& person : persons) {
        if (person.later.isEmpty())
            continue;
        // Every later row is moved and removed before store writes the folded entries onto the
        // earliest row.
        for (const qint64 later : person.later) {
            if (const Result<void> moved = moveLines(db, later, person.kept.id); !moved.ok())
                return moved;
        }
        if (const Result<void> stored = store(db, person.kept); !stored.ok())
            return stored;
    }
    return {};
}

} // namespace PersonRows
