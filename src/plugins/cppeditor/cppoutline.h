#pragma once

#include <texteditor/ioutlinewidgetfactory.h>

namespace CppEditor::Internal {

class CppOutlineWidgetFactory : public TextEditor::IOutlineWidgetFactory
{
    Q_OBJECT

public:
    bool supportsEditor(Core::IEditor *editor) const override;
    TextEditor::IOutlineWidget *createWidget(Core::IEditor *editor) override;
};

} // namespace CppEditor::Internal
