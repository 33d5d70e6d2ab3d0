#include "cppinsertdecldef.h"

#include "cppeditorwidget.h"
#include "cppfunctiondecldeflink.h"
#include "cppquickfixhelpers.h"

#include <cplusplus/ast.h>
#include <cplusplus/classornamespace.h>
#include <cplusplus/control.h>
#include <cplusplus/cpprewriter.h>
#include <cplusplus/createbindings.h>
#include <cplusplus/literals.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/lookupitem.h>
#include <cplusplus/matcher.h>
#include <cplusplus/names.h>
#include <cplusplus/overview.h>
#include <cplusplus/symbols.h>
#include <cplusplus/translationunit.h>
#include <cpptools/baseeditordocumentprocessor.h>
#include <cpptools/cppcodestylesettings.h>
#include <cpptools/cppeditordocumenthandle.h>
#include <cpptools/cppmodelmanager.h>
#include <cpptools/cpptoolsplugin.h>
#include <cpptools/cpptoolsreuse.h>
#include <cpptools/projectpart.h>
#include <cpptools/symbolfinder.h>
#include <texteditor/texteditorwidget.h>
#include <utils/changeset.h>
#include <utils/orbassert.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QVector>

#include <algorithm>

using namespace CPlusPlus;
using namespace CppTools;

