#include "platform/background_thread.h"

#include <sys/resource.h>
#include <unistd.h>

void LowerThreadPriority()
{
    // On Linux a nice value belongs to the thread that sets it, and threads inherit it.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
}
