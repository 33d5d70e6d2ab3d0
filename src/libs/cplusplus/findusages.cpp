/*
 * Finds the tokens of one document that refer to a given symbol, and keeps each as a usage with
 * its line text and as a token index. The call operator walks the syntax tree while the visits
 * keep _currentScope in step with the node at hand. Plain names are looked up in that scope; parts
 * of qualified names and members are resolved by typing the source text that leads up to them.
 * Both ways end in checkCandidates(), which compares the declarations found with the searched
 * symbol, and reportResult(), which adds each token once.
 */
#include "findusages.h"

#include "ast.h"
#include "classornamespace.h"
#include "control.h"
#include "createbindings.h"
#include "literals.h"
#include "lookupbudget.h"
#include "names.h"
#include "symbols.h"
#include "translationunit.h"

namespace CPlusPlus {

namespace {

bool isLocalScope(const Scope *scope)
{
    // Template scopes count here but not in enclosingLocalScope(): this test decides whether two
    // scopes have to be compared directly, which for templates needs the extra steps in
    // checkCandidates().
    return scope && (scope->isBlock() || scope->isTemplate() || scope->isFunction());
}

// The block or function a scope lies in, through classes and enums.
const Scope *enclosingLocalScope(const Scope *scope)
{
    // The search starts with the scope itself, so a block or function is its own answer, and a
    // scope outside of any function gives null.
    for (; scope; scope = scope->enclosingScope()) {
        if (scope->isBlock() || scope->isFunction())
            return scope;
    }
    return nullptr;
}

// Documents parsed apart hold their own copies of one function.
bool sameLocalScope(const Scope *a, const Scope *b)
{
    // Also true for two null scopes, so symbols that both lie outside of functions pass.
    if (a == b)
        return true;
    // Copies of a scope differ as pointers, so the position and file name identify it.
    return a && b && a->line() == b->line() && a->column() == b->column()
           && qstrcmp(a->fileName(), b->fileName()) == 0;
}

} // namespace

FindUsages::FindUsages(const LookupContext &context)
    : ASTVisitor(context.thisDocument() ? context.thisDocument()->translationUnit() : nullptr),
      _document(context.thisDocument()),
      _snapshot(context.snapshot()),
      _context(context)
{
    if (_document) {
        // Here the text for the displayed lines and the text that token offsets refer to are the
        // same; the other constructor takes the first one separately.
        _lineSource = _document->utf8Source();
        _source = _document->utf8Source();
        if (_context.bindings())
            _typer.init(_document, _snapshot, _context.bindings());
    }
    initLineEnds();
}

FindUsages::FindUsages(const QByteArray &originalSource, Document::Ptr document,
                       const Snapshot &snapshot)
    : ASTVisitor(document ? document->translationUnit() : nullptr),
      _document(document),
      _snapshot(snapshot),
      _lineSource(originalSource)
{
    if (_document) {
        _context = LookupContext(_document, _snapshot);
        _source = _document->utf8Source();
        // Inserted before the typer is set up, so that the snapshot it receives holds this
        // document.
        _snapshot.insert(_document);
        _typer.init(_document, _snapshot, _context.bindings());
    }
    initLineEnds();
}

FindUsages::~FindUsages() = default;

void FindUsages::initLineEnds()
{
    _sourceLineEnds.reserve(1000);
    _sourceLineEnds.push_back(-1);
    const char *chars = _lineSource.constData();
    const int size = _lineSource.size();
    int position = 0;
    for (; position < size && chars[position]; ++position) {
        if (chars[position] == '\n')
            _sourceLineEnds.push_back(position);
    }
    // Closes a last line that has no newline; an empty text gets one empty line this way.
    if (position == 0 || chars[position - 1] != '\n')
        _sourceLineEnds.push_back(position);
}

void FindUsages::operator()(Symbol *symbol)
{
    if (!symbol || !symbol->name())
        return;
    const Identifier *id = symbol->name()->identifier();
    if (!id)
        return;

    _processed.clear();
    _references.clear();
    _usages.clear();
    _symbol = symbol;
    _symbolQualifiedName = LookupContext::fullyQualifiedName(symbol);
    if (!_document || !translationUnit() || !_context.bindings())
        return;
    // The symbol may come from another document, so its name is looked up in this document's own
    // control. The identifiers of the tree can then be compared by pointer.
    _searchedIdentifier = _document->control()->identifier(id->chars(), id->size());

    AST *ast = translationUnit()->ast();
    if (TranslationUnitAST *unit = ast ? ast->asTranslationUnit() : nullptr) {
        Scope *previous = _currentScope;
        if (Namespace *global = _document->globalNamespace())
            _currentScope = global;
        for (DeclarationListAST *it = unit->declaration_list; it; it = it->next)
            accept(it->value);
        _currentScope = previous;
    }
}

void FindUsages::enterScope(Scope *scope)
{
    // Pushed even when the node has no scope, so that each leaveScope() takes back exactly what
    // its enterScope() saved.
    _scopeStack.append(_currentScope);
    if (scope)
        _currentScope = scope;
}

void FindUsages::leaveScope()
{
    if (!_scopeStack.isEmpty())
        _currentScope = _scopeStack.takeLast();
}

Scope *FindUsages::switchScope(Scope *scope)
{
    // For visits that walk their children by hand: the caller keeps the returned scope and assigns
    // it back. A null scope leaves the current one in force.
    Scope *previous = _currentScope;
    if (scope)
        _currentScope = scope;
    return previous;
}

bool FindUsages::isSearched(unsigned tokenIndex) const
{
    return tokenIndex && identifier(tokenIndex) == _searchedIdentifier;
}

void FindUsages::reportByLookup(unsigned tokenIndex, const Name *name)
{
    // The pointer comparison comes before the lookup, so names spelled differently cost next to
    // nothing.
    if (!tokenIndex || !name || name->identifier() != _searchedIdentifier)
        return;
    if (_processed.contains(tokenIndex))
        return;
    // The step is held until the function returns, so it covers the lookup below. With the budget
    // spent, the name is left unreported.
    LookupBudget::Step step(_context.bindings()->budget());
    if (step.spent())
        return;
    if (checkCandidates(_context.lookup(name, _currentScope)))
        reportResult(tokenIndex);
}

void FindUsages::checkExpression(unsigned firstToken, unsigned tokenIndex)
{
    if (_processed.contains(tokenIndex) || tokenAt(tokenIndex).generatedByExpansion)
        return;
    LookupBudget::Step step(_context.bindings()->budget());
    if (step.spent())
        return;
    // The text runs from the start of the whole name or access through the token in question, in
    // the byte offsets of _source. For the member in p->x it is "p->x".
    const unsigned begin = tokenAt(firstToken).byteStart;
    const unsigned end = tokenAt(tokenIndex).byteEnd();
    if (end <= begin || end > unsigned(_source.size()))
        return;
    const QByteArray expression = _source.mid(int(begin), int(end - begin));
    _typer.setExpandTemplates(true);
    if (checkCandidates(_typer(expression, _currentScope, TypeOfExpression::Preprocess)))
        reportResult(tokenIndex);
}

// Last to first, as the innermost declarations come last.
bool FindUsages::checkCandidates(const QList<LookupItem> &candidates) const
{
    const bool searchedIsTypeParameter = _symbol->isTypenameArgument();
    for (int i = candidates.size() - 1; i >= 0; --i) {
        Symbol *declaration = candidates.at(i).declaration();
        if (!declaration)
            continue;
        // A type parameter matches only as the very same symbol, since another template may have
        // one of the same name.
        if (searchedIsTypeParameter && declaration != _symbol)
            return false;

        Scope *d = _symbol->enclosingScope();
        Scope *e = declaration->enclosingScope();
        // A scope mismatch in these branches rejects the occurrence as a whole; the remaining
        // candidates are not tried.
        if (isLocalScope(d) || isLocalScope(e)) {
            const bool searchedInTemplate = _symbol->isClass() && d && d->isTemplate();
            // Each declaration of a class template has its own template scope, so a forward
            // declaration and the definition are compared by the scopes around those.
            if (searchedInTemplate && declaration->isClass() && e && e->isTemplate()) {
                if (d->enclosingScope() != e->enclosingScope())
                    return false;
            } else if (searchedInTemplate && e && e->isClass() && e->enclosingScope()
                       && e->enclosingScope()->isTemplate()) {
                // The candidate is a member of a class template, such as a constructor, and lies
                // one level deeper: two steps out for it against one for the searched class.
                if (d->enclosingScope() != e->enclosingScope()->enclosingScope())
                    return false;
            } else if (e && e->isTemplate() && !searchedIsTypeParameter) {
                // The candidate lies in a template scope, so the scope around that is compared
                // with the symbol's, taken outside of its own template if it has one.
                const Scope *expected = d && d->isTemplate() ? d->enclosingScope() : d;
                if (e->enclosingScope() != expected)
                    return false;
            } else if (d && d->isTemplate() && declaration->isTemplate()) {
                // The candidate is the template itself, so its enclosing scope is already the one
                // around it.
                if (d->enclosingScope() != e)
                    return false;
            } else if (declaration->isUsingDeclaration()) {
                // a using declaration stands for what it names, wherever it is
            } else if (e != d) {
                return false;
            }
        } else if (!sameLocalScope(enclosingLocalScope(d), enclosingLocalScope(e))) {
            // Classes declared in two functions share their qualified names.
            return false;
        }

        // A different qualified name only moves the search on to the next candidate.
        if (sameQualifiedName(LookupContext::fullyQualifiedName(declaration),
                              _symbolQualifiedName)) {
            return true;
        }
    }
    return false;
}

QString FindUsages::lineTextFor(unsigned tokenIndex, int line) const
{
    // A line beyond the table has no entry to read, so its text is cut from around the token's own
    // offset in _source instead.
    if (line < int(_sourceLineEnds.size())) {
        if (line <= 0)
            return QString();
        const int begin = _sourceLineEnds[size_t(line - 1)] + 1;
        const int end = _sourceLineEnds[size_t(line)];
        return QString::fromUtf8(_lineSource.constData() + begin, qMax(0, end - begin));
    }
    const char *chars = _source.constData();
    const int size = _source.size();
    const int position = qMin(int(tokenAt(tokenIndex).byteStart), size);
    int begin = position;
    while (begin > 0 && chars[begin - 1] != '\n')
        --begin;
    int end = position;
    while (end < size && chars[end] != '\n' && chars[end] != '\0')
        ++end;
    return QString::fromUtf8(chars + begin, end - begin);
}

void FindUsages::reportResult(unsigned tokenIndex)
{
    const Token &token = tokenAt(tokenIndex);
    if (token.generatedByExpansion || _processed.contains(tokenIndex))
        return;
    // Some tokens are reached more than once, and this set keeps each to a single usage.
    _processed.insert(tokenIndex);

    int line = 0;
    int column = 0;
    getTokenStartPosition(tokenIndex, &line, &column);
    const QString lineText = lineTextFor(tokenIndex, line);
    // Usages count columns from 0 and the token position from 1, so column 5 is stored as 4; a 0
    // stays as it is.
    if (column != 0)
        --column;
    _usages.append(Usage(_document->fileName(), lineText, line, column, int(token.utf16Length)));
    _references.append(int(tokenIndex));
}

// Names

bool FindUsages::visit(SimpleNameAST *ast)
{
    // The tree may carry no name for the node, in which case the token's identifier is looked up.
    const Name *name = ast->name ? ast->name : identifier(ast->identifier_token);
    reportByLookup(ast->identifier_token, name);
    return false;
}

bool FindUsages::visit(TemplateIdAST *ast)
{
    const Name *name = ast->name ? ast->name : identifier(ast->identifier_token);
    reportByLookup(ast->identifier_token, name);
    accept(ast->template_argument_list);
    return false;
}

void FindUsages::checkNamePart(unsigned firstToken, NameAST *part)
{
    if (!part)
        return;
    unsigned tokenIndex = 0;
    if (SimpleNameAST *simple = part->asSimpleName()) {
        tokenIndex = simple->identifier_token;
    } else if (TemplateIdAST *templateId = part->asTemplateId()) {
        // The arguments are walked whether or not the template's name matches, as they may mention
        // the symbol themselves.
        accept(templateId->template_argument_list);
        tokenIndex = templateId->identifier_token;
    } else if (DestructorNameAST *destructor = part->asDestructorName()) {
        // For a destructor the token is the class name after the tilde.
        if (destructor->unqualified_name)
            tokenIndex = destructor->unqualified_name->firstToken();
    }
    if (isSearched(tokenIndex))
        checkExpression(firstToken, tokenIndex);
}

bool FindUsages::visit(QualifiedNameAST *ast)
{
    const unsigned firstToken = ast->firstToken();
    // Each part is typed together with all that precedes it: in N::A::f, N is checked as "N", A as
    // "N::A" and f as the whole name.
    for (NestedNameSpecifierListAST *it = ast->nested_name_specifier_list; it; it = it->next) {
        if (NestedNameSpecifierAST *specifier = it->value) {
            NameAST *part = specifier->class_or_namespace_name;
            if (part && !part->asDestructorName())
                checkNamePart(firstToken, part);
        }
    }
    checkNamePart(firstToken, ast->unqualified_name);
    return false;
}

bool FindUsages::visit(MemberAccessAST *ast)
{
    const unsigned leftOut = nodesLeftOut();
    accept(ast->base_expression);
    // A base not seen to its end cannot be resolved either.
    if (nodesLeftOut() != leftOut)
        return false;
    NameAST *member = ast->member_name;
    if (member && (member->asSimpleName() || member->asTemplateId()))
        checkNamePart(ast->firstToken(), member);
    return false;
}

bool FindUsages::visit(ObjCSelectorAST *ast)
{
    reportByLookup(ast->firstToken(), ast->name);
    return false;
}

// Declarations and scopes

void FindUsages::declarator(DeclaratorAST *ast, Scope *symbol)
{
    if (!ast)
        return;
    accept(ast->attribute_list);
    accept(ast->ptr_operator_list);
    // What stands before the declared name is looked up in the outer scope; the name, the
    // parameters and the initializer in the symbol's own, if there is one.
    Scope *previous = switchScope(symbol);
    accept(ast->core_declarator);
    accept(ast->postfix_declarator_list);
    accept(ast->post_attribute_list);
    accept(ast->initializer);
    _currentScope = previous;
}

bool FindUsages::visit(NamespaceAST *ast)
{
    reportByLookup(ast->identifier_token, identifier(ast->identifier_token));
    accept(ast->attribute_list);
    // Switched only after the name is reported, because the namespace is declared in the
    // surrounding scope.
    Scope *previous = switchScope(ast->symbol);
    accept(ast->linkage_body);
    _currentScope = previous;
    return false;
}

bool FindUsages::visit(NamespaceAliasDefinitionAST *ast)
{
    accept(ast->name);
    return false;
}

bool FindUsages::visit(ClassSpecifierAST *ast)
{
    accept(ast->attribute_list);
    accept(ast->name);
    // The class name belongs to the surrounding scope, while base classes and members are looked
    // up from inside the class.
    Scope *previous = switchScope(ast->symbol);
    accept(ast->base_clause_list);
    accept(ast->member_specifier_list);
    _currentScope = previous;
    return false;
}

bool FindUsages::visit(EnumSpecifierAST *ast)
{
    accept(ast->name);
    Scope *previous = switchScope(ast->symbol);
    for (EnumeratorListAST *it = ast->enumerator_list; it; it = it->next) {
        if (EnumeratorAST *enumerator = it->value) {
            // Enumerators are declared in the enum's scope, so they are reported after the switch.
            reportByLookup(enumerator->identifier_token,
                           identifier(enumerator->identifier_token));
            accept(enumerator->expression);
        }
    }
    _currentScope = previous;
    return false;
}

bool FindUsages::visit(FunctionDefinitionAST *ast)
{
    accept(ast->decl_specifier_list);
    declarator(ast->declarator, ast->symbol);
    Scope *previous = switchScope(ast->symbol);
    accept(ast->ctor_initializer);
    accept(ast->function_body);
    _currentScope = previous;
    return false;
}

// The member of A::A() : m(0) is looked up in A, also when the
// constructor is defined outside its class.
bool FindUsages::visit(MemInitializerAST *ast)
{
    if (Function *function = _currentScope ? _currentScope->asFunction() : nullptr) {
        Scope *classScope = nullptr;
        if (Scope *enclosing = function->enclosingScope())
            classScope = enclosing->asClass();
        // For a constructor defined outside its class the enclosing scope is no class, so the
        // first class among the symbols of the function's binding is taken.
        if (!classScope) {
            if (ClassOrNamespace *binding = _context.lookupType(function)) {
                const QList<Symbol *> symbols = binding->symbols();
                for (Symbol *symbol : symbols) {
                    if ((classScope = symbol->asClass()))
                        break;
                }
            }
        }
        if (classScope) {
            Scope *previous = switchScope(classScope);
            accept(ast->name);
            _currentScope = previous;
        }
    }
    // Walked in the constructor's scope again: in A::A(int m) : m(m) the first m is the member and
    // the second the parameter. This happens even if no class was found.
    accept(ast->expression);
    return false;
}

bool FindUsages::visit(ObjCClassDeclarationAST *ast)
{
    accept(ast->attribute_list);
    accept(ast->class_name);
    Scope *previous = switchScope(ast->symbol);
    accept(ast->category_name);
    accept(ast->superclass);
    accept(ast->protocol_refs);
    accept(ast->instance_variables);
    accept(ast->member_declaration_list);
    _currentScope = previous;
    return false;
}

bool FindUsages::visit(ObjCProtocolDeclarationAST *ast)
{
    accept(ast->attribute_list);
    accept(ast->name);
    Scope *previous = switchScope(ast->symbol);
    accept(ast->protocol_refs);
    accept(ast->member_declaration_list);
    _currentScope = previous;
    return false;
}

bool FindUsages::visit(ObjCMethodPrototypeAST *ast)
{
    accept(ast->type_name);
    accept(ast->selector);
    // Only the arguments see the method's scope; the return type and selector before them and the
    // attributes after them use the outer one.
    Scope *previous = switchScope(ast->symbol);
    accept(ast->argument_list);
    _currentScope = previous;
    accept(ast->attribute_list);
    return false;
}

// These visits return true and leave the children to the general traversal, so the previous scope
// has to wait on the stack until endVisit().
#define FINDUSAGES_SCOPED(Kind) \
    bool FindUsages::visit(Kind *ast) { enterScope(ast->symbol); return true; } \
    void FindUsages::endVisit(Kind *) { leaveScope(); }

// A function's body gets its block scope here, on top of the function scope that its definition
// switched to.
FINDUSAGES_SCOPED(CompoundStatementAST)
FINDUSAGES_SCOPED(IfStatementAST)
FINDUSAGES_SCOPED(ForStatementAST)
FINDUSAGES_SCOPED(WhileStatementAST)
FINDUSAGES_SCOPED(SwitchStatementAST)
FINDUSAGES_SCOPED(RangeBasedForStatementAST)
FINDUSAGES_SCOPED(ForeachStatementAST)
FINDUSAGES_SCOPED(CatchClauseAST)
FINDUSAGES_SCOPED(TemplateDeclarationAST)

#undef FINDUSAGES_SCOPED

} // namespace CPlusPlus
