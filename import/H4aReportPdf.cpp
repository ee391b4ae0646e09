#include "import/H4aReportPdf.h"

#include <poppler-qt6.h>

#include <QElapsedTimer>
#include <QRectF>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>

namespace H4aReportPdf {

namespace {

struct Word
{
    QString text;
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;
    double centre() const { return (left + right) / 2; }
};

// The words of one printed line, left to right.
struct Line
{
    int page = 0;
    double top = 0;
    double bottom = 0;
    QList<Word> words;

    QString text() const
    {
        QStringList pieces;
        for (const Word& w : words)
            pieces.append(w.text);
        return pieces.join(u' ');
    }
    QString first() const { return words.isEmpty() ? QString() : words.first().text; }
    bool has(const QString& text) const
    {
        return std::any_of(words.begin(), words.end(), [&text](const Word& w) { return w.text == text; });
    }
};

// Poppler writes its complaints about broken files to the console; the program logs nothing.
void quiet(const QString&, const QVariant&) {}

bool pastDeadline(const QVariant& closure)
{
    const auto* timer = reinterpret_cast<const QElapsedTimer*>(closure.value<quintptr>());
    return timer && timer->elapsed() > maxMilliseconds;
}

// Words whose vertical middles lie within a few points of each other stand on one line.
QList<Line> linesOf(int page, QList<Word> words)
{
    std::sort(words.begin(), words.end(), [](const Word& a, const Word& b) {
        const double ma = (a.top + a.bottom) / 2;
        const double mb = (b.top + b.bottom) / 2;
        return ma != mb ? ma < mb : a.left < b.left;
    });
    QList<Line> lines;
    for (const Word& w : std::as_const(words)) {
        const double middle = (w.top + w.bottom) / 2;
        if (lines.isEmpty() || middle - (lines.last().top + lines.last().bottom) / 2 > 3.0) {
            Line line;
            line.page = page;
            line.top = w.top;
            line.bottom = w.bottom;
            lines.append(line);
        }
        Line& line = lines.last();
        line.words.append(w);
        line.top = std::min(line.top, w.top);
        line.bottom = std::max(line.bottom, w.bottom);
    }
    for (Line& line : lines)
        std::sort(line.words.begin(), line.words.end(), [](const Word& a, const Word& b) { return a.left < b.left; });
    return lines;
}

// The lines of a page without its frame: the two title lines at the top ("Presseinformation - lang" and the
// league code with the game number) and the footer ("Handball4all AG ... Seite n/m ...").
QList<Line> withoutFrame(const QList<Line>& lines)
{
    QList<Line> kept;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line& line = lines.at(i);
        if (line.first() == QStringLiteral("Presseinformation")) {
            ++i; // the code line under it belongs to the frame too
            continue;
        }
        if (line.first() == QStringLiteral("Handball4all") && line.has(QStringLiteral("Seite")))
            continue;
        kept.append(line);
    }
    return kept;
}

// Where the columns of a team list stand, by the x of the middle of their header words.
struct Columns
{
    double nameLeft = 0;
    double nameRight = 0; // the name ends where the next header word begins
    double bottom = 0;    // the lowest header word; the rows start below it
    QList<QPair<QString, double>> figures;

