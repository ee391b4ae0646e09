#pragma once

#include <QtGlobal>

// What the team list needs of the team window, without knowing its class: whether it is open, which team it
// shows, bringing it to the front and opening it for Globals::oMannschaft. The team window registers itself here;
// with nothing registered no team window exists and opening does nothing.
class TeamWindowLink
{
public:
    virtual ~TeamWindowLink() = default;

    virtual bool isOpen() const = 0;
    // The tMannschaft id of the team the open window shows (0 for a team whose import has not stored it yet).
    virtual qint64 openTeamId() const = 0;
    virtual void bringToFront() = 0;
    // Shows the team window for the team in Globals::oMannschaft.
    virtual void open() = 0;

    // The registered link (not owned), or nullptr.
    static TeamWindowLink* current();
    static void setCurrent(TeamWindowLink* link);

    // Convenience for callers that must not care whether a link is registered.
    static bool anyOpen() { return current() && current()->isOpen(); }
};
