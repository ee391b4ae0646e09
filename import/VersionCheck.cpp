#include "import/VersionCheck.h"

#include "core/Hosts.h"
#include "core/Version.h"
#include "import/PageReader.h"

#include <QRegularExpression>

namespace VersionCheck {

QUrl versionFileUrl()
{
    return QUrl(QStringLiteral("https://") + Hosts::makerService() +
                QStringLiteral("/_downloads/QX-Kaderblick/vQXK.txt"));
}

QString productPage()
{
    return QStringLiteral("https://") + Hosts::makerService() + QStringLiteral("/qxk");
}

QString downloadPage()
{
    return productPage() + QStringLiteral("/index.html#bloc-8");
}

bool readsAsVersion(const QString& line)
{
    // Two numbers joined by a dot at the start ("2.0", "v1.1", "14.06.2019, 19:00 Uhr"), then at most a short
    // remark of plain words: a proxy's or portal's page ("<!DOCTYPE html>", "502 Bad Gateway") is none.
    static const QRegularExpression version(QStringLiteral(R"(^v?\d+\.\d+[\w.,:/() -]*$)"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return line.size() <= 40 && version.match(line).hasMatch();
}

Outcome evaluate(const Http::Answer& answer, const QString& ownVersion)
{
    Outcome outcome;
    // Checked as every page is: an error status, a body cut short, an empty or oversize one is no version file.
    const Result<PageReader::Body> file = PageReader::checkAnswer(answer, PageReader::Answers::SuccessOnly);
    if (!file.ok())
        return outcome;
    const QString text = QString::fromUtf8(file.value.bytes);
    const QString firstLine = text.section(u'\n', 0, 0).trimmed();
    if (!readsAsVersion(firstLine) || firstLine == ownVersion)
        return outcome;
    outcome.notice = text;
    outcome.firstLine = firstLine;
    return outcome;
}

Outcome NewVersion()
{
    return evaluate(Http::get(versionFileUrl()), Version::LongVersion());
}

QString noticeMessage()
{
    return QStringLiteral("Es gibt eine neue Version");
}

bool offersProductPage()
{
    return Hosts::makerServiceSet();
}

QString noticeExplanation(const QString& notice)
{
    // The reserved name stands for no site: an address there would be one nobody can open.
    if (!offersProductPage())
        return notice;
    return notice + QStringLiteral("\n\nDu kannst sie hier herunter laden: \n\n") + productPage();
}

} // namespace VersionCheck
