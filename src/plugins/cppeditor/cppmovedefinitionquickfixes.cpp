#include "cppmovedefinitionquickfixes.h"

#include "cppinsertdecldef.h"
#include "cppquickfixhelpers.h"

#include <cplusplus/ast.h>
#include <cplusplus/astpath.h>
#include <cplusplus/classornamespace.h>
#include <cplusplus/control.h>
#include <cplusplus/cpprewriter.h>
#include <cplusplus/createbindings.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/literals.h>
#include <cplusplus/lookupitem.h>
#include <cplusplus/names.h>
#include <cplusplus/overview.h>
#include <cplusplus/symbols.h>
#include <cplusplus/translationunit.h>
#include <cpptools/cppcodestylesettings.h>
#include <cpptools/cpprefactoringchanges.h>
#include <cpptools/cpptoolsplugin.h>
#include <cpptools/cpptoolsreuse.h>
#include <utils/changeset.h>
#include <utils/orbassert.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

using namespace CPlusPlus;
using namespace CppTools;
using Utils::ChangeSet;

namespace CppEditor::Internal {

namespace {

enum MoveKind {
    MoveOutside = 0,
    MoveToImplementationFile = 1,
    MoveOutsideMemberToImplementationFile = 2
};

QString translated(const char *text)
{
    return QCoreApplication::translate("CppEditor::QuickFix", text);
}

QString pairedFile(const QString &fileName, bool *isHeader)
{
    return CppTools::Internal::CppToolsPlugin::correspondingHeaderOrSource(fileName, isHeader);
}

bool isHeaderFile(const QString &fileName)
{
    bool isHeader = false;
    pairedFile(fileName, &isHeader);
    return isHeader;
}

QString relativeToFolderOf(const QString &fileName, const QString &base)
{
    return QFileInfo(base).dir().relativeFilePath(fileName);
}

// The implementation file is named relative to the header's folder.
QString moveDescription(MoveKind kind, const QString &outside, const QString &toFile,
                        const QString &cppFileName, const QString &headerFileName)
{
    return kind == MoveOutside ? outside
                               : toFile.arg(relativeToFolderOf(cppFileName, headerFileName));
}

bool hasSpecifier(SpecifierListAST *specifiers, TranslationUnit *unit, int kind)
{
    for (SpecifierListAST *it = specifiers; it; it = it->next) {
        if (SimpleSpecifierAST *specifier = it->value ? it->value->asSimpleSpecifier() : nullptr) {
            if (unit->tokenKind(specifier->specifier_token) == kind)
                return true;
        }
    }
    return false;
}

// A definition in a header outside its class needs "inline", or every
// source that includes the header defines it once more. Templates and
// functions already inline or constexpr are exempt.
bool needsInlineKeyword(FunctionDefinitionAST *definition, TranslationUnit *unit)
{
    Function *function = definition->symbol;
    if (!function || function->type().isInline())
        return false;
    if (hasSpecifier(definition->decl_specifier_list, unit, T_INLINE)
            || hasSpecifier(definition->decl_specifier_list, unit, T_CONSTEXPR)) {
        return false;
    }
    for (Scope *scope = function->enclosingScope(); scope; scope = scope->enclosingScope()) {
        if (scope->isTemplate())
            return false;
    }
    return true;
}

// The definition's head as it must read where it is moved to, with its
// names as they resolve from that scope.
QString movedDefinitionSignature(const CppQuickFixInterface *assist,
                                 FunctionDefinitionAST *functionDefinitionAST,
                                 const CppRefactoringFilePtr &fromFile,
                                 const CppRefactoringFilePtr &toFile, Scope *scope)
{
    ORB_ASSERT(assist, return QString());
    ORB_ASSERT(functionDefinitionAST, return QString());
    ORB_ASSERT(scope, return QString());
    Function *func = functionDefinitionAST->symbol;
    ORB_ASSERT(func, return QString());

    const LookupContext targetContext(toFile->cppDocument(), assist->snapshot());
    ClassOrNamespace *targetBinding = targetContext.lookupType(scope);
    if (!targetBinding)
        targetBinding = targetContext.globalBinding();

    SubstitutionContext env;
    env.setContext(assist->context());
    env.switchScope(func->enclosingScope());
    UseMinimalNames minimalNames(targetBinding);
    env.enter(&minimalNames);
    Control *control = assist->context().bindings()->control().data();

    Overview printer = CppCodeStyleSettings::overviewForProjectCodeStyle();
    printer.printArgumentNames = true;
    printer.printReturnTypes = true;
    printer.printFunctionSignatures = true;
    // A default value belongs to the declaration only.
    printer.printDefaultArguments = false;
    DeclaratorAST *declarator = functionDefinitionAST->declarator;
    if (isOperatorName(func->name()) && declarator && declarator->core_declarator) {
        const QString text = fromFile->textOf(declarator->core_declarator);
        printer.spaceInOperatorName = text.contains(QLatin1Char(' '));
    }

    const Name *name = LookupContext::shortestName(func, targetBinding, control);
    const FullySpecifiedType type = rewriteType(func->type(), &env, control);
    return printer.prettyType(type, name);
}

// Moves definitions out of a class body or a header, one change set per file.
class DefinitionMover
{
public:
    DefinitionMover(CppQuickFixOperation *operation, MoveKind kind,
                    const QString &fromFileName, const QString &toFileName)
        : m_operation(operation)
        , m_kind(kind)
        , m_changes(operation->snapshot())
    {
        m_fromFile = fromFileName == operation->fileName() ? requestFile(m_changes, *operation)
                                                          : m_changes.file(fromFileName);
        m_toFile = kind == MoveOutside ? m_fromFile : m_changes.file(toFileName);
    }

