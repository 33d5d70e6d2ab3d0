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
#include <cpptools/functionutils.h>
#include <utils/changeset.h>
#include <utils/orbassert.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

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

// The source paired with the header, when it includes the header: a
// definition moved into one that does not would not see its class.
QString includingSource(const CppQuickFixInterface &interface)
{
    bool isHeader = false;
    const QString source = pairedFile(interface.fileName(), &isHeader);
    if (!isHeader || source.isEmpty())
        return QString();
    return sourceIncludes(interface.snapshot(), source, interface.fileName()) ? source
                                                                               : QString();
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

    // A friend is no member of its class.
    const Name *name = func->isFriend() ? func->unqualifiedName()
                                        : LookupContext::shortestName(func, targetBinding,
                                                                      control);
    const FullySpecifiedType type = rewriteType(func->type(), &env, control);
    QString signature = printer.prettyType(type, name);
    // The printer leaves them out, and the copied text starts behind them.
    const QString qualifiers = functionQualifierText(fromFile, declarator);
    if (!qualifiers.isEmpty())
        signature += QLatin1Char(' ') + qualifiers;
    return signature;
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
        const bool needsInline = m_kind == MoveOutside && isHeaderFile(m_toFile->fileName())
                && needsInlineKeyword(definition, fromDocument->translationUnit());
        // Declared inline in its class, a virtual function cannot become the
        // class's key function, which would move the virtual table into
        // every file that includes the header.
        const bool inlineDeclaration = needsInline
                && FunctionUtils::isVirtualFunction(definition->symbol, m_operation->context());
        if (needsInline && !inlineDeclaration)
            head.prepend(QLatin1String("inline "));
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
            QString declaration = m_fromFile->textOf(start, declaratorEnd).trimmed()
                                  + QLatin1Char(';');
            if (inlineDeclaration)
                declaration.prepend(QLatin1String("inline "));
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

// A friend defined in a class of a namespace would name another function
// once defined outside it.
bool isMovableFriend(Function *function)
{
    return !function->isFriend() || isFriendOfGlobalClass(function);
}

bool isMovableDefinition(DeclarationAST *member)
{
    FunctionDefinitionAST *definition = member ? member->asFunctionDefinition() : nullptr;
    return definition && definition->symbol && !definition->symbol->isGenerated()
            && isMovableFriend(definition->symbol);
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
    if (!funcAST || !funcAST->symbol || isInsideTemplate(funcAST->symbol)
            || !isMovableFriend(funcAST->symbol)) {
        return;
    }

    const QString cppFileName = includingSource(interface);
    if (!cppFileName.isEmpty()) {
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

    const QString cppFileName = includingSource(interface);
    if (!cppFileName.isEmpty()) {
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
                           QString *declText, Symbol **declaration)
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
                if (takeDeclaration(simpleDecl, declFile, declRange, declText)) {
                    *declaration = symbol;
                    return true;
                }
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
                              QString *declText, Symbol **declaration,
                              Document::Ptr *declarationDocument)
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
                if (takeDeclaration(simpleDecl, declFile, declRange, declText)) {
                    // The symbol lives as long as its document.
                    *declaration = symbol;
                    *declarationDocument = declDocument;
                    return true;
                }
                break;
            }
        }
    }
    return false;
}

QByteArray identifierText(const Name *name)
{
    const Identifier *id = name ? name->identifier() : nullptr;
    return id ? QByteArray(id->chars(), int(id->size())) : QByteArray();
}

// The names a moved definition reads, and what of its source they must not
// need where it goes.
struct MovedNames
{
    QSet<QByteArray> used;
    QSet<QByteArray> body; // what the initializers and the body read
    Symbol *definition = nullptr;
    QSet<QByteArray> nominated; // namespaces of using-directives left behind
};

bool isAfter(Symbol *symbol, int line, int column)
{
    return line == 0 || int(symbol->line()) > line
           || (int(symbol->line()) == line && int(symbol->column()) >= column);
}

