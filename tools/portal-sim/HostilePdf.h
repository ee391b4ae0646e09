#pragma once

#include <QByteArray>

// Report PDFs as an attacker (or a broken generator) serves them in place of a game's report: small files that
// announce gigabytes. Each is a valid one-page PDF whose content stream is deflated twice ([/FlateDecode
// /FlateDecode]), so a few kilobytes inflate to `gigabytes` GB in the reader.
namespace HostilePdf {

// The page's text is one string of `gigabytes` GB: whoever holds it in memory runs out of it.
QByteArray inflatingText(int gigabytes);
// The page's text is one word followed by `gigabytes` GB of blanks: costs no memory, but minutes of reading.
QByteArray compressedBlanks(int gigabytes);

} // namespace HostilePdf
