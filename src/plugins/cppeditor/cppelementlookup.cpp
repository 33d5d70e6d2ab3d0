/*
 * Resolves a position in an editor to one element object and, apart from that, to the tool tip
 * text of a code warning. Cursor and collect flags are set first; run() then drops the old results
 * and fetches the document from the code model. It tries the warning, the include directive, the
 * macro name and finally the type of the expression. The first symbol found is sorted by kind into
 * an element class, which the accessors hand out until the next run().
 */
#include "cppelementlookup.h"

#include "cppeditorwidget.h"

#include <cplusplus/expressionundercursor.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/macro.h>
#include <cplusplus/overview.h>
#include <cplusplus/snapshot.h>
#include <cplusplus/symbols.h>
#include <cplusplus/typeofexpression.h>
#include <cpptools/cppmodelmanager.h>
#include <cpptools/cpptoolsreuse.h>
#include <cpptools/symbolfinder.h>
#include <texteditor/textdocument.h>

using namespace CPlusPlus;

namespace CppEditor::Internal {

namespace {

// Must equal the id under which the editor keeps its warning selections, or checkDiagnostic()
// finds none.
const char codeWarningsSelection[] = "TextEdit.CodeWarningsSelection";

bool isClassOrForward(const Symbol *symbol)
{
    return symbol && (symbol->isClass() || symbol->isForwardClassDeclaration());
}

// The declaration must not be null. For "template <class T> class Vec" the symbol is a Template,
// and the class is the declaration inside it.
bool isClassElement(Symbol *declaration)
{
    if (isClassOrForward(declaration))
        return true;
    const Template *templ = declaration->asTemplate();
    return templ && isClassOrForward(templ->declaration());
}

} // namespace

CppElementLookup::CppElementLookup(CppEditorWidget *editor)
    : m_editor(editor)
    , m_modelManager(CppTools::CppModelManager::instance())
    , m_tc(editor->textCursor())
{
}

void CppElementLookup::setCursor(const QTextCursor &cursor)
{
    m_tc = cursor;
}

void CppElementLookup::setCollectBases(bool collect)
{
    m_collectBases = collect;
}

void CppElementLookup::setCollectDerived(bool collect)
{
    m_collectDerived = collect;
}

bool CppElementLookup::hasElement() const
{
    return !m_element.isNull();
}

// Null when nothing was found. The reference is to the member, which the next run() replaces; copy
// the pointer to keep an element.
const QSharedPointer<CppElement> &CppElementLookup::element() const
{
    return m_element;
}

bool CppElementLookup::hasDiagnostic() const
{
    return !m_diagnostic.isEmpty();
}

const QString &CppElementLookup::diagnostic() const
{
    return m_diagnostic;
}

void CppElementLookup::clear()
{
    m_element.clear();
    m_diagnostic.clear();
}

void CppElementLookup::run()
{
    clear();

    const Snapshot snapshot = m_modelManager->snapshot();
    // Without a document in the snapshot both results stay empty, the warning included.
    const Document::Ptr document = snapshot.document(m_editor->textDocument()->filePath());
    if (!document)
        return;

    const int pos = m_tc.position();
    int line = 0;
    int column = 0;
    m_editor->convertPosition(pos, &line, &column);

    // Comes before the matches below, since an include or a macro ends the run early.
    checkDiagnostic(pos);

    if (matchIncludeFile(document, line) || matchMacroInUse(document, pos))
        return;

    // The whole identifier counts, wherever in it the cursor stands.
    QTextCursor tc = m_tc;
    // Moves a copy, so m_tc stays put. With the cursor behind the b of "foo.bar", the expression
    // becomes "foo.bar", not "foo.b"; the scope is still taken at the original position.
    CppTools::moveCursorToEndOfIdentifier(&tc);
    ExpressionUnderCursor expressionUnderCursor(document->languageFeatures());
    const QString expression = expressionUnderCursor(tc);
    Scope *scope = document->scopeAt(line, column);

    TypeOfExpression typeOfExpression;
    typeOfExpression.init(document, snapshot);
    typeOfExpression.setExpandTemplates(true);
    const QList<LookupItem> lookupItems = typeOfExpression(expression.toUtf8(), scope);
    if (lookupItems.isEmpty())
        return;

    // Further matches, such as other overloads, are ignored.
    handleLookupItemMatch(snapshot, lookupItems.first(), typeOfExpression.context(), scope);
}

// Both ends count: a selection from 10 to 15 matches at 10 and at 15. The first match decides,
// even if its tool tip is empty, which then reads as no diagnostic.
void CppElementLookup::checkDiagnostic(int pos)
{
    const QList<QTextEdit::ExtraSelection> selections
            = m_editor->extraSelections(Core::Id(codeWarningsSelection));
    for (const QTextEdit::ExtraSelection &selection : selections) {
        if (selection.cursor.selectionStart() <= pos && pos <= selection.cursor.selectionEnd()) {
            m_diagnostic = selection.format.toolTip();
            return;
        }
    }
}

bool CppElementLookup::matchIncludeFile(const Document::Ptr &document, int line)
{
    for (const Document::Include &includeFile : document->resolvedIncludes()) {
        if (int(includeFile.line()) == line) {
            m_element = QSharedPointer<CppElement>(new CppInclude(includeFile));
            return true;
        }
    }
    return false;
}

// For "MAX(a, b)" starting at 100, positions 100 to 102 match; 103, before the parenthesis, does
// not.
bool CppElementLookup::matchMacroInUse(const Document::Ptr &document, int pos)
{
    for (const Document::MacroUse &use : document->macroUses()) {
        // Only the name: inside the arguments the symbol there is meant.
        if (use.contains(unsigned(pos))
                && unsigned(pos) < use.utf16Begin() + unsigned(use.macro().decodedName().size())) {
            m_element = QSharedPointer<CppElement>(new CppMacro(use.macro()));
            return true;
        }
    }
    return false;
}

// The order of the tests matters, as the kinds overlap. Class templates must be taken before the
// function branch, which accepts the templates left over; an enumerator is also a declaration, so
// it goes before variables; and a typedef of a function type would otherwise pass for a function.
void CppElementLookup::handleLookupItemMatch(const Snapshot &snapshot,
                                             const LookupItem &lookupItem,
                                             const LookupContext &context,
                                             Scope *scope)
{
    Symbol *declaration = lookupItem.declaration();
    if (!declaration) {
        // Built-in types end up here. The test below applies only if the scope at the cursor is
        // the function itself; in a nested block, or without a scope, the type is reported.
        const FullySpecifiedType type = lookupItem.type();
        // The return type of the function around the cursor is no find.
        if (Function *function = scope ? scope->asFunction() : nullptr) {
            if (function->returnType().match(type))
                return;
        }
        m_element = QSharedPointer<CppElement>(new Unknown(Overview().prettyType(type)));
        return;
    }

    if (declaration->isNamespace()) {
        m_element = QSharedPointer<CppElement>(new CppNamespace(declaration));
    } else if (isClassElement(declaration)) {
        // A definition found for a forward declaration may lie in another document, and its bases
        // must then be looked up from there. If none is found, the forward declaration itself is
        // used.
        LookupContext contextToUse = context;
        if (declaration->isForwardClassDeclaration()) {
            if (Symbol *classDeclaration = m_modelManager->symbolFinder()
                    ->findMatchingClassDeclaration(declaration, snapshot)) {
                declaration = classDeclaration;
                const Document::Ptr declarationDocument
                        = snapshot.document(QString::fromUtf8(declaration->fileName()));
                if (declarationDocument && declarationDocument != context.thisDocument())
                    contextToUse = LookupContext(declarationDocument, snapshot);
            }
        }

        auto classElement = new CppClass(declaration);
        // The shared pointer owns the object from here on; the raw pointer only serves to fill in
        // the same object.
        m_element = QSharedPointer<CppElement>(classElement);
        if (m_collectBases)
            classElement->collectBases(declaration, contextToUse);
        if (m_collectDerived)
            classElement->collectDerived(declaration, snapshot);
    } else if (declaration->isEnum()) {
        m_element = QSharedPointer<CppElement>(new CppEnum(declaration));
    } else if (declaration->isDeclaration()
               && declaration->asDeclaration()->asEnumeratorDeclarator()) {
        m_element = QSharedPointer<CppElement>(new CppEnumerator(declaration));
    } else if (declaration->isTypedef()) {
        m_element = QSharedPointer<CppElement>(new CppTypedef(declaration));
    } else if (declaration->isFunction()
               || (declaration->type().isValid() && declaration->type()->isFunctionType())
               || declaration->isTemplate()) {
        m_element = QSharedPointer<CppElement>(new CppFunction(declaration));
    } else if (declaration->isDeclaration() && declaration->type().isValid()) {
        // Takes the scope in which the lookup found the variable, not the one at the cursor.
        m_element = QSharedPointer<CppElement>(
                    new CppVariable(declaration, context, lookupItem.scope()));
    } else {
        m_element = QSharedPointer<CppElement>(new CppDeclarableElement(declaration));
    }
}

} // namespace CppEditor::Internal
