/*
 * Forwards opening to the function installed with setOpener; without one, open returns null
 * instead of calling an empty std::function.
 */
#include "idocumentfactory.h"

#include <utils/orbassert.h>

namespace Core {

IDocumentFactory::IDocumentFactory(QObject *parent)
    : QObject(parent)
{
}

IDocument *IDocumentFactory::open(const QString &fileName)
{
    ORB_ASSERT(m_opener, return nullptr);
    return m_opener(fileName);
}

} // namespace Core
