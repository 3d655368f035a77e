#ifndef PROCESSSTATUS_H
#define PROCESSSTATUS_H

#include <cstdlib>
#include <fstream>
#include <string>

// A figure of this process's /proc/self/status in kB ("VmRSS", "VmHWM"), or
// -1 where the system does not give it.
inline long statusKilobytes(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0)
            return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    }
    return -1;
}

// The process's peak resident memory.
inline long peakKilobytes()
{
    return statusKilobytes("VmHWM");
}

#endif
