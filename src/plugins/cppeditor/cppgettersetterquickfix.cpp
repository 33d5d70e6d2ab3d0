#include "cppgettersetterquickfix.h"

#include "cppinsertdecldef.h"
#include "cppquickfixhelpers.h"

#include <cplusplus/ast.h>
#include <cplusplus/control.h>
#include <cplusplus/createbindings.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/literals.h>
#include <cplusplus/names.h>
#include <cplusplus/overview.h>
#include <cplusplus/symbols.h>
#include <cpptools/cppcodestylesettings.h>
#include <cpptools/cpprefactoringchanges.h>
#include <cpptools/cpptoolsplugin.h>
#include <cpptools/insertionpointlocator.h>
#include <cpptools/projectpart.h>
#include <utils/changeset.h>
#include <utils/orbassert.h>

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>

using namespace CPlusPlus;
using namespace CppTools;

namespace CppEditor::Internal {

namespace {

bool isHeaderFile(const QString &fileName)
{
    return ProjectFile::isHeader(ProjectFile::classify(fileName));
}

// A new definition outside its class in a header needs "inline", or every
// source including the header defines it once more; templates are exempt.
bool definitionNeedsInline(const Class *klass)
{
    for (const Scope *scope = klass; scope; scope = scope->enclosingScope()) {
        if (scope->isTemplate())
            return false;
    }
    return true;
}

QString upperFirst(const QString &text)
{
    if (text.isEmpty())
        return text;
    return text.at(0).toUpper() + text.mid(1);
}

class GenerateGetterSetterOperation : public CppQuickFixOperation
{
public:
    enum OperationKind {
        InvalidKind = 0,
        GetterSetterKind = 1,
        GetterKind = 2,
        SetterKind = 3
    };

    explicit GenerateGetterSetterOperation(const CppQuickFixInterface &interface)
        : CppQuickFixOperation(interface)
    {
        analyse(interface);
    }

    GenerateGetterSetterOperation(const CppQuickFixInterface &interface,
                                  const GenerateGetterSetterOperation &other,
                                  OperationKind kind)
        : CppQuickFixOperation(interface)
        , m_variableName(other.m_variableName)
        , m_declaratorId(other.m_declaratorId)
        , m_declarator(other.m_declarator)
        , m_variableDecl(other.m_variableDecl)
        , m_classSpecifier(other.m_classSpecifier)
        , m_classDecl(other.m_classDecl)
        , m_symbol(other.m_symbol)
        , m_baseName(other.m_baseName)
        , m_getterName(other.m_getterName)
        , m_setterName(other.m_setterName)
        , m_variableString(other.m_variableString)
        , m_offerQuickFix(other.m_offerQuickFix)
    {
        ORB_ASSERT(isValid(), return);
        setKind(kind);
    }

    OperationKind kind() const { return m_kind; }

    void perform() override;

private:
    bool isValid() const
    {
        return m_variableName && m_declaratorId && m_declarator && m_variableDecl
                && m_classSpecifier && m_classDecl && m_offerQuickFix;
    }

    void setKind(OperationKind kind)
    {
        m_kind = kind;
        switch (kind) {
        case GetterSetterKind:
            setPriority(5);
            setDescription(QCoreApplication::translate(
                               "TextEditor::QuickFixFactory",
                               "Create Getter and Setter Member Functions"));
            break;
        case GetterKind:
            setPriority(4);
            setDescription(QCoreApplication::translate("TextEditor::QuickFixFactory",
                                                       "Create Getter Member Function"));
            break;
        case SetterKind:
            setPriority(3);
            setDescription(QCoreApplication::translate("TextEditor::QuickFixFactory",
                                                       "Create Setter Member Function"));
            break;
        case InvalidKind:
            break;
        }
    }

    void analyse(const CppQuickFixInterface &interface);

