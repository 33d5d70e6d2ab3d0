#include "cppextractliteralquickfix.h"

#include "cppinsertdecldef.h"
#include "cppquickfixhelpers.h"

#include <cplusplus/ast.h>
#include <cplusplus/astpath.h>
#include <cplusplus/astvisitor.h>
#include <cplusplus/literals.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/lookupitem.h>
#include <cplusplus/names.h>
#include <cplusplus/overview.h>
#include <cplusplus/symbols.h>
#include <cplusplus/token.h>
#include <cplusplus/translationunit.h>
#include <cplusplus/typeofexpression.h>
#include <cpptools/cpprefactoringchanges.h>
#include <cpptools/cpptoolsplugin.h>
#include <cpptools/functionutils.h>
#include <texteditor/textdocument.h>
#include <utils/changeset.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextDocument>

#include <utility>

using namespace CPlusPlus;
using namespace CppTools;

namespace CppEditor::Internal {

namespace {

FunctionDeclaratorAST *functionDeclaratorOf(DeclaratorAST *declarator)
{
    if (!declarator)
        return nullptr;
    for (PostfixDeclaratorListAST *it = declarator->postfix_declarator_list; it; it = it->next) {
        if (FunctionDeclaratorAST *function = it->value ? it->value->asFunctionDeclarator() : nullptr)
            return function;
    }
    return nullptr;
}

FunctionDeclaratorAST *functionDeclaratorOf(SimpleDeclarationAST *declaration)
{
    for (DeclaratorListAST *it = declaration->declarator_list; it; it = it->next) {
        if (FunctionDeclaratorAST *function = functionDeclaratorOf(it->value))
            return function;
    }
    return nullptr;
}

// The declaration that goes with a definition elsewhere, in its class or
// in the paired header.
struct SeparateDeclaration
{
    bool isValid() const { return declarator != nullptr; }

    FunctionDeclaratorAST *declarator = nullptr;
    CppRefactoringFilePtr file;
};

class ExtractLiteralAsParameterOp : public CppQuickFixOperation
{
public:
    ExtractLiteralAsParameterOp(const CppQuickFixInterface &interface, int priority,
                                ExpressionAST *literal, FunctionDefinitionAST *function)
        : CppQuickFixOperation(interface, priority)
        , m_literal(literal)
        , m_functionDefinition(function)
    {
        setDescription(QCoreApplication::translate("CppTools::QuickFix",
                                                   "Extract Constant as Function Parameter"));
    }

    void perform() override
    {
        FunctionDeclaratorAST *functionDeclarator
                = functionDeclaratorOf(m_functionDefinition->declarator);
        CppRefactoringChanges refactoring(snapshot());
        // The request's nodes belong to the document its info was made from.
        const CppRefactoringFilePtr currentFile = refactoring.file(fileName());
        currentFile->setCppDocument(semanticInfo().doc);
        deduceLiteralTypeName(currentFile->cppDocument());
        if (m_typeName.isEmpty())
            return;

        Utils::ChangeSet changes;
        if (NumericLiteralAST *numeric = m_literal->asNumericLiteral()) {
            ReplaceLiterals<NumericLiteralAST> replace(currentFile, &changes, numeric);
            m_literalInfo = replace.apply(m_functionDefinition->function_body);
        } else if (StringLiteralAST *string = m_literal->asStringLiteral()) {
            ReplaceLiterals<StringLiteralAST> replace(currentFile, &changes, string);
            m_literalInfo = replace.apply(m_functionDefinition->function_body);
        } else if (BoolLiteralAST *boolean = m_literal->asBoolLiteral()) {
            ReplaceLiterals<BoolLiteralAST> replace(currentFile, &changes, boolean);
            m_literalInfo = replace.apply(m_functionDefinition->function_body);
        }

        const SeparateDeclaration declaration = findSeparateDeclaration(refactoring);
        if (!declaration.isValid() && needsSeparateDeclaration())
            return;
        appendParameter(functionDeclarator, currentFile, &changes, !declaration.isValid());
        if (declaration.isValid()
                && declaration.file->fileName() == currentFile->fileName()) {
            appendParameter(declaration.declarator, currentFile, &changes, true);
        } else if (declaration.isValid()) {
            Utils::ChangeSet declarationChanges;
            appendParameter(declaration.declarator, declaration.file, &declarationChanges, true);
            // Taken as a save writes it: the plain-text export would turn
            // no-break spaces into blanks on the way back.
            const QString declarationText
                    = TextEditor::TextDocument::fileText(declaration.file->document());
            declaration.file->setChangeSet(declarationChanges);
            // A declaration that could not be changed leaves the definition
            // alone; a definition that could not be changed takes the
            // declaration back, so that both still agree.
            if (!declaration.file->apply())
                return;
            currentFile->setChangeSet(changes);
            if (!currentFile->apply())
                restoreText(declaration.file, declarationText);
            return;
        }
        currentFile->setChangeSet(changes);
        currentFile->apply();
    }

