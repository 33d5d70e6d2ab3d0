/*
 * Leaves all indenting to the normal indenter and adds no rule.
 */
#include "tarnindenter.h"

namespace TarnProjectManager {

Indenter::Indenter() = default;

Indenter::~Indenter() = default;

} // namespace TarnProjectManager