    // The figure column nearest to a word, or empty text for the name and number columns.
    QString of(const Word& w) const
    {
        if (w.centre() < nameRight)
            return {};
        QString best;
        double distance = 1e9;
        for (const auto& [name, x] : figures) {
            const double d = std::abs(w.centre() - x);
            if (d < distance) {
                distance = d;
                best = name;
            }
        }
        return best;
    }
};

// The header of a team list is three lines high; its middle line holds "Nr." and "Name". The other two lie less than
// a line's height above and below it, the first row further down.
std::optional<Columns> columnsAt(const QList<Line>& lines, qsizetype nrLine)
{
    const Line& middle = lines.at(nrLine);
    const double height = middle.bottom - middle.top;
    QList<Word> words;
    for (const Line& line : lines) {
        const double distance = std::abs((line.top + line.bottom) / 2 - (middle.top + middle.bottom) / 2);
        if (line.page != middle.page || distance > 0.9 * height)
            continue;
        words.append(line.words);
    }
    const auto find = [&words](const QString& text) -> const Word* {
        for (const Word& w : words)
            if (w.text == text)
                return &w;
        return nullptr;
    };
    const Word* name = find(QStringLiteral("Name"));
    const Word* goals = find(QStringLiteral("(ges)"));
    const Word* sevenMetres = find(QStringLiteral("7m/"));
    const Word* warnings = find(QStringLiteral("Verw."));
    const Word* first = find(QStringLiteral("1."));
    const Word* second = find(QStringLiteral("2."));
    const Word* third = find(QStringLiteral("3."));
    const Word* disqualification = find(QStringLiteral("Disq."));
    if (!name || !goals || !sevenMetres || !warnings || !first || !second || !third || !disqualification)
        return std::nullopt;

    Columns columns;
    for (const Word& w : std::as_const(words))
        columns.bottom = std::max(columns.bottom, w.bottom);
    columns.nameLeft = name->left - 3;
    columns.nameRight = goals->left;
    for (const Word& w : std::as_const(words)) {
        if (w.left > name->right && w.left < columns.nameRight && w.top >= middle.top - 1 &&
            w.bottom <= middle.bottom + 1)
            columns.nameRight = w.left; // "Jahrgang" and the columns after the name
    }
    columns.figures = {{QStringLiteral("goals"), goals->centre()},       {QStringLiteral("7m"), sevenMetres->centre()},
                       {QStringLiteral("V"), warnings->centre()},        {QStringLiteral("H"), first->centre()},
                       {QStringLiteral("H"), second->centre()},          {QStringLiteral("H"), third->centre()},
                       {QStringLiteral("D"), disqualification->centre()}};
    // Columns the figures never use still take their words, so none of them lands in a neighbour.
    for (const QString& other : {QStringLiteral("Jahrgang"), QStringLiteral("M"), QStringLiteral("R"),
                                 QStringLiteral("Ber."), QStringLiteral("Strafe")}) {
        if (const Word* w = find(other))
            columns.figures.append({QString(), w->centre()});
    }
    return columns;
}

bool isHeaderLine(const Line& line)
{
    return line.first() == QStringLiteral("Nr.") && line.has(QStringLiteral("Name"));
}

const QRegularExpression& timePattern()
{
    static const QRegularExpression pattern(QStringLiteral(R"(^\d{1,2}:\d{2}$)"));
    return pattern;
}

const QRegularExpression& jerseyPattern()
{
    static const QRegularExpression pattern(QStringLiteral(R"(^(\d{1,3}|[A-D])$)"));
    return pattern;
}

// One team list from the line after "Heim:"/"Gast:" on, up to the line for which `ends` is true.
template <typename Ends>
std::optional<H4aReport::Side> side(const QList<Line>& lines, qsizetype teamLine, Ends ends, qsizetype& next)
{
    H4aReport::Side out;
    const Line& label = lines.at(teamLine);
    out.team = Line{label.page, label.top, label.bottom, label.words.mid(1)}.text().trimmed();
    if (out.team.isEmpty())
        return std::nullopt;

    std::optional<Columns> columns;
    qsizetype i = teamLine + 1;
    double headerBottom = 0;
    int headerPage = -1;
    // The next list's label stands left of the name column, where the numbers stand; a name is printed in the name
    // column, so a word of it ("Gast:") never ends the list.
    const auto endsHere = [&](const Line& line) {
        return ends(line) && (!columns || line.words.first().centre() < columns->nameLeft);
    };
    for (; i < lines.size() && !endsHere(lines.at(i)); ++i) {
        const Line& line = lines.at(i);
        if (isHeaderLine(line)) {
            // A list that runs over a page break may repeat its header there; its columns count from then on.
            columns = columnsAt(lines, i);
            if (!columns)
                return std::nullopt;
            headerBottom = columns->bottom;
            headerPage = line.page;
            continue;
        }
        if (!columns || (line.page == headerPage && line.top < headerBottom))
            continue;
        const Word& nr = line.words.first();
        if (nr.centre() >= columns->nameLeft || !jerseyPattern().match(nr.text).hasMatch())
            continue;

        H4aReport::Person person;
        person.jersey = nr.text;
        QStringList name;
        for (qsizetype k = 1; k < line.words.size(); ++k) {
            const Word& w = line.words.at(k);
            const QString column = columns->of(w);
            if (column.isEmpty()) {
                name.append(w.text);
            } else if (column == QStringLiteral("goals")) {
                bool ok = false;
                const int goals = w.text.toInt(&ok);
                if (ok && goals >= 0 && goals < 1000)
                    person.goals = goals;
            } else if (column == QStringLiteral("7m")) {
                static const QRegularExpression throws(QStringLiteral(R"(^\d{1,2}/\d{1,2}$)"));
                if (throws.match(w.text).hasMatch())
                    person.sevenMetres = w.text;
            } else if (timePattern().match(w.text).hasMatch()) {
                if (column == QStringLiteral("V"))
                    person.warnings.append(w.text);
                else if (column == QStringLiteral("H"))
                    person.suspensions.append(w.text);
                else if (column == QStringLiteral("D"))
                    person.disqualifications.append(w.text);
            }
        }
        person.name = name.join(u' ');
        out.persons.append(person);
    }
    next = i;
    if (!columns)
        return std::nullopt;
    return out;
}

QString fourDigitYear(const QString& date)
{
    return date.size() == 8 ? date.left(6) + QStringLiteral("20") + date.mid(6) : date;
}

} // namespace