    void moveDefinition(FunctionDefinitionAST *definition)
    {
        ORB_ASSERT(definition && definition->symbol && definition->declarator
                       && definition->function_body, return);

        const InsertionLocation location = definitionLocationFor(definition->symbol, false,
                                                                 m_changes, m_toFile->fileName());
        ORB_ASSERT(location.isValid(), return);
        const int insertPos = m_toFile->position(int(location.line()), int(location.column()));
        const Document::Ptr toDocument = m_toFile->cppDocument();
        ORB_ASSERT(toDocument, return);
        Scope *scope = toDocument->scopeAt(int(location.line()), int(location.column()));

        const Document::Ptr fromDocument = m_fromFile->cppDocument();
        ORB_ASSERT(fromDocument, return);

        QString head = movedDefinitionSignature(m_operation, definition, m_fromFile, m_toFile,
                                                scope);
        if (m_kind == MoveOutside && isHeaderFile(m_toFile->fileName())
                && needsInlineKeyword(definition, fromDocument->translationUnit())) {
            head.prepend(QLatin1String("inline "));
        }
        const int declaratorEnd = m_fromFile->endOf(definition->declarator);
        const QString rest = m_fromFile->textOf(declaratorEnd, m_fromFile->endOf(definition));
        const QString text = location.prefix() + head + rest + location.suffix();

        m_toFileChangeSet.insert(insertPos, text);
        m_toFile->appendIndentRange(ChangeSet::Range(insertPos, insertPos + text.size()));
        m_toFile->setOpenEditor(true, insertPos);

        const int start = m_fromFile->startOf(definition);
        const int end = m_fromFile->endOf(definition);
        if (m_kind == MoveOutsideMemberToImplementationFile) {
            m_fromFileChangeSet.remove(start, end);
        } else {
            // Specifiers such as virtual and the cv-qualifiers stay.
            const QString declaration = m_fromFile->textOf(start, declaratorEnd).trimmed()
                                        + QLatin1Char(';');
            m_fromFileChangeSet.replace(start, end, declaration);
        }
    }

    // The from-file changes only when the to-file took its part, so that a
    // failed write loses no definition.
    void applyChanges()
    {
        if (!m_toFileChangeSet.isEmpty()) {
            m_toFile->setChangeSet(m_toFileChangeSet);
            if (!m_toFile->apply())
                return;
        }
        if (!m_fromFileChangeSet.isEmpty()) {
            m_fromFile->setChangeSet(m_fromFileChangeSet);
            m_fromFile->apply();
        }
    }

private:
    CppQuickFixOperation *m_operation;
    MoveKind m_kind;
    CppRefactoringChanges m_changes;
    CppRefactoringFilePtr m_fromFile;
    CppRefactoringFilePtr m_toFile;
    ChangeSet m_fromFileChangeSet;
    ChangeSet m_toFileChangeSet;
};

class MoveFuncDefOutsideOp : public CppQuickFixOperation
{
public:
    MoveFuncDefOutsideOp(const CppQuickFixInterface &interface, MoveKind kind,
                         FunctionDefinitionAST *funcDef, const QString &cppFileName)
        : CppQuickFixOperation(interface, 0)
        , m_funcDef(funcDef)
        , m_kind(kind)
        , m_cppFileName(cppFileName)
        , m_headerFileName(QString::fromUtf8(funcDef->symbol->fileName()))
    {
        setDescription(moveDescription(m_kind, translated("Move Definition Outside Class"),
                                       translated("Move Definition to %1"), m_cppFileName,
                                       m_headerFileName));
    }

