/*
 * Reads the process's memory figures from /proc on each call, in kilobytes, and answers 0 when
 * they cannot be read.
 */
#include "engine/platform/ProcessMemory.h"

#include <unistd.h>

#include <fstream>
#include <string>

namespace Engine {

long ProcessMemory::ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    // statm counts pages: with 4096-byte pages, 100 resident pages give 100 * 4 = 400.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long ProcessMemory::PeakResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    // Walks the file word by word; the number follows its label and is already in kB.
    while (status >> key)
        if (key == "VmHWM:" && status >> value) return value;
    return 0;
}

}  // namespace Engine
