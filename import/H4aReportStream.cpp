/*
 * Turns a reading of a report into the bytes of one answer and back, and writes and reads the
 * four-byte big-endian frame lengths around them. answer writes a mark, a version, the error text,
 * the report's fields and both sides, each side as its team, a person count and the persons;
 * readAnswer reads them back in the same order with the same stream version. Bytes that fail on
 * mark, version, stream status or leftover bytes give no reading at all.
 */
#include "import/H4aReportStream.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

namespace H4aReportStream {

namespace {

constexpr quint32 kMark = 0x4b425044; // "KBPD"
constexpr quint16 kVersion = 1;

QDataStream& operator<<(QDataStream& out, const H4aReport::Person& p)
{
    return out << p.jersey << p.name << qint32(p.goals) << p.sevenMetres << p.warnings << p.suspensions
               << p.disqualifications;
}

QDataStream& operator>>(QDataStream& in, H4aReport::Person& p)
{
    qint32 goals = 0;
    in >> p.jersey >> p.name >> goals >> p.sevenMetres >> p.warnings >> p.suspensions >> p.disqualifications;
    p.goals = goals;
    return in;
}

QDataStream& operator<<(QDataStream& out, const H4aReport::Side& side)
{
    out << side.team << quint32(side.persons.size());
    for (const H4aReport::Person& p : side.persons)
        out << p;
    return out;
}

QDataStream& operator>>(QDataStream& in, H4aReport::Side& side)
{
    quint32 count = 0;
    in >> side.team >> count;
    side.persons.clear();
    // Each person takes several bytes, so a count beyond what is left is a garbled answer.
    if (count > quint32(in.device() ? in.device()->bytesAvailable() : 0)) {
        in.setStatus(QDataStream::ReadCorruptData);
        return in;
    }
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        H4aReport::Person p;
        in >> p;
        side.persons.append(p);
    }
    return in;
}

} // namespace

static_assert(kLengthBytes == sizeof(quint32));

QByteArray frameLength(quint32 length)
{
    QByteArray bytes(kLengthBytes, Qt::Uninitialized);
    // Most significant byte first: a length of 300 becomes the bytes 00 00 01 2C.
    qToBigEndian(length, bytes.data());
    return bytes;
}

quint32 lengthOf(const char* fourBytes)
{
    return qFromBigEndian<quint32>(fourBytes);
}

QByteArray answer(const Result<H4aReport>& read)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    const H4aReport& r = read.value;
    // The order here must match the reads in readAnswer, field for field.
    out << kMark << kVersion << read.error << r.game << r.date << r.time << r.result << r.halfTime << r.home << r.guest;
    return bytes;
}

std::optional<Result<H4aReport>> readAnswer(const QByteArray& bytes)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 mark = 0;
    quint16 version = 0;
    in >> mark >> version;
    if (in.status() != QDataStream::Ok || mark != kMark || version != kVersion)
        return std::nullopt;
    Result<H4aReport> out;
    H4aReport& r = out.value;
    in >> out.error >> r.game >> r.date >> r.time >> r.result >> r.halfTime >> r.home >> r.guest;
    // Leftover bytes also reject the buffer: it must hold exactly one answer.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    // The failure kind is not streamed, so every failed reading arrives as Unreadable.
    if (!out.ok())
        out.failure = Failure::Unreadable;
    return out;
}

} // namespace H4aReportStream
