#pragma once

#include <cplusplus/lookupcontext.h>
#include <cplusplus/snapshot.h>
#include <cpptools/cppsemanticinfo.h>
#include <cpptools/cpprefactoringchanges.h>
#include <texteditor/codeassist/assistinterface.h>
#include <texteditor/codeassist/quickfixassistprovider.h>

#include <QList>

namespace CPlusPlus { class AST; }

namespace CppEditor::Internal {

class CppEditorWidget;

// Everything a quick-fix factory may look at, taken once from the editor
// when the request is made. Operations copy it, so they can be performed
// later against the state of that moment.
class CppQuickFixInterface : public TextEditor::AssistInterface
{
public:
    CppQuickFixInterface(CppEditorWidget *editor, TextEditor::AssistReason reason);
    CppQuickFixInterface(const CppQuickFixInterface &other);
    ~CppQuickFixInterface() override;

    CppEditorWidget *editor() const;
    CppTools::SemanticInfo semanticInfo() const;
    CPlusPlus::Snapshot snapshot() const;
    CppTools::CppRefactoringFilePtr currentFile() const;
    const CPlusPlus::LookupContext &context() const;
    // Outermost node first, the innermost at the cursor last.
    const QList<CPlusPlus::AST *> &path() const;

    // Both ends inclusive.
    bool isCursorOn(unsigned tokenIndex) const;
    bool isCursorOn(const CPlusPlus::AST *ast) const;

private:
    CppQuickFixInterface &operator=(const CppQuickFixInterface &) = delete;

    CppEditorWidget *m_editor;
    CppTools::SemanticInfo m_semanticInfo;
    CPlusPlus::Snapshot m_snapshot;
    CppTools::CppRefactoringFilePtr m_currentFile;
    CPlusPlus::LookupContext m_context;
    QList<CPlusPlus::AST *> m_path;
};

// Hands the code assistant the C++ quick-fix factories of the object pool.
class CppQuickFixAssistProvider : public TextEditor::QuickFixAssistProvider
{
    Q_OBJECT

public:
    explicit CppQuickFixAssistProvider(QObject *parent = nullptr);
    ~CppQuickFixAssistProvider() override;

    RunType runType() const override;
    bool supportsEditor(Core::Id editorId) const override;
    TextEditor::IAssistProcessor *createProcessor() const override;
    // Every CppQuickFixFactory in the pool, in the order they were added.
    QList<TextEditor::QuickFixFactory *> quickFixFactories() const override;
};

} // namespace CppEditor::Internal
