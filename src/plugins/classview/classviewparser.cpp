#include "classviewparser.h"

#include <QStandardItem>

namespace ClassView::Internal {

class ParserPrivate
{
};

Parser::Projects Parser::currentProjects() { return {}; }
Parser::ProjectNodeInfo Parser::nodeInfo(ProjectExplorer::ProjectNode *) { return {}; }

Parser::Parser() : d(std::make_unique<ParserPrivate>()) {}
Parser::~Parser() = default;

bool Parser::canFetchMore(QStandardItem *, bool) const { return false; }
void Parser::fetchMore(QStandardItem *, bool) const {}
bool Parser::hasChildren(QStandardItem *) const { return false; }
void Parser::clearCacheAll() {}
void Parser::clearCache() {}
void Parser::requestCurrentState(const Projects &) {}
void Parser::setFileList(const QStringList &) {}
void Parser::removeFiles(const QStringList &) {}
void Parser::resetData(const CPlusPlus::Snapshot &, const Projects &) {}
void Parser::resetDataToCurrentState(const Projects &) {}
void Parser::parseDocument(const CPlusPlus::Document::Ptr &) {}
void Parser::setFlatMode(bool, const Projects &) {}
void Parser::onResetDataDone() {}
void Parser::publishTree() {}
SymbolTreeItem::ConstPtr Parser::buildRootTree() { return {}; }
void Parser::fillProjectItem(const SymbolTreeItem::Ptr &, const ProjectNodeInfo &) {}
void Parser::fillFlatProjectItem(const SymbolTreeItem::Ptr &, const ProjectNodeInfo &) {}
QStringList Parser::collectProjectFiles(const ProjectNodeInfo &) const { return {}; }
SymbolTreeItem::Ptr Parser::projectTreeFor(const QStringList &, const QString &) { return {}; }
SymbolTreeItem::Ptr Parser::buildProjectTree(const QStringList &, const QString &) { return {}; }
SymbolTreeItem::ConstPtr Parser::documentTreeFor(const CPlusPlus::Document::Ptr &) { return {}; }
SymbolTreeItem::ConstPtr Parser::buildDocumentTree(const CPlusPlus::Document::Ptr &) { return {}; }
void Parser::insertSymbol(const SymbolTreeItem::Ptr &, const CPlusPlus::Symbol *) {}
CPlusPlus::Document::Ptr Parser::documentByName(const QString &) const { return {}; }
SymbolTreeItem::ConstPtr Parser::findInternalItem(const QStandardItem *, bool) const { return {}; }

} // namespace ClassView::Internal
