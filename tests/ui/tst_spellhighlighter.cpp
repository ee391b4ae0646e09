/*
 * Tests the spell checker's German word lookups and the highlighter attached to a QTextEdit. One
 * data-driven test checks single words; the others check red wavy underlines in the document's
 * first block, the replacements in the context menu at a point, and how the box behaves when no
 * dictionary file exists. initTestCase stops the run early when the German dictionary is missing,
 * because every other test needs it. The helper underlined reads the first block's layout formats,
 * and pointOf finds a point inside a word for the context menu.
 */
#include "ui/SpellChecker.h"
#include "ui/SpellHighlighter.h"

#include <QMenu>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QtTest>

namespace {

// The words of the first block that carry the red wavy underline.
QStringList underlined(QTextEdit* edit)
{
    QStringList words;
    // Only the first block is read, so a second line's underlines are never counted.
    const QTextBlock block = edit->document()->firstBlock();
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
        // A range counts only when it is both wave-styled and red, so any other formatting in the
        // block is ignored.
        if (range.format.underlineStyle() == QTextCharFormat::WaveUnderline &&
            range.format.underlineColor() == QColor(Qt::red))
            words.append(block.text().mid(range.start, range.length));
    }
    return words;
}

QPoint pointOf(QTextEdit* edit, const QString& word)
{
    QTextCursor cursor(edit->document());
    // The +1 puts the cursor one character inside the word, clear of the gap before it:
    // "Kreisläfuer" starts at index 6 in "Guter Kreisläfuer", so the cursor goes to 7.
    cursor.setPosition(int(edit->toPlainText().indexOf(word)) + 1);
    return edit->cursorRect(cursor).center();
}

} // namespace

class TestSpellHighlighter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void wordsOfTheGermanDictionary_data();
    void wordsOfTheGermanDictionary();
    void underlinesOnlyMisspelledWords();
    void menuOffersReplacements();
    void menuOfACorrectWordHasNoReplacements();
    void withoutDictionaryTheBoxWorksUnchecked();
};

void TestSpellHighlighter::initTestCase()
{
    QVERIFY2(SpellChecker::german().isAvailable(), "the German Hunspell dictionary (hunspell-de-de) is missing");
}

void TestSpellHighlighter::wordsOfTheGermanDictionary_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("correct");
    // Each row gives a word and whether the dictionary should accept it, so case matters, and
    // codes like "RL" and "7m" must pass.
    QTest::newRow("word with umlaut") << "Kreisläufer" << true;
    QTest::newRow("word with sharp s") << "Außen" << true;
    QTest::newRow("capitalised noun") << "Wurfbilder" << true;
    QTest::newRow("typo") << "Kreisleufer" << false;
    QTest::newRow("lower-case noun") << "kreisläufer" << false;
    QTest::newRow("position code in capitals") << "RL" << true;
    QTest::newRow("word with digits") << "7m" << true;
}

void TestSpellHighlighter::wordsOfTheGermanDictionary()
{
    QFETCH(QString, word);
    QFETCH(bool, correct);
    QCOMPARE(SpellChecker::german().isCorrect(word), correct);
}

void TestSpellHighlighter::underlinesOnlyMisspelledWords()
{
    QTextEdit edit;
    // The highlighter is attached before the text is set, so the text is checked as soon as it is
    // set.
    SpellHighlighter::attach(&edit);
    QSignalSpy changes(&edit, &QTextEdit::textChanged);
    edit.setPlainText("Wirft gerne über die Abwer, RL links, Kreisleufer 7m");
    // Exactly one textChanged shows that underlining does not count as an edit of the text.
    QCOMPARE(changes.count(), 1);
    // "RL" and "7m" are accepted, and the comma after "Abwer" is not part of the underlined range.
    QCOMPARE(underlined(&edit), QStringList({"Abwer", "Kreisleufer"}));
    // The checking changes only the look: the text is as typed.
    QCOMPARE(edit.toPlainText(), "Wirft gerne über die Abwer, RL links, Kreisleufer 7m");
}

void TestSpellHighlighter::menuOffersReplacements()
{
    QTextEdit edit;
    edit.resize(400, 100);
    SpellHighlighter* highlighter = SpellHighlighter::attach(&edit);
    // Two letters swapped, a slip Hunspell undoes in a search without a time limit. A wrong letter ("Kreisleufer")
    // is tried in a search that stops after a quarter of a second of processor time, so on a busy or slowed-down
    // machine ("Kreisleufer" under valgrind's callgrind) the replacement may not be among the suggestions.
    edit.setPlainText("Guter Kreisläfuer\nzweite Zeile");
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    // Attaching switches the box to a custom context menu.
    QCOMPARE(edit.contextMenuPolicy(), Qt::CustomContextMenu);
    // The spy is created after the text is set, so it counts only the change that the replacement
    // makes.
    QSignalSpy changes(&edit, &QTextEdit::textChanged);

    std::unique_ptr<QMenu> menu(highlighter->contextMenu(pointOf(&edit, "Kreisläfuer")));
    QStringList texts;
    for (QAction* action : menu->actions())
        texts.append(action->text());
    QVERIFY2(texts.contains("Kreisläufer"), qPrintable(texts.join('|')));
    // The box's own items follow the replacements.
    QVERIFY(menu->actions().size() > texts.indexOf("Kreisläufer") + 2);

    menu->actions().at(texts.indexOf("Kreisläufer"))->trigger();
    QCOMPARE(edit.toPlainText(), "Guter Kreisläufer\nzweite Zeile");
    QVERIFY(changes.count() >= 1);
    // Once the word is replaced, the first block has no underlines left.
    QCOMPARE(underlined(&edit), QStringList());
}

void TestSpellHighlighter::menuOfACorrectWordHasNoReplacements()
{
    QTextEdit edit;
    edit.resize(400, 100);
    SpellHighlighter* highlighter = SpellHighlighter::attach(&edit);
    edit.setPlainText("Guter Kreisläufer");
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    std::unique_ptr<QMenu> withWord(highlighter->contextMenu(pointOf(&edit, "Kreisläufer")));
    std::unique_ptr<QMenu> plain(edit.createStandardContextMenu());
    // A correctly spelled word adds no items, so its menu is as long as the standard one.
    QCOMPARE(withWord->actions().size(), plain->actions().size());
}

void TestSpellHighlighter::withoutDictionaryTheBoxWorksUnchecked()
{
    QTemporaryDir empty;
    // The dictionary path points into an empty temporary directory, so no dictionary file can be
    // found.
    SpellChecker none(empty.filePath("de_DE"));
    QVERIFY(!none.isAvailable());
    QVERIFY(none.isCorrect("Kreisleufer"));
    QCOMPARE(none.suggestions("Kreisleufer"), QStringList());

    QTextEdit edit;
    edit.resize(400, 100);
    SpellHighlighter* highlighter = SpellHighlighter::attach(&edit, none);
    edit.setPlainText("Kreisleufer");
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QCOMPARE(underlined(&edit), QStringList());
    std::unique_ptr<QMenu> menu(highlighter->contextMenu(pointOf(&edit, "Kreisleufer")));
    std::unique_ptr<QMenu> plain(edit.createStandardContextMenu());
    QCOMPARE(menu->actions().size(), plain->actions().size());
    QTest::keyClicks(&edit, "x");
    // Typing still works: the 11 letters plus "x" make 12.
    QCOMPARE(edit.toPlainText().size(), 12);
}

QTEST_MAIN(TestSpellHighlighter)
#include "tst_spellhighlighter.moc"
