// A forked child that does some work, reports one character to the parent and is then killed (SIGKILL)
// where it stands, as a crash would leave it.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

struct KilledChild {
    char report = 0;  // 0: the child ended before it reported
    int status = 0;   // waitpid's status

    // Work runs in the child and returns the character to report; the child then waits to be killed.
    template <class Work>
    static KilledChild Run(Work work) {
        KilledChild result;
        int ready[2];
        if (pipe(ready) != 0) return result;
        const pid_t child = fork();
        if (child < 0) return result;
        if (child == 0) {
            close(ready[0]);
            const char report = work();
            if (write(ready[1], &report, 1) != 1) _exit(3);
            for (;;) pause();
        }
        close(ready[1]);
        if (read(ready[0], &result.report, 1) != 1) result.report = 0;
        kill(child, SIGKILL);
        waitpid(child, &result.status, 0);
        close(ready[0]);
        return result;
    }
};