QString unreadable()
{
    return QStringLiteral("Der Spielbericht (PDF) ist nicht lesbar.");
}

Result<H4aReport> read(const QByteArray& pdf)
{
    Result<H4aReport> out = Failed{unreadable(), Failure::Unreadable};
    if (pdf.size() > maxBytes || !pdf.startsWith("%PDF"))
        return out;
    static std::once_flag silenced;
    std::call_once(silenced, [] { Poppler::setDebugErrorFunction(quiet, QVariant()); });

    QElapsedTimer timer;
    timer.start();
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdf);
    if (!document || document->isLocked() || document->isEncrypted())
        return out;
    const int pages = document->numPages();
    if (pages < 1 || pages > maxPages)
        return out;

    // The lists end before the game log; its pages are not read.
    QList<Line> lines;
    for (int p = 0; p < pages; ++p) {
        const std::unique_ptr<Poppler::Page> page = document->page(p);
        if (!page || timer.elapsed() > maxMilliseconds)
            return out;
        QList<Word> words;
        for (const std::unique_ptr<Poppler::TextBox>& box :
             page->textList(Poppler::Page::Rotate0, pastDeadline, QVariant::fromValue(quintptr(&timer)))) {
            const QRectF r = box->boundingBox();
            words.append({box->text(), r.left(), r.right(), r.top(), r.bottom()});
        }
        if (timer.elapsed() > maxMilliseconds)
            return out;
        const QList<Line> own = withoutFrame(linesOf(p, words));
        const bool log = std::any_of(own.begin(), own.end(),
                                     [](const Line& l) { return l.first() == QStringLiteral("Spielverlauf"); });
        for (const Line& line : own) {
            if (line.first() == QStringLiteral("Spielverlauf"))
                break;
            lines.append(line);
        }
        if (log)
            break;
    }

    H4aReport& report = out.value;
    // Page 1: "Spiel/Datum 221412 , am 29.10.23 um 11:00h" and "Endstand 39:25 (16:10) , Sieger ...", whose correction
    // note may run over the next line; the first "a:b (c:d)" after "Endstand" is the result.
    static const QRegularExpression gameDate(
        QStringLiteral(R"(^Spiel/Datum\s+(\d+)\s*,\s*am\s+(\d{2}\.\d{2}\.(?:\d{2}|\d{4}))\s+um\s+(\d{1,2}:\d{2}))"));
    static const QRegularExpression score(
        QStringLiteral(R"((\d{1,3})\s*:\s*(\d{1,3})\s*\(\s*(\d{1,3})\s*:\s*(\d{1,3})\s*\))"));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString text = lines.at(i).text();
        if (report.game.isEmpty()) {
            const QRegularExpressionMatch m = gameDate.match(text);
            if (m.hasMatch()) {
                report.game = m.captured(1);
                report.date = fourDigitYear(m.captured(2));
                report.time = m.captured(3);
            }
        }
        if (report.result.isEmpty() && lines.at(i).first() == QStringLiteral("Endstand")) {
            QString note = text;
            for (qsizetype k = i + 1; k < std::min(lines.size(), i + 3); ++k)
                note += u' ' + lines.at(k).text();
            const QRegularExpressionMatch m = score.match(note);
            if (m.hasMatch()) {
                report.result = m.captured(1) + u':' + m.captured(2);
                report.halfTime = m.captured(3) + u':' + m.captured(4);
            }
        }
    }

    qsizetype homeLine = -1;
    for (qsizetype i = 0; i < lines.size() && homeLine < 0; ++i)
        if (lines.at(i).first() == QStringLiteral("Heim:"))
            homeLine = i;
    if (homeLine < 0 || report.result.isEmpty() || report.date.isEmpty())
        return out;
    qsizetype next = 0;
    const auto home = side(
        lines, homeLine, [](const Line& l) { return l.first() == QStringLiteral("Gast:"); }, next);
    if (!home || next >= lines.size())
        return out;
    const auto guest = side(
        lines, next, [](const Line&) { return false; }, next);
    if (!guest)
        return out;
    report.home = *home;
    report.guest = *guest;
    out.error.clear();
    return out;
}

} // namespace H4aReportPdf
