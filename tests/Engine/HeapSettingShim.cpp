// Preloaded into the program by the benchmark that sets its heap setting beside the allocator's defaults: with
// ORV_BENCH_PLAIN_HEAP set, mallopt changes nothing (the program runs on the defaults); without it, mallopt does as
// asked. Both paths load the same library, so only the setting differs between them.
#include <cstdlib>
#include <dlfcn.h>

extern "C" int mallopt(int parameter, int value)
{
    if (std::getenv("ORV_BENCH_PLAIN_HEAP"))
        return 1;
    using Mallopt = int (*)(int, int);
    static const Mallopt next = reinterpret_cast<Mallopt>(::dlsym(RTLD_NEXT, "mallopt"));
    return next ? next(parameter, value) : 0;
}
