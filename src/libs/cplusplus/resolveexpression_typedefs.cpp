/*
 * Types names whose type has to be worked out from text stored with a declaration: auto variables,
 * class templates without arguments, calls of lambda variables, structured bindings and decltype
 * operands. A name lookup hands its candidates to the deduction methods, which parse the stored
 * initializer again as a small document, type it in the scope of the declaration and clone the
 * resulting types into the control of the shared bindings, because the document is temporary. A
 * second group of methods follows typedefs, alias templates, decltype names and invoke results
 * step by step, moving the type, its scope and the current binding together. Recursion is held
 * back by sets of declarations and names in progress, by depth counters and by a lookup budget
 * that has to be asked before any text is parsed.
 */
#include "resolveexpression.h"

#include "ast.h"
#include "classornamespace.h"
#include "control.h"
#include "cppmodelmanagerbase.h"
#include "createbindings.h"
#include "literals.h"
#include "lookupbudget.h"
#include "lookupcontext.h"
#include "names.h"
#include "symbols.h"
#include "templates.h"
#include "translationunit.h"
#include "typeofexpression.h"
#include "types.h"

#include <QDebug>

#include <algorithm>

#include <cstring>

namespace CPlusPlus {

// The name rule: lookup results completed with their declared types, and
// auto variables typed from their initializers.
bool ResolveExpression::visit(SimpleNameAST *ast)
{
    QList<LookupItem> candidates = templateResults(_context.lookup(ast->name, _scope), ast->name);
    // A class's name inside it is the class, not its constructors.
    QSet<Scope *> classes;
    // Two passes are needed, since a constructor may come before its class in the results. Inside
    // Foo, the name Foo can find both the class and Foo(int); the function's enclosing scope is
    // the class just collected, so the function is dropped.
    for (const LookupItem &item : qAsConst(candidates)) {
        if (Class *klass = item.declaration() ? item.declaration()->asClass() : nullptr)
            classes.insert(klass);
    }
    if (!classes.isEmpty()) {
        candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                        [&classes](const LookupItem &item) {
                                            Symbol *d = item.declaration();
                                            return d && d->type()->asFunctionType()
                                                   && classes.contains(d->enclosingScope());
                                        }),
                         candidates.end());
    }
    QList<LookupItem> extra;
    // Items are completed in place. Further types of one auto variable go to extra, because
    // appending to candidates here would disturb the loop over it.
    for (LookupItem &item : candidates) {
        Symbol *declaration = item.declaration();
        Declaration *variable = declaration ? declaration->asDeclaration() : nullptr;
        // A constant's initializer is its value, not a deduction.
        if (variable && variable->initializer() && !variable->type().isAuto())
            deduceClassTemplate(&item, variable);
        // Read only after the class template deduction, which may have set the type; the item then
        // counts as complete.
        const FullySpecifiedType ty = item.type();
        if (!declaration || ty.isValid())
            continue;
        // The scope is set along with the type, as the names in a declared type mean something
        // only where it was declared.
        if (!declaration->type().isAuto()) {
            item.setType(declaration->type());
            item.setScope(declaration->enclosingScope());
            continue;
        }
        // When nothing can be deduced the item stays in the results without a type.
        // lambdaVariable() relies on that to recognise a variable holding a lambda.
        if (Declaration *autoDeclaration = declaration->asDeclaration())
            deduceAuto(&item, autoDeclaration, ast->name, &extra);
    }
    addResults(candidates);
    addResults(extra);
    return false;
}

namespace {

// The expressions of a lambda's return statements, not those of lambdas
// inside it.
class ReturnedExpressions : public ASTVisitor
{
public:
    explicit ReturnedExpressions(TranslationUnit *unit) : ASTVisitor(unit) {}

    QList<ExpressionAST *> expressions;

protected:
    // A return without an expression adds nothing, so a lambda with only such returns leaves the
    // list empty.
    bool visit(ReturnStatementAST *ast) override
    {
        if (ast->expression)
            expressions.append(ast->expression);
        return false;
    }
    // The visit has to start at the lambda's body; started at the lambda itself it would end here
    // at once.
    bool visit(LambdaExpressionAST *) override { return false; }
};

// Types text written in a file, a declaration's initializer or the operand
// of a decltype: one budget step for the whole typing.
class InitializerTyper
{
public:
    // The declaration is marked as being resolved, so that an initializer
    // naming it ends.
    InitializerTyper(const LookupContext &context, QSet<const Declaration *> beingResolved,
                     const Declaration *declaration)
        : m_bindings(context.bindings())
        , m_step(m_bindings->budget())
    {
        // The set was passed by value, so the mark reaches only this typer and what it starts.
        // Nothing has to be unmarked afterwards.
        beingResolved.insert(declaration);
        init(context, beingResolved, declaration->fileName());
    }
    // A decltype operand has no declaration to mark. typedDecltype() stops its recursion with the
    // set of names kept in the bindings instead.
    InitializerTyper(const LookupContext &context, const char *fileName)
        : m_bindings(context.bindings())
        , m_step(m_bindings->budget())
    {
        init(context, {}, fileName);
    }

    // To be asked before parse(): with the budget spent, typeOfExpression was never given a
    // document, snapshot or bindings.
    bool spent() const { return m_step.spent(); }

