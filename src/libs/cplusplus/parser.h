#pragma once

#include "astfwd.h"
#include "memorypool.h"
#include "token.h"
#include "translationunit.h"

#include <cstdarg>
#include <map>
#include <unordered_map>
#include <vector>

namespace CPlusPlus {

class Control;
class Identifier;
class TranslationUnit;

// Recursive-descent parser over the tokens of one translation unit. One
// object serves one parse call: the unit constructs it, calls one entry point
// and keeps the node; every node lives in the unit's pool. Each rule answers
// whether it recognised its construct and writes the node through its first
// argument; a rule that answers false leaves the cursor where it was unless
// its comment says otherwise.
class Parser
{
public:
    explicit Parser(TranslationUnit *translationUnit);
    ~Parser();

    // Entry points, one per parse target of the translation unit.
    bool parseTranslationUnit(TranslationUnitAST *&node);
    bool parseDeclaration(DeclarationAST *&node);
    bool parseExpression(ExpressionAST *&node);
    bool parseDeclarator(DeclaratorAST *&node, SpecifierListAST *declSpecifiers,
                         ClassSpecifierAST *declaringClass = nullptr);
    bool parseStatement(StatementAST *&node, bool blockLabeledStatement = false);

    // Declarations.
    bool parseEmptyDeclaration(DeclarationAST *&node);
    bool parseLinkageSpecification(DeclarationAST *&node);
    bool parseLinkageBody(DeclarationAST *&node);
    bool parseNamespace(DeclarationAST *&node);
    bool parseNamespaceAliasDefinition(DeclarationAST *&node);
    bool parseUsing(DeclarationAST *&node);
    bool parseUsingDirective(DeclarationAST *&node);
    bool parseAliasDeclaration(DeclarationAST *&node);
    bool parseStaticAssertDeclaration(DeclarationAST *&node);
    bool parseAsmDefinition(DeclarationAST *&node);
    bool parseBlockDeclaration(DeclarationAST *&node);
    bool parseSimpleDeclaration(DeclarationAST *&node, ClassSpecifierAST *declaringClass = nullptr);
    bool parseFunctionBody(StatementAST *&node);
    bool parseCtorInitializer(CtorInitializerAST *&node);
    bool parseMemInitializerList(MemInitializerListAST *&node);
    bool parseMemInitializer(MemInitializerListAST *&node);
    bool parseMemberSpecification(DeclarationAST *&node, ClassSpecifierAST *declaringClass);
    bool parseAccessDeclaration(DeclarationAST *&node);

    // Declaration specifiers.
    bool parseDeclSpecifierSeq(SpecifierListAST *&node, bool onlyTypeSpecifiers = false,
                               bool simplified = false);
    bool parseBuiltinTypeSpecifier(SpecifierListAST *&node);
    bool parseDecltypeSpecifier(DecltypeSpecifierAST *&node);
    bool parseNamedTypeSpecifier(SpecifierListAST *&node);
    bool parseElaboratedTypeSpecifier(SpecifierListAST *&node);
    bool parseClassSpecifier(SpecifierListAST *&node);
    bool parseBaseClause(BaseSpecifierListAST *&node);
    bool parseBaseSpecifier(BaseSpecifierListAST *&node);
    bool parseEnumSpecifier(SpecifierListAST *&node);
    bool parseEnumerator(EnumeratorListAST *&node);
    bool parseCvQualifiers(SpecifierListAST *&node);
    bool parseAttributeSpecifier(SpecifierListAST *&node);
    bool parseOptionalAttributeSpecifierSequence(SpecifierListAST *&node);
    bool parseGnuAttributeSpecifier(SpecifierListAST *&node);
    bool parseGnuAttributeList(GnuAttributeListAST *&node);

