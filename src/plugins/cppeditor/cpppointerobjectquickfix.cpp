#include "cpppointerobjectquickfix.h"

#include "cppdeclarationquickfixes.h"
#include "cppquickfixhelpers.h"

#include <cplusplus/ast.h>
#include <cplusplus/astpath.h>
#include <cplusplus/fullyspecifiedtype.h>
#include <cplusplus/literals.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/lookupitem.h>
#include <cplusplus/name.h>
#include <cplusplus/overview.h>
#include <cplusplus/symbol.h>
#include <cplusplus/symbols.h>
#include <cplusplus/token.h>
#include <cplusplus/translationunit.h>
#include <cplusplus/typeofexpression.h>
#include <cplusplus/types.h>
#include <cpptools/cpprefactoringchanges.h>
#include <utils/changeset.h>
#include <utils/orbassert.h>

#include <QCoreApplication>
#include <QTextBlock>
#include <QTextDocument>

using namespace CPlusPlus;
using namespace CppTools;
using TextEditor::QuickFixOperation;
using TextEditor::QuickFixOperations;
using Utils::ChangeSet;

namespace CppEditor::Internal {

namespace {

// The name as written, in one spacing: the printed name loses what the
// code model does not keep, such as a pack expansion ("Tuple<Args &&...>").
// A name a macro writes is printed.
QString namedTypeSpelling(NameAST *name, const CppRefactoringFilePtr &file)
{
    const auto isWord = [](const Token &token) {
        return token.kind == T_IDENTIFIER || token.isKeyword() || token.isLiteral();
    };
    QString text;
    const Token *previous = nullptr;
    for (unsigned index = name->firstToken(); index < name->lastToken(); ++index) {
        const Token &token = file->tokenAt(index);
        if (token.generatedByExpansion)
            return Overview().prettyName(name->name);
        if (previous && isWord(*previous) && isWord(token))
            text += QLatin1Char(' ');
        // A literal's spelling lacks its quotes.
        text += token.isLiteral() ? file->textOf(file->range(index))
                                  : QString::fromUtf8(token.spell());
        if (token.kind == T_COMMA)
            text += QLatin1Char(' ');
        previous = &token;
    }
    return text;
}

// The declared type as "new" takes it: "const unsigned int" gives
// "unsigned int", "static Foo" "Foo". Empty for auto and for types spelled
// otherwise (decltype, a class defined there).
QString typeNameOf(SpecifierListAST *specifiers, const CppRefactoringFilePtr &file)
{
    QStringList words;
    for (SpecifierListAST *it = specifiers; it; it = it->next) {
        SpecifierAST *specifier = it->value;
        if (!specifier)
            continue;
        if (NamedTypeSpecifierAST *named = specifier->asNamedTypeSpecifier()) {
            if (!named->name || !named->name->name)
                return QString();
            words << namedTypeSpelling(named->name, file);
            continue;
        }
        SimpleSpecifierAST *simple = specifier->asSimpleSpecifier();
        if (!simple)
            return QString();
        const Token &token = file->tokenAt(simple->specifier_token);
        switch (token.kind) {
        case T_CONST:
        case T_VOLATILE:
        case T_STATIC:
        case T_CONSTEXPR:
        case T_REGISTER:
        case T_THREAD_LOCAL:
            break;
        case T_AUTO:
            return QString();
        default:
            if (!token.isPrimitiveType() && token.kind != T_SIGNED && token.kind != T_UNSIGNED
                    && token.kind != T_SHORT && token.kind != T_LONG) {
                return QString();
            }
            words << QString::fromLatin1(token.spell());
        }
    }
    return words.join(QLatin1Char(' '));
}

QString typeNameOf(SimpleDeclarationAST *declaration, const CppRefactoringFilePtr &file)
{
    return typeNameOf(declaration->decl_specifier_list, file);
}

// The type a new expression makes, spelled as typeNameOf spells it.
QString newTypeNameOf(NewExpressionAST *newExpression, const CppRefactoringFilePtr &file)
{
    if (NewTypeIdAST *typeId = newExpression->new_type_id)
        return typeId->ptr_operator_list ? QString() : typeNameOf(typeId->type_specifier_list, file);
    TypeIdAST *typeId = newExpression->type_id ? newExpression->type_id->asTypeId() : nullptr;
    if (!typeId || (typeId->declarator && typeId->declarator->ptr_operator_list))
        return QString();
    return typeNameOf(typeId->type_specifier_list, file);
}

// The node around a use's expression, which is given in "operand"; none
// for the declaration's own name. Only that node may read the variable
// through "*", "->" or "&": further out they belong to other operands.
AST *useParent(const QList<AST *> &path, AST **operand)
{
    *operand = nullptr;
    const int n = path.size();
    if (n < 2 || path.at(n - 2)->asDeclaratorId())
        return nullptr;
    int i = n - 2;
    if (!path.at(i)->asIdExpression())
        i = n - 1;
    *operand = path.at(i);
    return i > 0 ? path.at(i - 1) : nullptr;
}

// A postfix operator binds tighter than the "*" or "&" put in front.
bool isPostfixBase(AST *parent, AST *operand)
{
    if (!parent)
        return false;
    if (CallAST *call = parent->asCall())
        return call->base_expression == operand;
    if (ArrayAccessAST *access = parent->asArrayAccess())
        return access->base_expression == operand;
    if (PostIncrDecrAST *incrDecr = parent->asPostIncrDecr())
        return incrDecr->base_expression == operand;
    if (MemberAccessAST *memberAccess = parent->asMemberAccess())
        return memberAccess->base_expression == operand;
    return false;
}

// Whether a macro body put any of the node's tokens there: its operators
// are not in the file, and what the body does around an argument is not seen.
bool hasGeneratedToken(const CppRefactoringFile &file, AST *ast)
{
    for (unsigned token = ast->firstToken(); token < ast->lastToken(); ++token) {
        if (file.tokenAt(token).generatedByExpansion)
            return true;
    }
    return false;
}

bool isAssignment(int kind)
{
    switch (kind) {
    case T_EQUAL:
    case T_AMPER_EQUAL:
    case T_CARET_EQUAL:
    case T_SLASH_EQUAL:
    case T_GREATER_GREATER_EQUAL:
    case T_LESS_LESS_EQUAL:
    case T_MINUS_EQUAL:
    case T_PERCENT_EQUAL:
    case T_PIPE_EQUAL:
    case T_PLUS_EQUAL:
    case T_STAR_EQUAL:
        return true;
    default:
        return false;
    }
}

// Whether a use takes the pointer's own address or changes the pointer
// itself ("p = q", "++p"): neither has a counterpart once it is an object.
bool pointerItselfUsed(const CppQuickFixInterface &interface, Symbol *symbol)
{
    const Document::Ptr document = interface.semanticInfo().doc;
    if (!document || !document->translationUnit())
        return false;
    TranslationUnit *unit = document->translationUnit();
    ASTPath astPath(document);
    for (const SemanticInfo::Use &use : interface.semanticInfo().localUses.value(symbol)) {
        AST *operand = nullptr;
        AST *parent = useParent(astPath(use.line, use.column), &operand);
        if (!parent)
            continue;
        if (UnaryExpressionAST *unary = parent->asUnaryExpression()) {
            const int kind = unary->expression == operand ? unit->tokenKind(unary->unary_op_token)
                                                          : T_EOF_SYMBOL;
            if (kind == T_AMPER || kind == T_PLUS_PLUS || kind == T_MINUS_MINUS)
                return true;
        } else if (PostIncrDecrAST *incrDecr = parent->asPostIncrDecr()) {
            if (incrDecr->base_expression == operand)
                return true;
        } else if (BinaryExpressionAST *binary = parent->asBinaryExpression()) {
            if (binary->left_expression == operand
                    && isAssignment(unit->tokenKind(binary->operator_token))) {
                return true;
            }
        }
    }
    return false;
}

// Whether a unary "&" in front takes the address of the whole expression.
bool isPostfixOrPrimary(ExpressionAST *expression)
{
    return expression->asIdExpression() || expression->asCall() || expression->asMemberAccess()
            || expression->asArrayAccess() || expression->asNestedExpression();
}

// The reference the called function returns; known: whether its return type
// could be followed to its end. The call's own type comes without the
// reference: ask the function.
const ReferenceType *returnedReference(CallAST *call, const CppQuickFixInterface &interface,
                                       bool *known)
{
    *known = false;
    if (!call->base_expression)
        return nullptr;
    const CppRefactoringFilePtr file = interface.currentFile();
    TypeOfExpression typeOfExpression;
    typeOfExpression.init(interface.semanticInfo().doc, interface.snapshot(),
                          interface.context().bindings());
    const QList<LookupItem> items
            = typeOfExpression(file->textOf(call->base_expression).toUtf8(),
                               file->scopeAt(call->firstToken()), TypeOfExpression::Preprocess);
    Symbol *declaration = items.isEmpty() ? nullptr : items.first().declaration();
    if (Template *templ = declaration ? declaration->asTemplate() : nullptr)
        declaration = templ->declaration();
    Function *function = declaration ? declaration->type()->asFunctionType() : nullptr;
    return function ? AssignToLocalVariable::returnedReference(function, interface.context(), known)
                    : nullptr;
}

// Whether "&" in front of a reference's initializer gives the address of
// the object the reference is bound to: a name, "*p", "a[i]", "s.m", or a
// call that returns an lvalue reference. A reference to a non-const object
// binds nothing else.
bool denotesObject(ExpressionAST *expression, const CppQuickFixInterface &interface,
                   bool bindsOnlyLvalues)
{
    if (bindsOnlyLvalues && isPostfixOrPrimary(expression))
        return true;
    if (NestedExpressionAST *nested = expression->asNestedExpression())
        return nested->expression && denotesObject(nested->expression, interface, false);
    if (expression->asIdExpression() || expression->asArrayAccess()
            || expression->asMemberAccess()) {
        return true;
    }
    const CppRefactoringFilePtr file = interface.currentFile();
    if (UnaryExpressionAST *unary = expression->asUnaryExpression())
        return file->tokenAt(unary->unary_op_token).kind == T_STAR;
    CallAST *call = expression->asCall();
    if (!call)
        return false;
    bool known = false;
    const ReferenceType *reference = returnedReference(call, interface, &known);
    return reference && !reference->isRvalueReference();
}

// Whether the declared reference binds only lvalues: "Foo &r", not
// "const Foo &r" nor "Foo &&r", which may hold a temporary. A typedef may
// hide a const.
bool bindsOnlyLvalues(Symbol *symbol, const LookupContext &context)
{
    const ReferenceType *reference = symbol->type()->asReferenceType();
    if (!reference || reference->isRvalueReference())
        return false;
    const FullySpecifiedType element = reference->elementType();
    if (element.isConst() || element.isVolatile() || !element.type())
        return false;
    const NamedType *named = element->asNamedType();
    if (!named)
        return true;
    const QList<LookupItem> items = context.lookup(named->name(), symbol->enclosingScope());
    for (const LookupItem &item : items) {
        Symbol *declaration = item.declaration();
        if (Template *templ = declaration ? declaration->asTemplate() : nullptr)
            declaration = templ->declaration();
        if (!declaration || !(declaration->isClass() || declaration->isEnum()
                              || declaration->isForwardClassDeclaration())) {
            return false;
        }
    }
    return !items.isEmpty();
}

// Whether an object-like macro hides a use from the rewrite: a use its
// body writes, or a delete from its body, which would free the stack object.
bool macroHidesUse(const CppQuickFixInterface &interface, Symbol *symbol,
                   FunctionDefinitionAST *function)
{
    const Document::Ptr document = interface.semanticInfo().doc;
    if (!document || !document->translationUnit())
        return false;
    TranslationUnit *unit = document->translationUnit();
    const Identifier *id = symbol->name() ? symbol->name()->identifier() : nullptr;
    for (unsigned token = function->firstToken(); token < function->lastToken(); ++token) {
        const Token &tk = unit->tokenAt(token);
        if (tk.generatedByExpansion && tk.kind == T_IDENTIFIER && id && tk.literal == id) {
            return true;
        }
    }
    const CppRefactoringFilePtr file = interface.currentFile();
    ASTPath astPath(document);
    for (const SemanticInfo::Use &use : interface.semanticInfo().localUses.value(symbol)) {
        AST *operand = nullptr;
        AST *parent = useParent(astPath(use.line, use.column), &operand);
        DeleteExpressionAST *deleteAST = parent ? parent->asDeleteExpression() : nullptr;
        if (deleteAST && hasGeneratedToken(*file, deleteAST))
            return true;
    }
    return false;
}

// Whether a lambda captures the variable by copy, "[f]": a lambda that
// copied the object has no counterpart capturing the pointer.
bool capturedByCopy(const CppQuickFixInterface &interface, Symbol *symbol)
{
    const Document::Ptr document = interface.semanticInfo().doc;
    if (!document)
        return false;
    ASTPath astPath(document);
    for (const SemanticInfo::Use &use : interface.semanticInfo().localUses.value(symbol)) {
        AST *operand = nullptr;
        AST *parent = useParent(astPath(use.line, use.column), &operand);
        CaptureAST *capture = parent ? parent->asCapture() : nullptr;
        if (capture && !capture->amp_token && !capture->initializer)
            return true;
    }
    return false;
}

class ConvertFromAndToPointerOp : public CppQuickFixOperation
{
public:
    enum Mode { FromPointer, FromVariable, FromReference };

