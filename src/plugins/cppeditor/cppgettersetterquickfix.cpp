/*
 * Offers to write a getter, a setter or both for the data member under the cursor. Matching builds
 * one operation that walks the syntax path outwards from the member's name, picks the new
 * functions' names and settles which kind to offer; if both are possible, two narrower operations
 * are made from its results. Nothing is edited until an operation is performed: it then inserts
 * declarations into the class and puts the bodies there, behind the class or in the corresponding
 * source file. The helpers at the top decide whether the member's type can be returned and
 * assigned, whether a name is usable and where definitions may stand.
 */
#include "cppgettersetterquickfix.h"

#include "cppinsertdecldef.h"
#include "cppquickfixhelpers.h"

#include <cplusplus/ast.h>
#include <cplusplus/classornamespace.h>
#include <cplusplus/control.h>
#include <cplusplus/cpprewriter.h>
#include <cplusplus/createbindings.h>
#include <cplusplus/lexer.h>
#include <cplusplus/literals.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/lookupitem.h>
#include <cplusplus/names.h>
#include <cplusplus/overview.h>
#include <cplusplus/simplelexer.h>
#include <cplusplus/symbols.h>
#include <cplusplus/translationunit.h>
#include <cpptools/cppcodestylesettings.h>
#include <cpptools/cpprefactoringchanges.h>
#include <cpptools/cpptoolsplugin.h>
#include <cpptools/insertionpointlocator.h>
#include <cpptools/projectpart.h>
#include <utils/changeset.h>
#include <utils/orbassert.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

using namespace CPlusPlus;
using namespace CppTools;

