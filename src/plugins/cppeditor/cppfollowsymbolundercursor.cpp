/*
 * Turns a cursor position in a C++ editor into a link to what the name there stands for, trying
 * one reading after another and returning the first that fits. The request starts with function
 * declarators and operator functions, which switch between declaration and definition. It goes on
 * with include strings, macros and "override" or "final", and types the expression ending at the
 * name last, because that is the costly and least certain step. The syntax steps share one store
 * of paths over the semantic document, while typing uses the snapshot's document for the file
 * where there is one. The declarator steps report failure by a link whose begin equals its end,
 * the macro search by an empty file name.
 */
#include "cppfollowsymbolundercursor.h"

#include "cppeditorwidget.h"
#include "cppvirtualfunctionassistprovider.h"

#include <cplusplus/ast.h>
#include <cplusplus/astpath.h>
#include <cplusplus/backwardsscanner.h>
#include <cplusplus/classornamespace.h>
#include <cplusplus/control.h>
#include <cplusplus/expressionundercursor.h>
#include <cplusplus/literals.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/resolveexpression.h>
#include <cplusplus/simplelexer.h>
#include <cplusplus/snapshot.h>
#include <cplusplus/symbols.h>
#include <cplusplus/translationunit.h>
#include <cplusplus/typeofexpression.h>
#include <cpptools/cppmodelmanager.h>
#include <cpptools/cpptoolsreuse.h>
#include <cpptools/functionutils.h>
#include <cpptools/symbolfinder.h>
#include <texteditor/codeassist/assistenums.h>
#include <texteditor/textblockuserdata.h>
#include <texteditor/textdocument.h>
#include <utils/orbassert.h>

#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace CPlusPlus;

namespace CppEditor::Internal {

using Link = FollowSymbolUnderCursor::Link;

namespace {

// The syntax paths of one request, each position's built once: the steps of
// a request look at the same one or two positions, and every walk visits
// each declaration of the file.
class RequestPaths
{
public:
    // The document may be null as long as at() is not called; the steps that ask for a path test
    // the document first.
    explicit RequestPaths(const Document::Ptr &document)
        : m_walker(document)
    {
    }

    // Gives the nodes from the outermost to the innermost at the cursor, empty when nothing covers
    // it. The nodes belong to the document's translation unit, so they must not be used after the
    // document is gone.
    QList<AST *> at(const QTextCursor &cursor)
    {
        const int line = cursor.blockNumber() + 1;
        const int column = cursor.positionInBlock() + 1;
        // A linear search is enough for the one or two entries a request leaves here.
        for (const Entry &entry : qAsConst(m_paths)) {
            if (entry.line == line && entry.column == column)
                return entry.nodes;
        }
        m_paths.append({line, column, m_walker(line, column)});
        return m_paths.last().nodes;
    }

private:
    struct Entry
    {
        int line;
        int column;
        QList<AST *> nodes;
    };

    ASTPath m_walker;
    QVector<Entry> m_paths;
};

// Decides whether a call under the cursor may reach an override, and through
// which class it is made.
class VirtualFunctionCallInspector
{
public:
    // Must be built after the typer has typed the call, since the call is taken from the typer's
    // last expression. Document, snapshot and typer are kept by reference and have to outlive the
    // inspector.
    VirtualFunctionCallInspector(TypeOfExpression &typeOfExpression, Scope *scope,
                                 const Document::Ptr &document, const Snapshot &snapshot,
                                 CppTools::SymbolFinder *symbolFinder)
        : m_expressionDocument(typeOfExpression.context().expressionDocument())
        , m_scope(scope)
        , m_document(document)
        , m_snapshot(snapshot)
        , m_typeOfExpression(typeOfExpression)
        , m_symbolFinder(symbolFinder)
    {
        // An expression that is no call leaves m_baseExpression null, which makes
        // mayCallOverrides() answer false.
        if (ExpressionAST *expression = typeOfExpression.expressionAST()) {
            if (CallAST *call = expression->asCall())
                m_baseExpression = call->base_expression;
        }
    }

    // Tests the form of the call first and looks for the class last. True promises that
    // staticClass() is not null; without a class there is nothing to list overrides for, and the
    // caller follows the name in the ordinary way.
    bool mayCallOverrides(Function *function)
    {
        m_function = function;
        // A scope that is itself a class or a function is turned down: the calls handled here
        // stand in the block of a body.
        if (!m_function || !m_baseExpression || !m_expressionDocument || !m_document || !m_scope
                || m_scope->isClass() || m_scope->isFunction() || m_snapshot.isEmpty()) {
            return false;
        }

        bool mayDispatch = false;
        if (IdExpressionAST *idExpression = m_baseExpression->asIdExpression()) {
            // A qualified call such as Base::f() names its function outright and is bound at
            // compile time, even when f is virtual.
            const bool qualified = idExpression->name && idExpression->name->asQualifiedName();
            mayDispatch = !qualified && isVirtual();
        } else if (MemberAccessAST *memberAccess = m_baseExpression->asMemberAccess()) {
            // The same holds for p->Base::f(), so the qualified member name is ruled out before
            // the object is looked at.
            if ((memberAccess->member_name && memberAccess->member_name->asQualifiedName())
                    || !isVirtual()) {
                return false;
            }
            TranslationUnit *unit = m_expressionDocument->translationUnit();
            ORB_ASSERT(unit, return false);
            // The token index in the AST counts within the expression's own document, not within
            // the edited file, so the kind is read from that unit. It is kept for
            // staticClassOfCall().
            m_accessTokenKind = unit->tokenKind(memberAccess->access_token);
            if (m_accessTokenKind == T_ARROW) {
                // A pointer may point to an object of a derived class, so nothing more has to be
                // known about the left side.
                mayDispatch = true;
            } else if (m_accessTokenKind == T_DOT) {
                // Only a reference can hold an object of a derived class.
                const QList<LookupItem> items = m_typeOfExpression.resolveReference(
                            memberAccess->base_expression, m_document, m_scope);
                if (!items.isEmpty()) {
                    // With Base &r, r.f() may reach an override; with Base b, b.f() cannot. The
                    // declared type is needed for this, so the first resolved item decides, and an
                    // object without a declaration counts as not dispatching.
                    if (Symbol *declaration = items.first().declaration())
                        mayDispatch = declaration->type()->isReferenceType();
                }
            }
        }
        if (!mayDispatch)
            return false;

        m_staticClass = staticClassOfCall();
        return m_staticClass != nullptr;
    }

    // Meaningful after mayCallOverrides() has returned true; until then it is null.
    Class *staticClass() const { return m_staticClass; }

private:
    // On the typer's bindings, which are of the same document and snapshot
    // and already hold what typing the call bound.
    bool isVirtual() const
    {
        const LookupContext context = m_typeOfExpression.context();
        return CppTools::FunctionUtils::isVirtualFunction(m_function, context);
    }

