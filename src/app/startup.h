#pragma once

#include <functional>

// The whole start of the application, from preparing Qt to the end of the
// event loop; returns the process exit code. aboutToRunEventLoop, when set, is
// called once the plugins run, just before the event loop starts.
int runVortane(int argc, char **argv, const std::function<void()> &aboutToRunEventLoop = {});

// Ends the process after runVortane has returned. By then the settings and
// sessions are written, the plugins are deleted (so the processes they ran
// are ended) and the global thread pool is idle; what is left is freeing
// memory the system takes back at once, which the static destructors would
// otherwise do piece by piece. Never returns.
[[noreturn]] void endProcess(int exitCode);
