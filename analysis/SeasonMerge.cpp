/*
 * Merges each game's person lines into season records keyed by name, and deep-copies a season so
 * that a game can be taken back.
 */
#include "analysis/SeasonMerge.h"

#include <memory>

namespace SeasonMerge {

void add(SpielerDict& season, const SpielerPtr& person, qint64 gameIndex)
{
    // Game 4 with 3 goals, 2 throws taken and 1 scored gives "4-3-2/1".
    const QString entry = QString::number(gameIndex) + u'-' + QString::number(person->Tore) + u'-' +
                          QString::number(person->m7Gesamt) + u'/' + QString::number(person->m7Verwandelt);
    SpielerPtr record = season.value(person->Name);
    // The first line's own object becomes the record, and later games add into it, so taking a
    // game back needs a copy made by copied.
    if (!record) {
        person->AnzSpiele = 1;
        person->SpielBeteiligungTore = entry;
        season.insert(person->Name, person);
        return;
    }
    record->AnzSpiele += 1;
    record->Disqualifikation += person->Disqualifikation;
    record->m7Gesamt += person->m7Gesamt;
    record->m7Verwandelt += person->m7Verwandelt;
    record->Tore += person->Tore;
    record->Verwarnung += person->Verwarnung;
    record->ZweiMinuten += person->ZweiMinuten;
    record->Strafen += person->Strafen;
    if (!record->SpielBeteiligungTore.isEmpty())
        record->SpielBeteiligungTore += u'|';
    record->SpielBeteiligungTore += entry;
    // Every game appends its jersey after a comma, even an empty one, giving lists such as "7,,7"
    // for shownJersey.
    record->Trikot = record->Trikot + u',' + person->Trikot;
}

SpielerDict copied(const SpielerDict& season)
{
    SpielerDict copy;
    const QList<SpielerPtr>& persons = season.values();
    for (qsizetype i = 0; i < persons.size(); ++i)
        copy.insert(season.keys().at(i), persons.at(i) ? std::make_shared<SpielerObj>(*persons.at(i)) : SpielerPtr());
    return copy;
}

} // namespace SeasonMerge