namespace CppEditor::Internal {

namespace {

// The answer decides two things when an operation is performed: whether a separate source file is
// considered for the definitions, and whether definitions kept in this file may need "inline".
bool isHeaderFile(const QString &fileName)
{
    return ProjectFile::isHeader(ProjectFile::classify(fileName));
}

// A new definition outside its class in a header needs "inline", or every
// source including the header defines it once more; templates are exempt.
bool definitionNeedsInline(const Class *klass)
{
    // A template is a scope around the class it declares, so walking outwards finds one around the
    // class itself as well as one around an enclosing class.
    for (const Scope *scope = klass; scope; scope = scope->enclosingScope()) {
        if (scope->isTemplate())
            return false;
    }
    return true;
}

// "Class::name" names a member behind its class only for a class right in a
// namespace: a nested or local class, a template or a specialization keeps
// its definitions inside.
bool definitionsFitBehindClass(const ClassSpecifierAST *classSpecifier)
{
    // The global namespace is a namespace scope too, so a class at file level passes. Requiring a
    // plain identifier turns away unnamed classes, specializations such as "Foo<int>" and classes
    // defined under a qualified name such as "Outer::Inner".
    const Class *klass = classSpecifier->symbol;
    const Scope *scope = klass ? klass->enclosingScope() : nullptr;
    return scope && scope->asNamespace() && classSpecifier->name && classSpecifier->name->name
            && classSpecifier->name->name->asNameId();
}

// Whether the tokens after a function's name, from its parameters on, end
// the declaration with "= delete". Past the name, which for "operator="
// holds an "=" of its own.
bool endsDeleted(const QVector<int> &kinds)
{
    // Skips to the parameter list. If there is no parenthesis, the index ends at the size, the
    // loop below does not run and the answer is false.
    int i = 0;
    while (i < kinds.size() && kinds.at(i) != T_LPAREN)
        ++i;
    // Only tokens outside parentheses count, so the "=" of a default argument is passed over. For
    // "(const Foo &) = delete;" the depth goes to 1 and back to 0, then "=" is followed by
    // "delete" and the answer is true; with "= default" it is false. The loop stops one token
    // early because the "=" case looks at the next one.
    int depth = 0;
    for (; i + 1 < kinds.size(); ++i) {
        const int kind = kinds.at(i);
        if (kind == T_LPAREN) {
            ++depth;
        } else if (kind == T_RPAREN) {
            --depth;
        } else if (depth == 0) {
            // A semicolon, a body or an initializer list ends the part that could say "= delete".
            // Reading on would pick up the "= delete" of a later member.
            if (kind == T_SEMICOLON || kind == T_LBRACE || kind == T_COLON)
                return false;
            if (kind == T_EQUAL)
                return kinds.at(i + 1) == T_DELETE;
        }
    }
    return false;
}

// Whether the member function is declared "= delete", which its symbol does
// not keep: read from the current document's tokens, or else from the text
// of its file (the snapshot's documents drop their tokens).
bool isDeletedFunction(const Symbol *member, const CppQuickFixInterface &interface)
{
    // Bounds how much either way of reading collects. Tokens of the members that follow may be
    // among them, which does no harm, as endsDeleted() stops where this declaration ends.
    enum { MostTokens = 64 };
    QVector<int> kinds;
    const QString fileName = QString::fromUtf8(member->fileName());
    const Document::Ptr current = interface.semanticInfo().doc;
    TranslationUnit *unit = current && current->fileName() == fileName
            ? current->translationUnit() : nullptr;
    // The symbol's source location is an index into the tokens of the unit it was parsed from,
    // which is why the file name is compared first. An index beyond the tokens held falls through
    // to reading the text.
    if (unit && member->sourceLocation() < unit->tokenCount()) {
        for (unsigned i = member->sourceLocation();
             i < unit->tokenCount() && kinds.size() < MostTokens; ++i) {
            kinds << unit->tokenKind(i);
        }
        return endsDeleted(kinds);
    }
    // Lines count from one, so zero means there is no position to read from. The block number
    // below is the line less one.
    if (member->line() == 0)
        return false;
    const CppRefactoringChanges refactoring(interface.snapshot());
    const CppRefactoringFilePtr file = refactoring.file(fileName);
    const QTextBlock first = file->document()->findBlockByNumber(int(member->line()) - 1);
    QString text;
    int lines = 0;
    // A few lines are joined because a parameter list, or the "= delete" behind it, may be wrapped
    // onto the lines after the name.
    for (QTextBlock block = first; block.isValid() && lines < 8; block = block.next(), ++lines)
        text += block.text() + QLatin1Char('\n');
    // Columns count from one as well: a name in column 5 starts at index 4 of the text. Cutting
    // there leaves out what precedes the name on its line.
    text = text.mid(int(member->column()) > 0 ? int(member->column()) - 1 : 0);
    SimpleLexer lexer;
    // endsDeleted() expects "delete" directly behind "=", so a comment token between them would
    // hide it.
    lexer.setSkipComments(true);
    for (const Token &token : lexer(text)) {
        if (kinds.size() == MostTokens)
            break;
        kinds << int(token.kind);
    }
    return endsDeleted(kinds);
}

// Whether values of the class copy: its copy constructor and copy
// assignment, and its bases', neither deleted nor private, nor left out
// by a declared move.
bool isCopyable(const Class *klass, const CppQuickFixInterface &interface, int depth = 0)
{
    // Ends the recursion through the bases even if broken code makes classes derive from each
    // other. The class itself is depth 0, so bases down to depth 8 are examined and anything
    // deeper counts as copyable.
    if (depth > 8)
        return true;
    bool declaresCopy = false;
    bool declaresMove = false;
    const Identifier *classId = klass->name() ? klass->name()->identifier() : nullptr;
    for (int i = 0; i < klass->memberCount(); ++i) {
        const Symbol *member = klass->memberAt(i);
        // Looking at the type rather than the kind of symbol covers functions that are only
        // declared in the class and those defined there. A copy or move operation is recognized
        // here by its single parameter.
        const Function *function = member->type()->asFunctionType();
        if (!function || function->argumentCount() != 1 || !member->name())
            continue;
        const Identifier *id = member->name()->identifier();
        const OperatorNameId *op = member->name()->asOperatorNameId();
        const bool constructor = id && classId && id->match(classId);
        const bool assignment = op && op->kind() == OperatorNameId::EqualOp;
        if (!constructor && !assignment)
            continue;
        // The parameter has to be a reference to the class itself, so a converting constructor
        // such as "Foo(const Bar &)" is skipped. The const is not looked at: "Foo &" and "const
        // Foo &" both count as copying.
        const Type *argument = function->argumentAt(0)->type().type();
        const ReferenceType *reference = argument ? argument->asReferenceType() : nullptr;
        const NamedType *referred = reference ? reference->elementType()->asNamedType() : nullptr;
        const Name *referredName = referred ? referred->name() : nullptr;
        if (!referredName || !referredName->identifier() || !classId
                || !referredName->identifier()->match(classId)) {
            continue;
        }
        // A move is only noted, because a copy operation that also counts may still be declared
        // further down in the class.
        if (reference->isRvalueReference()) {
            declaresMove = true;
            continue;
        }
        declaresCopy = true;
        if (member->isPrivate()
                || isDeletedFunction(member, interface)) {
            return false;
        }
    }
    // The language deletes the implicit copy operations of a class that declares a move: with just
    // "Foo(Foo &&)" declared, Foo values cannot be copied, though no member says "= delete".
    if (declaresMove && !declaresCopy)
        return false;
    // A class copies only if its bases do. Their names are looked up from the scope around the
    // class, where the base list is written.
    for (int i = 0; i < klass->baseClassCount(); ++i) {
        const BaseClass *base = klass->baseClassAt(i);
        ClassOrNamespace *binding = base->name()
                ? interface.context().lookupType(base->name(), klass->enclosingScope())
                : nullptr;
        // A base that cannot be resolved does not count against the class, so a header that was
        // not found does not withhold the quick fix.
        if (!binding)
            continue;
        for (Symbol *symbol : binding->symbols()) {
            if (const Class *baseClass = symbol->asClass()) {
                if (!isCopyable(baseClass, interface, depth + 1))
                    return false;
            }
        }
    }
    return true;
}

// Whether a getter can return the member's type by value and a setter
// assign it.
bool isCopyableType(const FullySpecifiedType &type, Scope *scope,
                    const CppQuickFixInterface &interface)
{
    // Only a type given by name leads to a class to examine. An int, a pointer or a reference
    // passes here at once, and so does a name that lookup cannot resolve below.
    const NamedType *named = type.type() ? type->asNamedType() : nullptr;
    if (!named || !named->name())
        return true;
    ClassOrNamespace *binding = interface.context().lookupType(named->name(), scope);
    if (!binding)
        return true;
    for (Symbol *symbol : binding->symbols()) {
        Symbol *declared = symbol;
        // A class template is unwrapped to the class it declares, so a member of a template type
        // is judged by the template's own copy operations.
        if (Template *templ = symbol->asTemplate())
            declared = templ->declaration();
        if (const Class *klass = declared ? declared->asClass() : nullptr) {
            if (!isCopyable(klass, interface))
                return false;
        }
    }
    return true;
}

// Whether the name lexes as a keyword ("m_default", "m_and"), which cannot
// name a function or a parameter.
bool isKeyword(const QString &name, const Document::Ptr &doc)
{
    // What counts as a keyword depends on the language features the document was parsed with;
    // without a translation unit the default set is used.
    const LanguageFeatures features = doc && doc->translationUnit()
            ? doc->translationUnit()->languageFeatures() : LanguageFeatures();
    // The lexer takes bytes and a byte count, hence the conversion first. Alternative operator
    // spellings such as "and" are recognized by the second call, so both have to report an
    // identifier.
    const QByteArray utf8 = name.toUtf8();
    return Lexer::classify(utf8.constData(), utf8.size(), features) != T_IDENTIFIER
            || Lexer::classifyOperator(utf8.constData(), utf8.size()) != T_IDENTIFIER;
}

// Whether the type names an array through typedefs: such a member is
// neither returned nor assigned.
bool isArrayThroughTypedef(const FullySpecifiedType &type, Scope *scope,
                           const CppQuickFixInterface &interface, int depth = 0)
{
    // The depth bound ends typedefs that lead back to themselves; beyond it the type counts as no
    // array.
    if (!type.type() || depth > 8)
        return false;
    if (type->isArrayType())
        return true;
    const NamedType *named = type->asNamedType();
    if (!named || !named->name())
        return false;
    // Follows one typedef per call. With "typedef int Row[4]; typedef Row Line;", a member of type
    // Line leads to Row and then to the array type, so the answer is true. Each next name is
    // resolved from the scope of the typedef that mentions it, not from the member's.
    for (const LookupItem &item : interface.context().lookup(named->name(), scope)) {
        Symbol *declaration = item.declaration();
        if (declaration && declaration->isTypedef()
                && isArrayThroughTypedef(declaration->type(), declaration->enclosingScope(),
                                         interface, depth + 1)) {
            return true;
        }
    }
    return false;
}

QString upperFirst(const QString &text)
{
    // There is no first character to read in an empty text.
    if (text.isEmpty())
        return text;
    return text.at(0).toUpper() + text.mid(1);
}

// One offer in the quick fix menu. The syntax nodes it points to belong to the parsed document and
// are not deleted here. The analysis runs in the constructor, so kind() is meaningful as soon as
// the object exists.
class GenerateGetterSetterOperation : public CppQuickFixOperation
{
public:
    // The kind remains InvalidKind whenever the analysis returns early, and match() discards the
    // operation on that alone.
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