    // Statements.
    bool parseCompoundStatement(StatementAST *&node);
    bool parseExpressionOrDeclarationStatement(StatementAST *&node);
    bool parseExpressionStatement(StatementAST *&node);
    bool parseDeclarationStatement(StatementAST *&node);
    bool parseLabeledStatement(StatementAST *&node);
    bool parseIfStatement(StatementAST *&node);
    bool parseSwitchStatement(StatementAST *&node);
    bool parseWhileStatement(StatementAST *&node);
    bool parseDoStatement(StatementAST *&node);
    bool parseForStatement(StatementAST *&node);
    bool parseForeachStatement(StatementAST *&node);
    bool parseInitStatement(StatementAST *&node);
    bool parseCondition(ExpressionAST *&node);
    bool parseBreakStatement(StatementAST *&node);
    bool parseContinueStatement(StatementAST *&node);
    bool parseGotoStatement(StatementAST *&node);
    bool parseReturnStatement(StatementAST *&node);
    bool parseTryBlockStatement(StatementAST *&node, CtorInitializerAST **ctorInitializer);
    bool parseCatchClause(CatchClauseListAST *&node);
    bool parseExceptionDeclaration(ExceptionDeclarationAST *&node);

    // Expressions.
    bool parseCommaExpression(ExpressionAST *&node);
    bool parseAssignmentExpression(ExpressionAST *&node);
    bool parseConditionalExpression(ExpressionAST *&node);
    bool parseLogicalOrExpression(ExpressionAST *&node);
    void parseExpressionWithOperatorPrecedence(ExpressionAST *&lhs, int minPrecedence);
    bool parseExpressionList(ExpressionListAST *&node);
    bool parseExpressionListParen(ExpressionAST *&node);
    bool parseCastExpression(ExpressionAST *&node);
    bool parseUnaryExpression(ExpressionAST *&node);
    bool parsePostfixExpression(ExpressionAST *&node);
    bool parseCorePostfixExpression(ExpressionAST *&node);
    bool parsePrimaryExpression(ExpressionAST *&node);
    bool parseNestedExpression(ExpressionAST *&node);
    bool parseFoldExpressionRest(FoldExpressionAST *ast);
    bool parseCppCastExpression(ExpressionAST *&node);
    bool parseTypeidExpression(ExpressionAST *&node);
    bool parseTypenameCallExpression(ExpressionAST *&node);
    bool parseNewExpression(ExpressionAST *&node);
    bool parseNewTypeId(NewTypeIdAST *&node);
    bool parseNewArrayDeclarator(NewArrayDeclaratorListAST *&node);
    bool parseNewInitializer(ExpressionAST *&node);
    bool parseDeleteExpression(ExpressionAST *&node);
    bool parseThrowExpression(ExpressionAST *&node);
    bool parseNoExceptOperatorExpression(ExpressionAST *&node);
    bool parseNumericLiteral(ExpressionAST *&node);
    bool parseStringLiteral(ExpressionAST *&node);
    bool parseBoolLiteral(ExpressionAST *&node);
    bool parsePointerLiteral(ExpressionAST *&node);
    bool parseThisExpression(ExpressionAST *&node);

    // Qt extensions.
    bool parseQtPropertyDeclaration(DeclarationAST *&node);
    bool parseQtEnumDeclaration(DeclarationAST *&node);
    bool parseQtFlags(DeclarationAST *&node);
    bool parseQtInterfaces(DeclarationAST *&node);
    bool parseQtPrivateSlot(DeclarationAST *&node);
    bool parseQtMethod(ExpressionAST *&node);

