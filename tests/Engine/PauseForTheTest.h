#pragma once
// A preloaded shim's pause at a chosen point of the program, so that a test can run another program in between: it
// connects to the FIFO <path>.ready and goes away (the test sees it hang up), then waits until the test has connected
// to the FIFO <path>.go and gone away.
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <unistd.h>

inline void PauseForTheTest(const char* path)
{
    const int saved = errno;
    const std::string ready = std::string(path) + ".ready";
    const std::string go = std::string(path) + ".go";
    // Reading go before saying ready, so the test's connection to it cannot come first.
    const int waiting = ::open(go.c_str(), O_RDONLY | O_NONBLOCK);
    const int said = ::open(ready.c_str(), O_WRONLY);
    if (said >= 0)
        ::close(said);
    if (waiting >= 0) {
        // Until a writer has come and gone.
        struct pollfd until = {waiting, POLLIN, 0};
        while (::poll(&until, 1, -1) < 0 && errno == EINTR) {
        }
        ::close(waiting);
    }
    errno = saved;
}