    // Takes over the finished analysis of another operation and differs from it only in the kind,
    // which is therefore not copied. An incomplete analysis trips the assertion and leaves the
    // kind invalid.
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
        , m_baseNameIsKeyword(other.m_baseNameIsKeyword)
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

    // Keeps the kind that perform() acts on and the description the user reads in step, so the
    // kind should be changed only through here.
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
    bool typeNamesUnqualified(const QString &name) const;
    bool usesTypeDeclaredFrom(int position) const;
    QString declarationsBehindMember(QString declarations, int *position) const;
    // The return type and the class's name as they resolve at a
    // definition's place.
    void namesAt(const CppRefactoringFilePtr &file, const InsertionLocation &location,
                 FullySpecifiedType *type, QString *className) const;

    OperationKind m_kind = InvalidKind;
    // The nodes from the member's name outwards to the declaration of its class. isValid()
    // requires each of them to be set.
    SimpleNameAST *m_variableName = nullptr;
    DeclaratorIdAST *m_declaratorId = nullptr;
    DeclaratorAST *m_declarator = nullptr;
    SimpleDeclarationAST *m_variableDecl = nullptr;
    ClassSpecifierAST *m_classSpecifier = nullptr;
    SimpleDeclarationAST *m_classDecl = nullptr;
    // The symbol of the one declarator under the cursor, even where the declaration declares
    // several members.
    Symbol *m_symbol = nullptr;
    // The member's name without its decoration. The getter's and setter's names are built from it,
    // and it also serves as the setter's parameter name where possible.
    QString m_baseName;
    QString m_getterName;
    QString m_setterName;
    QString m_variableString;
    bool m_baseNameIsKeyword = false;
    // Cleared where the analysis finds the right syntax but a member that must not get these
    // functions. Those places return before a kind is set.
    bool m_offerQuickFix = true;
};

// Tells whether the class already follows the "get" style, so a new getter matches it: next to
// "getWidth", a base name of "height" gives "getHeight". Functions and data members are both
// looked at.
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
    // The outermost node is read at n - 6, so a shorter path would be indexed below zero.
    if (n < 6)
        return;