    ConvertFromAndToPointerOp(const CppQuickFixInterface &interface, int priority, Mode mode,
                              bool isAutoDeclaration,
                              SimpleDeclarationAST *simpleDeclaration,
                              DeclaratorAST *declaratorAST, SimpleNameAST *identifierAST,
                              Symbol *symbol, bool bindsOnlyLvalues)
        : CppQuickFixOperation(interface, priority)
        , m_mode(mode)
        , m_bindsOnlyLvalues(bindsOnlyLvalues)
        , m_isAutoDeclaration(isAutoDeclaration)
        , m_simpleDeclaration(simpleDeclaration)
        , m_declaratorAST(declaratorAST)
        , m_identifierAST(identifierAST)
        , m_symbol(symbol)
        , m_refactoring(snapshot())
        , m_file(m_refactoring.file(fileName()))
        , m_document(interface.semanticInfo().doc)
    {
        // The nodes kept here belong to the request's tree.
        if (m_document)
            m_file->setCppDocument(m_document);
        setDescription(mode == FromPointer
                       ? QCoreApplication::translate("TextEditor::QuickFixFactory",
                                                     "Convert to Stack Variable")
                       : QCoreApplication::translate("TextEditor::QuickFixFactory",
                                                     "Convert to Pointer"));
    }

