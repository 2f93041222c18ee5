// Tools a test starts must not outlive it: a test killed by its timeout would
// otherwise leave them running and holding the build tree or the display.
#pragma once

#include <QProcess>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace tavolim::e2e {

/// Makes \a process, not yet started, end with the test: should the test die
/// (killed, crashed, stopped by a timeout), the kernel kills it too.
inline void endWithTheTest(QProcess &process)
{
    const pid_t test = ::getpid();
    process.setChildProcessModifier([test] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != test) // the test died before the line above took effect
            ::_exit(127);
    });
}

} // namespace tavolim::e2e
