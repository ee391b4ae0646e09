#pragma once

#include <optional>

// The online test's answer for one user action. A click that has just asked (registering a team asks before it
// opens the team window, whose import would ask again) keeps the answer while it lives, and MyFunctions::IsConnected
// gives that answer on the same thread instead of asking the server once more. Scopes nest; the innermost wins.
class OnlineAnswer
{
public:
    explicit OnlineAnswer(bool connected);
    ~OnlineAnswer();
    OnlineAnswer(const OnlineAnswer&) = delete;
    OnlineAnswer& operator=(const OnlineAnswer&) = delete;

    // The answer in force on this thread, if any.
    static std::optional<bool> current();

private:
    bool m_connected;
    OnlineAnswer* m_outer;
};