    // Whether the declaration that has to change with the definition, if
    // any, is found.
    bool isApplicable() const
    {
        const CppRefactoringChanges refactoring(snapshot());
        return !needsSeparateDeclaration() || findSeparateDeclaration(refactoring).isValid();
    }

private:
    // A function defined outside its class or namespace, or declared
    // elsewhere: without its declaration changed too, the definition would
    // declare another function.
    bool needsSeparateDeclaration() const
    {
        Function *function = m_functionDefinition->symbol;
        if (!function || !function->name())
            return false;
        return function->name()->asQualifiedNameId() || !declarationFileNames(function).isEmpty();
    }

    // The files of the declarations of the function the current file sees,
    // its includes' among them.
    QStringList declarationFileNames(Function *function) const
    {
        QStringList names;
        const Name *name = function->unqualifiedName();
        for (const LookupItem &item : context().lookup(function->name(),
                                                       function->enclosingScope())) {
            Symbol *symbol = item.declaration();
            if (!symbol || !symbol->asDeclaration() || !symbol->type()->asFunctionType()
                    || !name || !name->match(symbol->unqualifiedName())
                    || !symbol->type().match(function->type())) {
                continue;
            }
            const QString fileName = QString::fromUtf8(symbol->fileName());
            if (!names.contains(fileName))
                names << fileName;
        }
        return names;
    }

    void deduceLiteralTypeName(const Document::Ptr &document)
    {
        Function *function = m_functionDefinition->symbol;
        if (!function)
            return;
        TypeOfExpression typeOfExpression;
        typeOfExpression.init(document, snapshot());
        const QList<LookupItem> items
                = typeOfExpression(m_literal, document, function->enclosingScope());
        if (!items.isEmpty())
            m_typeName = Overview().prettyType(items.first().type());
    }

    SeparateDeclaration findSeparateDeclaration(const CppRefactoringChanges &refactoring) const
    {
        Function *function = m_functionDefinition->symbol;
        if (!function || !function->name())
            return {};
        const Name *unqualified = function->unqualifiedName();
        if (Class *klass = classOfMemberFunction(context(), function))
            return declarationInClass(refactoring, klass, function, unqualified);
        Namespace *ns = namespaceOfFunction(context(), function);
        if (!ns && function->enclosingScope())
            ns = function->enclosingScope()->asNamespace();
        if (ns)
            return declarationInNamespace(refactoring, ns, function, unqualified);
        return {};
    }

