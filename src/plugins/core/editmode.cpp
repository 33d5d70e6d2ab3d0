/*
 * Builds the widget tree of the edit mode from nested splitters and hands its root to the mode.
 * From the inside out, the editor area sits beside the right pane, both sit above the output pane,
 * and the navigation pane stands to the left of it all. When the mode becomes current, the
 * keyboard focus moves to the current editor.
 */
#include "editmode.h"

#include "icore.h"
#include "minisplitter.h"
#include "modemanager.h"
#include "navigationwidget.h"
#include "outputpane.h"
#include "rightpane.h"

#include <core/editormanager/editormanager.h>
#include <core/editormanager/editormanagerplaceholder.h>
#include <core/editormanager/ieditor.h>

#include <utils/imagecache.h>

#include <QVBoxLayout>

namespace Core {
namespace Internal {

EditMode::EditMode()
    : m_splitter(new MiniSplitter(Qt::Horizontal))
    , m_rightSplitWidgetLayout(new QVBoxLayout)
{
    setObjectName(QLatin1String("EditMode"));
    setDisplayName(tr("Edit"));
    setIcon(Utils::ImageCache::icon(QLatin1String(":/fancyactionbar/images/mode_Edit.png")));
    setPriority(90);
    setId("Edit");

    m_rightSplitWidgetLayout->setSpacing(0);
    m_rightSplitWidgetLayout->setContentsMargins(0, 0, 0, 0);
    auto rightSplitWidget = new QWidget;
    rightSplitWidget->setLayout(m_rightSplitWidgetLayout);
    auto editorPlaceHolder = new EditorManagerPlaceHolder(this);
    m_rightSplitWidgetLayout->insertWidget(0, editorPlaceHolder);

    auto rightPaneSplitter = new MiniSplitter(Qt::Horizontal);
    rightPaneSplitter->insertWidget(0, rightSplitWidget);
    rightPaneSplitter->insertWidget(1, new RightPanePlaceHolder(this));
    // With factors 1 and 0, extra width goes to the editor area and the right pane keeps its own;
    // the splitters below follow the same scheme.
    rightPaneSplitter->setStretchFactor(0, 1);
    rightPaneSplitter->setStretchFactor(1, 0);

    auto splitter = new MiniSplitter(Qt::Vertical);
    splitter->insertWidget(0, rightPaneSplitter);
    auto outputPane = new OutputPanePlaceHolder(this, splitter);
    outputPane->setObjectName(QLatin1String("EditModeOutputPanePlaceHolder"));
    splitter->insertWidget(1, outputPane);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 0);

    m_splitter->insertWidget(0, new NavigationWidgetPlaceHolder(this));
    m_splitter->insertWidget(1, splitter);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    // Focus given to the splitter as a whole lands in the editor area instead of on a bare
    // container.
    m_splitter->setFocusProxy(editorPlaceHolder);

    if (ModeManager *modeManager = ModeManager::instance()) {
        connect(modeManager, &ModeManager::currentModeChanged,
                this, &EditMode::grabEditorManager);
    }

    // The editor commands apply anywhere inside the mode, panes included.
    m_editorManagerContext = new IContext(this);
    m_editorManagerContext->setContext(Context("Core.EditorManager"));
    m_editorManagerContext->setWidget(m_splitter);
    ICore::addContextObject(m_editorManagerContext);

    setWidget(m_splitter);
    setContext(Context("Core.EditMode", "Core.NavigationPane"));
}

EditMode::~EditMode()
{
    // The context refers to the splitter, so it is withdrawn before that widget goes. The context
    // object itself is a child of the mode and is deleted with it.
    ICore::removeContextObject(m_editorManagerContext);
    // Deleting is harmless if the splitter is already gone, since the guarded pointer is null by
    // then.
    delete m_splitter;
}

void EditMode::grabEditorManager(IMode *mode)
{
    // The signal reports every mode change; only a switch to this mode may move the focus.
    if (mode != this)
        return;
    IEditor *editor = EditorManager::currentEditor();
    if (editor && editor->widget())
        editor->widget()->setFocus(Qt::OtherFocusReason);
}

} // namespace Internal
} // namespace Core
