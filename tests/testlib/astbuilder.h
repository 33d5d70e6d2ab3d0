#pragma once

#include <cplusplus/ast.h>
#include <cplusplus/memorypool.h>

#include <initializer_list>

namespace TestLib {

// Small syntax trees built by hand in a pool, for tests that need nodes
// without a parser.

inline CPlusPlus::NumericLiteralAST *numericLiteral(CPlusPlus::MemoryPool *pool, unsigned token)
{
    auto ast = new (pool) CPlusPlus::NumericLiteralAST;
    ast->literal_token = token;
    return ast;
}

inline CPlusPlus::SimpleNameAST *simpleName(CPlusPlus::MemoryPool *pool, unsigned token)
{
    auto ast = new (pool) CPlusPlus::SimpleNameAST;
    ast->identifier_token = token;
    return ast;
}

// A list with one cell per value, null values included.
template <typename T>
CPlusPlus::List<T> *astList(CPlusPlus::MemoryPool *pool, std::initializer_list<T> values)
{
    CPlusPlus::List<T> *head = nullptr;
    CPlusPlus::List<T> **tail = &head;
    for (T value : values) {
        *tail = new (pool) CPlusPlus::List<T>(value);
        tail = &(*tail)->next;
    }
    return head;
}

// Adjacent string literals, one token each, linked through `next`.
inline CPlusPlus::StringLiteralAST *stringChain(CPlusPlus::MemoryPool *pool,
                                                std::initializer_list<unsigned> tokens)
{
    CPlusPlus::StringLiteralAST *head = nullptr;
    CPlusPlus::StringLiteralAST **tail = &head;
    for (unsigned token : tokens) {
        *tail = new (pool) CPlusPlus::StringLiteralAST;
        (*tail)->literal_token = token;
        tail = &(*tail)->next;
    }
    return head;
}

} // namespace TestLib
