#include "import/RuleRounds.h"

#include "import/CompiledPattern.h"
#include "import/LiteralIndex.h"
#include "import/RuleParser.h"

#include <QHash>

#include <vector>

struct RuleRounds::Impl
{
    Impl(const QStringList& list, QStringView t, qsizetype maxPlaces) : patterns(list), text(t), index(t, maxPlaces) {}

    QStringList patterns; // the compiled patterns' views point into these
    QStringView text;
    LiteralIndex index;
    std::vector<CompiledPattern> compiled;
    std::vector<RuleParser::Cursor> cursors;
    std::vector<size_t> cursorOf;
};

RuleRounds::RuleRounds(const QStringList& patterns, QStringView text, qsizetype maxPlaces)
    : m_impl(std::make_unique<Impl>(patterns, text, maxPlaces))
{
    Impl& d = *m_impl;
    // Items that cut first at the same literal in the same way share one cursor: the text is then asked for that
    // literal once per round, not once per item.
    QHash<QString, size_t> byKey;
    for (qsizetype p = 0; p < d.patterns.size(); ++p) {
        CompiledPattern compiled = CompiledPattern::compile(d.patterns.at(p));
        for (CompiledPattern::Segment& segment : compiled.segments) {
            segment.left.id = d.index.add(segment.left.text);
            segment.right.id = d.index.add(segment.right.text);
        }
        const QString key = compiled.cursorKey();
        d.compiled.push_back(std::move(compiled));
        d.cursorOf.push_back(key.isEmpty() ? size_t(p) : byKey.value(key, size_t(p)));
        if (!key.isEmpty() && !byKey.contains(key))
            byKey.insert(key, size_t(p));
    }
    d.cursors.resize(size_t(d.patterns.size()));
}

RuleRounds::~RuleRounds() = default;

QString RuleRounds::value(qsizetype item, qint64 round)
{
    return CompiledPattern::textOf(piece(item, round));
}

Result<QStringView> RuleRounds::piece(qsizetype item, qint64 round)
{
    Impl& d = *m_impl;
    return d.compiled.at(size_t(item)).piece(d.text, round, &d.cursors[d.cursorOf[size_t(item)]], d.index);
}
