/*
 * Identifies the built-in code model and creates its support object.
 */
#include "modelmanagersupportproviderinternal.h"

#include "modelmanagersupportinternal.h"

#include <QCoreApplication>

namespace CppTools::Internal {

QString ModelManagerSupportProviderInternal::id() const
{
    // Not translated, unlike the display name, so it is the same in each language.
    return QLatin1String("CppTools.BuiltinCodeModel");
}

QString ModelManagerSupportProviderInternal::displayName() const
{
    // The context is part of the key for finding translations, so it must match the translation
    // files.
    return QCoreApplication::translate("ModelManagerSupportInternal::displayName",
                                       "Vortane Built-in");
}

ModelManagerSupport::Ptr ModelManagerSupportProviderInternal::createModelManagerSupport()
{
    return ModelManagerSupport::Ptr(new ModelManagerSupportInternal);
}

} // namespace CppTools::Internal
