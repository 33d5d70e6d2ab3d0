#pragma once

#include <QString>
#include <QStringList>

namespace ProjectExplorer {

class Node;
class ProjectExplorerPlugin;

namespace Internal {

// The project tree's part of the plugin's start-up: the Projects view, the
// tree's context menus with their "Collapse All" command, and the plugin's
// relay of file list changes.
void setUpProjectTree(ProjectExplorerPlugin *plugin);

void renameNodeFile(Node *node, const QString &newFilePath);
QStringList projectFilePatterns();

} // namespace Internal
} // namespace ProjectExplorer
