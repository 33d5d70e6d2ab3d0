/*
 * Finds where the text of a new member declaration or function definition goes, and which line
 * breaks or access label must surround it; the documents are only read. For a declaration, the
 * class body is cut into access ranges and the best one gives the token to insert before. For a
 * definition, the definitions of neighbouring members are tried first, then the end of the
 * matching namespace or of the file. The syntax tree walkers keep their search state in members
 * and hand out the result after the walk. Token indexes are turned into lines and columns at the
 * end, and a default InsertionLocation stands for "not found".
 */
#include "insertionpointlocator.h"

#include "cpptoolsplugin.h"
#include "projectpart.h"
#include "symbolfinder.h"

#include <cplusplus/ast.h>
#include <cplusplus/astvisitor.h>
#include <cplusplus/literals.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/symbols.h>
#include <cplusplus/translationunit.h>
#include <utils/orbassert.h>

#include <QTextDocument>

using namespace CPlusPlus;

namespace CppTools {

static const char assertSource[] = "cpptools/insertionpointlocator";

InsertionLocation::InsertionLocation(const QString &fileName, const QString &prefix,
                                     const QString &suffix, unsigned line, unsigned column)
    : m_fileName(fileName)
    , m_prefix(prefix)
    , m_suffix(suffix)
    , m_line(line)
    , m_column(column)
{
}

namespace {

// The rank that decides where a new section of a kind goes.
int ordering(InsertionPointLocator::AccessSpec xsSpec)
{
    switch (xsSpec) {
    case InsertionPointLocator::Public: return 0;
    case InsertionPointLocator::PublicSlot: return 1;
    case InsertionPointLocator::Signals: return 2;
    case InsertionPointLocator::Protected: return 3;
    case InsertionPointLocator::ProtectedSlot: return 4;
    case InsertionPointLocator::PrivateSlot: return 5;
    case InsertionPointLocator::Private: return 6;
    // A requested value that is not listed has no section ranked below it, so findMatch falls
    // through to the end of the default range.
    default: return -1;
    }
}

// A stretch of the class body under one access, in token indexes. It starts at the opening brace
// or at a label, and end is the token that closes it: the next label or the closing brace.
// colonToken stays 0 for the range that starts at the brace.
struct AccessRange
{
    unsigned start = 0;
    unsigned end = 0;
    InsertionPointLocator::AccessSpec xsSpec = InsertionPointLocator::Public;
    unsigned colonToken = 0;