    void perform() override
    {
        DefinitionMover mover(this, m_kind, m_headerFileName, m_cppFileName);
        mover.moveDefinition(m_funcDef);
        mover.applyChanges();
    }

private:
    FunctionDefinitionAST *m_funcDef;
    MoveKind m_kind;
    QString m_cppFileName;
    QString m_headerFileName;
};

// Moved out of a template, a definition would need the template's heads
// and arguments written again; it stays where it is.
bool isInsideTemplate(Symbol *symbol)
{
    for (Scope *scope = symbol ? symbol->enclosingScope() : nullptr; scope;
         scope = scope->enclosingScope()) {
        if (scope->isTemplate())
            return true;
    }
    return false;
}

bool isMovableDefinition(DeclarationAST *member)
{
    FunctionDefinitionAST *definition = member ? member->asFunctionDefinition() : nullptr;
    return definition && definition->symbol && !definition->symbol->isGenerated();
}

class MoveAllFuncDefOutsideOp : public CppQuickFixOperation
{
public:
    MoveAllFuncDefOutsideOp(const CppQuickFixInterface &interface, MoveKind kind,
                            ClassSpecifierAST *classDef, const QString &cppFileName)
        : CppQuickFixOperation(interface, 0)
        , m_kind(kind)
        , m_classDef(classDef)
        , m_cppFileName(cppFileName)
        , m_headerFileName(QString::fromUtf8(classDef->symbol->fileName()))
    {
        setDescription(moveDescription(
            m_kind, translated("Move All Function Definitions Outside Class"),
            translated("Move All Function Definitions to %1"), m_cppFileName, m_headerFileName));
    }

    void perform() override
    {
        DefinitionMover mover(this, m_kind, m_headerFileName, m_cppFileName);
        for (DeclarationListAST *it = m_classDef->member_specifier_list; it; it = it->next) {
            if (isMovableDefinition(it->value))
                mover.moveDefinition(it->value->asFunctionDefinition());
        }
        mover.applyChanges();
    }

private:
    MoveKind m_kind;
    ClassSpecifierAST *m_classDef;
    QString m_cppFileName;
    QString m_headerFileName;
};

class MoveFuncDefToDeclOp : public CppQuickFixOperation
{
public:
    MoveFuncDefToDeclOp(const CppQuickFixInterface &interface, const QString &fromFileName,
                        const QString &toFileName, FunctionDefinitionAST *funcDef,
                        const QString &declText, const ChangeSet::Range &toRange)
        : CppQuickFixOperation(interface, 0)
        , m_fromFileName(fromFileName)
        , m_toFileName(toFileName)
        , m_funcAST(funcDef)
        , m_declarationText(declText)
        , m_toRange(toRange)
    {
        if (m_toFileName == m_fromFileName) {
            setDescription(translated("Move Definition to Class"));
        } else {
            setDescription(translated("Move Definition to %1")
                           .arg(relativeToFolderOf(m_toFileName, m_fromFileName)));
        }
    }

