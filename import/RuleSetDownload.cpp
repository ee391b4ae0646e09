#include "import/RuleSetDownload.h"

#include "core/Hosts.h"
#include "import/PageReader.h"
#include "import/RuleParser.h"
#include "import/RuleSets.h"

#include <QHash>

namespace RuleSetDownload {

QUrl fileUrl()
{
    return QUrl(QStringLiteral("https://") + Hosts::makerService() +
                QStringLiteral("/_downloads/QX-Kaderblick/rpXML_v26.txt"));
}

QString propertyFor(const QString& bezeichnung)
{
    // The names of the published file; three nuLiga names differ from the properties they replace.
    static const QHash<QString, QString> properties = {
        {QStringLiteral("SISLigaSaison"), QStringLiteral("SISrpXMLLigaSaison")},
        {QStringLiteral("SISLinkLiveticker"), QStringLiteral("SISrpXMLLinkLiveticker")},
        {QStringLiteral("SISLinkTabelle"), QStringLiteral("SISrpXMLLinkTabelle")},
        {QStringLiteral("SISLivetickerErgebnis"), QStringLiteral("SISrpXMLLivetickerErgebnis")},
        {QStringLiteral("SISLivetickerGast"), QStringLiteral("SISrpXMLLivetickerGast")},
        {QStringLiteral("SISLivetickerHeim"), QStringLiteral("SISrpXMLLivetickerHeim")},
        {QStringLiteral("SISLivetickerTeams"), QStringLiteral("SISrpXMLLivetickerTeams")},
        {QStringLiteral("SISMannschaften"), QStringLiteral("SISrpXMLMannschaften")},
        {QStringLiteral("SISTabelle"), QStringLiteral("SISrpXMLTabelle")},
        {QStringLiteral("H4ALigaSaison"), QStringLiteral("H4ArpXMLLigaSaison")},
        {QStringLiteral("H4ALinkLiveticker"), QStringLiteral("H4ArpXMLLinkLiveticker")},
        {QStringLiteral("H4ALivetickerErgebnis"), QStringLiteral("H4ArpXMLLivetickerErgebnis")},
        {QStringLiteral("H4ALivetickerGast"), QStringLiteral("H4ArpXMLLivetickerGast")},
        {QStringLiteral("H4ALivetickerHeim"), QStringLiteral("H4ArpXMLLivetickerHeim")},
        {QStringLiteral("H4ALivetickerTeams"), QStringLiteral("H4ArpXMLLivetickerTeams")},
        {QStringLiteral("H4AMannschaften"), QStringLiteral("H4ArpXMLMannschaften")},
        {QStringLiteral("H4ATabelle"), QStringLiteral("H4ArpXMLTabelle")},
        {QStringLiteral("nuLigaSaison"), QStringLiteral("NUrpXMLLigaSaison")},
        {QStringLiteral("nuLinkLiveticker"), QStringLiteral("NUrpXMLLinkLiveticker")},
        {QStringLiteral("nuMannschaftTabelle"), QStringLiteral("NUrpXMLTabelle")},
        {QStringLiteral("nuMannschaften"), QStringLiteral("NUrpXMLMannschaften")},
        {QStringLiteral("nuLivetickerErgebnis"), QStringLiteral("NUrpXMLLivetickerErgebnis")},
        {QStringLiteral("nuLivetickerTeams"), QStringLiteral("NUrpXMLLivetickerTeams")},
        {QStringLiteral("nuSpielerHeim"), QStringLiteral("NUrpXMLLivetickerHeim")},
        {QStringLiteral("nuSpielerGast"), QStringLiteral("NUrpXMLLivetickerGast")},
        {QStringLiteral("nuLinkTabelle"), QStringLiteral("NUrpXMLLinkTabelle")},
    };
    return properties.value(bezeichnung);
}

namespace {

// One message for all pieces of unknown name: a file of thousands of them would otherwise bring up a box for each.
QString unknownNames(const QStringList& names)
{
    if (names.size() == 1)
        return QStringLiteral("Hoppla: Dieses Item kenne ich nicht (") + names.first() + u')';
    constexpr qsizetype kNamed = 5;
    QString list = names.mid(0, kNamed).join(QStringLiteral(", "));
    if (names.size() > kNamed)
        list += QStringLiteral(" und ") + QString::number(names.size() - kNamed) + QStringLiteral(" weitere");
    return QStringLiteral("Hoppla: Diese Items kenne ich nicht (") + list + u')';
}

} // namespace

QStringList apply(const QString& file)
{
    QStringList messages;
    QStringList unknown;
    QString text = file;
    // The file may come with either line end; both are taken out before the cut.
    text.remove(u'\r');
    text.remove(u'\n');
    const QStringList pieces = text.split(QStringLiteral("<!--break-->"));
    const RuleParser parser;
    for (const QString& piece : pieces) {
        if (piece.trimmed().isEmpty())
            continue;
        const Result<RuleTable> table = parser.ImportXML(piece);
        QString name;
        if (table.ok()) {
            name = table.value.value(QStringLiteral("bezeichnung"));
        } else if (!table.failedWith(Failure::Missing)) {
            messages.append(QStringLiteral("FEHLER: XML error: ") + table.error);
            break;
        }
        // A well-formed piece without a rule set keeps the empty name: a piece of unknown kind.
        const QString property = propertyFor(name);
        if (property.isEmpty() || !RuleSets::replace(property, piece))
            unknown.append(name);
    }
    // The pieces of unknown name stood before a piece that ended the run, so their message comes first.
    if (!unknown.isEmpty())
        messages.prepend(unknownNames(unknown));
    return messages;
}

QStringList applyAnswer(const Http::Answer& answer)
{
    // Checked as every page is: an error page, a body cut short, an empty or oversize one is no rule file, and the
    // rule sets in force stay.
    const Result<PageReader::Body> file = PageReader::checkAnswer(answer, PageReader::Answers::SuccessOnly);
    if (!file.ok())
        return {};
    return apply(QString::fromUtf8(file.value.bytes));
}

QStringList GetXML()
{
    return applyAnswer(Http::get(fileUrl()));
}

} // namespace RuleSetDownload
