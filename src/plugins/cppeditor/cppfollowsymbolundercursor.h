#pragma once

#include <cplusplus/document.h>
#include <texteditor/texteditorwidget.h>

QT_BEGIN_NAMESPACE
class QTextCursor;
QT_END_NAMESPACE

namespace CPlusPlus { class Snapshot; }
namespace CppTools { class SymbolFinder; }

namespace CppEditor::Internal {

class CppEditorWidget;
class VirtualFunctionAssistProvider;

// Answers where the text under a cursor leads: includes, macros, Qt method
// names, declaration/definition switches and resolved names. Calls that may
// dispatch virtually open the list of overrides instead of a jump.
class FollowSymbolUnderCursor
{
public:
    using Link = TextEditor::TextEditorWidget::Link;

    explicit FollowSymbolUnderCursor(CppEditorWidget *widget);
    ~FollowSymbolUnderCursor();

    // Only with resolveTarget are definitions searched and proposals opened.
    Link findLink(const QTextCursor &cursor, bool resolveTarget,
                  const CPlusPlus::Snapshot &snapshot,
                  const CPlusPlus::Document::Ptr &documentFromSemanticInfo,
                  CppTools::SymbolFinder *symbolFinder, bool inNextSplit);

private:
    Q_DISABLE_COPY(FollowSymbolUnderCursor)

    CppEditorWidget *m_widget;
    VirtualFunctionAssistProvider *m_virtualFunctionAssistProvider;
};

} // namespace CppEditor::Internal
