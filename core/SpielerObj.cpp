#include "core/SpielerObj.h"

#include "core/Database.h"
#include "core/Pictures.h"

Result<QImage> SpielerObj::GetFoto(Database& db) const
{
    Statement query = db.prepare(QStringLiteral("SELECT * FROM `tSpieler` WHERE `id`=?"));
    query.bind(1, id);
    const bool found = query.isValid() && query.next();
    if (db.hasError())
        return Failed{QStringLiteral("Datenbankfehler: ") + db.lastError()};
    if (!found)
        return {};
    return {fotoOf(query.isNull("Foto") ? std::nullopt : std::optional<QByteArray>(query.bytes("Foto")))};
}

QImage SpielerObj::fotoOf(const std::optional<QByteArray>& stored)
{
    // NULL: no photo.
    if (!stored)
        return Pictures::photoOrPlaceholder(QImage());
    // Base64 in lines of 76 characters; the decoder skips the line breaks.
    return QImage::fromData(QByteArray::fromBase64(*stored));
}
