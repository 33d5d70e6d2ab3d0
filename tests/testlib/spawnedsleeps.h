#pragma once

#include <QByteArray>

#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace TestLib {

// `count` children running `program 600`, without pipes of ours, so that
// thousands fit in the descriptor limit; fewer when one does not start.
inline std::vector<pid_t> spawnSleeps(const QByteArray &program, int count)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd = 0; fd < 3; ++fd)
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_RDWR, 0);
    char *argv[] = {const_cast<char *>(program.constData()), const_cast<char *>("600"), nullptr};
    std::vector<pid_t> pids;
    for (int i = 0; i < count; ++i) {
        pid_t pid = 0;
        if (posix_spawn(&pid, program.constData(), &actions, nullptr, argv, environ) != 0)
            break;
        pids.push_back(pid);
    }
    posix_spawn_file_actions_destroy(&actions);
    return pids;
}

inline void reapSleeps(const std::vector<pid_t> &pids)
{
    for (pid_t pid : pids)
        ::kill(pid, SIGKILL);
    for (pid_t pid : pids)
        ::waitpid(pid, nullptr, 0);
}

} // namespace TestLib
