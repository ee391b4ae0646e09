#include "ui/teamlist/TeamWindowLink.h"

namespace {
TeamWindowLink* g_link = nullptr;
}

TeamWindowLink* TeamWindowLink::current()
{
    return g_link;
}

void TeamWindowLink::setCurrent(TeamWindowLink* link)
{
    g_link = link;
}
