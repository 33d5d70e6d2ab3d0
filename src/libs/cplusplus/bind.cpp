#include "bind.h"

namespace CPlusPlus {

Bind::Bind(TranslationUnit *unit)
    : m_unit(unit)
{}

void Bind::operator()(TranslationUnitAST *, Namespace *) {}
void Bind::operator()(DeclarationAST *, Scope *) {}
void Bind::operator()(StatementAST *, Scope *) {}
void Bind::operator()(ExpressionAST *, Scope *) {}

} // namespace CPlusPlus
