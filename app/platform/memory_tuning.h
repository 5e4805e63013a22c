#pragma once

// The C allocator's settings for a program that reads thousands of files on all cores.
class MemoryTuning {
public:
    // Once at start, before any thread exists.
    static void apply();
    // Hands the allocator's free memory back to the system: after a burst of work on
    // threads that have ended, their arenas would otherwise keep it.
    static void releaseFreeMemory();
};
