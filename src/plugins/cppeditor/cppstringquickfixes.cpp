/*
 * Offers and performs edits on the string or character literal under the cursor: wrapping it in a
 * Qt type or a translation call, switching its quotes, making it an Objective-C literal, and
 * escaping or unescaping its bytes. Most match() methods classify the innermost syntax node with
 * analyzeLiteral; wrapping and translating then ask LiteralPlace which kinds of value the
 * surrounding code accepts, as a set of Fit bits. What passes is queued as an operation that holds
 * the literal's syntax node. Its perform() later turns that node into text positions, collects the
 * edits in one change set and applies them together at the end, so bailing out earlier leaves the
 * file as it was.
 */
#include "cppstringquickfixes.h"

#include "cppeditordocument.h"
#include "cppeditorwidget.h"
#include "cppquickfixhelpers.h"

#include <cplusplus/ast.h>
#include <cplusplus/astpath.h>
#include <cplusplus/classornamespace.h>
#include <cplusplus/literals.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/lookupitem.h>
#include <cplusplus/names.h>
#include <cplusplus/overview.h>
#include <cplusplus/symbol.h>
#include <cplusplus/symbols.h>
#include <cplusplus/token.h>
#include <cplusplus/typeofexpression.h>
#include <cplusplus/types.h>
#include <cpptools/cpprefactoringchanges.h>
#include <utils/changeset.h>
#include <utils/orbassert.h>

#include <QCoreApplication>
#include <QStringList>
#include <QTextDocument>

using namespace CPlusPlus;
using namespace CppTools;

