/*
 * Offers two edits for Qt code: writing the members that a Q_PROPERTY names but its class lacks,
 * and turning a string-based connect() or disconnect() into one with member function pointers.
 * Each match() inspects the syntax path of the request and, if the code fits, appends one
 * operation whose perform() later edits the file. The property operation keeps names and flags and
 * builds its text in perform(), while the connect operation is given a finished change set,
 * because its type lookups are part of match(). A connect call whose types or names can't be
 * resolved is passed over.
 */
#include "cppqtquickfixes.h"

#include "cppquickfixhelpers.h"

#include <cplusplus/ast.h>
#include <cplusplus/classornamespace.h>
#include <cplusplus/control.h>
#include <cplusplus/createbindings.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/literals.h>
#include <cplusplus/names.h>
#include <cplusplus/overview.h>
#include <cplusplus/symbols.h>
#include <cplusplus/typeofexpression.h>
#include <cpptools/cppcodestylesettings.h>
#include <cpptools/cpprefactoringchanges.h>
#include <cpptools/insertionpointlocator.h>
#include <utils/changeset.h>
#include <utils/orbassert.h>

#include <QCoreApplication>
#include <QSet>

#include <algorithm>

using namespace CPlusPlus;
using namespace CppTools;

namespace CppEditor::Internal {

namespace {

// Bits for the members still to be written, combined in one int. A property with READ and WRITE
// starts as 1 | 2 | 8 = 11; if the class already has the getter, bit 1 is cleared and 10 remains.
enum GenerateFlag {
    GenerateGetter = 1 << 0,
    GenerateSetter = 1 << 1,
    GenerateSignal = 1 << 2,
    GenerateStorage = 1 << 3
};

// The text at the location with its prefix and suffix; the start of its line
// is indented along.
void insertWithIndent(const CppRefactoringFilePtr &file, Utils::ChangeSet *changes,
                      const InsertionLocation &loc, const QString &text)
{
    const int pos = file->position(int(loc.line()), int(loc.column()));
    // The indent range starts at the line break before the line, so it isn't empty even for column
    // 1: a line starting at offset 120 gives 119 to 120. On the first line the subtraction would
    // give -1, hence the clamp to 0.
    const int lineStart = std::max(0, file->position(int(loc.line()), 1) - 1);
    changes->insert(pos, loc.prefix() + text + loc.suffix());
    file->appendIndentRange(Utils::ChangeSet::Range(lineStart, pos));
}

// Writes the getter, setter, signal and data member of one property, as far as the flags ask for
// them. The names are kept even for members that exist already, because new code refers to them: a
// new setter emits an existing signal and assigns an existing data member.
class InsertQtPropertyMembersOp : public CppQuickFixOperation
{
public:
    InsertQtPropertyMembersOp(const CppQuickFixInterface &interface, int priority,
                              QtPropertyDeclarationAST *declaration, Class *klass,
                              int generateFlags, const QString &getterName,
                              const QString &setterName, const QString &signalName,
                              const QString &storageName)
        : CppQuickFixOperation(interface, priority)
        , m_declaration(declaration)
        , m_class(klass)
        , m_generateFlags(generateFlags)
        , m_getterName(getterName)
        , m_setterName(setterName)
        , m_signalName(signalName)
        , m_storageName(storageName)
    {
        setDescription(QCoreApplication::translate("TextEditor::QuickFixFactory",
                                                   "Generate Missing Q_PROPERTY Members..."));
    }

