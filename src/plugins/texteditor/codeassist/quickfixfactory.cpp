/*
 * Hands the parent to QObject, which destroys the factory with it.
 */
#include "quickfixfactory.h"

namespace TextEditor {

QuickFixFactory::QuickFixFactory(QObject *parent)
    : QObject(parent)
{
}

QuickFixFactory::~QuickFixFactory() = default;

} // namespace TextEditor
