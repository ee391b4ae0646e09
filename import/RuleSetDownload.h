#pragma once

#include "core/Http.h"

#include <QString>
#include <QStringList>
#include <QUrl>

// The published rule sets of the maker's web service, put in place of the built-in ones. Window-free: the team
// list window runs it once it is online and shows the messages it returns, in order.
namespace RuleSetDownload {

// https://<maker>/_downloads/QX-Kaderblick/rpXML_v26.txt
QUrl fileUrl();

// The rule-set property a downloaded piece replaces, by the piece's `bezeichnung`; empty text for a name the
// download does not know.
QString propertyFor(const QString& bezeichnung);

// Applies a downloaded file: line ends (CR and LF) removed, cut at "<!--break-->", each piece in turn replacing the
// rule set its name stands for. Empty pieces are skipped. A piece with an unknown name (or none, or without a
// rule-set element) is skipped, and the next piece follows; all such pieces give one message, "Hoppla: Dieses Item
// kenne ich nicht (" + name + ")" for one, "Hoppla: Diese Items kenne ich nicht (" + the first five names joined by
// ", " + " und N weitere" when there are more + ")" for several. A piece that is no well-formed XML gives
// "FEHLER: XML error: " + the reader's message and ends the run. Returns the messages in order.
QStringList apply(const QString& file);

// What an answer of the web service changes: only an answer that passes the one check of every answer
// (PageReader::checkAnswer, successful answers only) is applied; an error status, a time-out, a broken connection, an
// empty or oversize body is no rule file and changes nothing.
QStringList applyAnswer(const Http::Answer& answer);

// Fetches the file (30 s without progress) and applies it.
QStringList GetXML();

} // namespace RuleSetDownload