    // The text read as an expression, after the declaration's macros.
    Document::Ptr parse(const QByteArray &text)
    {
        const Document::Ptr document
                = TypeOfExpression::expressionDocumentFor(typeOfExpression.preprocess(text));
        // The check binds the parsed tree, which gives nodes their symbols; typedInitializer()
        // reads the one of a lambda's declarator.
        document->check();
        return document;
    }

    TypeOfExpression typeOfExpression;

private:
    void init(const LookupContext &context, const QSet<const Declaration *> &beingResolved,
              const char *fileName)
    {
        if (m_step.spent())
            return;
        const Snapshot snapshot = context.snapshot();
        // File names are UTF-8, as the front end writes them; not the locale's.
        const Document::Ptr document = snapshot.document(QString::fromUtf8(fileName));
        typeOfExpression.setExpandTemplates(true);
        typeOfExpression.init(document, snapshot, m_bindings, beingResolved);
    }

    // Declared before the step because members are initialized in this order and the step is made
    // from the budget of these bindings. It also keeps them alive until the step is gone.
    const QSharedPointer<CreateBindings> m_bindings;
    LookupBudget::Step m_step;
};

} // namespace

// Puts the first deduced type into the item itself and appends the others to extra as copies of
// it. With no result the item is left as it was.
void ResolveExpression::deduceAuto(LookupItem *item, Declaration *declaration, const Name *name,
                                   QList<LookupItem> *extra)
{
    const QList<LookupItem> types = typedInitializer(declaration, name, false);
    for (int i = 0; i < types.size(); ++i) {
        const LookupItem &typed = types.at(i);
        // The copy keeps the declaration. From the second round on it is taken from the item
        // already deduced, which does no harm as type, scope and binding are all replaced.
        LookupItem deduced = *item;
        deduced.setType(typed.type());
        deduced.setScope(typed.scope());
        deduced.setBinding(typed.binding());
        if (i == 0)
            *item = deduced;
        else
            extra->append(deduced);
    }
}

// Gives the variable when the item is an auto variable still without a type and its initializer
// begins with a lambda, otherwise null. It fits together with typedInitializer(), which refuses
// such text unless a call is being typed.
Declaration *ResolveExpression::lambdaVariable(const LookupItem &item)
{
    Symbol *symbol = item.declaration();
    Declaration *declaration = symbol ? symbol->asDeclaration() : nullptr;
    if (!declaration || !declaration->type().isAuto() || item.type().isValid())
        return nullptr;
    const StringLiteral *initializer = declaration->initializer();
    if (!initializer)
        return nullptr;
    // An expression can begin with '[' only as a lambda, so the first character after the blanks
    // decides and nothing needs parsing.
    const QByteArray text = QByteArray::fromRawData(initializer->chars(),
                                                    int(initializer->size())).trimmed();
    return text.startsWith('[') ? declaration : nullptr;
}

// Types what calling the variable's lambda gives, not the lambda: its trailing return type, or
// else the first return expression that can be typed.
QList<LookupItem> ResolveExpression::lambdaCallResults(Declaration *declaration)
{
    return typedInitializer(declaration, declaration->name(), true);
}

