#pragma once

#include <core/inavigationwidgetfactory.h>

namespace CppEditor::Internal {

class CppIncludeHierarchyFactory : public Core::INavigationWidgetFactory
{
    Q_OBJECT

public:
    CppIncludeHierarchyFactory();

    Core::NavigationView createWidget() override;
};

} // namespace CppEditor::Internal
