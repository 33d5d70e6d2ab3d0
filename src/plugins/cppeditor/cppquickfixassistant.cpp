/*
 * Gathers what a C++ quick fix needs to know about the cursor position and offers it to the
 * registered factories. The request collects the semantic info, snapshot, refactoring file, lookup
 * context and syntax path once, in its constructor, and its accessors answer from these. The
 * provider names the editor it serves, creates the processor and lists the factories, whose
 * operations each take a copy of the request.
 */
#include "cppquickfixassistant.h"

#include "cppeditorconstants.h"
#include "cppeditorwidget.h"
#include "cppquickfix.h"

#include <cplusplus/astpath.h>
#include <cplusplus/translationunit.h>
#include <cpptools/cppmodelmanager.h>
#include <extensionsystem/pluginmanager.h>
#include <texteditor/codeassist/quickfixassistprocessor.h>
#include <texteditor/textdocument.h>
#include <utils/orbassert.h>

namespace CppEditor::Internal {

// The refactoring file and the lookup context are built from m_semanticInfo and m_snapshot, so
// those two have to be declared before them in the class: members are initialised in declaration
// order.
CppQuickFixInterface::CppQuickFixInterface(CppEditorWidget *editor,
                                           TextEditor::AssistReason reason)
    : TextEditor::AssistInterface(editor->document(), editor->position(),
                                  editor->textDocument()->filePath().toString(), reason)
    , m_editor(editor)
    , m_semanticInfo(editor->semanticInfo())
    , m_snapshot(CppTools::CppModelManager::instance()->snapshot())
    , m_currentFile(CppTools::CppRefactoringChanges::file(editor, m_semanticInfo.doc))
    , m_context(m_semanticInfo.doc, m_snapshot)
{
    // Each broken invariant is reported with its own text; without a tree
    // the path stays empty and no factory is asked.
    ORB_CHECK(m_semanticInfo.doc);
    // ORB_CHECK only reports; this separate test keeps the next step from using a null pointer.
    if (!m_semanticInfo.doc)
        return;
    ORB_CHECK(m_semanticInfo.doc->translationUnit());
    if (!m_semanticInfo.doc->translationUnit())
        return;
    ORB_CHECK(m_semanticInfo.doc->translationUnit()->ast());
    if (!m_semanticInfo.doc->translationUnit()->ast())
        return;
    // The path runs from the outermost node to the innermost one at the cursor, which is why
    // factories start at its end.
    CPlusPlus::ASTPath astPath(m_semanticInfo.doc);
    m_path = astPath(editor->textCursor());
}

// The base copies only its own fields; the document stays the editor's.
CppQuickFixInterface::CppQuickFixInterface(const CppQuickFixInterface &other)
    : TextEditor::AssistInterface(other.textDocument(), other.position(), other.fileName(),
                                  other.reason())
    , m_editor(other.m_editor)
    , m_semanticInfo(other.m_semanticInfo)
    , m_snapshot(other.m_snapshot)
    , m_currentFile(other.m_currentFile)
    , m_context(other.m_context)
    , m_path(other.m_path)
{
}

CppQuickFixInterface::~CppQuickFixInterface() = default;

CppEditorWidget *CppQuickFixInterface::editor() const
{
    return m_editor;
}

CppTools::SemanticInfo CppQuickFixInterface::semanticInfo() const
{
    return m_semanticInfo;
}

CPlusPlus::Snapshot CppQuickFixInterface::snapshot() const
{
    return m_snapshot;
}

CppTools::CppRefactoringFilePtr CppQuickFixInterface::currentFile() const
{
    return m_currentFile;
}

// The reference is valid only as long as this request object lives.
const CPlusPlus::LookupContext &CppQuickFixInterface::context() const
{
    return m_context;
}

const QList<CPlusPlus::AST *> &CppQuickFixInterface::path() const
{
    return m_path;
}

bool CppQuickFixInterface::isCursorOn(unsigned tokenIndex) const
{
    return m_currentFile->isCursorOn(tokenIndex);
}

bool CppQuickFixInterface::isCursorOn(const CPlusPlus::AST *ast) const
{
    return m_currentFile->isCursorOn(ast);
}

CppQuickFixAssistProvider::CppQuickFixAssistProvider(QObject *parent)
    : TextEditor::QuickFixAssistProvider(parent)
{
}

CppQuickFixAssistProvider::~CppQuickFixAssistProvider() = default;

// The request holds a pointer to the editor widget, and Qt widgets may be used only from the GUI
// thread, so matching must not move to a worker thread.
TextEditor::IAssistProvider::RunType CppQuickFixAssistProvider::runType() const
{
    return Synchronous;
}

bool CppQuickFixAssistProvider::supportsEditor(Core::Id editorId) const
{
    return editorId == Constants::CPPEDITOR_ID;
}

TextEditor::IAssistProcessor *CppQuickFixAssistProvider::createProcessor() const
{
    return new TextEditor::QuickFixAssistProcessor(this);
}

QList<TextEditor::QuickFixFactory *> CppQuickFixAssistProvider::quickFixFactories() const
{
    // A list of derived pointers doesn't convert to a list of base pointers, so they are copied
    // one by one. The pool is asked on each call, so factories registered later are found too.
    QList<TextEditor::QuickFixFactory *> factories;
    for (CppQuickFixFactory *factory : ExtensionSystem::PluginManager::objectsOfType<CppQuickFixFactory>())
        factories.append(factory);
    return factories;
}

} // namespace CppEditor::Internal