    // Whether every use can be rewritten; the edits are dropped.
    bool canRewrite()
    {
        ChangeSet changes;
        record(changes);
        return !m_macroHidesUse;
    }

    void perform() override
    {
        ChangeSet changes;
        record(changes);
        m_file->setChangeSet(changes);
        m_file->apply();
    }

private:
    void record(ChangeSet &changes)
    {
        switch (m_mode) {
        case FromPointer:
            dropPointerStar(changes);
            rewriteAsObject(changes);
            break;
        case FromVariable:
            rewriteAsPointer(changes);
            break;
        case FromReference:
            dropReferenceAmpersand(changes);
            rewriteAsPointer(changes);
            break;
        }
    }

    void removeCharacterAt(int pos, ChangeSet &changes)
    {
        changes.remove(pos, pos + 1);
    }

    void dropPointerStar(ChangeSet &changes)
    {
        if (!m_declaratorAST->ptr_operator_list)
            return;
        PointerAST *ptrAST = m_declaratorAST->ptr_operator_list->value->asPointer();
        ORB_ASSERT(ptrAST, return);
        removeCharacterAt(m_file->startOf(ptrAST->star_token), changes);
    }

    void dropReferenceAmpersand(ChangeSet &changes)
    {
        ReferenceAST *refAST = m_declaratorAST->ptr_operator_list
                ? m_declaratorAST->ptr_operator_list->value->asReference() : nullptr;
        ORB_ASSERT(refAST, return);
        removeCharacterAt(m_file->startOf(refAST->reference_token), changes);
    }

