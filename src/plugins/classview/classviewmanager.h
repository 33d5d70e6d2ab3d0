#pragma once

#include "classviewparser.h"

#include <core/id.h>
#include <cplusplus/document.h>

#include <QObject>
#include <QSharedPointer>
#include <QVariantList>

#include <functional>

QT_BEGIN_NAMESPACE
class QStandardItem;
QT_END_NAMESPACE

namespace ClassView::Internal {

class ManagerPrivate;
class NavigationWidget;

// The Class View's controller in the GUI thread: owns the parser and its
// thread, holds document updates back until a pane was first shown and while
// the code model indexes, and relays the parser's trees to the panes.
class Manager : public QObject
{
    Q_OBJECT

public:
    explicit Manager(QObject *parent = nullptr);
    ~Manager() override;

    static Manager *instance();

    // Lazy population; run in the calling (GUI) thread.
    bool canFetchMore(QStandardItem *item, bool skipRoot = false) const;
    void fetchMore(QStandardItem *item, bool skipRoot = false);
    bool hasChildren(QStandardItem *item) const;

signals:
    void stateChanged(bool state);
    void treeDataUpdate(QSharedPointer<QStandardItem> result);
    // The projects travel with each request: the parser never reads them itself.
    void requestTreeDataUpdate(const ClassView::Internal::Parser::Projects &projects);
    void requestDocumentUpdated(CPlusPlus::Document::Ptr doc);
    void requestResetCurrentState(const ClassView::Internal::Parser::Projects &projects);
    void requestClearCache();
    void requestClearCacheAll();
    void requestSetFlatMode(bool flat, const ClassView::Internal::Parser::Projects &projects);
    // One call waits in the parser's queue, one tree in the GUI thread's.
    void parserCallQueued(QPrivateSignal);
    void treeQueued(QPrivateSignal);

public slots:
    void gotoLocation(const QString &fileName, int line = 0, int column = 0);
    void gotoLocations(const QVariantList &locations);
    void onRequestTreeDataUpdate();
    void setFlatMode(bool flat);

protected slots:
    void onWidgetVisibilityIsChanged(bool visibility);
    void onStateChanged(bool state);
    void onProjectListChanged();
    void onDocumentUpdated(CPlusPlus::Document::Ptr doc);
    void onTaskStarted(Core::Id type);
    void onAllTasksFinished(Core::Id type);
    void onTreeDataUpdate(const QSharedPointer<QStandardItem> &result);

private:
    friend class NavigationWidget;

    void startParserThread();
    template <typename... Args, typename... Params>
    void forwardToParser(void (Manager::*request)(Args...), void (Parser::*slot)(Params...));
    void queueParserCall(std::function<void(Parser *)> call);
    void runParserCall();
    void takeQueuedTree();
    bool state() const;
    void setState(bool state);

    ManagerPrivate *d;
};

} // namespace ClassView::Internal
