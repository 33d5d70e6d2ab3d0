#include "compileoutputwindow.h"

#include "projectexplorerplugin.h"
#include "projectexplorersettings.h"
#include "showoutputtaskhandler.h"
#include "task.h"
#include "taskhub.h"

#include <aggregation/aggregate.h>
#include <core/find/basetextfind.h>
#include <core/icore.h>
#include <extensionsystem/pluginmanager.h>
#include <texteditor/behaviorsettings.h>
#include <texteditor/fontsettings.h>
#include <texteditor/texteditorsettings.h>
#include <utils/ansiescapecodehandler.h>
#include <utils/imagecache.h>
#include <utils/theme.h>

#include <QAction>
#include <QIcon>
#include <QMouseEvent>
#include <QSettings>
#include <QTextBlock>
#include <QToolButton>

namespace ProjectExplorer {
namespace Internal {

namespace {

const char contextId[] = "ProjectExplorer.CompileOutput";
const char zoomSettingsKey[] = "ProjectExplorer/CompileOutput/Zoom";
const int maxLineCount = 100000;

QTextCharFormat formatFor(BuildStep::OutputFormat format)
{
    QTextCharFormat result;
    switch (format) {
    case BuildStep::NormalOutput:
        result.setForeground(Utils::globalThemeColor(Utils::Theme::TextColorNormal));
        result.setFontWeight(QFont::Normal);
        break;
    case BuildStep::ErrorOutput:
        result.setForeground(
            Utils::globalThemeColor(Utils::Theme::OutputPanes_ErrorMessageTextColor));
        result.setFontWeight(QFont::Normal);
        break;
    case BuildStep::MessageOutput:
        result.setForeground(Utils::globalThemeColor(Utils::Theme::OutputPanes_MessageOutput));
        break;
    case BuildStep::ErrorMessageOutput:
        result.setForeground(
            Utils::globalThemeColor(Utils::Theme::OutputPanes_ErrorMessageTextColor));
        result.setFontWeight(QFont::Bold);
        break;
    }
    return result;
}

QToolButton *makeZoomButton(const QString &toolTip, const char *icon)
{
    auto button = new QToolButton;
    button->setToolTip(toolTip);
    button->setIcon(Utils::ImageCache::icon(QLatin1String(icon)));
    return button;
}

} // namespace

CompileOutputTextEdit::CompileOutputTextEdit(const Core::Context &context)
    : Core::OutputWindow(context)
{
    setWheelZoomEnabled(true);
    float zoom = 0;
    if (QSettings *settings = Core::ICore::settings())
        zoom = settings->value(QLatin1String(zoomSettingsKey), 0).toFloat();
    fontSettingsChanged();
    setFontZoom(zoom);
    if (TextEditor::TextEditorSettings *settings = TextEditor::TextEditorSettings::instance()) {
        connect(settings, &TextEditor::TextEditorSettings::fontSettingsChanged,
                this, &CompileOutputTextEdit::fontSettingsChanged);
    }
    if (Core::ICore *core = Core::ICore::instance()) {
        connect(core, &Core::ICore::saveSettingsRequested, this, [this] {
            if (QSettings *settings = Core::ICore::settings())
                settings->setValue(QLatin1String(zoomSettingsKey), fontZoom());
        });
    }
    setMouseTracking(true);
}

void CompileOutputTextEdit::fontSettingsChanged()
{
    setBaseFont(TextEditor::TextEditorSettings::fontSettings().font());
}

void CompileOutputTextEdit::addTask(const Task &task, int blockNumber)
{
    m_taskids.insert(blockNumber, task.taskId);
}

void CompileOutputTextEdit::clearTasks()
{
    m_taskids.clear();
}

unsigned int CompileOutputTextEdit::taskIdAt(const QPoint &pos) const
{
    return m_taskids.value(cursorForPosition(pos).block().blockNumber(), 0);
}

void CompileOutputTextEdit::mouseMoveEvent(QMouseEvent *ev)
{
    // The base view sets the cursor for its own links; a task's line is a link too.
    Core::OutputWindow::mouseMoveEvent(ev);
    viewport()->setCursor(taskIdAt(ev->pos()) ? Qt::PointingHandCursor : Qt::IBeamCursor);
}

void CompileOutputTextEdit::mousePressEvent(QMouseEvent *ev)
{
    m_mousePressPosition = ev->pos();
    Core::OutputWindow::mousePressEvent(ev);
}

void CompileOutputTextEdit::mouseReleaseEvent(QMouseEvent *ev)
{
    // A drag selects text; only a click opens the task.
    if ((m_mousePressPosition - ev->pos()).manhattanLength() < 4) {
        if (const unsigned int id = taskIdAt(ev->pos()))
            TaskHub::openTaskInEditor(id);
    }
    Core::OutputWindow::mouseReleaseEvent(ev);
}

CompileOutputWindow::CompileOutputWindow(QAction *cancelBuildAction)
    : m_cancelBuildButton(new QToolButton),
      m_zoomInButton(makeZoomButton(tr("Increase Font Size"), ":/core/images/plus.png")),
      m_zoomOutButton(makeZoomButton(tr("Decrease Font Size"), ":/core/images/minus.png")),
      m_escapeCodeHandler(new Utils::AnsiEscapeCodeHandler)
{
    if (cancelBuildAction)
        m_cancelBuildButton->setDefaultAction(cancelBuildAction);

    updateZoomEnabled();
    if (TextEditor::TextEditorSettings *settings = TextEditor::TextEditorSettings::instance()) {
        connect(settings, &TextEditor::TextEditorSettings::behaviorSettingsChanged,
                this, &CompileOutputWindow::updateZoomEnabled);
    }
    connect(m_zoomInButton, &QToolButton::clicked, this, [this] {
        view()->setFontZoom(view()->fontZoom() + 1);
    });
    connect(m_zoomOutButton, &QToolButton::clicked, this, [this] {
        view()->setFontZoom(view()->fontZoom() - 1);
    });

    qRegisterMetaType<QTextCharFormat>("QTextCharFormat");

    m_handler = new ShowOutputTaskHandler(this);
    ExtensionSystem::PluginManager::addObject(m_handler);

    if (ProjectExplorerPlugin *plugin = ProjectExplorerPlugin::instance()) {
        connect(plugin, &ProjectExplorerPlugin::settingsChanged,
                this, &CompileOutputWindow::updateWordWrapMode);
    }
}

// Made when the pane is first shown or first gets output, not at start-up.
CompileOutputTextEdit *CompileOutputWindow::view()
{
    if (m_outputWindow)
        return m_outputWindow;
    m_outputWindow = new CompileOutputTextEdit(Core::Context(contextId));
    m_outputWindow->setWindowTitle(displayName());
    m_outputWindow->setWindowIcon(
        Utils::ImageCache::icon(QLatin1String(":/projectexplorer/images/window.png")));
    m_outputWindow->setReadOnly(true);
    m_outputWindow->setUndoRedoEnabled(false);
    m_outputWindow->setMaxLineCount(maxLineCount);

    m_outputWindow->keepSelectionLookWhenInactive();

    auto aggregate = new Aggregation::Aggregate;
    aggregate->add(m_outputWindow);
    aggregate->add(new Core::BaseTextFind(m_outputWindow));
    updateWordWrapMode();
    updateZoomEnabled();
    return m_outputWindow;
}

CompileOutputWindow::~CompileOutputWindow()
{
    ExtensionSystem::PluginManager::removeObject(m_handler);
    delete m_handler;
    delete m_cancelBuildButton;
    delete m_zoomInButton;
    delete m_zoomOutButton;
    delete m_escapeCodeHandler;
    // Once handed out, the view belongs to the output pane container.
    if (m_outputWindow && !m_outputWindow->parent())
        delete m_outputWindow;
}

QWidget *CompileOutputWindow::outputWidget(QWidget *parent)
{
    Q_UNUSED(parent)
    return view();
}

QList<QWidget *> CompileOutputWindow::toolBarWidgets() const
{
    return {m_cancelBuildButton, m_zoomInButton, m_zoomOutButton};
}

QString CompileOutputWindow::displayName() const
{
    return tr("Compile Output");
}

int CompileOutputWindow::priorityInStatusBar() const
{
    return 50;
}

void CompileOutputWindow::clearContents()
{
    m_taskPositions.clear();
    if (!m_outputWindow)
        return;
    m_outputWindow->clear();
    m_outputWindow->clearTasks();
}

void CompileOutputWindow::visibilityChanged(bool visible)
{
    Q_UNUSED(visible)
}

void CompileOutputWindow::setFocus()
{
    view()->setFocus();
}

bool CompileOutputWindow::hasFocus() const
{
    return m_outputWindow && m_outputWindow->window()->focusWidget() == m_outputWindow;
}

bool CompileOutputWindow::canFocus() const
{
    return true;
}

bool CompileOutputWindow::canNavigate() const
{
    return false;
}

bool CompileOutputWindow::canNext() const
{
    return false;
}

bool CompileOutputWindow::canPrevious() const
{
    return false;
}

void CompileOutputWindow::goToNext()
{
}

void CompileOutputWindow::goToPrev()
{
}

void CompileOutputWindow::appendText(const QString &text, BuildStep::OutputFormat format)
{
    const QList<Utils::FormattedPiece> pieces
        = m_escapeCodeHandler->parseText(Utils::FormattedPiece(text, formatFor(format)));
    for (const Utils::FormattedPiece &piece : pieces)
        view()->appendText(piece.text, piece.format);
}

void CompileOutputWindow::registerPositionOf(const Task &task, int linkedOutputLines,
                                             int skipLines)
{
    if (linkedOutputLines <= 0)
        return;
    // The view holds the newest line feed back, so the last block is the
    // line being parsed now. A full view drops further output (its block
    // count never exceeds the limit), so nothing is linked from there on.
    const int blocknumber = view()->document()->blockCount();
    if (blocknumber >= maxLineCount)
        return;

    const int firstLine = blocknumber - linkedOutputLines - skipLines + 1;
    const int lastLine = blocknumber - skipLines;
    m_taskPositions.insert(task.taskId, qMakePair(firstLine, lastLine));
    for (int i = firstLine; i <= lastLine; ++i)
        m_outputWindow->addTask(task, i);
}

bool CompileOutputWindow::knowsPositionOf(const Task &task) const
{
    return m_taskPositions.contains(task.taskId);
}

void CompileOutputWindow::showPositionOf(const Task &task)
{
    const QPair<int, int> position = m_taskPositions.value(task.taskId);
    view()->showAppendedText();
    QTextCursor newCursor(m_outputWindow->document()->findBlockByNumber(position.second));
    newCursor.movePosition(QTextCursor::EndOfBlock);
    m_outputWindow->setTextCursor(newCursor);

    newCursor.setPosition(m_outputWindow->document()->findBlockByNumber(position.first).position(),
                          QTextCursor::KeepAnchor);
    m_outputWindow->setTextCursor(newCursor);
    m_outputWindow->centerCursor();
}

void CompileOutputWindow::flush()
{
    m_escapeCodeHandler->closeFormatScope();
}

void CompileOutputWindow::updateWordWrapMode()
{
    if (!m_outputWindow)
        return;
    m_outputWindow->setWordWrapEnabled(
        ProjectExplorerPlugin::projectExplorerSettings().wrapAppOutput);
}

void CompileOutputWindow::updateZoomEnabled()
{
    const bool zoomEnabled = TextEditor::TextEditorSettings::behaviorSettings().scrollWheelZooming;
    m_zoomInButton->setEnabled(zoomEnabled);
    m_zoomOutButton->setEnabled(zoomEnabled);
    if (m_outputWindow)
        m_outputWindow->setWheelZoomEnabled(zoomEnabled);
}

} // namespace Internal
} // namespace ProjectExplorer
