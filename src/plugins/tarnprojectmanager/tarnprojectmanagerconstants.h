#pragma once

#include <QtGlobal>

namespace TarnProjectManager::Constants {

// The most of a project's file that the plugin reads itself: the Tarn file
// it adds sources to, a file whose usages it lists, a resource file it lists.
const qint64 MAX_PROJECT_FILE_SIZE = 16 * 1024 * 1024;

const char MIME_TYPE[] = "text/x-tarn-project";
const char PROJECT_ID[] = "Tarn.TarnProject";
const char PROJECT_FILE_ID[] = "Tarn.ProjectFile";
const char LANGUAGE_CXX[] = "CXX";
const char PARSE_TASK_ID[] = "Tarn.TarnEvaluate";

const char BUILD_CONFIGURATION_ID[] = "Tarn.TarnBuildConfiguration";
const char BUILD_STEP_ID[] = "Tarn.BuildStep";

// Keys of a Tarn build step's configuration map.
const char BUILD_VARIANT_KEY[] = "tarn.buildVariant";
const char PROFILE_KEY[] = "tarn.profile";
const char PARAMS_KEY[] = "tarn.params";
const char TARGETS_KEY[] = "tarn.targets";
const char VARIANT_DEBUG[] = "debug";
const char VARIANT_RELEASE[] = "release";

} // namespace TarnProjectManager::Constants
