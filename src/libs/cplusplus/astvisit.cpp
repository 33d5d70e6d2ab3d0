#include "ast.h"

#include "astvisitor.h"
#include "cppassert.h"

namespace CPlusPlus {

// Nodes die with their pool; a node destroyed on its own is a fault.
AST::~AST()
{
    writeSoftAssertion("0", "cplusplus/AST", 46);
}

void AST::accept(ASTVisitor *visitor)
{
    if (visitor->preVisit(this))
        accept0(visitor);
    visitor->postVisit(this);
}

} // namespace CPlusPlus