// Parses the initializer and types it in the declaration's scope. An empty list stands for every
// way of failing: no initializer, a declaration already in progress, a spent budget or text of the
// wrong kind.
QList<LookupItem> ResolveExpression::typedInitializer(Declaration *declaration, const Name *name,
                                                      bool lambdaCall)
{
    // Each bound stops a way the deduction could come back to itself: the
    // declaration being deduced, an initializer naming the variable, and
    // lambdas, whose bodies may name anything: only a call of one types its
    // returned expressions.
    if (_autoDeclarationsBeingResolved.contains(declaration))
        return {};
    const StringLiteral *initializer = declaration->initializer();
    if (!initializer)
        return {};
    QByteArray text = QByteArray(initializer->chars(), int(initializer->size())).trimmed();
    // A structured binding's name: element N of the initializer, which the
    // binder writes as "#N initializer".
    int element = -1;
    // For "#1 makePair()" the blank is at 2, so the digits are mid(1, 1), element becomes 1 and
    // the text left to type is "makePair()". A marker without a blank or a number gives up, as
    // does a lambda call.
    if (text.startsWith('#')) {
        const int space = text.indexOf(' ');
        bool ok = false;
        element = text.mid(1, space - 1).toInt(&ok);
        if (space < 0 || !ok || lambdaCall)
            return {};
        text = text.mid(space + 1);
    }
    // Both sides have to agree: a lambda is typed only for a call, and a call only for a lambda.
    if (text.startsWith('[') != lambdaCall)
        return {};

    // Held locally so that the control the cloner writes into lives as long as this function runs.
    const QSharedPointer<CreateBindings> bindings = _context.bindings();
    InitializerTyper typer(_context, _autoDeclarationsBeingResolved, declaration);
    if (typer.spent())
        return {};
    TypeOfExpression &typeOfExpression = typer.typeOfExpression;
    const Document::Ptr expressionDocument = typer.parse(text);

    ExpressionAST *expression = TypeOfExpression::extractExpression(expressionDocument);
    Scope *scope = declaration->enclosingScope();
    QList<LookupItem> types;
    Clone cloner(bindings->control().data());
    if (lambdaCall) {
        LambdaExpressionAST *lambda = expression ? expression->asLambdaExpression() : nullptr;
        if (!lambda)
            return {};
        LambdaDeclaratorAST *declarator = lambda->lambda_declarator;
        // A written return type settles the result without typing the body. It is cloned at once
        // because the symbol belongs to the temporary document.
        if (declarator && declarator->trailing_return_type && declarator->symbol) {
            LookupItem item;
            item.setType(cloner.copyType(declarator->symbol->returnType(), nullptr));
            item.setScope(scope);
            return {item};
        }
        ReturnedExpressions returned(expressionDocument->translationUnit());
        returned.accept(lambda->statement);
        // The first return that yields a type decides. Later ones are tried only while the earlier
        // ones gave nothing, as when one of them names something that lookup cannot find.
        for (ExpressionAST *value : qAsConst(returned.expressions)) {
            types = typeOfExpression(value, expressionDocument, scope);
            if (!types.isEmpty())
                break;
        }
    } else {
        const Identifier *id = name ? name->identifier() : nullptr;
        // Blocks an initializer that mentions the variable itself, such as auto x = x + 1, before
        // typing it could look the same name up again.
        const DeduceAutoCheck check(id, expressionDocument->translationUnit());
        if (check._blocked)
            return {};
        types = typeOfExpression(expression, expressionDocument, scope);
        // A range-for variable is typed as "*range.begin()"; an array has no
        // begin(), its elements are typed from it directly.
        static const QByteArray rangeBegin(".begin()");
        // For "*items.begin()" the size is 14, and mid(1, 14 - 1 - 8) leaves "items", which is
        // parsed with the same typer and so costs no further budget step.
        if (types.isEmpty() && text.startsWith('*') && text.endsWith(rangeBegin)) {
            const QByteArray range = text.mid(1, text.size() - 1 - rangeBegin.size());
            const Document::Ptr rangeDocument = typer.parse(range);
            const QList<LookupItem> ranges = typeOfExpression(
                    TypeOfExpression::extractExpression(rangeDocument), rangeDocument, scope);
            for (LookupItem item : ranges) {
                // Results that are no arrays are passed over here, so a class whose begin() could
                // not be typed still gives nothing.
                if (ArrayType *arrayTy = item.type().simplified()->asArrayType()) {
                    item.setType(cloner.copyType(arrayTy->elementType(), nullptr));
                    types.append(item);
                }
            }
            // A plain loop variable is finished, its type already cloned. With a structured
            // binding, as in for (auto [a, b] : pairs), the array's element still has to be taken
            // apart below.
            if (element < 0)
                return types;
        }
        // Until here types describes the whole initializer. For element 1 of a pair<int, char>
        // this step leaves char.
        if (element >= 0)
            types = structuredBindingElements(types, element);
    }

    // The typer and its documents go away with this frame: keep copies of
    // the types in the bindings' own control.
    for (LookupItem &typed : types)
        typed.setType(cloner.copyType(typed.type(), nullptr));
    return types;
}

ClassOrNamespace *ResolveExpression::decltypeBinding(const LookupContext &context,
                                                     const DecltypeNameId *name, Scope *scope)
{
    // Starts as null because typedDecltype() returns early without writing it when the operand is
    // missing, already being typed or over budget.
    ClassOrNamespace *binding = nullptr;
    typedDecltype(context, name, scope, &binding);
    return binding;
}

QList<LookupItem> ResolveExpression::decltypeTypes(const LookupContext &context,
                                                   const DecltypeNameId *name, Scope *scope)
{
    return typedDecltype(context, name, scope, nullptr);
}

// The types of «decltype(e)»'s expression where the name is written, copied
// into the bindings' control; with binding, instead the class they name.
QList<LookupItem> ResolveExpression::typedDecltype(const LookupContext &context,
                                                   const DecltypeNameId *name, Scope *scope,
                                                   ClassOrNamespace **binding)
{
    // Without a scope the operand's names could not be looked up, nor its file's macros found, so
    // a missing one gives no result just like a missing operand.
    const StringLiteral *expression = name->expression();
    const QSharedPointer<CreateBindings> bindings = context.bindings();
    if (!expression || !scope || !bindings)
        return {};
    // An operand whose type needs the same decltype again ends here.
    QSet<const Name *> &beingTyped = bindings->decltypesBeingTyped();
    if (beingTyped.contains(name))
        return {};
    InitializerTyper typer(context, scope->fileName());
    if (typer.spent())
        return {};
    // Marked only after the last early return and unmarked at the end. A return added in between
    // would leave the name marked in the shared bindings, and each later request for it would come
    // back empty.
    beingTyped.insert(name);
    const Document::Ptr document
            = typer.parse(QByteArray::fromRawData(expression->chars(), int(expression->size())));
    QList<LookupItem> types = typer.typeOfExpression(
            TypeOfExpression::extractExpression(document), document, scope);
    // The class has to be found while the typer is alive, since the uncloned types and the context
    // used here are the typer's.
    if (binding) {
        // The binding belongs to the shared graph and outlives the typer.
        *binding = types.isEmpty()
                ? nullptr
                : ResolveExpression(typer.typeOfExpression.context()).baseExpression(types, T_DOT);
        // These types were not cloned and must not leave the function.
        types.clear();
    } else {
        Clone cloner(bindings->control().data());
        for (LookupItem &typed : types)
            typed.setType(cloner.copyType(typed.type(), nullptr));
    }
    beingTyped.remove(name);
    return types;
}