    // Finds the class the call is made through: the class of the enclosing member function for a
    // plain f(), the class of the object for a member access. Relies on m_accessTokenKind being
    // set in the second case.
    Class *staticClassOfCall() const
    {
        if (!m_symbolFinder)
            return nullptr;

        // A plain f() is called on the implicit this, so the innermost enclosing function tells
        // the class. In void X::g() { f(); } the walk goes from the block to g, and the symbol
        // finder leads from there to X.
        if (m_baseExpression->asIdExpression()) {
            for (Scope *scope = m_scope; scope; scope = scope->enclosingScope()) {
                if (Function *function = scope->asFunction())
                    return m_symbolFinder->findMatchingClassDeclaration(function, m_snapshot);
            }
            return nullptr;
        }

        MemberAccessAST *memberAccess = m_baseExpression->asMemberAccess();
        if (!memberAccess)
            return nullptr;
        ORB_ASSERT(m_accessTokenKind == T_ARROW || m_accessTokenKind == T_DOT, return nullptr);

        const QList<LookupItem> items = m_typeOfExpression(memberAccess->base_expression,
                                                           m_expressionDocument, m_scope);
        ResolveExpression resolveExpression(m_typeOfExpression.context());
        // The access token matters here: for p->f() the class is the one p points to, for r.f() it
        // is that of r itself.
        ClassOrNamespace *binding = resolveExpression.baseExpression(items, m_accessTokenKind);
        if (!binding)
            return nullptr;
        if (Class *klass = binding->rootClass())
            return klass;
        // The binding may know the class by a forward declaration alone; then its full declaration
        // is searched for in the snapshot.
        const QList<Symbol *> symbols = binding->symbols();
        if (!symbols.isEmpty() && symbols.first()->isForwardClassDeclaration())
            return m_symbolFinder->findMatchingClassDeclaration(symbols.first(), m_snapshot);
        return nullptr;
    }