    void rewriteAsObject(ChangeSet &changes)
    {
        if (m_declaratorAST->initializer) {
            if (NewExpressionAST *newExpression = m_declaratorAST->initializer->asNewExpression()) {
                if (m_isAutoDeclaration) {
                    if (!newExpression->new_initializer)
                        changes.insert(m_file->endOf(newExpression), QLatin1String("()"));
                    changes.remove(m_file->startOf(newExpression->new_token),
                                   m_file->startOf(newTypeOf(newExpression)));
                } else {
                    dropNewExpression(newExpression, changes);
                }
            }
        }

        for (const QList<AST *> &path : usePaths()) {
            AST *idAST = path.last();
            AST *operand = nullptr;
            AST *parent = useParent(path, &operand);
            // The declaration itself.
            if (!operand)
                continue;
            // "[&p]" refers to the object as it did to the pointer.
            if (CaptureAST *capture = parent ? parent->asCapture() : nullptr) {
                if (capture->amp_token)
                    continue;
            }
            // An operator from a macro body stays as it is: "(&p)" gives it
            // what the pointer gave.
            const bool fromMacro = parent && hasGeneratedToken(*m_file, parent);
            if (MemberAccessAST *memberAccess = parent ? parent->asMemberAccess() : nullptr) {
                if (memberAccess->base_expression == operand && !fromMacro
                        && m_file->tokenAt(memberAccess->access_token).kind == T_ARROW) {
                    const int pos = m_file->startOf(memberAccess->access_token);
                    changes.replace(pos, pos + 2, QLatin1String("."));
                    continue;
                }
            }
            if (DeleteExpressionAST *deleteAST = parent ? parent->asDeleteExpression() : nullptr) {
                if (deleteAST->expression == operand) {
                    commentOutDelete(deleteAST, changes);
                    continue;
                }
            }
            if (UnaryExpressionAST *unary = parent ? parent->asUnaryExpression() : nullptr) {
                if (unary->expression == operand && !fromMacro
                        && m_file->tokenAt(unary->unary_op_token).kind == T_STAR) {
                    removeCharacterAt(m_file->startOf(unary->unary_op_token), changes);
                    continue;
                }
            }
            // What a function-like macro does with its argument is not seen:
            // it may delete it.
            if (isInMacroArgument(*this, m_file->startOf(idAST))) {
                m_macroHidesUse = true;
                continue;
            }
            if (fromMacro || isPostfixBase(parent, operand)) {
                changes.insert(m_file->startOf(idAST), QLatin1String("(&"));
                changes.insert(m_file->endOf(idAST->firstToken()), QLatin1String(")"));
            } else {
                changes.insert(m_file->startOf(idAST), QLatin1String("&"));
            }
        }
    }