    void perform() override
    {
        const CppRefactoringChanges refactoring(snapshot());
        const CppRefactoringFilePtr file = requestFile(refactoring, *this);
        const QString typeName = file->textOf(m_declaration->type_id);
        const QString propertyName = file->textOf(m_declaration->property_name);
        QString argumentName = memberBaseName(m_storageName);
        // A parameter spelled like the data member would hide it, and the setter would assign the
        // parameter to itself. When no distinct base name can be derived, the parameter is called
        // arg.
        if (argumentName.isEmpty() || argumentName == m_storageName)
            argumentName = QStringLiteral("arg");

        const InsertionPointLocator locator(refactoring);
        const QString name = file->fileName();
        Utils::ChangeSet changes;

        if (m_generateFlags & GenerateGetter) {
            const InsertionLocation getterLoc = locator.methodDeclarationInClass(
                        name, m_class, InsertionPointLocator::Public);
            // A failed location returns before the change set is handed to the file, so the class
            // gets all requested members or none.
            ORB_ASSERT(getterLoc.isValid(), return);
            insertWithIndent(file, &changes, getterLoc,
                             typeName + QLatin1Char(' ') + m_getterName
                             + QLatin1String("() const\n{\nreturn ") + m_storageName
                             + QLatin1String(";\n}\n"));
        }
        if (m_generateFlags & GenerateSetter) {
            const InsertionLocation setterLoc = locator.methodDeclarationInClass(
                        name, m_class, InsertionPointLocator::PublicSlot);
            ORB_ASSERT(setterLoc.isValid(), return);
            QString text = QLatin1String("void ") + m_setterName + QLatin1Char('(') + typeName
                    + QLatin1Char(' ') + argumentName + QLatin1String(")\n{\n");
            // With a NOTIFY signal the setter returns early on an unchanged value, so that
            // properties bound to each other don't keep triggering. The test is on the name, not
            // on GenerateSignal: a signal the class already declares is emitted too. This form
            // needs a property type with operator==.
            if (!m_signalName.isEmpty()) {
                text += QLatin1String("if (") + m_storageName + QLatin1String(" == ")
                        + argumentName + QLatin1String(")\nreturn;\n\n") + m_storageName
                        + QLatin1String(" = ") + argumentName + QLatin1String(";\nemit ")
                        + m_signalName + QLatin1Char('(') + argumentName
                        + QLatin1String(");\n}\n");
            } else {
                text += m_storageName + QLatin1String(" = ") + argumentName
                        + QLatin1String(";\n}\n");
            }
            insertWithIndent(file, &changes, setterLoc, text);
        }
        if (m_generateFlags & GenerateSignal) {
            const InsertionLocation loc = locator.methodDeclarationInClass(
                        name, m_class, InsertionPointLocator::Signals);
            ORB_ASSERT(loc.isValid(), return);
            insertWithIndent(file, &changes, loc,
                             QLatin1String("void ") + m_signalName + QLatin1Char('(') + typeName
                             + QLatin1Char(' ') + argumentName + QLatin1String(");\n"));
        }
        // The name is put together again here and has to equal m_storageName, which match() also
        // builds as "m_" plus the property name; otherwise the accessors would use an undeclared
        // member. For int width this gives int m_width{}; with the value 0.
        if (m_generateFlags & GenerateStorage) {
            const InsertionLocation storageLoc = locator.methodDeclarationInClass(
                        name, m_class, InsertionPointLocator::Private);
            ORB_ASSERT(storageLoc.isValid(), return);
            // The getter and the setter's comparison read it before any
            // constructor of the class is written to set it.
            insertWithIndent(file, &changes, storageLoc,
                             typeName + QLatin1String(" m_") + propertyName
                             + QLatin1String("{};\n"));
        }
        file->setChangeSet(changes);
        file->apply();
    }

private:
    QtPropertyDeclarationAST *m_declaration;
    Class *m_class;
    int m_generateFlags;
    QString m_getterName;
    QString m_setterName;
    QString m_signalName;
    QString m_storageName;
};

// Carries a change set completed by match(). Its offsets refer to the text as it was then, so they
// fit only while that text is unchanged.
class ConvertQt4ConnectOperation : public CppQuickFixOperation
{
    Q_DECLARE_TR_FUNCTIONS(CppTools::QuickFix)

public:
    ConvertQt4ConnectOperation(const CppQuickFixInterface &interface,
                               const Utils::ChangeSet &changes)
        : CppQuickFixOperation(interface, 1)
        , m_changes(changes)
    {
        setDescription(tr("Convert connect() to Qt 5 Style"));
    }

