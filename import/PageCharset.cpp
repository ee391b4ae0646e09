/*
 * Turns page bytes into text. Bytes that decode as UTF-8 without error are read as UTF-8.
 * Otherwise the Content-Type header's charset is tried, then the page's meta declaration; each is
 * cleaned to a lower-case label and matched against three label lists to choose Windows-1252 or
 * Latin-9. Windows-1252 is the fallback. Both byte decoders keep one character per byte, so the
 * text is as long as the body.
 */
#include "import/PageCharset.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace {

// Windows-1252 at 0x80 to 0x9F; 0 marks the five unassigned bytes.
constexpr char16_t kWindows1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                           0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

bool isValidUtf8(const QByteArray& body)
{
    // Stateless, so hasError reflects this body alone; the decoded text is thrown away and only
    // the error flag counts. An empty body passes as valid.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(body);
    Q_UNUSED(text);
    return !decoder.hasError();
}

// The labels that name one of the encodings this reader knows, after the WHATWG encoding standard: the Latin-1 and
// ASCII labels mean Windows-1252 on the web.
enum class Known
{
    None,
    Utf8,
    Windows1252,
    Latin9
};

// Matching is exact, so a label must come through cleanLabel first; an empty label gives None.
Known known(const QByteArray& label)
{
    static const QList<QByteArray> utf8 = {"utf-8", "utf8", "unicode-1-1-utf-8"};
    static const QList<QByteArray> windows1252 = {"windows-1252", "cp1252",     "x-cp1252",    "iso-8859-1",
                                                  "iso8859-1",    "iso_8859-1", "latin1",      "l1",
                                                  "cp819",        "ibm819",     "iso-ir-100",  "us-ascii",
                                                  "ascii",        "iso88591",   "windows1252", "iso_8859-1:1987"};
    static const QList<QByteArray> latin9 = {"iso-8859-15", "iso8859-15",  "iso_8859-15", "latin9",
                                             "l9",          "csisolatin9", "iso885915"};
    if (utf8.contains(label))
        return Known::Utf8;
    if (windows1252.contains(label))
        return Known::Windows1252;
    if (latin9.contains(label))
        return Known::Latin9;
    return Known::None;
}

// Strips blanks, then any run of quotes on either side, then blanks again: ` "'ISO-8859-1'" `
// becomes iso-8859-1.
QByteArray cleanLabel(QByteArray label)
{
    label = label.trimmed();
    while (!label.isEmpty() && (label.startsWith('"') || label.startsWith('\'')))
        label.remove(0, 1);
    while (!label.isEmpty() && (label.endsWith('"') || label.endsWith('\'')))
        label.chop(1);
    return label.trimmed().toLower();
}

} // namespace

namespace PageCharset {

QString fromWindows1252(const QByteArray& bytes)
{
    QString text;
    text.resize(bytes.size());
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes.at(i));
        // Bytes below 0x80 and from 0xA0 up keep their own code point; in 0x80 to 0x9F the table's
        // entry is used, or the byte itself where the entry is 0.
        const char16_t mapped = b >= 0x80 && b < 0xA0 ? kWindows1252High[b - 0x80] : 0;
        out[i] = QChar(mapped ? mapped : char16_t(b));
    }
    return text;
}

QString fromLatin9(const QByteArray& bytes)
{
    // Latin-1 gives every byte its own code point; the eight cases then replace the positions
    // where ISO-8859-15 differs from it.
    QString text = QString::fromLatin1(bytes);
    for (QChar& c : text) {
        switch (c.unicode()) {
        case 0xA4:
            c = QChar(0x20AC);
            break;
        case 0xA6:
            c = QChar(0x0160);
            break;
        case 0xA8:
            c = QChar(0x0161);
            break;
        case 0xB4:
            c = QChar(0x017D);
            break;
        case 0xB8:
            c = QChar(0x017E);
            break;
        case 0xBC:
            c = QChar(0x0152);
            break;
        case 0xBD:
            c = QChar(0x0153);
            break;
        case 0xBE:
            c = QChar(0x0178);
            break;
        default:
            break;
        }
    }
    return text;
}

QByteArray fromContentType(const QByteArray& contentType)
{
    // The first parameter named charset wins wherever it stands, in any letter case: "text/html;
    // Charset= 'ISO-8859-1'" gives iso-8859-1.
    for (const QByteArray& parameter : contentType.split(';')) {
        const qsizetype eq = parameter.indexOf('=');
        if (eq > 0 && parameter.left(eq).trimmed().toLower() == "charset")
            return cleanLabel(parameter.mid(eq + 1));
    }
    return {};
}

QByteArray fromMeta(const QByteArray& body)
{
    // The declaration stands in the head; the first 16 KiB hold it on every real page and keep the search short on
    // a long one.
    static const QRegularExpression meta(QStringLiteral(R"(<meta\b[^>]*?\bcharset\s*=\s*["']?\s*([A-Za-z0-9_.:-]+))"),
                                         QRegularExpression::CaseInsensitiveOption);
    // Read as Latin-1 so each byte is one character and the ASCII pattern matches whatever the
    // encoding; the capture stops at the first quote, blank or other character outside the label
    // set.
    const QRegularExpressionMatch match = meta.match(QString::fromLatin1(body.left(16384)));
    return match.hasMatch() ? cleanLabel(match.captured(1).toLatin1()) : QByteArray();
}

QString decode(const QByteArray& body, const QByteArray& contentType)
{
    if (isValidUtf8(body))
        return QString::fromUtf8(body);
    // Both labels are computed before the loop, the meta search included, even when the header
    // alone decides; the header's label is tried first.
    for (const QByteArray& label : {fromContentType(contentType), fromMeta(body)}) {
        switch (known(label)) {
        case Known::Windows1252:
            return fromWindows1252(body);
        case Known::Latin9:
            return fromLatin9(body);
        case Known::Utf8:
        case Known::None:
            break; // a false or unknown declaration: the next one, or the fallback, decides
        }
    }
    return fromWindows1252(body);
}

} // namespace PageCharset
