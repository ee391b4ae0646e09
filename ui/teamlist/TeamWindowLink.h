#pragma once

#include "core/MannschaftObj.h"

#include <QtGlobal>

#include <memory>

class Database;
class wMain;

// What the team list needs of the team window: whether it is open, which team it shows, bringing it to the front and
// opening it for a team. The list holds one; teamWindow() is the real window, tests hand the list a stand-in.
class TeamWindowLink
{
public:
    virtual ~TeamWindowLink() = default;

    virtual bool isOpen() const = 0;
    // The tMannschaft id of the team the open window shows (0 for a team whose import has not stored it yet).
    virtual qint64 openTeamId() const = 0;
    virtual void bringToFront() = 0;
    // Closes the open window, cancelling a run in progress; false when the window stays open.
    virtual bool close() = 0;
    // After a close() that returned false: the window does go, once its opening has returned (its club chooser was
    // waiting for an answer, which it no longer waits for), and its closing is reported as every close is.
    virtual bool isClosing() const = 0;
    // Shows the team window for `team`.
    virtual void open(MannschaftPtr team) = 0;

    // The team window (wStart) for `list`: opened on `db`, centred over the list, and its closing reported to the
    // list (ShowMannschaften, and the list shown again).
    static std::unique_ptr<TeamWindowLink> teamWindow(wMain& list, Database& db);
};
