/*
 * Underlines misspelled words block by block as the document is highlighted, and builds a context
 * menu that puts suggestions for the misspelled word under the click before the box's standard
 * items. attach() creates the highlighter on the box's document and routes the box's custom
 * context-menu signal to contextMenu(). Both use the same word pattern, so the word the menu finds
 * is the span that was underlined.
 */
#include "ui/SpellHighlighter.h"

#include "ui/SpellChecker.h"

#include <QMenu>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

namespace {

// Runs of letters and digits; an apostrophe or a hyphen splits words, so each part of "Rückraum-Mitte" is checked by
// itself.
const QRegularExpression& wordPattern()
{
    static const QRegularExpression pattern(QStringLiteral("[\\p{L}\\p{M}\\p{N}]+"));
    return pattern;
}

constexpr int maxSuggestions = 8;

} // namespace

SpellHighlighter* SpellHighlighter::attach(QTextEdit* edit)
{
    return attach(edit, SpellChecker::german());
}

SpellHighlighter* SpellHighlighter::attach(QTextEdit* edit, const SpellChecker& checker)
{
    auto* highlighter = new SpellHighlighter(edit, checker);
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    // The highlighter is the connection's context, so menus stop once it is destroyed; deleting
    // the menu after exec also deletes the suggestion actions parented to it.
    QObject::connect(edit, &QWidget::customContextMenuRequested, highlighter, [edit, highlighter](const QPoint& pos) {
        QMenu* menu = highlighter->contextMenu(pos);
        menu->exec(edit->viewport()->mapToGlobal(pos));
        delete menu;
    });
    return highlighter;
}

SpellHighlighter::SpellHighlighter(QTextEdit* edit, const SpellChecker& checker)
    : QSyntaxHighlighter(edit->document()), m_edit(edit), m_checker(checker)
{
    setObjectName(QStringLiteral("SpellHighlighter"));
}

void SpellHighlighter::highlightBlock(const QString& text)
{
    // Returns before matching, since isCorrect would accept every word anyway.
    if (!m_checker.isAvailable())
        return;
    QTextCharFormat wrong;
    wrong.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    wrong.setUnderlineColor(Qt::red);
    QRegularExpressionMatchIterator it = wordPattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        if (!m_checker.isCorrect(match.captured()))
            setFormat(int(match.capturedStart()), int(match.capturedLength()), wrong);
    }
}

QMenu* SpellHighlighter::contextMenu(const QPoint& pos)
{
    QMenu* standard = m_edit->createStandardContextMenu(m_edit->viewport()->mapToGlobal(pos));
    QTextCursor at = m_edit->cursorForPosition(pos);
    const QTextBlock block = at.block();
    const int offset = at.positionInBlock();
    QRegularExpressionMatchIterator it = wordPattern().globalMatch(block.text());
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        // The offset just after the last letter still counts: for "Tor" at 0..3, offsets 0 to 3
        // all hit it.
        if (offset < match.capturedStart() || offset > match.capturedEnd())
            continue;
        const QString word = match.captured();
        // A correctly spelled word under the pointer leaves the standard menu unchanged.
        if (m_checker.isCorrect(word))
            break;
        // Absolute document positions, captured by value, because the cursor used here is gone
        // when the action fires.
        const int start = block.position() + int(match.capturedStart());
        const int end = block.position() + int(match.capturedEnd());
        QList<QAction*> items;
        // At most eight suggestions, in the checker's order.
        const QStringList suggestions = m_checker.suggestions(word).mid(0, maxSuggestions);
        for (const QString& suggestion : suggestions) {
            auto* item = new QAction(suggestion, standard);
            connect(item, &QAction::triggered, m_edit, [edit = m_edit, start, end, suggestion] {
                QTextCursor replace(edit->document());
                replace.setPosition(start);
                replace.setPosition(end, QTextCursor::KeepAnchor);
                replace.insertText(suggestion);
            });
            items.append(item);
        }
        if (items.isEmpty()) {
            auto* none = new QAction(QStringLiteral("Keine Vorschläge"), standard);
            none->setEnabled(false);
            items.append(none);
        }
        // With no standard items, first is null and insertActions appends, so the suggestions
        // still appear.
        QAction* first = standard->actions().isEmpty() ? nullptr : standard->actions().first();
        standard->insertActions(first, items);
        standard->insertSeparator(first);
        break;
    }
    return standard;
}