// Gives a variable declared with a bare template name, such as Pair p(1, 2) or Pair p{1, 2}, the
// instance that its initializer implies. Where a step fails the item is left alone and visit()
// falls back on the declared type.
void ResolveExpression::deduceClassTemplate(LookupItem *item, Declaration *declaration)
{
    const FullySpecifiedType type = declaration->type();
    Function *ambiguous = type->asFunctionType();
    // Pair p(a, b); can also be read as declaring a function that returns Pair. For such an
    // ambiguous declaration the return type holds the template's name.
    const NamedType *named = ambiguous && ambiguous->isAmbiguous()
            ? ambiguous->returnType()->asNamedType() : type->asNamedType();
    const StringLiteral *initializer = declaration->initializer();
    if (!named || !initializer || _autoDeclarationsBeingResolved.contains(declaration))
        return;
    const QByteArray text = QByteArray(initializer->chars(), int(initializer->size())).trimmed();
    const bool braced = text.startsWith('{');
    // Both delimiters have to be there, because the first and last characters are cut off below.
    if (text.size() < 2 || (!braced && !text.startsWith('(')))
        return;
    Scope *scope = declaration->enclosingScope();
    Template *templ = nullptr;
    // The first class template found is taken; function and alias templates are passed over. For
    // an ordinary class none is found, and the function ends before a budget step is taken or
    // anything is parsed.
    for (const LookupItem &candidate : _context.lookup(named->name(), scope)) {
        Template *t = candidate.declaration() ? candidate.declaration()->asTemplate() : nullptr;
        if (t && t->declaration() && t->declaration()->asClass()) {
            templ = t;
            break;
        }
    }
    if (!templ)
        return;

    const QSharedPointer<CreateBindings> bindings = _context.bindings();
    InitializerTyper typer(_context, _autoDeclarationsBeingResolved, declaration);
    if (typer.spent())
        return;
    TypeOfExpression &typeOfExpression = typer.typeOfExpression;
    // The initializer's parts as the arguments of a call.
    const Document::Ptr expressionDocument
            = typer.parse("f(" + text.mid(1, text.size() - 2) + ')');
    // "{1, 2}" has 6 characters, so mid(1, 4) gives "1, 2" and the parsed text is "f(1, 2)". The
    // name f is never looked up; only the argument list is read.
    ExpressionAST *expression = TypeOfExpression::extractExpression(expressionDocument);
    CallAST *callAst = expression ? expression->asCall() : nullptr;
    if (!callAst)
        return;
    Clone cloner(bindings->control().data());
    QList<QList<LookupItem>> arguments;
    // An argument that cannot be typed still adds an empty list, so that the later ones keep their
    // positions.
    for (ExpressionListAST *it = callAst->argument_list; it; it = it->next) {
        QList<LookupItem> types = typeOfExpression(it->value, expressionDocument, scope);
        for (LookupItem &typed : types)
            typed.setType(cloner.copyType(typed.type(), nullptr));
        arguments.append(types);
    }
    const Name *instance = deducedClassTemplateName(templ, named->name(), arguments, braced);
    if (!instance)
        return;
    // Only the type changes. The item keeps its declaration and scope, and visit() then sees a
    // valid type and leaves it so.
    item->setType(bindings->control()->namedType(instance));
}

namespace {

// The non-static data members of a class, in order; those of the base
// that declares them when the class itself declares none.
QList<const Name *> dataMembers(ClassOrNamespace *binding, int depth = 0)
{
    QList<const Name *> names;
    // The depth bound ends the search if classes lead back to each other through their usings.
    if (!binding || depth > 8)
        return names;
    for (Symbol *symbol : binding->symbols()) {
        Class *klass = symbol->asClass();
        if (!klass)
            continue;
        for (int i = 0; i < klass->memberCount(); ++i) {
            Declaration *member = klass->memberAt(i)->asDeclaration();
            // What is left are the members that take up a place in the object, which is what a
            // structured binding counts. Static members, typedefs, enumerators and member
            // functions would shift the index.
            if (!member || !member->name() || member->isStatic() || member->isTypedef()
                    || member->asEnumeratorDeclarator() || member->type()->isFunctionType()) {
                continue;
            }
            names.append(member->name());
        }
        // Stops at the first class symbol with data members, so that a binding with several
        // symbols for a class does not list members twice.
        if (!names.isEmpty())
            return names;
    }
    // Bases are tried in order and the first with data members supplies the whole list; members of
    // different classes are never mixed.
    for (ClassOrNamespace *base : binding->usings()) {
        names = dataMembers(base, depth + 1);
        if (!names.isEmpty())
            return names;
    }
    return names;
}

bool isTemplateNamed(const TemplateNameId *templateId, const char *name)
{
    const Identifier *id = templateId ? templateId->identifier() : nullptr;
    const int size = int(std::strlen(name));
    // The sizes are compared first, so "pair" matches neither "pairs" nor "pai". A null
    // template-id matches nothing.
    return id && int(id->size()) == size && std::strncmp(id->chars(), name, size) == 0;
}

// The condition of an enable_if a template parameter's type is written with:
// enable_if_t<C, T> or enable_if<C, T>::type.
FullySpecifiedType enableIfCondition(const FullySpecifiedType &type)
{
    const NamedType *named = type.isValid() ? type->asNamedType() : nullptr;
    const QualifiedNameId *qualified = named ? named->name()->asQualifiedNameId() : nullptr;
    const Name *last = qualified ? qualified->name() : named ? named->name() : nullptr;
    const TemplateNameId *condition = last ? last->asTemplateNameId() : nullptr;
    // In std::enable_if<C, T>::type the last part is type, and the template-id is the last part of
    // the base, std::enable_if<C, T>. With std::enable_if_t<C, T> the last part is itself the
    // template-id and this branch is skipped.
    if (!isTemplateNamed(condition, "enable_if_t") && qualified && qualified->base()) {
        const QualifiedNameId *base = qualified->base()->asQualifiedNameId();
        condition = (base ? base->name() : qualified->base())->asTemplateNameId();
        if (!isTemplateNamed(condition, "enable_if"))
            condition = nullptr;
    } else if (!isTemplateNamed(condition, "enable_if_t")) {
        condition = nullptr;
    }
    // An invalid type means there is no condition, which the caller takes as no reason to exclude
    // the function.
    return condition && condition->templateArgumentCount() > 0
            ? condition->templateArgumentAt(0) : FullySpecifiedType();
}

} // namespace

