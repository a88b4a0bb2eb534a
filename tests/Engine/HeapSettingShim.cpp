// Preloaded into the program by the benchmark that weighs its heap setting beside the allocator's defaults, and by
// the tests of when the program makes it: every mallopt call is appended ("parameter value" a line) to the file
// ORV_TEST_MALLOPT_RECORD when it is set; with ORV_BENCH_PLAIN_HEAP set, mallopt changes nothing (the program runs
// on the defaults); without it, mallopt does as asked. Both paths load the same library, so only the setting differs
// between them.
#include "ShimRecord.h"
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

extern "C" int mallopt(int parameter, int value)
{
    char line[32];
    std::snprintf(line, sizeof line, "%d %d\n", parameter, value);
    AppendRecordLine("ORV_TEST_MALLOPT_RECORD", {line});
    if (std::getenv("ORV_BENCH_PLAIN_HEAP"))
        return 1;
    using Mallopt = int (*)(int, int);
    static const Mallopt next = reinterpret_cast<Mallopt>(::dlsym(RTLD_NEXT, "mallopt"));
    return next ? next(parameter, value) : 0;
}