    SeparateDeclaration declarationInClass(const CppRefactoringChanges &refactoring, Class *klass,
                                           Function *function, const Name *name) const
    {
        for (int i = 0; i < klass->memberCount(); ++i) {
            Symbol *member = klass->memberAt(i);
            if (!member->name() || !name || !name->match(member->unqualifiedName()))
                continue;
            if (!member->type()->asFunctionType() || member->isFunction()
                    || !member->type().match(function->type())) {
                continue;
            }
            const CppRefactoringFilePtr file
                    = refactoring.file(QString::fromUtf8(klass->fileName()));
            const Document::Ptr document = file->cppDocument();
            if (!document)
                return {};
            return {declaratorAt(document, member, function), file};
        }
        return {};
    }

    // The declaration at the symbol's place in the file's text as it is now.
    // The snapshot may be older than the text (an edit not parsed yet): what
    // stands there must still declare this function alone, or another
    // overload's parameters would change.
    static FunctionDeclaratorAST *declaratorAt(const Document::Ptr &document,
                                               const Symbol *symbol, const Function *function)
    {
        const QList<AST *> path = ASTPath(document)(int(symbol->line()), int(symbol->column()));
        for (AST *node : path) {
            SimpleDeclarationAST *simple = node->asSimpleDeclaration();
            // A class's own declaration has no symbols of its declarators.
            if (!simple || !simple->symbols)
                continue;
            const Symbol *declared = simple->symbols->value;
            if (simple->symbols->next || !declared || !declared->asDeclaration()
                    || !declared->unqualifiedName() || !function->unqualifiedName()
                    || !declared->unqualifiedName()->match(function->unqualifiedName())
                    || !declared->type().match(function->type())) {
                return nullptr;
            }
            return functionDeclaratorOf(simple);
        }
        return nullptr;
    }

    // A declaration earlier in the file itself, else in the paired header,
    // else in another header the file includes: one it sees, or one of its
    // own quoted includes, which the snapshot may not hold yet.
    SeparateDeclaration declarationInNamespace(const CppRefactoringChanges &refactoring,
                                               Namespace *ns, Function *function,
                                               const Name *name) const
    {
        QStringList candidates{fileName(),
                               CppTools::Internal::CppToolsPlugin::correspondingHeaderOrSource(
                                       fileName())};
        QStringList others = declarationFileNames(function);
        if (const Document::Ptr document = semanticInfo().doc) {
            for (const Document::Include &include : document->resolvedIncludes()) {
                if (include.type() == Client::QuotedInclude)
                    others << include.resolvedFileName();
            }
        }
        for (const QString &other : qAsConst(others)) {
            if (!other.isEmpty() && !candidates.contains(other))
                candidates << other;
        }
        for (const QString &candidate : qAsConst(candidates)) {
            const SeparateDeclaration found
                    = declarationInFile(refactoring, candidate, ns, function, name);
            if (found.isValid())
                return found;
        }
        return {};
    }

    SeparateDeclaration declarationInFile(const CppRefactoringChanges &refactoring,
                                          const QString &fileName, Namespace *ns,
                                          Function *function, const Name *name) const
    {
        if (fileName.isEmpty() || !QFileInfo::exists(fileName))
            return {};
        const CppRefactoringFilePtr file = refactoring.file(fileName);
        if (fileName == this->fileName())
            file->setCppDocument(semanticInfo().doc);
        const Document::Ptr document = file->isValid() ? file->cppDocument() : Document::Ptr();
        if (!document)
            return {};
        const LookupContext lookup(document, snapshot());
        for (const LookupItem &candidate : lookup.lookup(name, ns)) {
            Symbol *symbol = candidate.declaration();
            // Another overload keeps its parameters.
            if (!symbol || !symbol->asDeclaration() || !symbol->type()->asFunctionType()
                    || !symbol->type().match(function->type())
                    || QString::fromUtf8(symbol->fileName()) != document->fileName()) {
                continue;
            }
            if (FunctionDeclaratorAST *declarator = declaratorAt(document, symbol, function))
                return {declarator, file};
        }
        return {};
    }

    // Computed once, so that both sides get the same text.
    QString parameterText() const
    {
        QString text = m_typeName;
        if (!m_typeName.endsWith(QLatin1Char('*')))
            text += QLatin1Char(' ');
        return text + QLatin1String("newParameter");
    }

