/*
 * Writes single player details edited in a window into tSpieler and rSpielerSpiel through prepared
 * statements of the shared Database. It also turns photos and typed jersey texts into the forms
 * those columns take. Every single write ends in the local helper changed, which tells a refused
 * statement apart from one that matched no row.
 */
#include "core/SpielerStore.h"

#include "core/Database.h"
#include "core/Transaction.h"

#include <QBuffer>
#include <QRegularExpression>

#include <cmath>

namespace {

// Runs `update`, a change of one player's row or of his game lines. One that reaches no row stored nothing, without
// a word from SQLite: his row is gone (his team was deleted meanwhile), and the window must not show the change as
// stored.
Result<void> changed(Database& db, Statement& update)
{
    if (!update.exec())
        return Failed{db.changeNotStored()};
    // Checked right after exec, before any other statement runs; zero means the WHERE clause
    // matched no row.
    if (db.changes() == 0)
        return Failed{Database::changeNotStored(Database::rowGone(QStringLiteral("Der Spieler"))), Failure::Missing};
    return {};
}

} // namespace

SpielerStore::SpielerStore(Database& db) : m_db(db) {}

const QStringList& SpielerStore::columns()
{
    static const QStringList names = {
        QStringLiteral("Bemerkung"), QStringLiteral("posHaupt"),    QStringLiteral("posLA"), QStringLiteral("posRL"),
        QStringLiteral("posRM"),     QStringLiteral("posRR"),       QStringLiteral("posRA"), QStringLiteral("posKR"),
        QStringLiteral("posTor"),    QStringLiteral("Linkshaender")};
    return names;
}

QString SpielerStore::positionColumn(int index)
{
    return index >= 0 && index < 7 ? QLatin1String(kPositionColumns[size_t(index)]) : QString();
}

Result<void> SpielerStore::DBUpdateData(qint64 id, const QString& column, const QString& value)
{
    // The name spliced into the SQL is the list's own entry, never the caller's text. A name not
    // in the list returns success with nothing written.
    const qsizetype known = columns().indexOf(column);
    if (known < 0)
        return {};
    const QString& name = columns().at(known);
    Statement update =
        m_db.prepare(QStringLiteral("UPDATE `tSpieler` SET `") + name + QStringLiteral("`=? WHERE `id`=?"));
    // Text columns take the value as is. For the Boolean ones, "0" binds false and every other
    // text binds true, so "false" or an empty string also stores true.
    if (name == QStringLiteral("Bemerkung") || name == QStringLiteral("posHaupt"))
        update.bind(1, value);
    else
        update.bind(1, value != QStringLiteral("0"));
    update.bind(2, id);
    return changed(m_db, update);
}

Result<void> SpielerStore::updatePosition(qint64 id, int index, bool checked, const std::optional<QString>& main)
{
    const QString column = positionColumn(index);
    if (column.isEmpty())
        return {};
    Transaction change(m_db);
    if (!change.begin().ok())
        return Failed{m_db.changeNotStored()};
    if (const Result<void> ticked = DBUpdateData(id, column, checked ? QStringLiteral("1") : QStringLiteral("0"));
        !ticked.ok())
        return ticked;
    if (main) {
        if (const Result<void> stored = DBUpdateData(id, QStringLiteral("posHaupt"), *main); !stored.ok())
            return stored;
    }
    if (!change.commit().ok())
        return Failed{m_db.changeNotStored()};
    return {};
}

Result<void> SpielerStore::updateFoto(qint64 id, const QByteArray& encoded)
{
    Statement update = m_db.prepare(QStringLiteral("UPDATE `tSpieler` SET `Foto`=? WHERE `id`=?"));
    // An empty array, which encodeFoto gives for a null or unwritable picture, sets the column to
    // NULL, and fotoOf reads that back as the placeholder.
    if (encoded.isEmpty())
        update.bindNull(1);
    else
        update.bindBlob(1, encoded);
    update.bind(2, id);
    return changed(m_db, update);
}

Result<void> SpielerStore::updateTrikot(qint64 id, qint64 number)
{
    Statement update = m_db.prepare(QStringLiteral("UPDATE `rSpielerSpiel` SET `Trikot`=? WHERE `idSpieler`= ?"));
    update.bind(1, number);
    update.bind(2, id);
    return changed(m_db, update);
}

Result<void> SpielerStore::updateNameAlternative(qint64 id, const QString& name)
{
    Statement update = m_db.prepare(QStringLiteral("UPDATE `tSpieler` SET `NameAlternative`=? WHERE `id`= ?"));
    update.bind(1, name);
    update.bind(2, id);
    return changed(m_db, update);
}

QByteArray SpielerStore::encodeFoto(const QImage& picture)
{
    if (picture.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG") || png.isEmpty())
        return {};
    const QByteArray base64 = png.toBase64();
    QByteArray lines;
    // Reserves room for two line-break bytes per full line plus two spare. For example, 200 Base64
    // bytes reserve 206 and come out as lines of 76, 76 and 48 joined by two CRLF pairs, 204 bytes
    // in all.
    lines.reserve(base64.size() + base64.size() / 76 * 2 + 2);
    for (qsizetype at = 0; at < base64.size(); at += 76) {
        if (at > 0)
            lines += "\r\n";
        lines += base64.mid(at, 76);
    }
    return lines;
}

qint64 SpielerStore::jerseyNumber(const QString& text)
{
    // Takes a leading decimal number with an optional sign, fraction and exponent after optional
    // spaces, so " -3.7e1x" matches "-3.7e1".
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(?:\\d+(?:\\.\\d*)?|\\.\\d+)(?:[eE][+-]?\\d+)?"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return 0;
    const double value = match.captured().trimmed().toDouble();
    // Keeps the value within the range where a double holds every integer exactly, so the cast to
    // qint64 cannot overflow; "1e999" gives infinity and so 0.
    if (!std::isfinite(value) || std::fabs(value) > 9.0e15)
        return 0;
    // Truncation goes toward zero: " -3.7e1x" gives -37 and "-2.5" gives -2.
    return qint64(std::trunc(value));
}
