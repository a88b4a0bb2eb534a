#pragma once
// The two ways a file is put in place (renamed over its name, or an unnamed file linked to one), passed on to the
// system and, when they succeed, told to the shim that includes this: it defines Placed(const char* name) first.
#include <dlfcn.h>

extern "C" {

__attribute__((visibility("default"))) int rename(const char* from, const char* to)
{
    using Rename = int (*)(const char*, const char*);
    static const Rename real = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "rename"));
    const int result = real(from, to);
    if (result == 0)
        Placed(to);
    return result;
}

__attribute__((visibility("default"))) int linkat(int fromFolder, const char* from, int toFolder, const char* to,
                                                  int flags)
{
    using Link = int (*)(int, const char*, int, const char*, int);
    static const Link real = reinterpret_cast<Link>(::dlsym(RTLD_NEXT, "linkat"));
    const int result = real(fromFolder, from, toFolder, to, flags);
    if (result == 0)
        Placed(to);
    return result;
}
}