    void appendParameter(FunctionDeclaratorAST *declarator, const CppRefactoringFilePtr &file,
                         Utils::ChangeSet *changes, bool withDefault)
    {
        if (!declarator)
            return;
        if (m_parameterText.isEmpty())
            m_parameterText = parameterText();
        QString text = m_parameterText;
        if (withDefault)
            text += QLatin1String(" = ") + m_literalInfo.second;
        const ParameterDeclarationClauseAST *clause = declarator->parameter_declaration_clause;
        ParameterDeclarationAST *first = clause && clause->parameter_declaration_list
                ? clause->parameter_declaration_list->value : nullptr;
        // "(void)" lists no parameter: the new one takes its place.
        if (first && isLoneVoid(clause, file)) {
            changes->replace(file->startOf(first), file->endOf(first), text);
            return;
        }
        if (first)
            text.prepend(QLatin1String(", "));
        changes->insert(file->startOf(declarator->close_paren_token), text);
    }

    static bool isLoneVoid(const ParameterDeclarationClauseAST *clause,
                           const CppRefactoringFilePtr &file)
    {
        const ParameterDeclarationAST *first = clause->parameter_declaration_list->value;
        if (clause->parameter_declaration_list->next || clause->ellipsis_token
                || first->declarator || first->expression || !first->type_specifier_list
                || first->type_specifier_list->next) {
            return false;
        }
        const SimpleSpecifierAST *specifier = first->type_specifier_list->value
                ? first->type_specifier_list->value->asSimpleSpecifier() : nullptr;
        return specifier && file->tokenAt(specifier->specifier_token).kind == T_VOID;
    }

    static void restoreText(const CppRefactoringFilePtr &file, const QString &text)
    {
        Utils::ChangeSet restore;
        restore.replace(0, file->document()->characterCount() - 1, text);
        file->setChangeSet(restore);
        file->apply();
    }

    ExpressionAST *m_literal;
    FunctionDefinitionAST *m_functionDefinition;
    QString m_typeName;
    QString m_parameterText;
    std::pair<Token, QString> m_literalInfo;
};

// Whether the function's name stands anywhere in the file but before the
// parentheses of a call or a declaration: a pointer taken of it (a connect,
// a callback) would no longer fit where it goes.
bool isNamedOutsideCalls(const CppRefactoringFile &file, Function *function,
                         const LookupContext &context)
{
    const Identifier *id = function->unqualifiedName()
            ? function->unqualifiedName()->identifier() : nullptr;
    TranslationUnit *unit = file.cppDocument() ? file.cppDocument()->translationUnit() : nullptr;
    if (!id || !unit)
        return true;
    // A constructor's name is its class's, and no pointer is taken of it.
    if (Class *klass = classOfMemberFunction(context, function)) {
        if (klass->name() && klass->name()->identifier()
                && klass->name()->identifier()->equalTo(id)) {
            return false;
        }
    }
    for (unsigned i = 0; i + 1 < unit->tokenCount(); ++i) {
        const Token &token = unit->tokenAt(i);
        if (token.kind != T_IDENTIFIER || !token.literal || !token.literal->equalTo(id))
            continue;
        if (unit->tokenAt(i + 1).kind != T_LPAREN)
            return true;
    }
    return false;
}

// Whether the function has an overload with more parameters: the new
// parameter would make the two clash, or calls of them ambiguous.
bool hasLongerOverload(Function *function, const LookupContext &context)
{
    QList<Symbol *> candidates;
    if (Class *klass = classOfMemberFunction(context, function)) {
        for (int i = 0; i < klass->memberCount(); ++i)
            candidates << klass->memberAt(i);
    } else {
        for (const LookupItem &item : context.lookup(function->name(),
                                                     function->enclosingScope())) {
            candidates << item.declaration();
        }
    }
    const Name *name = function->unqualifiedName();
    for (Symbol *candidate : qAsConst(candidates)) {
        if (!candidate || !name || !name->match(candidate->unqualifiedName()))
            continue;
        Function *other = candidate->type()->asFunctionType();
        if (other && other != function && !other->type().match(function->type())
                && other->argumentCount() > function->argumentCount()) {
            return true;
        }
    }
    return false;
}

// A function whose parameters are fixed by the language or its callers
// elsewhere: main, destructors and operators, templates instantiated by
// their uses.
bool hasFixedParameters(Function *function, const LookupContext &context)
{
    const Name *name = function->unqualifiedName();
    if (!name || name->asDestructorNameId() || name->asOperatorNameId()
            || name->asConversionNameId()) {
        return true;
    }
    Scope *scope = function->enclosingScope();
    if (!scope || scope->asTemplate())
        return true;
    if (Class *klass = classOfMemberFunction(context, function)) {
        if (!klass->enclosingScope() || klass->enclosingScope()->asTemplate())
            return true;
    }
    static const Identifier mainName("main", 4);
    const Identifier *id = name->identifier();
    return id && id->equalTo(&mainName) && !function->name()->asQualifiedNameId()
            && scope->asNamespace() && !scope->enclosingScope();
}

// Whether a literal that the replacement would take (one that reads like
// the chosen one) initializes a static or constexpr local: a parameter is
// no constant, and a static would keep the first call's value.
class ConstantInitializers : public ASTVisitor
{
public:
    ConstantInitializers(TranslationUnit *unit, const Token &literal)
        : ASTVisitor(unit), m_literal(literal), m_spell(literal.spell())
    {
    }

