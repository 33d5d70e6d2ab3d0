/*
 * Wraps a hex editor widget in a tool window and passes refreshes on to it.
 */
#include "memoryview.h"

#include "memoryagent.h"

#include <QVBoxLayout>

namespace Debugger::Internal {

MemoryView::MemoryView(QWidget *binEditor, QWidget *parent)
    : QWidget(parent, Qt::Tool), m_binEditor(binEditor)
{
    setAttribute(Qt::WA_DeleteOnClose);
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout makes this window the widget's parent, so both are deleted together.
    layout->addWidget(binEditor);
    setMinimumWidth(400);
}

void MemoryView::updateContents()
{
    updateEditorContents(m_binEditor);
}

} // namespace Debugger::Internal