    // The path to every local use of the variable, its own name included;
    // each has the use's name node and something around it.
    QList<QList<AST *>> usePaths() const
    {
        QList<QList<AST *>> paths;
        ASTPath astPath(m_document);
        const QList<SemanticInfo::Use> uses = semanticInfo().localUses.value(m_symbol);
        for (const SemanticInfo::Use &use : uses) {
            const QList<AST *> path = astPath(use.line, use.column);
            if (path.size() >= 2)
                paths << path;
        }
        return paths;
    }

    static AST *newTypeOf(NewExpressionAST *newExpression)
    {
        if (newExpression->new_type_id)
            return newExpression->new_type_id;
        return newExpression->type_id;
    }

    // "// " in front of the delete; a block comment when more code follows
    // it on its line, which a line comment would swallow.
    void commentOutDelete(DeleteExpressionAST *deleteAST, ChangeSet &changes)
    {
        const int start = m_file->startOf(deleteAST->delete_token);
        int end = m_file->endOf(deleteAST);
        const unsigned next = deleteAST->lastToken();
        if (m_file->tokenAt(next).kind == T_SEMICOLON)
            end = m_file->endOf(next);
        const QTextBlock block = m_file->document()->findBlock(end);
        const QString rest = block.text().mid(end - block.position()).trimmed();
        if (rest.isEmpty() || rest.startsWith(QLatin1String("//"))) {
            changes.insert(start, QLatin1String("// "));
        } else {
            changes.insert(start, QLatin1String("/* "));
            changes.insert(end, QLatin1String(" */"));
        }
    }