    // Objective-C extensions.
    bool parseObjCClassForwardDeclaration(DeclarationAST *&node);
    bool parseObjCInterface(DeclarationAST *&node, SpecifierListAST *attributes = nullptr);
    bool parseObjCProtocol(DeclarationAST *&node, SpecifierListAST *attributes = nullptr);
    bool parseObjCImplementation(DeclarationAST *&node);
    bool parseObjCInterfaceMemberDeclaration(DeclarationAST *&node);
    bool parseObjCClassInstanceVariables(ObjCInstanceVariablesDeclarationAST *&node);
    bool parseObjCInstanceVariableDeclaration(DeclarationAST *&node);
    bool parseObjCMethodDefinitionList(DeclarationListAST *&node);
    bool parseObjCMethodDefinition(DeclarationAST *&node);
    bool parseObjCMethodPrototype(ObjCMethodPrototypeAST *&node);
    bool parseObjCKeywordDeclaration(ObjCSelectorArgumentAST *&argument,
                                     ObjCMessageArgumentDeclarationAST *&node);
    bool parseObjCTypeName(ObjCTypeNameAST *&node);
    bool parseObjCPropertyDeclaration(DeclarationAST *&node, SpecifierListAST *attributes = nullptr);
    bool parseObjCPropertyAttribute(ObjCPropertyAttributeAST *&node);
    bool parseObjCProtocolRefs(ObjCProtocolRefsAST *&node);
    bool parseObjCExpression(ExpressionAST *&node);
    bool parseObjCMessageExpression(ExpressionAST *&node);
    bool parseObjCMessageArguments(ObjCSelectorAST *&selector, ObjCMessageArgumentListAST *&arguments);
    bool parseObjCKeywordArgument(ObjCSelectorArgumentAST *&selectorArgument,
                                  ObjCMessageArgumentAST *&argument);
    bool parseObjCSelectorExpression(ExpressionAST *&node);
    bool parseObjCStringLiteral(ExpressionAST *&node);
    bool parseObjCStatement(StatementAST *&node);

    // Names and templates.
    bool parseName(NameAST *&node, bool acceptTemplateId = true);
    bool parseNameParts(NameAST *&node, bool acceptTemplateId);
    bool parseNestedNameSpecifier(NestedNameSpecifierListAST *&node);
    bool parseDecltypeQualifier(NestedNameSpecifierAST *&node);
    bool parseClassOrNamespaceName(NameAST *&node);
    bool parseUnqualifiedName(NameAST *&node, bool acceptTemplateId = true);
    bool parseNameId(NameAST *&node);
    bool parseOperatorFunctionId(NameAST *&node);
    bool parseOverloadableOperator(OperatorAST *&node);
    bool parseConversionFunctionId(NameAST *&node);
    bool parseTemplateId(NameAST *&node, unsigned templateToken = 0);
    bool parseTemplateArgumentList(ExpressionListAST *&node);
    bool parseTemplateArgument(ExpressionAST *&node);
    bool parseTemplateDeclaration(DeclarationAST *&node);
    bool parseDeductionGuide(DeclarationAST *&node);
    bool parseTemplateParameterList(DeclarationListAST *&node);
    bool parseTemplateParameter(DeclarationAST *&node);
    bool parseTypenameTypeParameter(DeclarationAST *&node);
    bool parseTemplateTypeParameter(DeclarationAST *&node);

    // Declarators, parameters and type-ids.
    bool parseCoreDeclarator(DeclaratorAST *&node, SpecifierListAST *declSpecifiers,
                             ClassSpecifierAST *declaringClass);
    // Writes a new list (of one or more cells) to node.
    bool parsePtrOperator(PtrOperatorListAST *&node);
    bool parseAbstractDeclarator(DeclaratorAST *&node, SpecifierListAST *declSpecifiers);
    bool parseAbstractCoreDeclarator(DeclaratorAST *&node, SpecifierListAST *declSpecifiers);
    bool parseDeclaratorOrAbstractDeclarator(DeclaratorAST *&node, SpecifierListAST *declSpecifiers);
    bool parseParameterDeclarationClause(ParameterDeclarationClauseAST *&node);
    bool parseParameterDeclarationList(ParameterDeclarationListAST *&node);
    bool parseParameterDeclaration(ParameterDeclarationAST *&node);
    bool parseExceptionSpecification(ExceptionSpecificationAST *&node);
    bool parseRefQualifier(unsigned &refQualifier);
    bool parseOverrideFinalQualifiers(SpecifierListAST *&node);
    bool parseTrailingReturnType(TrailingReturnTypeAST *&node);
    bool parseInitDeclarator(DeclaratorAST *&node, SpecifierListAST *declSpecifiers,
                             ClassSpecifierAST *declaringClass);
    bool parseInitializer(ExpressionAST *&node, unsigned *equalToken);
    bool parseBraceOrEqualInitializer(ExpressionAST *&node);
    bool parseTypeId(ExpressionAST *&node);
    bool parseTypeIdList(ExpressionListAST *&node);