namespace CppEditor::Internal {

namespace {

// The innermost namespace or class around the function.
Scope *enclosingNamespaceOrClass(Function *function)
{
    Scope *enclosingScope = function->enclosingScope();
    while (enclosingScope && !enclosingScope->isNamespace() && !enclosingScope->isClass())
        enclosingScope = enclosingScope->enclosingScope();
    return enclosingScope;
}

// The binding named by the qualifier of a definition's name (A in A::f),
// looked up from the scope around the function.
ClassOrNamespace *bindingOfQualifier(const LookupContext &context, Function *function)
{
    Scope *enclosingScope = enclosingNamespaceOrClass(function);
    ORB_ASSERT(enclosingScope != 0, return nullptr);

    const Name *functionName = function->name();
    if (!functionName)
        return nullptr;
    const QualifiedNameId *qualifiedName = functionName->asQualifiedNameId();
    if (!qualifiedName || !qualifiedName->base())
        return nullptr;
    return context.lookupType(qualifiedName->base(), enclosingScope);
}

// The signature with "typename" before a return type named in the instance
// (typename Vec<T>::iterator), which a definition outside a class template
// needs there; the parameters are read in the class's scope.
QString withTypenameBeforeReturnType(const QString &signature, const FullySpecifiedType &type,
                                     const ClassOrNamespace *instance, const Overview &printer)
{
    const Function *function = type->asFunctionType();
    FullySpecifiedType returned = function ? function->returnType() : FullySpecifiedType();
    for (int depth = 0; returned.type() && depth < 8; ++depth) {
        if (const PointerType *pointer = returned->asPointerType())
            returned = pointer->elementType();
        else if (const ReferenceType *reference = returned->asReferenceType())
            returned = reference->elementType();
        else
            break;
    }
    const NamedType *named = returned.type() ? returned->asNamedType() : nullptr;
    const QualifiedNameId *qualified = named ? named->name()->asQualifiedNameId() : nullptr;
    const Identifier *id = instance->templateId()->identifier();
    bool inInstance = false;
    for (const Name *base = qualified ? qualified->base() : nullptr; base && !inInstance;) {
        const QualifiedNameId *outer = base->asQualifiedNameId();
        const Name *part = outer ? outer->name() : base;
        inInstance = part->asTemplateNameId() && part->identifier()
                && part->identifier()->match(id);
        base = outer ? outer->base() : nullptr;
    }
    const int at = inInstance ? signature.indexOf(printer.prettyName(qualified)) : -1;
    if (at < 0)
        return signature;
    return signature.left(at) + QLatin1String("typename ") + signature.mid(at);
}

// Whether the namespace scopes of the document declare the member outside
// its class, as "A::~A() = default;" does: the code model keeps a defaulted
// or deleted definition as a declaration.
bool declaresOutsideClass(const Document::Ptr &document, const Snapshot &snapshot,
                          const Declaration *member, const Class *klass)
{
    Function *type = member->type()->asFunctionType();
    const LookupContext context(document, snapshot);
    QList<Scope *> scopes{document->globalNamespace()};
    while (!scopes.isEmpty()) {
        Scope *scope = scopes.takeLast();
        for (int i = 0; i < scope->memberCount(); ++i) {
            Symbol *symbol = scope->memberAt(i);
            if (Namespace *inner = symbol->asNamespace()) {
                scopes << inner;
                continue;
            }
            Declaration *other = symbol->asDeclaration();
            const QualifiedNameId *name = other && other->name()
                    ? other->name()->asQualifiedNameId() : nullptr;
            Function *otherType = other ? other->type()->asFunctionType() : nullptr;
            if (!name || !name->base() || !name->name() || !otherType
                    || !other->name()->identifier() || !member->name()->identifier()
                    || !other->name()->identifier()->match(member->name()->identifier())
                    || bool(name->name()->asDestructorNameId())
                           != bool(member->name()->asDestructorNameId())
                    || !type->isSignatureEqualTo(otherType)) {
                continue;
            }
            ClassOrNamespace *binding = context.lookupType(name->base(), scope);
            if (!binding)
                continue;
            for (const Symbol *candidate : binding->symbols()) {
                if (candidate->asClass() && isSameSymbolPlace(candidate, klass))
                    return true;
            }
        }
    }
    return false;
}

// The documents that may define a member outside its class: the edited
// one, the one declaring it and that one's header or source.
QList<Document::Ptr> documentsAround(const CppQuickFixInterface &interface, const Symbol *member)
{
    const Snapshot &snapshot = interface.snapshot();
    const QString declared = QString::fromUtf8(member->fileName());
    QList<Document::Ptr> documents{interface.semanticInfo().doc};
    for (const QString &file : {declared, CppTools::Internal::CppToolsPlugin::
                                              correspondingHeaderOrSource(declared)}) {
        if (const Document::Ptr document = file.isEmpty() ? Document::Ptr()
                                                          : snapshot.document(file)) {
            documents << document;
        }
    }
    return documents;
}

// The member defaulted or deleted outside its class, in the file that
// declares it, its header's source or the edited file.
bool isDefinedOutsideClass(const CppQuickFixInterface &interface, const Declaration *member)
{
    const Class *klass = member->enclosingScope() ? member->enclosingScope()->asClass() : nullptr;
    if (!klass || !member->name())
        return false;
    for (const Document::Ptr &document : documentsAround(interface, member)) {
        if (document && declaresOutsideClass(document, interface.snapshot(), member, klass))
            return true;
    }
    return false;
}

// Whether the namespace around a friend's class defines the friend, in one
// of those documents: the symbol finder looks for it in the class.
bool isFriendDefined(const CppQuickFixInterface &interface, const Declaration *friendDecl)
{
    if (!friendDecl->isFriend() || !friendDecl->type()->asFunctionType() || !friendDecl->name()
            || friendDecl->name()->asQualifiedNameId()) {
        return false;
    }
    Scope *scope = friendDecl->enclosingScope();
    while (scope && !scope->isNamespace())
        scope = scope->enclosingScope();
    if (!scope)
        return false;
    const Overview printer;
    for (const Document::Ptr &document : documentsAround(interface, friendDecl)) {
        if (!document)
            continue;
        const LookupContext context(document, interface.snapshot());
        ClassOrNamespace *binding = scope->enclosingScope() ? context.lookupType(scope)
                                                            : context.globalBinding();
        const QList<LookupItem> items = binding ? binding->find(friendDecl->name())
                                                : QList<LookupItem>();
        for (const LookupItem &item : items) {
            const Function *function = item.declaration() ? item.declaration()->asFunction()
                                                          : nullptr;
            // The matcher takes "A &" for "const A &"; the printed types tell.
            if (function && friendDecl->type().match(function->type())
                    && printer.prettyType(friendDecl->type())
                           == printer.prettyType(function->type())) {
                return true;
            }
        }
    }
    return false;
}

// Whole signatures, with the stars bound as the project's code style says.
Overview signaturePrinter()
{
    Overview printer = CppCodeStyleSettings::overviewForProjectCodeStyle();
    printer.printArgumentNames = true;
    printer.printReturnTypes = true;
    printer.printFunctionSignatures = true;
    return printer;
}

Overview definitionPrinter()
{
    Overview printer = signaturePrinter();
    // A default value belongs to the declaration only.
    printer.printDefaultArguments = false;
    return printer;
}

// The scope a declaration lives in, seen through a template's own scope.
Scope *enclosingNonTemplateScope(Symbol *symbol)
{
    Scope *scope = symbol->enclosingScope();
    if (scope && scope->isTemplate())
        scope = scope->enclosingScope();
    return scope;
}

// Where a template parameter's default starts, 0 without one.
unsigned defaultTokenOf(DeclarationAST *parameter)
{
    if (TypenameTypeParameterAST *typeParameter = parameter->asTypenameTypeParameter())
        return typeParameter->assign_token;
    if (TemplateTypeParameterAST *templateParameter = parameter->asTemplateTypeParameter())
        return templateParameter->assign_token;
    if (ParameterDeclarationAST *valueParameter = parameter->asParameterDeclaration())
        return valueParameter->assign_token;
    return 0;
}

// A definition outside the templates around its declaration repeats their
// heads, outermost first and without defaults. Their parameters are bound
// to themselves, so that no qualification is put before them.
QString templateHeadsFor(const QList<AST *> &path, const AST *declaration,
                         const CppRefactoringFilePtr &file, SubstitutionMap *parameters,
                         Control *control)
{
    QString heads;
    for (AST *node : path) {
        if (node == declaration)
            break;
        TemplateDeclarationAST *templ = node->asTemplateDeclaration();
        if (!templ)
            continue;
        // A member of an explicit specialization is defined without "template<>".
        if (!templ->template_parameter_list && templ->declaration != declaration)
            continue;
        QStringList texts;
        for (DeclarationListAST *it = templ->template_parameter_list; it; it = it->next) {
            if (!it->value)
                continue;
            const unsigned assign = defaultTokenOf(it->value);
            const int end = assign ? file->startOf(assign) : file->endOf(it->value);
            texts << file->textOf(file->startOf(it->value), end).trimmed();
        }
        heads += QLatin1String("template<") + texts.join(QLatin1String(", "))
                 + QLatin1String(">\n");
        if (Template *symbol = templ->symbol) {
            for (int i = 0; i < symbol->templateParameterCount(); ++i) {
                if (const Name *name = symbol->templateParameterAt(i)->name())
                    parameters->bind(name, control->namedType(name));
            }
        }
    }
    return heads;
}

// The name with the parameters of each class template it passes through
// (A::f of template<class T> class A gives A<T>::f).
const Name *withTemplateArguments(const Name *name, Symbol *declaration, Control *control)
{
    QList<const Name *> parts;
    LookupContext::appendNameParts(name, &parts, true);
    int index = parts.size() - 2;
    bool changed = false;
    for (Scope *scope = declaration->enclosingScope(); scope && index >= 0;
         scope = scope->enclosingScope()) {
        if (scope->isTemplate())
            continue;
        if (!scope->isClass() && !scope->isNamespace())
            break;
        Template *templ = scope->isClass() && scope->enclosingScope()
                ? scope->enclosingScope()->asTemplate() : nullptr;
        const Name *part = parts.at(index);
        if (templ && part->identifier() && !part->asTemplateNameId()) {
            QVector<FullySpecifiedType> arguments;
            for (int i = 0; i < templ->templateParameterCount(); ++i) {
                if (const Name *parameterName = templ->templateParameterAt(i)->name())
                    arguments.append(control->namedType(parameterName));
            }
            parts[index] = control->templateNameId(part->identifier(), false,
                                                   arguments.constData(), arguments.size());
            changed = true;
        }
        --index;
    }
    if (!changed)
        return name;
    const Name *result = parts.first();
    for (int i = 1; i < parts.size(); ++i)
        result = control->qualifiedNameId(result, parts.at(i));
    return result;
}

// An explicit specialization's scope is no template: what it declares is
// defined once, as any other function.
bool isTemplateWithParameters(Scope *scope)
{
    Template *templ = scope->asTemplate();
    return templ && templ->templateParameterCount() > 0;
}

bool isHeaderFile(const QString &fileName)
{
    return ProjectFile::isHeader(ProjectFile::classify(fileName));
}

bool hasSpecifier(SimpleDeclarationAST *declaration, TranslationUnit *unit, int kind)
{
    for (SpecifierListAST *it = declaration->decl_specifier_list; it; it = it->next) {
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
bool needsInlineKeyword(Declaration *declaration, SimpleDeclarationAST *declarationAST,
                        TranslationUnit *unit)
{
    if (declaration->type().isInline())
        return false;
    if (declarationAST && (hasSpecifier(declarationAST, unit, T_INLINE)
                           || hasSpecifier(declarationAST, unit, T_CONSTEXPR))) {
        return false;
    }
    for (Scope *scope = declaration->enclosingScope(); scope; scope = scope->enclosingScope()) {
        if (isTemplateWithParameters(scope))
            return false;
    }
    return true;
}

// Whether the name, seen from the scope, is a class or an enumeration and
// so no other spelling of a type, as a typedef's name might be.
bool namesPlainType(const Name *name, const LookupContext &context, Scope *scope)
{
    const QList<LookupItem> items = name ? context.lookup(name, scope) : QList<LookupItem>();
    if (items.isEmpty())
        return false;
    for (const LookupItem &item : items) {
        Symbol *symbol = item.declaration();
        if (!symbol || (!symbol->isClass() && !symbol->isForwardClassDeclaration()
                        && !symbol->isEnum())) {
            return false;
        }
    }
    return true;
}

// Whether two parameter types may be one type, the way a redeclaration
// sees them: an array is a pointer, cv-qualifiers are not weighed, and a
// name that is not plainly a class may be a typedef of anything. A new
// overload that only differs in those is taken for the declared one.
bool mayBeSameParameterType(const FullySpecifiedType &a, Scope *aScope,
                            const FullySpecifiedType &b, Scope *bScope,
                            const LookupContext &context, int depth = 0)
{
    Type *x = a.type();
    Type *y = b.type();
    if (!x || !y || depth > 8)
        return true;
    NamedType *xNamed = x->asNamedType();
    NamedType *yNamed = y->asNamedType();
    if (xNamed || yNamed) {
        if (xNamed && !namesPlainType(xNamed->name(), context, aScope))
            return true;
        if (yNamed && !namesPlainType(yNamed->name(), context, bScope))
            return true;
        return xNamed && yNamed && Matcher::match(x, y, nullptr);
    }
    const auto elementOf = [](Type *t, FullySpecifiedType *element) {
        if (PointerType *pointer = t->asPointerType())
            *element = pointer->elementType();
        else if (ArrayType *array = t->asArrayType())
            *element = array->elementType();
        else
            return false;
        return true;
    };
    FullySpecifiedType xElement;
    FullySpecifiedType yElement;
    const bool xHasElement = elementOf(x, &xElement);
    const bool yHasElement = elementOf(y, &yElement);
    if (xHasElement || yHasElement) {
        return xHasElement && yHasElement
               && mayBeSameParameterType(xElement, aScope, yElement, bScope, context,
                                         depth + 1);
    }
    ReferenceType *xReference = x->asReferenceType();
    ReferenceType *yReference = y->asReferenceType();
    if (xReference || yReference) {
        return xReference && yReference
               && xReference->isRvalueReference() == yReference->isRvalueReference()
               && mayBeSameParameterType(xReference->elementType(), aScope,
                                         yReference->elementType(), bScope, context,
                                         depth + 1);
    }
    if (x->asIntegerType() || y->asIntegerType()) {
        return x->asIntegerType() && y->asIntegerType()
               && x->asIntegerType()->kind() == y->asIntegerType()->kind();
    }
    if (x->asFloatType() || y->asFloatType()) {
        return x->asFloatType() && y->asFloatType()
               && x->asFloatType()->kind() == y->asFloatType()->kind();
    }
    if (x->asVoidType() || y->asVoidType())
        return x->asVoidType() && y->asVoidType();
    return true;
}

// Whether the member, a function or a function template, may be what the
// definition defines: the same name, qualifiers and number of parameters,
// and parameter types that may be the same.
bool mayDeclare(Symbol *member, Function *definition, const LookupContext &context)
{
    Symbol *declared = member;
    if (Template *templ = member->asTemplate())
        declared = templ->declaration();
    Function *declaredType = declared ? declared->type()->asFunctionType() : nullptr;
    if (!declaredType || !Matcher::match(declared->unqualifiedName(),
                                         definition->unqualifiedName(), nullptr)) {
        return false;
    }
    if (declaredType->argumentCount() != definition->argumentCount()
            || declaredType->isConst() != definition->isConst()
            || declaredType->isVolatile() != definition->isVolatile()) {
        return false;
    }
    for (int i = 0; i < definition->argumentCount(); ++i) {
        if (!mayBeSameParameterType(declaredType->argumentAt(i)->type(),
                                    declared->enclosingScope(),
                                    definition->argumentAt(i)->type(), definition, context)) {
            return false;
        }
    }
    return true;
}

// Whether the declaration is one the user wrote: not what a macro expanded
// to, and, without a type in front, one only a constructor, destructor or
// conversion function can be; else the parser took a call for it.
bool isWrittenDeclaration(SimpleDeclarationAST *simpleDecl, DeclaratorAST *declarator,
                          Declaration *decl, const Document::Ptr &document)
{
    TranslationUnit *unit = document ? document->translationUnit() : nullptr;
    if (!unit)
        return false;
    // Its name, not a specifier or "override" that a macro may spell.
    const AST *core = declarator->core_declarator;
    if (!core)
        return false;
    for (unsigned token : {core->firstToken(), core->lastToken() - 1,
                           simpleDecl->lastToken() - 1}) {
        if (unit->tokenAt(token).generatedByExpansion)
            return false;
    }
    if (simpleDecl->decl_specifier_list)
        return true;
    const Name *name = decl->name();
    const Name *className = nullptr;
    if (const QualifiedNameId *qualified = name ? name->asQualifiedNameId() : nullptr) {
        name = qualified->name();
        className = qualified->base();
        if (const QualifiedNameId *base = className ? className->asQualifiedNameId() : nullptr)
            className = base->name();
    } else if (Scope *scope = enclosingNonTemplateScope(decl)) {
        className = scope->asClass() ? scope->name() : nullptr;
    }
    if (!name)
        return false;
    if (name->asDestructorNameId() || name->asConversionNameId())
        return true;
    return className && name->identifier() && className->identifier()
            && name->identifier()->equalTo(className->identifier());
}

class InsertDeclOperation : public CppQuickFixOperation
{
    Q_DECLARE_TR_FUNCTIONS(CppEditor::InsertDeclOperation)

public:
    InsertDeclOperation(const CppQuickFixInterface &interface, const QString &targetFileName,
                        const Class *targetSymbol, InsertionPointLocator::AccessSpec xsSpec,
                        const QString &decl, int priority)
        : CppQuickFixOperation(interface, priority)
        , m_targetFileName(targetFileName)
        , m_targetSymbol(targetSymbol)
        , m_xsSpec(xsSpec)
        , m_decl(decl)
    {
        setDescription(tr("Add %1 Declaration")
                       .arg(InsertionPointLocator::accessSpecToString(xsSpec)));
    }

    void perform() override
    {
        const CppRefactoringChanges refactoring(snapshot());
        const InsertionPointLocator locator(refactoring);
        const InsertionLocation loc = locator.methodDeclarationInClass(m_targetFileName,
                                                                       m_targetSymbol, m_xsSpec);
        ORB_ASSERT(loc.isValid(), return);

        const CppRefactoringFilePtr targetFile = refactoring.file(m_targetFileName);
        const int targetPosition1 = targetFile->position(int(loc.line()), int(loc.column()));
        const int targetPosition2 = std::max(0, targetFile->position(int(loc.line()), 1) - 1);

        Utils::ChangeSet target;
        target.insert(targetPosition1, loc.prefix() + m_decl);
        targetFile->setChangeSet(target);
        targetFile->appendIndentRange(Utils::ChangeSet::Range(targetPosition2, targetPosition1));
        targetFile->setOpenEditor(true, targetPosition1);
        targetFile->apply();
    }

private:
    QString m_targetFileName;
    const Class *m_targetSymbol;
    InsertionPointLocator::AccessSpec m_xsSpec;
    QString m_decl;
};

enum DefinitionPosition { InsideClass = 0, OutsideClass = 1, ImplementationFile = 2 };

class InsertDefOperation : public CppQuickFixOperation
{
    Q_DECLARE_TR_FUNCTIONS(CppEditor::InsertDefOperation)

public:
    // Without a valid location, targetFileName names the file to find one in.
    InsertDefOperation(const CppQuickFixInterface &interface, Declaration *decl,
                       SimpleDeclarationAST *declarationAST, DeclaratorAST *declAST,
                       const InsertionLocation &loc, DefinitionPosition defpos,
                       const QString &targetFileName = QString(), bool freeFunction = false)
        : CppQuickFixOperation(interface, 0)
        , m_decl(decl)
        , m_declarationAST(declarationAST)
        , m_declAST(declAST)
        , m_loc(loc)
        , m_defpos(defpos)
        , m_targetFileName(targetFileName)
    {
        if (m_defpos == ImplementationFile) {
            const QString declFile = QString::fromUtf8(decl->fileName());
            const QDir dir = QFileInfo(declFile).dir();
            setPriority(2);
            setDescription(tr("Add Definition in %1")
                           .arg(dir.relativeFilePath(m_loc.isValid() ? m_loc.fileName()
                                                                     : m_targetFileName)));
        } else if (freeFunction) {
            setDescription(tr("Add Definition Here"));
        } else if (m_defpos == InsideClass) {
            setDescription(tr("Add Definition Inside Class"));
        } else if (m_defpos == OutsideClass) {
            setPriority(1);
            setDescription(tr("Add Definition Outside Class"));
        }
    }

    void perform() override
    {
        const CppRefactoringChanges refactoring(snapshot());
        if (!m_loc.isValid())
            m_loc = definitionLocationFor(m_decl, true, refactoring, m_targetFileName);
        ORB_ASSERT(m_loc.isValid(), return);

        const CppRefactoringFilePtr targetFile = refactoring.file(m_loc.fileName());
        Overview printer = definitionPrinter();

        if (m_defpos == InsideClass) {
            const int targetPos = targetFile->position(int(m_loc.line()), int(m_loc.column()));
            Utils::ChangeSet target;
            // A function of no class defined in a header links only once
            // without "inline", like a member defined after its class.
            int inserted = 0;
            const bool isMember = m_decl->enclosingScope() && m_decl->enclosingScope()->asClass();
            if (!isMember && m_declarationAST && isHeaderFile(m_loc.fileName())
                    && needsInlineKeyword(m_decl, m_declarationAST,
                                          semanticInfo().doc->translationUnit())) {
                const QString keyword = QLatin1String("inline ");
                target.insert(currentFile()->startOf(m_declarationAST), keyword);
                inserted = keyword.size();
            }
            const QString initializers = memberInitializers(refactoring);
            const QString body = bodyText(m_decl->type(), printer, refactoring);
            // In place of the ';'.
            target.replace(targetPos - 1, targetPos, initializers + QLatin1String("\n ") + body);
            targetFile->setChangeSet(target);
            const int bodyPos = targetPos + initializers.size();
            targetFile->appendIndentRange(Utils::ChangeSet::Range(targetPos,
                                                                  bodyPos + 1 + body.size()));
            targetFile->setOpenEditor(true, targetPos + inserted);
            if (!targetFile->apply())
                return;

            // The empty line of the new body.
            if (TextEditor::TextEditorWidget *widget = editor()) {
                QTextCursor cursor(targetFile->mutableDocument());
                cursor.setPosition(bodyPos + inserted);
                cursor.movePosition(QTextCursor::NextBlock);
                cursor.movePosition(QTextCursor::EndOfBlock);
                widget->setTextCursor(cursor);
            }
            return;
        }

        // The names as they resolve from the place of the definition.
        const Document::Ptr targetDoc = targetFile->cppDocument();
        ORB_ASSERT(targetDoc, return);
        Scope *targetScope = targetDoc->scopeAt(int(m_loc.line()), int(m_loc.column()));
        const LookupContext targetContext(targetDoc, snapshot());
        ClassOrNamespace *targetCoN = targetScope ? targetContext.lookupType(targetScope) : nullptr;
        if (!targetCoN)
            targetCoN = targetContext.globalBinding();

        Control *control = context().bindings()->control().data();
        // Only a friend of a class of the global namespace gets here.
        const Name *name = m_decl->isFriend()
                ? m_decl->unqualifiedName()
                : withTemplateArguments(LookupContext::shortestName(m_decl, targetCoN, control),
                                        m_decl, control);

        SubstitutionContext env;
        env.setContext(context());
        env.switchScope(m_decl->enclosingScope());
        // A member of a class template names the class's own member types
        // through the instance of its parameters: Vec<T>::iterator.
        const QualifiedNameId *qualified = name->asQualifiedNameId();
        ClassOrNamespace *instance = qualified && qualified->base()
                    && (qualified->base()->asTemplateNameId()
                        || (qualified->base()->asQualifiedNameId()
                            && qualified->base()->asQualifiedNameId()->name()->asTemplateNameId()))
                ? context().lookupType(qualified->base(), enclosingNonTemplateScope(
                                               enclosingNonTemplateScope(m_decl)))
                : nullptr;
        env.setInstance(instance && instance->templateId() ? instance : nullptr);
        UseInstanceMinimalNames useMinimalNames(targetCoN);
        env.enter(&useMinimalNames);
        SubstitutionMap templateParameters;
        const QString templateHeads = templateHeadsFor(path(), m_declarationAST, currentFile(),
                                                       &templateParameters, control);
        env.enter(&templateParameters);
        const FullySpecifiedType type = rewriteType(m_decl->type(), &env, control);

        // Keep the blank in "operator ==" as the declaration writes it.
        if (isOperatorName(m_decl->name()) && m_declAST && m_declAST->core_declarator) {
            const QString declText = currentFile()->textOf(m_declAST->core_declarator);
            printer.spaceInOperatorName = declText.contains(QLatin1Char(' '));
        }

        QString signature = printer.prettyType(type, name);
        // Ahead of the definition's name the instance is a dependent scope.
        if (env.instance())
            signature = withTypenameBeforeReturnType(signature, type, env.instance(), printer);
        // The printer leaves out the ref-qualifier and noexcept.
        const QString qualifiers = functionQualifierText(currentFile(), m_declAST);
        if (!qualifiers.isEmpty())
            signature += QLatin1Char(' ') + qualifiers;
        signature += memberInitializers(refactoring);
        QString defText = signature + QLatin1Char('\n') + bodyText(type, printer, refactoring);
        if (m_defpos == OutsideClass && isHeaderFile(m_loc.fileName())
                && needsInlineKeyword(m_decl, m_declarationAST,
                                      semanticInfo().doc->translationUnit())) {
            defText.prepend(QLatin1String("inline "));
        }
        defText.prepend(templateHeads);

        const int targetPos = targetFile->position(int(m_loc.line()), int(m_loc.column()));
        const int targetPos2 = std::max(0, targetFile->position(int(m_loc.line()), 1) - 1);

        Utils::ChangeSet target;
        target.insert(targetPos, m_loc.prefix() + defText + m_loc.suffix());
        targetFile->setChangeSet(target);
        targetFile->appendIndentRange(Utils::ChangeSet::Range(targetPos2, targetPos));
        // A source that is not open is written on disk, not opened.
        const bool inOtherFile = m_defpos == ImplementationFile;
        if (!inOtherFile || targetFile->editor())
            targetFile->setOpenEditor(true, targetPos);
        if (!targetFile->apply())
            return;

        TextEditor::TextEditorWidget *widget = inOtherFile ? targetFile->editor() : editor();
        if (!widget)
            return;
        // The empty line of the new body.
        QTextCursor cursor(targetFile->mutableDocument());
        cursor.setPosition(targetPos);
        cursor.movePosition(QTextCursor::NextBlock, QTextCursor::MoveAnchor,
                            m_loc.prefix().count(QLatin1Char('\n'))
                                + templateHeads.count(QLatin1Char('\n')) + 2);
        cursor.movePosition(QTextCursor::EndOfBlock);
        widget->setTextCursor(cursor);
    }

private:
    // An empty line for the cursor, and for a function returning a value a
    // return that a call does not run past, where one is known to compile;
    // else the user finishes the body.
    QString bodyText(const FullySpecifiedType &type, const Overview &printer,
                     const CppRefactoringChanges &refactoring) const
    {
        const QString statement = returnStatement(type, printer, refactoring);
        if (statement.isEmpty())
            return QStringLiteral("{\n\n}");
        return QLatin1String("{\n\n    ") + statement + QLatin1String("\n}");
    }

    QString returnStatement(const FullySpecifiedType &type, const Overview &printer,
                            const CppRefactoringChanges &refactoring) const
    {
        const Function *printed = type->asFunctionType();
        const Function *declared = m_decl->type()->asFunctionType();
        if (!printed || !declared)
            return QString();
        Class *klass = m_decl->enclosingScope() ? m_decl->enclosingScope()->asClass() : nullptr;
        const bool hasObject = klass && !m_decl->isStatic() && !m_decl->isFriend();
        const auto isOwnKind = [&](const FullySpecifiedType &referred) {
            const NamedType *named = referred->asNamedType();
            const Identifier *id = named && named->name() ? named->name()->identifier() : nullptr;
            return hasObject && id && klass->name() && id->equalTo(klass->name()->identifier());
        };
        // The types as the file the body goes into sees them.
        const Document::Ptr target = m_defpos == ImplementationFile
                ? snapshot().document(m_loc.fileName()) : Document::Ptr();
        const LookupContext targetContext = target ? LookupContext(target, snapshot())
                                                   : context();
        StubReturn stub(targetContext, refactoring, klass ? klass : enclosingClassOf(m_decl));
        stub.setPlace(m_loc.fileName(), int(m_loc.line()));
        return stub.statement(declared, m_decl->enclosingScope(), printed->returnType(), printer,
                              isOwnKind);
    }

    // For a constructor, the initializers of the members a body alone would
    // leave unset or could not make: const ones without an initializer of
    // their own, and those of a class without a default constructor.
    // References are left to the user.
    QString memberInitializers(const CppRefactoringChanges &refactoring) const
    {
        Class *klass = enclosingClassOf(m_decl);
        if (!klass || m_decl->isFriend() || !StubReturn::isConstructorOf(m_decl, klass))
            return QString();
        ClassSpecifierAST *classAST = nullptr;
        for (AST *node : path()) {
            if (node == m_declarationAST)
                break;
            if (ClassSpecifierAST *candidate = node->asClassSpecifier())
                classAST = candidate;
        }
        if (!classAST)
            return QString();
        const Overview printer;
        const StubReturn stub(context(), refactoring, klass);
        QStringList initializers;
        for (DeclarationListAST *it = classAST->member_specifier_list; it; it = it->next) {
            SimpleDeclarationAST *member = it->value ? it->value->asSimpleDeclaration() : nullptr;
            if (!member)
                continue;
            List<Symbol *> *symbols = member->symbols;
            for (DeclaratorListAST *d = member->declarator_list; d && symbols;
                 d = d->next, symbols = symbols->next) {
                Declaration *field = symbols->value ? symbols->value->asDeclaration() : nullptr;
                if (!field || !field->name() || field->isStatic() || field->isTypedef()
                        || field->isFriend() || field->type()->asFunctionType()
                        || (d->value && (d->value->assign_token || d->value->initializer))) {
                    continue;
                }
                const QString initializer = stub.memberInitializer(field->type(), klass, printer);
                if (!initializer.isEmpty())
                    initializers << printer.prettyName(field->name()) + initializer;
            }
        }
        if (initializers.isEmpty())
            return QString();
        return QLatin1String(" : ") + initializers.join(QLatin1String(", "));
    }

    static Class *enclosingClassOf(Symbol *symbol)
    {
        Scope *scope = enclosingNonTemplateScope(symbol);
        return scope ? scope->asClass() : nullptr;
    }

    Declaration *m_decl;
    SimpleDeclarationAST *m_declarationAST;
    DeclaratorAST *m_declAST;
    InsertionLocation m_loc;
    DefinitionPosition m_defpos;
    QString m_targetFileName;
};

class ApplyDeclDefLinkOperation : public CppQuickFixOperation
{
    Q_DECLARE_TR_FUNCTIONS(CppEditor::Internal::FunctionDeclDefLink)

public:
    ApplyDeclDefLinkOperation(const CppQuickFixInterface &interface,
                              const QSharedPointer<FunctionDeclDefLink> &link)
        : CppQuickFixOperation(interface, 100)
        , m_link(link)
    {
        setDescription(tr("Apply Function Signature Changes"));
    }

    void perform() override
    {
        CppEditorWidget *widget = editor();
        // A link replaced or applied meanwhile is not this one any more.
        if (widget && widget->declDefLink() == m_link)
            widget->applyDeclDefLinkChanges(/*jumpToMatch=*/false);
    }

private:
    QSharedPointer<FunctionDeclDefLink> m_link;
};

Class *outermostClassOf(Symbol *symbol)
{
    Class *outermost = nullptr;
    for (Scope *scope = symbol->enclosingScope(); scope; scope = scope->enclosingScope()) {
        if (Class *klass = scope->asClass())
            outermost = klass;
    }
    return outermost;
}

// The names of the namespace and of those around it, innermost first; a
// reopened namespace has the same.
QList<QByteArray> namespacePath(Scope *scope)
{
    QList<QByteArray> names;
    for (; scope && scope->enclosingScope(); scope = scope->enclosingScope()) {
        const Identifier *id = scope->name() ? scope->name()->identifier() : nullptr;
        names << (id ? QByteArray(id->chars(), int(id->size())) : QByteArray());
    }
    return names;
}

bool isBefore(int line, int column, int otherLine, int otherColumn)
{
    return line < otherLine || (line == otherLine && column < otherColumn);
}

// Where the ";" ending the declaration of a class that ends at the offset
// stands: a macro may come between, as in "} ATTRIBUTE_UNUSED;". The offset
// itself when the declaration has none.
unsigned semicolonBehind(TranslationUnit *unit, unsigned classEnd)
{
    unsigned index = 1;
    while (index < unit->tokenCount() && unit->tokenAt(index).utf16Start < classEnd)
        ++index;
    int depth = 0;
    for (; index < unit->tokenCount(); ++index) {
        const Token &token = unit->tokenAt(index);
        if (token.kind == T_EOF_SYMBOL || token.kind == T_LBRACE || token.kind == T_RBRACE)
            break;
        if (token.generatedByExpansion)
            continue;
        if (token.kind == T_LPAREN)
            ++depth;
        else if (token.kind == T_RPAREN)
            --depth;
        else if (token.kind == T_SEMICOLON && depth == 0)
            return token.utf16Start;
    }
    return classEnd;
}

// Whether a definition may go at the location: in no class or function,
// and in the class's own file behind the class, in the class's namespace.
bool isPlaceForDefinition(const InsertionLocation &location, const CppRefactoringFilePtr &file,
                          Class *klass, Symbol *symbol)
{
    const Document::Ptr doc = file->cppDocument();
    TranslationUnit *unit = doc ? doc->translationUnit() : nullptr;
    if (!unit)
        return true;
    const int line = int(location.line());
    const int column = int(location.column());
    Scope *scope = doc->scopeAt(line, column);
    for (Scope *outer = scope; outer; outer = outer->enclosingScope()) {
        if (!outer->isNamespace())
            return false;
    }
    if (!klass || QByteArray(symbol->fileName()) != file->fileName().toUtf8())
        return true;
    int classLine = 0;
    int classColumn = 0;
    unit->getPosition(klass->endOffset(), &classLine, &classColumn);
    if (classLine == 0 || isBefore(line, column, classLine, classColumn))
        return false;
    Scope *classScope = klass->enclosingScope();
    while (classScope && !classScope->isNamespace())
        classScope = classScope->enclosingScope();
    if (!scope || !classScope)
        return true;
    return namespacePath(scope) == namespacePath(classScope);
}

} // anonymous namespace

Class *classOfMemberFunction(const LookupContext &context, Function *function)
{
    ORB_ASSERT(function, return nullptr);
    if (ClassOrNamespace *binding = bindingOfQualifier(context, function)) {
        for (Symbol *symbol : binding->symbols()) {
            if (Class *klass = symbol->asClass())
                return klass;
        }
    }
    return nullptr;
}

Namespace *namespaceOfFunction(const LookupContext &context, Function *function)
{
    ORB_ASSERT(function, return nullptr);
    if (classOfMemberFunction(context, function))
        return nullptr;
    if (ClassOrNamespace *binding = bindingOfQualifier(context, function)) {
        for (Symbol *symbol : binding->symbols()) {
            if (Namespace *ns = symbol->asNamespace())
                return ns;
        }
    }
    return nullptr;
}

InsertionLocation definitionLocationFor(Symbol *symbol, bool useSymbolFinder,
                                        const CppRefactoringChanges &refactoring,
                                        const QString &fileName)
{
    ORB_ASSERT(symbol, return InsertionLocation());

    const CppRefactoringFilePtr file = refactoring.file(fileName);
    Class *klass = outermostClassOf(symbol);
    const InsertionPointLocator locator(refactoring);
    const QList<InsertionLocation> list = locator.methodDefinition(symbol, useSymbolFinder,
                                                                   fileName);
    for (const InsertionLocation &location : list) {
        if (location.isValid() && location.fileName() == fileName
                && isPlaceForDefinition(location, file, klass, symbol)) {
            return location;
        }
    }

    // Behind the class, when the class is in that file.
    if (klass && QByteArray(symbol->fileName()) == fileName.toUtf8()) {
        const Document::Ptr doc = file->cppDocument();
        if (doc && doc->translationUnit()) {
            int line = 0;
            int column = 0;
            doc->translationUnit()->getPosition(semicolonBehind(doc->translationUnit(),
                                                                klass->endOffset()),
                                                &line, &column);
            if (line != 0)
                return InsertionLocation(fileName, QLatin1String("\n\n"), QString(),
                                         unsigned(line), unsigned(column + 1));
        }
    }

    // Else at the end of the file.
    int line = 0;
    int column = 0;
    file->lineAndColumn(std::max(0, file->document()->characterCount() - 1), &line, &column);
    return InsertionLocation(fileName, QLatin1String("\n\n"), QLatin1String("\n"),
                             unsigned(line), unsigned(column));
}

QString declarationTextFor(Function *function)
{
    return signaturePrinter().prettyType(function->type(), function->unqualifiedName())
           + QLatin1String(";\n");
}

void InsertDeclFromDef::match(const CppQuickFixInterface &interface, TextEditor::QuickFixOperations &result)
{
    const QList<AST *> &path = interface.path();
    const CppRefactoringFilePtr file = interface.currentFile();

    FunctionDefinitionAST *funDef = nullptr;
    int idx = 0;
    for (; idx < path.size(); ++idx) {
        AST *node = path.at(idx);
        if (idx > 1) {
            if (DeclaratorIdAST *declId = node->asDeclaratorId()) {
                if (file->isCursorOn(declId)) {
                    if (FunctionDefinitionAST *candidate = path.at(idx - 2)->asFunctionDefinition()) {
                        funDef = candidate;
                        break;
                    }
                }
            }
        }
        // A definition inside its class is its own declaration.
        if (node->asClassSpecifier())
            return;
    }
    if (!funDef || !funDef->symbol)
        return;

    Function *fun = funDef->symbol;
    Class *matchingClass = classOfMemberFunction(interface.context(), fun);
    if (!matchingClass)
        return;

    // Any of the class's definitions may hold the declaration, and one that
    // might be it is not declared again.
    ClassOrNamespace *binding = bindingOfQualifier(interface.context(), fun);
    const QList<Symbol *> classes = binding ? binding->symbols() : QList<Symbol *>();
    for (Symbol *classSymbol : classes) {
        Class *klass = classSymbol->asClass();
        for (int i = 0; klass && i < klass->memberCount(); ++i) {
            if (mayDeclare(klass->memberAt(i), fun, interface.context()))
                return;
        }
    }

    const QString fileName = QString::fromUtf8(matchingClass->fileName());
    QString decl = declarationTextFor(fun);
    // In front of the ";\n": a declaration without them would not match.
    const QString qualifiers = functionQualifierText(file, funDef->declarator);
    if (!qualifiers.isEmpty())
        decl.insert(decl.size() - 2, QLatin1Char(' ') + qualifiers);
    static const InsertionPointLocator::AccessSpec kinds[] = {
        InsertionPointLocator::Public, InsertionPointLocator::PublicSlot,
        InsertionPointLocator::Protected, InsertionPointLocator::ProtectedSlot,
        InsertionPointLocator::Private, InsertionPointLocator::PrivateSlot};
    int priority = 5;
    for (InsertionPointLocator::AccessSpec kind : kinds)
        result << TextEditor::QuickFixOperation::Ptr(
            new InsertDeclOperation(interface, fileName, matchingClass, kind, decl, priority--));
}

void InsertDefFromDecl::match(const CppQuickFixInterface &interface, TextEditor::QuickFixOperations &result)
{
    const QList<AST *> &path = interface.path();

    int idx = path.size() - 1;
    for (; idx >= 0; --idx) {
        if (path.at(idx)->asSimpleDeclaration())
            break;
    }
    if (idx < 0)
        return;
    // A declaration inside a function body.
    if (idx > 0 && path.at(idx - 1)->asStatement())
        return;

    SimpleDeclarationAST *simpleDecl = path.at(idx)->asSimpleDeclaration();
    if (!simpleDecl->symbols || simpleDecl->symbols->next || !simpleDecl->declarator_list)
        return;
    Declaration *decl = simpleDecl->symbols->value ? simpleDecl->symbols->value->asDeclaration()
                                                   : nullptr;
    if (!decl)
        return;
    Function *func = decl->type()->asFunctionType();
    if (!func || func->isSignal())
        return;

    DeclaratorAST *declAST = simpleDecl->declarator_list->value;
    if (!declAST)
        return;
    // A qualified friend redeclares another scope's function, whose
    // definition the friend cannot give.
    if (decl->isFriend() && decl->name() && decl->name()->asQualifiedNameId())
        return;
    if (!isWrittenDeclaration(simpleDecl, declAST, decl, interface.semanticInfo().doc))
        return;
    // A deleted or defaulted function has no other definition; a pure one
    // may have one, but not in its class.
    const bool pure = func->isPureVirtual();
    if ((declAST->assign_token || declAST->initializer) && !pure)
        return;

    SymbolFinder symbolFinder;
    if (symbolFinder.findMatchingDefinition(decl, interface.snapshot(), true)
            || isDefinedOutsideClass(interface, decl) || isFriendDefined(interface, decl)) {
        return;
    }

    const CppRefactoringFilePtr file = interface.currentFile();
    const QString fileName = file->fileName();
    Scope *enclosingScope = enclosingNonTemplateScope(decl);
    const bool isFriend = decl->isFriend();
    const bool isMember = enclosingScope && enclosingScope->isClass() && !isFriend;
    auto offer = [&](const InsertionLocation &loc, DefinitionPosition defpos,
                     const QString &targetFileName, bool freeFunction) {
        result << TextEditor::QuickFixOperation::Ptr(
            new InsertDefOperation(interface, decl, simpleDecl, declAST, loc, defpos,
                                   targetFileName, freeFunction));
    };

    // A constructor or destructor destroys the members.
    Class *ownClass = isMember ? enclosingScope->asClass() : nullptr;
    const bool destroysMembers = ownClass
            && (StubReturn::isConstructorOf(decl, ownClass)
                || (decl->name() && decl->name()->asDestructorNameId()));

    // In the implementation file.
    if (isHeaderFile(fileName) && (!isFriend || isFriendOfGlobalClass(decl))) {
        const CppRefactoringChanges refactoring(interface.snapshot());
        const InsertionPointLocator locator(refactoring);
        for (const InsertionLocation &location : locator.methodDefinition(decl, false, QString())) {
            if (!location.isValid())
                continue;
            QString target = location.fileName();
            if (isHeaderFile(target))
                target = CppTools::Internal::CppToolsPlugin::correspondingHeaderOrSource(target);
            // A source that does not include the header would not see it,
            // nor take or return by value a class only declared in it.
            const Document::Ptr source = interface.snapshot().document(target);
            if (source && sourceIncludes(interface.snapshot(), target, fileName)) {
                const LookupContext sourceContext(source, interface.snapshot());
                const StubReturn stub(sourceContext, refactoring, nullptr);
                if (!stub.passesIncompleteClass(func, decl->enclosingScope())
                        && !(destroysMembers && stub.holdsIncompleteClass(ownClass))) {
                    offer(InsertionLocation(), ImplementationFile, target, false);
                }
            }
            break;
        }
    }

    // A definition in this file cannot take or return by value a class that
    // is only declared here.
    {
        const CppRefactoringChanges refactoring(interface.snapshot());
        StubReturn stub(interface.context(), refactoring, nullptr);
        stub.setPlace(fileName, int(decl->line()));
        if (stub.passesIncompleteClass(func, decl->enclosingScope())
                || (destroysMembers && stub.holdsIncompleteClass(ownClass))) {
            return;
        }
    }

    // Outside the class, in this file.
    if (isMember)
        offer(InsertionLocation(), OutsideClass, fileName, false);

    if (pure)
        return;

    // In place of the semicolon.
    int line = 0;
    int column = 0;
    file->lineAndColumn(file->endOf(simpleDecl), &line, &column);
    offer(InsertionLocation(fileName, QString(), QString(), unsigned(line), unsigned(column)),
          InsideClass, QString(), !isMember);
}

void ApplyDeclDefLinkChanges::match(const CppQuickFixInterface &interface, TextEditor::QuickFixOperations &result)
{
    CppEditorWidget *widget = interface.editor();
    if (!widget)
        return;
    const QSharedPointer<FunctionDeclDefLink> link = widget->declDefLink();
    if (!link || !link->isMarkerShown())
        return;
    result << TextEditor::QuickFixOperation::Ptr(new ApplyDeclDefLinkOperation(interface, link));
}

void ExtraRefactoringOperations::match(const CppQuickFixInterface &interface, TextEditor::QuickFixOperations &result)
{
    const CppEditorDocumentHandle *document
        = CppModelManager::instance()->cppEditorDocument(interface.fileName());
    if (!document)
        return;
    if (BaseEditorDocumentProcessor *processor = document->processor())
        result.append(processor->extraRefactoringOperations(interface));
}

} // namespace CppEditor::Internal