    // Nothing between the label (or the opening brace) and the range's end.
    bool isEmpty() const
    {
        // A label can span several tokens, as in "public slots:", so counting starts after its
        // colon. With the brace at token 10 and the first label at 11, 1 + 10 equals end and the
        // range is empty.
        const unsigned contentStart = 1 + (colonToken ? colonToken : start);
        return contentStart == end;
    }
};

// The new text goes directly before beforeToken; the flags say what has to be wrapped around it.
struct Match
{
    unsigned beforeToken = 0;
    bool needsLeadingEmptyLine = false;
    bool needsPrefix = false;
    bool needsSuffix = false;
};

// Tries three places in turn: the last labelled range with the same access, the last labelled
// range that ranks lower, and the end of the default range. It fails only for an empty list.
bool findMatch(const QList<AccessRange> &ranges, InsertionPointLocator::AccessSpec xsSpec,
               Match *match)
{
    if (ranges.isEmpty()) {
        Utils::writeAssertLocation("!ranges.isEmpty()", assertSource, __LINE__);
        return false;
    }
    const int lastIndex = ranges.size() - 1;

    // The first range is the class's default access: it never counts as an
    // exact match, so a new declaration there always gets its label.
    for (int i = lastIndex; i > 0; --i) {
        if (ranges.at(i).xsSpec == xsSpec) {
            match->beforeToken = ranges.at(i).end;
            // The last range ends at the closing brace and needs no gap; any other is followed by
            // a label, which gets a blank line before it.
            match->needsSuffix = i != lastIndex;
            return true;
        }
    }
    // For Protected (3) in a class with "public:" and then "private:", the private range (6) is
    // passed over and the public one (0) taken, so the new section lands between the two.
    for (int i = lastIndex; i > 0; --i) {
        if (ordering(ranges.at(i).xsSpec) < ordering(xsSpec)) {
            match->beforeToken = ranges.at(i).end;
            match->needsPrefix = true;
            match->needsSuffix = i != lastIndex;
            return true;
        }
    }
    // Here no labelled range ranks lower, so the new section comes before the first label, or
    // before the closing brace if there is none.
    match->beforeToken = ranges.first().end;
    match->needsLeadingEmptyLine = !ranges.first().isEmpty();
    match->needsPrefix = true;
    match->needsSuffix = ranges.size() > 1;
    return true;
}

// Gives the access that holds after a label. A label made of the slots keyword alone keeps the
// access of the range before it and adds the slot bit, which is why previous is needed; an
// unexpected token falls back to the class's default.
InsertionPointLocator::AccessSpec accessSpecOf(int tokenKind, bool hasSlots,
                                               InsertionPointLocator::AccessSpec previous,
                                               InsertionPointLocator::AccessSpec initial)
{
    using L = InsertionPointLocator;
    switch (tokenKind) {
    case T_PRIVATE: return hasSlots ? L::PrivateSlot : L::Private;
    case T_PROTECTED: return hasSlots ? L::ProtectedSlot : L::Protected;
    case T_PUBLIC: return hasSlots ? L::PublicSlot : L::Public;
    case T_Q_SIGNALS: return L::Signals;
    case T_Q_SLOTS: return L::AccessSpec(previous | L::SlotBit);
    default: return initial;
    }
}

// Walks the document for the requested class and turns its best access range into a location.
// Where a class is not the one asked for, the walk goes on inside it, so nested classes are found
// too.
class FindInClass : public ASTVisitor
{
public:
    FindInClass(const Document::Ptr &doc, const Class *clazz,
                InsertionPointLocator::AccessSpec xsSpec)
        : ASTVisitor(doc->translationUnit())
        , m_doc(doc)
        , m_clazz(clazz)
        , m_xsSpec(xsSpec)
    {
    }

    InsertionLocation operator()()
    {
        if (AST *ast = translationUnit()->ast())
            accept(ast->asTranslationUnit());
        return m_result;
    }

protected:
    bool visit(ClassSpecifierAST *ast) override
    {
        // Token index 0 means the token is absent. Without both braces the ranges have no bounds,
        // but classes nested inside may still be complete.
        if (!ast->open_brace_token || !ast->close_brace_token)
            return true;
        if (!ast->symbol || !isRequestedClass(ast->symbol))
            return true;

        const QList<AccessRange> ranges = collectAccessRanges(ast);
        Match match;
        if (findMatch(ranges, m_xsSpec, &match)) {
            int line = 0;
            int column = 0;
            // The start of the token is used, so the new text pushes the label or closing brace
            // behind it.
            getTokenStartPosition(match.beforeToken, &line, &column);
            QString prefix;
            if (match.needsLeadingEmptyLine)
                prefix += QLatin1Char('\n');
            if (match.needsPrefix)
                prefix += InsertionPointLocator::accessSpecToString(m_xsSpec) + QLatin1String(":\n");
            const QString suffix = match.needsSuffix ? QString(QLatin1Char('\n')) : QString();
            m_result = InsertionLocation(m_doc->fileName(), prefix, suffix, unsigned(line),
                                         unsigned(column));
        }
        return false;
    }

private:
    // The class asked for may come from another parse of the file, so its
    // symbol is compared by name; classes of the same name in other scopes
    // are not it.
    bool isRequestedClass(Class *klass) const
    {
        if (klass == m_clazz)
            return true;
        // A cheap test of the class's own name first; the qualified names are built only when it
        // passes. A::X and B::X get through here and are told apart by the loop below.
        if (!klass->match(m_clazz))
            return false;
        const QList<const Name *> names = LookupContext::fullyQualifiedName(klass);
        const QList<const Name *> requested
            = LookupContext::fullyQualifiedName(const_cast<Class *>(m_clazz));
        if (names.size() != requested.size())
            return false;
        for (int i = 0; i < names.size(); ++i) {
            // Equal pointers, two nulls among them, need no further comparison, and the null test
            // keeps match from being called on a missing name.
            if (names.at(i) != requested.at(i)
                && (!names.at(i) || !names.at(i)->match(requested.at(i)))) {
                return false;
            }
        }
        return true;
    }

