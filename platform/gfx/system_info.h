#pragma once
// Facts about the machine the game runs on.
#include <string>

namespace platform {

/// What the platform says about the machine.
class SystemInfo {
  public:
    /// Operating system name, release and machine ("Linux 6.1.0-18-amd64 x86_64").
    static std::string operatingSystem();
    static int processorCount();
    /// The GL renderer string once a window exists; "" in headless runs.
    static const std::string& graphicsDeviceName();
    static void SetGraphicsDeviceName(std::string name);
    /// One line: OS, CPU count and graphics device when known.
    static std::string Description();
};

}  // namespace platform