    void perform() override
    {
        const CppRefactoringChanges refactoring(snapshot());
        const CppRefactoringFilePtr file = refactoring.file(fileName());
        file->setChangeSet(m_changes);
        file->apply();
    }

private:
    Utils::ChangeSet m_changes;
};

// A call of connect or disconnect by its own (possibly qualified) name.
bool connectCallArguments(AST *node, ExpressionListAST **arguments)
{
    // The callee has to be a plain or qualified name: connect(...) and QObject::connect(...) pass,
    // while object->connect(...) is a member access and is refused. For a qualified name,
    // identifier() gives the last part.
    CallAST *call = node->asCall();
    if (!call || !call->base_expression)
        return false;
    IdExpressionAST *idExpression = call->base_expression->asIdExpression();
    if (!idExpression || !idExpression->name || !idExpression->name->name)
        return false;
    const Identifier *id = idExpression->name->name->identifier();
    if (!id)
        return false;
    const QByteArray name(id->chars(), int(id->size()));
    if (name != "connect" && name != "disconnect")
        return false;
    *arguments = call->argument_list;
    // The list may be null here, as for a call with no arguments, so the caller has to test it.
    return true;
}

// The accessor of a smart pointer class giving that pointer, as ".data()".
bool accessFunctionText(Class *klass, const PointerType *pointerType, QString *accessText)
{
    // Collects const member functions that return the wanted pointer type and can be called
    // without arguments. Operators and conversions are left out because the result is written as a
    // named call after a dot.
    QList<Function *> candidates;
    for (int i = 0; i < klass->memberCount(); ++i) {
        Symbol *member = klass->memberAt(i);
        Function *function = member->type().isValid() ? member->type()->asFunctionType()
                                                      : nullptr;
        const Name *name = member->name();
        if (!function || !name || name->isOperatorNameId() || name->isConversionNameId())
            continue;
        const FullySpecifiedType returnType = function->returnType();
        if (!returnType.isValid() || !returnType->match(pointerType))
            continue;
        if (!function->isConst())
            continue;
        if (function->argumentCount() > 1)
            continue;
        // A single parameter is accepted only for the C spelling (void), which shows up as one
        // unnamed argument of type void.
        if (function->argumentCount() == 1) {
            const FullySpecifiedType argument = function->argumentAt(0)->type();
            if (!argument.isValid() || !argument->isVoidType() || function->argumentAt(0)->name())
                continue;
        }
        candidates << function;
    }
    if (candidates.isEmpty())
        return false;

    // With several candidates the one named data wins, otherwise the first declared. For a class
    // with get() and data(), in that order, the text becomes ".data()".
    Function *chosen = candidates.first();
    if (candidates.size() > 1) {
        for (Function *candidate : qAsConst(candidates)) {
            const Identifier *id = candidate->name()->identifier();
            if (id && QByteArray(id->chars(), int(id->size())) == "data") {
                chosen = candidate;
                break;
            }
        }
    }
    *accessText = QLatin1Char('.')
            + CppCodeStyleSettings::overviewForProjectCodeStyle().prettyName(chosen->name())
            + QLatin1String("()");
    return true;
}

// Forward declarations are skipped since they have no members to search. The first other symbol
// decides: if it isn't a class the result is null, even when a class follows.
Class *firstClassOf(ClassOrNamespace *binding)
{
    if (!binding)
        return nullptr;
    for (Symbol *symbol : binding->symbols()) {
        if (symbol->type().isValid() && symbol->type()->isForwardClassDeclarationType())
            continue;
        return symbol->asClass();
    }
    return nullptr;
}

// Treats a class as a smart pointer if it has a conversion operator to a raw pointer and also a
// named accessor for the same pointer type, as QPointer does with data(). The first conversion
// with such an accessor wins; accessText is written only in that case.
const PointerType *pointerTypeOfSmartPointer(const NamedType *namedType,
                                             const LookupContext &context, Scope *scope,
                                             QString *accessText)
{
    if (!namedType)
        return nullptr;
    Class *klass = firstClassOf(context.lookupType(namedType->name(), scope));
    if (!klass)
        return nullptr;
    for (int i = 0; i < klass->memberCount(); ++i) {
        // Declared members are declarations of a function type.
        Symbol *member = klass->memberAt(i);
        const Name *name = member->name();
        if (!member->type().isValid() || !member->type()->asFunctionType() || !name
                || !name->asConversionNameId()) {
            continue;
        }
        const FullySpecifiedType target = name->asConversionNameId()->type();
        const PointerType *pointer = target.isValid() ? target->asPointerType() : nullptr;
        if (pointer && accessFunctionText(klass, pointer, accessText))
            return pointer;
    }
    return nullptr;
}

// Finds the class that the sender or receiver points to by evaluating the expression's source text
// in the given scope. A null object stands for the implied receiver and is evaluated as "this".
// The result is null when a step can't be resolved. For a raw pointer accessText stays as passed
// in; for a smart pointer it is filled.
Class *classOfObjectExpression(const CppQuickFixInterface &interface, ExpressionAST *object,
                               Scope *scope, QString *accessText)
{
    const QByteArray text = object ? interface.currentFile()->textOf(object).toUtf8()
                                   : QByteArray("this");
    const LookupContext &context = interface.context();
    TypeOfExpression typeOfExpression;
    typeOfExpression.init(interface.semanticInfo().doc, interface.snapshot(), context.bindings());
    typeOfExpression.setExpandTemplates(true);
    const QList<LookupItem> objectPointerExpressions
            = typeOfExpression(text, scope, TypeOfExpression::Preprocess);
    // An expression that resolves to nothing or to several candidates gives no single class, so it
    // is refused.
    ORB_ASSERT(objectPointerExpressions.size() == 1, return nullptr);

    const FullySpecifiedType objectPointerTypeBase = objectPointerExpressions.first().type();
    ORB_ASSERT(objectPointerTypeBase.isValid(), return nullptr);

    const PointerType *objectPointerType = objectPointerTypeBase->asPointerType();
    if (!objectPointerType) {
        objectPointerType = pointerTypeOfSmartPointer(objectPointerTypeBase->asNamedType(),
                                                      context, scope, accessText);
    }
    ORB_ASSERT(objectPointerType, return nullptr);

    const FullySpecifiedType objectTypeBase = objectPointerType->elementType();
    ORB_ASSERT(objectTypeBase.isValid(), return nullptr);
    const NamedType *objectType = objectTypeBase->asNamedType();
    ORB_ASSERT(objectType, return nullptr);

    ClassOrNamespace *objectClassCON = context.lookupType(objectType->name(), scope);
    ORB_ASSERT(objectClassCON, return nullptr);
    ORB_ASSERT(!objectClassCON->symbols().isEmpty(), return nullptr);

    Class *objectClassSymbol = firstClassOf(objectClassCON);
    ORB_ASSERT(objectClassSymbol, return nullptr);
    return objectClassSymbol;
}

// The member function pointer text for SIGNAL(...) or SLOT(...) of the
// object, and how the object's pointer is reached.
bool connectTargetReplacement(const CppQuickFixInterface &interface, ExpressionAST *object,
                              QtMethodAST *methodArgument, QString *replacement, QString *accessText)
{
    if (!methodArgument->declarator || !methodArgument->declarator->core_declarator)
        return false;
    DeclaratorIdAST *declaratorId = methodArgument->declarator->core_declarator->asDeclaratorId();
    if (!declaratorId || !declaratorId->name || !declaratorId->name->name)
        return false;

    const CppRefactoringFilePtr file = interface.currentFile();
    // The new text will stand at the SIGNAL or SLOT argument, so the scope there is used both to
    // resolve the object and to shorten the method's name.
    Scope *scope = file->scopeAt(methodArgument->firstToken());
    Class *objectClass = classOfObjectExpression(interface, object, scope, accessText);
    ORB_ASSERT(objectClass, return false);

    const LookupContext &context = interface.context();
    const QList<LookupItem> methodResults = context.lookup(declaratorId->name->name, objectClass);
    if (methodResults.isEmpty())
        return false; // a misspelled signal or slot

    // The method may come from a base class, and its scope tells which: clicked on a QPushButton
    // is declared by QAbstractButton, so the text names QAbstractButton::clicked.
    const LookupItem &item = methodResults.first();
    Scope *baseClassScope = item.scope();
    ORB_ASSERT(baseClassScope, return false);
    Class *classOfMethod = baseClassScope->asClass();
    ORB_ASSERT(classOfMethod, return false);
    Symbol *method = item.declaration();
    ORB_ASSERT(method, return false);

    // "&Sender::changed" does not compile when the class declares more than
    // one "changed": the pointer's type would have to be spelled out.
    QSet<Symbol *> overloads;
    // Only functions from the same class scope as the chosen result count, and the set keeps a
    // symbol that the lookup reports twice from counting as two overloads.
    for (const LookupItem &other : methodResults) {
        Symbol *declaration = other.declaration();
        if (other.scope() == baseClassScope && declaration && declaration->type().isValid()
                && declaration->type()->asFunctionType()) {
            overloads.insert(declaration);
        }
    }
    if (overloads.size() > 1)
        return false;

    Control *control = context.bindings()->control().data();
    const Name *name = LookupContext::shortestName(method,
                                                   scope ? context.parentBinding(scope) : nullptr,
                                                   control);
    if (!name)
        return false;
    // A pointer to member needs the class name even inside that class, where the shortest name may
    // be just the method: changed becomes Sender::changed. The Control owns the name it creates,
    // so nothing is freed here.
    if (!name->asQualifiedNameId())
        name = control->qualifiedNameId(classOfMethod->name(), name);

    *replacement = QLatin1Char('&')
            + CppCodeStyleSettings::overviewForProjectCodeStyle().prettyName(name);
    return true;
}

// The smart pointer's accessor behind the object expression; one that is
// not a postfix expression is put in parentheses, or the accessor would
// take only its last operand.
void appendAccess(const CppRefactoringFilePtr &file, ExpressionAST *object,
                  const QString &accessText, Utils::ChangeSet *changes)
{
    const int end = file->endOf(object);
    // With ".data()", a becomes a.data() and cond ? a : b becomes (cond ? a : b).data(). An empty
    // accessText means a raw pointer, and the insertion then adds nothing.
    if (accessText.isEmpty() || object->asIdExpression() || object->asMemberAccess()
            || object->asCall() || object->asArrayAccess() || object->asNestedExpression()) {
        changes->replace(end, end, accessText);
        return;
    }
    const int start = file->startOf(object);
    changes->replace(start, start, QLatin1String("("));
    changes->replace(end, end, QLatin1Char(')') + accessText);
}

} // anonymous namespace

void InsertQtPropertyMembers::match(const CppQuickFixInterface &interface, TextEditor::QuickFixOperations &result)
{
    const QList<AST *> &path = interface.path();
    if (path.isEmpty())
        return;
    // The cursor has to be on the Q_PROPERTY itself, the innermost node of the path. A declaration
    // without a type is left alone, as the type is part of the generated members.
    QtPropertyDeclarationAST *declaration = path.last()->asQtPropertyDeclaration();
    if (!declaration || !declaration->type_id)
        return;

    // Walks outward to the nearest enclosing class, so for a nested class the members go into the
    // inner one.
    ClassSpecifierAST *classSpecifier = nullptr;
    for (int i = path.size() - 2; i >= 0 && !classSpecifier; --i)
        classSpecifier = path.at(i)->asClassSpecifier();
    if (!classSpecifier || !classSpecifier->symbol)
        return;

    const CppRefactoringFilePtr file = interface.currentFile();
    const QString propertyName = file->textOf(declaration->property_name);
    QString getterName;
    QString setterName;
    QString signalName;
    int generateFlags = 0;
    for (QtPropertyDeclarationItemListAST *it = declaration->property_declaration_item_list;
         it; it = it->next) {
        if (!it->value)
            continue;
        const QByteArray item = file->tokenAt(it->value->item_name_token).spell();
        if (item == "READ") {
            getterName = file->textOf(it->value->expression);
            generateFlags |= GenerateGetter;
        } else if (item == "WRITE") {
            setterName = file->textOf(it->value->expression);
            generateFlags |= GenerateSetter;
        } else if (item == "NOTIFY") {
            signalName = file->textOf(it->value->expression);
            generateFlags |= GenerateSignal;
        }
    }
    const QString storageName = QLatin1String("m_") + propertyName;
    generateFlags |= GenerateStorage;

    Class *klass = classSpecifier->symbol;
    const Overview overview;
    // Only members declared directly in this class are compared, and by name alone: an inherited
    // getter doesn't count as present, but an overload with other parameters does. For title READ
    // title WRITE setTitle NOTIFY titleChanged the flags start at 15; with only title() declared
    // they become 14.
    for (int i = 0; i < klass->memberCount(); ++i) {
        Symbol *member = klass->memberAt(i);
        if (member->asFunction() || (member->type().isValid() && member->type()->asFunctionType())) {
            const QString name = overview.prettyName(member->name());
            if (name == getterName)
                generateFlags &= ~GenerateGetter;
            else if (name == setterName)
                generateFlags &= ~GenerateSetter;
            else if (name == signalName)
                generateFlags &= ~GenerateSignal;
        } else if (member->asDeclaration()) {
            if (overview.prettyName(member->name()) == storageName)
                generateFlags &= ~GenerateStorage;
        }
    }

    // Without any of the three, as for a property with only MEMBER, no accessor would use the data
    // member.
    if (getterName.isEmpty() && setterName.isEmpty() && signalName.isEmpty())
        return;

    result << TextEditor::QuickFixOperation::Ptr(new InsertQtPropertyMembersOp(
                interface, path.size() - 1, declaration, klass, generateFlags, getterName,
                setterName, signalName, storageName));
}

void ConvertQt4Connect::match(const CppQuickFixInterface &interface, TextEditor::QuickFixOperations &result)
{
    const QList<AST *> &path = interface.path();
    const CppRefactoringFilePtr file = interface.currentFile();

    // Starts at the innermost node and goes outward, so that of nested calls the closest one is
    // converted. A call that doesn't fit or can't be resolved doesn't end the search; the next
    // outer one is tried.
    for (int i = path.size() - 1; i >= 0; --i) {
        ExpressionListAST *arguments = nullptr;
        if (!connectCallArguments(path.at(i), &arguments))
            continue;

        const ExpressionListAST *it = arguments;
        ExpressionAST *sender = it ? it->value : nullptr;
        if (!sender)
            continue;
        it = it->next;
        QtMethodAST *signal = it && it->value ? it->value->asQtMethod() : nullptr;
        if (!signal)
            continue;
        it = it->next;
        if (!it || !it->value)
            continue;
        ExpressionAST *receiver = nullptr;
        QtMethodAST *method = it->value->asQtMethod();
        // Two forms are accepted: sender, SIGNAL, receiver, method and the shorter sender, SIGNAL,
        // method, where the receiver stays null and means this. Later arguments, such as a
        // connection type, aren't looked at and stay as they are.
        if (!method) {
            receiver = it->value;
            it = it->next;
            method = it && it->value ? it->value->asQtMethod() : nullptr;
            if (!method)
                continue;
        }

        QString newSignal;
        QString senderAccess;
        if (!connectTargetReplacement(interface, sender, signal, &newSignal, &senderAccess))
            continue;
        QString newMethod;
        QString receiverAccess;
        if (!connectTargetReplacement(interface, receiver, method, &newMethod, &receiverAccess))
            continue;

        // Changes are recorded only once both ends are resolved, since a connect() with one string
        // and one member pointer doesn't compile. The offsets all refer to the unedited text.
        Utils::ChangeSet changes;
        appendAccess(file, sender, senderAccess, &changes);
        changes.replace(file->startOf(signal), file->endOf(signal), newSignal);
        // The implied receiver has to be written out, because connect() has no form that takes a
        // member pointer without its object: connect(a, SIGNAL(x()), SLOT(y())) becomes connect(a,
        // &A::x, this, &B::y).
        if (receiver)
            appendAccess(file, receiver, receiverAccess, &changes);
        else
            newMethod.prepend(QLatin1String("this, "));
        changes.replace(file->startOf(method), file->endOf(method), newMethod);

        result << TextEditor::QuickFixOperation::Ptr(
                    new ConvertQt4ConnectOperation(interface, changes));
        return;
    }
}

} // namespace CppEditor::Internal
