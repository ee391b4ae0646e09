#pragma once

#include <QString>

class QWidget;

// The question a window asks before the user leaves a text he typed there that the file did not take (a full disk, a
// row that is gone): he stays with it, and it stays in the window for the next change to store it again, or he drops
// it. The player window asks it for a player's fields, the dossier for the team note, in the same words.
class UnstoredText
{
public:
    // What the text is about, which the question names and offers to stay with.
    enum class Subject
    {
        Player,
        Team,
    };

    // Asks over `window` whether the user drops the text he typed about `name` (the player's or the team's), with
    // `why`, the failure as the window's notice says it. Through the Dialogs seam; when the question goes, the keyboard
    // goes back to where the user goes on: `window`, raised, with the text he stays with, else the window he was in.
    // True when he drops the text.
    static bool drop(QWidget& window, Subject subject, const QString& name, const QString& why);
};
