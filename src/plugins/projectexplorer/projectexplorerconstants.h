#pragma once

namespace ProjectExplorer {
namespace Constants {

// The local computer as a device type and as a device.
const char DESKTOP_DEVICE_TYPE[] = "Desktop";
const char DESKTOP_DEVICE_ID[] = "Desktop Device";

// The category of the issues that kit checks report.
const char TASK_CATEGORY_BUILDSYSTEM[] = "Task.Category.Buildsystem";

} // namespace Constants
} // namespace ProjectExplorer
