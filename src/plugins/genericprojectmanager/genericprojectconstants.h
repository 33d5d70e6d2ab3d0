/*
 * Plain character constants that other parts of the plugin refer to: the project file document
 * takes its id and MIME type from here, the edit-files action its command id and context.
 */
#pragma once

namespace GenericProjectManager::Constants {

const char PROJECT_ID[] = "GenericProjectManager.GenericProject";
const char PROJECT_CONTEXT[] = "GenericProject.ProjectContext";
const char PROJECT_MIME_TYPE[] = "text/x-generic-project";
const char PROJECT_FILE_ID[] = "Generic.ProjectFile";
const char FILES_MIME_TYPE[] = "application/vnd.vortane.generic.files";
const char INCLUDES_MIME_TYPE[] = "application/vnd.vortane.generic.includes";
const char CONFIG_MIME_TYPE[] = "application/vnd.vortane.generic.config";
const char FILES_EDITOR_ID[] = "QT4.FilesEditor";
const char EDIT_FILES_ID[] = "GenericProjectManager.EditFiles";

} // namespace GenericProjectManager::Constants
