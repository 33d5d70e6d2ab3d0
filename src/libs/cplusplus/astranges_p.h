#pragma once

#include "ast.h"

// Token ranges. firstToken() reads a node's fields in declaration order and
// lastToken() in reverse; each stops at the first field that yields an index,
// so an absent token, a child without tokens or an empty list is passed over.
// lastToken() is one past the last token, and 1 for a node that holds nothing.

namespace CPlusPlus {

namespace Internal {

inline unsigned startOf(unsigned token)
{
    return token;
}

inline unsigned startOf(const AST *node)
{
    return node ? node->firstToken() : 0;
}

template <typename T>
inline unsigned startOf(const List<T> *list)
{
    return list ? list->firstToken() : 0;
}

inline unsigned endOf(unsigned token)
{
    return token ? token + 1 : 0;
}

inline unsigned endOf(const AST *node)
{
    return node ? node->lastToken() : 0;
}

template <typename T>
inline unsigned endOf(const List<T> *list)
{
    return list ? list->lastToken() : 0;
}

inline unsigned firstOf()
{
    return 0;
}

// The fields in declaration order.
template <typename Field, typename... Fields>
inline unsigned firstOf(const Field &field, const Fields &...fields)
{
    if (const unsigned index = startOf(field))
        return index;
    return firstOf(fields...);
}

inline unsigned lastOf()
{
    return 1;
}

// The fields in reverse declaration order.
template <typename Field, typename... Fields>
inline unsigned lastOf(const Field &field, const Fields &...fields)
{
    if (const unsigned index = endOf(field))
        return index;
    return lastOf(fields...);
}

} // namespace Internal

} // namespace CPlusPlus
