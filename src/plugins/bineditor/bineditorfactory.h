#pragma once

#include <core/editormanager/ieditorfactory.h>

namespace BinEditor::Internal {

class BinEditorPlugin;

// Makes hex editors for every file; the plugin completes each new editor.
class BinEditorFactory : public Core::IEditorFactory
{
    Q_OBJECT

public:
    explicit BinEditorFactory(BinEditorPlugin *owner);

    Core::IEditor *createEditor() override;

private:
    BinEditorPlugin *m_owner;
};

} // namespace BinEditor::Internal