    void perform() override
    {
        const CppRefactoringChanges refactoring(snapshot());
        const CppRefactoringFilePtr fromFile = m_fromFileName == fileName()
                ? requestFile(refactoring, *this) : refactoring.file(m_fromFileName);
        const CppRefactoringFilePtr toFile = m_toFileName == m_fromFileName
                ? fromFile : refactoring.file(m_toFileName);

        const ChangeSet::Range fromRange = fromFile->range(m_funcAST);
        const QString wholeFunctionText = m_declarationText
                + fromFile->textOf(fromFile->endOf(m_funcAST->declarator),
                                   fromFile->endOf(m_funcAST->function_body));

        ChangeSet toTarget;
        toTarget.replace(m_toRange, wholeFunctionText);
        const bool sameFile = m_toFileName == m_fromFileName;
        if (sameFile)
            toTarget.remove(fromRange);
        toFile->setChangeSet(toTarget);
        toFile->appendIndentRange(m_toRange);
        toFile->setOpenEditor(true, m_toRange.start);
        if (!toFile->apply() || sameFile)
            return;

        ChangeSet fromTarget;
        fromTarget.remove(fromRange);
        fromFile->setChangeSet(fromTarget);
        fromFile->apply();
    }

private:
    QString m_fromFileName;
    QString m_toFileName;
    FunctionDefinitionAST *m_funcAST;
    QString m_declarationText;
    ChangeSet::Range m_toRange;
};

// The definition whose head the cursor is on, where the walk meets it.
FunctionDefinitionAST *definitionWithHeadAtCursor(const CppQuickFixInterface &interface,
                                                  int index)
{
    const QList<AST *> &path = interface.path();
    FunctionDefinitionAST *funcAST = path.at(index)->asFunctionDefinition();
    if (!funcAST || index == path.size() - 1 || !funcAST->function_body
            || interface.isCursorOn(funcAST->function_body)) {
        return nullptr;
    }
    return funcAST;
}

} // anonymous namespace

void MoveFuncDefOutside::match(const CppQuickFixInterface &interface, TextEditor::QuickFixOperations &result)
{
    const QList<AST *> &path = interface.path();
    SimpleDeclarationAST *classAST = nullptr;
    FunctionDefinitionAST *funcAST = nullptr;
    bool moveOutsideMemberDefinition = false;

    for (int i = 1; i < path.size(); ++i) {
        FunctionDefinitionAST *candidate = definitionWithHeadAtCursor(interface, i);
        if (!candidate)
            continue;
        if (path.at(i - 1)->asTranslationUnit()) {
            // A function at file level, maybe a member defined outside.
            funcAST = candidate;
            if (i + 3 < path.size() && path.at(i + 3)->asQualifiedName())
                moveOutsideMemberDefinition = true;
            break;
        }
        if (i > 1) {
            if ((classAST = path.at(i - 2)->asSimpleDeclaration())) {
                funcAST = candidate;
                break;
            }
            if (path.at(i - 2)->asNamespace()) {
                funcAST = candidate;
                break;
            }
        }
    }
    if (!funcAST || !funcAST->symbol || isInsideTemplate(funcAST->symbol))
        return;

    bool isHeaderFile = false;
    const QString cppFileName = pairedFile(interface.fileName(), &isHeaderFile);
    if (isHeaderFile && !cppFileName.isEmpty()) {
        const MoveKind kind = moveOutsideMemberDefinition ? MoveOutsideMemberToImplementationFile
                                                          : MoveToImplementationFile;
        result << TextEditor::QuickFixOperation::Ptr(
            new MoveFuncDefOutsideOp(interface, kind, funcAST, cppFileName));
    }
    if (classAST) {
        result << TextEditor::QuickFixOperation::Ptr(
            new MoveFuncDefOutsideOp(interface, MoveOutside, funcAST, QString()));
    }
}

void MoveAllFuncDefOutside::match(const CppQuickFixInterface &interface, TextEditor::QuickFixOperations &result)
{
    const QList<AST *> &path = interface.path();
    const int pathSize = path.size();
    if (pathSize < 2)
        return;
    SimpleNameAST *nameAST = path.at(pathSize - 1)->asSimpleName();
    ClassSpecifierAST *classAST = path.at(pathSize - 2)->asClassSpecifier();
    if (!nameAST || !classAST || !interface.isCursorOn(nameAST) || !classAST->symbol
            || isInsideTemplate(classAST->symbol)) {
        return;
    }

    bool hasDefinition = false;
    for (DeclarationListAST *it = classAST->member_specifier_list; it; it = it->next) {
        if (isMovableDefinition(it->value)) {
            hasDefinition = true;
            break;
        }
    }
    if (!hasDefinition)
        return;

    bool isHeaderFile = false;
    const QString cppFileName = pairedFile(interface.fileName(), &isHeaderFile);
    if (isHeaderFile && !cppFileName.isEmpty()) {
        result << TextEditor::QuickFixOperation::Ptr(
            new MoveAllFuncDefOutsideOp(interface, MoveToImplementationFile, classAST,
                                        cppFileName));
    }
    result << TextEditor::QuickFixOperation::Ptr(
        new MoveAllFuncDefOutsideOp(interface, MoveOutside, classAST, QString()));
}

namespace {

// The range and text, without its ";", of a simple declaration of one symbol.
bool takeDeclaration(SimpleDeclarationAST *declaration, const CppRefactoringFilePtr &file,
                     ChangeSet::Range *range, QString *text)
{
    if (!declaration)
        return false;
    *range = file->range(declaration);
    const QString whole = file->textOf(*range);
    *text = whole.left(whole.size() - 1);
    return !text->isEmpty();
}

// The namespace a free function belongs to: named by its qualifier, or the
// one around it when its name is not qualified.
Namespace *namespaceOfDefinition(const LookupContext &context, Function *function)
{
    if (Namespace *named = namespaceOfFunction(context, function))
        return named;
    if (!function->name() || function->name()->asQualifiedNameId())
        return nullptr;
    return function->enclosingScope() ? function->enclosingScope()->asNamespace() : nullptr;
}

// The separate declaration of a member function defined outside its class.
bool findMemberDeclaration(const CppQuickFixInterface &interface, Class *matchingClass,
                           Function *func, QString *declFileName, ChangeSet::Range *declRange,
                           QString *declText)
{
    const Identifier *funcId = func->name() ? func->name()->identifier() : nullptr;
    if (!funcId)
        return false;
    for (int i = 0; i < matchingClass->memberCount(); ++i) {
        Symbol *symbol = matchingClass->memberAt(i);
        if (!symbol->name() || !symbol->name()->identifier()
                || !symbol->name()->identifier()->match(funcId)) {
            continue;
        }
        if (!symbol->type()->isFunctionType() || !symbol->type().match(func->type())
                || symbol->asFunction()) {
            continue;
        }
        // "= 0" followed by a body does not compile.
        if (symbol->type()->asFunctionType()->isPureVirtual())
            continue;
        *declFileName = QString::fromUtf8(matchingClass->fileName());
        const CppRefactoringChanges refactoring(interface.snapshot());
        const CppRefactoringFilePtr declFile = refactoring.file(*declFileName);
        const Document::Ptr declDocument = declFile->cppDocument();
        if (!declDocument)
            continue;
        ASTPath astPath(declDocument);
        const QList<AST *> declPath = astPath(int(symbol->line()), int(symbol->column()));
        for (int j = declPath.size() - 1; j > 0; --j) {
            SimpleDeclarationAST *simpleDecl = declPath.at(j)->asSimpleDeclaration();
            if (simpleDecl && simpleDecl->symbols && !simpleDecl->symbols->next) {
                if (takeDeclaration(simpleDecl, declFile, declRange, declText))
                    return true;
                break;
            }
        }
    }
    return false;
}

// The declaration of a free function in the header paired with its source.
bool findNamespaceDeclaration(const CppQuickFixInterface &interface,
                              Namespace *matchingNamespace, Function *func,
                              QString *declFileName, ChangeSet::Range *declRange,
                              QString *declText)
{
    bool isHeaderFile = false;
    *declFileName = pairedFile(interface.fileName(), &isHeaderFile);
    if (isHeaderFile || declFileName->isEmpty())
        return false;
    const CppRefactoringChanges refactoring(interface.snapshot());
    const CppRefactoringFilePtr declFile = refactoring.file(*declFileName);
    const Document::Ptr declDocument = declFile->cppDocument();
    if (!declDocument)
        return false;
    const LookupContext declContext(declDocument, interface.snapshot());
    for (const LookupItem &item : declContext.lookup(func->name(), matchingNamespace)) {
        Symbol *symbol = item.declaration();
        if (!symbol || !symbol->asDeclaration())
            continue;
        ASTPath astPath(declDocument);
        const QList<AST *> declPath = astPath(int(symbol->line()), int(symbol->column()));
        for (AST *node : declPath) {
            if (SimpleDeclarationAST *simpleDecl = node->asSimpleDeclaration()) {
                if (takeDeclaration(simpleDecl, declFile, declRange, declText))
                    return true;
                break;
            }
        }
    }
    return false;
}

} // anonymous namespace

void MoveFuncDefToDecl::match(const CppQuickFixInterface &interface, TextEditor::QuickFixOperations &result)
{
    const QList<AST *> &path = interface.path();
    FunctionDefinitionAST *funcAST = nullptr;
    for (int i = 1; i < path.size(); ++i) {
        if (!path.at(i)->asFunctionDefinition())
            continue;
        // A definition inside its class is where it is declared.
        if (path.at(i - 1)->asClassSpecifier())
            return;
        if ((funcAST = definitionWithHeadAtCursor(interface, i)))
            break;
    }
    if (!funcAST || !funcAST->symbol || isInsideTemplate(funcAST->symbol))
        return;

    Function *func = funcAST->symbol;
    QString declFileName;
    QString declText;
    ChangeSet::Range declRange;
    bool found = false;
    if (Class *matchingClass = classOfMemberFunction(interface.context(), func)) {
        found = findMemberDeclaration(interface, matchingClass, func, &declFileName, &declRange,
                                      &declText);
    } else if (Namespace *matchingNamespace = namespaceOfDefinition(interface.context(), func)) {
        found = findNamespaceDeclaration(interface, matchingNamespace, func, &declFileName,
                                         &declRange, &declText);
    }
    if (!found || declFileName.isEmpty())
        return;
    result << TextEditor::QuickFixOperation::Ptr(
        new MoveFuncDefToDeclOp(interface, interface.fileName(), declFileName, funcAST, declText,
                                declRange));
}

} // namespace CppEditor::Internal
