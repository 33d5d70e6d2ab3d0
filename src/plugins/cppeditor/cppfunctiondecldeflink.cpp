#include "cppfunctiondecldeflink.h"

#include "cppeditorwidget.h"

namespace CppEditor::Internal {

// The link search is not built yet: the finder never reports a link, so
// none of the operations below is reached through the editor.

Utils::ChangeSet FunctionDeclDefLink::changes(const CPlusPlus::Snapshot &snapshot,
                                              int targetOffset)
{
    Q_UNUSED(snapshot)
    Q_UNUSED(targetOffset)
    return {};
}

void FunctionDeclDefLink::apply(CppEditorWidget *editor, bool jumpToMatch)
{
    Q_UNUSED(editor)
    Q_UNUSED(jumpToMatch)
}

void FunctionDeclDefLink::showMarker(CppEditorWidget *editor)
{
    Q_UNUSED(editor)
}

void FunctionDeclDefLink::hideMarker(CppEditorWidget *editor)
{
    Q_UNUSED(editor)
}

FunctionDeclDefLinkFinder::FunctionDeclDefLinkFinder(QObject *parent)
    : QObject(parent)
{
}

FunctionDeclDefLinkFinder::~FunctionDeclDefLinkFinder() = default;

void FunctionDeclDefLinkFinder::findLinkAt(const QTextCursor &cursor,
                                           const CPlusPlus::Document::Ptr &document,
                                           const CPlusPlus::Snapshot &snapshot)
{
    Q_UNUSED(cursor)
    Q_UNUSED(document)
    Q_UNUSED(snapshot)
}

QTextCursor FunctionDeclDefLinkFinder::scannedSelection() const
{
    return m_scannedSelection;
}

void FunctionDeclDefLinkFinder::onFutureDone()
{
}

} // namespace CppEditor::Internal
