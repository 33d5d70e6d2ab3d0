#pragma once

#include <texteditor/basehoverhandler.h>

namespace CppEditor::Internal {

// The tool tip and help topic at a position of a C++ editor; one handler
// serves every C++ editor.
class CppHoverHandler : public TextEditor::BaseHoverHandler
{
    Q_OBJECT

public:
    explicit CppHoverHandler(QObject *parent = nullptr);

protected:
    void decorateToolTip() override;

private:
    void matchAt(TextEditor::TextEditorWidget *widget, int pos) override;
};

} // namespace CppEditor::Internal