    // Initializers and lambdas.
    bool parseBracedInitList(ExpressionAST *&node);
    bool parseInitializerListCxx11(ExpressionListAST *&node);
    bool parseInitializerClauseCxx11(ExpressionAST *&node);
    bool parseInitializerClause(ExpressionAST *&node);
    bool parseInitializerList(ExpressionListAST *&node);
    bool parseDesignatedInitializer(ExpressionAST *&node);
    bool parseDesignator(DesignatorAST *&node);
    bool parseLambdaExpression(ExpressionAST *&node);
    bool parseLambdaIntroducer(LambdaIntroducerAST *&node);
    bool parseLambdaCapture(LambdaCaptureAST *&node);
    bool parseCaptureList(CaptureListAST *&node);
    bool parseCapture(CaptureAST *&node);
    bool parseLambdaDeclarator(LambdaDeclaratorAST *&node);

    // Token cursor.
    int LA(int n = 1) const { return tok(n).kind; }
    // Before the first token (n < 1 at the start) and past the end: a
    // default token.
    const Token &tok(int n = 1) const
    { return translationUnit->tokenAt(tokenIndex + unsigned(n - 1)); }
    unsigned cursor() const { return tokenIndex; }
    unsigned consumeToken()
    {
        ++m_consumedTokens;
        return tokenIndex++;
    }
    void rewind(unsigned index);
    void match(int kind, unsigned *token);
    int find(int kind, int stopKind) const;

    void warning(unsigned index, const char *format, ...) __attribute__((format(printf, 3, 4)));
    void error(unsigned index, const char *format, ...) __attribute__((format(printf, 3, 4)));

    const Identifier *identifierOfName(NameAST *name) const;

    // Look-ahead predicates; they consume nothing (lookAtTypeParameter may
    // split a ">>").
    bool lookAtBuiltinTypeSpecifier() const;
    bool lookAtCvQualifier() const;
    bool lookAtClassKey() const;
    bool lookAtFunctionSpecifier() const;
    bool lookAtStorageClassSpecifier() const;
    bool lookAtObjCSelectorName() const;
    bool lookAtTypeParameter();
    bool lookAtObjCContextKeyword(int keyword) const;
    // «decltype(e) ::» (memoised scan for the ")").
    bool lookAtDecltypeQualifier();
    int peekQtPropertyAttribute() const;
    // GCC's "__extension__" before a declaration, a statement or an operand
    // only silences pedantic warnings about what follows: passed over as if
    // absent (it makes no node). Answers whether there was one.
    bool skipGnuExtension();
    // C99's "_Complex" before or after a floating type, passed over likewise.
    bool skipComplexSpecifier();

    // Recovery after a failed declaration or statement. After a nesting
    // limit was hit they first pass over the rest of the broken construct
    // (to its ";" or the "}" around it, brackets balanced), so that the
    // levels left open there are not re-read one by one.
    void skipUntilDeclaration();
    bool skipUntilStatement();
    // One step of their skip: a lambda already read in the failed construct
    // is passed whole, as its body may run to the end of the input and each
    // token in it would start another reading.
    void skipRecoveryToken();
    // At "__attribute__": passes it and its parenthesised arguments,
    // balanced, stopping before a ";" or a brace. An unclosed attribute
    // holds every attribute after it: each identifier in them would start
    // another reading of the rest.
    void skipGnuAttributeArguments();
    // Called one past the start of a failed construct: when that start is
    // an "__attribute__", passes its arguments.
    void skipRestOfGnuAttribute();

    // The binary-operator precedence of a token kind; -1 for ">" and ">>"
    // inside template arguments, where they close the list.
    static int precedenceOf(int kind, bool inTemplateArguments);

    // Turns the ">>" at index into two ">" and forgets every memoised result
    // that reaches past it, as the token indices after it have moved (an
    // entry is dropped when it is next looked up).
    bool splitShiftRight(unsigned index);
    // The splits still in the tokens, oldest first, each at the index it
    // has while the later ones stand: a trial notes the count at its start.
    std::size_t liveSplitCount() const { return liveSplits.size(); }
    // Joins back, newest first, the splits made since mark that lie at or
    // after index, when the reading that made them is dropped; memoised
    // results that reach past them go stale as at a split.
    void joinSplitsSince(std::size_t mark, unsigned index);

