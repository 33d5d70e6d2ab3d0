/*
 * Walks a document's AST on a pool thread and reports highlighting results, along with warnings
 * such as wrong argument counts. The visit() methods decide which names to look up, the
 * PotentialNames filter spares lookups that cannot succeed, and the add...Use() methods turn
 * lookup candidates into results. Results collect in m_usages, where addUse() merges in the macro
 * uses, and leave in sorted batches through flush(). The stack of open AST nodes, kept by
 * preVisit() and postVisit(), tells the current scope and function. create() or createAndStart()
 * must be used to get a pass, as they check that the document still has its AST.
 */
#include "checksymbols.h"

#include "localsymbols.h"

#include <cplusplus/ast.h>
#include <cplusplus/classornamespace.h>
#include <cplusplus/control.h>
#include <cplusplus/createbindings.h>
#include <cplusplus/literals.h>
#include <cplusplus/names.h>
#include <cplusplus/scope.h>
#include <cplusplus/symbols.h>
#include <cplusplus/translationunit.h>
#include <utils/freedmemory.h>
#include <utils/orbassert.h>
#include <utils/orderedmapreduce.h>

#include <QCoreApplication>
#include <QQueue>
#include <QThreadPool>

#include <algorithm>

using namespace CPlusPlus;

namespace CppTools {

namespace {

bool sortByLinePredicate(const TextEditor::HighlightingResult &lhs,
                         const TextEditor::HighlightingResult &rhs)
{
    if (lhs.line == rhs.line)
        return lhs.column < rhs.column;
    return lhs.line < rhs.line;
}

// The constructor and the walk use the translation unit and its AST without further tests, so both
// have to be there. A document whose AST was dropped is turned away here.
bool acceptable(const Document::Ptr &doc)
{
    ORB_ASSERT(doc, return false);
    ORB_ASSERT(doc->translationUnit(), return false);
    ORB_ASSERT(doc->translationUnit()->ast(), return false);
    return true;
}

// True for a template around a class, a forward declared class or a typedef, but not for a
// function template. A null symbol gives false.
bool isTemplateClass(Symbol *symbol)
{
    if (Template *t = symbol ? symbol->asTemplate() : nullptr) {
        if (Symbol *decl = t->declaration()) {
            return decl->isClass() || decl->isForwardClassDeclaration()
                   || decl->isTypedef();
        }
    }
    return false;
}

// Unwraps parentheses until the declared name is reached: for "int (*(f))" it passes two nested
// declarators and returns f. The result is null for a declarator without a name.
NameAST *declaratorName(DeclaratorAST *declarator)
{
    while (declarator && declarator->core_declarator) {
        if (NestedDeclaratorAST *nested = declarator->core_declarator->asNestedDeclarator())
            declarator = nested->declarator;
        else if (DeclaratorIdAST *id = declarator->core_declarator->asDeclaratorId())
            return id->name;
        else
            return nullptr;
    }
    return nullptr;
}

bool isDestructorName(NameAST *ast)
{
    return ast && ast->asDestructorName();
}

// The identifier a name ends in when that is a class's name (C, N::C, X<T>).
const Identifier *lastClassIdentifier(const Name *name)
{
    // Only the last part of a qualified name counts. Destructor and operator names, for instance,
    // are neither plain names nor template names and give null.
    if (const QualifiedNameId *q = name ? name->asQualifiedNameId() : nullptr)
        name = q->name();
    if (!name || !(name->isNameId() || name->isTemplateNameId()))
        return nullptr;
    return name->identifier();
}

// A declaration inside its class, or a definition out of it: the lookup of
// C::C from a namespace finds the definition too, whose scope is no class.
bool isConstructorName(Symbol *declaration, const LookupContext &context)
{
    // The declaration must have a name; addFunctionUse() checks that before calling. The nearest
    // enclosing class decides alone, so a method of a class nested in C is compared with the
    // nested class, not with C.
    for (Scope *s = declaration->enclosingScope(); s; s = s->enclosingScope()) {
        if (Class *klass = s->asClass())
            return klass->name() && declaration->name()->match(klass->name());
    }
    // Out of the class, the name itself has to show it: in N::C::C the base N::C ends in C, which
    // equals the last part. For a function N::N of a namespace N the names agree too, so the
    // lookup below asks whether the base really is a class.
    const QualifiedNameId *q = declaration->name()->asQualifiedNameId();
    if (!q || !q->name() || !q->name()->isNameId())
        return false;
    const Identifier *className = lastClassIdentifier(q->base());
    if (!className || !className->match(q->name()->identifier()))
        return false;
    // Not a function named like its namespace.
    ClassOrNamespace *binding = context.lookupType(q->base(), declaration->enclosingScope());
    if (!binding)
        return false;
    const QList<Symbol *> symbols = binding->symbols();
    return std::any_of(symbols.begin(), symbols.end(), [](Symbol *symbol) {
        return symbol->isClass() || isTemplateClass(symbol);
    });
}

template <typename T>
unsigned listLength(List<T> *list)
{
    unsigned count = 0;
    for (; list; list = list->next)
        ++count;
    return count;
}

} // namespace

CheckSymbols *CheckSymbols::create(Document::Ptr doc, const LookupContext &context,
                                   const QList<Result> &macroUses)
{
    if (!acceptable(doc))
        return nullptr;
    return new CheckSymbols(doc, context, macroUses);
}

// An unacceptable document yields a default-constructed future. Qt treats that as already
// finished, so a caller may wait on it without blocking.
CheckSymbols::Future CheckSymbols::createAndStart(Document::Ptr doc,
                                                  const LookupContext &context,
                                                  const QList<Result> &macroUses)
{
    if (!acceptable(doc))
        return Future();
    return create(doc, context, macroUses)->start();
}

CheckSymbols::CheckSymbols(Document::Ptr doc, const LookupContext &context,
                           const QList<Result> &macroUses)
    : ASTVisitor(doc->translationUnit())
    , m_doc(doc)
    , m_context(context)
    , m_macroUses(macroUses)
{
    TranslationUnit *unit = doc->translationUnit();
    int line = 0;
    unit->getTokenEndPosition(unit->ast()->lastToken(), &line);
    // Results are sent in batches of at least this size, which grows with the file: 3000 lines
    // give 15 and are raised to 50, 20000 lines give 100.
    m_chunkSize = std::max(50u, unsigned(std::max(line, 0)) / 200);
    m_usages.reserve(int(m_chunkSize));
    m_astStack.reserve(200);

    m_typeOfExpression.init(doc, context.snapshot(), context.bindings());
    m_typeOfExpression.setExpandTemplates(true);
    m_context.setExpandTemplates(true);
    if (m_context.bindings())
        m_context.bindings()->setExpandTemplates(true);
}

CheckSymbols::~CheckSymbols() = default;

CheckSymbols::Future CheckSymbols::start()
{
    // Telling the future about its runnable lets waitForFinished() run a still queued pass in the
    // waiting thread. This matters when the waiter is itself a pool thread, as in the find-errors
    // run: with all threads waiting, the pass would never get its turn.
    setRunnable(this);
    reportStarted();
    // The future is taken before the pool gets the object, because the pool may run and delete it
    // before start() returns. No member may be touched after that call.
    const Future future = this->future();
    Utils::Internal::passThroughPool();
    QThreadPool::globalInstance()->start(this, 1);
    return future;
}

CheckSymbols::ReturnFreedMemory::~ReturnFreedMemory()
{
    if (afterBigDocument)
        Utils::returnFreedMemory();
}

// Runs on the pool thread. The name filter and the macro order have to be ready before the walk
// begins, as the visitors and addUse() depend on them. After a cancel the unsent results are
// dropped, but the warnings found so far are still emitted and the future is still finished.
void CheckSymbols::run()
{
    Utils::Internal::passThroughPool();
    // From 1 MiB of source on, the destructor of this member gives freed memory back. The size is
    // noted here, while the document surely has its source.
    m_returnFreedMemory.afterBigDocument = m_doc->utf8Source().size() >= 1024 * 1024;
    m_potentialNames = Internal::PotentialNames(m_doc, m_context.snapshot());
    m_fileName = m_doc->fileName();
    // addUse() takes macro uses from the front of the list by line, so the list has to be in line
    // order.
    std::stable_sort(m_macroUses.begin(), m_macroUses.end(), sortByLinePredicate);

    if (!isCanceled() && m_doc->translationUnit()) {
        accept(m_doc->translationUnit()->ast());
        if (!isCanceled()) {
            // What is left are macro uses on lines after the last result of the walk; no further
            // addUse() call will pick them up.
            for (const Result &use : qAsConst(m_macroUses))
                m_usages.append(use);
            m_macroUses.clear();
            flush();
        }
    }

    emit codeWarningsUpdated(m_doc, m_diagMsgs);
    // The results go through the future's store under Qt's lock, which the
    // thread sanitizer does not see: this orders them before a waiter's reads.
    Utils::Internal::passThroughPool();
    reportFinished();
}

bool CheckSymbols::preVisit(AST *ast)
{
    // The node is pushed even when the run is canceled, as postVisit() pops an entry without
    // asking. Refusing the visit is what ends a canceled walk early.
    m_astStack.append(ast);
    return !isCanceled();
}

void CheckSymbols::postVisit(AST *ast)
{
    // The first node whose children lay too deep to visit gets the warning,
    // on its first token: its whole range may be as long as the file.
    if (!m_nestingWarned && nodesLeftOut() > 0) {
        m_nestingWarned = true;
        const unsigned token = ast->firstToken();
        int line = 0, column = 0;
        getTokenStartPosition(token, &line, &column);
        addWarning(unsigned(line), unsigned(column),
                   QCoreApplication::translate("CPlusPlus::CheckSymbols",
                                               "Nested too deeply to check further"),
                   tokenAt(token).utf16Length);
    }
    m_astStack.removeLast();
}

// The one place where results enter m_usages during the walk. Results need not arrive in order, as
// flush() sorts each batch, but a later batch must not reach back before an earlier one. Hence the
// limits on where a batch may end.
void CheckSymbols::addUse(const Result &use)
{
    if (use.line == 0)
        return;
    // A batch is never cut inside a function, nor between results of one line.
    if (!enclosingFunctionDefinition(false) && unsigned(m_usages.size()) >= m_chunkSize
        && unsigned(use.line) > m_lineOfLastUsage) {
        flush();
    }
    while (!m_macroUses.isEmpty() && m_macroUses.first().line <= use.line)
        m_usages.append(m_macroUses.takeFirst());
    m_lineOfLastUsage = std::max(m_lineOfLastUsage, unsigned(use.line));
    m_usages.append(use);
}

// Token index 0 stands for an absent token and gives no result. Neither does a token generated by
// macro expansion, since it has no text of its own in the source; the macro uses handed to the
// constructor cover such places.
void CheckSymbols::addUse(unsigned tokenIndex, HighlightingKind kind)
{
    if (!tokenIndex)
        return;
    const Token &tok = tokenAt(tokenIndex);
    if (tok.generatedByExpansion)
        return;
    int line = 0, column = 0;
    getTokenStartPosition(tokenIndex, &line, &column);
    addUse(Result(line, column, int(tok.utf16Length), kind));
}

// Marks just the identifier that matters: f in N::f, the name after the tilde in a destructor, X
// in X<int>. Operator and conversion functions get no result, as they have no single identifier to
// mark.
void CheckSymbols::addUse(NameAST *ast, HighlightingKind kind)
{
    if (!ast)
        return;
    if (QualifiedNameAST *q = ast->asQualifiedName())
        ast = q->unqualified_name;
    if (ast) {
        if (DestructorNameAST *dtor = ast->asDestructorName())
            ast = dtor->unqualified_name;
    }
    if (!ast || ast->asOperatorFunctionId() || ast->asConversionFunctionId())
        return;
    unsigned token = ast->firstToken();
    // The first token of a template name may be the keyword "template", so the identifier's own
    // token is used.
    if (TemplateIdAST *templ = ast->asTemplateId())
        token = templ->identifier_token;
    addUse(token, kind);
}

// Does nothing without a binding, so callers may pass on the result of a failed lookup.
void CheckSymbols::addTypeUse(ClassOrNamespace *binding, NameAST *ast)
{
    if (!binding || !ast)
        return;
    const unsigned token = startToken(ast);
    if (!token || tokenAt(token).generatedByExpansion)
        return;
    int line = 0, column = 0;
    getTokenStartPosition(token, &line, &column);
    addUse(Result(line, column, int(tokenAt(token).utf16Length), TypeKind));
}

// Returns 0 when a qualified name has no last part, as in incomplete code; callers then add no
// result. For a destructor it is the name after the tilde, if there is one.
unsigned CheckSymbols::startToken(NameAST *ast) const
{
    // A result for N::f belongs on f, not on the class or namespace before it.
    if (QualifiedNameAST *q = ast->asQualifiedName()) {
        ast = q->unqualified_name;
        if (!ast)
            return 0;
    }
    if (DestructorNameAST *dtor = ast->asDestructorName()) {
        if (dtor->unqualified_name)
            return dtor->unqualified_name->firstToken();
    }
    return ast->firstToken();
}

void CheckSymbols::flush()
{
    // The next batch starts afresh, so the first result after a flush passes the line test in
    // addUse() whatever its line.
    m_lineOfLastUsage = 0;
    if (m_usages.isEmpty())
        return;
    std::sort(m_usages.begin(), m_usages.end(), sortByLinePredicate);
    reportResults(m_usages);
    const int cap = m_usages.capacity();
    m_usages.clear();
    // Gives the next batch the room this one had, so that it need not grow step by step again.
    m_usages.reserve(cap);
}

// Searches the open nodes from the innermost outwards. A node whose symbol is null is passed over,
// so broken code falls back to the next scope outside and in the end to the global namespace.
Scope *CheckSymbols::enclosingScope() const
{
    for (int i = m_astStack.size() - 1; i >= 0; --i) {
        AST *ast = m_astStack.at(i);
        Scope *scope = nullptr;
        if (NamespaceAST *n = ast->asNamespace())
            scope = n->symbol;
        else if (ClassSpecifierAST *c = ast->asClassSpecifier())
            scope = c->symbol;
        else if (FunctionDefinitionAST *f = ast->asFunctionDefinition())
            scope = f->symbol;
        else if (TemplateDeclarationAST *t = ast->asTemplateDeclaration())
            scope = t->symbol;
        else if (CompoundStatementAST *b = ast->asCompoundStatement())
            scope = b->symbol;
        else if (IfStatementAST *s = ast->asIfStatement())
            scope = s->symbol;
        else if (WhileStatementAST *s = ast->asWhileStatement())
            scope = s->symbol;
        else if (ForStatementAST *s = ast->asForStatement())
            scope = s->symbol;
        else if (RangeBasedForStatementAST *s = ast->asRangeBasedForStatement())
            scope = s->symbol;
        else if (ForeachStatementAST *s = ast->asForeachStatement())
            scope = s->symbol;
        else if (SwitchStatementAST *s = ast->asSwitchStatement())
            scope = s->symbol;
        else if (CatchClauseAST *s = ast->asCatchClause())
            scope = s->symbol;
        if (scope)
            return scope;
    }
    return m_doc->globalNamespace();
}

// With skipTopOfStack the innermost node is left out. visit(FunctionDefinitionAST) needs this,
// since its own node is on top and it asks whether another function surrounds it.
FunctionDefinitionAST *CheckSymbols::enclosingFunctionDefinition(bool skipTopOfStack) const
{
    int index = m_astStack.size() - 1;
    if (skipTopOfStack && !m_astStack.isEmpty())
        --index;
    for (; index >= 0; --index) {
        if (FunctionDefinitionAST *funDef = m_astStack.at(index)->asFunctionDefinition())
            return funDef;
    }
    return nullptr;
}

// This and the three tests below judge by the bare name and ignore scope. A yes only means that a
// lookup is worth its cost and the lookup still has to confirm it; a no saves the lookup. The
// names are collected at the start of run(), so the tests mean nothing before that.
bool CheckSymbols::isPotentialType(const Name *name) const
{
    return m_potentialNames.isType(name);
}

bool CheckSymbols::isPotentialField(const Name *name) const
{
    return m_potentialNames.isField(name);
}

bool CheckSymbols::isPotentialFunction(const Name *name) const
{
    return m_potentialNames.isFunction(name);
}

bool CheckSymbols::isPotentialStatic(const Name *name) const
{
    return m_potentialNames.isStatic(name);
}

// Without a scope the current one is used; visit(MemInitializerAST) passes the class instead.
// Types and statics are tried before fields, and a name that may be both gets the field test only
// when the first attempt added nothing.
void CheckSymbols::checkName(NameAST *ast, Scope *scope)
{
    if (!ast || !ast->name)
        return;
    if (!scope)
        scope = enclosingScope();

    if (ast->asDestructorName()) {
        // A destructor name makes sense only with its class, which is the scope itself or, inside
        // a member function, the scope around it. Without a class there is no result.
        Class *klass = scope->asClass();
        if (!klass && scope->asFunction())
            klass = scope->asFunction()->enclosingScope()->asClass();
        if (!klass)
            return;
        if (hasVirtualDestructor(m_context.lookupType(klass))) {
            addUse(ast, VirtualFunctionKind);
        } else {
            // A destructor that is not virtual is coloured like its class if the lookup finds one,
            // and like a function otherwise.
            const bool isType = isPotentialType(ast->name)
                                && addTypeOrStaticUse(m_context.lookup(ast->name, klass), ast);
            if (!isType)
                addUse(ast, FunctionKind);
        }
    } else if (isPotentialType(ast->name) || isPotentialStatic(ast->name)) {
        if (!addTypeOrStaticUse(m_context.lookup(ast->name, scope), ast)
            && isPotentialField(ast->name)) {
            addFieldUse(m_context.lookup(ast->name, scope), ast);
        }
    } else if (isPotentialField(ast->name)) {
        addFieldUse(m_context.lookup(ast->name, scope), ast);
    }
}

// Marks the qualifiers of a name and returns the binding of the last one, in which the caller
// looks up the rest. For A::B::f, A is looked up from the current scope, B as a member type of A,
// and B's binding is returned. Null means that there are no qualifiers, as in ::f, or that one
// could not be resolved.
ClassOrNamespace *CheckSymbols::checkNestedName(QualifiedNameAST *ast)
{
    if (!ast->name || !ast->nested_name_specifier_list)
        return nullptr;
    NestedNameSpecifierListAST *it = ast->nested_name_specifier_list;
    NameAST *className = it->value ? it->value->class_or_namespace_name : nullptr;
    if (!className)
        return nullptr;

    if (TemplateIdAST *templ = className->asTemplateId())
        accept(templ->template_argument_list);
    ClassOrNamespace *binding = m_context.lookupType(className->name, enclosingScope());
    if (binding)
        addTypeUse(binding, className);
    else
        accept(className);

    for (it = it->next; it; it = it->next) {
        NameAST *name = it->value ? it->value->class_or_namespace_name : nullptr;
        if (!name)
            continue;
        if (TemplateIdAST *templ = name->asTemplateId()) {
            // After "template" the qualifier is a type by syntax, so it is marked without a
            // lookup. The binding is given up, and the parts after it are not resolved either.
            if (templ->template_token) {
                addUse(templ, TypeKind);
                binding = nullptr;
            }
            // Runs even when the binding is lost, since template arguments are looked up on their
            // own.
            accept(templ->template_argument_list);
        }
        if (binding) {
            binding = binding->memberType(name->name);
            addTypeUse(binding, name);
        }
    }
    return binding;
}

// Does for a called name what visiting it would do for its qualifiers and template arguments, but
// leaves the last part unmarked, so that addFunctionUse() can choose its kind. The result is null
// when a qualified name lacks its last part.
NameAST *CheckSymbols::prepareName(NameAST *name)
{
    if (QualifiedNameAST *q = name->asQualifiedName()) {
        checkNestedName(q);
        name = q->unqualified_name;
    }
    if (name) {
        if (TemplateIdAST *templ = name->asTemplateId())
            accept(templ->template_argument_list);
    }
    return name;
}

// Candidates that do not fit are passed over and the first that fits decides. False means that
// nothing was added, which callers use to try another kind.
bool CheckSymbols::addTypeOrStaticUse(const QList<LookupItem> &candidates, NameAST *ast)
{
    const unsigned token = startToken(ast);
    if (!token || tokenAt(token).generatedByExpansion)
        return false;
    for (const LookupItem &r : candidates) {
        Symbol *c = r.declaration();
        // Using declarations and directives only bring in a name; the symbol they lead to has to
        // come from another candidate.
        if (!c || c->isUsingDeclaration() || c->isUsingNamespaceDirective())
            continue;
        const bool inEnum = c->enclosingEnum() != nullptr;
        if (c->isTypedef() || c->isNamespace() || c->isStatic() || c->isClass() || c->isEnum()
            || isTemplateClass(c) || c->isForwardClassDeclaration() || c->isTypenameArgument()
            || inEnum) {
            int line = 0, column = 0;
            getTokenStartPosition(token, &line, &column);
            // The enum test goes first, so a symbol inside an enum is an enumerator whatever else
            // holds. A static is shown as a field, everything else let through above as a type.
            const HighlightingKind kind = inEnum ? EnumeratorKind
                                                 : c->isStatic() ? FieldKind : TypeKind;
            addUse(Result(line, column, int(tokenAt(token).utf16Length), kind));
            return true;
        }
    }
    return false;
}

// Stricter than addTypeOrStaticUse(): the first candidate with a declaration decides. If that is
// not a member of a class, or is a typedef or a function, the name is no field, and later
// candidates are not asked.
bool CheckSymbols::addFieldUse(const QList<LookupItem> &candidates, NameAST *ast)
{
    const unsigned token = startToken(ast);
    if (!token || tokenAt(token).generatedByExpansion)
        return false;
    for (const LookupItem &r : candidates) {
        Symbol *c = r.declaration();
        if (!c)
            continue;
        if (!c->isDeclaration() || !c->enclosingScope() || !c->enclosingScope()->asClass()
            || c->isTypedef() || c->type()->asFunctionType()) {
            return false;
        }
        int line = 0, column = 0;
        getTokenStartPosition(token, &line, &column);
        addUse(Result(line, column, int(tokenAt(token).utf16Length), FieldKind));
        return true;
    }
    return false;
}

// Checks the argument count against all candidates and reports the name once, with a warning when
// none fits. For f(int a, int b = 0), calls with 1 or 2 arguments fit, 0 are too few and 3 too
// many; a variadic function has no upper limit. Argument types are not compared. False means that
// nothing was added, neither a result nor a warning.
bool CheckSymbols::addFunctionUse(const QList<LookupItem> &candidates, NameAST *ast,
                                  unsigned argumentCount)
{
    const unsigned token = startToken(ast);
    if (!token || tokenAt(token).generatedByExpansion)
        return false;

    enum { Match_None, Match_TooManyArgs, Match_TooFewArgs, Match_Ok } matchType = Match_None;
    HighlightingKind kind = FunctionKind;
    // A declaration that may as well be an object (T f(a, b);) is no
    // candidate, but one whose count fits means the call may be to it, so a
    // wrong count is not certain: unnamed parameters of template types make
    // forward declarations of the standard algorithms read like that.
    bool fitsUncertain = false;
    const bool isDestructor = isDestructorName(ast);
    bool isConstructor = false;

    for (const LookupItem &r : candidates) {
        Symbol *c = r.declaration();
        if (!c || !c->name())
            continue;
        // ~C and C share an identifier, so a destructor is compared with destructors only, and
        // other names never with one.
        if (c->name()->isDestructorNameId() != isDestructor)
            continue;

        isConstructor = isConstructorName(c, m_context);

        Function *funTy = c->type()->asFunctionType();
        if (!funTy) {
            // A function template has a template type; its function type is found on the
            // declaration inside.
            if (Template *t = r.type()->asTemplateType()) {
                if (Symbol *decl = t->declaration())
                    funTy = decl->type()->asFunctionType();
            }
        }
        if (!funTy)
            continue;
        const bool fits = argumentCount >= unsigned(funTy->minimumArgumentCount())
                          && (argumentCount <= unsigned(funTy->argumentCount())
                              || funTy->isVariadic());
        if (funTy->isAmbiguous()) {
            fitsUncertain = fitsUncertain || fits;
            continue;
        }

        const HighlightingKind candidateKind = funTy->isVirtual() ? VirtualFunctionKind
                                                                  : FunctionKind;
        if (fits) {
            matchType = Match_Ok;
            kind = candidateKind;
            // A fitting virtual function settles the kind, and a later candidate must not replace
            // it with a plain one.
            if (funTy->isVirtual())
                break;
        } else if (matchType != Match_Ok) {
            matchType = argumentCount < unsigned(funTy->minimumArgumentCount()) ? Match_TooFewArgs
                                                                               : Match_TooManyArgs;
            kind = candidateKind;
        }
    }

    if (matchType == Match_None)
        return false;
    if (fitsUncertain)
        matchType = Match_Ok;
    // Constructors and destructors that are not virtual are to look like their class. Returning
    // false leaves the name to the caller, and the count warning is skipped with it.
    if ((isConstructor || isDestructor) && isPotentialType(ast->name) && kind == FunctionKind)
        return false;

    int line = 0, column = 0;
    getTokenStartPosition(token, &line, &column);
    const unsigned length = tokenAt(token).utf16Length;
    if (matchType == Match_TooFewArgs) {
        addWarning(unsigned(line), unsigned(column),
                   QCoreApplication::translate("CplusPlus::CheckSymbols", "Too few arguments"),
                   length);
    } else if (matchType == Match_TooManyArgs) {
        addWarning(unsigned(line), unsigned(column),
                   QCoreApplication::translate("CPlusPlus::CheckSymbols", "Too many arguments"),
                   length);
    }
    addUse(Result(line, column, int(length), kind));
    return true;
}

void CheckSymbols::addWarning(unsigned line, unsigned column, const QString &text,
                              unsigned length)
{
    m_diagMsgs.append(Document::DiagnosticMessage(Document::DiagnosticMessage::Warning,
                                                  m_fileName, line, column, text, length));
}

void CheckSymbols::addWarning(AST *ast, const QString &text)
{
    const Token &first = tokenAt(ast->firstToken());
    // lastToken() is one past the node's end, so the last token that belongs to it is one before.
    const Token &last = tokenAt(ast->lastToken() - 1);
    int line = 0, column = 0;
    getTokenStartPosition(ast->firstToken(), &line, &column);
    // Measured in UTF-16 units from the start of the first token to the end of the last, so a node
    // over several lines has the line breaks included in its length.
    addWarning(unsigned(line), unsigned(column), text, last.utf16End() - first.utf16Start);
}

// Offsets are in bytes here, as the source is UTF-8; the UTF-16 offsets used for warnings would be
// wrong after the first non-ASCII character. With a first token starting at byte 10 and a last one
// ending at byte 15, the result is the 5 bytes from 10 on.
QByteArray CheckSymbols::sourceTextOf(AST *ast) const
{
    const Token &first = tokenAt(ast->firstToken());
    const Token &last = tokenAt(ast->lastToken() - 1);
    return m_doc->utf8Source().mid(int(first.byteStart), int(last.byteEnd() - first.byteStart));
}

// Looks at the class's own members only; the overload below covers what it inherits. A class
// without a name gives false.
bool CheckSymbols::hasVirtualDestructor(Class *klass) const
{
    if (!klass)
        return false;
    const Identifier *id = klass->name() ? klass->name()->identifier() : nullptr;
    if (!id)
        return false;
    for (int i = 0; i < klass->memberCount(); ++i) {
        Symbol *s = klass->memberAt(i);
        if (!s->name() || !s->name()->isDestructorNameId())
            continue;
        Function *funTy = s->type()->asFunctionType();
        if (funTy && funTy->isVirtual() && id->match(s->name()->identifier()))
            return true;
    }
    return false;
}

// In C++ a destructor is virtual as soon as a base class has a virtual one, even when not marked
// so itself. The search therefore goes on through usings(), nearest first. The processed set keeps
// it from running in circles and from checking a shared base twice.
bool CheckSymbols::hasVirtualDestructor(ClassOrNamespace *binding) const
{
    QSet<ClassOrNamespace *> processed;
    QQueue<ClassOrNamespace *> todo;
    if (binding)
        todo.enqueue(binding);
    while (!todo.isEmpty()) {
        ClassOrNamespace *b = todo.dequeue();
        if (!b || processed.contains(b))
            continue;
        processed.insert(b);
        const QList<Symbol *> symbols = b->symbols();
        for (Symbol *s : symbols) {
            if (hasVirtualDestructor(s->asClass()))
                return true;
        }
        const QList<ClassOrNamespace *> usings = b->usings();
        for (ClassOrNamespace *u : usings)
            todo.enqueue(u);
    }
    return false;
}

// For a declarator whose name already has its result. The core declarator with the name is left
// out, since visiting it would report the name a second time, perhaps with another kind.
void CheckSymbols::visitPartOfDeclarator(DeclaratorAST *declarator)
{
    accept(declarator->attribute_list);
    accept(declarator->postfix_declarator_list);
    accept(declarator->post_attribute_list);
    accept(declarator->initializer);
}

bool CheckSymbols::visit(NamespaceAST *ast)
{
    if (ast->identifier_token && !tokenAt(ast->identifier_token).generatedByExpansion)
        addUse(ast->identifier_token, TypeKind);
    return true;
}

bool CheckSymbols::visit(ClassSpecifierAST *ast)
{
    if (ast->final_token)
        addUse(ast->final_token, ContextualKeywordKind);
    return true;
}

bool CheckSymbols::visit(SimpleSpecifierAST *ast)
{
    const unsigned token = ast->specifier_token;
    if (tokenKind(token) == T_IDENTIFIER) {
        const Identifier *id = identifier(token);
        // "override" and "final" are ordinary identifiers outside their special places. Comparing
        // pointers is enough, because the control object keeps a single Identifier per spelling.
        if (id && (id == control()->overrideIdentifier() || id == control()->finalIdentifier()))
            addUse(token, ContextualKeywordKind);
    }
    return false;
}

bool CheckSymbols::visit(EnumeratorAST *ast)
{
    addUse(ast->identifier_token, EnumeratorKind);
    return true;
}

bool CheckSymbols::visit(DotDesignatorAST *ast)
{
    addUse(ast->identifier_token, FieldKind);
    return true;
}

bool CheckSymbols::visit(LabeledStatementAST *ast)
{
    const int kind = tokenKind(ast->label_token);
    // "case" and "default" are labeled statements as well, but their label token is a keyword,
    // whose kind lies in this range. Only a label with a name of its own is marked.
    if (ast->label_token && !(kind >= T_ALIGNAS && kind <= T_AT_TRY))
        addUse(ast->label_token, LabelKind);
    accept(ast->statement);
    return false;
}

bool CheckSymbols::visit(GotoStatementAST *ast)
{
    if (ast->identifier_token)
        addUse(ast->identifier_token, LabelKind);
    return false;
}

bool CheckSymbols::visit(ElaboratedTypeSpecifierAST *ast)
{
    accept(ast->attribute_list);
    accept(ast->name);
    // After a keyword such as "struct" the name is a type by syntax, so it is marked without
    // asking a lookup. This also covers a class that is declared nowhere else.
    addUse(ast->name, TypeKind);
    return false;
}

bool CheckSymbols::visit(TemplateTypeParameterAST *ast)
{
    accept(ast->template_parameter_list);
    addUse(ast->name, TypeKind);
    accept(ast->type_id);
    return false;
}

bool CheckSymbols::visit(TypenameTypeParameterAST *ast)
{
    addUse(ast->name, TypeKind);
    accept(ast->type_id);
    return false;
}

// The declarator is not visited. Parameter names of a function definition are local symbols, whose
// results come from LocalSymbolUses in visit(FunctionDefinitionAST).
bool CheckSymbols::visit(ParameterDeclarationAST *ast)
{
    accept(ast->type_specifier_list);
    accept(ast->expression);
    return false;
}

bool CheckSymbols::visit(NewExpressionAST *ast)
{
    accept(ast->new_placement);
    accept(ast->type_id);
    accept(ast->new_type_id);
    accept(ast->new_initializer);
    return false;
}

bool CheckSymbols::visit(SimpleNameAST *ast)
{
    checkName(ast);
    return true;
}

bool CheckSymbols::visit(TemplateIdAST *ast)
{
    checkName(ast);
    return true;
}

bool CheckSymbols::visit(DestructorNameAST *ast)
{
    checkName(ast);
    return true;
}

// Returns false on all paths: qualifiers, last part and template arguments are dealt with here,
// and visiting the children would look up the last part without its qualifiers.
bool CheckSymbols::visit(QualifiedNameAST *ast)
{
    if (!ast->name)
        return false;
    ClassOrNamespace *binding = checkNestedName(ast);
    NameAST *unqualified = ast->unqualified_name;
    if (!binding || !unqualified)
        return false;

    if (DestructorNameAST *dtor = unqualified->asDestructorName()) {
        if (hasVirtualDestructor(binding)) {
            addUse(dtor, VirtualFunctionKind);
        } else {
            const bool isType = isPotentialType(ast->name)
                                && addTypeOrStaticUse(binding->lookup(dtor->name), dtor);
            if (!isType)
                addUse(dtor, FunctionKind);
        }
    } else {
        QList<LookupItem> items = binding->lookup(unqualified->name);
        // If the binding itself does not know the name, the full qualified name is looked up from
        // the current scope instead.
        if (items.isEmpty())
            items = m_context.lookup(ast->name, enclosingScope());
        addTypeOrStaticUse(items, unqualified);
    }

    if (TemplateIdAST *templ = unqualified->asTemplateId())
        accept(templ->template_argument_list);
    return false;
}

bool CheckSymbols::visit(MemberAccessAST *ast)
{
    const unsigned leftOut = nodesLeftOut();
    accept(ast->base_expression);
    // A base not seen to its end cannot be resolved either.
    if (nodesLeftOut() != leftOut)
        return false;
    if (NameAST *member = ast->member_name) {
        if (member->name && isPotentialField(member->name)) {
            // Working out the type of the base expression is costly, so it is done only when the
            // member's name may be a field at all.
            const QList<LookupItem> candidates = m_typeOfExpression(
                sourceTextOf(ast), enclosingScope(), TypeOfExpression::Preprocess);
            addFieldUse(candidates, member);
        }
    }
    return false;
}

// Tries to report the called name as a function, with the number of arguments, and otherwise
// treats it like any expression. The arguments are visited in either case.
bool CheckSymbols::visit(CallAST *ast)
{
    if (!ast->base_expression)
        return false;
    const unsigned argumentCount = listLength(ast->argument_list);
    ExpressionAST *expr = ast->base_expression;

    if (MemberAccessAST *access = ast->base_expression->asMemberAccess()) {
        if (access->member_name && access->member_name->name
            && isPotentialFunction(access->member_name->name)) {
            // The base first: one not seen to its end cannot be resolved, and
            // each call of a chain would read the whole chain below it again.
            const unsigned leftOut = nodesLeftOut();
            accept(access->base_expression);
            if (nodesLeftOut() == leftOut) {
                const QList<LookupItem> candidates = m_typeOfExpression(
                    sourceTextOf(access), enclosingScope(), TypeOfExpression::Preprocess);
                NameAST *memberName = prepareName(access->member_name);
                // A member that is called need not be a function: a function pointer or function
                // object is a field, so that is tried next.
                if ((!memberName || !addFunctionUse(candidates, memberName, argumentCount))
                    && isPotentialField(access->member_name->name)) {
                    addFieldUse(candidates, access->member_name);
                }
            }
            accept(ast->argument_list);
            return false;
        }
    } else if (IdExpressionAST *idExpr = ast->base_expression->asIdExpression()) {
        if (idExpr->name && idExpr->name->name && isPotentialFunction(idExpr->name->name)) {
            // Null tells the visit below that the called name is done. It is set back when
            // addFunctionUse() adds nothing, so that the name can still be reported as a type or a
            // field.
            expr = nullptr;
            NameAST *exprName = prepareName(idExpr->name);
            const QList<LookupItem> candidates = m_typeOfExpression(
                sourceTextOf(idExpr), enclosingScope(), TypeOfExpression::Preprocess);
            if (!exprName || !addFunctionUse(candidates, exprName, argumentCount))
                expr = ast->base_expression;
        }
    }

    accept(expr);
    accept(ast->argument_list);
    return false;
}

// Names in an initializer list belong to the class, not to the constructor's own scope, where a
// parameter may have the same name. The class is found through the enclosing function's symbol,
// and names are looked up in it directly. The initializer's expression is then visited as usual.
bool CheckSymbols::visit(MemInitializerAST *ast)
{
    if (FunctionDefinitionAST *enclosingFunction = enclosingFunctionDefinition(false)) {
        if (ast->name && enclosingFunction->symbol) {
            if (ClassOrNamespace *binding = m_context.lookupType(enclosingFunction->symbol)) {
                const QList<Symbol *> symbols = binding->symbols();
                for (Symbol *s : symbols) {
                    Class *klass = s->asClass();
                    if (!klass)
                        continue;
                    NameAST *name = ast->name;
                    if (QualifiedNameAST *q = name->asQualifiedName()) {
                        checkNestedName(q);
                        name = q->unqualified_name;
                    }
                    if (!name)
                        break;
                    if (isPotentialType(name->name)) {
                        checkName(name, klass);
                    } else if (isPotentialField(name->name)) {
                        addFieldUse(m_context.lookup(name->name, klass), name);
                    } else {
                        // Neither a type nor a field by name, so it is tried as a call. X(a, b)
                        // counts 2 arguments, while X() and X{} count 0.
                        unsigned count = 0;
                        if (ExpressionListParenAST *parens = ast->expression
                                ? ast->expression->asExpressionListParen() : nullptr) {
                            count = listLength(parens->expression_list);
                        } else if (BracedInitializerAST *braces = ast->expression
                                       ? ast->expression->asBracedInitializer() : nullptr) {
                            count = listLength(braces->expression_list);
                        }
                        addFunctionUse(m_context.lookup(name->name, klass), name, count);
                    }
                    // One class is enough; a further class symbol of the same binding would report
                    // the name again.
                    break;
                }
            }
        }
        accept(ast->expression);
    }
    return false;
}

bool CheckSymbols::visit(FunctionDefinitionAST *ast)
{
    // The return type stands outside the function, so its names must not be looked up from the
    // function's scope. The node is taken off the stack for that time, and has to be put back
    // before the rest is visited and before postVisit() removes it.
    AST *thisFunction = m_astStack.takeLast();
    accept(ast->decl_specifier_list);
    m_astStack.append(thisFunction);

    bool processEntireDeclr = true;
    if (ast->declarator && ast->symbol && !ast->symbol->isGenerated()) {
        Function *fun = ast->symbol;
        if (NameAST *declId = declaratorName(ast->declarator)) {
            if (QualifiedNameAST *q = declId->asQualifiedName()) {
                checkNestedName(q);
                declId = q->unqualified_name;
            }
            if (declId) {
                // A virtual function needs no lookup, its symbol tells the kind. A destructor may
                // be virtual through a base class, so the class is searched as well.
                if (fun->isVirtual()
                    || (isDestructorName(declId)
                        && hasVirtualDestructor(m_context.lookupType(fun->enclosingScope())))) {
                    addUse(declId, VirtualFunctionKind);
                    processEntireDeclr = false;
                } else {
                    // The function's own parameter count is passed, so the definition itself is
                    // among the fitting candidates. If nothing is added, the whole declarator is
                    // visited and the name gets its chance as a type.
                    processEntireDeclr = !addFunctionUse(
                        m_context.lookup(fun->name(), fun->enclosingScope()), declId,
                        unsigned(fun->argumentCount()));
                }
            }
        }
    }

    if (ast->declarator) {
        if (processEntireDeclr)
            accept(ast->declarator);
        else
            visitPartOfDeclarator(ast->declarator);
    }
    accept(ast->ctor_initializer);
    accept(ast->function_body);

    // Uses of locals are collected for the whole function and arrive after everything else in it,
    // out of line order. This is why addUse() does not flush inside a function: the sort can only
    // put them in place within the same batch.
    const LocalSymbolUses locals(m_doc, ast);
    for (auto it = locals.uses.cbegin(), end = locals.uses.cend(); it != end; ++it) {
        for (const Result &use : it.value())
            addUse(use);
    }

    // Only the outermost function may flush. A function in a local class is still inside another
    // one, whose own locals are yet to come.
    if (!enclosingFunctionDefinition(true) && unsigned(m_usages.size()) >= m_chunkSize)
        flush();
    return false;
}

bool CheckSymbols::visit(SimpleDeclarationAST *ast)
{
    NameAST *declrIdNameAST = nullptr;
    // Only a declaration of exactly one declarator and one symbol is checked as a function, as
    // otherwise it would not be plain which symbol belongs to which declarator.
    if (ast->declarator_list && !ast->declarator_list->next && ast->symbols
        && !ast->symbols->next && !ast->symbols->value->isGenerated()) {
        Symbol *decl = ast->symbols->value;
        if (NameAST *declId = declaratorName(ast->declarator_list->value)) {
            if (Function *funTy = decl->type()->asFunctionType()) {
                if (funTy->isVirtual()
                    || (isDestructorName(declId)
                        && hasVirtualDestructor(
                            m_context.lookupType(funTy->enclosingScope())))) {
                    addUse(declId, VirtualFunctionKind);
                    declrIdNameAST = declId;
                } else if (addFunctionUse(m_context.lookup(decl->name(), decl->enclosingScope()),
                                          declId, unsigned(funTy->argumentCount()))) {
                    declrIdNameAST = declId;
                    // The result may have been dropped (a line of 0).
                    if (m_usages.isEmpty() || m_usages.last().kind != VirtualFunctionKind) {
                        if (funTy->isOverride()) {
                            addWarning(declId, QCoreApplication::translate(
                                "CPlusplus::CheckSymbols",
                                "Only virtual functions can be marked 'override'"));
                        } else if (funTy->isFinal()) {
                            addWarning(declId, QCoreApplication::translate(
                                "CPlusPlus::CheckSymbols",
                                "Only virtual functions can be marked 'final'"));
                        }
                    }
                }
            }
        }
    }

    accept(ast->decl_specifier_list);
    for (DeclaratorListAST *it = ast->declarator_list; it; it = it->next) {
        DeclaratorAST *declr = it->value;
        if (!declr)
            continue;
        DeclaratorIdAST *declId = declr->core_declarator
                                      ? declr->core_declarator->asDeclaratorId() : nullptr;
        // Compares AST nodes, not spellings, so just the declarator whose name was reported above
        // is visited in part.
        if (declrIdNameAST && declId && declId->name == declrIdNameAST)
            visitPartOfDeclarator(declr);
        else
            accept(declr);
    }
    return false;
}

} // namespace CppTools