// Of a class the library made a tuple of, what get<index>(e) gives: the
// function templates named get beside the class whose first parameter is
// the index, unless an enable_if on it tells otherwise.
QList<LookupItem> ResolveExpression::tupleLikeElement(ClassOrNamespace *binding,
                                                      const LookupItem &initializer,
                                                      int index) const
{
    Control *control = _context.bindings() ? _context.bindings()->control().data() : nullptr;
    Namespace *ns = nullptr;
    // The first class symbol that lies in a namespace decides where the functions named get are
    // searched.
    for (Symbol *symbol : binding->symbols()) {
        if (symbol->asClass() && (ns = symbol->enclosingNamespace()))
            break;
    }
    ClassOrNamespace *around = ns ? _context.lookupType(static_cast<Symbol *>(ns)) : nullptr;
    if (!control || !around)
        return {};
    // Deduced from the instance, which the initializer's type may name
    // without arguments (the class's own name in its operator*).
    LookupItem argument = initializer;
    if (const TemplateNameId *instance = binding->templateId())
        argument.setType(control->namedType(instance));
    const Identifier *getId = control->identifier("get");
    for (const LookupItem &candidate : around->find(getId)) {
        Template *templ = candidate.declaration() ? candidate.declaration()->asTemplate() : nullptr;
        Function *function = templ ? templateFunction(templ) : nullptr;
        Argument *position = templ && templ->templateParameterCount() > 0
                ? templ->templateParameterAt(0)->asArgument() : nullptr;
        // Only a template with a named first parameter and a single function argument fits the
        // form get<index>(e). The name is needed to bind the index to it.
        if (!function || !position || !position->name() || function->argumentCount() != 1)
            continue;
        Subst subst(control);
        Clone cloner(control);
        // With index 1 bound to N, a condition N == 0 evaluates to 0 and excludes that overload,
        // while N == 1 leaves it in.
        subst.bind(cloner.copyName(position->name(), nullptr), constantArgument(control, index));
        bool excluded = false;
        for (int i = 1; i < templ->templateParameterCount() && !excluded; ++i) {
            const FullySpecifiedType condition
                    = enableIfCondition(templ->templateParameterAt(i)->type());
            const std::optional<qint64> value = condition.isValid()
                    ? constantValue(condition, nullptr, &subst) : std::nullopt;
            // A condition that cannot be evaluated has no value and does not exclude; only a
            // definite 0 does.
            excluded = value && *value == 0;
        }
        if (excluded)
            continue;
        Function *instance = instantiateForCall(templ, {{argument}});
        // Getting the template's own function back counts as no deduction, since its return type
        // may still name the template's parameters.
        if (!instance || instance == function)
            continue;
        const FullySpecifiedType returned = instance->returnType();
        const NamedType *named = returned.isValid() ? returned->asNamedType() : nullptr;
        // A return type written as decltype is typed in the instance's scope, where its parameter
        // can be found. The result is returned even when empty, so later overloads are not tried.
        if (const DecltypeNameId *decltypeName = named ? named->name()->asDecltypeNameId()
                                                       : nullptr) {
            return decltypeTypes(_context, decltypeName, instance);
        }
        LookupItem element;
        element.setType(returned);
        element.setScope(instance->enclosingScope() ? instance->enclosingScope()
                                                    : candidate.scope());
        return {element};
    }
    return {};
}

