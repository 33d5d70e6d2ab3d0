#include "cppincludehierarchy.h"

#include "cppeditorconstants.h"

#include <QWidget>

namespace CppEditor::Internal {

CppIncludeHierarchyFactory::CppIncludeHierarchyFactory()
{
    setDisplayName(tr("Include Hierarchy"));
    setPriority(800);
    setId(Constants::INCLUDE_HIERARCHY_ID);
}

Core::NavigationView CppIncludeHierarchyFactory::createWidget()
{
    Core::NavigationView view;
    view.widget = new QWidget;
    return view;
}

} // namespace CppEditor::Internal
