#pragma once

#include <functional>

// The whole start of the application, from preparing Qt to the end of the
// event loop; returns the process exit code. aboutToRunEventLoop, when set, is
// called once the plugins run, just before the event loop starts.
int runVortane(int argc, char **argv, const std::function<void()> &aboutToRunEventLoop = {});
