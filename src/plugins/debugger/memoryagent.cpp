/*
 * Opens hex viewers on an engine's memory, either as editor documents or as tool windows, and
 * relays bytes between them and the engine. Bytes arrive on demand: a widget asks for a block by
 * signal, fetchLazyData passes the request on with the widget as token, and the answer comes back
 * through addLazyData, which looks the token up among the open viewers. Both viewer lists hold
 * guarded pointers that turn null when a viewer is deleted elsewhere, so each walk over them
 * checks its entries. Edits and watchpoint requests go straight to the engine.
 */
#include "memoryagent.h"

#include "breakhandler.h"
#include "debuggerengine.h"
#include "memoryview.h"
#include "registermemoryview.h"

// Header only: the value type of the widget's "markup" property.
#include <bineditor/markup.h>
#include <core/asynchronousmessagebox.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/idocument.h>
#include <extensionsystem/invoker.h>
#include <extensionsystem/pluginmanager.h>
#include <utils/plaintext.h>
#include <utils/orbassert.h>

#include <QMetaObject>
#include <QVariant>
#include <QWidget>

namespace Debugger::Internal {

// The method is found by name, so a wrong name or an argument type that differs from the declared
// one shows up only at run time. The direct connection makes the call finish before this returns.
void setEditorRange(QWidget *w, quint64 start, int range, int blockSize)
{
    QMetaObject::invokeMethod(w, "setSizes", Qt::DirectConnection, Q_ARG(quint64, start),
                              Q_ARG(int, range), Q_ARG(int, blockSize));
}

void setEditorReadOnly(QWidget *w, bool readOnly)
{
    w->setProperty("readOnly", readOnly);
}

void setEditorNewWindowRequestAllowed(QWidget *w, bool allowed)
{
    w->setProperty("newWindowRequestAllowed", allowed);
}

// The variant holds exactly a QList of BinEditor::Markup. That type must match the one the
// property is declared with, or the widget does not get the markup.
void setEditorMarkup(QWidget *w, const QList<MemoryMarkup> &markup)
{
    QList<BinEditor::Markup> items;
    items.reserve(markup.size());
    for (const MemoryMarkup &mark : markup)
        items.append(BinEditor::Markup(mark.address, mark.length, mark.color, mark.toolTip));
    w->setProperty("markup", QVariant::fromValue(items));
}

void updateEditorContents(QWidget *w)
{
    QMetaObject::invokeMethod(w, "updateContents", Qt::DirectConnection);
}

// The widget is given a block number, not an address: shifting by 10 divides by 1024, so 0x1400
// becomes block 5. The shift must change together with MemoryBlockSize. An offset within the block
// is dropped, so data has to begin on a block boundary.
void addEditorData(QWidget *w, quint64 address, const QByteArray &data)
{
    QMetaObject::invokeMethod(w, "addData", Qt::DirectConnection,
                              Q_ARG(quint64, address >> 10), Q_ARG(QByteArray, data));
}

// The engine is the QObject parent and deletes the agent. By the time its destructor gets to its
// children, m_engine already reads null, which is why it is checked before use.
MemoryAgent::MemoryAgent(DebuggerEngine *engine)
    : QObject(engine), m_engine(engine)
{
    ORB_ASSERT(engine, return);
    connect(engine, &DebuggerEngine::stackFrameCompleted, this, &MemoryAgent::updateContents);
}

MemoryAgent::~MemoryAgent()
{
    closeEditors();
    closeViews();
}

// Entries of closed editors stay in m_editors as null pointers until closeEditors clears the list,
// so they are filtered out here.
QList<Core::IEditor *> MemoryAgent::editors() const
{
    QList<Core::IEditor *> result;
    for (const QPointer<Core::IEditor> &editor : m_editors) {
        if (editor)
            result.append(editor.data());
    }
    return result;
}

QList<MemoryView *> MemoryAgent::views() const
{
    QList<MemoryView *> result;
    for (const QPointer<MemoryView> &view : m_views) {
        if (view)
            result.append(view.data());
    }
    return result;
}

bool MemoryAgent::createBinEditor(const MemoryViewSetupData &data)
{
    if (doCreateBinEditor(data))
        return true;
    Core::AsynchronousMessageBox::warning(
        tr("No Memory Viewer Available"),
        tr("The memory contents cannot be shown as no viewer plugin for binary data has "
           "been loaded."));
    return false;
}

// Also the slot for a widget's newWindowRequested signal; apart from the address, the default
// setup applies.
bool MemoryAgent::createBinEditor(quint64 startAddr)
{
    MemoryViewSetupData data;
    data.startAddress = startAddr;
    return createBinEditor(data);
}

// With MemorySeparateView a widget from the binary editor's factory is put in a tool window;
// otherwise the editor manager opens a document. A false result makes createBinEditor show its
// warning.
bool MemoryAgent::doCreateBinEditor(const MemoryViewSetupData &data)
{
    const bool readOnly = data.flags & DebuggerEngine::MemoryReadOnly;
    QString title = data.title.isEmpty()
            ? tr("Memory at 0x%1").arg(data.startAddress, 0, 16) : data.title;

    if (data.flags & DebuggerEngine::MemorySeparateView) {
        // The lookup by class name happens at run time, so the factory is null when nothing has
        // registered such an object.
        QObject *factory = ExtensionSystem::PluginManager::objectByClassName(
            QStringLiteral("BinEditor::BinEditorWidgetFactory"));
        if (!factory)
            return false;
        auto w = ExtensionSystem::invoke<QWidget *>(factory, "createWidget",
                                                    static_cast<QWidget *>(nullptr));
        if (!w)
            return false;
        // Connected before the range is set, so a data request made while the range is being
        // applied already reaches fetchLazyData.
        connectBinEditorWidget(w);
        setEditorReadOnly(w, readOnly);
        setEditorNewWindowRequestAllowed(w, true);
        MemoryView *view = nullptr;
        if (data.flags & DebuggerEngine::MemoryTrackRegister) {
            // A register window gets the register's name and handler and is given no range or
            // markup here.
            view = new RegisterMemoryView(w, data.startAddress, data.registerName,
                                          m_engine ? m_engine->registerHandler() : nullptr,
                                          data.parent);
        } else {
            setEditorMarkup(w, data.markup);
            setEditorRange(w, data.startAddress, MemoryViewRange, MemoryBlockSize);
            view = new MemoryView(w, data.parent);
            view->setWindowTitle(Utils::literalWindowTitle(title));
        }
        m_views.append(view);
        view->move(data.pos);
        view->show();
        return true;
    }

    // Tracking a register is offered for tool windows only, so asking for it without
    // MemorySeparateView yields no viewer.
    ORB_ASSERT(!(data.flags & DebuggerEngine::MemoryTrackRegister), return false);

    // The editor manager turns the '$' into a number that keeps titles apart.
    if (!title.endsWith(QLatin1Char('$')))
        title += QLatin1String(" $");
    // The document is opened empty; its bytes come later, block by block, through addLazyData.
    Core::IEditor *editor = Core::EditorManager::openEditorWithContents(
        Core::Id("Core.BinaryEditor"), &title, QByteArray(), QString());
    if (!editor)
        return false;
    editor->document()->setProperty("OpenedByDebugger", true);
    editor->document()->setTemporary(true);
    QWidget *w = editor->widget();
    connectBinEditorWidget(w);
    setEditorReadOnly(w, readOnly);
    setEditorNewWindowRequestAllowed(w, true);
    setEditorRange(w, data.startAddress, MemoryViewRange, MemoryBlockSize);
    setEditorMarkup(w, data.markup);
    m_editors.append(editor);
    return true;
}

void MemoryAgent::connectBinEditorWidget(QWidget *w)
{
    // By signature: the widget's class is not known here. Unique, so a widget
    // handed over twice still asks once per block.
    const auto unique = Qt::UniqueConnection;
    connect(w, SIGNAL(dataRequested(quint64)), this, SLOT(fetchLazyData(quint64)), unique);
    connect(w, SIGNAL(newWindowRequested(quint64)), this, SLOT(createBinEditor(quint64)),
            unique);
    connect(w, SIGNAL(newRangeRequested(quint64)), this, SLOT(provideNewRange(quint64)),
            unique);
    connect(w, SIGNAL(dataChanged(quint64,QByteArray)),
            this, SLOT(handleDataChanged(quint64,QByteArray)), unique);
    connect(w, SIGNAL(addWatchpointRequested(quint64,uint)),
            this, SLOT(handleWatchpointRequest(quint64,uint)), unique);
}

QWidget *MemoryAgent::liveWidget(QObject *token) const
{
    // The token is only compared, never followed: the engine may answer for
    // a viewer that was closed (and deleted) while it was reading.
    if (!token)
        return nullptr;
    for (const QPointer<Core::IEditor> &editor : m_editors) {
        if (editor && editor->widget() == token)
            return editor->widget();
    }
    for (const QPointer<MemoryView> &view : m_views) {
        if (view && view->binEditor() == token)
            return view->binEditor();
    }
    return nullptr;
}

// The engine's answer to a fetch. If the viewer was closed in the meantime, liveWidget finds no
// match and the data is dropped.
void MemoryAgent::addLazyData(QObject *editorToken, quint64 addr, const QByteArray &data)
{
    QWidget *w = liveWidget(editorToken);
    ORB_ASSERT(w, return);
    addEditorData(w, addr, data);
}

void MemoryAgent::updateContents()
{
    for (const QPointer<Core::IEditor> &editor : qAsConst(m_editors)) {
        if (editor)
            updateEditorContents(editor->widget());
    }
    // Register windows reload when their register moves, not on every stop.
    for (const QPointer<MemoryView> &view : qAsConst(m_views)) {
        if (view && !qobject_cast<RegisterMemoryView *>(view.data()))
            view->updateContents();
    }
}

void MemoryAgent::closeEditors()
{
    if (m_editors.isEmpty())
        return;
    QList<Core::IDocument *> documents;
    for (const QPointer<Core::IEditor> &editor : qAsConst(m_editors)) {
        // Several editors can show the same document, which must be handed over for closing only
        // once.
        if (editor && !documents.contains(editor->document()))
            documents.append(editor->document());
    }
    m_editors.clear();
    if (!documents.isEmpty())
        Core::EditorManager::closeDocuments(documents, true);
}

void MemoryAgent::closeViews()
{
    // The walk runs over a copy, so a change to m_views while the windows close cannot disturb it.
    const QList<QPointer<MemoryView>> views = m_views;
    m_views.clear();
    for (const QPointer<MemoryView> &view : views) {
        if (view)
            view->close();
    }
}

void MemoryAgent::handleDebuggerFinished()
{
    for (const QPointer<Core::IEditor> &editor : qAsConst(m_editors)) {
        if (!editor)
            continue;
        QWidget *w = editor->widget();
        setEditorReadOnly(w, true);
        // Cuts all connections from the widget to this agent, so scrolling asks for no more blocks
        // and no edit reaches the engine.
        disconnect(w, nullptr, this, nullptr);
    }
}

// Works only as a slot called by a signal, since sender() names the widget to fill. Block 5
// becomes a fetch of 1024 bytes at address 5120.
void MemoryAgent::fetchLazyData(quint64 block)
{
    auto w = qobject_cast<QWidget *>(sender());
    ORB_ASSERT(w, return);
    if (m_engine)
        m_engine->fetchMemory(this, w, block * MemoryBlockSize, MemoryBlockSize);
}

void MemoryAgent::provideNewRange(quint64 address)
{
    auto w = qobject_cast<QWidget *>(sender());
    ORB_ASSERT(w, return);
    setEditorRange(w, address, MemoryViewRange, MemoryBlockSize);
}

void MemoryAgent::handleDataChanged(quint64 address, const QByteArray &data)
{
    if (m_engine)
        m_engine->changeMemory(this, sender(), address, data);
}

void MemoryAgent::handleWatchpointRequest(quint64 address, uint size)
{
    if (!m_engine)
        return;
    // An engine without a break handler ignores the request.
    if (BreakHandler *handler = m_engine->breakHandler())
        handler->setWatchpointAtAddress(address, size);
}

void MemoryAgent::updateMemoryView(quint64 address, quint64 length)
{
    if (m_engine)
        m_engine->fetchMemory(this, sender(), address, length);
}

} // namespace Debugger::Internal