    // Fixed in size, so that the lambda kinds past the last name are values.
    enum ASTCacheKind : unsigned {
        Expression = 0,
        ExpressionList = 1,
        ParameterDeclarationClause = 2,
        TemplateId = 3,
        TypeId = 4,
        // Class specifiers that succeeded, parsed with diagnostics on or, for
        // the second kind, blocked (served only to blocked trials).
        ClassSpecifier = 5,
        ClassSpecifierInTrial = 6,
        // Lambda expressions: this kind and the seven after it, one per
        // reading context (see lambdaCacheKind).
        LambdaExpression = 7,
        TypeTraitArguments = 15,
        // Whether a complete cast starts at a "(" (see completeCastFollows):
        // this kind and the three after it, one per reading context.
        CompleteCast = 16,
        // Whether «(T)» before "++" or "--" casts (see castsIncrement), at
        // its ")": as CompleteCast.
        CastsIncrement = 20
    };

    // The node is an AST node or, for ExpressionList, a list cell.
    struct ASTCacheEntry
    {
        Managed *node;
        unsigned endIndex;
        // The number of ">>" splits made when it was stored; beside the
        // result in one word, as the caches hold an entry per rule start.
        unsigned splitCount : 30;
        unsigned result : 1;
        // A failure at a nesting limit not reported yet (it was met in a
        // trial): the first reading with diagnostics on reports it.
        unsigned unreportedLimit : 1;
    };

    // Answers the stored entry for {kind, start} or null.
    const ASTCacheEntry *findCached(ASTCacheKind kind, unsigned start) const;
    // Keeps an existing entry unless a split made it stale: the cache only
    // grows.
    void storeCached(ASTCacheKind kind, unsigned start, Managed *node, unsigned endIndex, bool result);

    // Limits on pathological input: on depth only, as a long list or chain
    // of operators is valid code.
    enum {
        MaxExpressionDepth = 1000,
        MaxStatementDepth = 100,
        // Shared by the recursive rules without a limit of their own: deep
        // enough for real code, shallow enough for an 8 MiB stack.
        MaxNestingDepth = 2000
    };

private:
    // Counts one level of a recursive rule; past MaxNestingDepth the rule
    // must fail (one error at the token where the limit was hit, naming the
    // construct, and the parser enters the tripped state, see noteLimitHit).
    class NestingGuard
    {
    public:
        NestingGuard(Parser *parser, const char *construct);
        ~NestingGuard() { --m_parser->nestingDepth; }
        bool exceeded() const { return m_exceeded; }

    private:
        Parser *m_parser;
        bool m_exceeded;
    };

    // Blocks the unit's diagnostics for a trial and restores the previous
    // state (an outer trial's block stays in force).
    class ErrorBlocker
    {
    public:
        explicit ErrorBlocker(TranslationUnit *unit);
        ~ErrorBlocker();

    private:
        TranslationUnit *m_unit;
        bool m_previous;
    };

    // Appends through a pointer to the last `next` field.
    template<typename T>
    void append(List<T> **&tail, T value);