    bool found = false;

private:
    using ASTVisitor::visit;

    bool visit(LambdaExpressionAST *) override { return false; }
    bool visit(ClassSpecifierAST *) override { return false; }

    bool visit(SimpleDeclarationAST *ast) override
    {
        bool constant = false;
        for (unsigned i = ast->firstToken(); i < ast->lastToken() && !constant; ++i) {
            const int kind = tokenAt(i).kind;
            // A const local may serve as a template argument or a case label.
            constant = kind == T_STATIC || kind == T_CONSTEXPR || kind == T_THREAD_LOCAL
                    || kind == T_CONST;
            if (kind == T_EQUAL || kind == T_LPAREN || kind == T_LBRACE)
                break;
        }
        if (!constant)
            return true;
        for (unsigned i = ast->firstToken(); i < ast->lastToken() && !found; ++i) {
            const Token &token = tokenAt(i);
            found = token.kind == m_literal.kind && QByteArray(token.spell()) == m_spell;
        }
        return false;
    }

    const Token m_literal;
    const QByteArray m_spell;
};

bool isInside(const AST *node, const QList<AST *> &path)
{
    return node && path.contains(const_cast<AST *>(node));
}

// Whether the function is virtual or overrides one: by its own keywords,
// its declaration's in the class, or a base class's function.
bool isVirtualMember(Function *function, const LookupContext &context)
{
    if (!function)
        return false;
    if (function->isVirtual() || function->isOverride() || function->isFinal()
            || FunctionUtils::isVirtualFunction(function, context)) {
        return true;
    }
    for (const LookupItem &item : context.lookup(function->name(), function->enclosingScope())) {
        Symbol *declaration = item.declaration();
        Function *candidate = declaration ? declaration->type()->asFunctionType() : nullptr;
        if (!candidate || candidate == function || !function->isSignatureEqualTo(candidate))
            continue;
        if (candidate->isVirtual() || candidate->isOverride() || candidate->isFinal()
                || FunctionUtils::isVirtualFunction(candidate, context)) {
            return true;
        }
    }
    return false;
}

} // namespace

void ExtractLiteralAsParameter::match(const CppQuickFixInterface &interface, TextEditor::QuickFixOperations &result)
{
    const QList<AST *> &path = interface.path();
    if (path.size() < 2)
        return;
    ExpressionAST *literal = path.last()->asNumericLiteral();
    if (!literal)
        literal = path.last()->asBoolLiteral();
    if (!literal) {
        StringLiteralAST *string = path.last()->asStringLiteral();
        // Only the first of adjacent pieces would be replaced.
        if (string && string->next)
            return;
        literal = string;
    }
    if (!literal)
        return;
    // A literal from a macro body has no text of its own in the file.
    if (!isSpelledInPlace(interface.currentFile(),
                          interface.currentFile()->tokenAt(literal->firstToken()))) {
        return;
    }

    FunctionDefinitionAST *function = nullptr;
    for (int i = path.size() - 2; i >= 0; --i) {
        if (path.at(i)->asLambdaExpression())
            return;
        // A constant the compiler needs (a case label, a template argument,
        // an array bound, an assertion) cannot be a parameter.
        CaseStatementAST *caseStatement = path.at(i)->asCaseStatement();
        if ((caseStatement && path.at(i + 1) == caseStatement->expression)
                || path.at(i)->asTemplateId() || path.at(i)->asArrayDeclarator()
                || path.at(i)->asStaticAssertDeclaration()) {
            return;
        }
        if ((function = path.at(i)->asFunctionDefinition()))
            break;
    }
    // Only literals of the body are replaced; one in a parameter list or an
    // initializer list would stay where it is.
    if (!function || !isInside(function->function_body, path)
            || isMacroMadeFunction(interface, function)) {
        return;
    }
    DeclaratorAST *declarator = function->declarator;
    if (!declarator || !declarator->postfix_declarator_list
            || !declarator->postfix_declarator_list->value) {
        return;
    }
    if (FunctionDeclaratorAST *first
            = declarator->postfix_declarator_list->value->asFunctionDeclarator()) {
        if (first->parameter_declaration_clause
                && first->parameter_declaration_clause->ellipsis_token) {
            return;
        }
    }
    if (!functionDeclaratorOf(declarator))
        return;
    // A new parameter would leave an override overriding nothing, and the
    // overrides of a virtual function with the old parameters.
    if (isVirtualMember(function->symbol, interface.context()))
        return;
    const CppRefactoringFilePtr file = interface.currentFile();
    ConstantInitializers constants(file->cppDocument()->translationUnit(),
                                   file->tokenAt(literal->firstToken()));
    constants.accept(function->function_body);
    if (constants.found)
        return;
    // A literal in a macro's argument, the chosen one or an equal one that
    // goes with it, may have to stay a literal: it may be stringized, pasted
    // or joined to another ("QStringLiteral").
    Utils::ChangeSet replacements;
    AST *body = function->function_body;
    if (NumericLiteralAST *numeric = literal->asNumericLiteral())
        ReplaceLiterals<NumericLiteralAST>(file, &replacements, numeric).apply(body);
    else if (StringLiteralAST *string = literal->asStringLiteral())
        ReplaceLiterals<StringLiteralAST>(file, &replacements, string).apply(body);
    else if (BoolLiteralAST *boolean = literal->asBoolLiteral())
        ReplaceLiterals<BoolLiteralAST>(file, &replacements, boolean).apply(body);
    for (const Utils::ChangeSet::EditOp &replacement : replacements.operationList()) {
        if (isInMacroArgument(interface, replacement.pos1))
            return;
    }
    Function *symbol = function->symbol;
    if (!symbol || hasFixedParameters(symbol, interface.context())
            || hasLongerOverload(symbol, interface.context())
            || isNamedOutsideCalls(*file, symbol, interface.context())) {
        return;
    }
    const auto operation = QSharedPointer<ExtractLiteralAsParameterOp>::create(
                interface, path.size() - 1, literal, function);
    if (operation->isApplicable())
        result << operation;
}

} // namespace CppEditor::Internal
