#include "cpphoverhandler.h"

namespace CppEditor::Internal {

CppHoverHandler::CppHoverHandler(QObject *parent)
    : BaseHoverHandler(parent)
{
}

void CppHoverHandler::decorateToolTip()
{
    BaseHoverHandler::decorateToolTip();
}

// Nothing is identified yet, so no tool tip shows.
void CppHoverHandler::matchAt(TextEditor::TextEditorWidget *widget, int pos)
{
    Q_UNUSED(widget)
    Q_UNUSED(pos)
}

} // namespace CppEditor::Internal
