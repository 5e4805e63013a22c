#include "platform/memory_tuning.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void MemoryTuning::apply() {
#if defined(__GLIBC__)
    // A scan reads each file's tag blocks into buffers of 100 KiB and more (those with a
    // cover) and frees them right away. With glibc's dynamic thresholds such a buffer keeps
    // going back to the system and coming back as fresh zeroed pages. A scan of 20,000
    // generated files on 8 threads: 30,000 to 32,000 minor page faults and 1,770 to 1,810 ms
    // of CPU with the defaults (a bare TagLib loop over the files: 10,000 faults); 8,200
    // faults and 1,670 to 1,690 ms with these, at a peak 2 MiB higher. A higher trim
    // threshold (4 or 8 MiB) only kept 10 MiB more after the scan, higher mmap thresholds
    // changed nothing. Either one alone is worse than none, as setting one turns off the
    // dynamic adjustment of both (56,000 and 63,000 faults).
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    mallopt(M_TRIM_THRESHOLD, 2 << 20);
#endif
}

void MemoryTuning::releaseFreeMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
