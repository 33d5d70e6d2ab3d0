#pragma once

#include <core/find/findflags.h>

#include <QObject>
#include <QPointer>

QT_BEGIN_NAMESPACE
class QAction;
class QSettings;
QT_END_NAMESPACE

namespace Core {

class FindPlugin;

namespace Internal {

class CurrentDocumentFind;
class FindToolBar;

// The find bar's commands, menu entries and flags. They exist from the start
// so that shortcuts, menus and settings work; the bar itself is made when a
// command first needs it.
class FindToolBarActions : public QObject
{
    Q_OBJECT

public:
    FindToolBarActions(FindPlugin *plugin, CurrentDocumentFind *currentDocumentFind);
    ~FindToolBarActions() override;

    FindToolBar *toolBar();
    FindToolBar *existingToolBar() const { return m_toolBar; }

    void readSettings();
    void writeSettings();

    FindFlags findFlags() const { return m_findFlags; }
    bool hasFindFlag(FindFlag flag) const { return m_findFlags & flag; }
    void setFindFlag(FindFlag flag, bool enabled);
    FindFlags effectiveFindFlags() const;

    void updateGlobalActions();
    void updateFlagActions();

private:
    void createActions();
    void adaptToCandidate();
    void findFlagsChanged();

    FindPlugin *m_plugin;
    CurrentDocumentFind *m_currentDocumentFind;
    QPointer<FindToolBar> m_toolBar;
    FindFlags m_findFlags;

    QAction *m_findInDocumentAction = nullptr;
    QAction *m_findNextSelectedAction = nullptr;
    QAction *m_findPreviousSelectedAction = nullptr;
    QAction *m_enterFindStringAction = nullptr;
    QAction *m_findNextAction = nullptr;
    QAction *m_findPreviousAction = nullptr;
    QAction *m_replaceAction = nullptr;
    QAction *m_replaceNextAction = nullptr;
    QAction *m_replacePreviousAction = nullptr;
    QAction *m_replaceAllAction = nullptr;
    QAction *m_caseSensitiveAction = nullptr;
    QAction *m_wholeWordAction = nullptr;
    QAction *m_regularExpressionAction = nullptr;
    QAction *m_preserveCaseAction = nullptr;
};

} // namespace Internal
} // namespace Core
