#pragma once

#include "import/H4aReportPdf.h"

#include <QByteArray>

#include <optional>

// How the PDF reader program (kaderblick-pdfreader) and the program that starts it talk over their pipe: each request
// and each answer is a frame, its length as four bytes (big-endian) and then its bytes. A request is the PDF, an answer
// the reading of it (H4aReportPdf::read's Result) in a QDataStream of a fixed version, behind a mark, so an answer that
// is cut, garbled or from another program is told from a report. Before all of that the reader says once, with one
// byte, that it runs.
namespace H4aReportStream {

// What the reader writes first, once its libraries are loaded and its limits set. A reader that dies before it has
// said so never ran: the system could not load it (a copy cut short, a library missing), which no report is to blame
// for.
constexpr char kReady = 'R';

constexpr int kLengthBytes = 4;
// No answer comes near this: a report holds a few dozen persons.
constexpr quint32 kMaxAnswerBytes = 4 * 1024 * 1024;

QByteArray frameLength(quint32 length);
quint32 lengthOf(const char* fourBytes);

QByteArray answer(const Result<H4aReport>& read);
// The reading `bytes` hold; none when they are not exactly one whole answer. A failed reading comes back as
// Failure::Unreadable.
std::optional<Result<H4aReport>> readAnswer(const QByteArray& bytes);

} // namespace H4aReportStream
