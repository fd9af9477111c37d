#include <cstdlib>

namespace {

// CTest passes only the first of the two variables (gtest_discover_tests splits the
// ENVIRONMENT list), so the test program sets both itself before any test opens a device.
// Values given from outside win.
struct DeviceEnvironment {
    DeviceEnvironment()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("ALSOFT_DRIVERS", "null", 0);
    }
};

const DeviceEnvironment g_DeviceEnvironment;

} // namespace
