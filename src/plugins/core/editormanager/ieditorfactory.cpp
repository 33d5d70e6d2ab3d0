/*
 * Passes the parent to QObject, which then owns the factory.
 */
#include "ieditorfactory.h"

namespace Core {

IEditorFactory::IEditorFactory(QObject *parent)
    : QObject(parent)
{
}

} // namespace Core
