// How a fetched page's bytes become text: valid UTF-8 as UTF-8, otherwise by the charset the header or the page
// declares, else Windows-1252.
#include "import/PageCharset.h"

#include <QtTest>

class TestPageCharset : public QObject
{
    Q_OBJECT
private slots:
    void decode_data();
    void decode();
};

void TestPageCharset::decode_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QString>("text");

    // Validity as UTF-8 is checked before any label, so a header naming ISO-8859-1 is overridden.
    QTest::newRow("UTF-8 stays UTF-8 whatever the header says")
        << QByteArray("M\xc3\xbcller") << QByteArray("text/html; charset=ISO-8859-1") << "Müller";
    QTest::newRow("Windows-1252 named in the header")
        << QByteArray("M\xfcller \x80 \x96") << QByteArray("text/html; charset=windows-1252") << "Müller € –";
    // Read as Windows-1252, bytes 0x84 and 0x93 become typographic quotes instead of control
    // characters, and a quoted label without a blank after ';' is still found.
    QTest::newRow("ISO-8859-1 in the header is read as Windows-1252")
        << QByteArray("\x84M\xf6ller\x93") << QByteArray("text/html;charset=\"ISO-8859-1\"") << "„Möller“";
    QTest::newRow("meta charset") << QByteArray("<head><meta charset=\"iso-8859-15\"></head>\xa4 M\xfcller")
                                  << QByteArray("text/html") << "<head><meta charset=\"iso-8859-15\"></head>€ Müller";
    // Labels are matched without regard to case: an upper-case ISO-8859-15 must not fall back to Windows-1252,
    // which reads the euro sign's byte as "¤".
    QTest::newRow("upper-case ISO-8859-15 in the header")
        << QByteArray("\xa4 M\xfcller") << QByteArray("text/html; charset=ISO-8859-15") << "€ Müller";
    QTest::newRow("upper-case ISO-8859-15 in the meta")
        << QByteArray("<head><META CHARSET=\"ISO-8859-15\"></head>\xa4") << QByteArray("text/html")
        << "<head><META CHARSET=\"ISO-8859-15\"></head>€";
    QTest::newRow("meta http-equiv")
        << QByteArray("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1252\">\xdf")
        << QByteArray() << "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1252\">ß";
    // When both declare a charset, the header wins: here the byte is read as ISO-8859-15, not as
    // the meta's Windows-1252.
    QTest::newRow("the header before the meta")
        << QByteArray("<meta charset=\"windows-1252\">\xa4") << QByteArray("text/html; charset=iso-8859-15")
        << "<meta charset=\"windows-1252\">€";
    // A header claiming UTF-8 is dropped when the bytes are not valid UTF-8, and the meta then
    // decides.
    QTest::newRow("a UTF-8 header that cannot be true")
        << QByteArray("<meta charset=\"iso-8859-15\">\xa4") << QByteArray("text/html; charset=utf-8")
        << "<meta charset=\"iso-8859-15\">€";
    QTest::newRow("no declaration: Windows-1252") << QByteArray("Sch\xe4"
                                                                "fer")
                                                  << QByteArray() << "Schäfer";
    // An unknown label falls back to Windows-1252 rather than failing the decode.
    QTest::newRow("unknown charset: Windows-1252")
        << QByteArray("J\xfcrgen") << QByteArray("text/html; charset=x-unbekannt") << "Jürgen";
}

void TestPageCharset::decode()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(QString, text);
    QCOMPARE(PageCharset::decode(body, contentType), text);
}

// The decoder needs no application object, so the test runs without one.
QTEST_APPLESS_MAIN(TestPageCharset)
#include "tst_pagecharset.moc"
