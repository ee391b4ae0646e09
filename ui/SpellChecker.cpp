/*
 * Wraps one Hunspell object that exists only when both dictionary files are present and the
 * dictionary is UTF-8. Every query checks for it first, so a checker without it accepts every word
 * and suggests nothing. german() builds one shared checker from the first system folder that holds
 * de_DE.dic.
 */
#include "ui/SpellChecker.h"

#include <QFileInfo>

#include <hunspell.hxx>

SpellChecker::SpellChecker(const QString& base)
{
    const QString aff = base + QStringLiteral(".aff");
    const QString dic = base + QStringLiteral(".dic");
    // With either file missing, m_hunspell stays null and the checker is unavailable.
    if (!QFileInfo::exists(aff) || !QFileInfo::exists(dic))
        return;
    m_hunspell = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData());
    // Every German dictionary of Debian is UTF-8; one in another encoding would turn umlauts into wrong words.
    if (QString::fromStdString(m_hunspell->get_dict_encoding()).compare(QStringLiteral("UTF-8"), Qt::CaseInsensitive))
        m_hunspell.reset();
}

SpellChecker::~SpellChecker() = default;

SpellChecker& SpellChecker::german()
{
    // Initialised once, on the first call; the lambda returns the base of the first folder whose
    // de_DE.dic exists.
    static SpellChecker checker([] {
        const QStringList folders = {QStringLiteral("/usr/share/hunspell"), QStringLiteral("/usr/share/myspell"),
                                     QStringLiteral("/usr/share/myspell/dicts")};
        for (const QString& folder : folders) {
            const QString base = folder + QStringLiteral("/de_DE");
            if (QFileInfo::exists(base + QStringLiteral(".dic")))
                return base;
        }
        return QString();
    }());
    return checker;
}

bool SpellChecker::isChecked(const QString& word)
{
    // Example: "Kreis" has lowercase letters and is checked; "KR" has none and "A1" has a digit,
    // so both are skipped.
    bool lower = false;
    for (const QChar c : word) {
        if (c.isDigit())
            return false;
        if (c.isLower())
            lower = true;
    }
    return lower;
}

bool SpellChecker::isCorrect(const QString& word) const
{
    if (!m_hunspell || !isChecked(word))
        return true;
    return m_hunspell->spell(word.toStdString());
}

QStringList SpellChecker::suggestions(const QString& word) const
{
    QStringList out;
    if (!m_hunspell)
        return out;
    for (const std::string& suggestion : m_hunspell->suggest(word.toStdString()))
        out.append(QString::fromStdString(suggestion));
    return out;
}
