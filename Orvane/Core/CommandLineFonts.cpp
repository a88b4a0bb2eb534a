#include "Core/CommandLineFonts.h"
#include "Util/AllocationFailure.h"

#include <fontconfig/fontconfig.h>

void ReleaseFontsWithoutLoadingThem()
{
    // Without it the toolkit's teardown would have fontconfig parse the whole configuration in memory that is not
    // there (it may spin for good): the end of the run has run out of memory.
    FcConfig* empty = FcConfigCreate();
    if (!empty)
        AllocationFailure::Raise();
    // The current configuration takes its own reference; ours goes.
    const bool taken = FcConfigSetCurrent(empty);
    FcConfigDestroy(empty);
    if (!taken)
        AllocationFailure::Raise();
}