// Whether the explicit specialization is for arguments that name a type the
// definition uses: the body's use may instantiate the template for them,
// and a specialization after that use no longer compiles (as the meta-type
// of a class declared behind it in its header).
bool specializesForUsedName(const Template *templ, const Name *name,
                            const QSet<QByteArray> &used)
{
    if (!templ || templ->templateParameterCount() != 0)
        return false;
    if (const QualifiedNameId *qualified = name ? name->asQualifiedNameId() : nullptr)
        name = qualified->name();
    const TemplateNameId *specialized = name ? name->asTemplateNameId() : nullptr;
    if (!specialized)
        return false;
    static const QRegularExpression word(QStringLiteral("[A-Za-z_][A-Za-z_0-9]*"));
    const Overview overview;
    for (int i = 0; i < specialized->templateArgumentCount(); ++i) {
        const QString argument = overview.prettyType(specialized->templateArgumentAt(i));
        QRegularExpressionMatchIterator words = word.globalMatch(argument);
        while (words.hasNext()) {
            const QRegularExpressionMatch match = words.next();
            // A qualifier names the namespace or class the type is in.
            if (argument.midRef(match.capturedEnd()).startsWith(QLatin1String("::")))
                continue;
            if (used.contains(match.captured().toUtf8()))
                return true;
        }
    }
    return false;
}

// Whether the scope declares a name the definition uses, every member
// counted, or with a line only those at or after (line, column). Function
// bodies are not entered: nothing in them is seen from elsewhere.
bool declaresUsedName(Scope *scope, MovedNames *names, int line, int column, int depth = 0)
{
    if (!scope || depth > 64)
        return false;
    for (int i = 0; i < scope->memberCount(); ++i) {
        Symbol *symbol = scope->memberAt(i);
        if (!symbol || symbol == names->definition)
            continue;
        const bool counted = isAfter(symbol, line, column);
        if (UsingNamespaceDirective *directive = symbol->asUsingNamespaceDirective()) {
            if (counted)
                names->nominated.insert(identifierText(directive->name()));
            continue;
        }
        Symbol *declared = symbol;
        Template *templ = symbol->asTemplate();
        if (templ)
            declared = templ->declaration();
        if (!declared || declared == names->definition)
            continue;
        // A definition of a member or of a namespace's function names nothing new.
        const Name *name = declared->name();
        // Only the declaration's own file puts one after the moved body; what
        // the source alone declares is not seen there at all.
        if (counted && line != 0 && specializesForUsedName(templ, name, names->body))
            return true;
        const bool redeclares = name && name->asQualifiedNameId()
                && !declared->isUsingDeclaration();
        if (counted && !redeclares && !declared->isNamespace()
                && names->used.contains(identifierText(name))) {
            return true;
        }
        Scope *inner = declared->asScope();
        if (inner && (inner->isNamespace() || inner->isClass() || inner->isEnum())
                && declaresUsedName(inner, names, line, column, depth + 1)) {
            return true;
        }
    }
    return false;
}

// Whether a namespace of the given names declares a name the definition uses.
bool nominatedDeclaresUsedName(Scope *scope, MovedNames *names, int depth = 0)
{
    if (!scope || depth > 64)
        return false;
    for (int i = 0; i < scope->memberCount(); ++i) {
        Namespace *ns = scope->memberAt(i) ? scope->memberAt(i)->asNamespace() : nullptr;
        if (!ns)
            continue;
        if (names->nominated.contains(identifierText(ns->name()))) {
            MovedNames all = *names;
            if (declaresUsedName(ns, &all, 0, 0))
                return true;
        }
        if (nominatedDeclaresUsedName(ns, names, depth + 1))
            return true;
    }
    return false;
}

void removeLocalNames(Scope *scope, QSet<QByteArray> *names, int depth = 0)
{
    if (depth > 64)
        return;
    for (int i = 0; i < scope->memberCount(); ++i) {
        Symbol *symbol = scope->memberAt(i);
        names->remove(identifierText(symbol->name()));
        if (Scope *inner = symbol->asScope())
            removeLocalNames(inner, names, depth + 1);
    }
}

