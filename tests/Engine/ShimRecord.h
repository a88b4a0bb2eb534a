#pragma once
// What the preloaded libraries of the tests record of the program's calls: a line appended to the file that an
// environment variable names, written with open and write alone, which a child between fork and exec may call.
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <unistd.h>

inline void AppendRecordLine(const char* variable, std::initializer_list<const char*> parts)
{
    const char* record = std::getenv(variable);
    if (!record)
        return;
    const int fd = ::open(record, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    for (const char* part : parts) {
        if (::write(fd, part, std::strlen(part)) < 0)
            break;
    }
    ::close(fd);
}