    // Holds the tokens that the AST nodes of the call refer to by index; held as a shared pointer,
    // so it lives as long as the inspector.
    Document::Ptr m_expressionDocument;
    Scope *m_scope;
    const Document::Ptr &m_document;
    const Snapshot &m_snapshot;
    TypeOfExpression &m_typeOfExpression;
    CppTools::SymbolFinder *m_symbolFinder;
    ExpressionAST *m_baseExpression = nullptr;
    Function *m_function = nullptr;
    // Stays 0 for a call that is no member access; staticClassOfCall() does not read it in that
    // case.
    int m_accessTokenKind = 0;
    Class *m_staticClass = nullptr;
};

// Searches depth first: the document's own macros, then its includes. Returns an empty link for a
// null document, which is also what an include absent from the snapshot yields. The set is shared
// by the whole recursion.
Link findMacroLinkInDocument(const QByteArray &name, const Document::Ptr &document,
                             const Snapshot &snapshot, QSet<QString> *processed)
{
    if (!document || name.startsWith('<') || processed->contains(document->fileName()))
        return Link();
    // Marked before the includes are entered, so that headers including each other end the
    // recursion, and a header reached by several ways is searched once.
    processed->insert(document->fileName());

    for (const Macro &macro : document->definedMacros()) {
        // An #undef defines nothing to go to.
        if (macro.name() == name && !macro.isUndefinition()) {
            Link link;
            link.fileName = macro.fileName();
            link.line = int(macro.line());
            return link;
        }
    }

    const QList<Document::Include> includes = document->resolvedIncludes();
    // Backwards, so that the later include is preferred: with a.h followed by b.h, both defining
    // the macro, b.h and what it includes are searched before a.h.
    for (int i = includes.size() - 1; i >= 0; --i) {
        const Link link = findMacroLinkInDocument(
                    name, snapshot.document(includes.at(i).resolvedFileName()), snapshot,
                    processed);
        if (!link.fileName.isEmpty())
            return link;
    }
    return Link();
}

// Looks the name up by text alone, without asking whether the macro is in effect at the cursor.
// The search runs over the model manager's current snapshot, not over the one handed to
// findLink().
Link macroDefinitionLink(const QByteArray &name, const Document::Ptr &document)
{
    if (name.isEmpty() || !document)
        return Link();
    const Snapshot snapshot = CppTools::CppModelManager::instance()->snapshot();
    QSet<QString> processed;
    return findMacroLinkInDocument(name, document, snapshot, &processed);
}

// A definition found at the cursor is not followed to itself. Only the
// definition of the same signature counts: another overload's is another
// function.
Symbol *definitionOfDeclaration(Symbol *symbol, const Snapshot &snapshot,
                                CppTools::SymbolFinder *symbolFinder)
{
    // A Function symbol is a definition already, while a prototype is a declaration of function
    // type: void f(); goes on to the search, void f() {} and int x; stop here.
    if (!symbol || symbol->isFunction() || !symbol->type()->isFunctionType())
        return nullptr;
    // The last argument asks for the strict match that the signature rule above needs.
    return symbolFinder->findMatchingDefinition(symbol, snapshot, true);
}

bool isForwardClass(const FullySpecifiedType &type)
{
    if (type->isForwardClassDeclarationType())
        return true;
    // For template<class T> class X; the type is that of the template, and whether it is a forward
    // declaration shows in the declaration it wraps.
    if (Template *templ = type->asTemplateType()) {
        if (Symbol *declaration = templ->declaration())
            return declaration->isForwardClassDeclaration();
    }
    return false;
}

// Keeps the first item unless that is a forward declaration; then the first item that is none
// replaces it. For class X; followed by class X {}; the second is returned, for class X; alone the
// first remains. The list must not be empty.
LookupItem firstNonForwardResult(const QList<LookupItem> &items)
{
    QList<LookupItem> candidates = items;
    LookupItem result = candidates.first();
    // Taken once from the first item, so that the three tests below judge that item even after a
    // skip has changed the result.
    const FullySpecifiedType type = result.type().simplified();

    const auto skipForward = [&](const std::function<bool(const FullySpecifiedType &)> &isForward) {
        // Consumes the candidates; when they run out without a match the result is left as it was.
        while (!candidates.isEmpty()) {
            const LookupItem item = candidates.takeFirst();
            if (!isForward(item.type())) {
                result = item;
                return;
            }
        }
    };

    if (isForwardClass(type))
        skipForward(isForwardClass);
    if (type->isObjCForwardClassDeclarationType()) {
        skipForward([](const FullySpecifiedType &t) {
            return t->isObjCForwardClassDeclarationType();
        });
    }
    if (type->isObjCForwardProtocolDeclarationType()) {
        skipForward([](const FullySpecifiedType &t) {
            return t->isObjCForwardProtocolDeclarationType();
        });
    }
    return result;
}

int skipWhiteSpace(const QTextDocument *document, int position)
{
    // Line breaks count as white space, so the search crosses lines. Past the end characterAt()
    // gives a null character, which is no space, and the loop stops.
    while (document->characterAt(position).isSpace())
        ++position;
    return position;
}

bool isCursorOnTrailingReturnType(const QList<AST *> &path)
{
    // Starts three from the end because two nodes must follow the trailing return type, the type
    // specifier and its name. A shorter path skips the loop and gives false.
    for (int i = path.size() - 3; i >= 0; --i) {
        if (!path.at(i)->asTrailingReturnType())
            continue;
        if (!path.at(i + 1)->asNamedTypeSpecifier())
            return false;
        AST *name = path.at(i + 2);
        return name->asSimpleName() || name->asQualifiedName() || name->asTemplateId();
    }
    return false;
}

// Whether the name that ends at the cursor is the name of a template-id.
bool isCursorOnTemplateId(const QTextCursor &cursor, const Document::Ptr &semanticDocument,
                          RequestPaths &paths)
{
    if (!semanticDocument || !semanticDocument->translationUnit())
        return false;
    // Inside the name: at its end the path would reach past it.
    QTextCursor inName = cursor;
    inName.movePosition(QTextCursor::Left);
    const QList<AST *> path = paths.at(inName);
    return !path.isEmpty() && path.last()->asTemplateId();
}

// Just after the ">" that closes the template argument list opening at the
// position; -1 when the statement or the enclosing parentheses end first.
int endOfTemplateArguments(const QTextDocument *document, int position)
{
    // Angles are counted outside nested parentheses and brackets, so that in f<(a > b)>(x) the
    // comparison closes nothing. For f<A<int>>(x), starting at the first "<", the count runs 1, 2,
    // 1, 0 and the result is the position of "(".
    int angles = 0;
    int parentheses = 0;
    // The bound keeps a "<" that is a comparison from scanning a long file; past 1000 characters
    // the answer is -1 as well.
    for (int i = position; i < position + 1000; ++i) {
        const QChar c = document->characterAt(i);
        if (c.isNull())
            return -1;
        switch (c.unicode()) {
        case '<':
            if (parentheses == 0)
                ++angles;
            break;
        case '>':
            // The ">" of an arrow closes no list, as in F<auto() -> int>, where the count stays at
            // 1 until the last character.
            if (parentheses == 0 && document->characterAt(i - 1) != QLatin1Char('-')
                    && --angles == 0) {
                return i + 1;
            }
            break;
        case '(':
        case '[':
            ++parentheses;
            break;
        case ')':
        case ']':
            // A closing parenthesis with no partner inside the list belongs to what surrounds it:
            // in g(a < b) the scan from "<" ends at ")" with -1, so the "<" is taken for a
            // comparison.
            if (--parentheses < 0)
                return -1;
            break;
        case ';':
        case '{':
        case '}':
            return -1;
        default:
            break;
        }
    }
    return -1;
}

// Returns the text to be typed for the name that ends at the cursor: what leads up to it, read
// backwards, plus the template and call arguments behind it. For f<int>(1) with the cursor behind
// f, the pieces are "f", "<int>" and "(1)".
QString expressionAtCursor(const QTextCursor &cursor, const Document::Ptr &semanticDocument,
                           LanguageFeatures features, RequestPaths &paths)
{
    ExpressionUnderCursor expressionUnderCursor(features);
    QString expression = expressionUnderCursor(cursor);

    // A call is typed with its arguments so that overloads can be told apart,
    // also when it names its template arguments; a name the parser read as a
    // template-id is typed with its arguments, which choose a specialization.
    ORB_ASSERT(!expression.isEmpty(), return expression);
    const QTextDocument *textDocument = cursor.document();
    ORB_ASSERT(textDocument, return expression);
    // From here on, position is where the call's "(" is expected: behind the name, or behind the
    // template arguments once these are known to belong to a call.
    int position = skipWhiteSpace(textDocument, cursor.position());
    if (textDocument->characterAt(position) == QLatin1Char('<')) {
        const int end = endOfTemplateArguments(textDocument, position);
        // A negative end means that no template argument list was found; nothing is appended then,
        // and the "<" is left out as an operator.
        const int parenthesis = end < 0 ? -1 : skipWhiteSpace(textDocument, end);
        const bool call = parenthesis >= 0
                && textDocument->characterAt(parenthesis) == QLatin1Char('(');
        if (call || (end >= 0 && isCursorOnTemplateId(cursor, semanticDocument, paths))) {
            QTextCursor arguments(const_cast<QTextDocument *>(textDocument));
            // Selected from the name's end rather than from the "<", so white space between the
            // two stays in the text.
            arguments.setPosition(cursor.position());
            arguments.setPosition(end, QTextCursor::KeepAnchor);
            expression.append(arguments.selectedText().replace(QChar::ParagraphSeparator,
                                                               QLatin1Char('\n')));
            // Without a call the position remains on "<", so the test for "(" below fails and the
            // expression ends with the template arguments.
            if (call)
                position = parenthesis;
        }
    }
    if (textDocument->characterAt(position) == QLatin1Char('(')) {
        QTextCursor parenthesis(const_cast<QTextDocument *>(textDocument));
        parenthesis.setPosition(position);
        // Selects from the opening to the matching closing parenthesis. While the call is still
        // being typed there may be no match; the name is then typed without arguments.
        if (TextEditor::TextBlockUserData::findNextClosingParenthesis(&parenthesis, true)) {
            // Arguments may span lines; the selection marks them as paragraph breaks.
            expression.append(parenthesis.selectedText().replace(QChar::ParagraphSeparator,
                                                                 QLatin1Char('\n')));
            return expression;
        }
    }

    if (!semanticDocument)
        return expression;
    // Read backwards, a trailing return type looks like a member access: for auto f() -> Foo the
    // expression may be "f() -> Foo". The path tells the two apart, and the text behind the last
    // arrow, "Foo", is kept. The arrow is tested first since it costs less than a path.
    const int arrow = expression.lastIndexOf(QLatin1String("->"));
    if (arrow >= 0 && isCursorOnTrailingReturnType(paths.at(cursor)))
        expression = expression.mid(arrow + 2).trimmed();
    return expression;
}

// The text of the call or cast whose argument (or operand) at the cursor is
// &X::f, with the cursor on f, and that argument's index; empty otherwise.
QString callTakingMemberPointer(const QTextCursor &cursor, const Document::Ptr &semanticDocument,
                                RequestPaths &paths, int *index)
{
    if (!semanticDocument || !semanticDocument->translationUnit())
        return QString();
    // The path is expected to end in call or cast, unary expression, id expression, qualified name
    // and name; the checks below walk it from the end. With 8 nodes these are the indexes 3 to 7.
    const QList<AST *> path = paths.at(cursor);
    if (path.size() < 5 || !path.last()->asName())
        return QString();
    int i = path.size() - 2;
    if (QualifiedNameAST *qualified = path.at(i)->asQualifiedName()) {
        // On X of &X::f the cursor asks for the class, and which overload is taken does not
        // matter.
        if (qualified->unqualified_name != path.last())
            return QString();
        --i;
    }
    if (i < 2 || !path.at(i)->asIdExpression())
        return QString();
    UnaryExpressionAST *unary = path.at(i - 1)->asUnaryExpression();
    TranslationUnit *unit = semanticDocument->translationUnit();
    // Other unary operators fit the same path but do not take an address.
    if (!unary || unit->tokenKind(unary->unary_op_token) != T_AMPER)
        return QString();

    ExpressionAST *call = path.at(i - 2)->asExpression();
    *index = -1;
    if (CallAST *callAst = call ? call->asCall() : nullptr) {
        int argument = 0;
        // The index is found by comparing nodes. It stays -1 when the unary expression is no
        // direct argument, for instance when it is part of the callee.
        for (ExpressionListAST *it = callAst->argument_list; it; it = it->next, ++argument) {
            if (it->value == unary)
                *index = argument;
        }
    } else if (CppCastExpressionAST *cast = call ? call->asCppCastExpression() : nullptr) {
        if (cast->expression == unary)
            *index = 0;
    } else if (CastExpressionAST *cast = call ? call->asCastExpression() : nullptr) {
        if (cast->expression == unary)
            *index = 0;
    }
    if (*index < 0)
        return QString();

    // Macros would make the text differ from what was parsed.
    const int first = int(call->firstToken());
    const int last = int(call->lastToken()) - 1;
    if (last < first || unit->tokenAt(first).fromExpansion
            || unit->tokenAt(last).fromExpansion) {
        return QString();
    }
    const QTextDocument *textDocument = cursor.document();
    int line = 0;
    int column = 0;
    unit->getTokenStartPosition(first, &line, &column);
    const int begin = textDocument->findBlockByNumber(line - 1).position() + column - 1;
    unit->getTokenEndPosition(last, &line, &column);
    const int end = textDocument->findBlockByNumber(line - 1).position() + column - 1;
    // The offsets come from the parsed document, the cursor from the text. A range that does not
    // enclose the cursor cannot be the call meant, and is dropped.
    if (begin < 0 || begin >= cursor.position() || end <= cursor.position())
        return QString();
    QTextCursor text(const_cast<QTextDocument *>(textDocument));
    text.setPosition(begin);
    text.setPosition(end, QTextCursor::KeepAnchor);
    return text.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

// The operand of &X::f at the index of a call or cast typed by the typer.
ExpressionAST *memberPointerOperand(ExpressionAST *expression, int index)
{
    // Walks the typed copy of the call to the argument that callTakingMemberPointer() numbered in
    // the file's own AST. A cast has a single operand, so the index plays no part there. The "&"
    // is stripped, leaving the name for usingDeclarationOnTheWay(); null when the shapes differ.
    ExpressionAST *argument = nullptr;
    if (CallAST *call = expression ? expression->asCall() : nullptr) {
        ExpressionListAST *it = call->argument_list;
        for (int i = 0; it && i < index; ++i)
            it = it->next;
        argument = it ? it->value : nullptr;
    } else if (CppCastExpressionAST *cast = expression ? expression->asCppCastExpression()
                                                       : nullptr) {
        argument = cast->expression;
    } else if (CastExpressionAST *cast = expression ? expression->asCastExpression() : nullptr) {
        argument = cast->expression;
    }
    UnaryExpressionAST *unary = argument ? argument->asUnaryExpression() : nullptr;
    return unary ? unary->expression : nullptr;
}

// Depth is the number of parentheses already open before the index. Returns the index of the ")"
// that brings it to 0, or the number of tokens when there is none, so callers must check the
// result against the size.
int closingParenthesisIndex(const Tokens &tokens, int index, int depth)
{
    for (; index < tokens.size(); ++index) {
        if (tokens.at(index).kind == T_LPAREN) {
            ++depth;
        } else if (tokens.at(index).kind == T_RPAREN) {
            if (--depth == 0)
                return index;
        }
    }
    return tokens.size();
}

bool isSignalOrSlot(const Token &token)
{
    return token.kind == T_SIGNAL || token.kind == T_SLOT;
}

// The paths must be walked over the document.
Link matchDeclarationDefinition(const QTextCursor &cursor, Snapshot snapshot,
                                const Document::Ptr &document,
                                CppTools::SymbolFinder *symbolFinder, RequestPaths &paths)
{
    ORB_ASSERT(document, return Link());
    // The snapshot is a copy, so the caller's stays as it is; with the document put in, searches
    // see the same symbols that the path leads to.
    snapshot.insert(document);

    const QList<AST *> path = paths.at(cursor);
    if (path.size() < 5)
        return Link();

    NameAST *name = path.last()->asName();
    if (!name)
        return Link();
    if (QualifiedNameAST *qualified = path.at(path.size() - 2)->asQualifiedName()) {
        // On a qualifier rather than on the name itself.
        if (qualified->unqualified_name != name)
            return Link();
    }

    // In void f(int g(int)) the name g has a function declarator too, but as a parameter it has no
    // definition to switch to.
    for (AST *node : path) {
        if (node->asParameterDeclaration())
            return Link();
    }

    DeclaratorAST *declarator = nullptr;
    AST *parent = nullptr;
    // The innermost declarator around the name is the one that counts; its parent tells a
    // definition from a plain declaration. Stopping at index 1 leaves room for that parent.
    for (int i = path.size() - 2; i > 0; --i) {
        if ((declarator = path.at(i)->asDeclarator())) {
            parent = path.at(i - 1);
            break;
        }
    }
    // A name without anything behind it, as in int x;, declares no function. An array such as int
    // a[3]; passes here and fails at the function declarator below.
    if (!declarator || !parent || !declarator->postfix_declarator_list
            || !declarator->postfix_declarator_list->value) {
        return Link();
    }
    FunctionDeclaratorAST *functionDeclarator
            = declarator->postfix_declarator_list->value->asFunctionDeclarator();
    if (!functionDeclarator)
        return Link();

    Symbol *target = nullptr;
    // Declaration and definition pair by signature only; an overload that
    // takes as many arguments is another function.
    if (FunctionDefinitionAST *definition = parent->asFunctionDefinition()) {
        QList<Declaration *> typeMatch;
        QList<Declaration *> argumentCountMatch;
        QList<Declaration *> nameMatch;
        // Sorts the declarations by how well they match; the lists of weaker matches are required
        // by the call but not used.
        symbolFinder->findMatchingDeclaration(LookupContext(document, snapshot),
                                              definition->symbol, &typeMatch,
                                              &argumentCountMatch, &nameMatch);
        // A definition without a declaration of its own declares itself.
        target = typeMatch.isEmpty() ? static_cast<Symbol *>(definition->symbol)
                                     : typeMatch.first();
    } else if (SimpleDeclarationAST *simple = parent->asSimpleDeclaration()) {
        target = symbolFinder->findMatchingDefinition(functionDeclarator->symbol, snapshot, true);
        // Without a definition the name leads to its own declaration: what a
        // call written there would resolve to is another overload.
        for (List<Symbol *> *it = simple->symbols; !target && it; it = it->next) {
            // One declaration may introduce several names, as in void f(), g();, so the symbol is
            // picked by the function type of the declarator at the cursor, not by its place in the
            // list.
            if (it->value && it->value->type()->asFunctionType() == functionDeclarator->symbol)
                target = it->value;
        }
    }
    if (!target)
        return Link();

    // The target comes from the symbol, whereas begin and end mark the name in the text at the
    // cursor. The callers take begin differing from end as the sign of success.
    Link link = CppTools::linkToSymbol(target);
    TranslationUnit *unit = document->translationUnit();
    const QTextDocument *textDocument = cursor.document();
    int line = 0;
    int column = 0;
    unit->getTokenStartPosition(name->firstToken(), &line, &column);
    link.begin = textDocument->findBlockByNumber(line - 1).position() + column - 1;
    // An operator's name has more than one token, as "operator" and "==", so its end is taken from
    // the last one.
    unit->getTokenEndPosition(name->lastToken() - 1, &line, &column);
    link.end = textDocument->findBlockByNumber(line - 1).position() + column - 1;
    return link;
}

// The index of the method name when the column is on a Qt method written
// inside SIGNAL(...) or SLOT(...), with the index of the ")" that closes
// SIGNAL(; -1 otherwise. Only the first token at the column is looked at.
int qtMethodNameIndex(const Tokens &tokens, unsigned column, int *closingIndex)
{
    for (int i = 0; i < tokens.size(); ++i) {
        const Token &token = tokens.at(i);
        // The end is excluded, so a column right behind a token belongs to what follows it. A "("
        // behind the method name is therefore handled as a case of its own.
        if (column < token.utf16Start || column >= token.utf16End())
            continue;

        int closing = -1;
        int name = i;
        if (i >= 2 && token.kind == T_IDENTIFIER && tokens.at(i - 1).kind == T_LPAREN
                && isSignalOrSlot(tokens.at(i - 2))) {
            // Counting starts at the "(" of SIGNAL with depth 0. In SIGNAL(f(int)) it goes 1, 2,
            // 1, 0 and ends at the last ")". A name without a parameter list leaves closing at -1.
            if (i + 1 < tokens.size() && tokens.at(i + 1).kind == T_LPAREN)
                closing = closingParenthesisIndex(tokens, i - 1, 0);
        } else if (i >= 4 && token.kind == T_LPAREN && tokens.at(i - 1).kind == T_IDENTIFIER
                   && tokens.at(i - 2).kind == T_LPAREN && isSignalOrSlot(tokens.at(i - 3))) {
            // Here the token is the "(" behind the method name. The one of SIGNAL is already open,
            // so counting starts with depth 1 and ends at the same ")".
            closing = closingParenthesisIndex(tokens, i, 1);
            name = i - 1;
        }
        // A result equal to the number of tokens means that the line ends before the parenthesis
        // closes; this is not treated as a Qt method.
        if (closing < 0 || closing >= tokens.size())
            return -1;
        *closingIndex = closing;
        return name;
    }
    return -1;
}

// The declaration/definition switch for an operator function whose
// "operator" keyword or operator token is at the column.
Link matchOperatorFunction(const QTextCursor &cursor, const Tokens &tokens, unsigned column,
                           const Snapshot &snapshot, const Document::Ptr &document,
                           CppTools::SymbolFinder *symbolFinder, RequestPaths &paths)
{
    bool cursorRegionReached = false;
    for (int i = 0; i < tokens.size(); ++i) {
        const Token &token = tokens.at(i);
        // Both ends are included, so a column between two tokens touches both. With "operator=="
        // starting at column 5, column 13 belongs to "operator" and to "==", and each is tried in
        // turn. The first token out of reach after that ends the loop.
        if (column < token.utf16Start || column > token.utf16End()) {
            if (cursorRegionReached)
                break;
            continue;
        }
        cursorRegionReached = true;

        Link link;
        if (token.kind == T_OPERATOR) {
            link = matchDeclarationDefinition(cursor, snapshot, document, symbolFinder, paths);
        } else if (token.isOperator() && i > 0 && tokens.at(i - 1).kind == T_OPERATOR) {
            // The path is taken at the keyword, where the operator's name begins. With the keyword
            // at column 5 and the cursor at 14, the copy moves 9 to the left.
            QTextCursor atOperator = cursor;
            atOperator.movePosition(QTextCursor::Left, QTextCursor::MoveAnchor,
                                    int(column - tokens.at(i - 1).utf16Start));
            link = matchDeclarationDefinition(atOperator, snapshot, document, symbolFinder,
                                              paths);
        }
        // Failing on one token is not final, as the next one may touch the column too.
        if (link.begin != link.end)
            return link;
    }
    return Link();
}

// Of the resolved items, the declaration written at the cursor wins.
LookupItem preferredResult(const QList<LookupItem> &items, const QString &fileName,
                           unsigned line, unsigned column, unsigned tokenLine,
                           unsigned tokenColumn)
{
    // On the name of a declaration the lookup may list another one first, such as a different
    // overload; the one at the cursor's place in this file is preferred.
    for (const LookupItem &item : items) {
        Symbol *declaration = item.declaration();
        if (!declaration)
            continue;
        if (declaration->isDeclaration() || declaration->isFunction()) {
            if (fileName == QString::fromUtf8(declaration->fileName())
                    && line == declaration->line() && column >= declaration->column()) {
                return item;
            }
        } else if (declaration->isUsingDeclaration()) {
            if (tokenLine > declaration->line()
                    || (tokenLine == declaration->line() && tokenColumn > declaration->column())) {
                return item;
            }
        }
    }
    // Nothing stands at the cursor, so the lookup's own order applies. The items must not be empty
    // here, which findLink() checks before the call.
    return firstNonForwardResult(items);
}

// Where following a resolved declaration leads; null for the declaration
// itself. The last visible symbol at the cursor is looked for only when a
// definition is found, since finding it walks the document's symbols.
Symbol *targetOfDeclaration(Symbol *symbol, const Document::Ptr &document, int line, int column,
                            const Snapshot &snapshot, CppTools::SymbolFinder *symbolFinder)
{
    // May be null when the full class is not in the snapshot; findLink() then links to the forward
    // declaration itself.
    if (symbol->isForwardClassDeclaration())
        return symbolFinder->findMatchingClassDeclaration(symbol, snapshot);

    Symbol *definition = definitionOfDeclaration(symbol, snapshot, symbolFinder);
    // When the definition found is the symbol at the cursor, null is returned, and the link goes
    // to the declaration instead of staying in place.
    Symbol *target = definition && definition != document->lastVisibleSymbolAt(line, column)
            ? definition : nullptr;
    if (Template *templ = symbol->asTemplate()) {
        // A forward declared class template is a template symbol, which the first test does not
        // recognise, so the wrapped declaration is examined and the full class searched for from
        // there.
        Symbol *declaration = templ->declaration();
        if (declaration && declaration->isForwardClassDeclaration())
            target = symbolFinder->findMatchingClassDeclaration(declaration, snapshot);
    }
    return target;
}

bool sameDeclaration(const Symbol *a, const Symbol *b)
{
    // Two null pointers compare equal as well, so the declaration searched for has to be non-null;
    // usingDeclarationOnTheWay() makes sure of that.
    if (a == b)
        return true;
    // An instance of a class template has copies of the template's members.
    return a && b && a->line() == b->line() && a->column() == b->column()
           && qstrcmp(a->fileName(), b->fileName()) == 0;
}

bool bringsIn(const QList<LookupItem> &items, const Symbol *declaration)
{
    for (const LookupItem &item : items) {
        if (sameDeclaration(item.declaration(), declaration))
            return true;
    }
    return false;
}

// The using declaration of the class, or of a base on the way to the class
// that declares it, through which a member lookup from the binding reaches
// the declaration; the nearest one wins, as in the compiler's lookup.
UsingDeclaration *usingDeclarationInClasses(const LookupContext &context,
                                            ClassOrNamespace *binding, const Identifier *id,
                                            const Symbol *declaration)
{
    // Searched breadth first: the class itself, then its direct bases, then theirs. This order is
    // what makes the nearest using declaration win.
    QList<ClassOrNamespace *> pending{binding};
    QSet<ClassOrNamespace *> seen;
    // The set keeps a base reached by two ways from being searched twice; the limit of 32 bounds
    // the walk through deep or self-repeating template hierarchies.
    while (!pending.isEmpty() && seen.size() < 32) {
        ClassOrNamespace *current = pending.takeFirst();
        if (!current || seen.contains(current))
            continue;
        seen.insert(current);
        bool isClass = false;
        for (Symbol *symbol : current->symbols()) {
            Class *klass = symbol->asClass();
            if (!klass)
                continue;
            isClass = true;
            for (int i = 0; i < klass->memberCount(); ++i) {
                UsingDeclaration *u = klass->memberAt(i)->asUsingDeclaration();
                const QualifiedNameId *q = u && u->name() ? u->name()->asQualifiedNameId()
                                                          : nullptr;
                // Compares the last part of the name by identifier, a cheap test that spares the
                // lookup below for unrelated using declarations.
                if (!q || !q->base() || !q->name() || !q->name()->identifier()
                        || !q->name()->identifier()->match(id)) {
                    continue;
                }
                ClassOrNamespace *qualifier = context.lookupType(q->base(), klass);
                // The same name is not enough: the qualifier has to lead to this very declaration,
                // or using A::f would be returned for an f that comes from B.
                if (qualifier && bringsIn(qualifier->lookup(q->name()), declaration))
                    return u;
            }
        }
        // A namespace's usings are its using directives, not bases.
        if (isClass)
            pending += current->usings();
    }
    return nullptr;
}

// What a using declaration of a namespace or body names; a body's qualifier
// is looked up from its namespace, as the lookup does.
QList<LookupItem> namedByUsingDeclaration(const LookupContext &context, UsingDeclaration *u,
                                          Scope *scope)
{
    const QualifiedNameId *q = u->name() ? u->name()->asQualifiedNameId() : nullptr;
    if (!q || !q->name())
        return {};
    // The block itself is not passed on; its enclosing namespace takes its place.
    Scope *from = scope && scope->asBlock() ? scope->enclosingNamespace() : scope;
    ClassOrNamespace *qualifier = q->base() && from ? context.lookupType(q->base(), from)
                                                    : nullptr;
    if (qualifier)
        return qualifier->lookup(q->name());
    // Reached for using ::f, which has no qualifier, and when the qualifier could not be resolved;
    // the full name is then looked up globally.
    ClassOrNamespace *global = context.globalBinding();
    return global ? global->lookup(q) : QList<LookupItem>();
}

// The class a name used alone in the scope is looked up in first.
ClassOrNamespace *enclosingClassBinding(const LookupContext &context, Scope *scope)
{
    // Inside a class body the walk meets the class itself. In void X::f() {} written outside of it
    // no class encloses the block, so the function's qualified name leads to X.
    for (; scope; scope = scope->enclosingScope()) {
        if (scope->asClass())
            return context.lookupType(scope);
        Function *function = scope->asFunction();
        if (function && function->name() && function->name()->asQualifiedNameId())
            return context.lookupType(function);
    }
    return nullptr;
}

// The using declaration through which the name at the cursor reaches the
// declaration; null when the lookup finds the declaration itself.
UsingDeclaration *usingDeclarationOnTheWay(TypeOfExpression &typeOfExpression,
                                           ExpressionAST *expression, Scope *scope,
                                           const Symbol *declaration)
{
    // For a call the name to examine is the callee; the arguments have done their work in choosing
    // the overload.
    if (CallAST *call = expression ? expression->asCall() : nullptr)
        expression = call->base_expression;
    if (!expression || !declaration || !declaration->name())
        return nullptr;
    const Identifier *id = declaration->name()->identifier();
    if (!id)
        return nullptr;
    const LookupContext &context = typeOfExpression.context();
    const Document::Ptr expressionDocument = context.expressionDocument();

    if (MemberAccessAST *memberAccess = expression->asMemberAccess()) {
        TranslationUnit *unit = expressionDocument ? expressionDocument->translationUnit()
                                                   : nullptr;
        if (!unit)
            return nullptr;
        // In a member access the lookup starts in the class of the object, so the left side is
        // typed first and scopes around the cursor are not considered.
        const QList<LookupItem> objects = typeOfExpression(memberAccess->base_expression,
                                                           expressionDocument, scope);
        ResolveExpression resolveExpression(typeOfExpression.context());
        ClassOrNamespace *binding = resolveExpression.baseExpression(
                    objects, unit->tokenKind(memberAccess->access_token));
        return binding ? usingDeclarationInClasses(typeOfExpression.context(), binding, id,
                                                   declaration)
                       : nullptr;
    }

    IdExpressionAST *idExpression = expression->asIdExpression();
    if (!idExpression || !idExpression->name || !idExpression->name->name)
        return nullptr;
    const Name *name = idExpression->name->name;
    if (const QualifiedNameId *qualified = name->asQualifiedNameId()) {
        // In ::f there is no base and the global namespace is searched; in X::f it is X as seen
        // from the scope.
        ClassOrNamespace *binding = qualified->base()
                ? context.lookupType(qualified->base(), scope) : context.globalBinding();
        if (!binding)
            return nullptr;
        const QList<LookupItem> items = context.lookupThroughUsingDeclarations(qualified->name(),
                                                                               binding);
        for (const LookupItem &item : items) {
            UsingDeclaration *u = item.declaration() ? item.declaration()->asUsingDeclaration()
                                                     : nullptr;
            // The items hold using declarations along with what these bring in. One counts as the
            // way when the declaration is among the items.
            if (u && bringsIn(items, declaration))
                return u;
        }
        // If the qualifier names a class, the using declaration may sit in it or in one of its
        // bases.
        return usingDeclarationInClasses(context, binding, id, declaration);
    }

    // Blocks and namespaces: their using declarations come with what they
    // bring in, and beside the overloads the scope declares itself.
    const QList<LookupItem> items = context.lookup(name, scope);
    for (const LookupItem &item : items) {
        UsingDeclaration *u = item.declaration() ? item.declaration()->asUsingDeclaration()
                                                 : nullptr;
        // The item's scope is where the using declaration stands, from which its qualifier has to
        // be resolved.
        if (u && bringsIn(namedByUsingDeclaration(context, u, item.scope()), declaration))
            return u;
    }
    // Blocks and namespaces gave nothing, so the name may be a member used without an object.
    if (ClassOrNamespace *binding = enclosingClassBinding(context, scope))
        return usingDeclarationInClasses(context, binding, id, declaration);
    return nullptr;
}

// Opens the list of the functions a virtual call may reach; false when the
// call is no such call.
bool openOverrides(CppEditorWidget *widget, VirtualFunctionAssistProvider *provider,
                   const QSharedPointer<TypeOfExpression> &typeOfExpression, Scope *scope,
                   const Document::Ptr &document, const Snapshot &snapshot,
                   CppTools::SymbolFinder *symbolFinder, Symbol *symbol, int cursorPosition,
                   bool inNextSplit)
{
    VirtualFunctionCallInspector inspector(*typeOfExpression, scope, document, snapshot,
                                           symbolFinder);
    // Null when the symbol is no function; mayCallOverrides() turns that down.
    Function *function = symbol->type()->asFunctionType();
    if (!inspector.mayCallOverrides(function))
        return false;

    VirtualFunctionAssistProvider::Parameters params;
    params.function = function;
    params.staticClass = inspector.staticClass();
    // Handed over as a shared pointer, so the typer and the bindings it owns can outlive this
    // request.
    params.typeOfExpression = typeOfExpression;
    params.snapshot = snapshot;
    params.cursorPosition = cursorPosition;
    params.openInNextSplit = inNextSplit;
    if (provider->configure(params)) {
        // The parameters must stay set until the assist has been invoked. They are cleared
        // afterwards because the provider lives on for later requests.
        widget->invokeAssist(TextEditor::FollowSymbol, provider);
        provider->clearParameters();
    }
    // True also when the provider declines to be configured: the answer depends on the kind of
    // call, not on whether a list was shown.
    return true;
}

// Macro definitions and uses at the cursor: true when they decide the answer,
// which is then in link (possibly empty).
bool macroDecides(const Document::Ptr &document, unsigned line, const QTextCursor &cursor,
                  int endOfToken, CppEditorWidget *widget, Link *link)
{
    // On a line that defines a macro the cursor's word is compared with the macro's name. Another
    // word, such as one in the replacement text, is left to the later steps.
    if (const Macro *macro = document->findMacroDefinitionAt(line)) {
        QTextCursor macroCursor = cursor;
        // On the name of the definition itself there is nowhere to go.
        if (CppTools::identifierUnderCursor(&macroCursor).toUtf8() != macro->name())
            return false;
        *link = Link();
        return true;
    }

    // The end lies just past the token, so the last character is asked for: a token from 10 to 15
    // is looked up at offset 14.
    const Document::MacroUse *use = document->macroUseAt(unsigned(endOfToken - 1));
    if (!use)
        return false;
    *link = Link();
    const QString macroFile = use->macro().fileName();
    // Macros entered for this editor have no file to open; their settings are shown instead, and
    // the link stays empty.
    if (macroFile == QLatin1String("<per-editor-defines>")) {
        widget->showPreProcessorWidget();
        return true;
    }
    // Predefined by the configuration: the use is recognised, which ends the request, but there is
    // no place to go to.
    if (macroFile == QLatin1String("<configuration>"))
        return true;
    link->fileName = macroFile;
    link->line = int(use->macro().line());
    link->column = 0;
    link->begin = int(use->utf16Begin());
    link->end = int(use->utf16End());
    return true;
}

// On "override" or "final" after a member function's declarator: the base
// class member it overrides.
Symbol *overriddenAt(const QTextCursor &cursor, const Document::Ptr &document,
                     Snapshot snapshot, RequestPaths &paths)
{
    if (!document || !document->translationUnit() || !document->translationUnit()->ast())
        return nullptr;
    const QList<AST *> path = paths.at(cursor);
    if (path.size() < 2)
        return nullptr;
    // The specifier has to hang directly below a function declarator, which sets it apart from
    // specifiers in front of a declaration.
    SimpleSpecifierAST *specifier = path.last()->asSimpleSpecifier();
    FunctionDeclaratorAST *declarator = path.at(path.size() - 2)->asFunctionDeclarator();
    if (!specifier || !declarator || !declarator->symbol)
        return nullptr;
    // "override" and "final" are ordinary identifiers to the lexer and get their meaning from
    // their place, so the literal is compared, by address, with the two the document's control
    // holds.
    const Literal *word = document->translationUnit()->literalAt(specifier->specifier_token);
    const Control *control = document->control();
    if (!word || (word != control->overrideIdentifier() && word != control->finalIdentifier()))
        return nullptr;
    snapshot.insert(document);
    return CppTools::FunctionUtils::overriddenFunction(declarator->symbol,
                                                       LookupContext(document, snapshot));
}

// The word under the cursor, as the cursor's selection.
QTextCursor wordUnderCursor(const QTextCursor &cursor)
{
    QTextCursor word = cursor;
    CppTools::identifierUnderCursor(&word);
    return word;
}

} // anonymous namespace

// The provider is owned and deleted by the destructor; the widget is not owned.
FollowSymbolUnderCursor::FollowSymbolUnderCursor(CppEditorWidget *widget)
    : m_widget(widget)
    , m_virtualFunctionAssistProvider(new VirtualFunctionAssistProvider)
{
}

FollowSymbolUnderCursor::~FollowSymbolUnderCursor()
{
    delete m_virtualFunctionAssistProvider;
}

// With resolveTarget false the link leads to the symbol the lookup found, with no step to its
// definition, to a using declaration or to the list of overrides. The order of the steps is part
// of the result: an earlier one that fits hides the later ones.
Link FollowSymbolUnderCursor::findLink(const QTextCursor &cursor, bool resolveTarget,
                                       const Snapshot &theSnapshot,
                                       const Document::Ptr &documentFromSemanticInfo,
                                       CppTools::SymbolFinder *symbolFinder, bool inNextSplit)
{
    Link link;
    Snapshot snapshot = theSnapshot;
    RequestPaths paths(documentFromSemanticInfo);

    QTextCursor tc = cursor;
    CppTools::moveCursorToEndOfIdentifier(&tc);

    if (documentFromSemanticInfo && documentFromSemanticInfo->translationUnit()
            && documentFromSemanticInfo->translationUnit()->ast()) {
        // A look at the text comes first: without "(" as the next character behind the name there
        // is no function declarator, and the walk over the file's syntax tree is saved.
        const int position = skipWhiteSpace(cursor.document(), tc.position());
        if (cursor.document()->characterAt(position) == QLatin1Char('(')) {
            link = matchDeclarationDefinition(cursor, snapshot, documentFromSemanticInfo,
                                              symbolFinder, paths);
            if (link.begin != link.end)
                return link;
        }
    }

    int lineNumber = 0;
    int positionInBlock = 0;
    // The line counts from 1. The column is compared as it is with offsets in the block's text,
    // while calls on the document get it plus 1.
    m_widget->convertPosition(cursor.position(), &lineNumber, &positionInBlock);
    const unsigned line = unsigned(lineNumber);
    const unsigned column = unsigned(positionInBlock);

    const QTextBlock block = cursor.block();
    const QString blockText = block.text();
    LanguageFeatures features;
    if (documentFromSemanticInfo)
        features = documentFromSemanticInfo->languageFeatures();
    else
        features.flags = ~quint32(0);
    // Carries the state of the line above into the lexer, without which a line inside a multi-line
    // comment would be read as code.
    const int previousState = BackwardsScanner::previousBlockState(block);

    SimpleLexer lexer;
    lexer.setLanguageFeatures(features);
    const Tokens tokens = lexer(blockText, previousState);

    int beginOfToken = 0;
    int endOfToken = 0;
    int closingIndex = -1;
    const int qtMethodName = qtMethodNameIndex(tokens, column, &closingIndex);
    const bool recognizedQtMethod = qtMethodName >= 0;
    if (recognizedQtMethod) {
        const Token &name = tokens.at(qtMethodName);
        beginOfToken = block.position() + int(name.utf16Start);
        endOfToken = beginOfToken + int(name.utf16Length);
        // The expression is read backwards from tc, which therefore goes behind the closing ")" to
        // take in the whole SIGNAL(...), while the link still marks just the method name.
        tc.setPosition(block.position() + int(tokens.at(closingIndex).utf16End()));
    }

    if (!recognizedQtMethod && documentFromSemanticInfo) {
        link = matchOperatorFunction(cursor, tokens, column, snapshot, documentFromSemanticInfo,
                                     symbolFinder, paths);
        if (link.begin != link.end)
            return link;
    }

    const QString fileName = m_widget->textDocument()->filePath().toString();
    // The snapshot's document is preferred, so that typing and snapshot fit together; the semantic
    // one stands in when the file is not in the snapshot.
    Document::Ptr document = snapshot.document(fileName);
    if (!document)
        document = documentFromSemanticInfo;
    if (!document)
        return Link();

    // A Qt keyword other than SIGNAL and SLOT, such as emit or foreach, starts
    // no expression: the preprocessor leaves it unexpanded, so only the macro
    // of its name can be followed.
    bool startsExpression = true;
    if (!recognizedQtMethod) {
        int pos = cursor.positionInBlock();
        // Right behind a name the cursor is on the next character. In "foo;" with the cursor at 3,
        // on ";", the position steps back to 2 and finds foo. At the start of the line there is
        // nothing to step back to.
        if (pos > 0 && !CppTools::isValidIdentifierChar(cursor.document()->characterAt(
                                                             cursor.position()))) {
            --pos;
        }
        const Token token = SimpleLexer::tokenAt(blockText, pos, previousState, features);
        beginOfToken = block.position() + int(token.utf16Start);
        endOfToken = beginOfToken + int(token.utf16Length);

        if (token.kind == T_STRING_LITERAL || token.kind == T_ANGLE_STRING_LITERAL) {
            for (const Document::Include &include : document->resolvedIncludes()) {
                // An include is matched by its line alone. For a string on another line the loop
                // finds nothing, and the test for an identifier below ends the request.
                if (include.line() == unsigned(block.blockNumber() + 1)) {
                    link.fileName = include.resolvedFileName();
                    link.line = 0;
                    link.column = 0;
                    // Leaves the quotes or angle brackets out of the marked range.
                    link.begin = beginOfToken + 1;
                    link.end = endOfToken - 1;
                    return link;
                }
            }
        }

        if (token.kind != T_IDENTIFIER && !token.isQtKeyword())
            return Link();
        startsExpression = token.kind == T_IDENTIFIER || isSignalOrSlot(token);

        // Put at the end of the token because expressionAtCursor() reads the name backwards from
        // here and its arguments forwards.
        tc.setPosition(endOfToken);
    }

    // Before typing, since a macro use is replaced by its expansion in the parsed code and its
    // name resolves to no symbol there.
    if (macroDecides(document, line, cursor, endOfToken, m_widget, &link))
        return link;

    if (Symbol *overridden = overriddenAt(cursor, documentFromSemanticInfo, snapshot, paths)) {
        link = CppTools::linkToSymbol(overridden);
        link.begin = beginOfToken;
        link.end = endOfToken;
        return link;
    }

    // Finds a macro by name where no recorded use was found at the cursor. It serves Qt keywords
    // that start no expression, and is the last resort when typing yields no symbol.
    const auto macroDefinitionOfWord = [&] {
        const QTextCursor word = wordUnderCursor(cursor);
        Link macroLink = macroDefinitionLink(word.selectedText().toUtf8(),
                                             documentFromSemanticInfo);
        if (macroLink.fileName.isEmpty())
            return Link();
        macroLink.begin = word.selectionStart();
        macroLink.end = word.selectionEnd();
        return macroLink;
    };
    if (!startsExpression)
        return macroDefinitionOfWord();

    Scope *scope = document->scopeAt(int(line), int(column) + 1);
    if (!scope)
        return Link();

    ORB_ASSERT(cursor.document() == tc.document(), ;);
    const QString expression = expressionAtCursor(tc, documentFromSemanticInfo, features,
                                                  paths);

    // Shared, because the list of overrides may still need the typer after this method has
    // returned.
    QSharedPointer<TypeOfExpression> typeOfExpression(new TypeOfExpression);
    typeOfExpression->init(document, snapshot);
    typeOfExpression->setExpandTemplates(true);
    // The overload named by &X::f is the one the call or cast takes.
    QList<LookupItem> resolvedSymbols;
    ExpressionAST *nameExpression = nullptr;
    int argument = -1;
    QString call;
    // A name without "::" cannot be the X::f of a member pointer, so this test on the text saves
    // building another path.
    if (expression.contains(QLatin1String("::"))) {
        // Inside the name: at its start the path would end before it.
        QTextCursor inName = cursor;
        inName.setPosition(beginOfToken + 1);
        call = callTakingMemberPointer(inName, documentFromSemanticInfo, paths, &argument);
    }
    if (!call.isEmpty()) {
        // The whole call is typed, as the parameter it passes &X::f to decides between the
        // overloads. Should that give nothing, the name is resolved on its own below.
        resolvedSymbols = typeOfExpression->resolveArgument(call.toUtf8(), argument, scope,
                                                            TypeOfExpression::Preprocess);
        nameExpression = memberPointerOperand(typeOfExpression->expressionAST(), argument);
    }
    if (resolvedSymbols.isEmpty()) {
        resolvedSymbols = typeOfExpression->resolveReference(expression.toUtf8(), scope,
                                                             TypeOfExpression::Preprocess);
        // Has to come from the same run as the symbols, since typing another expression replaces
        // the typer's AST.
        nameExpression = typeOfExpression->expressionAST();
    }

    if (!resolvedSymbols.isEmpty()) {
        int tokenLine = 0;
        int tokenColumn = 0;
        // The start of the token, needed beside the cursor's own position to tell whether a using
        // declaration stands before the name.
        m_widget->convertPosition(beginOfToken, &tokenLine, &tokenColumn);
        const LookupItem result = preferredResult(resolvedSymbols, fileName, line, column,
                                                  unsigned(tokenLine), unsigned(tokenColumn));

        if (Symbol *symbol = result.declaration()) {
            Symbol *target = nullptr;

            if (resolveTarget) {
                // Taking a member's address calls nothing.
                if (call.isEmpty()
                        && openOverrides(m_widget, m_virtualFunctionAssistProvider,
                                         typeOfExpression, scope, document, snapshot,
                                         symbolFinder, symbol, cursor.position(),
                                         inNextSplit)) {
                    // The proposal list opens the target; the link only marks the name.
                    Link hint;
                    hint.begin = beginOfToken;
                    hint.end = endOfToken;
                    return hint;
                }
                // A name brought in by a using declaration is found there.
                target = usingDeclarationOnTheWay(*typeOfExpression, nameExpression, scope,
                                                  symbol);
                // A using declaration takes precedence over the definition; the latter is searched
                // for when the name is reached directly.
                if (!target) {
                    target = targetOfDeclaration(symbol, document, int(line), int(column) + 1,
                                                 snapshot, symbolFinder);
                }
            }

            // Without a target, because none was asked for or none was found, the link leads to
            // the symbol's own declaration.
            link = CppTools::linkToSymbol(target ? target : symbol);
            link.begin = beginOfToken;
            link.end = endOfToken;
            return link;
        }
    }

    return macroDefinitionOfWord();
}

} // namespace CppEditor::Internal