    // The ranges adjoin: each ends at the token where the next one starts, and the last ends at
    // the closing brace. The list is never empty, as findMatch requires.
    QList<AccessRange> collectAccessRanges(ClassSpecifierAST *ast) const
    {
        // Members before the first label are private in a class and public in a struct or union.
        const InsertionPointLocator::AccessSpec initialXs
            = tokenKind(ast->class_key_token) == T_CLASS ? InsertionPointLocator::Private
                                                         : InsertionPointLocator::Public;
        QList<AccessRange> ranges;
        ranges.append({ast->open_brace_token, ast->close_brace_token, initialXs, 0});

        for (DeclarationListAST *it = ast->member_specifier_list; it; it = it->next) {
            AccessDeclarationAST *xsDecl = it->value ? it->value->asAccessDeclaration() : nullptr;
            if (!xsDecl)
                continue;
            const unsigned xsToken = xsDecl->access_specifier_token;
            const InsertionPointLocator::AccessSpec newXs
                = accessSpecOf(tokenKind(xsToken), xsDecl->slots_token != 0,
                               ranges.last().xsSpec, initialXs);
            // A repeated label extends the current range, so "public: f(); public: g();" makes
            // one. The first label opens a range even when it repeats the default access, because
            // findMatch never takes the first range as an exact match.
            if (newXs != ranges.last().xsSpec || ranges.size() == 1) {
                ranges.last().end = xsToken;
                ranges.append({xsToken, ast->close_brace_token, newXs, xsDecl->colon_token});
            }
        }
        ranges.last().end = ast->close_brace_token;
        return ranges;
    }

    Document::Ptr m_doc;
    const Class *m_clazz;
    InsertionPointLocator::AccessSpec m_xsSpec;
    InsertionLocation m_result;
};

// The value of the highest key offered so far; the first offer always wins.
template <typename Key, typename Value>
class HighestValue
{
public:
    HighestValue() = default;
    HighestValue(const Key &initialKey, const Value &initialValue)
        : m_key(initialKey)
        , m_value(initialValue)
        , m_set(true)
    {
    }

    // Only a strictly higher key replaces the value, so of two offers with equal keys the earlier
    // one stays.
    void maybeSet(const Key &key, const Value &value)
    {
        if (!m_set || key > m_key) {
            m_key = key;
            m_value = value;
            m_set = true;
        }
    }

    const Value &get() const
    {
        // The value returned after this message is the value-initialized one.
        if (!m_set)
            Utils::writeAssertLocation("_set", assertSource, __LINE__);
        return m_value;
    }

private:
    Key m_key{};
    Value m_value{};
    bool m_set = false;
};

// The end of the deepest namespace that matches the declaration's leading
// namespaces, else the end of the file.
class FindMethodDefinitionInsertPoint : protected ASTVisitor
{
public:
    explicit FindMethodDefinitionInsertPoint(TranslationUnit *translationUnit)
        : ASTVisitor(translationUnit)
    {
    }

    // Leaves line and column untouched when there is no syntax tree; methodDefinition starts them
    // at 0 and recognizes that case by it.
    void operator()(Symbol *decl, int *line, int *column)
    {
        AST *root = translationUnit()->ast();
        if (!root)
            return;
        const unsigned endOfFile = root->lastToken();
        // The key -1 is below the outermost depth 0, so any matching namespace beats the end of
        // the file.
        m_bestToken = HighestValue<int, unsigned>(-1, endOfFile);

        if (endOfFile >= 2) {
            // For N::M::C::f the names are N, M, C and f. Class and function names may stay in the
            // list, since they are compared with namespaces only. A name that is no plain
            // identifier ends it.
            const QList<const Name *> names = LookupContext::fullyQualifiedName(decl);
            for (const Name *name : names) {
                const Identifier *id = name ? name->asNameId() : nullptr;
                if (!id)
                    break;
                m_namespaceNames.append(id);
            }
            m_currentDepth = 0;
            accept(root);
        }

        const unsigned best = m_bestToken.get();
        // The end of file token is a place to insert before; a token inside a namespace is one to
        // insert after.
        if (best == endOfFile)
            getTokenStartPosition(best, line, column);
        else
            getTokenEndPosition(best, line, column);
    }

protected:
    bool preVisit(AST *ast) override
    {
        // Function and class bodies cannot hold a namespace, so the walk passes only through the
        // nodes that lead to one.
        return ast->asNamespace() || ast->asTranslationUnit() || ast->asLinkageBody();
    }

