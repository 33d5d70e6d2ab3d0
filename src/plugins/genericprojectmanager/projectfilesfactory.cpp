/*
 * Registers one text editor for three MIME types, those of the file list, the include paths and
 * the configuration.
 */
#include "projectfilesfactory.h"

#include "genericprojectconstants.h"

#include <texteditor/textdocument.h>

#include <QCoreApplication>

namespace GenericProjectManager::Internal {

ProjectFilesFactory::ProjectFilesFactory()
{
    setId(Constants::FILES_EDITOR_ID);
    setDisplayName(QCoreApplication::translate("OpenWith::Editors", ".files Editor"));
    addMimeType(QLatin1String(Constants::FILES_MIME_TYPE));
    addMimeType(QLatin1String(Constants::INCLUDES_MIME_TYPE));
    addMimeType(QLatin1String(Constants::CONFIG_MIME_TYPE));
    // Documents get the same id as the factory, so editor and document agree on their kind.
    setDocumentBuilder([] { return new TextEditor::TextDocument(Constants::FILES_EDITOR_ID); });
    setEditorActionHandlers(0);
}

} // namespace GenericProjectManager::Internal
