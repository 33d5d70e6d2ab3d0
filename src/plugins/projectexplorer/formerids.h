#pragma once

// Ids and settings keys that only project managers and device platforms no
// longer present ever wrote; the settings file upgraders recognise them.
// One constant per role, shared by every upgrader that names the role.

namespace ProjectExplorer {
namespace Internal {
namespace FormerIds {

// Former qmake project manager
const char QMAKE_DESKTOP_TARGET[] = "FormerQmake.Target.Desktop";
const char QMAKE_SIMULATOR_TARGET[] = "FormerQmake.Target.Simulator";
const char QMAKE_ANDROID_TARGET[] = "FormerQmake.Target.AndroidDevice";
const char QMAKE_BUILD_CONFIGURATION_QT_VERSION[] = "FormerQmake.BuildConfiguration.QtVersionId";
const char QMAKE_RUN_CONFIGURATION_PRO_FILE[] = "FormerQmake.RunConfiguration.ProFile";
const char QMAKE_MKSPEC_KIT_VALUE[] = "FormerQmake.MkSpecInformation";

// Former Qt support: the Qt version kit value
const char QT_VERSION_KIT_VALUE[] = "FormerQtSupport.QtInformation";

// Former CMake project manager
const char CMAKE_DESKTOP_TARGET[] = "FormerCMake.Target.Default";
const char CMAKE_BUILD_CONFIGURATION_TOOL_CHAIN[] = "FormerCMake.BuildConfiguration.ToolChain";

// Former generic Linux device support
const char GENERIC_LINUX_TARGET[] = "FormerGenericLinux.Target.EmbeddedLinux";
const char GENERIC_LINUX_DEVICE_TYPE[] = "FormerGenericLinux.DeviceType";

// Former mobile platforms A to C: device targets sharing one device icon
const char MOBILE_A_DEVICE_TARGET[] = "FormerMobileA.Target.Device";
const char MOBILE_A_DEVICE_TYPE[] = "FormerMobileA.DeviceType";
const char MOBILE_B_DEVICE_TARGET[] = "FormerMobileB.Target.Device";
const char MOBILE_B_DEVICE_TYPE[] = "FormerMobileB.DeviceType";
const char MOBILE_C_DEVICE_TARGET[] = "FormerMobileC.Target.Device";
const char MOBILE_C_DEVICE_TYPE[] = "FormerMobileC.DeviceType";
const char MOBILE_DEVICE_ICON[] = ":/projectexplorer/images/MobileDevice.png";
// Former mobile platform D: its own icon and device
const char MOBILE_D_DEVICE_TARGET[] = "FormerMobileD.Target.Device";
const char MOBILE_D_DEVICE_TYPE[] = "FormerMobileD.DeviceType";
const char MOBILE_D_DEVICE[] = "FormerMobileD.Device";
const char MOBILE_D_DEVICE_ICON[] = ":/projectexplorer/images/MobileDeviceD.png";
// Platform A's Qt version type (an SDK with an "information" file), the
// prefix of its GCC tool chain ids and its run configuration's keys
const char MOBILE_QT_VERSION_TYPE[] = "FormerMobileA.QtVersion";
const char MOBILE_GCC_TOOL_CHAIN_PREFIX[] = "FormerMobileA.ToolChain.Gcc:";
const char MOBILE_RUN_CONFIGURATION_DEVICE[] = "FormerMobileA.RunConfiguration.DeviceId";
const char MOBILE_RUN_CONFIGURATION_PRO_FILE[] = "FormerMobileA.RunConfiguration.ProFile";

// Read by the upgraders of the oldest file versions (1 to 17 without 11)
const char CMAKE_PROJECT[] = "FormerCMake.Project";
const char CMAKE_BUILD_CONFIGURATION_USER_ENVIRONMENT_CHANGES[] = "FormerCMake.BuildConfiguration.UserEnvironmentChanges";
const char CMAKE_BUILD_CONFIGURATION_CLEAR_SYSTEM_ENVIRONMENT[] = "FormerCMake.BuildConfiguration.ClearSystemEnvironment";
const char CMAKE_BUILD_CONFIGURATION_BUILD_DIRECTORY[] = "FormerCMake.BuildConfiguration.BuildDirectory";
const char CMAKE_MAKE_STEP_ADDITIONAL_ARGUMENTS[] = "FormerCMake.MakeStep.AdditionalArguments";
const char CMAKE_MAKE_STEP_BUILD_TARGETS[] = "FormerCMake.MakeStep.BuildTargets";
const char CMAKE_RUN_CONFIGURATION_ARGUMENTS[] = "FormerCMake.RunConfiguration.Arguments";
const char CMAKE_RUN_CONFIGURATION_USER_WORKING_DIRECTORY[] = "FormerCMake.RunConfiguration.UserWorkingDirectory";
const char CMAKE_RUN_CONFIGURATION_USER_ENVIRONMENT_CHANGES[] = "FormerCMake.RunConfiguration.UserEnvironmentChanges";
const char CMAKE_RUN_CONFIGURATION_BASE_ENVIRONMENT[] = "FormerCMake.RunConfiguration.BaseEnvironmentBase";

const char QMAKE_PROJECT[] = "FormerQmake.Project";
const char QMAKE_BUILD_CONFIGURATION_SHADOW_BUILD[] = "FormerQmake.BuildConfiguration.UseShadowBuild";
const char QMAKE_BUILD_CONFIGURATION_USER_ENVIRONMENT_CHANGES[] = "FormerQmake.BuildConfiguration.UserEnvironmentChanges";
const char QMAKE_BUILD_CONFIGURATION_CLEAR_SYSTEM_ENVIRONMENT[] = "FormerQmake.BuildConfiguration.ClearSystemEnvironment";
const char QMAKE_BUILD_CONFIGURATION_BUILD_DIRECTORY[] = "FormerQmake.BuildConfiguration.BuildDirectory";
const char QMAKE_QMAKE_STEP_ARGUMENTS[] = "FormerQmake.QMakeStep.QMakeArguments";
const char QMAKE_MAKE_STEP_COMMAND[] = "FormerQmake.MakeStep.MakeCommand";
const char QMAKE_MAKE_STEP_ARGUMENTS[] = "FormerQmake.MakeStep.MakeArguments";
const char QMAKE_RUN_CONFIGURATION_ARGUMENTS[] = "FormerQmake.RunConfiguration.CommandLineArguments";
const char QMAKE_RUN_CONFIGURATION_USER_WORKING_DIRECTORY[] = "FormerQmake.RunConfiguration.UserWorkingDirectory";
const char QMAKE_RUN_CONFIGURATION_USER_ENVIRONMENT_CHANGES[] = "FormerQmake.RunConfiguration.UserEnvironmentChanges";
const char QMAKE_ANDROID_DEPLOY_QT_STEP[] = "FormerQmake.AndroidDeployQtStep";
const char QMAKE_ANDROID_PACKAGE_INSTALLATION_STEP[] = "FormerQmake.AndroidPackageInstallationStep";
const char QMAKE_ANDROID_BUILD_APK_STEP[] = "FormerQmake.AndroidBuildApkStep";
const char QMAKE_ANDROID_DEPLOY_ACTION[] = "FormerQmake.AndroidDeployQtStep.DeployAction";
const char QMAKE_ANDROID_INPUT_FILE[] = "FormerQmake.AndroidDeployQtStep.InputFile";
const char QMAKE_ANDROID_KEYSTORE_LOCATION[] = "FormerQmake.AndroidDeployQtStep.KeystoreLocation";
const char QMAKE_ANDROID_TARGET_SDK[] = "FormerQmake.AndroidDeployQtStep.BuildTargetSdk";
const char QMAKE_ANDROID_VERBOSE_OUTPUT[] = "FormerQmake.AndroidDeployQtStep.VerboseOutput";

const char QML_PROJECT[] = "FormerQml.Project";
const char QML_TARGET[] = "FormerQml.Target";
const char QML_RUN_CONFIGURATION_VIEWER_ARGUMENTS[] = "FormerQml.RunConfiguration.QmlViewerArguments";

const char AUTOTOOLS_BUILD_CONFIGURATION_BUILD_DIRECTORY[] = "FormerAutotools.BuildConfiguration.BuildDirectory";
const char BUILD_SUITE_BUILD_DIRECTORY[] = "FormerBuildSuite.BuildDirectory";

const char MOBILE_A_EMULATOR_TARGET[] = "FormerMobileA.Target.Emulator";
// Platform A's run configuration id; its pro-file key above is this id
// followed by ".ProFile".
const char MOBILE_RUN_CONFIGURATION[] = "FormerMobileA.RunConfiguration";
const char MOBILE_RUN_CONFIGURATION_ARGUMENTS[] = "FormerMobileA.RunConfiguration.CommandLineArguments";
const char MOBILE_RUN_CONFIGURATION_USER_ENVIRONMENT_CHANGES[] = "FormerMobileA.RunConfiguration.UserEnvironmentChanges";
const char MOBILE_RUN_CONFIGURATION_BASE_ENVIRONMENT[] = "FormerMobileA.RunConfiguration.BaseEnvironmentBase";
const char MOBILE_PACKAGE_CREATION_STEP[] = "FormerMobileA.PackageCreationStep";
const char MOBILE_DEPLOY_STEP[] = "FormerMobileA.DeployStep";
const char MOBILE_DEPLOY_CONFIGURATION[] = "FormerMobileA.DeployConfiguration";
const char MOBILE_B_SIGNING_STEP[] = "FormerMobileB.SigningStep";
const char MOBILE_B_DEVICE_RUN_CONFIGURATION_ARGUMENTS[] = "FormerMobileB.DeviceRunConfiguration.CommandLineArguments";

} // namespace FormerIds
} // namespace Internal
} // namespace ProjectExplorer