    // The arguments of a call to one of GCC's type traits («__is_trivial(T)»,
    // «__is_assignable(T &, const U &)»), memoised: each a type-id where no
    // expression spells it, an expression otherwise.
    bool parseTypeTraitArguments(ExpressionListAST *&node);
    // A "throw" or cast expression continued by the binary operators of at
    // least the given precedence.
    bool parseOperandWithOperators(ExpressionAST *&node, int minPrecedence);
    // Serves a memoised rule from the cache: true when an entry exists,
    // with its result in *result.
    template<typename T>
    bool takeCached(ASTCacheKind kind, T *&node, bool *result);
    // Appends pointer operators while they follow.
    void parsePtrOperators(PtrOperatorListAST *&list);
    // Skips a GCC asm label («asm("name")») after a declarator: up to its
    // ")", or, balanced, as a parenthesised group that stops before a brace,
    // a ";" or the end.
    void skipAsmLabel(bool balanced);
    // Skips a standard attribute specifier «[[ ... ]]» (C++11 only).
    bool skipCxx11AttributeSpecifier();
    // Skips at most three tokens looking for "{"; goes back when none comes.
    bool skipToLeftBrace();
    // At "{": moves past its matching "}" (to the end when it has none).
    void skipBraceGroup();
    // Inside template arguments: whether the current token may follow a
    // template-id.
    bool isTemplateArgumentFollower();
    // At "(": whether a cast with type, ")" and operand starts here; the
    // cursor stays.
    bool completeCastFollows();
    // At the ")" of «(T)» before "++" or "--": whether they begin the cast's
    // operand, rather than apply to «(T)»; the cursor stays.
    bool castsIncrement();
    // After that ")": the operand castsIncrement read, for a reading with
    // diagnostics blocked as its own was.
    bool takeIncrementOperand(unsigned closeParen, ExpressionAST *&node);
    ASTCacheKind castsIncrementKind() const
    {
        return ASTCacheKind(CastsIncrement + (inTemplateArguments ? 1 : 0)
                            + (inFunctionBody ? 2 : 0));
    }
    // A nesting limit was hit (the shared guard, the expression depth or the
    // block depth). Until the next recovery skip or the end of the current
    // declaration at top level or in a linkage body, only the first
    // diagnostic after it is reported: the rules that unwind from there would
    // otherwise each report their missing closer.
    // The first limit hit is kept: the next message with diagnostics on
    // reports it in place of its own.
    void noteLimitHit(unsigned index, const char *construct);
    // Notes the limit hit at index for the skipped construct and reports
    // it, once per token and only with diagnostics on; answers whether it
    // reported.
    bool reportLimit(unsigned index, const char *construct);
    // A memoised failure at a limit met in a trial is reported by the first
    // reading with diagnostics on.
    void reportCachedLimit(ASTCacheKind kind, unsigned start, const char *construct);
    // Stores the failure of a rule at a limit (the rule is not tried again
    // at start, at any depth).
    void storeLimitFailure(ASTCacheKind kind, unsigned start, bool reported);
    // Whether a ">" or ">>" that could close the template argument list
    // opened by the "<" at index comes before the end of the bracket group
    // around it (or a ";"). Without one the template-id trial cannot succeed
    // and is not run: a list of comparisons «g(a < b, c < d, ...)» would
    // otherwise nest a trial per "<", each reading to the end of the call.
    bool templateListMayClose(unsigned lessIndex);
    // At the token after the "(" of an if or a switch: whether a ";" at
    // that depth comes before the ")" (or the end of the group around it).
    bool initStatementFollows();
    void runInnerTemplateIdTrials(unsigned lessIndex);
    // Ends the tripped state; answers whether it was on.
    bool endLimitHit();
    // Moves to the ";" that ends the current construct or to the closer of
    // the group around it (not past it), brackets and braces balanced.
    void skipRestOfConstruct();
    // Moves to the "}" that closes the current block (not past it), braces
    // balanced.
    void skipRestOfBlock();
    // The "}" the lexer paired with the "{" at openBrace, or 0 when it has
    // none.
    unsigned closingBraceOf(unsigned openBrace) const;
    // After a declaration that a limit cut short, its message given: passes
    // the rest of its construct, which the next declarations would otherwise
    // read piece by piece, each tripping the limit and reporting again.
    void skipRestAfterLimit();
    void report(int level, unsigned index, const char *format, va_list ap);
    void reportTo(int level, unsigned index, const char *format, ...)
        __attribute__((format(printf, 4, 5)));
    // At "{" past the nesting limit: takes the group whole, its contents
    // unread, so that the levels around it find their own closers (close is
    // 0 when the group is not closed).
    void passOverBraces(unsigned *open, unsigned *close);
    // parseClassSpecifier's memo: true when it answered (the result in
    // *result), false where the rule itself must run.
    bool parseClassSpecifierOnce(SpecifierListAST *&node, bool *result);
    // The memoised class specifier at start that the current diagnostics
    // state may use, or null.
    const ASTCacheEntry *findClassSpecifier(unsigned start) const;
    // The lambda memo's kind for the current reading: the flags that change
    // how a body reads ("<" closers, nested function definitions) and
    // whether diagnostics are blocked (served only to blocked readings).
    ASTCacheKind lambdaCacheKind(bool blocked) const;
    const ASTCacheEntry *findLambdaExpression(unsigned start) const;

