#pragma once

#include <sys/types.h>
#include <vector>

// How long a child's process group asked to end may take before it is killed.
inline constexpr int kProcessGroupGraceMs = 2000;

// Asks each group to end (SIGTERM), waits up to graceMs until every group's leader has
// ended, then kills what is left of the groups (SIGKILL). The leaders are our children
// and are not reaped here: that stays with whoever started them, and until then no other
// process can take their ids, so the last signal reaches no stranger.
void EndProcessGroups(const std::vector<pid_t>& groups, int graceMs = kProcessGroupGraceMs);

// The process groups of the children that run now, program-wide. Whatever is still here
// when the program exits is ended then, whichever way it exits: a return from main, or
// exit() called from a library (Qt's X11 connection does that when the display goes away).
namespace LiveProcessGroups {

void add(pid_t group);
void remove(pid_t group);
std::vector<pid_t> all();
// Ends every live group at once, so that all of them share one grace.
void endAll(int graceMs = kProcessGroupGraceMs);

} // namespace LiveProcessGroups
