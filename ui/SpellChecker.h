#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class Hunspell;

// Spelling of German words through Hunspell and a dictionary of the system. Without a dictionary the checker is
// unavailable and takes every word as correct, so a text box that uses it simply works without checking.
class SpellChecker
{
public:
    // A checker over the dictionary pair `<base>.aff` / `<base>.dic`; unavailable when either file is missing.
    explicit SpellChecker(const QString& base);
    ~SpellChecker();
    SpellChecker(const SpellChecker&) = delete;
    SpellChecker& operator=(const SpellChecker&) = delete;

    // The German checker of the program, loaded on first use from the system's Hunspell folders.
    static SpellChecker& german();

    bool isAvailable() const { return m_hunspell != nullptr; }
    // True for a correctly spelled word, and for every word while no dictionary is loaded.
    bool isCorrect(const QString& word) const;
    // Replacements for a misspelled word, best first; none without a dictionary.
    QStringList suggestions(const QString& word) const;

    // Whether a word is looked at at all: words with digits and words in capitals only (position codes such as
    // "LA" or "KR", abbreviations) are left alone.
    static bool isChecked(const QString& word);

private:
    std::unique_ptr<Hunspell> m_hunspell;
};