    struct ASTCacheKey
    {
        unsigned kind;
        unsigned start;
        bool operator==(const ASTCacheKey &other) const
        { return kind == other.kind && start == other.start; }
    };
    struct ASTCacheKeyHash
    {
        size_t operator()(const ASTCacheKey &key) const
        { return (size_t(key.start) << 3) ^ key.kind; }
    };
    using ASTCache = std::unordered_map<ASTCacheKey, ASTCacheEntry, ASTCacheKeyHash>;

    // A list read from its first token, or the rest of one from the first
    // token of an argument after a comma (its cells are the list's).
    struct TemplateArgumentListEntry
    {
        TemplateArgumentListEntry(unsigned endIndex, ExpressionListAST *list,
                                  bool inTemplateArguments = false)
            : endIndex(endIndex), list(list), inTemplateArguments(inTemplateArguments)
        {}
        unsigned endIndex;
        unsigned splitCount = 0;
        ExpressionListAST *list;
        // The reading's context: a template-id in a type-id argument is kept
        // only before a follower inside template arguments.
        bool inTemplateArguments;
    };

    // The ">>" splits of this parse in order, to tell stale memoised entries
    // without walking the tables at each split: an entry stored before a
    // split at index s that starts or ends after s holds the old numbering.
    class SplitLog
    {
    public:
        unsigned count() const { return m_count; }
        void add(unsigned index);
        // Whether a split made after the entry's splitCount lies before
        // `last`, the entry's start or end, whichever is later.
        bool isStale(unsigned splitCount, unsigned last) const;

    private:
        // The suffix minima of the split indices as {split number, index},
        // rising in both: the first one at or after a split number holds the
        // lowest index split since.
        std::vector<std::pair<unsigned, unsigned>> m_minima;
        unsigned m_count = 0;
    };

    // The template-argument-list memo; a stale entry is dropped when found.
    class TemplateArgumentListMemo
    {
    public:
        using Map = std::map<unsigned, TemplateArgumentListEntry>;
        explicit TemplateArgumentListMemo(const SplitLog *log) : m_log(log) {}
        Map::iterator find(unsigned start);
        Map::iterator end() { return m_map.end(); }
        // Keeps an existing entry unless a split made it stale.
        void emplace(unsigned start, TemplateArgumentListEntry entry);
        void clear() { m_map.clear(); }

    private:
        const SplitLog *m_log;
        Map m_map;
    };

public:
    // Empties the template-argument-list memo and ends a tripped nesting
    // limit; done after every top-level declaration and every declaration of
    // a linkage body.
    void clearTemplateArgumentListMemo()
    {
        templateArgumentListMemo.clear();
        declarationRuleEntries = m_ruleEntries;
        declarationStart = tokenIndex;
        endLimitHit();
    }
    // How often the memoised rules (expression, expression list, template-id,
    // template argument list and parameter clause) really ran; for tests of
    // the caches.
    unsigned ruleEntryCount() const { return m_ruleEntries; }
    // How many tokens the rules consumed, counting every reading again; for
    // tests that bound the parser's work.
    unsigned long long consumedTokenCount() const { return m_consumedTokens; }
    // How many tokens the forward scans before template-id trials and for an
    // alias declaration's "=" read; for the same tests, as the scans consume
    // nothing.
    unsigned long long scannedTokenCount() const { return m_scannedTokens; }

private:
    TranslationUnit *translationUnit;
    Control *control;
    MemoryPool *pool;
    LanguageFeatures languageFeatures;
    const Identifier *gnuExtensionIdentifier;
    const Identifier *complexIdentifier;
    unsigned tokenIndex;
    bool inTemplateArguments : 1;
    bool inFunctionBody : 1;
    bool inExpressionStatement : 1;
    int expressionDepth;
    int statementDepth;
    MemoryPool scratchPool;
    SplitLog splitLog;
    std::vector<unsigned> liveSplits;
    // The rule entries and cursor at the last top-level declaration, which
    // bound the joins.
    unsigned declarationRuleEntries = 0;
    unsigned declarationStart = 0;
    TemplateArgumentListMemo templateArgumentListMemo;
    ASTCache unitAstCache;
    ASTCache expressionStatementAstCache;
    // The unit's cache, or the statement cache in the scratch mode.
    ASTCache *astCache;

