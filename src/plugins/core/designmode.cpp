/*
 * Shows the design widget that matches the MIME type of the current editor's document and keeps
 * the mode's enabled state and contexts in step with it. Widgets are registered with their types
 * and a context; currentEditorChanged() looks for a match, while setActiveContext() and
 * updateContext() make the context apply as long as this mode is the current one. Changes of the
 * current document are passed on as actionsUpdated. A core listener clears the current editor when
 * the application is about to close.
 */
#include "designmode.h"

#include "icore.h"
#include "icorelistener.h"
#include "idocument.h"
#include "modemanager.h"

#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>

#include <extensionsystem/pluginmanager.h>

#include <utils/imagecache.h>

#include <QPointer>
#include <QStackedWidget>

namespace Core {

namespace Internal {

// Gives the design editor up before the application closes; never refuses.
class DesignModeCoreListener : public ICoreListener
{
public:
    explicit DesignModeCoreListener(DesignMode *mode)
        : m_mode(mode)
    {
    }

    bool coreAboutToClose() override
    {
        m_mode->currentEditorChanged(nullptr);
        return true;
    }

private:
    DesignMode *m_mode;
};

} // namespace Internal

struct DesignEditorInfo
{
    // The index the stack gave on registration; it stays right only while no page is removed from
    // the stack or inserted before it.
    int widgetIndex;
    QStringList mimeTypes;
    Context context;
};

class DesignModePrivate
{
public:
    Internal::DesignModeCoreListener *coreListener = nullptr;
    // A guarded pointer, which turns null if the editor is deleted before the next change of
    // editor is announced.
    QPointer<IEditor> currentEditor;
    bool isRequired = false;
    QList<DesignEditorInfo *> editors;
    QPointer<QStackedWidget> stackWidget;
    Context activeContext;
};

DesignMode::DesignMode()
    : d(new DesignModePrivate)
{
    d->coreListener = new Internal::DesignModeCoreListener(this);
    d->stackWidget = new QStackedWidget;

    setObjectName(QLatin1String("DesignMode"));
    setEnabled(false);
    setContext(Context("Core.DesignMode"));
    setWidget(d->stackWidget);
    setDisplayName(tr("Design"));
    setIcon(Utils::ImageCache::icon(QLatin1String(":/fancyactionbar/images/mode_Design.png")));
    setPriority(89);
    setId("Design");

    ExtensionSystem::PluginManager::addObject(d->coreListener);

    if (EditorManager *editorManager = EditorManager::instance()) {
        connect(editorManager, &EditorManager::currentEditorChanged,
                this, &DesignMode::currentEditorChanged);
    }
    if (ModeManager *modeManager = ModeManager::instance()) {
        connect(modeManager, &ModeManager::currentModeChanged,
                this, &DesignMode::updateContext);
    }
}

// The listener leaves the object pool before it is deleted. Deleting the stack also deletes the
// registered widgets, which became its children in registerDesignWidget().
DesignMode::~DesignMode()
{
    ExtensionSystem::PluginManager::removeObject(d->coreListener);
    delete d->coreListener;
    qDeleteAll(d->editors);
    delete d->stackWidget;
    delete d;
}

bool DesignMode::designModeIsRequired() const
{
    return d->isRequired;
}

void DesignMode::setDesignModeIsRequired()
{
    d->isRequired = true;
}

void DesignMode::registerDesignWidget(QWidget *widget, const QStringList &mimeTypes,
                                      const Context &context)
{
    auto info = new DesignEditorInfo;
    info->mimeTypes = mimeTypes;
    info->context = context;
    info->widgetIndex = d->stackWidget->addWidget(widget);
    d->editors.append(info);
}

// Null never takes the early return, so it always ends in the branch without a match, which the
// core listener relies on.
void DesignMode::currentEditorChanged(IEditor *editor)
{
    if (editor && d->currentEditor.data() == editor)
        return;

    const DesignEditorInfo *match = nullptr;
    IDocument *document = editor ? editor->document() : nullptr;
    const QString mimeType = document ? document->mimeType() : QString();
    if (!mimeType.isEmpty()) {
        // The first registration that lists the type wins: if two widgets name the same type, the
        // earlier one is shown.
        for (const DesignEditorInfo *info : qAsConst(d->editors)) {
            if (info->mimeTypes.contains(mimeType)) {
                match = info;
                break;
            }
        }
    }
    if (match) {
        d->stackWidget->setCurrentIndex(match->widgetIndex);
        setActiveContext(match->context);
        setEnabled(true);
    }

    // Must happen before currentEditor is replaced, or changes of the old document would still be
    // reported.
    if (d->currentEditor) {
        if (IDocument *oldDocument = d->currentEditor->document())
            disconnect(oldDocument, &IDocument::changed, this, &DesignMode::updateActions);
    }

    if (!match) {
        // The context is cleared while this mode may still be current, so that ICore drops it at
        // once. The switch to the edit mode then comes before disabling, so that the current mode
        // is not the one being disabled.
        setActiveContext(Context());
        if (ModeManager::currentMode() == this)
            ModeManager::activateMode("Edit");
        setEnabled(false);
        d->currentEditor = nullptr;
        emit actionsUpdated(nullptr);
        return;
    }

    d->currentEditor = editor;
    connect(document, &IDocument::changed, this, &DesignMode::updateActions);
    emit actionsUpdated(editor);
}

void DesignMode::updateActions()
{
    emit actionsUpdated(d->currentEditor.data());
}

void DesignMode::setActiveContext(const Context &context)
{
    if (d->activeContext == context)
        return;
    // In other modes the context is merely remembered, and updateContext() adds it when this mode
    // is entered.
    if (ModeManager::currentMode() == this)
        ICore::updateAdditionalContexts(d->activeContext, context);
    d->activeContext = context;
}

void DesignMode::updateContext(IMode *newMode, IMode *oldMode)
{
    if (newMode == this)
        ICore::addAdditionalContext(d->activeContext);
    else if (oldMode == this)
        ICore::removeAdditionalContext(d->activeContext);
}

} // namespace Core