namespace CppEditor::Internal {

namespace {

using Type = WrapStringLiteral::Type;

bool isQtStringLiteral(const QByteArray &id)
{
    return id == "QLatin1String" || id == "QLatin1Literal" || id == "QStringLiteral";
}

bool isQtStringTranslation(const QByteArray &id)
{
    return id == "tr" || id == "trUtf8" || id == "translate" || id == "QT_TRANSLATE_NOOP";
}

// Bytes the literal may keep as they are.
bool isPrintableAscii(uchar c)
{
    // The accepted range is 0x20 to 0x7e. Control characters such as a tab, DEL, and the bytes of
    // a multi-byte UTF-8 character all fall outside it and count as needing an escape.
    return c >= 0x20 && c < 0x7f;
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A literal that a macro expansion put there has no text of its own to edit.
bool isWritten(const CppRefactoringFile &file, const AST *node)
{
    // lastToken() is one past the node's end, so the final token is last - 1. The test for zero
    // comes first because the index is unsigned and would wrap around.
    const unsigned last = node->lastToken();
    return last > 0 && !file.tokenAt(node->firstToken()).generatedByExpansion
            && !file.tokenAt(last - 1).generatedByExpansion;
}

// The token is written as one piece in the given quotes, without prefix,
// suffix or raw delimiters (an Objective-C "@" aside), and its text between
// the quotes is its content. Only then do the quote and content edits land
// where they belong.
bool isPlainlyQuoted(const CppRefactoringFile &file, unsigned token, QChar quote)
{
    // An L"x" fails on its first character and "x"_s on its last, while @"x" loses its "@" and
    // passes. Comparing the inner text with the token's spelling rejects whatever else makes the
    // source differ from the content.
    QString text = file.textOf(file.range(token));
    if (text.startsWith(QLatin1Char('@')))
        text.remove(0, 1);
    // The length test keeps a lone quote from being taken for both the opening and the closing
    // one.
    return text.size() >= 2 && text.front() == quote && text.back() == quote
            && text.mid(1, text.size() - 2) == QString::fromUtf8(file.tokenAt(token).spell());
}

// Serves for literals, where it gives the text between the quotes with its escapes still
// unresolved, and for identifiers, where it gives the name.
QByteArray contentOf(const CppRefactoringFile &file, unsigned token)
{
    return QByteArray(file.tokenAt(token).spell());
}

// Adjacent literals such as "a" "b" form one node whose pieces are chained through next. A
// character literal is not a string node and so counts as a single piece.
bool isSinglePiece(ExpressionAST *literal)
{
    StringLiteralAST *string = literal->asStringLiteral();
    return !string || !string->next;
}

// Start of a literal's text after the opening quote.
int contentStart(const CppRefactoringFile &file, unsigned token)
{
    const int start = file.startOf(token);
    // For @"ab" at position 10 the content starts at 12, for "ab" at 11. A prefix such as L is not
    // accounted for, so the token has to be plainly quoted.
    return file.charAt(start) == QLatin1Char('@') ? start + 2 : start + 1;
}

// The innermost node as a literal and its kind; with the name asked for,
// the simple name of the function it is passed to, and that call.
ExpressionAST *analyzeLiteral(const QList<AST *> &path, const CppRefactoringFile &file,
                              Type *type, QByteArray *enclosingFunction = nullptr,
                              CallAST **enclosingFunctionCall = nullptr)
{
    *type = WrapStringLiteral::TypeNone;
    // The outputs are reset before the first early return, so a caller that passes them in reads
    // an empty name and a null call unless the lookup below succeeds.
    if (enclosingFunction)
        enclosingFunction->clear();
    if (enclosingFunctionCall)
        *enclosingFunctionCall = nullptr;
    if (path.isEmpty())
        return nullptr;

    // The path runs from the outermost node to the innermost, so the last entry is what the cursor
    // is on and the entry before it is the parent.
    ExpressionAST *literal = path.last()->asExpression();
    if (!literal)
        return nullptr;
    if (StringLiteralAST *string = literal->asStringLiteral()) {
        *type = file.charAt(file.startOf(string)) == QLatin1Char('@')
                ? WrapStringLiteral::TypeObjCString : WrapStringLiteral::TypeString;
    } else if (NumericLiteralAST *numeric = literal->asNumericLiteral()) {
        // The syntax tree uses one node type for numbers and character literals. The token kind
        // separates them: 'a' becomes TypeChar, 42 stays TypeNone.
        if (file.tokenAt(numeric->literal_token).kind == T_CHAR_LITERAL)
            *type = WrapStringLiteral::TypeChar;
    }
    if (*type == WrapStringLiteral::TypeNone || !isWritten(file, literal)) {
        *type = WrapStringLiteral::TypeNone;
        // An expression that is no editable literal is still returned, with TypeNone. Callers
        // therefore have to test the type and not just the pointer.
        return literal;
    }

    if (enclosingFunction && path.size() > 1) {
        // Looks at the direct parent alone. In f("x") this finds f, but in f(("x")) the parent is
        // the parenthesised expression and the name stays empty.
        if (CallAST *call = path.at(path.size() - 2)->asCall()) {
            if (call->base_expression) {
                if (IdExpressionAST *id = call->base_expression->asIdExpression()) {
                    if (id->name) {
                        // A qualified callee or a member call is not a simple name, so both
                        // outputs keep their reset values for it.
                        if (SimpleNameAST *name = id->name->asSimpleName()) {
                            *enclosingFunction = contentOf(file, name->identifier_token);
                            if (enclosingFunctionCall)
                                *enclosingFunctionCall = call;
                        }
                    }
                }
            }
        }
    }
    return literal;
}

// The kinds of value that may stand where a literal is: a conversion is
// offered only when its result is among them.
enum Fit : unsigned {
    // The values are single bits so that overloads can be merged with | and nested places narrowed
    // with &. FitsAnything, 0xf, is the union of the four; another kind would have to be added to
    // it as well.
    FitsCharData = 0x1,  // a pointer or a char array: a string literal as it is
    FitsCharValue = 0x2, // char, int and the like: a character literal
    FitsQString = 0x4,   // QString: the wrappings and the translations
    FitsQChar = 0x8,     // QChar: QLatin1Char
    FitsAnything = 0xf   // where the code model cannot tell
};

// Gives null for pointers, built-in types and unnamed types. isNamed accepts that null, so the two
// can be chained without a check in between.
const Identifier *identifierOf(const FullySpecifiedType &type)
{
    NamedType *named = type.isValid() ? type->asNamedType() : nullptr;
    return named && named->name() ? named->name()->identifier() : nullptr;
}

bool isNamed(const Identifier *id, const char *name)
{
    // Comparing the lengths first keeps a prefix from matching: the comparison is bounded by size,
    // so "QStringList" against "QString" would otherwise agree over all seven characters compared.
    const uint size = qstrlen(name);
    return id && id->size() == size && !qstrncmp(id->chars(), name, size);
}

bool isConstructorOf(const Symbol *member, const Class *klass)
{
    // A constructor is recognised by sharing its class's identifier. An unnamed class or member
    // gives null here and never matches.
    const Identifier *own = member->name() ? member->name()->identifier() : nullptr;
    const Identifier *name = klass->name() ? klass->name()->identifier() : nullptr;
    return own && name && own->equalTo(name);
}

// QList<QString>, as QStringList's operators return it.
bool isStringList(const FullySpecifiedType &type)
{
    NamedType *named = type.isValid() ? type->asNamedType() : nullptr;
    const Name *name = named ? named->name() : nullptr;
    // A qualified name is reduced to its last part first, because the template arguments hang on
    // that part and not on the qualified name.
    if (const QualifiedNameId *qualified = name ? name->asQualifiedNameId() : nullptr)
        name = qualified->name();
    const TemplateNameId *list = name ? name->asTemplateNameId() : nullptr;
    return list && isNamed(list->identifier(), "QList") && list->templateArgumentCount() == 1
            && isNamed(identifierOf(list->templateArgumentAt(0)), "QString");
}

FullySpecifiedType withoutReference(const FullySpecifiedType &type)
{
    // Turns "const QString &" into the QString it refers to, so the type tests elsewhere need not
    // handle references. An invalid type is passed through unchanged, which leaves the validity
    // check to the caller.
    if (ReferenceType *reference = type.isValid() ? type->asReferenceType() : nullptr)
        return reference->elementType();
    return type;
}

// Where a literal stands, typed with the code model: the parameter of the
// called overloads, the declared variable, the other operand.
class LiteralPlace
{
public:
    // Keeps references to the interface and its current file, so an instance must not outlive the
    // interface it was given. The match() methods use it as a temporary within one statement.
    explicit LiteralPlace(const CppQuickFixInterface &interface)
        : m_interface(interface)
        , m_file(*interface.currentFile())
    {
        // Has to run before anything asks for a type, since typeOf and callFits evaluate through
        // m_typer. It is given the same bindings that the explicit lookups below use.
        m_typer.init(interface.semanticInfo().doc, interface.snapshot(),
                     interface.context().bindings());
    }

    // What fits where path.at(index) stands. In a macro's arguments the
    // literal may be stringified, pasted or typed in ways the expansion
    // hides: only as it is.
    unsigned fits(const QList<AST *> &path, int index)
    {
        // The macro test is made for the literal itself, at the end of the path. Recursive calls
        // for enclosing nodes come with a smaller index and go straight on to the parent.
        if (index == path.size() - 1 && isInMacroArgument(path.at(index)))
            return 0;
        if (index < 1 || !path.at(index)->asExpression())
            return FitsAnything;
        ExpressionAST *node = path.at(index)->asExpression();
        AST *parent = path.at(index - 1);
        // Parentheses do not change what is expected, so ("x") is judged by whatever surrounds the
        // parentheses.
        if (parent->asNestedExpression())
            return fits(path, index - 1);
        if (parent->asStaticAssertDeclaration())
            return 0;
        if (CallAST *call = parent->asCall()) {
            // An index of -1 means that the node is not among the arguments, for example because
            // it is the callee. Nothing is known about its type then.
            const int argument = argumentIndex(call->argument_list, node);
            return argument < 0 ? FitsAnything : callFits(call->base_expression, argument);
        }
        // In "QString s = "x"" the parent is the declarator of s. Its type is read from the
        // declaration one level further out, which is why the index is passed along with the path.
        if (DeclaratorAST *declarator = parent->asDeclarator())
            return declarator->initializer == node ? typeFits(declaredType(path, index - 1))
                                                   : FitsAnything;
        if (ParameterDeclarationAST *parameter = parent->asParameterDeclaration()) {
            return parameter->expression == node && parameter->symbol
                    ? typeFits(parameter->symbol->type()) : FitsAnything;
        }
        if (ExpressionListParenAST *list = parent->asExpressionListParen())
            return constructedFits(path, index - 1, argumentIndex(list->expression_list, node));
        if (parent->asBracedInitializer())
            return listElementFits(path, index - 1);
        if (parent->asReturnStatement())
            return returnFits(path, index - 1);
        if (BinaryExpressionAST *binary = parent->asBinaryExpression())
            return binaryFits(binary, node);
        if (ConditionalExpressionAST *conditional = parent->asConditionalExpression()) {
            // The condition just needs a truth value, which a pointer and a character can both
            // give. Neither a QString nor a QChar is offered for it.
            if (node == conditional->condition)
                return FitsCharData | FitsCharValue;
            ExpressionAST *other = node == conditional->left_expression
                    ? conditional->right_expression : conditional->left_expression;
            // A branch has to suit both the place of the whole expression and the other branch. In
            // "QString s = c ? "a" : p" with a const char *p, the place gives 0x5 and p gives 0x1,
            // and 0x5 & 0x1 leaves 0x1: no wrapping, since the two branches would no longer share
            // a type as before.
            return fits(path, index - 1) & branchFits(other);
        }
        // The literal is judged by the type the cast produces, which the cast expression itself
        // has.
        if (parent->asCastExpression() || parent->asCppCastExpression())
            return typeFits(typeOf(parent->asExpression()));
        if (ArrayAccessAST *access = parent->asArrayAccess()) {
            // In "abc"[i] the literal is the thing being indexed and can stay a raw string. As the
            // index it depends on what the other side's subscript takes.
            return node == access->base_expression ? unsigned(FitsCharData | FitsCharValue)
                                                   : subscriptFits(access);
        }
        if (parent->asUnaryExpression() || parent->asMemberAccess() || parent->asPostIncrDecr())
            return FitsCharData | FitsCharValue;
        return FitsAnything;
    }

    // What a value of the type (a function's result) is.
    static unsigned kindOf(const FullySpecifiedType &type)
    {
        // The default is deliberate in its effect on callers: a result that is no pointer or
        // array, an unresolved one included, counts as a QString. A tr() returning const char *
        // gives FitsCharData and so is accepted where raw strings are.
        const FullySpecifiedType value = withoutReference(type);
        if (value.isValid() && (value->asPointerType() || value->asArrayType()))
            return FitsCharData;
        return FitsQString;
    }

private:
    bool isInMacroArgument(AST *node) const
    {
        // The namespace qualifier is required. Inside this member the unqualified name would find
        // the member itself, which hides the free function with its two parameters.
        return Internal::isInMacroArgument(m_interface, m_file.startOf(node));
    }

    static int argumentIndex(ExpressionListAST *list, ExpressionAST *node)
    {
        // Compares node pointers, not text, so equal literals are told apart: in f("x", "x") each
        // one finds its own index, 0 or 1. An empty list gives -1.
        int index = 0;
        for (ExpressionListAST *it = list; it; it = it->next, ++index) {
            if (it->value == node)
                return index;
        }
        return -1;
    }

    Scope *scopeOf(AST *node) const { return m_file.scopeAt(node->firstToken()); }

    FullySpecifiedType typeOf(ExpressionAST *expression)
    {
        if (!expression)
            return {};
        // An expression can resolve to several candidates, and the first one decides the type.
        // With none the result is an invalid type, which callers read as unknown.
        const QList<LookupItem> items = m_typer(expression, m_interface.semanticInfo().doc,
                                                scopeOf(expression));
        return items.isEmpty() ? FullySpecifiedType() : items.first().type();
    }

    // The type of the variable the declarator at path.at(index) declares.
    FullySpecifiedType declaredType(const QList<AST *> &path, int index) const
    {
        // A declarator that is not directly inside a simple declaration gives an invalid type
        // here, and typeFits turns that into FitsAnything.
        DeclaratorAST *declarator = path.at(index)->asDeclarator();
        SimpleDeclarationAST *declaration = index > 0 ? path.at(index - 1)->asSimpleDeclaration()
                                                      : nullptr;
        if (!declarator || !declaration)
            return {};
        List<Symbol *> *symbol = declaration->symbols;
        // The declarators and the declared symbols are two parallel lists and have to advance
        // together. In "const char *a = "x", b = 'y'" the second declarator is paired with the
        // second symbol, so b is seen as a char and not as a pointer.
        for (DeclaratorListAST *it = declaration->declarator_list; it && symbol;
             it = it->next, symbol = symbol->next) {
            if (it->value == declarator)
                return symbol->value ? symbol->value->type() : FullySpecifiedType();
        }
        return {};
    }

    // Maps a type to the kinds of value that may initialise it. The scope is where the type's name
    // is written; without one, aliases and template parameters are not looked up and an unfamiliar
    // name gives 0. The depth counts the aliases followed so far.
    unsigned typeFits(const FullySpecifiedType &declared, Scope *scope = nullptr,
                      int depth = 0) const
    {
        const FullySpecifiedType type = withoutReference(declared);
        if (!type.isValid())
            return FitsAnything;
        if (type->asPointerType() || type->asArrayType())
            return FitsCharData;
        if (type->asIntegerType() || type->asFloatType() || type->asEnumType())
            return FitsCharValue;
        // Another class takes the literal as it is, if at all.
        if (type->asClassType())
            return 0;
        NamedType *named = type->asNamedType();
        if (!named || !named->name())
            return FitsAnything;
        const Identifier *id = named->name()->identifier();
        // The code model may leave auto as a plain name. It says nothing about the wanted type, so
        // every conversion stays open.
        if (!id || isNamed(id, "auto"))
            return FitsAnything;
        // QString gives 0x4 | 0x1 = 0x5: a raw string or a wrapped one, but neither character bit,
        // so "x" passed as a QString parameter is not offered as a character literal.
        if (isNamed(id, "QString"))
            return FitsQString | FitsCharData;
        if (isNamed(id, "QVariant"))
            return FitsQString | FitsCharData | FitsCharValue;
        if (isNamed(id, "QChar"))
            return FitsQChar | FitsCharValue;
        if (isNamed(id, "QLatin1Char"))
            return FitsQChar;
        // A template's parameter may stand for anything; an alias stands for
        // what it names.
        if (scope) {
            // With "typedef QString Text;" and a parameter of type Text, the lookup finds the
            // typedef and the recursive call sees QString, giving 0x5. The recursion continues in
            // the scope that encloses the typedef, because that is where the aliased name has its
            // meaning.
            for (const LookupItem &item : m_interface.context().lookup(named->name(), scope)) {
                Symbol *declaration = item.declaration();
                if (declaration && declaration->asTypenameArgument())
                    return FitsAnything;
                if (declaration && declaration->isTypedef()) {
                    // The limit ends a chain of aliases that leads back to itself. Giving up
                    // counts as unknown, not as a misfit.
                    return depth < 8 ? typeFits(declaration->type(), declaration->enclosingScope(),
                                                depth + 1)
                                     : unsigned(FitsAnything);
                }
            }
        }
        return 0;
    }

    // An object's class template instance, for the members called on it.
    struct Instance
    {
        // Stays invalid for calls that are not member calls. functionFits then goes by the
        // parameter type as declared.
        FullySpecifiedType type;
        Scope *scope = nullptr;
    };

    unsigned functionFits(Function *function, int argument) const
    {
        return functionFits(function, argument, Instance(), nullptr);
    }

    unsigned functionFits(Function *function, int argument, const Instance &object,
                          Class *klass) const
    {
        // The argument index counts from zero, so an index at or past the parameter count can be
        // taken by "..." or by nothing at all, which gives 0.
        if (argument < function->argumentCount()) {
            const FullySpecifiedType declared = withoutReference(
                    function->argumentAt(argument)->type());
            // A member of a class template takes its parameter as the
            // object's instance has it; an instance that does not tell
            // leaves the literal as it is.
            if (klass && object.type.isValid()) {
                Scope *scope = function;
                // For "list.append("x")" on a QList<QString>, with a parameter declared as const T
                // &, the declared type is T. The instance turns it into QString, and the result is
                // 0x5 instead of the FitsAnything that a bare template parameter would give.
                const FullySpecifiedType type = inInstance(declared, klass, object.type,
                                                           object.scope, &scope);
                if (!type.isValid())
                    return FitsCharData;
                // A different underlying type shows that a substitution took place. It must then
                // be judged in the scope its argument was written in, which inInstance has stored
                // in scope, and not in that of the function.
                if (type.type() != declared.type())
                    return typeFits(type, scope);
            }
            return typeFits(declared, function);
        }
        // A class object cannot go through "...".
        return function->isVariadic() ? FitsCharData | FitsCharValue : 0u;
    }

    // Merges the constructors, since a conversion may stay if one overload accepts it. With
    // constructors taking const char * and QString the first argument gives 0x1 | 0x5 = 0x5. A
    // class that declares no constructor tells nothing.
    unsigned constructorFits(Class *klass, int argument) const
    {
        unsigned result = 0;
        bool found = false;
        for (int i = 0; i < klass->memberCount(); ++i) {
            Symbol *member = klass->memberAt(i);
            Function *function = member->type()->asFunctionType();
            if (!function || !isConstructorOf(member, klass))
                continue;
            found = true;
            result |= functionFits(function, argument);
        }
        return found ? result : FitsAnything;
    }

    // A subscript of an object takes what its operator[] takes; of a pointer
    // or an array a number. A class out of sight takes the literal as it is.
    unsigned subscriptFits(ArrayAccessAST *access)
    {
        // An unresolved type gives 0 here and not FitsAnything, unlike in most places: no
        // conversion is offered for a subscript whose container is not known.
        const FullySpecifiedType type = withoutReference(typeOf(access->base_expression));
        if (!type.isValid())
            return 0;
        if (type->asPointerType() || type->asArrayType())
            return FitsCharValue;
        Class *klass = classOf(type, scopeOf(access->base_expression));
        if (!klass)
            return 0;
        unsigned result = 0;
        // The const and non-const overloads of operator[] are both visited and their results
        // merged. A class without one leaves the result at 0.
        for (int i = 0; i < klass->memberCount(); ++i) {
            Symbol *member = klass->memberAt(i);
            const OperatorNameId *op = member->name() ? member->name()->asOperatorNameId()
                                                      : nullptr;
            Function *function = member->type()->asFunctionType();
            if (op && function && op->kind() == OperatorNameId::ArrayAccessOp)
                result |= functionFits(function, 0);
        }
        return result;
    }

    unsigned callFits(ExpressionAST *base, int argument)
    {
        if (!base)
            return FitsAnything;
        // The callee is evaluated to all its candidates, because overload resolution is not
        // repeated here. The answer covers what the candidates together would accept.
        QList<LookupItem> items = m_typer(base, m_interface.semanticInfo().doc, scopeOf(base));
        // "using ::strlen;" brings the function into namespace std.
        for (int i = items.size() - 1; i >= 0; --i) {
            Symbol *declaration = items.at(i).declaration();
            if (UsingDeclaration *use = declaration ? declaration->asUsingDeclaration() : nullptr) {
                items.removeAt(i);
                if (use->name() && use->enclosingScope())
                    items += m_interface.context().lookup(use->name(), use->enclosingScope());
            }
        }
        // The object a member is called on.
        Instance object;
        if (MemberAccessAST *access = base->asMemberAccess()) {
            object.type = withoutReference(typeOf(access->base_expression));
            object.scope = scopeOf(access->base_expression);
            PointerType *pointer = object.type.isValid() ? object.type->asPointerType() : nullptr;
            // For p->f("x") the members belong to the pointee. When the left side of -> is not a
            // pointer, as with an overloaded operator, the object's type is dropped, since the
            // member belongs to some other class than the one named on the left.
            if (m_file.tokenAt(access->access_token).kind == T_ARROW)
                object.type = pointer ? pointer->elementType() : FullySpecifiedType();
        }
        unsigned result = 0;
        bool found = false;
        for (const LookupItem &item : qAsConst(items)) {
            Symbol *declaration = item.declaration();
            // "class Context;" elsewhere stands for the class, where it is in view.
            if (declaration && declaration->asForwardClassDeclaration()) {
                if (Class *klass = classOfName(declaration->name(), declaration->enclosingScope(),
                                               m_interface.context())) {
                    // Replacing the declaration sends the item into the class branch below, where
                    // its constructors are examined. If the class is not found, the item ends in
                    // the last branch.
                    declaration = klass;
                }
            }
            // A function template takes what its function's parameter takes.
            if (Template *templ = declaration ? declaration->asTemplate() : nullptr) {
                // The function is inside the template symbol, so it has to be unwrapped before its
                // parameters can be read. Parameters named after a template argument then give
                // FitsAnything through typeFits.
                Symbol *templated = templ->declaration();
                if (Function *function = templated ? templated->type()->asFunctionType()
                                                   : nullptr) {
                    found = true;
                    result |= functionFits(function, argument);
                    continue;
                }
            }
            // A callee that names a class, as in Foo("x"), creates an object, so the argument goes
            // to a constructor.
            if (Class *klass = declaration ? declaration->asClass() : nullptr) {
                found = true;
                result |= constructorFits(klass, argument);
            } else if (Function *function = item.type().isValid()
                               ? item.type()->asFunctionType() : nullptr) {
                found = true;
                // The owner matters when the function is a member of a class: its template
                // parameters can then be replaced by those of the object. For a free function the
                // class is null and the declared type is used.
                Scope *owner = declaration ? declaration->enclosingScope() : nullptr;
                result |= functionFits(function, argument, object,
                                       owner ? owner->asClass() : nullptr);
            } else if (Function *lambda = lambdaHeldBy(declaration)) {
                found = true;
                result |= functionFits(lambda, argument);
            } else {
                // One candidate that cannot be interpreted makes the whole call unknown, and the
                // bits collected from the others are given up.
                return FitsAnything;
            }
        }
        return found ? result : FitsAnything;
    }

    // The lambda a variable of this document is initialised with.
    Function *lambdaHeldBy(Symbol *declaration) const
    {
        // The file name has to match because the line and column are looked up in this document's
        // syntax tree. The position of a declaration in a header would hit unrelated code here.
        const Document::Ptr document = m_interface.semanticInfo().doc;
        if (!declaration || !declaration->asDeclaration() || !document
                || !declaration->fileName()
                || QString::fromUtf8(declaration->fileName()) != document->fileName()) {
            return nullptr;
        }
        const QList<AST *> path = ASTPath(document)(int(declaration->line()),
                                                    int(declaration->column()));
        // Walks from the declared name outwards. The first declarator met is the variable's own,
        // and it alone decides: if its initializer is no lambda, the search stops with null.
        for (int i = path.size() - 1; i >= 0; --i) {
            if (DeclaratorAST *declarator = path.at(i)->asDeclarator()) {
                LambdaExpressionAST *lambda = declarator->initializer
                        ? declarator->initializer->asLambdaExpression() : nullptr;
                return lambda && lambda->lambda_declarator ? lambda->lambda_declarator->symbol
                                                           : nullptr;
            }
        }
        return nullptr;
    }

    // Returns null for pointers, built-in types and names that do not lead to a class, which
    // callers treat as a class out of sight.
    Class *classOf(const FullySpecifiedType &declared, Scope *scope) const
    {
        FullySpecifiedType type = withoutReference(declared);
        if (!type.isValid())
            return nullptr;
        if (Class *klass = type->asClassType())
            return klass;
        NamedType *named = type->asNamedType();
        return named ? classOfName(named->name(), scope, m_interface.context()) : nullptr;
    }

    // The type a declarator, a new expression or a list creates. A list
    // inside another list makes one of its elements; where that is a class
    // template's element that the instance does not tell, "unknown" is set.
    FullySpecifiedType createdType(const QList<AST *> &path, int index, bool *unknown = nullptr)
    {
        if (path.at(index)->asDeclarator())
            return withoutReference(declaredType(path, index));
        // A new expression has a pointer type, while its arguments initialise the object pointed
        // to, so one pointer level is taken off.
        if (NewExpressionAST *creation = path.at(index)->asNewExpression()) {
            const FullySpecifiedType pointer = typeOf(creation);
            if (pointer.isValid() && pointer->asPointerType())
                return pointer->asPointerType()->elementType();
        }
        BracedInitializerAST *list = path.at(index)->asBracedInitializer();
        if (index < 1 || !list)
            return {};
        AST *parent = path.at(index - 1);
        // A list directly after a variable or in a new expression creates what that parent
        // creates, so the question is passed up by one level.
        if (parent->asDeclarator() || parent->asNewExpression())
            return createdType(path, index - 1, unknown);
        BracedInitializerAST *outerList = parent->asBracedInitializer();
        if (!outerList)
            return {};
        // For "Foo a[2] = {{"x"}}" the inner list asks the outer one, which is typed as an array
        // of Foo, and so creates a Foo. Deeper nesting repeats this one level at a time.
        const FullySpecifiedType outer = createdType(path, index - 1, unknown);
        if (!outer.isValid())
            return {};
        if (ArrayType *array = outer->asArrayType())
            return withoutReference(array->elementType());
        Scope *scope = scopeOf(parent);
        Class *klass = classOf(outer, scope);
        if (!klass)
            return {};
        const ElementTypes elements = elementTypes(
                klass, outer, scope, argumentIndex(outerList->expression_list, list));
        // Passed out separately from the type, because an invalid result can also mean that the
        // structure was not recognised. listElementFits treats the two cases differently.
        if (unknown)
            *unknown = elements.unknown;
        // With several possible element types there is no telling which one the inner list makes,
        // so just a single, fully resolved one is used.
        if (elements.types.size() == 1 && !elements.unknown)
            return withoutReference(elements.types.first().first);
        return {};
    }

    // What an element of a list of the class takes: the element type of its
    // initializer_list constructors, else an aggregate's member at the place.
    struct ElementTypes
    {
        QList<QPair<FullySpecifiedType, Scope *>> types;
        bool constructed = false;
        // A constructor's element is the template's parameter, which the
        // instance's name does not give.
        bool unknown = false;
    };

    ElementTypes elementTypes(Class *klass, const FullySpecifiedType &instanceType, Scope *scope,
                              int place) const
    {
        ElementTypes result;
        for (int i = 0; i < klass->memberCount(); ++i) {
            Symbol *member = klass->memberAt(i);
            Function *function = member->type()->asFunctionType();
            // Set for a constructor of any signature. A class that has one is not an aggregate, so
            // its data members must not be matched against the list further down.
            result.constructed = result.constructed || (function && isConstructorOf(member, klass));
            if (!function || function->argumentCount() < 1 || !isConstructorOf(member, klass))
                continue;
            const TemplateNameId *id = templateNameOf(
                    withoutReference(function->argumentAt(0)->type()));
            if (!id || !isNamed(id->identifier(), "initializer_list")
                    || id->templateArgumentCount() != 1) {
                continue;
            }
            Scope *elementScope = function;
            // For QList<QString> and a constructor taking std::initializer_list<T>, the element T
            // becomes QString. elementScope starts as the constructor's own scope and is changed
            // if an argument of the instance takes its place.
            const FullySpecifiedType element = inInstance(id->templateArgumentAt(0), klass,
                                                          instanceType, scope, &elementScope);
            if (element.isValid())
                result.types.append({element, elementScope});
            else
                result.unknown = true;
        }
        // A negative place means that the literal's position in the list is not known, and then no
        // member can be picked.
        if (result.constructed || place < 0)
            return result;
        // Counts the members a list fills in order, skipping static data, typedefs and functions.
        // For "struct S { static int n; int a; QString b; };" place 0 is a and place 1 is b.
        int field = 0;
        for (int i = 0; i < klass->memberCount(); ++i) {
            Declaration *data = klass->memberAt(i)->asDeclaration();
            if (!data || data->isStatic() || data->isTypedef() || data->type()->asFunctionType())
                continue;
            if (field++ == place) {
                result.types.append({data->type(), klass});
                break;
            }
        }
        return result;
    }

    // Returns null for a type that is no template instance. A qualifier is taken off first, so
    // std::initializer_list<T> is recognised by its last part.
    static const TemplateNameId *templateNameOf(const FullySpecifiedType &type)
    {
        NamedType *named = type.isValid() ? type->asNamedType() : nullptr;
        const Name *name = named ? named->name() : nullptr;
        if (const QualifiedNameId *qualified = name ? name->asQualifiedNameId() : nullptr)
            name = qualified->name();
        return name ? name->asTemplateNameId() : nullptr;
    }

    // The template argument list the type names, through aliases, with the
    // scope its arguments are written in.
    const TemplateNameId *instanceName(const FullySpecifiedType &type, Scope **scope,
                                       int depth = 0) const
    {
        // The scope is both input and output. It stays as it is when the type spells out its
        // arguments itself, and moves to the alias's scope when the arguments are found there.
        if (const TemplateNameId *id = templateNameOf(type))
            return id;
        NamedType *named = type.isValid() ? type->asNamedType() : nullptr;
        if (!named || !named->name() || !*scope || depth > 8)
            return nullptr;
        // With "typedef QList<QString> Names;" a variable of type Names leads here: the lookup
        // finds the typedef, and the next call returns its QList<QString>. The depth limit ends
        // aliases that refer to each other.
        for (const LookupItem &item : m_interface.context().lookup(named->name(), *scope)) {
            Symbol *declaration = item.declaration();
            if (declaration && declaration->isTypedef()) {
                *scope = declaration->enclosingScope();
                return instanceName(withoutReference(declaration->type()), scope, depth + 1);
            }
        }
        return nullptr;
    }

    // The type that the class template's code names, as the instance has
    // it: its parameters (also through the class's own aliases, as
    // value_type) replaced by the instance's arguments. Invalid where the
    // instance leaves a parameter open.
    FullySpecifiedType inInstance(const FullySpecifiedType &type, Class *klass,
                                  const FullySpecifiedType &instanceType, Scope *scope,
                                  Scope **typeScope, int depth = 0) const
    {
        // A bare name is the one form that gets replaced. A type such as QList<T>, a pointer to T
        // or a qualified name has no plain identifier here and comes back unchanged.
        NamedType *named = type.isValid() ? type->asNamedType() : nullptr;
        const Identifier *id = named && named->name() && named->name()->asNameId()
                ? named->name()->identifier() : nullptr;
        Template *templ = klass->enclosingScope() ? klass->enclosingScope()->asTemplate()
                                                  : nullptr;
        if (!id || !templ || depth > 8)
            return type;
        // The position of the parameter selects the argument: in a template with parameters Key
        // and T, the name T is found at i = 1 and takes the instance's second argument.
        for (int i = 0; i < templ->templateParameterCount(); ++i) {
            Symbol *parameter = templ->templateParameterAt(i);
            const Identifier *own = parameter->name() ? parameter->name()->identifier() : nullptr;
            if (!parameter->asTypenameArgument() || !own || !own->equalTo(id)) {
                continue;
            }
            // Works on a copy, so the caller's typeScope is touched only when an argument has
            // really been found.
            Scope *argumentScope = scope;
            const TemplateNameId *instance = instanceName(instanceType, &argumentScope);
            // An instance can name fewer arguments than the template has parameters, the rest
            // being defaults. Reading past the list is avoided and the parameter is reported as
            // open.
            if (!instance || i >= instance->templateArgumentCount())
                return {};
            *typeScope = argumentScope;
            return instance->templateArgumentAt(i);
        }
        // A member typedef such as value_type names T in turn, so the recursion resolves it in a
        // second round. A name that is neither a parameter nor such an alias is returned as it is.
        if (Symbol *member = klass->find(id)) {
            if (member->asDeclaration() && member->isTypedef())
                return inInstance(member->type(), klass, instanceType, scope, typeScope, depth + 1);
        }
        return type;
    }

    // An argument of the initializer at path.at(index), in parentheses.
    unsigned constructedFits(const QList<AST *> &path, int index, int argument)
    {
        // Without an enclosing node or a known argument position there is nothing to compare the
        // literal with.
        if (argument < 0 || index < 1)
            return FitsAnything;
        AST *owner = path.at(index - 1);
        // The node around the parentheses, a declarator or a new expression, tells what is being
        // created.
        const FullySpecifiedType type = createdType(path, index - 1);
        if (!type.isValid())
            return FitsAnything;
        if (Class *klass = classOf(type, scopeOf(owner)))
            return constructorFits(klass, argument);
        // "const char *p("x")", or a class out of sight.
        return argument == 0 ? typeFits(type, scopeOf(owner)) : FitsAnything;
    }

    // An element of the initializer list at path.at(index).
    unsigned listElementFits(const QList<AST *> &path, int index)
    {
        bool unknown = false;
        const FullySpecifiedType type = createdType(path, index, &unknown);
        // A template's element the code model cannot tell: the literal as it
        // is, the one thing sure to compile.
        if (!type.isValid())
            return unknown ? unsigned(FitsCharData) : unsigned(FitsAnything);
        Scope *scope = scopeOf(path.at(index));
        // In "const char *names[] = {"a", "b"}" each literal is judged by the array's element
        // type, whatever its position.
        if (ArrayType *array = type->asArrayType())
            return typeFits(array->elementType(), scope);
        Class *klass = classOf(type, scope);
        if (!klass)
            return typeFits(type, scope);
        BracedInitializerAST *list = path.at(index)->asBracedInitializer();
        // The node after the list in the path is the element that contains the literal. Its index
        // is needed for aggregates, where each position has its own type.
        const int place = list && index + 1 < path.size()
                ? argumentIndex(list->expression_list, path.at(index + 1)->asExpression())
                : -1;
        // The elements of a container's list, an aggregate's members.
        const ElementTypes elements = elementTypes(klass, type, scope, place);
        // No element type and no sign of an unresolved template parameter means that the list
        // could not be interpreted, which is different from a type that rejects the literal.
        if (elements.types.isEmpty() && !elements.unknown)
            return FitsAnything;
        // An unresolved element contributes the raw string, and each resolved one adds what it
        // accepts. For "struct S { const char *a; QString b; };" and "S s{"x", "y"}" the second
        // literal has place 1 and gets the 0x5 of QString.
        unsigned result = elements.unknown ? unsigned(FitsCharData) : 0u;
        for (const QPair<FullySpecifiedType, Scope *> &element : elements.types)
            result |= typeFits(element.first, element.second);
        return result;
    }

    unsigned returnFits(const QList<AST *> &path, int index) const
    {
        // Searches outwards, so the innermost function decides. A lambda on the way ends the
        // search, because the return statement is its own and must not be judged by the
        // surrounding function's type.
        for (int i = index - 1; i >= 0; --i) {
            if (path.at(i)->asLambdaExpression())
                return FitsAnything;
            if (FunctionDefinitionAST *definition = path.at(i)->asFunctionDefinition()) {
                Function *function = definition->symbol;
                return function ? typeFits(function->returnType(), function) : FitsAnything;
            }
        }
        return FitsAnything;
    }

    unsigned binaryFits(BinaryExpressionAST *binary, ExpressionAST *node)
    {
        const int op = m_file.tokenAt(binary->operator_token).kind;
        // The side matters for assignment and for <<, where the left operand determines what is
        // accepted on the right.
        const bool right = node == binary->right_expression;
        ExpressionAST *other = right ? binary->left_expression : binary->right_expression;
        // The operands of a comma do not have to agree in type, so the neighbour says nothing
        // about the literal.
        if (op == T_COMMA)
            return FitsAnything;
        const FullySpecifiedType otherType = withoutReference(typeOf(other));
        if (!otherType.isValid())
            return FitsAnything;
        const Identifier *otherName = identifierOf(otherType);
        // Assigning to or appending to a QString also works with single characters. typeFits gives
        // 0x5, the two character bits add 0xa, and the result is 0xf. Other types keep what
        // typeFits says.
        if (right && (op == T_EQUAL || op == T_PLUS_EQUAL))
            return typeFits(otherType, scopeOf(other)) | (isNamed(otherName, "QString")
                                                          ? FitsQChar | FitsCharValue : 0u);
        if (op == T_LESS_LESS && right) {
            // Qt's streams and QStringList take QString; the standard
            // streams, QByteArrayList and the like do not.
            for (const char *stream : {"QDebug", "QTextStream", "QDataStream", "QStringList"}) {
                if (isNamed(otherName, stream))
                    return FitsAnything;
            }
            // In list << "a" << "b" the left side of the second << is the result of the first one,
            // whose type is the list base and not the name QStringList.
            if (isStringList(otherType))
                return FitsAnything;
            // What remains is an unfamiliar class, which keeps its literal as it is, or a built-in
            // type, for which << is a shift.
            return otherType->asNamedType() || otherType->asClassType()
                    ? 0u : unsigned(FitsCharData | FitsCharValue);
        }
        if (isNamed(otherName, "QString"))
            return FitsAnything;
        // A name that does not lead to a class may stand for anything, QString included, so it has
        // to be sorted out before the class test below, which would rule out every conversion.
        if (otherType->asNamedType() && !classOf(otherType, scopeOf(other)))
            return FitsAnything;
        // QByteArray, std::string: the literal as it is.
        if (otherType->asNamedType() || otherType->asClassType())
            return 0;
        // A comparison with a number or a character takes a character, with
        // a pointer a string: a pointer and an integer do not compare.
        if (op == T_EQUAL_EQUAL || op == T_EXCLAIM_EQUAL || op == T_LESS || op == T_LESS_EQUAL
                || op == T_GREATER || op == T_GREATER_EQUAL) {
            // With a char c, the comparison c == "a" gives FitsCharValue, so the string can be
            // turned into 'a'. With a pointer on the other side the opposite holds and a character
            // can become a string.
            if (otherType->asPointerType() || otherType->asArrayType())
                return FitsCharData;
            if (otherType->asIntegerType() || otherType->asFloatType() || otherType->asEnumType())
                return FitsCharValue;
        }
        return FitsCharData | FitsCharValue;
    }

    // What may stand in a branch of ?: beside the other one.
    unsigned branchFits(ExpressionAST *other)
    {
        // The two branches have to agree, so the type of the other one limits this one. The result
        // is combined with that of the whole expression in fits().
        const FullySpecifiedType type = withoutReference(typeOf(other));
        if (!type.isValid())
            return FitsAnything;
        if (type->asPointerType() || type->asArrayType())
            return FitsCharData;
        if (type->asIntegerType() || type->asFloatType() || type->asEnumType())
            return FitsCharValue;
        const Identifier *id = identifierOf(type);
        if (isNamed(id, "QString"))
            return FitsQString | FitsCharData;
        if (isNamed(id, "QChar"))
            return FitsQChar | FitsCharValue;
        if (type->asNamedType() && !classOf(type, scopeOf(other)))
            return FitsAnything;
        // A known class other than QString and QChar: changing the literal's type could break the
        // common type of the two branches.
        return 0;
    }

    const CppQuickFixInterface &m_interface;
    const CppRefactoringFile &m_file;
    TypeOfExpression m_typer;
};

// Carries out a combination of wrapping, requoting, rewriting escapes and dropping "@", selected
// by the bits in m_actions. Each step is independent and tests its own bits, but the order in
// which they are recorded matters.
class WrapStringLiteralOp : public CppQuickFixOperation
{
public:
    WrapStringLiteralOp(const CppQuickFixInterface &interface, int priority, unsigned actions,
                        const QString &description, ExpressionAST *literal,
                        const QString &translationContext = QString())
        : CppQuickFixOperation(interface, priority)
        , m_actions(actions)
        , m_literal(literal)
        , m_translationContext(translationContext)
    {
        setDescription(description);
    }

    void perform() override
    {
        const CppRefactoringFilePtr file = currentFile();
        Utils::ChangeSet changes;

        // All positions are taken from the unedited text, and the steps below compute their
        // offsets from these two. They must not be adjusted for edits that were recorded earlier.
        const int startPos = file->startOf(m_literal);
        const int endPos = file->endOf(m_literal);
        const bool hasAt = file->charAt(startPos) == QLatin1Char('@');

        // The wrapper goes in first: an insertion recorded after an edit at
        // the same position would land behind that edit's text.
        if (m_actions & WrapStringLiteral::EncloseActionMask) {
            QString leading = stringLiteralReplacement(m_actions) + QLatin1Char('(');
            // Actions in this mask take the context as a quoted first argument. With the context
            // A::B the inserted text ends in "A::B", a comma and a space, and the literal follows
            // as the next argument.
            if (m_actions & WrapStringLiteral::TranslationContextActions)
                leading += QLatin1Char('"') + m_translationContext + QStringLiteral("\", ");
            changes.insert(startPos, leading);
        }

        if (m_actions & WrapStringLiteral::RemoveObjCAt) {
            // Every piece of an adjacent run has its own "@".
            for (StringLiteralAST *piece = m_literal->asStringLiteral(); piece;
                 piece = piece->next) {
                const int pieceStart = file->startOf(piece->literal_token);
                if (file->charAt(pieceStart) == QLatin1Char('@'))
                    changes.remove(pieceStart, pieceStart + 1);
            }
        }

        // With a leading "@" the quote is one position further on, which also keeps the quote edit
        // from overlapping the removal of the "@".
        const int openQuote = hasAt ? startPos + 1 : startPos;
        if (m_actions & (WrapStringLiteral::UseSingleQuotes | WrapStringLiteral::UseDoubleQuotes)) {
            const QString quote = (m_actions & WrapStringLiteral::UseSingleQuotes)
                    ? QStringLiteral("'") : QStringLiteral("\"");
            changes.replace(openQuote, openQuote + 1, quote);
            // endPos is one past the literal. For "a" at position 10 it is 13: the quotes are
            // replaced at 10 to 11 and 12 to 13, and the content between them is 11 to 12.
            changes.replace(endPos - 1, endPos, quote);
        }

        if (m_actions & (WrapStringLiteral::EscapesToChar | WrapStringLiteral::EscapesToString)) {
            unsigned token = 0;
            QByteArray newContents;
            if (m_actions & WrapStringLiteral::EscapesToChar) {
                StringLiteralAST *stringLiteral = m_literal->asStringLiteral();
                // Returning here drops the collected changes, since they are not applied until the
                // end of the function.
                ORB_ASSERT(stringLiteral, return);
                token = stringLiteral->literal_token;
                newContents = stringToCharEscapeSequences(contentOf(*file, token));
            } else {
                NumericLiteralAST *charLiteral = m_literal->asNumericLiteral();
                ORB_ASSERT(charLiteral, return);
                token = charLiteral->literal_token;
                newContents = charToStringEscapeSequences(contentOf(*file, token));
            }
            // An empty result is the converters' way of saying that the content has no
            // counterpart. match() makes the same test before it offers the conversion.
            ORB_ASSERT(!newContents.isEmpty(), return);
            // The content differs from the old one only where a quote gains or loses its
            // backslash, for instance a double quote moving into a string. The new text is plain
            // ASCII then, which is why decoding it as Latin-1 is enough.
            if (newContents != contentOf(*file, token))
                changes.replace(openQuote + 1, endPos - 1, QString::fromLatin1(newContents));
        }

        // Recorded after the quote edit, which ends at this same position, so that the parenthesis
        // follows the closing quote.
        if (m_actions & WrapStringLiteral::EncloseActionMask)
            changes.insert(endPos, QStringLiteral(")"));

        applyToEditedFile(*this, changes);
    }

private:
    const unsigned m_actions;
    ExpressionAST *m_literal;
    const QString m_translationContext;
};

// Makes an Objective-C literal by adding "@", and takes away a surrounding Qt wrapper when one is
// given. qlatin1Call may be null, which means that there is nothing to unwrap.
class ConvertCStringToNSStringOp : public CppQuickFixOperation
{
public:
    ConvertCStringToNSStringOp(const CppQuickFixInterface &interface, int priority,
                               StringLiteralAST *stringLiteral, CallAST *qlatin1Call)
        : CppQuickFixOperation(interface, priority)
        , m_stringLiteral(stringLiteral)
        , m_qlatin1Call(qlatin1Call)
    {
        setDescription(quickFixText("Convert to Objective-C String Literal"));
    }

    void perform() override
    {
        const CppRefactoringFilePtr file = currentFile();
        Utils::ChangeSet changes;
        if (m_qlatin1Call) {
            // QLatin1String("x") becomes @"x": everything from the start of the call up to the
            // literal turns into "@", and what follows the literal up to the end of the call, the
            // parenthesis included, is removed.
            changes.replace(file->startOf(m_qlatin1Call), file->startOf(m_stringLiteral),
                            QStringLiteral("@"));
            changes.remove(file->endOf(m_stringLiteral), file->endOf(m_qlatin1Call));
        } else {
            changes.insert(file->startOf(m_stringLiteral), QStringLiteral("@"));
        }
        applyToEditedFile(*this, changes);
    }

private:
    StringLiteralAST *m_stringLiteral;
    CallAST *m_qlatin1Call;
};

// Rewrites the content of a string literal between raw UTF-8 bytes and numeric escapes, in the
// direction given by escape. The quotes stay as they are.
class EscapeStringLiteralOperation : public CppQuickFixOperation
{
public:
    EscapeStringLiteralOperation(const CppQuickFixInterface &interface, ExpressionAST *literal,
                                 bool escape)
        : CppQuickFixOperation(interface)
        , m_literal(literal)
        , m_escape(escape)
    {
        setDescription(escape ? quickFixText("Escape String Literal as UTF-8")
                              : quickFixText("Unescape String Literal as UTF-8"));
    }

    void perform() override
    {
        StringLiteralAST *stringLiteral = m_literal->asStringLiteral();
        ORB_ASSERT(stringLiteral, return);

        const CppRefactoringFilePtr file = currentFile();
        const unsigned token = stringLiteral->literal_token;
        const QByteArray oldContents = contentOf(*file, token);
        const QByteArray newContents = m_escape ? escapeString(oldContents)
                                                : unescapeString(oldContents);
        // The offer is based on a quick scan, so there may be nothing to change after all. A
        // literal with just \0 in it is offered for unescaping, but that escape is kept.
        if (oldContents == newContents)
            return;

        // An unescape that would leave broken UTF-8 behind is not done.
        const QString text = QString::fromUtf8(newContents);
        // Decoding replaces malformed sequences, so encoding again gives different bytes. \xc3\xa4
        // turns into ä and survives the round trip; a lone \xc3 does not, and the literal stays as
        // it was.
        if (text.toUtf8() != newContents)
            return;

        Utils::ChangeSet changes;
        // The replaced range runs from behind the opening quote, and "@" if there is one, to just
        // before the closing quote.
        changes.replace(contentStart(*file, token), file->endOf(token) - 1, text);
        applyToEditedFile(*this, changes);
    }

private:
    ExpressionAST *m_literal;
    const bool m_escape;
};

} // namespace

// Gives the text to put in front of the opening parenthesis. The argument may carry other bits,
// such as those for quotes; the first enclosing action found decides, and without one the result
// is a null string.
QString stringLiteralReplacement(unsigned actions)
{
    if (actions & WrapStringLiteral::EncloseInQLatin1Char)
        return QStringLiteral("QLatin1Char");
    if (actions & WrapStringLiteral::EncloseInQLatin1String)
        return QStringLiteral("QLatin1String");
    if (actions & WrapStringLiteral::EncloseInQStringLiteral)
        return QStringLiteral("QStringLiteral");
    if (actions & WrapStringLiteral::TranslateWithTr)
        return QStringLiteral("tr");
    if (actions & WrapStringLiteral::TranslateWithQCoreApplication)
        return QStringLiteral("QCoreApplication::translate");
    if (actions & WrapStringLiteral::TranslateWithNoop)
        return QStringLiteral("QT_TRANSLATE_NOOP");
    return QString();
}

QString msgQtStringLiteralDescription(const QString &replacement)
{
    return quickFixText("Enclose in %1(...)").arg(replacement);
}

QString msgQtStringLiteralDescription(const QString &replacement, int qtVersion)
{
    // Chained arg() calls fill the lowest-numbered marker first, so the replacement must not
    // contain something like %1 itself, or the version number would land there.
    return quickFixText("Enclose in %1(...) (Qt %2)").arg(replacement).arg(qtVersion);
}

// Converts the source text between double quotes into that of a character literal. An empty result
// means that it is not one character, which is also the answer for an empty string.
QByteArray stringToCharEscapeSequences(const QByteArray &content)
{
    // A single quote needs a backslash between single quotes, so ' becomes \'. Other single bytes
    // are kept.
    if (content.length() == 1)
        return content.at(0) == '\'' ? QByteArray("\\'") : content;
    // Two bytes qualify when they are a simple escape: \n is kept and \" loses its backslash. "ab"
    // and a two-byte UTF-8 character do not start with a backslash and are refused, as is a longer
    // escape like \x41.
    if (content.length() == 2 && content.at(0) == '\\')
        return content == "\\\"" ? QByteArray(1, '"') : content;
    return QByteArray();
}

// The opposite direction: " becomes \" and \' becomes ', while other content of one or two bytes
// is kept. Longer content such as \x41 gives an empty result, which stands for no conversion.
QByteArray charToStringEscapeSequences(const QByteArray &content)
{
    if (content.length() == 1)
        return content.at(0) == '"' ? QByteArray("\\\"") : content;
    if (content.length() == 2)
        return content == "\\'" ? QByteArray("'") : content;
    return QByteArray();
}

// Writes each byte that is not printable ASCII as a two-digit hex escape. Backslashes are
// printable and pass through, so escapes already in the text survive.
QByteArray escapeString(const QByteArray &contents)
{
    QByteArray result;
    bool afterHexEscape = false;
    for (const char byte : contents) {
        // The cast keeps a byte such as 0xc3 from being a negative number where char is signed; it
        // would not be written as c3 then.
        const uchar c = uchar(byte);
        // A hex escape takes in every hex digit that follows. For äb the bytes c3 a4 62 become
        // \xc3\xa4\x62, since a plain b would be read as part of the escape before it. For äx the
        // x is no hex digit and stays as it is.
        if (!isPrintableAscii(c) || (afterHexEscape && isHexDigit(byte))) {
            result += "\\x";
            // Padding gives a tab \x09 instead of \x9.
            result += QByteArray::number(c, 16).rightJustified(2, '0');
            afterHexEscape = true;
        } else {
            result += byte;
            afterHexEscape = false;
        }
    }
    return result;
}

// Replaces numeric escapes by the bytes they stand for, except where the byte would change the
// meaning of the literal. Other escapes are copied as they are. The result may be incomplete
// UTF-8, which the caller has to check.
QByteArray unescapeString(const QByteArray &contents)
{
    QByteArray result;
    const int size = contents.size();
    // What an escape kept at the end of the result would still take in:
    // any hex digit after a hex escape, octal digits up to three.
    bool afterHexEscape = false;
    // Holds how many more octal digits the last kept escape would absorb. Along with
    // afterHexEscape it is reset whenever something else is written.
    int octalRoom = 0;
    int i = 0;
    while (i < size) {
        const char c = contents.at(i);
        // Plain bytes are copied, and so is a backslash at the very end, which has nothing after
        // it to form an escape with.
        if (c != '\\' || i + 1 >= size) {
            result += c;
            afterHexEscape = false;
            octalRoom = 0;
            ++i;
            continue;
        }
        const char next = contents.at(i + 1);
        int digitsStart = -1;
        int maxDigits = 0;
        int base = 0;
        if (next >= '0' && next <= '7') {
            digitsStart = i + 1;
            maxDigits = 3;
            base = 8;
        } else if ((next == 'x' || next == 'X') && i + 2 < size) {
            // The digits start behind the x, hence one position later than for an octal escape.
            digitsStart = i + 2;
            maxDigits = 2;
            base = 16;
        }
        // Without a numeric escape both positions stay at -1, and for \x with no hex digit behind
        // it they stay equal. Either way the test after the loop fails and the pair is copied
        // unchanged.
        int digitsEnd = digitsStart;
        if (digitsStart >= 0) {
            while (digitsEnd < size && digitsEnd - digitsStart < maxDigits) {
                const char d = contents.at(digitsEnd);
                if (base == 8 ? (d < '0' || d > '7') : !isHexDigit(d))
                    break;
                ++digitsEnd;
            }
        }
        if (digitsEnd > digitsStart) {
            bool ok = false;
            // \303 in octal is 3 * 64 + 3 = 195, the byte 0xc3. Three octal digits can exceed a
            // byte: \777 is 511 and is kept as written by the range test below.
            const uint value = contents.mid(digitsStart, digitsEnd - digitsStart).toUInt(&ok, base);
            // A backslash or a double quote would change what follows into
            // an escape or end the literal; a digit would join the escape
            // kept before it, as the escaping direction knows.
            const bool joinsKept = (afterHexEscape && isHexDigit(char(value)))
                                   || (octalRoom > 0 && value >= '0' && value <= '7');
            // \x41 becomes A, while \x0a and \x22 stay, being a line feed and a double quote. In
            // \x01\x41 the first escape is kept because it is not printable, and then the second
            // is kept too: a bare A would be read as another hex digit of \x01.
            if (ok && value <= 0xff && (value >= 0x80 || isPrintableAscii(uchar(value)))
                    && value != '\\' && value != '"' && !joinsKept) {
                result += char(value);
                afterHexEscape = false;
                octalRoom = 0;
                i = digitsEnd;
                continue;
            }
            // Kept whole, digits and all.
            result += contents.mid(i, digitsEnd - i);
            afterHexEscape = base == 16;
            // A kept \1 has room for 3 - 1 = 2 more digits, so a following \60, the digit 0, is
            // kept as well. After \001 the room is 0 and the digit can be written out.
            octalRoom = base == 8 ? maxDigits - (digitsEnd - digitsStart) : 0;
            i = digitsEnd;
            continue;
        }
        // Both bytes are copied in one step. In \\x41 the first backslash escapes the second;
        // moving on by one byte would mistake the rest for a hex escape.
        result += c;
        result += next;
        afterHexEscape = false;
        octalRoom = 0;
        i += 2;
    }
    return result;
}

// Offered for a plain string literal in a document with Objective-C enabled, whether or not it is
// wrapped in a Qt literal macro or class. Where the literal stands is not examined.
void ConvertCStringToNSString::match(const CppQuickFixInterface &interface,
                                     TextEditor::QuickFixOperations &result)
{
    CppEditorWidget *editor = interface.editor();
    if (!editor || !editor->cppEditorDocument() || !editor->cppEditorDocument()->isObjCEnabled())
        return;

    Type type = WrapStringLiteral::TypeNone;
    QByteArray enclosingFunction;
    CallAST *qlatin1Call = nullptr;
    const QList<AST *> &path = interface.path();
    ExpressionAST *literal = analyzeLiteral(path, *interface.currentFile(), &type,
                                            &enclosingFunction, &qlatin1Call);
    if (!literal || type != WrapStringLiteral::TypeString)
        return;
    // A call that is no Qt string wrapper has to survive: in foo("x") only "@" is added, while
    // QLatin1String("x") is replaced as a whole.
    if (!isQtStringLiteral(enclosingFunction))
        qlatin1Call = nullptr;

    // The priority is the literal's depth in the path.
    result << TextEditor::QuickFixOperation::Ptr(new ConvertCStringToNSStringOp(
            interface, path.size() - 1, literal->asStringLiteral(), qlatin1Call));
}

// Chooses one of three ways to translate: tr() if the surrounding class has it,
// QCoreApplication::translate if that class is visible, or the macro outside functions. A literal
// that is already wrapped in a Qt literal or translation call is left alone.
void TranslateStringLiteral::match(const CppQuickFixInterface &interface,
                                   TextEditor::QuickFixOperations &result)
{
    Type type = WrapStringLiteral::TypeNone;
    QByteArray enclosingFunction;
    const QList<AST *> &path = interface.path();
    ExpressionAST *literal = analyzeLiteral(path, *interface.currentFile(), &type,
                                            &enclosingFunction);
    if (!literal || type != WrapStringLiteral::TypeString
            || isQtStringLiteral(enclosingFunction) || isQtStringTranslation(enclosingFunction)) {
        return;
    }

    const QString description = quickFixText("Mark as Translatable");
    const int priority = path.size() - 1;
    // The length is that of the name without its terminator. Being static, the identifier is
    // created on the first call and reused as a lookup key afterwards.
    static const Identifier trName("tr", 2);
    const unsigned fits = LiteralPlace(interface).fits(path, path.size() - 1);

    // Looks for the innermost enclosing function definition. Once one is found the loop does not
    // continue, because each way through the rest of its body returns; the code after the loop is
    // therefore reached for literals outside functions.
    for (int i = path.size() - 1; i >= 0; --i) {
        FunctionDefinitionAST *definition = path.at(i)->asFunctionDefinition();
        if (!definition)
            continue;
        Function *function = definition->symbol;
        if (!function)
            return;
        // The binding is the scope that the function belongs to, so a tr() found through it can be
        // called without qualification.
        if (ClassOrNamespace *binding = interface.context().lookupType(function)) {
            for (const LookupItem &item : binding->find(&trName)) {
                Symbol *declaration = item.declaration();
                if (declaration && declaration->type()->isFunctionType()) {
                    const FullySpecifiedType translated
                            = declaration->type()->asFunctionType()->returnType();
                    // kindOf gives a single bit, and the fix is offered when the place accepts it.
                    // If it does not, the search still ends, so the class's own tr() is not
                    // bypassed in favour of the QCoreApplication variant.
                    if (fits & LiteralPlace::kindOf(translated)) {
                        result << TextEditor::QuickFixOperation::Ptr(new WrapStringLiteralOp(
                                interface, priority, WrapStringLiteral::TranslateWithTr,
                                description, literal));
                    }
                    return;
                }
            }
        }

        static const Identifier applicationName("QCoreApplication", 16);
        // translate() gives a QString, so the place must take one, and QCoreApplication has to be
        // known where the function is defined, or the inserted call would not resolve.
        if (!(fits & FitsQString)
                || interface.context().lookup(&applicationName, function).isEmpty()) {
            return;
        }
        const Overview overview;
        QStringList names;
        // The names around the function are joined from the outside in, so the enclosing names N
        // and C give the context N::C. Without any, the context is GLOBAL.
        for (const Name *name : LookupContext::enclosingPath(function))
            names << overview.prettyName(name);
        const QString trContext = names.isEmpty() ? QStringLiteral("GLOBAL")
                                                  : names.join(QStringLiteral("::"));
        result << TextEditor::QuickFixOperation::Ptr(new WrapStringLiteralOp(
                interface, priority, WrapStringLiteral::TranslateWithQCoreApplication,
                description, literal, trContext));
        return;
    }

    // The macro leaves the literal itself behind.
    if (fits & FitsCharData) {
        result << TextEditor::QuickFixOperation::Ptr(new WrapStringLiteralOp(
                interface, priority, WrapStringLiteral::TranslateWithNoop, description, literal));
    }
}

// Offers the conversions between raw strings, characters and the Qt wrappers. Several may be
// offered at once; each is tied to the Fit bit for the kind of value it produces.
void WrapStringLiteral::match(const CppQuickFixInterface &interface,
                              TextEditor::QuickFixOperations &result)
{
    Type type = WrapStringLiteral::TypeNone;
    QByteArray enclosingFunction;
    const QList<AST *> &path = interface.path();
    const CppRefactoringFile &file = *interface.currentFile();
    ExpressionAST *literal = analyzeLiteral(path, file, &type, &enclosingFunction);
    if (!literal || type == TypeNone)
        return;
    // A literal that is already the argument of a wrapper must not be wrapped again. QLatin1Char
    // blocks character literals alone, so a string inside it can still be converted to a
    // character.
    if ((type == TypeChar && enclosingFunction == "QLatin1Char")
            || isQtStringLiteral(enclosingFunction) || isQtStringTranslation(enclosingFunction)) {
        return;
    }

    const int priority = path.size() - 1;
    // Added to every string conversion, because "@" may stand in front of neither a character
    // literal nor a wrapped string.
    const unsigned objectiveCActions = type == TypeObjCString ? unsigned(RemoveObjCAt) : 0u;
    // Each conversion changes the literal's type: only those that still fit.
    const unsigned fits = LiteralPlace(interface).fits(path, path.size() - 1);

    if (type == TypeChar) {
        const unsigned token = literal->asNumericLiteral()->literal_token;
        if (fits & FitsQChar) {
            result << TextEditor::QuickFixOperation::Ptr(new WrapStringLiteralOp(
                    interface, priority, EncloseInQLatin1Char,
                    msgQtStringLiteralDescription(stringLiteralReplacement(EncloseInQLatin1Char)),
                    literal));
        }
        // Needs a plainly quoted token, since the operation replaces the first and last character
        // as quotes. The converter is tried here already, so that perform() does not stop at an
        // empty result.
        if ((fits & FitsCharData) && isPlainlyQuoted(file, token, QLatin1Char('\''))
                && !charToStringEscapeSequences(contentOf(file, token)).isEmpty()) {
            result << TextEditor::QuickFixOperation::Ptr(new WrapStringLiteralOp(
                    interface, priority, UseDoubleQuotes | EscapesToString,
                    quickFixText("Convert to String Literal"), literal));
        }
        // Character literals are finished here; the rest relies on the node being a string
        // literal.
        return;
    }

    const unsigned token = literal->asStringLiteral()->literal_token;
    // The operation rewrites the content of one token but takes the end of the whole literal as
    // its closing quote, so adjacent pieces are excluded. "a" passes, "ab" and "" fail the
    // converter.
    if (isSinglePiece(literal) && isPlainlyQuoted(file, token, QLatin1Char('"'))
            && !stringToCharEscapeSequences(contentOf(file, token)).isEmpty()) {
        if (fits & FitsQChar) {
            result << TextEditor::QuickFixOperation::Ptr(new WrapStringLiteralOp(
                    interface, priority,
                    EncloseInQLatin1Char | UseSingleQuotes | EscapesToChar | objectiveCActions,
                    quickFixText("Convert to Character Literal and Enclose in QLatin1Char(...)"),
                    literal));
        }
        if (fits & FitsCharValue) {
            result << TextEditor::QuickFixOperation::Ptr(new WrapStringLiteralOp(
                    interface, priority, UseSingleQuotes | EscapesToChar | objectiveCActions,
                    quickFixText("Convert to Character Literal"), literal));
        }
    }
    // Both wrappers below produce something for a QString. Unlike the character conversions they
    // also work for literals of several pieces or with a prefix in front, as the content is not
    // touched.
    if (!(fits & FitsQString))
        return;
    // The 4 and 5 go into the descriptions, and both variants are offered side by side; the Qt
    // version in use is not consulted.
    result << TextEditor::QuickFixOperation::Ptr(new WrapStringLiteralOp(
            interface, priority, EncloseInQLatin1String | objectiveCActions,
            msgQtStringLiteralDescription(stringLiteralReplacement(EncloseInQLatin1String), 4),
            literal));
    result << TextEditor::QuickFixOperation::Ptr(new WrapStringLiteralOp(
            interface, priority, EncloseInQStringLiteral | objectiveCActions,
            msgQtStringLiteralDescription(stringLiteralReplacement(EncloseInQStringLiteral), 5),
            literal));
}

// Scans the literal once and offers escaping, unescaping or both. A literal that holds an ä and a
// \x41 gets both offers.
void EscapeStringLiteral::match(const CppQuickFixInterface &interface,
                                TextEditor::QuickFixOperations &result)
{
    const QList<AST *> &path = interface.path();
    StringLiteralAST *literal = path.last()->asStringLiteral();
    const CppRefactoringFile &file = *interface.currentFile();
    // The content is rewritten as UTF-8 bytes: only narrow literals of one
    // piece, whose escapes the compiler reads, qualify.
    // In a macro argument the body may also stringize or paste the literal,
    // whose text would then change.
    if (!literal || literal->next || !isWritten(file, literal)
            || !isEditableInPlace(interface, literal->literal_token, literal->literal_token)
            || !isPlainlyQuoted(file, literal->literal_token, QLatin1Char('"'))) {
        return;
    }

    const QByteArray contents = contentOf(file, literal->literal_token);
    bool canEscape = false;
    bool canUnescape = false;
    // Steps over escapes in pairs through the inner ++i. In \\x41 the second backslash is consumed
    // along with the first, so the x is not taken for the start of a hex escape.
    for (int i = 0; i < contents.size(); ++i) {
        const uchar c = uchar(contents.at(i));
        if (!isPrintableAscii(c)) {
            canEscape = true;
        } else if (c == '\\' && i + 1 < contents.size()) {
            const char next = contents.at(++i);
            // This recognises the start of a numeric escape without reading its value. Whether the
            // escape can really be replaced is decided by unescapeString when the operation runs.
            if ((next >= '0' && next <= '7') || next == 'x' || next == 'X')
                canUnescape = true;
        }
    }

    if (canEscape)
        result << TextEditor::QuickFixOperation::Ptr(
                      new EscapeStringLiteralOperation(interface, literal, true));
    if (canUnescape)
        result << TextEditor::QuickFixOperation::Ptr(
                      new EscapeStringLiteralOperation(interface, literal, false));
}

} // namespace CppEditor::Internal