    int nestingDepth = 0;
    unsigned lastNestingErrorToken = 0;
    unsigned m_ruleEntries = 0;
    unsigned long long m_consumedTokens = 0;
    unsigned long long m_scannedTokens = 0;
    // The stretch an alias declaration's scan for "=" last read, up to the
    // "=", ";" or end it stopped at: a "using" inside it stops there too, so
    // that a run of them without ";" is read once, not once per "using".
    struct AliasScan
    {
        unsigned from = 0;
        unsigned to = 0;
        unsigned splitCount = 0;
        bool known = false;
    } m_aliasScan;
    int findAliasAssign();
    // The class a member template's declaration stands in, for the
    // declaration after its template heads («template<class T> X(T);»).
    ClassSpecifierAST *m_memberTemplateClass = nullptr;
    // templateListMayClose's memos by token index: the answer from a token
    // at the depth of the scan's start, and the closer of a "(", "[" or "{";
    // each with the index it ends at and the split count it was found under,
    // as a split moves the indices after it. A scan that ran to the end of
    // the input (a group never closed) holds past any later split, which
    // changes no bracket: its entry has no end.
    struct ScanEntry
    {
        unsigned end;
        unsigned splitCount : 29;
        unsigned known : 1;
        unsigned value : 1;
        unsigned toEnd : 1;
    };
    std::vector<ScanEntry> listMayCloseFrom;
    std::vector<ScanEntry> groupCloser;
    // The ")" that closes the "(" at open, 0 when none does; memoised in
    // groupCloser.
    unsigned closingParenthesis(unsigned open);
    // initStatementFollows' memo by token index, as listMayCloseFrom.
    std::vector<ScanEntry> initStatementFrom;
    // The "<" whose lists runInnerTemplateIdTrials has scanned (its own or
    // an enclosing list's scan).
    std::vector<bool> innerTrialsRun;
    enum { MinInnerTemplateIdTrials = 8 };
    const ScanEntry *freshScanEntry(std::vector<ScanEntry> &memo, unsigned index) const;
    // What a forward scan makes of a token at its start's depth.
    enum ScanAnswer { ScanGoesOn, ScanFound, ScanNotFound };
    using ScanStop = ScanAnswer (*)(int kind);
    bool scanAtStartDepth(std::vector<ScanEntry> &memo, unsigned first, ScanStop stop);
    void storeScanEntry(std::vector<ScanEntry> &memo, unsigned index, unsigned end, bool value,
                        bool toEnd = false);
    enum LimitState { NoLimitHit, LimitHitUnreported, LimitHitReported };
    LimitState m_limitState = NoLimitHit;
    unsigned m_pendingLimitToken = 0;
    // The template argument lists being read and whether a limit was hit
    // inside them, which ends them all.
    int templateIdTrials = 0;
    bool abandonTemplateIdTrials = false;
    const char *m_pendingLimitConstruct = "";
    bool m_classSpecifierUncached = false;

    // The "<" of each template argument or parameter list (or named cast)
    // being read, innermost last: a ">>" is split only where its second ">"
    // may close the enclosing one.
    std::vector<unsigned> openAngleBrackets;
    bool mayCloseEnclosingList(unsigned shiftIndex) const;

    Parser(const Parser &) = delete;
    Parser &operator=(const Parser &) = delete;
};

} // namespace CPlusPlus
