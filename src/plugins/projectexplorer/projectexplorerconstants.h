#pragma once

namespace ProjectExplorer {
namespace Constants {

// The local computer as a device type and as a device.
const char DESKTOP_DEVICE_TYPE[] = "Desktop";
const char DESKTOP_DEVICE_ID[] = "Desktop Device";

// The category of the issues that kit checks report.
const char TASK_CATEGORY_BUILDSYSTEM[] = "Task.Category.Buildsystem";

// The kinds of build step lists.
const char BUILDSTEPS_BUILD[] = "ProjectExplorer.BuildSteps.Build";
const char BUILDSTEPS_CLEAN[] = "ProjectExplorer.BuildSteps.Clean";
const char BUILDSTEPS_DEPLOY[] = "ProjectExplorer.BuildSteps.Deploy";

// Run modes; the last stands for no pending run.
const char NORMAL_RUN_MODE[] = "RunConfiguration.NormalRunMode";
const char DEBUG_RUN_MODE[] = "RunConfiguration.DebugRunMode";
const char DEBUG_RUN_MODE_WITH_BREAK_ON_MAIN[] = "RunConfiguration.DebugRunModeWithBreakOnMain";
const char NO_RUN_MODE[] = "RunConfiguration.NoRunMode";

// Settings pages that kit editors and choosers open.
const char PROJECTEXPLORER_SETTINGS_CATEGORY[] = "K.ProjectExplorer";
const char PROJECTEXPLORER_SETTINGS_ID[] = "A.ProjectExplorer.ProjectExplorer";
const char KITS_SETTINGS_PAGE_ID[] = "D.ProjectExplorer.KitsOptions";
const char TOOLCHAIN_SETTINGS_PAGE_ID[] = "M.ProjectExplorer.ToolChainOptions";
const char DEVICE_SETTINGS_PAGE_ID[] = "AA.Device Settings";

// The tool chain types; the part of a stored tool chain id before its colon.
const char GCC_TOOLCHAIN_TYPEID[] = "ProjectExplorer.ToolChain.Gcc";
const char CLANG_TOOLCHAIN_TYPEID[] = "ProjectExplorer.ToolChain.Clang";
const char MINGW_TOOLCHAIN_TYPEID[] = "ProjectExplorer.ToolChain.Mingw";
const char MSVC_TOOLCHAIN_TYPEID[] = "ProjectExplorer.ToolChain.Msvc";

// Where prebuilt copies of the programs that break into Windows processes are fetched.
const char WIN_INTERRUPT_PROGRAMS_URL[] = "https://download.vortane.example/win-interrupt";

// The context of the project tree views and of their context-menu commands.
const char C_PROJECT_TREE[] = "ProjectExplorer.ProjectTreeContext";

} // namespace Constants
} // namespace ProjectExplorer
