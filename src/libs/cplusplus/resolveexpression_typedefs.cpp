#include "resolveexpression.h"

#include "lookupcontext.h"

namespace CPlusPlus {

TypedefsResolver::TypedefsResolver(const LookupContext &context)
    : _context(context)
{
}

void TypedefsResolver::resolve(FullySpecifiedType *, Scope **, ClassOrNamespace *binding)
{
    _binding = binding;
}

DeduceAutoCheck::DeduceAutoCheck(const Identifier *id, TranslationUnit *unit)
    : ASTVisitor(unit)
    , _id(id)
{
}

bool DeduceAutoCheck::preVisit(AST *)
{
    return !_blocked;
}

bool DeduceAutoCheck::visit(SimpleNameAST *)
{
    return false;
}

bool DeduceAutoCheck::visit(MemberAccessAST *)
{
    return false;
}

} // namespace CPlusPlus
