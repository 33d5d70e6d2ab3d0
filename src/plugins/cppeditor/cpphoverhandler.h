#pragma once

#include <texteditor/basehoverhandler.h>

namespace CppEditor::Internal {

// The tool tip and help topic at a position of a C++ editor: a warning
// there, else the element's tool tip with the first paragraph of its
// documentation. One handler serves every C++ editor; all state is the
// base's.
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
