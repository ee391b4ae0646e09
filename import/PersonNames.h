#pragma once

#include <QString>

// Names of persons as the reports write them.
namespace PersonNames {

// A name as text to keep and compare, whatever the page held around its letters: characters that show as nothing are
// removed (format characters such as the byte-order mark, the zero-width space, right-to-left marks and direction
// overrides, and every other default-ignorable code point: the combining grapheme joiner, variation selectors, Hangul
// fillers), and so are halves of a character (surrogates without their other half); control characters (ESC, BEL, a
// line feed) and white space of every kind, and the blank braille cell, become one blank between words; the letters
// are composed (NFC, so "a" with a combining diaeresis is "ä"), and the name is trimmed. A name that looks like
// another one is then the same text, so one person stays one person. Team names are cleaned the same way.
QString cleaned(const QString& name);

// Whether a name stands for a person whose name is not published ("N.N.", "N.N. N.N.", "N. N., N. N.").
bool isPlaceholder(const QString& name);

// A placeholder name told apart by its jersey, so two unnamed players of one game stay two persons: "N.N. N.N."
// with jersey 7 becomes "N.N. N.N. (Nr. 7)", with an official's letter A "N.N. N.N. (A)". Any other name, and a
// placeholder without a jersey, is returned unchanged.
QString withPlaceholderJersey(const QString& name, const QString& jersey);

} // namespace PersonNames
