#pragma once

#include <QString>

namespace Schema {

// The script that fills a new, empty file: the tables and the two portal rows. It leaves user_version at 0;
// DBUpdate brings the file to the current version.
QString script();

} // namespace Schema
