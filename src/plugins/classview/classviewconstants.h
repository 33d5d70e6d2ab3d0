#pragma once

#include <Qt>

#include <climits>

namespace ClassView::Constants {

// Data roles of every row of the Class View model.
enum ItemRole {
    LocationsRole = Qt::UserRole + 1, // QVariantList of SymbolLocation
    IconKindRole,                     // int
    NameRole,                         // QString
    TypeTextRole                      // QString
};

// The icon kind of project and sub-project items; below every code-model kind.
const int ProjectIconKind = INT_MIN;

const char NAVIGATION_ID[] = "Class View";
const char FLAT_MODE_SETTINGS_KEY[] = "ClassView/Treewidget.%1/FlatMode";
const char INDEXING_TASK[] = "CppTools.Task.Index";

// How long a burst of document updates waits before the tree is published.
const int PUBLISH_DELAY_MS = 400;

} // namespace ClassView::Constants