    void dropNewExpression(NewExpressionAST *newExpression, ChangeSet &changes)
    {
        ExpressionListParenAST *parenInit = newExpression->new_initializer
                ? newExpression->new_initializer->asExpressionListParen() : nullptr;
        if (parenInit && parenInit->expression_list) {
            // The arguments stay a direct initialisation, "Foo p(x, y);": a
            // copy from "= x" would not take an explicit constructor.
            changes.remove(m_file->endOf(m_identifierAST->firstToken()),
                           m_file->startOf(parenInit->open_paren_token));
            ExpressionAST *argument = parenInit->expression_list->value;
            if (!parenInit->expression_list->next && argument && mayReadAsDeclaration(argument)) {
                changes.insert(m_file->startOf(argument), QLatin1String("("));
                changes.insert(m_file->endOf(argument), QLatin1String(")"));
            }
            return;
        }
        BracedInitializerAST *bracedInit = newExpression->new_initializer
                ? newExpression->new_initializer->asBracedInitializer() : nullptr;
        if (bracedInit && bracedInit->expression_list) {
            // Dropping the braces would lose the arguments: "Foo p{x};".
            changes.remove(m_file->endOf(m_identifierAST->firstToken()),
                           m_file->startOf(bracedInit));
            return;
        }
        changes.remove(m_file->endOf(m_identifierAST->firstToken()),
                       m_file->startOf(newExpression->lastToken()));
        // "new T()" and "new T{}" value-initialise; a plain declaration
        // would leave a scalar or an aggregate's members unset.
        if (parenInit || bracedInit)
            changes.insert(m_file->endOf(m_identifierAST->firstToken()), QLatin1String("{}"));
    }

    // "Foo p(Bar());" would declare a function: a lone argument that may
    // make a temporary of a type needs parentheses of its own.
    bool mayReadAsDeclaration(ExpressionAST *argument) const
    {
        if (argument->asTypeConstructorCall())
            return true;
        CallAST *call = argument->asCall();
        if (!call || !call->base_expression || !call->base_expression->asIdExpression())
            return false;
        TypeOfExpression typeOfExpression;
        typeOfExpression.init(m_document, snapshot());
        const QList<LookupItem> items
                = typeOfExpression(m_file->textOf(call->base_expression).toUtf8(),
                                   m_file->scopeAt(call->firstToken()),
                                   TypeOfExpression::Preprocess);
        const Symbol *declaration = items.isEmpty() ? nullptr : items.first().declaration();
        return !declaration || declaration->isClass() || declaration->isTypedef()
                || declaration->isForwardClassDeclaration() || declaration->isTemplate();
    }

    QString declaredTypeName() const { return typeNameOf(m_simpleDeclaration, m_file); }

    void addNewExpression(ExpressionAST *call, ChangeSet &changes)
    {
        const QString typeName = declaredTypeName();
        if (typeName.isEmpty()) {
            changes.insert(m_file->startOf(call), QLatin1String("new "));
        } else {
            changes.insert(m_file->startOf(call), QLatin1String("new ") + typeName
                           + QLatin1Char('('));
            changes.insert(m_file->startOf(call->lastToken()), QLatin1String(")"));
        }
    }

    void addNewExpression(ExpressionListParenAST *list, ChangeSet &changes)
    {
        const QString typeName = declaredTypeName();
        if (!typeName.isEmpty())
            changes.insert(m_file->startOf(list), QLatin1String(" = new ") + typeName);
    }

    void rewriteAsPointer(ChangeSet &changes)
    {
        if (ExpressionAST *initializer = m_declaratorAST->initializer) {
            // A reference's object is the one it names; a variable's is a
            // copy of it.
            IdExpressionAST *idExpression = initializer->asIdExpression();
            if (m_mode == FromReference && denotesObject(initializer, *this, m_bindsOnlyLvalues))
                changes.insert(m_file->startOf(initializer), QLatin1String("&"));
            else if (idExpression)
                addNewExpression(idExpression, changes);
            else if (CallAST *call = initializer->asCall())
                addNewExpression(call, changes);
            else if (ExpressionListParenAST *list = initializer->asExpressionListParen())
                addNewExpression(list, changes);
        } else if (m_mode == FromVariable) {
            changes.insert(m_file->endOf(m_identifierAST),
                           QLatin1String(" = new ") + declaredTypeName());
        }

        for (const QList<AST *> &path : usePaths()) {
            AST *idAST = path.last();
            AST *operand = nullptr;
            AST *parent = useParent(path, &operand);
            if (!operand) {
                if (!m_isAutoDeclaration)
                    changes.insert(m_file->startOf(idAST), QLatin1String("*"));
                continue;
            }
            // "[&f]" becomes "[f]": the copied pointer points to the same object.
            if (CaptureAST *capture = parent ? parent->asCapture() : nullptr) {
                if (capture->amp_token)
                    removeCharacterAt(m_file->startOf(capture->amp_token), changes);
                continue;
            }
            // As above: "(*f)" gives a macro body's operator the object.
            const bool fromMacro = parent && hasGeneratedToken(*m_file, parent);
            if (MemberAccessAST *memberAccess = parent ? parent->asMemberAccess() : nullptr) {
                if (memberAccess->base_expression == operand && !fromMacro
                        && m_file->tokenAt(memberAccess->access_token).kind == T_DOT) {
                    const int pos = m_file->startOf(memberAccess->access_token);
                    changes.replace(pos, pos + 1, QLatin1String("->"));
                    continue;
                }
            }
            if (UnaryExpressionAST *unary = parent ? parent->asUnaryExpression() : nullptr) {
                if (unary->expression == operand && !fromMacro
                        && m_file->tokenAt(unary->unary_op_token).kind == T_AMPER) {
                    removeCharacterAt(m_file->startOf(unary->unary_op_token), changes);
                    continue;
                }
            }
            // "(*f)" is the object whatever a macro does with its argument.
            if (fromMacro || isPostfixBase(parent, operand)
                    || isInMacroArgument(*this, m_file->startOf(idAST))) {
                changes.insert(m_file->startOf(idAST), QLatin1String("(*"));
                changes.insert(m_file->endOf(idAST->firstToken()), QLatin1String(")"));
            } else {
                changes.insert(m_file->startOf(idAST), QLatin1String("*"));
            }
        }
    }

