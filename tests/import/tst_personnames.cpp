// A name as the program keeps it: what a page may hold around its letters is gone, so a name that looks like
// another one is the same text.
#include "import/PersonNames.h"

#include <QTest>

// Data-driven test of PersonNames::cleaned. Each row pairs a raw name with the text the program
// must keep, and the test function compares the two one row at a time.
class TestPersonNames : public QObject
{
    Q_OBJECT

private slots:
    void cleaned_data();
    void cleaned();
};

void TestPersonNames::cleaned_data()
{
    // "name" is the raw text as a page could give it. "kept" is what cleaned must return for it.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kept");

    QTest::newRow("plain name") << "Müller, Jonas"
                                << "Müller, Jonas";
    // A control character parts two words as a line feed does; inside a word it parts it too.
    QTest::newRow("control character between two words") << QString("Müller,\u0001Jonas") << "Müller, Jonas";
    // The escape character and the bell each act as a separator. The escape becomes a blank before
    // the printable "[1m", which stays as it is, and the bell at the end is trimmed away. The
    // result is "M [1müller, Jonas".
    QTest::newRow("escape sequence and bell") << QString("M\u001b[1m\u00fcller, Jonas\u0007") << "M [1müller, Jonas";
    // The NUL is appended as a QChar because a literal holding it would end the char string there.
    // DEL and NUL each become a blank, so the name splits into "M ül ler".
    QTest::newRow("delete and a NUL") << QString("M\u007fül") + QChar(0) + "ler, Jonas"
                                      << "M ül ler, Jonas";
    // Bidirectional and format characters vanish without a trace. Unlike control characters, they
    // leave no blank behind.
    QTest::newRow("right-to-left override") << QString("\u202eMüller, Jonas\u202c") << "Müller, Jonas";
    QTest::newRow("right-to-left isolate") << QString("\u2067Müller\u2069, Jonas") << "Müller, Jonas";
    QTest::newRow("byte-order mark") << QString("\ufeffMüller, Jonas") << "Müller, Jonas";
    QTest::newRow("zero-width space") << QString("Mül\u200bler, Jonas") << "Müller, Jonas";
    QTest::newRow("right-to-left mark") << QString("Müller, Jonas\u200f") << "Müller, Jonas";
    QTest::newRow("soft hyphen and word joiner") << QString("Mül\u00adler, \u2060Jonas") << "Müller, Jonas";
    // A code point outside the first plane is a surrogate pair in QString. It must go as a whole,
    // leaving neither half behind.
    QTest::newRow("format character beyond the first plane") << QString("Müller, Jonas\U000E0001") << "Müller, Jonas";
    // The other default-ignorable code points show as nothing either.
    QTest::newRow("combining grapheme joiner") << QString("Mül\u034fler, Jonas") << "Müller, Jonas";
    QTest::newRow("variation selectors") << QString("Müller\ufe0f, Jonas\ufe00") << "Müller, Jonas";
    QTest::newRow("variation selector beyond the first plane") << QString("Müller, Jonas\U000E0100") << "Müller, Jonas";
    QTest::newRow("Mongolian variation selector and vowel separator")
        << QString("Mül\u180bler,\u180e Jonas") << "Müller, Jonas";
    QTest::newRow("Khmer inherent vowel") << QString("Müller, Jo\u17b4nas") << "Müller, Jonas";
    QTest::newRow("Hangul fillers") << QString("\u115f\u1160Müller,\u3164 Jonas\uffa0") << "Müller, Jonas";
    QTest::newRow("unassigned ignorable code points") << QString("Mül\u2065ler, Jonas\ufff0") << "Müller, Jonas";
    // The blank braille cell counts as a blank. Between words it becomes one space, and at the end
    // it is trimmed.
    QTest::newRow("blank braille cell between two words") << QString("Müller,\u2800Jonas\u2800") << "Müller, Jonas";
    // Half a character is no character: shown as a replacement mark, it would make another person.
    QTest::newRow("high surrogate without its low half") << QString("Müller, Jonas") + QChar(0xd800) << "Müller, Jonas";
    QTest::newRow("low surrogate without its high half") << QChar(0xdc00) + QString("Müller, Jonas") << "Müller, Jonas";
    QTest::newRow("surrogate halves the wrong way round")
        << QString("Mü") + QChar(0xdc00) + QChar(0xd800) + QString("ller, Jonas") << "Müller, Jonas";
    // A well-formed surrogate pair that is a letter must survive untouched.
    QTest::newRow("letter beyond the first plane kept")
        << QString("Müller, Jonas \U0001D400") << "Müller, Jonas \U0001D400";
    // A plain u followed by a combining diaeresis must come out as the single precomposed ü, so
    // both spellings compare equal.
    QTest::newRow("umlaut as a letter and a combining mark") << QString("Mu\u0308ller, Jonas") << "Müller, Jonas";
    // The zero-width space is removed before composition, so the mark still joins the u.
    QTest::newRow("combining mark after an invisible character")
        << QString("Mu\u200b\u0308ller, Jonas") << "Müller, Jonas";
    QTest::newRow("blanks trimmed and collapsed") << "  Müller,   Jonas  "
                                                  << "Müller, Jonas";
    // Tab, line feed and the no-break space each part words exactly as a plain blank does.
    QTest::newRow("tab, line feed and hard blank part words")
        << QString("Müller,\tJonas\nPeter\u00a0Paul") << "Müller, Jonas Peter Paul";
    // Once the invisible characters are gone, only the middle blank is left, and trimming turns
    // that into an empty string.
    QTest::newRow("only invisible characters") << QString("\ufeff\u200b \u200f") << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestPersonNames::cleaned()
{
    QFETCH(QString, name);
    QFETCH(QString, kept);
    QCOMPARE(PersonNames::cleaned(name), kept);
}

// Builds a main function with a core application and no GUI, enough for a test that touches only
// strings.
QTEST_GUILESS_MAIN(TestPersonNames)
#include "tst_personnames.moc"
