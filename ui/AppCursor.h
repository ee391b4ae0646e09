#pragma once

// The application-wide mouse pointer: the wait cursor while a team opens and its run goes on, the standard pointer
// otherwise. Setting the wait cursor twice needs one reset only, so no path can leave it stuck.
namespace AppCursor {

void setWait();
void setStandard();
bool isWait();

} // namespace AppCursor
