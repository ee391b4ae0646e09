/*
 * Keeps the extraction rule sets that are in force. The built-in rule sets are written as plain
 * data in definitions(). document() and escaped() turn each one into an XML text, and
 * builtInTexts() builds that map from property name to text once and keeps it. Store starts as a
 * copy of that map behind a read-write lock. text() reads under the read lock, while replace() and
 * resetToBuiltIn() write under the write lock. replace() only accepts names that builtInTexts()
 * has, so the store's keys always equal the built-in names. nameForPortal() builds a name from the
 * portal's prefix and one of the nine kinds.
 */
#include "import/RuleSets.h"

#include "core/Hosts.h"
#include "core/Portal.h"
#include "import/PortalTraits.h"

#include <QHash>
#include <QList>
#include <QReadLocker>
#include <QReadWriteLock>
#include <QWriteLocker>

namespace {

// One named item of a rule set; document() writes it as an Item element with name and wert
// attributes.
struct RuleItem
{
    QString name;
    QString pattern; // unescaped, as the rule engine applies it
};

// One rule set. property is its key in the store and in builtInTexts(); bezeichnung and url become
// attributes of the Regelsatz element, and items become Item elements in list order.
struct RuleSetDefinition
{
    QString property;
    QString bezeichnung;
    QString url;
    // Several sets give this item an empty QString, which document() writes as an empty wert
    // attribute.
    QList<RuleItem> items; // item 0 is the narrowing item
};

// The built-in rule sets as data. The documents are generated from it, so no escaping is typed by hand.
const QList<RuleSetDefinition>& definitions()
{
    // The lambda runs once, on the first call, as C++ guarantees for a function-local static. The
    // host names read here are fixed for the rest of the run, so a later change to the host
    // settings does not reach this table.
    static const QList<RuleSetDefinition> table = [] {
        const QString sisDomain = Hosts::sisDomain();
        const QString liveticker = Hosts::sisLiveticker();
        const QString h4aReports = Hosts::handball4All();
        // The two SIS sample pages differ only in their view parameter and share the same league
        // parameter.
        const QString sisTeamPage =
            QStringLiteral("https://") + Hosts::sisHandball() +
            QStringLiteral("/default.aspx?view=Mannschaft&Liga=001519505501509501000000000000000003000");
        const QString sisTablePage =
            QStringLiteral("https://") + Hosts::sisHandball() +
            QStringLiteral("/default.aspx?view=Tabelle&Liga=001519505501509501000000000000000003000");
        const QString sisTicker = QStringLiteral("http://") + liveticker + QStringLiteral("/game/show/4711");
        const QString h4aTeamPage = QStringLiteral("https://") + Hosts::handball4All() +
                                    QStringLiteral("/Spielbetrieb/index.php?orgGrpID=80&score=102366&teamID=480338");
        // Sample addresses only, built once: the reserved name keeps the built-in texts the same whatever the
        // service setting, and a fetch of a sample sends nothing out without it.
        const QString h4aReport =
            QStringLiteral("https://") + Hosts::reservedMakerService() +
            QStringLiteral("/pdfparser/parseH4A.php?id=1234567&h=0123456789abcdef0123456789abcdef01234567");
        const QString nuTeamPage =
            QStringLiteral("https://hnr-handball.") + Hosts::nuLigaDomain() +
            QStringLiteral("/cgi-bin/WebObjects/nuLigaHBDE.woa/wa/teamPortrait?teamtable=1234567&pageState=vorrunde&"
                           "championship=HNR+24%2F25&group=123456");
        const QString nuReport = QStringLiteral("https://") + Hosts::reservedMakerService() +
                                 QStringLiteral("/pdfparser/parseNuliga.php?url=https://hnr-handball.&id=7654321&"
                                                "h=0123456789abcdef0123456789abcdef01234567");
        // Every set's first item carries this name; RuleItem order keeps it at index 0.
        const QString eingrenzung = QStringLiteral("eingrenzung");

        // There are 26 entries (nine SIS, eight Handball4All, nine nuLiga), and names() returns
        // them in this order. In a pattern, the text between {*} or {%} markers must appear
        // literally and in order. For example, "<br>{*} - {%}</h1>" applied to "<br>X - Y</h1>"
        // skips to " - " and yields Y. Patterns built from a host name match only pages that
        // contain that exact host text.
        return QList<RuleSetDefinition>{
            // SIS-Handball
            {QStringLiteral("SISrpXMLLigaSaison"),
             QStringLiteral("LigaSaison"),
             sisTablePage,
             {{eingrenzung, QStringLiteral(R"(<div class="col-md-5 col-md-offset-1">{%})")},
              {QStringLiteral("Liga"), QStringLiteral(R"(<h1 class="pull-left">{%}</h1>)")},
              {QStringLiteral("Saison"),
               QStringLiteral(R"(<ul class="pull-right breadcrumb">{*}<a id="Saison"{*}">{%}</a>)")}}},
            {QStringLiteral("SISrpXMLLinkLiveticker"),
             QStringLiteral("Liveticker"),
             sisTeamPage,
             {{eingrenzung, QStringLiteral(R"(<h2 id="ligen">Letzte Spiele</h2>{*}<tbody>{%})")},
              {QStringLiteral("LinkLiveticker"),
               QStringLiteral(R"(href="http://)") + liveticker + QStringLiteral(R"(/game/show/{%}" target=)")}}},
            {QStringLiteral("SISrpXMLLinkTabelle"),
             QStringLiteral("SISLinkTabelle"),
             sisTeamPage,
             {{eingrenzung, QStringLiteral(R"(<ul class="nav nav-tabs">{%})")},
              {QStringLiteral("LinkTabelle"),
               sisDomain + QStringLiteral(R"(:80/default.aspx?view=Tabelle&Liga={%}">Tabelle)")}}},
            {QStringLiteral("SISrpXMLLivetickerErgebnis"),
             QStringLiteral("LivetickerErgebnis"),
             sisTicker,
             {{eingrenzung, QStringLiteral(R"(</thead>{%})")},
              {QStringLiteral("Ergebnis"), QStringLiteral(R"(id="score"{*}<h1{*}">{%}</h1>)")},
              {QStringLiteral("Datum"), QStringLiteral(R"(<tr>{*}<td>{%}</td>)")},
              {QStringLiteral("Halbzeit"), QStringLiteral(R"(<td id="minute_of_play">{*}<td>{%}</td>)")}}},
            {QStringLiteral("SISrpXMLLivetickerGast"),
             QStringLiteral("LivetickerGast"),
             sisTicker,
             {{eingrenzung, QStringLiteral(R"(<table id="guest"{*}<thead>{%})")},
              {QStringLiteral("Spieler"), QStringLiteral(R"(<tr>{%}</tr>)")}}},
            {QStringLiteral("SISrpXMLLivetickerHeim"),
             QStringLiteral("LivetickerHome"),
             sisTicker,
             {{eingrenzung, QStringLiteral(R"(<table id="home"{*}<thead>{%})")},
              {QStringLiteral("Spieler"), QStringLiteral(R"(<tr>{%}</tr>)")}}},
            {QStringLiteral("SISrpXMLLivetickerTeams"),
             QStringLiteral("SpielTeams"),
             sisTicker,
             {{eingrenzung, QStringLiteral(R"(<div class="row" id="teams">{%})")},
              {QStringLiteral("Mannschaft"), QStringLiteral(R"(<h3>{%}</h3>)")}}},
            {QStringLiteral("SISrpXMLMannschaften"),
             QStringLiteral("SISMannschaften"),
             sisTeamPage,
             {{eingrenzung, QStringLiteral(R"(Letzte Spiele{*}<tbody>{%})")},
              {QStringLiteral("Mannschaften"),
               sisDomain + QStringLiteral(R"(:80/default.aspx?view=Mannschaft&Liga={*}">{%}</a>)")}}},
            {QStringLiteral("SISrpXMLTabelle"),
             QStringLiteral("Tabelle"),
             sisTablePage,
             {{eingrenzung, QStringLiteral(R"(<h2 id="ligen">Tabelle</h2>{*}<tbody>{%})")},
              {QStringLiteral("Platz"), QStringLiteral(R"(<tr class="{*}</td>{*}<td>{%}</td>)")},
              {QStringLiteral("LinkMannschaft"),
               sisDomain + QStringLiteral(R"(:80/default.aspx?view=Mannschaft&Liga={%}">)")},
              {QStringLiteral("Mannschaft"),
               sisDomain + QStringLiteral(R"(:80/default.aspx?view=Mannschaft&Liga={*}">{%}</a>)")},
              {QStringLiteral("SpieleGUVToreDiffPunkte"), QStringLiteral(R"(<tr class="{*}</a></td>{%}</tr>)")}}},

            // Handball4All
            {QStringLiteral("H4ArpXMLLigaSaison"),
             QStringLiteral("H4ALigaSaison"),
             h4aTeamPage,
             {{eingrenzung, QString()},
              {QStringLiteral("Liga"),
               QStringLiteral(R"(<table border="0" class="GamesMenu" cellspacing="0">{*}<h1>{*}<br>{%} -)")},
              {QStringLiteral("Saison"),
               QStringLiteral(R"(<table border="0" class="GamesMenu" cellspacing="0">{*}<h1>{*}<br>{*} - {%}</h1>)")}}},
            {QStringLiteral("H4ArpXMLLinkLiveticker"),
             QStringLiteral("H4ALinkLiveticker"),
             h4aTeamPage,
             {{eingrenzung, QStringLiteral(R"(<th align="left">Staffel</th>{%})")},
              {QStringLiteral("LinkLiveticker"), QStringLiteral(R"(<a href="http://)") + h4aReports +
                                                     QStringLiteral(R"(/misc/sboPublicReports.php?sGID={%}")")}}},
            {QStringLiteral("H4ArpXMLLivetickerErgebnis"),
             QStringLiteral("H4ALivetickerErgebnis"),
             h4aReport,
             {{eingrenzung, QString()},
              {QStringLiteral("Ergebnis"), QStringLiteral(R"(Endstand {%} ()")},
              {QStringLiteral("Datum"), QStringLiteral(R"(Spiel/Datum{*}am {%} um)")},
              {QStringLiteral("Halbzeit"), QStringLiteral(R"(Endstand {*}({%}))")}}},
            {QStringLiteral("H4ArpXMLLivetickerGast"),
             QStringLiteral("H4ALivetickerGast"),
             h4aReport,
             {{eingrenzung, QStringLiteral(R"(Gast: {*}Strafe<br />{%}Handball4all AG)")},
              {QStringLiteral("Spieler"), QStringLiteral(R"({%}<br />)")}}},
            {QStringLiteral("H4ArpXMLLivetickerHeim"),
             QStringLiteral("H4ALivetickerHeim"),
             h4aReport,
             {{eingrenzung, QStringLiteral(R"(Heim: {*}Strafe<br />{%}Gast:)")},
              {QStringLiteral("Spieler"), QStringLiteral(R"({%}<br />)")}}},
            {QStringLiteral("H4ArpXMLLivetickerTeams"),
             QStringLiteral("H4ALivetickerTeams"),
             h4aReport,
             {{eingrenzung, QString()},
              {QStringLiteral("MannschaftHeim"), QStringLiteral(R"(Heim: {%}<br />)")},
              {QStringLiteral("MannschaftGast"), QStringLiteral(R"(Gast: {%}<br />)")}}},
            {QStringLiteral("H4ArpXMLMannschaften"),
             QStringLiteral("H4AMannschaften"),
             h4aTeamPage,
             {{eingrenzung, QStringLiteral(R"(Letzte Aktualisierung:{%})")},
              {QStringLiteral("Mannschaften"), QStringLiteral(R"(<td class="gal">{%}</td>)")}}},
            {QStringLiteral("H4ArpXMLTabelle"),
             QStringLiteral("H4ATabelle"),
             h4aTeamPage,
             {{eingrenzung, QStringLiteral(R"(Platz{%}</div>)")},
              {QStringLiteral("LinkMannschaft"), QStringLiteral(R"(<a href="?orgGrpID={%}">)")},
              {QStringLiteral("Mannschaft"), QStringLiteral(R"(<a href="?orgGrpID={*}">{%}</a>)")},
              {QStringLiteral("SpieleGUVToreDiffPunkte"),
               QStringLiteral(R"(<td><a href="?orgGrpID={*}</a>{%}</tr>)")}}},

            // nuLiga
            {QStringLiteral("NUrpXMLLigaSaison"),
             QStringLiteral("nuLigaSaison"),
             nuTeamPage,
             {{eingrenzung, QStringLiteral(R"(<b>Tabelle</b>{%}Spieltermine)")},
              {QStringLiteral("Liga"), QStringLiteral(R"(</b>{*}<a href={*}">{%}</a>)")},
              {QStringLiteral("Saison"), QStringLiteral(R"(<td>{*}<b>{%}</b>)")}}},
            {QStringLiteral("NUrpXMLLinkLiveticker"),
             QStringLiteral("nuLinkLiveticker"),
             nuTeamPage,
             {{eingrenzung, QStringLiteral(R"(Spieltermine{%})")},
              {QStringLiteral("LinkLiveticker"),
               QStringLiteral(
                   R"(href="/cgi-bin/WebObjects/nuLigaDokumentHBDE.woa/wa/nuDokument?dokument=meetingReportHB&meeting={%}">)")}}},
            {QStringLiteral("NUrpXMLLivetickerErgebnis"),
             QStringLiteral("nuLivetickerErgebnis"),
             nuReport,
             {{eingrenzung, QString()},
              {QStringLiteral("Ergebnis"), QStringLiteral(R"(Schiedsrichterbericht{*}Ergebnis{*}{%} ()")},
              {QStringLiteral("Datum"), QStringLiteral(R"(Spielinformation{*}Datum{%},)")},
              {QStringLiteral("Halbzeit"), QStringLiteral(R"(Schiedsrichterbericht{*}Ergebnis{*}({%}))")}}},
            {QStringLiteral("NUrpXMLLivetickerGast"),
             QStringLiteral("nuSpielerGast"),
             nuReport,
             {{eingrenzung, QStringLiteral(R"(Gastmannschaft<br />{%}7-Meter)")},
              {QStringLiteral("SpielerGast"), QStringLiteral(R"(m.B.{%})")}}},
            {QStringLiteral("NUrpXMLLivetickerHeim"),
             QStringLiteral("nuSpielerHeim"),
             nuReport,
             {{eingrenzung, QStringLiteral(R"(Heimmannschaft<br />{%}Gastmannschaft)")},
              {QStringLiteral("SpielerHeim"), QStringLiteral(R"(m.B.{%}7-Meter)")}}},
            {QStringLiteral("NUrpXMLLivetickerTeams"),
             QStringLiteral("nuLivetickerTeams"),
             nuReport,
             {{eingrenzung, QString()},
              {QStringLiteral("MannschaftHeim"), QStringLiteral(R"(Spielbeginn{*}Heimmannschaft{%}Spielort)")},
              {QStringLiteral("MannschaftGast"), QStringLiteral(R"(Gastmannschaft<br />{*}{%}<br />)")}}},
            {QStringLiteral("NUrpXMLMannschaften"),
             QStringLiteral("nuMannschaften"),
             nuTeamPage,
             {{eingrenzung, QStringLiteral(R"(<h2>Spieltermine{*}</h2>{%})")},
              {QStringLiteral("Mannschaften"),
               QStringLiteral(R"(<a href="/cgi-bin/WebObjects/nuLigaHBDE.woa/wa/courtInfo{*}</span>{%}<span>)")}}},
            {QStringLiteral("NUrpXMLTabelle"),
             QStringLiteral("nuMannschaftTabelle"),
             nuTeamPage,
             {{eingrenzung, QStringLiteral(R"(Tabelle{%}Spielleiter)")},
              {QStringLiteral("Platz"),
               QStringLiteral(
                   R"(<a href="/cgi-bin/WebObjects/nuLigaHBDE.woa/wa/groupPage?championship={*}<br />{%}. Platz)")},
              {QStringLiteral("SpieleGUVToreDiffPunkte"),
               QStringLiteral(
                   R"(<a href="/cgi-bin/WebObjects/nuLigaHBDE.woa/wa/groupPage?championship={*}&nbsp;{%}</td>)")}}},
            {QStringLiteral("NUrpXMLLinkTabelle"),
             QStringLiteral("nuLinkTabelle"),
             nuTeamPage,
             {{eingrenzung, QStringLiteral(R"(Tabelle{%})")},
              {QStringLiteral("LinkTabelle"),
               QStringLiteral(R"(<a href="/cgi-bin/WebObjects/nuLigaHBDE.woa/wa/groupPage?championship={%}">)")}}},
        };
    }();
    // This is a reference to the static table, which lives for the rest of the program.
    return table;
}

// Attribute values in double quotes: exactly these four characters are written as entities.
QString escaped(const QString& value)
{
    QString out;
    // The 16 extra characters leave room for a few entities; longer output just makes the string
    // grow.
    out.reserve(value.size() + 16);
    // The loop works on UTF-16 units, so a surrogate pair passes through unchanged, because
    // neither half equals one of the four characters. For example, a"<b becomes a&quot;&lt;b. An
    // apostrophe stays as it is, because the values are always written inside double quotes.
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'&':
            out += QStringLiteral("&amp;");
            break;
        case u'<':
            out += QStringLiteral("&lt;");
            break;
        case u'>':
            out += QStringLiteral("&gt;");
            break;
        case u'"':
            out += QStringLiteral("&quot;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Writes one complete document: the XML declaration, then RuleParser, then one Regelsatz holding
// the escaped bezeichnung and url, then one self-closed Item per item in list order, so the
// narrowing item comes first. Only attribute values are escaped, and the fixed markup around them
// is typed literally.
QString document(const RuleSetDefinition& definition)
{
    QString xml = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?><RuleParser><Regelsatz bezeichnung=")") +
                  escaped(definition.bezeichnung) + QStringLiteral(R"(" url=")") + escaped(definition.url) +
                  QStringLiteral(R"(">)");
    for (const RuleItem& item : definition.items)
        xml += QStringLiteral(R"(<Item name=")") + escaped(item.name) + QStringLiteral(R"(" wert=")") +
               escaped(item.pattern) + QStringLiteral(R"("/>)");
    xml += QStringLiteral("</Regelsatz></RuleParser>");
    return xml;
}

// Built once on the first call and never changed afterwards, so any thread can read it without the
// lock. It is the reference for which names are known: replace() and nameForPortal() check names
// against it.
const QHash<QString, QString>& builtInTexts()
{
    // If two definitions shared one property, the later insert would win; in the table as written,
    // each property occurs once.
    static const QHash<QString, QString> texts = [] {
        QHash<QString, QString> result;
        for (const RuleSetDefinition& definition : definitions())
            result.insert(definition.property, document(definition));
        return result;
    }();
    return texts;
}

// The lock guards only texts. Its initializer copies the built-in map, so the first call to
// store() also builds builtInTexts() if nothing has built it yet.
struct Store
{
    QReadWriteLock lock;
    QHash<QString, QString> texts = builtInTexts();
};

// A function-local static, created on the first call; each caller then shares this single
// instance.
Store& store()
{
    static Store instance;
    return instance;
}

// The nine accepted kinds. Every built-in name ends with one of them, after a portal prefix.
const QStringList& kinds()
{
    static const QStringList list{
        QStringLiteral("LigaSaison"),         QStringLiteral("LinkLiveticker"), QStringLiteral("LinkTabelle"),
        QStringLiteral("LivetickerErgebnis"), QStringLiteral("LivetickerGast"), QStringLiteral("LivetickerHeim"),
        QStringLiteral("LivetickerTeams"),    QStringLiteral("Mannschaften"),   QStringLiteral("Tabelle")};
    return list;
}

} // namespace

// The returned QString is a copy made while the read lock is held. Qt's implicit sharing makes the
// copy cheap, and the caller keeps that text even if replace() then swaps in a new one.
QString RuleSets::text(const QString& name)
{
    Store& s = store();
    QReadLocker locker(&s.lock);
    return s.texts.value(name);
}

// With a prefix P and the kind "Tabelle", the name is P + "Tabelle", returned only when a built-in
// set has exactly that name; otherwise the result is empty.
QString RuleSets::nameForPortal(Portal portal, const QString& kind)
{
    if (!kinds().contains(kind)) // exact, letter case included
        return {};
    const PortalTraits* traits = PortalTraits::find(portal);
    if (!traits) // Portal::None, or a number cast to Portal that names no portal
        return {};
    // Handball4All has no league-table link set, so its name is simply not among the built-in ones.
    const char* prefix = traits->ruleSetPrefix;
    // The prefix is read as Latin-1 bytes.
    const QString name = QString::fromLatin1(prefix) + kind;
    // Checking builtInTexts() instead of the store gives the same answer, because the store never
    // holds other keys. This avoids taking the lock.
    return builtInTexts().contains(name) ? name : QString();
}

// This works in two steps, a name lookup and then a locked read. A replace() that lands between
// the steps is seen, and the caller gets the newer text.
QString RuleSets::forPortal(Portal portal, const QString& kind)
{
    const QString name = nameForPortal(portal, kind);
    return name.isEmpty() ? QString() : text(name);
}

// The name is checked against the built-in map before any lock is taken. The text is stored as
// given; it is neither parsed nor checked here.
bool RuleSets::replace(const QString& name, const QString& text)
{
    if (!builtInTexts().contains(name))
        return false;
    Store& s = store();
    QWriteLocker locker(&s.lock);
    // insert overwrites the single existing entry, so the store never gains a key.
    s.texts.insert(name, text);
    return true;
}

// The list is built from definitions() rather than from a hash, so its order stays fixed across
// calls and matches the table above.
QStringList RuleSets::names()
{
    QStringList list;
    for (const RuleSetDefinition& definition : definitions())
        list.append(definition.property);
    return list;
}

// Assigns the whole map at once under the write lock. This undoes every earlier replace(), and a
// concurrent reader sees either all the old texts or all the restored ones.
void RuleSets::resetToBuiltIn()
{
    Store& s = store();
    QWriteLocker locker(&s.lock);
    s.texts = builtInTexts();
}

// Reads the unchanging built-in map without locking. Texts replaced in the store do not affect the
// result.
QString RuleSets::builtIn(const QString& name)
{
    return builtInTexts().value(name);
}
