/*
 * Reports the system, CPU count and graphics device as text; the device name is whatever was last
 * stored, the rest is asked for on each call.
 */
#include "platform/gfx/system_info.h"

#include <sys/utsname.h>

#include <thread>

namespace platform {

namespace {
// The function-local static is built on first use, so it does not depend on initialisation order
// between files.
std::string& GraphicsName() {
    static std::string s;
    return s;
}
}  // namespace

std::string SystemInfo::operatingSystem() {
    utsname u{};
    if (uname(&u) != 0) return "Unknown OS";
    return std::string(u.sysname) + " " + u.release + " " + u.machine;
}

int SystemInfo::processorCount() {
    // The standard allows 0 here when the count is unknown.
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : static_cast<int>(n);
}

const std::string& SystemInfo::graphicsDeviceName() { return GraphicsName(); }

void SystemInfo::SetGraphicsDeviceName(std::string name) { GraphicsName() = std::move(name); }

std::string SystemInfo::Description() {
    std::string s = operatingSystem() + ", " + std::to_string(processorCount()) + " CPUs";
    if (!GraphicsName().empty()) s += ", " + GraphicsName();
    return s;
}

}  // namespace platform
