#include "cppfollowsymbolundercursor.h"

#include "cppvirtualfunctionassistprovider.h"

#include <cplusplus/snapshot.h>

namespace CppEditor::Internal {

FollowSymbolUnderCursor::FollowSymbolUnderCursor(CppEditorWidget *widget)
    : m_widget(widget)
    , m_virtualFunctionAssistProvider(new VirtualFunctionAssistProvider)
{
}

FollowSymbolUnderCursor::~FollowSymbolUnderCursor()
{
    delete m_virtualFunctionAssistProvider;
}

FollowSymbolUnderCursor::Link FollowSymbolUnderCursor::findLink(
        const QTextCursor &, bool, const CPlusPlus::Snapshot &,
        const CPlusPlus::Document::Ptr &, CppTools::SymbolFinder *, bool)
{
    return Link();
}

} // namespace CppEditor::Internal
