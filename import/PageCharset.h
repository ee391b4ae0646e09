#pragma once

#include <QByteArray>
#include <QString>

// Turns the bytes of a fetched page into text. Portal pages come in UTF-8 and in the older Western encodings
// (ISO-8859-1, Windows-1252); read as UTF-8, every umlaut of such a page would become U+FFFD and names that differ
// only in an umlaut ("Müller", "Möller") would become one.
//
// Bytes that form valid UTF-8 are read as UTF-8, whatever is declared. Otherwise the declared charset decides: the
// Content-Type header's first, then a <meta charset> or <meta http-equiv="Content-Type"> of the page. A declaration
// of UTF-8 cannot be true for such bytes and is passed over. Without a usable declaration the page is read as
// Windows-1252, the superset of ISO-8859-1 that browsers use for both.
namespace PageCharset {

QString decode(const QByteArray& body, const QByteArray& contentType);

// The charset named in a Content-Type value ("text/html; charset=ISO-8859-1"), lower case; empty when none.
QByteArray fromContentType(const QByteArray& contentType);
// The charset a page's <meta> declares in its first part, lower case; empty when none.
QByteArray fromMeta(const QByteArray& body);

// Windows-1252 and ISO-8859-15 byte by byte; the five bytes Windows-1252 leaves unassigned keep their C1 code.
QString fromWindows1252(const QByteArray& bytes);
QString fromLatin9(const QByteArray& bytes);

} // namespace PageCharset
