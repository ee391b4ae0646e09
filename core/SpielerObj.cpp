#include "core/SpielerObj.h"

#include "core/Pictures.h"

QImage SpielerObj::fotoOf(const std::optional<QByteArray>& stored)
{
    // NULL: no photo.
    if (!stored)
        return Pictures::photoOrPlaceholder(QImage());
    // Base64 in lines of 76 characters; the decoder skips the line breaks.
    return QImage::fromData(QByteArray::fromBase64(*stored));
}
