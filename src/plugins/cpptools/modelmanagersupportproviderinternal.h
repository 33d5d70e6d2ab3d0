#pragma once

#include "modelmanagersupport.h"

namespace CppTools::Internal {

// Makes the built-in back end; the model manager asks it once.
class ModelManagerSupportProviderInternal : public ModelManagerSupportProvider
{
public:
    QString id() const override;
    QString displayName() const override;
    ModelManagerSupport::Ptr createModelManagerSupport() override;
};

} // namespace CppTools::Internal