// The identifiers of the tokens [first, last).
QSet<QByteArray> identifiersOf(TranslationUnit *unit, unsigned first, unsigned last)
{
    QSet<QByteArray> identifiers;
    for (unsigned i = first; i < last; ++i) {
        const Token &token = unit->tokenAt(i);
        if (token.kind == T_IDENTIFIER && token.literal)
            identifiers.insert(QByteArray(token.literal->chars(), int(token.literal->size())));
    }
    return identifiers;
}

// The identifiers of the tokens [first, last) that follow "." or "->".
QSet<QByteArray> memberAccessNamesOf(TranslationUnit *unit, unsigned first, unsigned last)
{
    QSet<QByteArray> identifiers;
    for (unsigned i = first + 1; i < last; ++i) {
        const Token &token = unit->tokenAt(i);
        const int before = unit->tokenAt(i - 1).kind;
        if (token.kind == T_IDENTIFIER && token.literal && (before == T_DOT || before == T_ARROW))
            identifiers.insert(QByteArray(token.literal->chars(), int(token.literal->size())));
    }
    return identifiers;
}

// Whether the definition, moved to the declaration, reads as it did: the
// names it uses and the types it needs whole must be there already. Where
// the source file or what only it includes declares a name the definition
// uses (a static function, a full class the header only forward-declares,
// a macro, a using-directive's namespace), the move is not offered; a
// name declared after the declaration's class or the declaration itself
// in its own file counts alike.
bool definitionReadsAlikeAt(const Snapshot &snapshot, const Document::Ptr &fromDocument,
                            FunctionDefinitionAST *definition, const Document::Ptr &declDocument,
                            Symbol *declaration)
{
    TranslationUnit *unit = fromDocument->translationUnit();
    if (!unit || !declDocument->translationUnit() || !definition->declarator)
        return false;
    MovedNames names;
    names.definition = definition->symbol;
    names.used = identifiersOf(unit, definition->firstToken(), definition->lastToken());
    // Its own name and its parameters and locals read the same anywhere;
    // spelled as a member of an object, a name may be another class's, one
    // that must be whole where the body goes.
    names.used.remove(identifierText(definition->symbol->unqualifiedName()));
    removeLocalNames(definition->symbol, &names.used);
    names.used += memberAccessNamesOf(unit, definition->firstToken(), definition->lastToken());

    // The body reads its parameters by the definition's names.
    Function *declaredType = declaration->type()->asFunctionType();
    Function *definedType = definition->symbol;
    if (!declaredType || declaredType->argumentCount() != definedType->argumentCount())
        return false;
    const QSet<QByteArray> bodyNames = identifiersOf(unit, definition->declarator->lastToken(),
                                                     definition->lastToken());
    names.body = bodyNames;
    removeLocalNames(definition->symbol, &names.body);
    for (int i = 0; i < definedType->argumentCount(); ++i) {
        const QByteArray defined = identifierText(definedType->argumentAt(i)->name());
        if (!defined.isEmpty() && bodyNames.contains(defined)
                && identifierText(declaredType->argumentAt(i)->name()) != defined) {
            return false;
        }
    }

    // Where the declaration is, all of its outermost class is seen.
    int line = int(declaration->line());
    int column = int(declaration->column());
    Scope *outermostClass = nullptr;
    for (Scope *scope = declaration->enclosingScope(); scope; scope = scope->enclosingScope()) {
        if (scope->isClass())
            outermostClass = scope;
    }
    if (outermostClass) {
        declDocument->translationUnit()->getPosition(outermostClass->endOffset(), &line, &column);
        if (line == 0)
            return false;
    }

    const QString declFileName = declDocument->fileName();
    const QSet<Utils::FileName> seen = snapshot.allIncludesOf(
                Utils::FileName::fromString(declFileName))
            + QSet<Utils::FileName>{Utils::FileName::fromString(declFileName)};
    QList<Document::Ptr> onlyHere;
    QList<Document::Ptr> everything;
    QSet<QString> unresolvedThere;
    for (const Utils::FileName &file : seen) {
        if (const Document::Ptr doc = snapshot.document(file)) {
            for (const Document::Include &include : doc->unresolvedIncludes())
                unresolvedThere.insert(include.unresolvedFileName());
        }
    }
    const Utils::FileName fromFileName = Utils::FileName::fromString(fromDocument->fileName());
    QSet<Utils::FileName> reached = snapshot.allIncludesOf(fromFileName);
    reached.insert(fromFileName);
    for (const Utils::FileName &file : qAsConst(reached)) {
        const Document::Ptr doc = file == fromFileName ? fromDocument : snapshot.document(file);
        if (!doc)
            continue;
        everything << doc;
        if (!seen.contains(file))
            onlyHere << doc;
    }

    QSet<QString> onlyHereNames;
    for (const Document::Ptr &doc : qAsConst(onlyHere)) {
        onlyHereNames.insert(doc->fileName());
        // What a missing header would declare is not known.
        for (const Document::Include &include : doc->unresolvedIncludes()) {
            if (!unresolvedThere.contains(include.unresolvedFileName()))
                return false;
        }
        if (declaresUsedName(doc->globalNamespace(), &names, 0, 0))
            return false;
    }
    if (declaresUsedName(declDocument->globalNamespace(), &names, line, column))
        return false;

    // A macro the definition expands must be defined before the declaration.
    const Token &firstToken = unit->tokenAt(definition->firstToken());
    const Token &lastToken = unit->tokenAt(definition->lastToken() - 1);
    for (const Document::MacroUse &use : fromDocument->macroUses()) {
        if (use.bytesBegin() < firstToken.byteStart || use.bytesBegin() >= lastToken.byteEnd())
            continue;
        const Macro &macro = use.macro();
        if (onlyHereNames.contains(macro.fileName()))
            return false;
        if (macro.fileName() == declFileName && int(macro.line()) >= line)
            return false;
    }

    if (!names.nominated.isEmpty()) {
        for (const Document::Ptr &doc : qAsConst(everything)) {
            if (nominatedDeclaresUsedName(doc->globalNamespace(), &names))
                return false;
        }
    }
    return true;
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
    Symbol *declaration = nullptr;
    Document::Ptr declDocument;
    const Document::Ptr fromDocument = interface.semanticInfo().doc;
    bool found = false;
    if (Class *matchingClass = classOfMemberFunction(interface.context(), func)) {
        found = findMemberDeclaration(interface, matchingClass, func, &declFileName, &declRange,
                                      &declText, &declaration);
        // The class is the one of the context's documents.
        declDocument = fromDocument && declFileName == fromDocument->fileName()
                ? fromDocument : interface.snapshot().document(declFileName);
    } else if (Namespace *matchingNamespace = namespaceOfDefinition(interface.context(), func)) {
        found = findNamespaceDeclaration(interface, matchingNamespace, func, &declFileName,
                                         &declRange, &declText, &declaration, &declDocument);
    }
    if (!found || declFileName.isEmpty() || !declaration)
        return;
    if (!declDocument || !fromDocument
            || !definitionReadsAlikeAt(interface.snapshot(), fromDocument, funcAST, declDocument,
                                       declaration)) {
        return;
    }
    // Outside a class a definition in a header needs "inline", as one
    // moved out of its class gets; the declaration's words are what stays.
    static const QRegularExpression inlineWord(QStringLiteral("\\b(inline|constexpr)\\b"));
    const bool atNamespaceScope = declaration->enclosingScope()
            && declaration->enclosingScope()->isNamespace();
    if (atNamespaceScope && isHeaderFile(declFileName) && !declaration->type().isInline()
            && !declText.contains(inlineWord)) {
        declText.prepend(QLatin1String("inline "));
    }
    result << TextEditor::QuickFixOperation::Ptr(
        new MoveFuncDefToDeclOp(interface, interface.fileName(), declFileName, funcAST, declText,
                                declRange));
}

} // namespace CppEditor::Internal
