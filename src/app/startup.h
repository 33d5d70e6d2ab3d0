#pragma once

#include <functional>

// The whole start of the application, from preparing Qt to the end of the
// event loop; returns the process exit code. aboutToRunEventLoop, when set, is
// called once the plugins run, just before the event loop starts.
int runVortane(int argc, char **argv, const std::function<void()> &aboutToRunEventLoop = {});

// Makes runVortane end the process instead of returning, once the plugins are
// deleted (so the processes they ran are ended), the settings and sessions
// are written and the pool runs no work: what is left would only free memory
// the system takes back at once. For the program's main, and for whatever
// quits as the program does.
void endProcessWhenRunEnds();
