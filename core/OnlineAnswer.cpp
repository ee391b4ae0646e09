#include "core/OnlineAnswer.h"

namespace {

// Per thread: the analysis worker never sees an answer the main thread holds.
thread_local OnlineAnswer* t_innermost = nullptr;

} // namespace

OnlineAnswer::OnlineAnswer(bool connected) : m_connected(connected), m_outer(t_innermost)
{
    t_innermost = this;
}

OnlineAnswer::~OnlineAnswer()
{
    t_innermost = m_outer;
}

std::optional<bool> OnlineAnswer::current()
{
    if (!t_innermost)
        return std::nullopt;
    return t_innermost->m_connected;
}
