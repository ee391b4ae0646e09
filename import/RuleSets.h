#pragma once

#include "core/Portal.h"

#include <QString>
#include <QStringList>

// The one store of the extraction rule-set texts, keyed by their property names ("SISrpXMLMannschaften",
// "H4ArpXMLTabelle", "NUrpXMLLivetickerTeams" ...). It starts with the built-in texts; the rule-set download
// replaces texts whole. The analysis worker reads while the main thread may replace, so every access is locked and
// readers get a copy: a reader sees either the old or the new text, never a mix.
class RuleSets
{
public:
    // The text in force under name; empty text for an unknown name.
    static QString text(const QString& name);
    // The text for a portal and kind ("LigaSaison", "LinkLiveticker", "LinkTabelle", "LivetickerErgebnis",
    // "LivetickerGast", "LivetickerHeim", "LivetickerTeams", "Mannschaften", "Tabelle"); empty text when that portal
    // has no rule set of that kind, and always for `Portal::None`.
    static QString forPortal(Portal portal, const QString& kind);
    // The name of the rule set forPortal picks, or empty text.
    static QString nameForPortal(Portal portal, const QString& kind);
    // Replaces the text under a known name; false (and nothing changed) for an unknown name.
    static bool replace(const QString& name, const QString& text);
    // The 26 names, in declaration order of their holders.
    static QStringList names();
    // Puts every built-in text back in force.
    static void resetToBuiltIn();
    // The built-in text under name, generated from the data table; empty text for an unknown name.
    static QString builtIn(const QString& name);
};
