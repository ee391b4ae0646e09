#pragma once

#include <QString>

// Names of persons as the reports write them.
namespace PersonNames {

// Whether a name stands for a person whose name is not published ("N.N.", "N.N. N.N.", "N. N., N. N.").
bool isPlaceholder(const QString& name);

// A placeholder name told apart by its jersey, so two unnamed players of one game stay two persons: "N.N. N.N."
// with jersey 7 becomes "N.N. N.N. (Nr. 7)", with an official's letter A "N.N. N.N. (A)". Any other name, and a
// placeholder without a jersey, is returned unchanged.
QString withPlaceholderJersey(const QString& name, const QString& jersey);

} // namespace PersonNames