    OperationKind m_kind = InvalidKind;
    SimpleNameAST *m_variableName = nullptr;
    DeclaratorIdAST *m_declaratorId = nullptr;
    DeclaratorAST *m_declarator = nullptr;
    SimpleDeclarationAST *m_variableDecl = nullptr;
    ClassSpecifierAST *m_classSpecifier = nullptr;
    SimpleDeclarationAST *m_classDecl = nullptr;
    Symbol *m_symbol = nullptr;
    QString m_baseName;
    QString m_getterName;
    QString m_setterName;
    QString m_variableString;
    bool m_offerQuickFix = true;
};

bool classHasGetPrefixedMember(const Class *klass)
{
    for (int i = 0; i < klass->memberCount(); ++i) {
        const Symbol *member = klass->memberAt(i);
        if (!member->asFunction() && !member->asDeclaration())
            continue;
        const Identifier *id = member->name() ? member->name()->identifier() : nullptr;
        if (id && QLatin1String(id->chars(), int(id->size())).startsWith(QLatin1String("get")))
            return true;
    }
    return false;
}

void GenerateGetterSetterOperation::analyse(const CppQuickFixInterface &interface)
{
    const QList<AST *> &path = interface.path();
    int n = path.size();
    if (n < 6)
        return;

    m_variableName = path.at(n - 1)->asSimpleName();
    m_declaratorId = path.at(n - 2)->asDeclaratorId();
    // Right behind the star of a pointer member the pointer operator is on
    // the path too.
    if (!path.at(n - 3)->asDeclarator() && path.at(n - 3)->asPtrOperator()) {
        if (n < 7)
            return;
        --n;
    }
    m_declarator = path.at(n - 3)->asDeclarator();
    m_variableDecl = path.at(n - 4)->asSimpleDeclaration();
    m_classSpecifier = path.at(n - 5)->asClassSpecifier();
    m_classDecl = path.at(n - 6)->asSimpleDeclaration();
    if (!m_variableName || !m_declaratorId || !m_declarator || !m_variableDecl
            || !m_classSpecifier || !m_classDecl) {
        return;
    }

    // A member function or an array.
    if (m_declarator->postfix_declarator_list) {
        m_offerQuickFix = false;
        return;
    }

    const Identifier *variableId = m_variableName->name ? m_variableName->name->identifier()
                                                        : nullptr;
    Class *klass = m_classSpecifier->symbol;
    if (!variableId || !klass) {
        m_offerQuickFix = false;
        return;
    }
    m_variableString = QString::fromUtf8(variableId->chars(), int(variableId->size()));
    m_baseName = memberBaseName(m_variableString);
    if (m_baseName.isEmpty())
        m_baseName = QLatin1String("value");

    if (m_baseName == m_variableString || classHasGetPrefixedMember(klass))
        m_getterName = QLatin1String("get") + upperFirst(m_baseName);
    else
        m_getterName = m_baseName;
    m_setterName = QLatin1String("set") + upperFirst(m_baseName);

    bool hasGetter = false;
    bool hasSetter = false;
    for (int i = 0; i < klass->memberCount() && !(hasGetter && hasSetter); ++i) {
        const Symbol *member = klass->memberAt(i);
        if (member->asQtPropertyDeclaration())
            continue;
        const Identifier *id = member->name() ? member->name()->identifier() : nullptr;
        if (!id)
            continue;
        const QString name = QString::fromUtf8(id->chars(), int(id->size()));
        if (name == m_getterName)
            hasGetter = true;
        else if (name == m_setterName)
            hasSetter = true;
    }
    if (hasGetter && hasSetter) {
        m_offerQuickFix = false;
        return;
    }

    ORB_ASSERT(m_variableDecl->symbols, return);
    for (List<Symbol *> *it = m_variableDecl->symbols; it; it = it->next) {
        Symbol *symbol = it->value;
        const Identifier *id = symbol && symbol->name() ? symbol->name()->identifier() : nullptr;
        if (id && id->match(variableId)) {
            m_symbol = symbol;
            break;
        }
    }
    ORB_ASSERT(m_symbol, return);

    const bool isConst = m_symbol->type().isConst();
    if (hasSetter) {
        setKind(GetterKind);
    } else if (hasGetter) {
        if (isConst)
            m_offerQuickFix = false;
        else
            setKind(SetterKind);
    } else {
        setKind(isConst ? GetterKind : GetterSetterKind);
    }
}

void GenerateGetterSetterOperation::perform()
{
    const CppRefactoringChanges refactoring(snapshot());
    const CppRefactoringFilePtr currentFile = refactoring.file(fileName());

    ORB_ASSERT(m_symbol, return);
    const FullySpecifiedType type = m_symbol->type();
    ORB_ASSERT(type.type(), return);

    Overview printer = CppCodeStyleSettings::overviewForProjectCodeStyle();
    printer.printArgumentNames = true;
    printer.printReturnTypes = true;
    printer.printFunctionSignatures = true;

    ORB_ASSERT(m_classSpecifier->name, return);
    const Name *className = m_classSpecifier->name->name;
    ORB_ASSERT(className, return);
    const Identifier *classId = className->identifier();
    ORB_ASSERT(classId, return);
    const QString classString = QString::fromUtf8(classId->chars(), int(classId->size()));

    const QString declFileName = currentFile->fileName();
    const QString implFileName = CppTools::Internal::CppToolsPlugin::correspondingHeaderOrSource(declFileName);
    const bool sameFile = !isHeaderFile(declFileName) || implFileName.isEmpty()
            || !QFileInfo::exists(implFileName);

    const InsertionPointLocator locator(refactoring);
    const InsertionLocation declLocation = locator.methodDeclarationInClass(
                declFileName, m_classSpecifier->symbol, InsertionPointLocator::Public);
    ORB_ASSERT(declLocation.isValid(), return);

    FullySpecifiedType parameterType = type;
    if (!(type->isIntegerType() || type->isFloatType() || type->isPointerType()
          || type->isEnumType())) {
        Control *control = context().bindings()->control().data();
        FullySpecifiedType constType = type;
        constType.setConst(true);
        parameterType = control->referenceType(constType, false);
    }
    const QString parameterName = m_baseName != m_variableString ? m_baseName
                                                                 : QStringLiteral("value");
    const QString parameter = printer.prettyType(parameterType, parameterName);

    const bool isStatic = m_symbol->isStatic();
    FullySpecifiedType getterType = type;
    getterType.setConst(false);

    const bool wantGetter = m_kind == GetterSetterKind || m_kind == GetterKind;
    const bool wantSetter = (m_kind == GetterSetterKind || m_kind == SetterKind)
            && !type.isConst();

    const QString staticKeyword = isStatic ? QStringLiteral("static ") : QString();
    const QString constKeyword = isStatic ? QString() : QStringLiteral(" const");

    QString declaration = declLocation.prefix();
    if (wantGetter) {
        declaration += QStringLiteral("%1%2()%3;\n")
                .arg(staticKeyword, printer.prettyType(getterType, m_getterName), constKeyword);
    }
    if (wantSetter)
        declaration += QStringLiteral("%1void %2(%3);\n").arg(staticKeyword, m_setterName, parameter);
    declaration += declLocation.suffix();

    const QString inlineKeyword = sameFile && isHeaderFile(declFileName)
            && definitionNeedsInline(m_classSpecifier->symbol)
            ? QStringLiteral("inline ") : QString();
    QString definitions;
    if (wantGetter) {
        definitions += inlineKeyword + QStringLiteral("%1()%2\n{\nreturn %3;\n}")
                .arg(printer.prettyType(getterType, classString + QLatin1String("::")
                                        + m_getterName),
                     constKeyword, m_variableString);
    }
    if (wantSetter) {
        if (!definitions.isEmpty())
            definitions += QLatin1String("\n\n");
        definitions += inlineKeyword + QStringLiteral("void %1::%2(%3)\n{\n%4 = %5;\n}")
                .arg(classString, m_setterName, parameter, m_variableString, parameterName);
    }

    const int declPosition = currentFile->position(std::max(1, int(declLocation.line())),
                                                   int(declLocation.column()));
    Utils::ChangeSet currentChanges;
    currentChanges.insert(declPosition, declaration);

    if (sameFile) {
        const InsertionLocation defLocation = definitionLocationFor(m_symbol, false, refactoring,
                                                                    declFileName);
        ORB_ASSERT(defLocation.isValid(), return);
        const int defPosition = currentFile->position(int(defLocation.line()),
                                                      int(defLocation.column()));
        currentChanges.insert(defPosition,
                              defLocation.prefix() + definitions + defLocation.suffix());
    } else {
        const CppRefactoringChanges implRefactoring(snapshot());
        const CppRefactoringFilePtr implFile = implRefactoring.file(implFileName);
        const InsertionLocation defLocation = definitionLocationFor(m_symbol, false,
                                                                    implRefactoring, implFileName);
        ORB_ASSERT(defLocation.isValid(), return);
        const int defPosition = implFile->position(int(defLocation.line()),
                                                   int(defLocation.column()));
        const QString text = defLocation.prefix() + definitions + defLocation.suffix();
        Utils::ChangeSet implChanges;
        implChanges.insert(defPosition, text);
        implFile->setChangeSet(implChanges);
        implFile->appendIndentRange(Utils::ChangeSet::Range(defPosition,
                                                            defPosition + text.size()));
        // The declarations only follow definitions that were written.
        if (!implFile->apply())
            return;
    }

    currentFile->setChangeSet(currentChanges);
    currentFile->appendIndentRange(Utils::ChangeSet::Range(declPosition,
                                                           declPosition + declaration.size()));
    currentFile->apply();
}

} // anonymous namespace

void GenerateGetterSetter::match(const CppQuickFixInterface &interface, TextEditor::QuickFixOperations &result)
{
    auto op = new GenerateGetterSetterOperation(interface);
    const GenerateGetterSetterOperation::OperationKind kind = op->kind();
    if (kind == GenerateGetterSetterOperation::InvalidKind) {
        delete op;
        return;
    }
    result << TextEditor::QuickFixOperation::Ptr(op);
    if (kind == GenerateGetterSetterOperation::GetterSetterKind) {
        result << TextEditor::QuickFixOperation::Ptr(new GenerateGetterSetterOperation(
                    interface, *op, GenerateGetterSetterOperation::GetterKind));
        result << TextEditor::QuickFixOperation::Ptr(new GenerateGetterSetterOperation(
                    interface, *op, GenerateGetterSetterOperation::SetterKind));
    }
}

} // namespace CppEditor::Internal