// Finds the type of one binding for each possible type of the initializer. The order matters:
// arrays, then tuple arguments, then a get function, and data members last, because a class with
// get may keep its members in another order or number.
QList<LookupItem> ResolveExpression::structuredBindingElements(
        const QList<LookupItem> &initializers, int index) const
{
    QList<LookupItem> elements;
    TypedefsResolver typedefsResolver(_context);
    for (const LookupItem &initializer : initializers) {
        FullySpecifiedType ty = initializer.type().simplified();
        Scope *scope = initializer.scope();
        // Follows typedefs first, so that an alias of an array is seen as an array. The scope
        // moves along and is the one the element type has to be read in.
        typedefsResolver.resolve(&ty, &scope, initializer.binding());
        ty = ty.simplified();
        if (ArrayType *arrayTy = ty->asArrayType()) {
            LookupItem element = initializer;
            // An array's elements all have one type, so the index plays no part. The declaration
            // is cleared because the element is not the array variable the item was copied from.
            element.setDeclaration(nullptr);
            element.setType(arrayTy->elementType());
            element.setScope(scope);
            elements.append(element);
            continue;
        }
        ClassOrNamespace *binding = baseExpression({initializer}, T_DOT);
        if (!binding)
            continue;
        // A tuple keeps its elements in bases; its arguments name them.
        const TemplateNameId *templateId = binding->templateId();
        if (isTemplateNamed(templateId, "tuple")) {
            // For tuple<int, char> index 1 gives char. An index past the arguments gives nothing,
            // and the tuple's own data members are not tried in its place.
            if (index < templateId->templateArgumentCount()) {
                LookupItem element;
                element.setType(templateId->templateArgumentAt(index));
                element.setScope(scope);
                elements.append(element);
            }
            continue;
        }
        // A pair skips the search for get, as its two data members already stand in binding order.
        if (!isTemplateNamed(templateId, "pair")) {
            const QList<LookupItem> got = tupleLikeElement(binding, initializer, index);
            if (!got.isEmpty()) {
                elements += got;
                continue;
            }
        }
        const QList<const Name *> members = dataMembers(binding);
        // With struct P { int x; int y; }, index 1 looks up y and index 2 adds nothing.
        if (index >= members.size())
            continue;
        // A pair's element is its argument as written, the const of
        // pair<const K, V> included, which the instance's member lost.
        const bool constArgument = isTemplateNamed(templateId, "pair")
                && index < templateId->templateArgumentCount()
                && templateId->templateArgumentAt(index).isConst();
        // The loop variable is a copy, so the const is added to this result and not to the item in
        // the lookup's list.
        for (LookupItem element : binding->lookup(members.at(index))) {
            if (constArgument) {
                FullySpecifiedType ty = element.type();
                ty.setConst(true);
                element.setType(ty);
            }
            elements.append(element);
        }
    }
    return elements;
}

TypedefsResolver::TypedefsResolver(const LookupContext &context)
    : _context(context)
{
}

// Rewrites type and scope step by step until the type names no further typedef. With typedef Foo
// *Ptr; typedef Ptr Handle; the type goes from Handle to Ptr to Foo *, and ends there because Foo
// is no typedef. On failure the caller keeps the last type reached.
void TypedefsResolver::resolve(FullySpecifiedType *type, Scope **scope, ClassOrNamespace *binding)
{
    QSet<Symbol *> visited;
    // The binding is state that takeTypedef() moves on with each step. Nested resolutions
    // therefore use a resolver of their own, or they would change where this one looks.
    _binding = binding;
    // The limit also ends chains that the visited set cannot see, as steps through decltype or an
    // invoke result add no typedef to it.
    for (int step = 0; step < MaxSteps; ++step) {
        // A reference is looked through like a pointer: library typedefs
        // such as a container's reference are references to typedefs.
        NamedType *namedTy = (*type)->asNamedType();
        if (!namedTy) {
            if (PointerType *pointerTy = (*type)->asPointerType())
                namedTy = pointerTy->elementType()->asNamedType();
            else if (ReferenceType *referenceTy = (*type)->asReferenceType())
                namedTy = referenceTy->elementType()->asNamedType();
        }
        if (!namedTy)
            return;
        // «decltype(e) x;»: x has the type of e where it is written.
        if (const DecltypeNameId *decltypeName = namedTy->name()->asDecltypeNameId()) {
            // A decltype behind a pointer or reference is left as it stands, since the assignment
            // below replaces the whole type and would lose the pointer or reference.
            if (namedTy != (*type)->asNamedType())
                return;
            const QList<LookupItem> typed
                    = ResolveExpression::decltypeTypes(_context, decltypeName, *scope);
            if (typed.isEmpty() || !typed.first().type().isValid())
                return;
            *type = typed.first().type();
            if (typed.first().scope())
                *scope = typed.first().scope();
            continue;
        }

        // Tried before the typedef lookup and only for the type itself, not for what it points to,
        // because the result replaces the whole type.
        if (namedTy == (*type)->asNamedType() && takeInvokeResult(namedTy->name(), type, scope))
            continue;
        const QList<LookupItem> found = candidates(namedTy->name(), *scope);
        if (debugLookupContext)
            qDebug() << "-- we have" << found.size() << "candidates";
        if (!takeTypedef(found, namedTy->name(), type, scope, &visited))
            return;
    }
}

namespace {

// The alias template a typedef found for the name declares, with the
// template-id the name ends in; null when it is a plain typedef.
Template *aliasOf(Symbol *declaration, const Name *name, const TemplateNameId **templateId)
{
    // For ns::Vec<int> the template-id is the last part, Vec<int>.
    if (const QualifiedNameId *qualified = name->asQualifiedNameId())
        name = qualified->name();
    *templateId = name ? name->asTemplateNameId() : nullptr;
    Scope *enclosing = declaration->enclosingScope();
    Template *alias = enclosing ? enclosing->asTemplate() : nullptr;
    // A typedef is an alias template only when the template around it declares that very typedef;
    // one that merely lies inside some other template is plain.
    return *templateId && alias && alias->declaration() == declaration ? alias : nullptr;
}

// How deep alias arguments are being resolved.
thread_local int aliasArgumentDepth = 0;

} // namespace

