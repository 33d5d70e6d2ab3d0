#include "cpptypehierarchy.h"

#include "cppeditorconstants.h"

#include <QWidget>

namespace CppEditor::Internal {

CppTypeHierarchyFactory::CppTypeHierarchyFactory()
{
    setDisplayName(tr("Type Hierarchy"));
    setPriority(700);
    setId(Constants::TYPE_HIERARCHY_ID);
}

Core::NavigationView CppTypeHierarchyFactory::createWidget()
{
    Core::NavigationView view;
    view.widget = new QWidget;
    return view;
}

} // namespace CppEditor::Internal
