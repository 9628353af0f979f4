#pragma once

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>

namespace testsupport {

/// Kills and reaps a child process when the guard goes, so that no writer outlives a failed
/// check. A test that reaps the child itself sets pid to 0.
struct ChildGuard {
    pid_t pid;
    ~ChildGuard() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

}  // namespace testsupport
