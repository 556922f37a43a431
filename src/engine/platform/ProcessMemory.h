#pragma once

namespace Engine {

// What the process holds in memory, read from /proc (0 where that is not
// there, as in a browser).
class ProcessMemory {
public:
    static long ResidentKb();      // resident now
    static long PeakResidentKb();  // the most resident so far (VmHWM)
};

}  // namespace Engine
