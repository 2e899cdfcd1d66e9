#include "platform/ProcessGroups.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <sys/wait.h>
#include <thread>

namespace {

constexpr std::chrono::milliseconds kPollInterval{10};

bool leaderEnded(pid_t leader)
{
    siginfo_t info{};
    // WNOWAIT leaves the ended leader for its owner to reap.
    if (::waitid(P_PID, leader, &info, WEXITED | WNOHANG | WNOWAIT) != 0)
        return errno != EINTR; // ECHILD: its owner has reaped it already
    return info.si_pid == leader;
}

struct Registry {
    std::mutex mutex;
    std::vector<pid_t> groups;
};

void endAllAtExit()
{
    LiveProcessGroups::endAll();
}

Registry& registry()
{
    static Registry instance;
    // Registered after the registry is built, so the hook runs before the registry is torn down.
    static const bool hooked = (std::atexit(endAllAtExit), true);
    (void)hooked;
    return instance;
}

} // namespace

void EndProcessGroups(const std::vector<pid_t>& groups, int graceMs)
{
    for (const pid_t group : groups)
        ::kill(-group, SIGTERM);
    std::vector<pid_t> running = groups;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(graceMs);
    for (;;) {
        std::erase_if(running, leaderEnded);
        if (running.empty() || std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(kPollInterval);
    }
    // Also whatever a leader left behind when it ended.
    for (const pid_t group : groups)
        ::kill(-group, SIGKILL);
}

namespace LiveProcessGroups {

void add(pid_t group)
{
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    r.groups.push_back(group);
}

void remove(pid_t group)
{
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    std::erase(r.groups, group);
}

std::vector<pid_t> all()
{
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    return r.groups;
}

void endAll(int graceMs)
{
    const std::vector<pid_t> groups = all();
    if (!groups.empty())
        EndProcessGroups(groups, graceMs);
}

} // namespace LiveProcessGroups
