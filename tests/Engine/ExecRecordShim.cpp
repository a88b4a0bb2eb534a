// Preloaded into the program by the tests of a run that must start no other program: every way the process could
// start one (the exec family, posix_spawn, fork and vfork) appends the call's name and the program it names to the
// file ORV_TEST_EXEC_RECORD, then does as asked. Written with open and write alone, which a child between fork and
// exec may call.
#include "ShimRecord.h"
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

namespace {

void Record(const char* call, const char* program)
{
    AppendRecordLine("ORV_TEST_EXEC_RECORD", {call, " ", program ? program : "", "\n"});
}

template <typename Function>
Function Next(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int execve(const char* path, char* const argv[], char* const envp[])
{
    Record("execve", path);
    return Next<int (*)(const char*, char* const[], char* const[])>("execve")(path, argv, envp);
}

__attribute__((visibility("default"))) int execv(const char* path, char* const argv[])
{
    Record("execv", path);
    return Next<int (*)(const char*, char* const[])>("execv")(path, argv);
}

__attribute__((visibility("default"))) int execvp(const char* file, char* const argv[])
{
    Record("execvp", file);
    return Next<int (*)(const char*, char* const[])>("execvp")(file, argv);
}

__attribute__((visibility("default"))) int execvpe(const char* file, char* const argv[], char* const envp[])
{
    Record("execvpe", file);
    return Next<int (*)(const char*, char* const[], char* const[])>("execvpe")(file, argv, envp);
}

__attribute__((visibility("default"))) int fexecve(int fd, char* const argv[], char* const envp[])
{
    Record("fexecve", "");
    return Next<int (*)(int, char* const[], char* const[])>("fexecve")(fd, argv, envp);
}

__attribute__((visibility("default"))) int posix_spawn(pid_t* pid, const char* path,
                                                       const posix_spawn_file_actions_t* actions,
                                                       const posix_spawnattr_t* attributes, char* const argv[],
                                                       char* const envp[])
{
    Record("posix_spawn", path);
    return Next<int (*)(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*, char* const[],
                        char* const[])>("posix_spawn")(pid, path, actions, attributes, argv, envp);
}

__attribute__((visibility("default"))) int posix_spawnp(pid_t* pid, const char* file,
                                                        const posix_spawn_file_actions_t* actions,
                                                        const posix_spawnattr_t* attributes, char* const argv[],
                                                        char* const envp[])
{
    Record("posix_spawnp", file);
    return Next<int (*)(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*, char* const[],
                        char* const[])>("posix_spawnp")(pid, file, actions, attributes, argv, envp);
}

__attribute__((visibility("default"))) pid_t fork()
{
    Record("fork", "");
    return Next<pid_t (*)()>("fork")();
}

__attribute__((visibility("default"))) pid_t vfork()
{
    // vfork's child shares the caller's stack, so it is started as fork would be.
    Record("vfork", "");
    return Next<pid_t (*)()>("fork")();
}

} // extern "C"
