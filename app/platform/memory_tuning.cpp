#include "platform/memory_tuning.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void MemoryTuning::apply() {
#if defined(__GLIBC__)
    // A scan reads each file's tag blocks into buffers of 100 KiB and more (those with a
    // cover) and frees them right away. With glibc's dynamic thresholds such a buffer keeps
    // going back to the system and coming back as fresh zeroed pages: a scan of 20,000
    // generated files on 6 threads took 30,300 minor page faults and 2,150 ms of CPU (a bare
    // TagLib loop over them 10,800 faults). With these two fixed thresholds: 8,800 faults and
    // 2,060 ms; larger ones (up to 32 MiB and 256 MiB) changed nothing more. Either one
    // alone is worse than none, as setting one turns off the dynamic adjustment of both
    // (56,000 and 63,000 faults).
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    mallopt(M_TRIM_THRESHOLD, 8 << 20);
#endif
}

void MemoryTuning::releaseFreeMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
