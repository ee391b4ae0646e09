#pragma once

#include <QSyntaxHighlighter>

class QMenu;
class QPoint;
class QTextEdit;
class SpellChecker;

// Automatic spell checking of a text box: misspelled words get a red wavy underline, and the box's context menu
// offers replacements for the word under the mouse. Only the look changes, never the text, so the box's text-change
// handlers see nothing of the checking.
class SpellHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    // Checks `edit` with the German checker from now on; the highlighter belongs to the box's document.
    static SpellHighlighter* attach(QTextEdit* edit);
    // The same with another checker (which must outlive the box).
    static SpellHighlighter* attach(QTextEdit* edit, const SpellChecker& checker);

    // The box's context menu for the point `pos` (viewport coordinates): the replacements of a misspelled word under
    // it first, then the box's own items. The caller owns the menu.
    QMenu* contextMenu(const QPoint& pos);

protected:
    void highlightBlock(const QString& text) override;

private:
    SpellHighlighter(QTextEdit* edit, const SpellChecker& checker);

    QTextEdit* m_edit;
    const SpellChecker& m_checker;
};
