#pragma once

#include "buildstep.h"

#include <core/ioutputpane.h>
#include <core/outputwindow.h>

#include <QHash>
#include <QPair>
#include <QPointer>

QT_BEGIN_NAMESPACE
class QAction;
class QToolButton;
QT_END_NAMESPACE

namespace Utils { class AnsiEscapeCodeHandler; }

namespace ProjectExplorer {

class Task;

namespace Internal {

class ShowOutputTaskHandler;

// The view of the compile output; remembers which task each linked block
// came from and opens it on a click.
class CompileOutputTextEdit : public Core::OutputWindow
{
    Q_OBJECT

public:
    explicit CompileOutputTextEdit(const Core::Context &context);

    void addTask(const Task &task, int blockNumber);
    void clearTasks();

public slots:
    void fontSettingsChanged();

protected:
    void mouseMoveEvent(QMouseEvent *ev) override;
    void mousePressEvent(QMouseEvent *ev) override;
    void mouseReleaseEvent(QMouseEvent *ev) override;

private:
    unsigned int taskIdAt(const QPoint &pos) const;

    QHash<int, unsigned int> m_taskids;
    QPoint m_mousePressPosition;
};

// The "Compile Output" pane: everything a build prints, in colour, with the
// output lines of every issue linked to it.
class CompileOutputWindow : public Core::IOutputPane
{
    Q_OBJECT

public:
    explicit CompileOutputWindow(QAction *cancelBuildAction);
    ~CompileOutputWindow() override;

    QWidget *outputWidget(QWidget *parent) override;
    QList<QWidget *> toolBarWidgets() const override;
    QString displayName() const override;
    int priorityInStatusBar() const override;
    void clearContents() override;
    void visibilityChanged(bool visible) override;
    void setFocus() override;
    bool hasFocus() const override;
    bool canFocus() const override;
    bool canNavigate() const override;
    bool canNext() const override;
    bool canPrevious() const override;
    void goToNext() override;
    void goToPrev() override;

    void appendText(const QString &text, BuildStep::OutputFormat format);
    // Links the task to the newest linkedOutputLines blocks, skipLines back.
    void registerPositionOf(const Task &task, int linkedOutputLines, int skipLines);
    bool knowsPositionOf(const Task &task) const;
    void showPositionOf(const Task &task);
    // Ends an open colour so that the next step starts in its own format.
    void flush();

public slots:
    void updateWordWrapMode();
    void updateZoomEnabled();

private:
    CompileOutputTextEdit *view();

    QPointer<CompileOutputTextEdit> m_outputWindow;
    QHash<unsigned int, QPair<int, int>> m_taskPositions;
    ShowOutputTaskHandler *m_handler = nullptr;
    QToolButton *m_cancelBuildButton = nullptr;
    QToolButton *m_zoomInButton = nullptr;
    QToolButton *m_zoomOutButton = nullptr;
    Utils::AnsiEscapeCodeHandler *m_escapeCodeHandler = nullptr;
};

} // namespace Internal
} // namespace ProjectExplorer