// What a typedef found for the name stands for. An alias template's type has
// the arguments the name gives it, their typedefs followed first where the
// name was written: inside the alias they would mean nothing.
FullySpecifiedType TypedefsResolver::typedefType(Symbol *declaration, const Name *name,
                                                 Scope *scope) const
{
    const TemplateNameId *templateId = nullptr;
    // A plain typedef, or a name without arguments, takes the declared type unchanged.
    Template *alias = aliasOf(declaration, name, &templateId);
    Control *control = _context.bindings() ? _context.bindings()->control().data() : nullptr;
    if (!alias || !control)
        return declaration->type();
    constexpr int maxDepth = 3;
    QVector<FullySpecifiedType> arguments;
    for (int i = 0; i < templateId->templateArgumentCount(); ++i) {
        FullySpecifiedType argument = templateId->templateArgumentAt(i);
        // Resolving an argument can meet another alias with arguments and come back here through a
        // new resolver, so the depth is counted outside the objects. At depth 3 the arguments are
        // taken as written.
        if (aliasArgumentDepth < maxDepth && argument.isValid()) {
            ++aliasArgumentDepth;
            Scope *argumentScope = scope;
            // Works on a copy of the scope: each argument starts from where the name was written,
            // and the caller's scope does not move.
            TypedefsResolver(_context).resolve(&argument, &argumentScope, _binding);
            --aliasArgumentDepth;
        }
        arguments.append(argument);
    }
    const TemplateNameId *resolved
            = control->templateNameId(templateId->identifier(), templateId->isSpecialization(),
                                      arguments.constData(), arguments.size());
    Clone cloner(control);
    return aliasTemplateType(&cloner, alias, resolved);
}

// Replaces the type by what the first typedef among the candidates stands for, and moves scope and
// binding to where that typedef was found. False tells resolve() to stop.
bool TypedefsResolver::takeTypedef(const QList<LookupItem> &candidates, const Name *name,
                                   FullySpecifiedType *type, Scope **scope,
                                   QSet<Symbol *> *visited)
{
    for (const LookupItem &candidate : candidates) {
        Symbol *declaration = candidate.declaration();
        // An alias template is found as its template.
        if (Template *alias = declaration ? declaration->asTemplate() : nullptr)
            declaration = alias->declaration();
        if (!declaration || !declaration->isTypedef())
            continue;
        // Meeting a typedef a second time means the chain runs in a circle, for instance when a
        // typedef's type name finds the typedef itself.
        if (visited->contains(declaration))
            return false;
        visited->insert(declaration);
        // Taken from the old type before it is overwritten, to put the pointer or reference back
        // around the new one. With typedef int T, a T & becomes int &.
        PointerType *pointerTy = (*type)->asPointerType();
        ReferenceType *referenceTy = (*type)->asReferenceType();
        Control *control = _context.bindings() ? _context.bindings()->control().data()
                                               : nullptr;
        // Has to come before the scope is moved, because alias arguments are read where the name
        // was written.
        const FullySpecifiedType declared = typedefType(declaration, name, *scope);
        if (pointerTy || referenceTy) {
            if (!control)
                return false;
            if (pointerTy) {
                *type = FullySpecifiedType(control->pointerType(declared));
            } else {
                *type = FullySpecifiedType(control->referenceType(
                        declared, referenceTy->isRvalueReference()));
            }
        } else {
            *type = declared;
        }
        *scope = candidate.scope();
        // The next name in the chain comes from this typedef's type, so it is searched through the
        // binding the typedef was found in.
        _binding = candidate.binding();
        return true;
    }
    return false;
}

QList<LookupItem> TypedefsResolver::localTypedefs(const Name *name, Scope *scope)
{
    QList<LookupItem> found;
    const Identifier *id = name ? name->identifier() : nullptr;
    if (!id)
        return found;
    // Walks from the innermost block outwards and stops at the first scope that is no block. Inner
    // typedefs come first in the list, and as takeTypedef() uses the first one, they hide outer
    // ones of the same name.
    for (; scope && scope->isBlock(); scope = scope->enclosingScope()) {
        for (int i = 0; i < scope->memberCount(); ++i) {
            Declaration *declaration = scope->memberAt(i)->asDeclaration();
            if (!declaration || !declaration->isTypedef() || !declaration->name())
                continue;
            const Identifier *declared = declaration->name()->identifier();
            if (!declared || !declared->match(id))
                continue;
            LookupItem item;
            item.setDeclaration(declaration);
            item.setScope(scope);
            item.setType(declaration->type());
            found.append(item);
        }
    }
    return found;
}

namespace {

// How deep invoke results are being followed into the callables they name.
thread_local int invokeResultDepth = 0;

bool spells(const Name *name, const char *text)
{
    const Identifier *id = name ? name->identifier() : nullptr;
    // The sizes have to be equal, so invoke_result does not match invoke_result_t. A name without
    // an identifier matches nothing.
    return id && id->size() == std::strlen(text) && std::strncmp(id->chars(), text,
                                                                  id->size()) == 0;
}

// The template-id of invoke_result<F, A...>::type or invoke_result_t<F, A...>.
const TemplateNameId *invokeResultId(const Name *name)
{
    const QualifiedNameId *qualified = name->asQualifiedNameId();
    const Name *last = qualified ? qualified->name() : name;
    // When the last part has template arguments it has to be invoke_result_t itself; the form
    // ending in ::type is then ruled out.
    if (const TemplateNameId *alias = last ? last->asTemplateNameId() : nullptr)
        return spells(alias, "invoke_result_t") ? alias : nullptr;
    if (!qualified || !qualified->base() || !spells(last, "type"))
        return nullptr;
    const QualifiedNameId *base = qualified->base()->asQualifiedNameId();
    // In std::invoke_result<F, int>::type the base is itself qualified and its last part is the
    // trait. Without the std:: the base is the trait directly.
    const TemplateNameId *trait = (base ? base->name() : qualified->base())->asTemplateNameId();
    return trait && (spells(trait, "invoke_result") || spells(trait, "__invoke_result"))
            ? trait : nullptr;
}

} // namespace

