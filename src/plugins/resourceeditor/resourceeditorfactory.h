/*
 * Declares the factory, which holds the plugin pointer only to hand it on to the editors it
 * creates.
 */
#pragma once

#include <core/editormanager/ieditorfactory.h>

namespace ResourceEditor::Internal {

class ResourceEditorPlugin;

class ResourceEditorFactory : public Core::IEditorFactory
{
    Q_OBJECT

public:
    explicit ResourceEditorFactory(ResourceEditorPlugin *plugin);

    Core::IEditor *createEditor() override;

private:
    ResourceEditorPlugin *m_plugin;
};

} // namespace ResourceEditor::Internal
