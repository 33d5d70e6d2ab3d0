/*
 * Gives the visitors' virtual destructor its one out-of-line definition.
 */
#include "namevisitor.h"

namespace CPlusPlus {

NameVisitor::~NameVisitor() = default;

} // namespace CPlusPlus