    // The path runs from the outermost node to the innermost. For "class Foo { int m_count; };"
    // with the cursor on the name, it ends with the class's declaration, the class specifier, the
    // member's declaration, the declarator, the declarator id and the name.
    m_variableName = path.at(n - 1)->asSimpleName();
    m_declaratorId = path.at(n - 2)->asDeclaratorId();
    // Right behind the star of a pointer member the pointer operator is on
    // the path too.
    if (!path.at(n - 3)->asDeclarator() && path.at(n - 3)->asPtrOperator()) {
        // Lowering n by one shifts the four lookups below past the pointer operator. The name and
        // its id were already read with the old value. Seven entries are needed, since the last
        // index would otherwise be -1.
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

    // A name a macro's use makes, from its body or its arguments (a mocked
    // function's parameters), names no member written here. The editor's
    // document may keep the use unexpanded, parsed as declarations.
    const CppRefactoringFilePtr file = interface.currentFile();
    const Token &nameToken = file->tokenAt(m_variableName->identifier_token);
    if (nameToken.fromExpansion || nameToken.generatedByExpansion
            || isInMacroArgument(interface, file->startOf(m_variableName))) {
        m_offerQuickFix = false;
        return;
    }

    // A member function or an array.
    if (m_declarator->postfix_declarator_list) {
        m_offerQuickFix = false;
        return;
    }

    // An anonymous union or struct cannot hold member functions.
    if ((!m_classSpecifier->name || m_classSpecifier->name->asAnonymousName())
            && !m_classDecl->declarator_list) {
        // An unnamed class with a declarator, as in "struct { int x; } pos;", is let through,
        // because it may have member functions. As it has no name to qualify them with, their
        // bodies go inside the class.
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
    // Without this the getter would have no name and the setter would be called just "set".
    if (m_baseName.isEmpty())
        m_baseName = QLatin1String("value");

    m_baseNameIsKeyword = isKeyword(m_baseName, interface.semanticInfo().doc);
    // A function named after its class would be taken for a constructor.
    const Identifier *classId = klass->name() ? klass->name()->identifier() : nullptr;
    const bool baseNameIsClassName = classId
            && m_baseName == QString::fromUtf8(classId->chars(), int(classId->size()));
    // Nor may it hide the type the member is declared with ("point m_point").
    if (m_baseName == m_variableString || m_baseNameIsKeyword || baseNameIsClassName
            || typeNamesUnqualified(m_baseName) || classHasGetPrefixedMember(klass)) {
        // A function cannot share its name with a data member, so a member written simply "count"
        // gets "getCount". A base name that passes all the tests is used as it stands.
        m_getterName = QLatin1String("get") + upperFirst(m_baseName);
    } else {
        m_getterName = m_baseName;
    }
    m_setterName = QLatin1String("set") + upperFirst(m_baseName);

    // The name alone decides, whatever the signature, since a second member of that name could
    // clash or be a confusing overload. The getter's name has to be final before this search.
    bool hasGetter = false;
    bool hasSetter = false;
    for (int i = 0; i < klass->memberCount() && !(hasGetter && hasSetter); ++i) {
        const Symbol *member = klass->memberAt(i);
        // A property usually bears the name its getter would have, yet it is no function and must
        // not count as one.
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
    // One declaration can declare several members, as in "int m_a, m_b;", and has a symbol for
    // each. The identifier picks the one under the cursor.
    for (List<Symbol *> *it = m_variableDecl->symbols; it; it = it->next) {
        Symbol *symbol = it->value;
        const Identifier *id = symbol && symbol->name() ? symbol->name()->identifier() : nullptr;
        if (id && id->match(variableId)) {
            m_symbol = symbol;
            break;
        }
    }
    ORB_ASSERT(m_symbol, return);
    // A member type, not a value.
    if (m_symbol->isTypedef() || m_symbol->isFriend()) {
        m_offerQuickFix = false;
        return;
    }
    // Type names are resolved from the member's own scope, so types nested in the class are found
    // too.
    if (!isCopyableType(m_symbol->type(), m_symbol->enclosingScope(), interface)
            || isArrayThroughTypedef(m_symbol->type(), m_symbol->enclosingScope(), interface)) {
        m_offerQuickFix = false;
        return;
    }

    // This is the constness of the member itself, not of what it points to: "int *const m_p" gets
    // no setter, while "const int *m_p" can have one because the pointer may still be assigned.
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

// Whether the member's declaration uses the name without a qualifier before it.
bool GenerateGetterSetterOperation::typeNamesUnqualified(const QString &name) const
{
    const CppRefactoringFilePtr file = currentFile();
    const Document::Ptr doc = file ? file->cppDocument() : Document::Ptr();
    TranslationUnit *unit = doc ? doc->translationUnit() : nullptr;
    if (!unit)
        return false;
    const QByteArray utf8 = name.toUtf8();
    // The range ends before the declarator id, so the member's own name is not compared. For
    // "point m_point" and the name "point" the answer is true; for "geo::point m_point" it is
    // false, as the qualified name is still found when a member function is called "point".
    for (unsigned i = m_variableDecl->firstToken(); i < m_declaratorId->firstToken(); ++i) {
        const Token &token = unit->tokenAt(i);
        if (token.kind == T_IDENTIFIER && token.literal
                && QByteArray(token.literal->chars(), int(token.literal->size())) == utf8
                && (i == 0 || unit->tokenKind(i - 1) != T_COLON_COLON)) {
            return true;
        }
    }
    return false;
}

// Whether the member's declaration names a type of its class that is
// declared at or after the position.
bool GenerateGetterSetterOperation::usesTypeDeclaredFrom(int position) const
{
    const CppRefactoringFilePtr file = currentFile();
    const Document::Ptr doc = file ? file->cppDocument() : Document::Ptr();
    TranslationUnit *unit = doc ? doc->translationUnit() : nullptr;
    const Class *klass = m_classSpecifier->symbol;
    if (!unit || !klass)
        return false;
    // A function's body sees the whole class, but its return and parameter types must be declared
    // before it. The tokens in front of the member's name are therefore compared with the names of
    // the types its class declares.
    for (unsigned i = m_variableDecl->firstToken(); i < m_declaratorId->firstToken(); ++i) {
        const Token &token = unit->tokenAt(i);
        if (token.kind != T_IDENTIFIER || !token.literal)
            continue;
        const QByteArray name(token.literal->chars(), int(token.literal->size()));
        for (int j = 0; j < klass->memberCount(); ++j) {
            const Symbol *member = klass->memberAt(j);
            if (!member->isTypedef() && !member->asClass() && !member->asEnum()
                    && !member->asForwardClassDeclaration() && !member->asTemplate()) {
                continue;
            }
            const Identifier *id = member->name() ? member->name()->identifier() : nullptr;
            // Both positions are offsets in the file. With the insertion at 200, a type declared
            // at 300 is not known there yet, while one at 150 is.
            if (id && QByteArray(id->chars(), int(id->size())) == name
                    && file->position(int(member->line()), int(member->column())) >= position) {
                return true;
            }
        }
    }
    return false;
}

// The declarations right after the member, in a public section of their own
// that hands the members after them back their access.
QString GenerateGetterSetterOperation::declarationsBehindMember(QString declarations,
                                                                int *position) const
{
    const CppRefactoringFilePtr file = currentFile();
    *position = file->endOf(m_variableDecl);
    // The declarations end with a newline. It is dropped because the text goes in right behind the
    // member, where the rest of the line supplies the line break.
    declarations.chop(1);
    if (m_symbol->isPublic())
        return QLatin1Char('\n') + declarations;

    // The right default when no label precedes the member: members of a struct or union are public
    // until a label says otherwise and have been dealt with above, so only a class is left.
    QString access = QStringLiteral("private:");
    bool membersFollow = false;
    bool behind = false;
    for (DeclarationListAST *it = m_classSpecifier->member_specifier_list; it; it = it->next) {
        DeclarationAST *member = it->value;
        if (!member)
            continue;
        if (member == m_variableDecl) {
            behind = true;
            continue;
        }
        AccessDeclarationAST *label = member->asAccessDeclaration();
        // Only the next member matters. If it is an access label, it sets the access itself; if
        // there is none, there is nothing to restore. Otherwise the last label seen before the
        // member is repeated.
        if (behind) {
            membersFollow = !label;
            break;
        }
        if (label)
            access = file->textOf(label);
    }
    QString text = QStringLiteral("\n\npublic:\n") + declarations;
    if (membersFollow)
        text += QStringLiteral("\n\n") + access;
    return text;
}

// Both results are passed in with usable values, which stay as they are if the file has no
// document. The name is likewise kept if no shorter one is found.
void GenerateGetterSetterOperation::namesAt(const CppRefactoringFilePtr &file,
                                            const InsertionLocation &location,
                                            FullySpecifiedType *type, QString *className) const
{
    const Document::Ptr doc = file->cppDocument();
    if (!doc)
        return;
    Scope *scope = doc->scopeAt(int(location.line()), int(location.column()));
    const LookupContext targetContext(doc, snapshot());
    ClassOrNamespace *target = scope ? targetContext.lookupType(scope) : nullptr;
    if (!target)
        target = targetContext.globalBinding();

    // Names in the type are resolved from the member's scope and rewritten as briefly as the
    // target scope allows. A type Item nested in Foo must become "Foo::Item" in a return type
    // outside the class, because the return type comes before the qualifier that opens the class's
    // scope.
    SubstitutionContext env;
    env.setContext(context());
    env.switchScope(m_symbol->enclosingScope());
    UseMinimalNames useMinimalNames(target);
    env.enter(&useMinimalNames);
    Control *control = context().bindings()->control().data();
    *type = rewriteType(*type, &env, control);
    // For a class Foo in namespace N this gives "Foo" at a place inside N and "N::Foo" at file
    // level.
    if (const Name *name = LookupContext::shortestName(m_classSpecifier->symbol, target, control))
        *className = Overview().prettyName(name);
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

    const bool behindClass = definitionsFitBehindClass(m_classSpecifier);
    QString classString;
    if (behindClass) {
        const Identifier *classId = m_classSpecifier->name->name->identifier();
        ORB_ASSERT(classId, return);
        classString = QString::fromUtf8(classId->chars(), int(classId->size()));
    }

    const QString declFileName = currentFile->fileName();
    const QString implFileName = CppTools::Internal::CppToolsPlugin::correspondingHeaderOrSource(declFileName);
    // A source that does not include the header would not see the class.
    const bool sameFile = !behindClass || !isHeaderFile(declFileName) || implFileName.isEmpty()
            || !QFileInfo::exists(implFileName)
            || !sourceIncludes(snapshot(), implFileName, declFileName);

    const InsertionPointLocator locator(refactoring);
    const InsertionLocation declLocation = locator.methodDeclarationInClass(
                declFileName, m_classSpecifier->symbol, InsertionPointLocator::Public);
    ORB_ASSERT(declLocation.isValid(), return);

    FullySpecifiedType parameterType = type;
    // A reference member takes its own reference type: a reference to it
    // would not compile.
    if (!(type->isIntegerType() || type->isFloatType() || type->isPointerType()
          || type->isEnumType() || type->isReferenceType())) {
        // Other types are passed by const reference: a QString member with the base name "name"
        // gives "const QString &name", while an int gives plain "int count".
        Control *control = context().bindings()->control().data();
        FullySpecifiedType constType = type;
        constType.setConst(true);
        parameterType = control->referenceType(constType, false);
    }
    // If the parameter had the member's own name, the setter's body would read "count = count" and
    // assign the parameter to itself. A keyword cannot name a parameter either, so both cases use
    // "value".
    const QString parameterName = m_baseName != m_variableString && !m_baseNameIsKeyword
            ? m_baseName : QStringLiteral("value");
    const QString parameter = printer.prettyType(parameterType, parameterName);

    const bool isStatic = m_symbol->isStatic();
    FullySpecifiedType getterType = type;
    getterType.setConst(false);
    // The member names an lvalue, which an rvalue reference cannot return.
    if (const ReferenceType *reference = type->asReferenceType()) {
        // For a member "Foo &&m_foo" the getter returns "Foo &".
        if (reference->isRvalueReference()) {
            Control *control = context().bindings()->control().data();
            getterType = control->referenceType(reference->elementType(), false);
        }
    }

    const bool wantGetter = m_kind == GetterSetterKind || m_kind == GetterKind;
    const bool wantSetter = (m_kind == GetterSetterKind || m_kind == SetterKind)
            && !type.isConst();

    // "static" is written only in the class, as the language does not allow it on a member's
    // definition outside. "const" belongs to the signature and is repeated there, but a static
    // function cannot have it.
    const QString staticKeyword = isStatic ? QStringLiteral("static ") : QString();
    const QString constKeyword = isStatic ? QString() : QStringLiteral(" const");
    const QString getterBody = QStringLiteral("\n{\nreturn %1;\n}").arg(m_variableString);
    const QString setterBody = QStringLiteral("\n{\n%1 = %2;\n}")
            .arg(m_variableString, parameterName);

    // For "int m_count" with the base name "count" and definitions behind the class, this yields
    // "int count() const;" and "void setCount(int count);", each on its own line. Otherwise the
    // bodies take the place of the semicolons.
    QString declarations;
    if (wantGetter) {
        declarations += QStringLiteral("%1%2()%3")
                .arg(staticKeyword, printer.prettyType(getterType, m_getterName), constKeyword);
        declarations += behindClass ? QStringLiteral(";\n") : getterBody + QLatin1Char('\n');
    }
    if (wantSetter) {
        declarations += QStringLiteral("%1void %2(%3)").arg(staticKeyword, m_setterName, parameter);
        declarations += behindClass ? QStringLiteral(";\n") : setterBody + QLatin1Char('\n');
    }

    int declPosition = currentFile->position(std::max(1, int(declLocation.line())),
                                             int(declLocation.column()));
    // The location's prefix and suffix belong to the public section found above. When the
    // declarations follow the member instead, both the text and the position are replaced, so the
    // prefix and suffix are not used.
    QString declaration = declLocation.prefix() + declarations + declLocation.suffix();
    // A return or parameter type of the class declared further down is not
    // known yet at the public section: the declarations follow the member.
    if (usesTypeDeclaredFrom(declPosition))
        declaration = declarationsBehindMember(declarations, &declPosition);
    // Positions are offsets in the unedited text. Definitions that go into the same file are added
    // to this set too, so both insertions are applied together and neither is placed by offsets
    // the other has moved.
    Utils::ChangeSet currentChanges;
    currentChanges.insert(declPosition, declaration);

    if (!behindClass) {
        currentFile->setChangeSet(currentChanges);
        currentFile->appendIndentRange(Utils::ChangeSet::Range(declPosition,
                                                               declPosition + declaration.size()));
        currentFile->apply();
        return;
    }

    // Definitions that go to a source file are compiled once and need no "inline"; only those left
    // in a header can.
    const QString inlineKeyword = sameFile && isHeaderFile(declFileName)
            && definitionNeedsInline(m_classSpecifier->symbol)
            ? QStringLiteral("inline ") : QString();
    // The return type and the class are named from the definitions' place.
    const auto definitionsAt = [&](const CppRefactoringFilePtr &file,
                                   const InsertionLocation &location) {
        // Copies are handed to namesAt(), so the type used for the declaration is unchanged and
        // still serves if nothing can be rewritten.
        FullySpecifiedType returnType = getterType;
        QString qualifier = classString;
        namesAt(file, location, &returnType, &qualifier);
        QString definitions;
        if (wantGetter) {
            // The qualified name goes through the type printer because a declarator can wrap
            // around it: a pointer comes out as "int *Foo::data() const".
            definitions += inlineKeyword
                    + printer.prettyType(returnType, qualifier + QLatin1String("::")
                                         + m_getterName)
                    + QLatin1String("()") + constKeyword + getterBody;
        }
        if (wantSetter) {
            if (!definitions.isEmpty())
                definitions += QLatin1String("\n\n");
            // The parameter keeps its spelling from the class: behind "Foo::setCount(" names are
            // looked up in the class again, so its nested types need no qualifier.
            definitions += inlineKeyword + QStringLiteral("void %1::%2(%3)")
                    .arg(qualifier, m_setterName, parameter) + setterBody;
        }
        return location.prefix() + definitions + location.suffix();
    };

    if (sameFile) {
        const InsertionLocation defLocation = definitionLocationFor(m_symbol, false, refactoring,
                                                                    declFileName);
        ORB_ASSERT(defLocation.isValid(), return);
        const int defPosition = currentFile->position(int(defLocation.line()),
                                                      int(defLocation.column()));
        currentChanges.insert(defPosition, definitionsAt(currentFile, defLocation));
    } else {
        const CppRefactoringChanges implRefactoring(snapshot());
        const CppRefactoringFilePtr implFile = implRefactoring.file(implFileName);
        const InsertionLocation defLocation = definitionLocationFor(m_symbol, false,
                                                                    implRefactoring, implFileName);
        ORB_ASSERT(defLocation.isValid(), return);
        const int defPosition = implFile->position(int(defLocation.line()),
                                                   int(defLocation.column()));
        // The text is made against the source file's own scopes, so a class in a namespace is
        // qualified there only as far as that place requires.
        const QString text = definitionsAt(implFile, defLocation);
        Utils::ChangeSet implChanges;
        implChanges.insert(defPosition, text);
        implFile->setChangeSet(implChanges);
        implFile->appendIndentRange(Utils::ChangeSet::Range(defPosition,
                                                            defPosition + text.size()));
        // The declarations only follow definitions that were written.
        if (!implFile->apply())
            return;
    }

    // Reached once the source file has been written, or directly when everything goes into this
    // file; in that case this one step writes declarations and definitions.
    currentFile->setChangeSet(currentChanges);
    currentFile->appendIndentRange(Utils::ChangeSet::Range(declPosition,
                                                           declPosition + declaration.size()));
    currentFile->apply();
}

} // anonymous namespace

void GenerateGetterSetter::match(const CppQuickFixInterface &interface, TextEditor::QuickFixOperations &result)
{
    // Owned by hand until it is wrapped in a shared pointer below, hence the explicit delete when
    // there is nothing to offer.
    auto op = new GenerateGetterSetterOperation(interface);
    const GenerateGetterSetterOperation::OperationKind kind = op->kind();
    if (kind == GenerateGetterSetterOperation::InvalidKind) {
        delete op;
        return;
    }
    result << TextEditor::QuickFixOperation::Ptr(op);
    // With both functions missing, the user can also choose just one. The narrower operations copy
    // from the first, which the result list keeps alive. For the other kinds the single offer is
    // enough.
    if (kind == GenerateGetterSetterOperation::GetterSetterKind) {
        result << TextEditor::QuickFixOperation::Ptr(new GenerateGetterSetterOperation(
                    interface, *op, GenerateGetterSetterOperation::GetterKind));
        result << TextEditor::QuickFixOperation::Ptr(new GenerateGetterSetterOperation(
                    interface, *op, GenerateGetterSetterOperation::SetterKind));
    }
}

} // namespace CppEditor::Internal
