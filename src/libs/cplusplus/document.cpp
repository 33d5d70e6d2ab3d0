/*
 * Holds one source file through its stages: source, tokens, AST and symbols, along with the
 * includes, macros and macro uses recorded for it. The macro uses must be recorded before
 * tokenizing, because their lines are handed to the translation unit at that point. parse() then
 * makes the AST and check(), which parses first if needed, binds it into the global namespace. The
 * queries for symbols, scopes and functions read that namespace and find nothing before check().
 * dropSourceAndAst() can later free the source and the AST while the symbols stay.
 */
#include "document.h"

#include "ast.h"
#include "bind.h"
#include "control.h"
#include "cppassert.h"
#include "diagnosticclient.h"
#include "literals.h"
#include "names.h"
#include "overview.h"
#include "symbols.h"
#include "translationunit.h"

#include <QSet>

#include <algorithm>

namespace CPlusPlus {

// Keeps a document's own messages, at most nine errors of them.
class DocumentDiagnosticClient : public DiagnosticClient
{
public:
    enum { MaxErrorCount = 9 };

    DocumentDiagnosticClient(Document *document, QList<Document::DiagnosticMessage> *messages)
        : m_document(document), m_messages(messages)
    {}

    void report(int level, const StringLiteral *fileName, unsigned line, unsigned column,
                const char *format, va_list ap) override
    {
        // The count comes before the file test, so errors of other files use up the limit too;
        // warnings and fatal messages are neither counted nor cut off.
        if (level == Error && ++m_errorCount > MaxErrorCount)
            return;
        // A null file name reads as an empty one and so matches only a document whose own name is
        // empty.
        const QString name = fileName
                ? QString::fromUtf8(fileName->chars(), int(fileName->size())) : QString();
        if (name != m_document->fileName())
            return;
        const int messageLevel = level == Warning ? Document::DiagnosticMessage::Warning
                : level == Fatal ? Document::DiagnosticMessage::Fatal
                                 : Document::DiagnosticMessage::Error;
        m_messages->append(Document::DiagnosticMessage(messageLevel, m_document->fileName(), line,
                                                       column, QString::vasprintf(format, ap)));
    }

private:
    // Both pointers lead into the document that owns this client, so neither is deleted here.
    Document *m_document;
    QList<Document::DiagnosticMessage> *m_messages;
    int m_errorCount = 0;
};

// Bytes and UTF-16 units are counted apart: the name né at byte 10 and unit 8 ends at byte 13 but
// at unit 10.
Document::UndefinedMacroUse::UndefinedMacroUse(const QByteArray &name, unsigned bytesBegin,
                                               unsigned utf16Begin)
    : Block(bytesBegin, bytesBegin + unsigned(name.size()), utf16Begin,
            utf16Begin + unsigned(QString::fromUtf8(name).size())),
      m_name(name)
{}

Document::Document(const QString &fileName)
    : m_fileName(fileName)
    , m_control(new Control)
{
    m_diagnosticClient = new DocumentDiagnosticClient(this, &m_diagnosticMessages);
    m_control->setDiagnosticClient(m_diagnosticClient);
    const QByteArray name = fileName.toUtf8();
    // The file name literal is made in the control, which the destructor keeps until the unit is
    // gone.
    const StringLiteral *fileId = m_control->stringLiteral(name.constData(), quint32(name.size()));
    m_translationUnit = new TranslationUnit(m_control, fileId);
    LanguageFeatures all;
    // Every feature bit is on until setLanguageFeatures() says otherwise.
    all.flags = 0xffffffff;
    m_translationUnit->setLanguageFeatures(all);
}

Document::~Document()
{
    // The order matters: the unit goes before the control it was built on, and the control lets go
    // of the client before the client is deleted.
    delete m_translationUnit;
    m_translationUnit = nullptr;
    m_control->setDiagnosticClient(nullptr);
    delete m_diagnosticClient;
    delete m_control;
}

Document::Ptr Document::create(const QString &fileName)
{
    return Ptr(new Document(fileName));
}

void Document::setUtf8Source(const QByteArray &source)
{
    // The unit is given a pointer into this member's buffer, so m_source keeps the bytes alive and
    // must not change without another setSource().
    m_source = source;
    m_translationUnit->setSource(m_source.constData(), std::size_t(m_source.size()));
}

LanguageFeatures Document::languageFeatures() const
{
    if (m_translationUnit)
        return m_translationUnit->languageFeatures();
    LanguageFeatures all;
    all.flags = 0xffffffff;
    return all;
}

void Document::setLanguageFeatures(LanguageFeatures features)
{
    if (m_translationUnit)
        m_translationUnit->setLanguageFeatures(features);
}

void Document::recordInclude(const Include &include)
{
    // Unresolved includes are kept apart, so includedFiles() never meets an empty name.
    if (include.resolvedFileName().isEmpty())
        m_unresolvedIncludes.append(include);
    else
        m_resolvedIncludes.append(include);
}

void Document::recordMacro(const Macro &macro)
{
    m_definedMacros.append(macro);
}

void Document::recordMacroUse(const Macro &macro, unsigned bytesOffset, unsigned bytesLength,
                              unsigned utf16Offset, unsigned utf16Length, unsigned beginLine,
                              const QVector<MacroArgumentRange> &arguments)
{
    // Offsets and lengths become begins and ends: offset 10 with length 3 gives 10 to 13. The
    // argument ranges below are converted the same way.
    MacroUse use(macro, bytesOffset, bytesOffset + bytesLength, utf16Offset,
                 utf16Offset + utf16Length, beginLine);
    for (const MacroArgumentRange &argument : arguments) {
        use.addArgument(Block(argument.bytesOffset(),
                              argument.bytesOffset() + argument.bytesLength(),
                              argument.utf16charsOffset(),
                              argument.utf16charsOffset() + argument.utf16charsLength()));
    }
    m_macroUses.append(use);
}

// Takes the use to be exactly as long as the macro's name and derives both lengths from it.
void Document::recordMacroUse(const Macro &macro, unsigned bytesOffset, unsigned utf16Offset,
                              unsigned beginLine, const QVector<MacroArgumentRange> &arguments)
{
    const QByteArray name = macro.name();
    // An ASCII name, as nearly every one is, has a UTF-16 unit per byte.
    const bool ascii = std::all_of(name.cbegin(), name.cend(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    recordMacroUse(macro, bytesOffset, unsigned(name.size()), utf16Offset,
                   unsigned(ascii ? name.size() : QString::fromUtf8(name).size()), beginLine,
                   arguments);
}

void Document::recordUndefinedMacroUse(const QByteArray &name, unsigned bytesOffset,
                                       unsigned utf16Offset)
{
    m_undefinedMacroUses.append(UndefinedMacroUse(name, bytesOffset, utf16Offset));
}

void Document::beginSkippedBlock(unsigned utf16Offset)
{
    // An end of 0 marks the block as still open, which endSkippedBlock() relies on. Only the
    // UTF-16 offset is given, so the byte range stays 0.
    m_skippedBlocks.append(Block(0, 0, utf16Offset, 0));
}

void Document::endSkippedBlock(unsigned utf16Offset)
{
    if (m_skippedBlocks.isEmpty())
        return;
    const Block last = m_skippedBlocks.last();
    // An end whose begin was never recorded (an empty #if) must not stretch
    // the previous block over the active lines between them.
    if (last.utf16End() != 0)
        return;
    // A block begun at 20 and ended at 50 becomes 20 to 50; ended at 10 it would run backwards and
    // is dropped instead.
    if (utf16Offset < last.utf16Begin())
        m_skippedBlocks.removeLast();
    else
        m_skippedBlocks.last() = Block(0, 0, last.utf16Begin(), utf16Offset);
}

QStringList Document::includedFiles() const
{
    QStringList files;
    QSet<QString> seen;
    for (const Include &include : m_resolvedIncludes) {
        const QString name = include.resolvedFileName();
        // The set finds repeats while the list keeps the order of first inclusion, so a file
        // included twice is listed once.
        if (!seen.contains(name)) {
            seen.insert(name);
            files.append(name);
        }
    }
    return files;
}

// The tokens that an expansion makes are put on the line of the macro's use.
static void passMacroUseLines(const QList<Document::MacroUse> &uses, TranslationUnit *unit)
{
    // The lines are needed while the tokens are made; once the unit is tokenized they would come
    // too late.
    if (unit->isTokenized() || uses.isEmpty())
        return;
    std::unordered_map<unsigned, unsigned> lines;
    lines.reserve(std::size_t(uses.size()));
    // Of two uses at the same byte offset the first keeps its line, as emplace() does not
    // overwrite.
    for (const Document::MacroUse &use : uses)
        lines.emplace(use.bytesBegin(), use.beginLine());
    unit->setMacroUseLines(std::move(lines));
}

void Document::tokenize()
{
    passMacroUseLines(m_macroUses, m_translationUnit);
    // Asked before the unit tokenizes, so that the tokens are marked once, right after they are
    // made, and not again on a repeated call.
    const bool fresh = !m_translationUnit->isTokenized();
    m_translationUnit->tokenize();
    if (fresh && m_carriesOtherFiles)
        markOtherFilesTokens();
}

// Gives each token that starts in another file the flags of a token made by a macro expansion, so
// that code which tells expanded tokens from written ones does not take it for this document's own
// text. The files are compared by the pointers of their name literals, not by spelling.
void Document::markOtherFilesTokens()
{
    const StringLiteral *own = m_translationUnit->fileId();
    for (unsigned i = 1, count = m_translationUnit->tokenCount(); i < count; ++i) {
        const StringLiteral *file = nullptr;
        m_translationUnit->getTokenStartPosition(i, nullptr, nullptr, &file);
        if (file == own)
            continue;
        // The unit keeps its tokens in plain storage; only the flags change.
        Token &token = const_cast<Token &>(m_translationUnit->tokenAt(i));
        token.fromExpansion = 1;
        token.generatedByExpansion = 1;
    }
}

bool Document::isTokenized() const
{
    return m_translationUnit->isTokenized();
}

bool Document::parse(ParseKind kind)
{
    // The whole unit is the target for any kind not listed below.
    TranslationUnit::ParseTarget target = TranslationUnit::WholeUnit;
    switch (kind) {
    case ParseDeclaration: target = TranslationUnit::OneDeclaration; break;
    case ParseExpression: target = TranslationUnit::OneExpression; break;
    case ParseDeclarator: target = TranslationUnit::OneDeclarator; break;
    case ParseStatement: target = TranslationUnit::OneStatement; break;
    default: break;
    }
    // Only Document::tokenize() marks the tokens of other files, so it has to run before the
    // unit's parse reads them.
    if (m_carriesOtherFiles && !isTokenized())
        tokenize();
    // Does nothing if the unit already has its tokens; otherwise the lines must be handed over
    // before the parse.
    passMacroUseLines(m_macroUses, m_translationUnit);
    return m_translationUnit->parse(target);
}

bool Document::isParsed() const
{
    return m_translationUnit->isParsed();
}

void Document::check(CheckMode mode)
{
    // The global namespace doubles as the sign that check() has run. A second call would bind the
    // same AST again into a new namespace, so it only logs a soft assertion and returns.
    if (m_globalNamespace) {
        writeSoftAssertion("!_globalNamespace", __FILE__, __LINE__);
        return;
    }
    m_checkMode = mode;
    if (!isParsed())
        parse();

    // Made before the AST is looked at, so even a parse that yields none leaves an empty namespace
    // for the queries, and a later check() is refused.
    m_globalNamespace = m_control->newNamespace(0, nullptr);
    Bind semantic(m_translationUnit);
    semantic.setBodiesSkipped(mode == CheckWithoutBodies);
    AST *ast = m_translationUnit->ast();
    if (!ast)
        return;
    // The tests go from the widest kind to the narrowest.
    if (TranslationUnitAST *unit = ast->asTranslationUnit())
        semantic.bindTranslationUnit(unit, m_globalNamespace);
    else if (StatementAST *statement = ast->asStatement())
        semantic.bindInScope(statement, m_globalNamespace);
    else if (ExpressionAST *expression = ast->asExpression())
        semantic.bindExpressionInScope(expression, m_globalNamespace);
    else if (DeclarationAST *declaration = ast->asDeclaration())
        semantic.bindInScope(declaration, m_globalNamespace);
}

void Document::dropSourceAndAst()
{
    // Each call gives up one hold, and deref() answers false when none is left: from 2 the call
    // leaves 1 and keeps everything, the next leaves 0 and frees. The global namespace is not
    // touched.
    if (!m_keepCount.deref()) {
        m_source.clear();
        // Clearing the source gives up the buffer the unit was pointed at, so the unit gets the
        // empty one at once.
        m_translationUnit->setSource(m_source.constData(), 0);
        m_translationUnit->releaseAst();
        m_control->squeeze();
    }
}

int Document::globalSymbolCount() const
{
    // Before check() there is no namespace: the count is 0 and globalSymbolAt() answers null.
    return m_globalNamespace ? m_globalNamespace->memberCount() : 0;
}

Symbol *Document::globalSymbolAt(int index) const
{
    return m_globalNamespace ? m_globalNamespace->memberAt(index) : nullptr;
}

// The answer points into m_definedMacros, so it should not be kept across a later recordMacro().
// If several definitions share the line, the first one recorded is found.
const Macro *Document::findMacroDefinitionAt(unsigned line) const
{
    for (const Macro &macro : m_definedMacros) {
        if (macro.line() == line)
            return &macro;
    }
    return nullptr;
}

const Document::MacroUse *Document::macroUseAt(unsigned utf16Offset) const
{
    for (const MacroUse &use : m_macroUses) {
        // A use may reach past its name, over the arguments, but only the name counts. For MAX
        // beginning at unit 40, units 40 to 42 match and unit 45 in the argument list does not.
        if (use.contains(utf16Offset)
            && utf16Offset < use.utf16Begin() + unsigned(use.macro().decodedName().size())) {
            return &use;
        }
    }
    return nullptr;
}

namespace {

bool isAtOrBefore(int line, int column, int atLine, int atColumn)
{
    // Equal positions count: 3:5 is at or before 3:5, while 4:1 is not at or before 3:9, whatever
    // the columns.
    return line < atLine || (line == atLine && column <= atColumn);
}

// The last declaration that starts at or before the position; blocks and
// the global namespace are entered but never the answer.
class LastVisibleSymbolAt : public SymbolVisitor
{
public:
    LastVisibleSymbolAt(Namespace *globalNamespace, int line, int column)
        : m_globalNamespace(globalNamespace), m_line(line), m_column(column)
    {}

    Symbol *operator()()
    {
        accept(m_globalNamespace);
        return m_symbol;
    }

    bool preVisit(Symbol *symbol) override
    {
        if (symbol == m_globalNamespace)
            return true;
        // A symbol that starts later is skipped with everything in it. Ends are not compared, so a
        // position after a function's body can still yield a declaration inside that body.
        if (!isAtOrBefore(symbol->line(), symbol->column(), m_line, m_column))
            return false;
        if (!symbol->asBlock())
            m_symbol = symbol;
        return true;
    }

private:
    Namespace *m_globalNamespace;
    int m_line;
    int m_column;
    Symbol *m_symbol = nullptr;
};

// The innermost scope whose text holds the position.
class FindScopeAt : public SymbolVisitor
{
public:
    FindScopeAt(TranslationUnit *unit, int line, int column)
        : m_unit(unit), m_line(line), m_column(column)
    {}

    Scope *operator()(Symbol *symbol)
    {
        accept(symbol);
        return m_scope;
    }

    // Once a scope is found, nothing more is entered.
    bool preVisit(Symbol *) override { return !m_scope; }

    bool visit(Namespace *symbol) override { return process(symbol); }
    bool visit(Class *symbol) override { return process(symbol); }
    bool visit(Enum *symbol) override { return process(symbol); }
    // A block's scopes lie inside it, a function's inside it and its member
    // scopes (a lambda's body follows its declarator): skip those not around
    // the position instead of walking every body of the file.
    bool visit(Function *symbol) override
    {
        unsigned start = symbol->startOffset();
        unsigned end = symbol->endOffset();
        // A function at offsets 100 to 200 with a member scope at 210 to 300 is tested as 100 to
        // 300.
        for (int i = 0; i < symbol->memberCount(); ++i) {
            if (const Scope *member = symbol->memberAt(i)->asScope()) {
                start = std::min(start, member->startOffset());
                end = std::max(end, member->endOffset());
            }
        }
        return contains(start, end) && process(symbol);
    }
    bool visit(Block *symbol) override { return contains(symbol) && process(symbol); }
    bool visit(ObjCClass *symbol) override { return process(symbol); }
    bool visit(ObjCProtocol *symbol) override { return process(symbol); }
    bool visit(ObjCMethod *symbol) override { return process(symbol); }
    bool visit(Template *symbol) override
    {
        // What is declared decides: without a declaration, or with one of another kind, the
        // template is skipped whole.
        Symbol *declaration = symbol->declaration();
        if (declaration
            && (declaration->asFunction() || declaration->asClass()
                || declaration->asDeclaration())) {
            return process(symbol);
        }
        return false;
    }

    // The symbols from here on are not entered; a position on one of them is answered by the scope
    // around it.
    bool visit(UsingNamespaceDirective *) override { return false; }
    bool visit(UsingDeclaration *) override { return false; }
    bool visit(NamespaceAlias *) override { return false; }
    bool visit(Declaration *) override { return false; }
    bool visit(Argument *) override { return false; }
    bool visit(TypenameArgument *) override { return false; }
    bool visit(BaseClass *) override { return false; }
    bool visit(ForwardClassDeclaration *) override { return false; }
    bool visit(QtPropertyDeclaration *) override { return false; }
    bool visit(QtEnum *) override { return false; }
    bool visit(ObjCBaseClass *) override { return false; }
    bool visit(ObjCBaseProtocol *) override { return false; }
    bool visit(ObjCForwardClassDeclaration *) override { return false; }
    bool visit(ObjCForwardProtocolDeclaration *) override { return false; }
    bool visit(ObjCPropertyDeclaration *) override { return false; }

private:
    bool contains(const Scope *scope) const
    {
        return contains(scope->startOffset(), scope->endOffset());
    }

    bool contains(unsigned startOffset, unsigned endOffset) const
    {
        int startLine = 0;
        int startColumn = 0;
        int endLine = 0;
        int endColumn = 0;
        m_unit->getPosition(startOffset, &startLine, &startColumn);
        m_unit->getPosition(endOffset, &endLine, &endColumn);
        // The start belongs to the range and the end does not: a scope from 3:10 to 7:2 holds 3:10
        // and 7:1 but not 7:2.
        return isAtOrBefore(startLine, startColumn, m_line, m_column)
               && !isAtOrBefore(endLine, endColumn, m_line, m_column);
    }

    bool process(Scope *scope)
    {
        // The members are asked before the scope itself, so the innermost match is found first.
        // They are walked here, and the false returned below keeps the visitor from walking them
        // again.
        for (int i = 0; !m_scope && i < scope->memberCount(); ++i)
            accept(scope->memberAt(i));
        if (!m_scope && contains(scope))
            m_scope = scope;
        return false;
    }

    TranslationUnit *m_unit;
    int m_line;
    int m_column;
    Scope *m_scope = nullptr;
};

// A qualified name as its parts, outermost first.
void appendNameParts(const Name *name, QList<const Name *> *names)
{
    if (!name)
        return;
    if (const QualifiedNameId *qualified = name->asQualifiedNameId()) {
        // The base goes first, so A::B::f gives A, B, f however the pairs are nested. A null base,
        // as in ::f, adds nothing.
        appendNameParts(qualified->base(), names);
        appendNameParts(qualified->name(), names);
    } else {
        names->append(name);
    }
}

// The names of the namespaces and classes around a symbol, and the
// qualification its own name carries (an out-of-line member).
void appendScopePath(Symbol *symbol, QList<const Name *> *names)
{
    if (!symbol)
        return;
    // Recursing before appending puts the outermost name first.
    appendScopePath(symbol->enclosingScope(), names);
    if (!symbol->name())
        return;
    // Functions, blocks and templates add no name of their own, but the recursion above has
    // already passed through them to the scopes outside.
    if (symbol->asNamespace() || symbol->asClass() || symbol->asObjCClass()
        || symbol->asObjCProtocol()) {
        appendNameParts(symbol->name(), names);
    }
}

} // namespace

Symbol *Document::lastVisibleSymbolAt(int line, int column) const
{
    if (!m_globalNamespace)
        return nullptr;
    return LastVisibleSymbolAt(m_globalNamespace, line, column)();
}

Scope *Document::scopeAt(int line, int column) const
{
    if (!m_globalNamespace)
        return nullptr;
    // The search finds nothing when the position lies in none of the ranges it tests; the global
    // namespace then stands in, so after check() the answer is not null.
    if (Scope *scope = FindScopeAt(m_translationUnit, line, column)(m_globalNamespace))
        return scope;
    return m_globalNamespace;
}

// Answers the qualified name of the function found for a 1-based position, or an empty string.
// startLine and endLine may be null and are written only when a function is found, so a caller
// must not read them after an empty answer.
QString Document::functionAt(int line, int column, int *startLine, int *endLine) const
{
    if (line < 1 || column < 1 || !m_globalNamespace)
        return QString();
    Symbol *symbol = lastVisibleSymbolAt(line, column);
    if (!symbol)
        symbol = m_globalNamespace;
    // A function or class is a scope itself, while a variable stands for the scope that holds it.
    // The loop then climbs through blocks and local classes to the nearest function, or runs out
    // of scopes.
    Scope *scope = symbol->asScope() ? symbol->asScope() : symbol->enclosingScope();
    while (scope && !scope->asFunction())
        scope = scope->enclosingScope();
    if (!scope)
        return QString();
    Function *function = scope->asFunction();
    if (startLine)
        m_translationUnit->getPosition(function->startOffset(), startLine);
    if (endLine)
        m_translationUnit->getPosition(function->endOffset(), endLine);

    QList<const Name *> names;
    // The qualification can come from two sides: for C::f defined inside namespace N, the
    // enclosing scope gives N and the function's own name gives C and f.
    appendScopePath(function->enclosingScope(), &names);
    appendNameParts(function->name(), &names);
    return Overview().prettyNameList(names);
}

} // namespace CPlusPlus
