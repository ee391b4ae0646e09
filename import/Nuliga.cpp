#include "import/Nuliga.h"

#include "import/TextValue.h"

#include <QStringList>

using TextValue::valueOf;

QString Nuliga::Parse(const QString& piece, qint64 previousPlayerNumber)
{
    if (piece.isEmpty())
        return QString();
    const QStringList parts = piece.split(u':');
    QString elements;
    qsizetype penalties = 0;
    if (parts.size() >= 2) {
        // Only what stands before the first and after the last time entry is read.
        elements = GetElements(parts.first() + u':' + parts.last(), true, previousPlayerNumber);
        penalties = parts.size() - 1;
    } else {
        elements = GetElements(u':' + piece, false, previousPlayerNumber);
    }
    return elements + u':' + QString::number(penalties);
}

QString Nuliga::GetElements(const QString& text, bool hasTimes, qint64 previousPlayerNumber)
{
    const qsizetype colon = text.indexOf(u':');
    const QString head = colon < 0 ? QString() : text.left(colon);
    const QString tail = colon < 0 ? text : text.mid(colon + 1);

    if (previousPlayerNumber == 0) {
        // The first person (or no player number read yet): only a mark and a name, no figures.
        const qsizetype digits = TextValue::leadingDigits(tail);
        const QString mark = digits > 0 ? tail.left(digits) : QStringLiteral("0");
        return mark + u':' + tail.mid(digits) + QStringLiteral(":::");
    }

    if (hasTimes) {
        // The head ends with the two minute digits of the first time entry, the tail starts with the two second
        // digits of the last one. A head too short to hold the minutes carries no figures.
        const QString figures = head.size() >= 2 ? head.left(head.size() - 2) : QString();
        return GetSpieler(tail.mid(2)) + u':' + GetTore7m(figures);
    }

    const QStringList slashParts = tail.split(u'/');
    const bool hasSevenMetres = slashParts.size() == 2;
    const QString working = hasSevenMetres ? slashParts.at(1) : slashParts.first();

    const QString markAndRest = GetSpieler(working);
    const qsizetype split = markAndRest.indexOf(u':');
    const QString mark = markAndRest.left(split);
    const QString rest = markAndRest.mid(split + 1);

    QString nextPerson;
    QString figureDigits;
    if (TextValue::isDigits(mark)) {
        // The next player's number is the shortest ending of the digit run above the previous player number; the
        // digits before it are this person's figures.
        bool found = false;
        for (qsizetype length = 1; length <= mark.size(); ++length) {
            const QString ending = mark.right(length);
            if (valueOf(ending) > previousPlayerNumber) {
                nextPerson = ending + rest;
                figureDigits = mark.left(mark.size() - length);
                found = true;
                break;
            }
        }
        if (!found) {
            nextPerson = rest;
            figureDigits = mark;
        }
    } else {
        nextPerson = working;
        figureDigits = mark;
    }

    const QString figures = hasSevenMetres ? slashParts.first() + u'/' + figureDigits : figureDigits;
    return GetSpieler(nextPerson) + u':' + GetTore7m(figures);
}

QString Nuliga::GetSpieler(const QString& text)
{
    if (text.isEmpty())
        return QStringLiteral(":");
    const qsizetype digits = TextValue::leadingDigits(text);
    const qsizetype markLength = digits > 0 ? digits : 1;
    return text.left(markLength) + u':' + text.mid(markLength);
}

QString Nuliga::GetTore7m(const QString& figures)
{
    if (figures.isEmpty())
        return QStringLiteral("0:0:0");
    const QStringList parts = figures.split(u'/');
    qint64 fieldGoals = 0;
    qint64 goals7m = 0;
    qint64 throws7m = 0;
    if (parts.size() != 2) {
        fieldGoals = valueOf(parts.first());
    } else {
        const QString& before = parts.at(0);
        throws7m = valueOf(parts.at(1));
        // The 7-metre goals are the longest ending of the digits before "/" that does not exceed the throws; what
        // stands in front of that ending is the total, 7-metre goals included.
        qsizetype position = 0; // from 0 here; the ending starts at `position`
        while (position < before.size()) {
            goals7m = valueOf(QStringView(before).mid(position));
            if (goals7m <= throws7m)
                break;
            ++position;
        }
        if (position > 0) {
            const qint64 total = valueOf(QStringView(before).left(position));
            fieldGoals = total > 0 ? TextValue::minus(total, goals7m) : total;
        }
    }
    return QString::number(fieldGoals) + u':' + QString::number(goals7m) + u':' + QString::number(throws7m);
}
