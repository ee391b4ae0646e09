#pragma once

#include "core/Http.h"
#include "core/MannschaftObj.h"
#include "core/Portal.h"
#include "core/Result.h"

#include <QString>

// Fetches portal pages and applies rule sets to them, for the team window and its analysis worker. It holds what it
// needs of the open team as a snapshot (the portal), so it can run on the worker while the window lives on the main
// thread. Every fetch and reading returns its result together with its failure (an empty value then): its text, and
// its kind where the caller acts on it (a time-out, a certificate that does not hold, a bound). Nothing is shown and
// nothing is kept for a later caller.
class PageReader
{
public:
    explicit PageReader(Portal portal = Portal::None);
    explicit PageReader(const MannschaftObj& team);

    static constexpr int kMaxRounds = 1000;
    // The most text one rule set may give over one page. A rule set whose items give the whole page again and again
    // would otherwise grow its result by the page's size each round, up to kMaxRounds times.
    static constexpr qsizetype kMaxResultChars = 10 * 1000 * 1000;

    // Fetches the page at address (the rule set's sample address when address is empty) and applies the rule set:
    // the RawData text, or empty text and the failure's text.
    Result<QString> rpParse(const QString& rules, const QString& address) const;
    // The RawData of the open team's portal's rule set for kind, trimmed; empty text, no failure and nothing fetched
    // when that portal has no rule set of that kind.
    Result<QString> GetRawData(const QString& kind, const QString& address) const;

    // Which answers count as a page: any answer with a body (an error status's body is read as the portal's page), or
    // only a successful one (a report: a 404 or a converter's refusal is no report, and reading its body would
    // blame the report instead of its absence).
    enum class Answers
    {
        Any,
        SuccessOnly
    };

    // One answer's body as every fetch checks it, with the Content-Type the answer named (it may name the charset).
    struct Body
    {
        QByteArray bytes;
        QByteArray contentType;
    };
    // The one place that checks an answer, for pages, a report's bytes and the files of the maker's web service
    // alike. A body over the size bound gives errorPageTooLarge (Failure::Bound), a certificate that does not hold
    // Http::certificateMessage (Failure::Certificate); one cut short, an empty one and (SuccessOnly) an error status
    // give errorNoPage, as Failure::TimedOut when the host did not answer within the time-out.
    static Result<Body> checkAnswer(const Http::Answer& answer, Answers answers);
    // The answer at `url`, checked by checkAnswer.
    Result<Body> fetchBytes(const QUrl& url, Answers answers) const;

    // The two halves of rpParse, so one fetched page can serve several rule sets.
    // The page text, or empty text and the failure (bad rule set, no page, with fetchBytes's kind). The body's bytes
    // are decoded by their charset (see PageCharset).
    Result<QString> fetchPage(const QString& rules, const QString& address, Answers answers = Answers::Any) const;
    // The RawData of the rule set over page, or empty text and the failure (Failure::Bound for the rounds and the
    // result size).
    Result<QString> applyRules(const QString& rules, const QString& page) const;

    // A flag another thread may set to abort the pending request; an aborted fetch fails like any other.
    void setCancelFlag(Http::CancelFlag cancel) { m_cancel = std::move(cancel); }
    const Http::CancelFlag& cancelFlag() const { return m_cancel; }
    Portal portal() const { return m_portal; }

    static QString errorNoPage();
    static QString errorPageTooLarge();   // "FEHLER: Seite zu groß (mehr als 10 MB)"
    static QString errorEndless();        // "FEHLER: Regelsatz endet nicht (mehr als 1000 Durchläufe)"
    static QString errorResultTooLarge(); // "FEHLER: Regelsatz liefert zu viel (mehr als 10 Mio. Zeichen)"

private:
    Portal m_portal = Portal::None;
    Http::CancelFlag m_cancel;
};
