#pragma once

#include <core/inavigationwidgetfactory.h>

namespace CppEditor::Internal {

class CppTypeHierarchyFactory : public Core::INavigationWidgetFactory
{
    Q_OBJECT

public:
    CppTypeHierarchyFactory();

    Core::NavigationView createWidget() override;
};

} // namespace CppEditor::Internal
