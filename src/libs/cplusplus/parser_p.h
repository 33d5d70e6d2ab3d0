#pragma once

#include "ast.h"
#include "parser.h"

// Templates the rule files of the parser share.

namespace CPlusPlus {

template<typename T>
void Parser::append(List<T> **&tail, T value)
{
    *tail = new (pool) List<T>(value);
    tail = &(*tail)->next;
}

template<typename T>
bool Parser::takeCached(ASTCacheKind kind, T *&node, bool *result)
{
    const ASTCacheEntry *entry = findCached(kind, tokenIndex);
    if (!entry)
        return false;
    // A stored failure without a node leaves the cursor where it is.
    if (entry->node) {
        node = static_cast<T *>(entry->node);
        tokenIndex = entry->endIndex;
    }
    *result = entry->result;
    return true;
}

// A missing operand, reported at the token where it should start, as a
// compiler reports it.
inline void reportMissingExpression(Parser *parser)
{
    parser->error(parser->cursor(), "expected expression before `%s'", parser->tok().spell());
}

// An expression the grammar requires there, read by `rule`.
inline bool parseRequiredExpression(Parser *parser, ExpressionAST *&node,
                                    bool (Parser::*rule)(ExpressionAST *&) = &Parser::parseExpression)
{
    if ((parser->*rule)(node))
        return true;
    reportMissingExpression(parser);
    return false;
}

} // namespace CPlusPlus
