/*
 * Reads one person's tSpieler row into a StoredPerson and copies those details onto a SpielerObj.
 * read names every column, binds the id and checks the database error before the found flag. It
 * then turns the position flags into characters and the photo column into an image through
 * SpielerObj::fotoOf. applyTo is then free of the database.
 */
#include "core/StoredPerson.h"

#include "core/Database.h"
#include "core/SpielerObj.h"
#include "core/SpielerStore.h"

#include <QStringList>

Result<StoredPerson> StoredPerson::read(Database& db, qint64 id)
{
    // Every column by name: a column the file lacks fails the statement, where `SELECT *` would read it as empty and
    // the person's notes would be missing without a word.
    QStringList columns = {QStringLiteral("Name"), QStringLiteral("NameAlternative")};
    for (const char* position : SpielerStore::kPositionColumns)
        columns.append(QLatin1String(position));
    columns += {QStringLiteral("Linkshaender"), QStringLiteral("posHaupt"), QStringLiteral("Bemerkung"),
                QStringLiteral("Foto")};
    Statement query = db.prepare(QStringLiteral("SELECT `") + columns.join(QStringLiteral("`, `")) +
                                 QStringLiteral("` FROM `tSpieler` WHERE `id`=?"));
    query.bind(1, id);
    // The error is checked before found, so a failed prepare or step reports the database message
    // instead of Failure::Missing.
    const bool found = query.isValid() && query.next();
    if (db.hasError())
        return Failed{db.failure(QStringLiteral("StoredPerson"))};
    if (!found)
        return Failed{
            Database::failureText(Database::rowGone(QStringLiteral("Die Person")), QStringLiteral("StoredPerson")),
            Failure::Missing};
    StoredPerson out;
    out.Name = query.text("Name");
    out.NameAlternative = query.text("NameAlternative");
    // Position starts as all '0'; each set flag k turns character k into '1', so the first and
    // last of seven flags set give "1000001".
    for (size_t k = 0; k < SpielerStore::kPositionColumns.size(); ++k) {
        if (query.boolean(SpielerStore::kPositionColumns[k]))
            out.Position[qsizetype(k)] = u'1';
    }
    out.Linkshaender = query.boolean("Linkshaender");
    out.posHaupt = query.text("posHaupt");
    out.Bemerkung = query.text("Bemerkung");
    // A NULL photo is passed as nullopt rather than as an empty array, which leaves that
    // distinction to fotoOf.
    out.Foto = SpielerObj::fotoOf(query.isNull("Foto") ? std::nullopt : std::optional<QByteArray>(query.bytes("Foto")));
    return {std::move(out)};
}

void StoredPerson::applyTo(SpielerObj& person) const
{
    // An empty stored name leaves the key as it is; otherwise the two role characters stay and the
    // stored name follows, so "S|Meyer" with Name "Meier" becomes "S|Meier".
    if (!Name.isEmpty())
        person.Name = person.Name.left(2) + Name;
    person.NameAlternativ = NameAlternative;
    person.Position = Position;
    person.Linkshaender = Linkshaender;
    person.posHaupt = posHaupt;
    person.Bemerkung = Bemerkung;
    person.Foto = Foto;
}
