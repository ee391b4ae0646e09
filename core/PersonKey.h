#pragma once

#include <QString>

// What makes two spellings of a person's name one person of a team: the name with its letter case folded and every
// blank left out. The live ticker's names are typed by hand, so one person comes as "STEPHANY, CHRISTIAN" and
// "Stephany, Christian", or "Murselji,Raif" and "Murselji, Raif". The season's records and the stored persons are
// told apart by this one rule: the data file keeps a person's row unique by it (the SQL function `PersonKey`, see
// Database), and the analysis finds a stored person by it.
namespace PersonKey {

QString of(const QString& name);

} // namespace PersonKey
