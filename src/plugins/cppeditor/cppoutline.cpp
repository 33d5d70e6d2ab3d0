#include "cppoutline.h"

namespace CppEditor::Internal {

bool CppOutlineWidgetFactory::supportsEditor(Core::IEditor *editor) const
{
    Q_UNUSED(editor)
    return false;
}

TextEditor::IOutlineWidget *CppOutlineWidgetFactory::createWidget(Core::IEditor *editor)
{
    Q_UNUSED(editor)
    return nullptr;
}

} // namespace CppEditor::Internal