    bool visit(NamespaceAST *ast) override
    {
        if (m_currentDepth >= m_namespaceNames.size())
            return false;
        const Identifier *name = ast->identifier_token ? identifier(ast->identifier_token)
                                                       : nullptr;
        // An unnamed namespace never matches. When a namespace is opened twice, the first block
        // wins at equal depth, unless the second holds a deeper match.
        if (!name || !name->equalTo(m_namespaceNames.at(m_currentDepth)))
            return false;

        // The last token inside the body, or its opening brace when it is empty.
        m_bestToken.maybeSet(m_currentDepth, ast->lastToken() - 2);

        ++m_currentDepth;
        // The body is walked by hand so that the depth is raised for it alone; returning false
        // then keeps it from being walked a second time.
        accept(ast->linkage_body);
        --m_currentDepth;
        return false;
    }

private:
    HighestValue<int, unsigned> m_bestToken;
    QList<const Identifier *> m_namespaceNames;
    int m_currentDepth = 0;
};

// The outermost function definition whose range holds the position, with
// the template headers written before it: code put before the definition
// must not separate it from them.
class FindFunctionDefinition : protected ASTVisitor
{
public:
    explicit FindFunctionDefinition(TranslationUnit *translationUnit)
        : ASTVisitor(translationUnit)
    {
    }

    DeclarationAST *operator()(int line, int column)
    {
        m_result = nullptr;
        m_line = line;
        m_column = column;
        accept(translationUnit()->ast());
        return m_result;
    }

protected:
    bool preVisit(AST *ast) override
    {
        // Once a definition is found, the remaining nodes are cut off here, so later siblings
        // cannot replace it.
        if (m_result)
            return false;
        int line = 0;
        int column = 0;
        getTokenStartPosition(ast->firstToken(), &line, &column);
        if (line > m_line || (line == m_line && column > m_column))
            return false;
        // lastToken() is one past the node's end, hence the - 1. Both ends count as inside the
        // range.
        getTokenEndPosition(ast->lastToken() - 1, &line, &column);
        if (line < m_line || (line == m_line && column < m_column))
            return false;
        return true;
    }

    bool visit(TemplateDeclarationAST *ast) override
    {
        DeclarationAST *declaration = ast->declaration;
        // Member templates of class templates carry several headers, as in "template<class T>
        // template<class U> void A<T>::f(U) {}". The loop looks through them to the function,
        // while the result stays the outermost header.
        while (declaration && declaration->asTemplateDeclaration())
            declaration = declaration->asTemplateDeclaration()->declaration;
        // Other templates, such as a class template, are entered, as the function may be defined
        // inside them.
        if (!declaration || !declaration->asFunctionDefinition())
            return true;
        m_result = ast;
        return false;
    }