    const Mode m_mode;
    const bool m_bindsOnlyLvalues;
    const bool m_isAutoDeclaration;
    SimpleDeclarationAST *const m_simpleDeclaration;
    DeclaratorAST *const m_declaratorAST;
    SimpleNameAST *const m_identifierAST;
    Symbol *const m_symbol;
    const CppRefactoringChanges m_refactoring;
    const CppRefactoringFilePtr m_file;
    const Document::Ptr m_document;
    bool m_macroHidesUse = false;
};

} // namespace

void ConvertFromAndToPointer::match(const CppQuickFixInterface &interface,
                                    QuickFixOperations &result)
{
    const QList<AST *> &path = interface.path();
    if (path.size() < 2)
        return;
    SimpleNameAST *identifier = path.last()->asSimpleName();
    if (!identifier)
        return;

    SimpleDeclarationAST *simpleDeclaration = nullptr;
    DeclaratorAST *declarator = nullptr;
    FunctionDefinitionAST *function = nullptr;
    bool isClassLocal = false;
    for (int i = path.size() - 2; i >= 0; --i) {
        AST *ast = path.at(i);
        if (!declarator && (declarator = ast->asDeclarator()))
            continue;
        if (!simpleDeclaration && (simpleDeclaration = ast->asSimpleDeclaration()))
            continue;
        if (declarator && simpleDeclaration) {
            if (ast->asClassSpecifier()) {
                isClassLocal = true;
            } else if (ast->asFunctionDefinition() && !isClassLocal) {
                function = ast->asFunctionDefinition();
                break;
            }
        }
    }
    if (!function || !simpleDeclaration || !declarator)
        return;
    // A declaration a macro writes or takes as argument has no text of its
    // own to rewrite.
    if (interface.currentFile()->tokenAt(identifier->identifier_token).fromExpansion)
        return;
    // An array, or "Foo f(x)" read as a function declaration, is no single
    // object to point to.
    if (declarator->postfix_declarator_list)
        return;

    Symbol *symbol = nullptr;
    for (List<Symbol *> *lst = simpleDeclaration->symbols; lst; lst = lst->next) {
        if (lst->value && lst->value->name() == identifier->name) {
            symbol = lst->value;
            break;
        }
    }
    if (!symbol)
        return;

    // An array from new[] has no single stack object to become.
    if (NewExpressionAST *newExpression = declarator->initializer
            ? declarator->initializer->asNewExpression() : nullptr) {
        if (newExpression->new_type_id && newExpression->new_type_id->new_array_declarator_list)
            return;
    }

    ConvertFromAndToPointerOp::Mode mode = ConvertFromAndToPointerOp::FromVariable;
    bool isAutoDeclaration = false;
    if (symbol->storage() == Symbol::Auto) {
        if (!declarator->initializer)
            return;
        const CppRefactoringFilePtr file = interface.currentFile();
        TypeOfExpression typeOfExpression;
        typeOfExpression.init(interface.semanticInfo().doc, interface.snapshot());
        typeOfExpression.setExpandTemplates(true);
        Scope *scope = file->scopeAt(declarator->firstToken());
        const QList<LookupItem> types
                = typeOfExpression(file->textOf(declarator->initializer).toUtf8(), scope,
                                   TypeOfExpression::Preprocess);
        if (!types.isEmpty() && types.first().type().type()
                && types.first().type()->isPointerType())
            mode = ConvertFromAndToPointerOp::FromPointer;
        isAutoDeclaration = true;
        // "new" goes before the call: that makes an object of a type, but
        // nothing of a function's result.
        CallAST *call = declarator->initializer->asCall();
        if (mode == ConvertFromAndToPointerOp::FromVariable && call && call->base_expression) {
            const QList<LookupItem> called
                    = typeOfExpression(file->textOf(call->base_expression).toUtf8(), scope,
                                       TypeOfExpression::Preprocess);
            Symbol *declaration = called.isEmpty() ? nullptr : called.first().declaration();
            if (!declaration || !(declaration->isClass() || declaration->isTypedef()
                                  || declaration->isForwardClassDeclaration())) {
                return;
            }
        }
    } else if (declarator->ptr_operator_list) {
        if (declarator->ptr_operator_list->next)
            return;
        PtrOperatorAST *op = declarator->ptr_operator_list->value;
        if (op && op->asPointer())
            mode = ConvertFromAndToPointerOp::FromPointer;
        else if (op && op->asReference())
            mode = ConvertFromAndToPointerOp::FromReference;
    }

    // A pointer that holds no new object has no object to become: its
    // initializer (nullptr, another's address) would initialize the object.
    ExpressionAST *initializer = declarator->initializer;
    if (mode == ConvertFromAndToPointerOp::FromPointer && initializer
            && !initializer->asNewExpression()) {
        return;
    }
    // The object becomes one of the type the pointer was declared with: an
    // object of a derived type would silently become a base one.
    if (mode == ConvertFromAndToPointerOp::FromPointer && initializer && !isAutoDeclaration) {
        const QString declared = typeNameOf(simpleDeclaration, interface.currentFile());
        if (declared.isEmpty()
                || declared != newTypeNameOf(initializer->asNewExpression(),
                                             interface.currentFile())) {
            return;
        }
    }
    // The object's initializer is rewritten only when it names an object,
    // calls something or lists constructor arguments; any other one, such
    // as a number, would initialize the pointer.
    if (mode == ConvertFromAndToPointerOp::FromVariable && initializer
            && !initializer->asIdExpression() && !initializer->asCall()
            && !initializer->asExpressionListParen()) {
        return;
    }
    // The copy a name or call initializes is made with "new" and the type's
    // name, and so is the object of a variable without initializer, which
    // must not become a pointer to nothing; an auto variable is given none.
    if (mode == ConvertFromAndToPointerOp::FromVariable && !isAutoDeclaration
            && typeNameOf(simpleDeclaration, interface.currentFile()).isEmpty()) {
        return;
    }
    if (mode == ConvertFromAndToPointerOp::FromVariable && isAutoDeclaration
            && !initializer->asCall()) {
        return;
    }

    // A reference becomes a pointer to the object it is bound to; only a
    // call's temporary, bound to a const reference, is copied with "new". A
    // call whose result may be a reference is neither.
    const bool lvaluesOnly = mode == ConvertFromAndToPointerOp::FromReference
            && bindsOnlyLvalues(symbol, interface.context());
    if (mode == ConvertFromAndToPointerOp::FromReference && initializer
            && !denotesObject(initializer, interface, lvaluesOnly)) {
        CallAST *call = initializer->asCall();
        if (!call || typeNameOf(simpleDeclaration, interface.currentFile()).isEmpty())
            return;
        bool known = false;
        if (returnedReference(call, interface, &known) || !known)
            return;
    }

    if (mode == ConvertFromAndToPointerOp::FromPointer && pointerItselfUsed(interface, symbol))
        return;
    if (mode != ConvertFromAndToPointerOp::FromPointer && capturedByCopy(interface, symbol))
        return;
    if (macroHidesUse(interface, symbol, function))
        return;

    const int priority = path.size() - 1;
    const QSharedPointer<ConvertFromAndToPointerOp> operation(new ConvertFromAndToPointerOp(
            interface, priority, mode, isAutoDeclaration, simpleDeclaration, declarator,
            identifier, symbol, lvaluesOnly));
    if (operation->canRewrite())
        result.append(operation);
}

} // namespace CppEditor::Internal
