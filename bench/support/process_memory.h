// The benchmark process's own memory, as Linux reports it in
// /proc/self/status: resident size now (VmRSS) and at most since the last
// reset (VmHWM).
#pragma once

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace yb::bench {

// The value in kB of a line of /proc/self/status ("VmRSS:", "VmHWM:"); -1
// when there is none.
inline long statusKb(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::strtol(line.c_str() + std::strlen(key), nullptr, 10);
    return -1;
}

inline double rssMB() { return static_cast<double>(statusKb("VmRSS:")) / 1024.0; }
inline double peakMB() { return static_cast<double>(statusKb("VmHWM:")) / 1024.0; }
// Makes VmHWM start again from the present resident size.
inline void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

} // namespace yb::bench
