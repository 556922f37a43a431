#pragma once

#include <string>

// Helpers for tests that need a real display: they run under Xvfb.
namespace XvfbRun {

// True when a display is available to this process.
bool HasDisplay();
// True when xvfb-run is installed.
bool IsAvailable();
// Runs `command` under a fresh virtual display of 1080x1920 and returns its
// exit status (-1 when it could not run).
int Run(const std::string& command);
// The path of the running test program, to re-run it under Xvfb.
std::string SelfPath();

}  // namespace XvfbRun