// What calling F gives, without telling its arguments' types: a function's
// or function pointer's return type, or the one all of a class's call
// operators return (as std::visit requires of a visitor).
bool TypedefsResolver::takeInvokeResult(const Name *name, FullySpecifiedType *type,
                                        Scope **scope)
{
    constexpr int maxDepth = 4;
    const TemplateNameId *templateId = invokeResultId(name);
    // At least the callable has to be given. The depth limit ends callables that are themselves
    // named through invoke results, each of which starts a new resolver with its own step count.
    if (!templateId || templateId->templateArgumentCount() == 0 || invokeResultDepth >= maxDepth)
        return false;
    FullySpecifiedType callable = templateId->templateArgumentAt(0);
    // A copy, so that the caller's scope stays where it was if the result cannot be told.
    Scope *callableScope = *scope;
    ++invokeResultDepth;
    TypedefsResolver(_context).resolve(&callable, &callableScope, _binding);
    --invokeResultDepth;
    callable = callable.simplified();
    // The reference is taken off before the pointer, so a reference to a function pointer comes
    // down to the function in two steps.
    if (ReferenceType *reference = callable->asReferenceType())
        callable = reference->elementType().simplified();
    if (PointerType *pointer = callable->asPointerType())
        callable = pointer->elementType().simplified();
    if (Function *function = callable->asFunctionType()) {
        *type = function->returnType();
        return true;
    }
    NamedType *named = callable->asNamedType();
    ClassOrNamespace *klass = named ? _context.lookupType(named->name(), callableScope, _binding)
                                    : nullptr;
    // Following typedefs may have moved the scope to a place where the class name is not visible,
    // so the place where it was written is tried as well.
    if (!klass && named && callableScope != *scope)
        klass = _context.lookupType(named->name(), *scope, _binding);
    if (Class *written = callable->asClassType())
        klass = _context.lookupType(static_cast<Symbol *>(written), _binding);
    Control *control = _context.bindings() ? _context.bindings()->control().data() : nullptr;
    if (!klass || !control)
        return false;
    Function *first = nullptr;
    const Name *callOperator = control->operatorNameId(OperatorNameId::FunctionCallOp);
    for (const LookupItem &item : klass->find(callOperator)) {
        Symbol *declaration = item.declaration();
        Function *function = declaration ? declaration->type()->asFunctionType() : nullptr;
        // One call operator with an unknown return type makes the whole answer uncertain, so
        // nothing is taken even if the others agree.
        if (!function || !function->returnType().isValid()
                || function->returnType()->isUndefinedType()) {
            return false;
        }
        // Two operators that both return int give int; one returning int and one returning char
        // give no result, as the argument types that would choose between them are not looked at.
        if (!first)
            first = function;
        else if (!(function->returnType() == first->returnType()))
            return false;
    }
    if (!first)
        return false;
    *type = first->returnType();
    // The return type was written in the operator's scope, so its names are followed from there in
    // the next step.
    if (first->enclosingScope())
        *scope = first->enclosingScope();
    return true;
}

QList<LookupItem> TypedefsResolver::candidates(const Name *name, Scope *scope) const
{
    // A typedef in an enclosing block hides those outside, so once one is found nothing else is
    // searched.
    QList<LookupItem> found = localTypedefs(name, scope);
    if (!found.isEmpty())
        return found;
    // Results from the current binding come before those from the scope, which makes a typedef
    // found through the binding win in takeTypedef().
    if (_binding)
        found = _binding->find(name);
    if (scope) {
        if (ClassOrNamespace *scopeBinding = _context.lookupType(static_cast<Symbol *>(scope)))
            found += scopeBinding->find(name);
    }
    return found;
}

// The whole tree is searched during construction, so _blocked can be read as soon as the object
// exists. Without a unit nothing is searched.
DeduceAutoCheck::DeduceAutoCheck(const Identifier *id, TranslationUnit *unit)
    : ASTVisitor(unit)
    , _id(id)
{
    if (unit)
        accept(unit->ast());
}

bool DeduceAutoCheck::preVisit(AST *)
{
    // Once the name has been found the rest of the tree is skipped.
    return !_blocked;
}

bool DeduceAutoCheck::visit(SimpleNameAST *ast)
{
    // A node without a bound name is compared by its token. If the variable itself has no
    // identifier, nothing can match and the initializer is not blocked.
    const Identifier *id = ast->name ? ast->name->identifier() : identifier(ast->identifier_token);
    if (id && _id && id->size() == _id->size()
            && std::strncmp(id->chars(), _id->chars(), id->size()) == 0) {
        _blocked = true;
    }
    return false;
}

bool DeduceAutoCheck::visit(MemberAccessAST *ast)
{
    // Only the object is searched, not the member's name: auto size = v.size() can be typed, while
    // auto v = v.size() is blocked.
    accept(ast->base_expression);
    return false;
}

// A qualified name's last part names a member, never the local variable
// (auto screens = QGuiApplication::screens()).
bool DeduceAutoCheck::visit(QualifiedNameAST *ast)
{
    accept(ast->nested_name_specifier_list);
    return false;
}

} // namespace CPlusPlus