    bool visit(FunctionDefinitionAST *ast) override
    {
        m_result = ast;
        return false;
    }

private:
    DeclarationAST *m_result = nullptr;
    int m_line = 0;
    int m_column = 0;
};

// A member that has a definition somewhere: a function that is not pure.
Declaration *isNonVirtualFunctionDeclaration(Symbol *s)
{
    Declaration *declaration = s ? s->asDeclaration() : nullptr;
    if (!declaration)
        return nullptr;
    Function *type = declaration->type()->asFunctionType();
    // Data members have no function type and drop out here. A virtual function with a body of its
    // own passes.
    if (!type || type->isPureVirtual())
        return nullptr;
    return declaration;
}

// Keeps definitions in the order of their declarations. The nearest earlier member with a
// definition is preferred and the new text goes after it; otherwise the nearest later one is taken
// and the text goes before it. For members a, f, b, a new f follows a's definition, or precedes
// b's if a has none.
InsertionLocation nextToSurroundingDefinitions(Symbol *declaration,
                                               const CppRefactoringChanges &changes,
                                               const QString &destinationFile)
{
    InsertionLocation noResult;
    Class *klass = declaration->enclosingClass();
    if (!klass)
        return noResult;

    int declIndex = -1;
    // Members are compared by address, so the declaration must be the very symbol its enclosing
    // class holds.
    for (int i = 0; i < klass->memberCount(); ++i) {
        if (klass->memberAt(i) == declaration) {
            declIndex = i;
            break;
        }
    }
    if (declIndex == -1)
        return noResult;

    SymbolFinder symbolFinder;
    const auto fileOf = [](const Symbol *s) { return QString::fromUtf8(s->fileName()); };
    // The definition of a member in the destination, when it has one there.
    const auto definitionOf = [&](Symbol *member) -> Function * {
        Declaration *surrounding = isNonVirtualFunctionDeclaration(member);
        if (!surrounding)
            return nullptr;
        Function *definition = symbolFinder.findMatchingDefinition(surrounding,
                                                                   changes.snapshot());
        // An empty destinationFile accepts a definition in any file. One in another file counts as
        // none, and the search moves on to the next member.
        if (definition && (destinationFile.isEmpty() || fileOf(definition) == destinationFile))
            return definition;
        return nullptr;
    };

    Function *definitionFunction = nullptr;
    QString prefix;
    QString suffix;
    // Generated members come from macros: following them would place the
    // definition next to expanded code.
    for (int i = declIndex - 1; i >= 0 && !definitionFunction; --i) {
        Symbol *member = klass->memberAt(i);
        if (!member->isGenerated())
            definitionFunction = definitionOf(member);
    }
    if (definitionFunction) {
        prefix = QLatin1String("\n\n");
    } else {
        for (int i = declIndex + 1; i < klass->memberCount() && !definitionFunction; ++i)
            definitionFunction = definitionOf(klass->memberAt(i));
        suffix = QLatin1String("\n\n");
    }
    if (!definitionFunction)
        return noResult;

    const QString definitionFile = fileOf(definitionFunction);
    int line = 0;
    int column = 0;
    // From here on an empty suffix stands for "after an earlier member" and a filled one for
    // "before a later member".
    if (suffix.isEmpty()) {
        const Document::Ptr targetDoc = changes.snapshot().document(definitionFile);
        if (!targetDoc)
            return noResult;
        // The end offset of the function is enough to insert after it, so the snapshot's document
        // will do.
        targetDoc->translationUnit()->getPosition(definitionFunction->endOffset(), &line,
                                                  &column);
    } else {
        const CppRefactoringFilePtr targetFile = changes.file(definitionFile);
        if (!targetFile->isValid())
            return noResult;
        const Document::Ptr targetDoc = targetFile->cppDocument();
        FindFunctionDefinition finder(targetDoc->translationUnit());
        // Inserting before a definition needs its first token, ahead of the return type and
        // template headers. The symbol's position lies further in, so the syntax tree is searched
        // for the definition around it.
        DeclarationAST *functionDefinition
            = finder(int(definitionFunction->line()), int(definitionFunction->column()));
        if (!functionDefinition)
            return noResult;
        targetDoc->translationUnit()->getTokenStartPosition(functionDefinition->firstToken(),
                                                            &line, &column);
    }
    return InsertionLocation(definitionFile, prefix, suffix, unsigned(line), unsigned(column));
}

} // anonymous namespace

InsertionPointLocator::InsertionPointLocator(const CppRefactoringChanges &refactoringChanges)
    : m_refactoringChanges(refactoringChanges)
{
}

// The text comes without the colon; FindInClass adds that along with the line break.
QString InsertionPointLocator::accessSpecToString(AccessSpec xsSpec)
{
    switch (xsSpec) {
    case Signals: return QLatin1String("signals");
    case Protected: return QLatin1String("protected");
    case Private: return QLatin1String("private");
    case PublicSlot: return QLatin1String("public slots");
    case ProtectedSlot: return QLatin1String("protected slots");
    case PrivateSlot: return QLatin1String("private slots");
    default: return QLatin1String("public");
    }
}

InsertionLocation InsertionPointLocator::methodDeclarationInClass(const QString &fileName,
                                                                  const Class *clazz,
                                                                  AccessSpec xsSpec) const
{
    const CppRefactoringFilePtr file = m_refactoringChanges.file(fileName);
    // A file without a parsed document gives the same default location as a class that is not
    // found in it.
    const Document::Ptr doc = file->cppDocument();
    if (!doc)
        return InsertionLocation();
    FindInClass find(doc, clazz, xsSpec);
    return find();
}

// Returns at most one location. The list is empty when there is no declaration, when a definition
// already exists and useSymbolFinder is set, or when the target file has no parsed document.
QList<InsertionLocation> InsertionPointLocator::methodDefinition(Symbol *declaration,
                                                                 bool useSymbolFinder,
                                                                 const QString &destinationFile) const
{
    QList<InsertionLocation> result;
    if (!declaration)
        return result;

    if (useSymbolFinder) {
        SymbolFinder symbolFinder;
        if (symbolFinder.findMatchingDefinition(declaration, m_refactoringChanges.snapshot(),
                                                true)) {
            return result;
        }
    }

    const InsertionLocation location = nextToSurroundingDefinitions(declaration,
                                                                    m_refactoringChanges,
                                                                    destinationFile);
    if (location.isValid()) {
        result += location;
        return result;
    }

    const QString declFileName = QString::fromUtf8(declaration->fileName());
    QString target = declFileName;
    // A declaration in a source file gets its definition in that same file. One in a header goes
    // to the corresponding source, or stays in the header when there is none.
    if (!ProjectFile::isSource(ProjectFile::classify(declFileName))) {
        const QString candidate = Internal::CppToolsPlugin::correspondingHeaderOrSource(
            declFileName);
        if (!candidate.isEmpty())
            target = candidate;
    }

    const CppRefactoringFilePtr targetFile = m_refactoringChanges.file(target);
    const Document::Ptr doc = targetFile->cppDocument();
    if (!doc)
        return result;

    int line = 0;
    int column = 0;
    FindMethodDefinitionInsertPoint finder(doc->translationUnit());
    finder(declaration, &line, &column);

    // Lines count from 1, so 0 means the finder set nothing; the definition then goes to the top
    // of the file.
    if (line == 0) {
        result += InsertionLocation(target, QLatin1String("\n"), QLatin1String("\n"), 1, 1);
        return result;
    }
    if (column == 0) {
        Utils::writeAssertLocation("column", assertSource, __LINE__);
        return result;
    }

    const QChar paragraphSeparator(QChar::ParagraphSeparator);
    int pos = targetFile->position(line, column);
    QString prefix = QLatin1String("\n\n");
    // QTextDocument counts a closing paragraph separator, so a text of 10 characters has a
    // characterCount() of 11 and ends at position 10. After a final line break, one more is enough
    // for a blank line.
    if (pos == targetFile->document()->characterCount() - 1
        && targetFile->charAt(pos) == paragraphSeparator) {
        prefix = QLatin1String("\n");
    }

    // Only pos moves past the blanks, to see what follows; the insertion stays at line and column.
    while (targetFile->charAt(pos) == QLatin1Char(' ')
           || targetFile->charAt(pos) == QLatin1Char('\t')) {
        ++pos;
    }
    QString suffix;
    // Code on the same line needs a line break and a blank line. If the line ends here, one break
    // makes the blank line before the next, as before a namespace's closing brace; if the next
    // line is already empty, nothing is added.
    if (targetFile->charAt(pos) != paragraphSeparator)
        suffix = QLatin1String("\n\n");
    else if (targetFile->charAt(pos + 1) != paragraphSeparator)
        suffix = QLatin1String("\n");

    result += InsertionLocation(target, prefix, suffix, unsigned(line), unsigned(column));
    return result;
}

} // namespace CppTools
