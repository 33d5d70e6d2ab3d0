#include "memoryagent.h"

#include "debuggerengine.h"
#include "debuggerservices.h"

#include <extensionsystem/pluginmanager.h>
#include <utils/orbassert.h>

#include <QMessageBox>
#include <QMetaObject>
#include <QWidget>

namespace Debugger::Internal {

static QWidget *makeBinEditorWidget(QWidget *parent)
{
    QObject *factory = ExtensionSystem::PluginManager::objectByClassName(
        QStringLiteral("BinEditor::BinEditorWidgetFactory"));
    if (!factory)
        return nullptr;
    QWidget *widget = nullptr;
    if (!QMetaObject::invokeMethod(factory, "createWidget", Qt::DirectConnection,
                                   Q_RETURN_ARG(QWidget *, widget), Q_ARG(QWidget *, parent)))
        return nullptr;
    return widget;
}

MemoryAgent::MemoryAgent(DebuggerEngine *engine, QObject *parent)
    : QObject(parent), m_engine(engine)
{}

MemoryAgent::~MemoryAgent()
{
    // Views without a parent are windows of their own and go with the agent.
    for (const QPointer<QWidget> &editor : qAsConst(m_editors)) {
        if (editor && !editor->parentWidget())
            delete editor.data();
    }
}

bool MemoryAgent::createBinEditor(const MemoryViewSetupData &data)
{
    QWidget *editor = makeBinEditorWidget(data.parent);
    if (!editor) {
        showMessageBox(QMessageBox::Warning, tr("No Memory Viewer Available"),
                       tr("The memory contents cannot be shown as no viewer plugin "
                          "for binary data has been loaded."),
                       QMessageBox::Ok);
        return false;
    }
    editor->setWindowTitle(data.title);
    QMetaObject::invokeMethod(editor, "setSizes", Qt::DirectConnection,
                              Q_ARG(quint64, data.startAddress), Q_ARG(int, DataRange),
                              Q_ARG(int, BlockSize));
    editor->setProperty("newWindowRequestAllowed", true);
    connect(editor, SIGNAL(dataRequested(quint64)), this, SLOT(fetchLazyData(quint64)));
    connect(editor, SIGNAL(newRangeRequested(quint64)), this, SLOT(provideNewRange(quint64)));
    connect(editor, SIGNAL(dataChanged(quint64,QByteArray)),
            this, SLOT(handleDataChanged(quint64,QByteArray)));
    m_editors.append(editor);
    if (!data.parent) {
        editor->setAttribute(Qt::WA_DeleteOnClose);
        editor->resize(800, 600);
    }
    editor->show();
    return true;
}

QList<QWidget *> MemoryAgent::editors() const
{
    QList<QWidget *> result;
    for (const QPointer<QWidget> &editor : m_editors) {
        if (editor)
            result.append(editor.data());
    }
    return result;
}

void MemoryAgent::fetchLazyData(quint64 block)
{
    auto editor = qobject_cast<QWidget *>(sender());
    if (m_engine && editor)
        m_engine->fetchMemory(this, editor, block * BlockSize, BlockSize);
}

void MemoryAgent::provideNewRange(quint64 address)
{
    if (QObject *editor = sender()) {
        QMetaObject::invokeMethod(editor, "setSizes", Qt::DirectConnection,
                                  Q_ARG(quint64, address), Q_ARG(int, DataRange),
                                  Q_ARG(int, BlockSize));
    }
}

void MemoryAgent::handleDataChanged(quint64 address, const QByteArray &data)
{
    if (m_engine)
        m_engine->changeMemory(this, sender(), address, data);
}

void MemoryAgent::addData(QObject *editorToken, quint64 address, const QByteArray &data)
{
    // The view may have been closed while the engine was reading: the token
    // is only compared, never followed, until it is found among the live views.
    QWidget *editor = nullptr;
    for (const QPointer<QWidget> &candidate : qAsConst(m_editors)) {
        if (candidate && candidate.data() == editorToken)
            editor = candidate.data();
    }
    if (!editor)
        return;
    QMetaObject::invokeMethod(editor, "addData", Qt::DirectConnection,
                              Q_ARG(quint64, address / BlockSize), Q_ARG(QByteArray, data));
}

void MemoryAgent::updateContents()
{
    for (const QPointer<QWidget> &editor : qAsConst(m_editors)) {
        if (editor)
            QMetaObject::invokeMethod(editor, "updateContents", Qt::DirectConnection);
    }
}

void MemoryAgent::handleDebuggerFinished()
{
    for (const QPointer<QWidget> &editor : qAsConst(m_editors)) {
        if (!editor)
            continue;
        editor->setProperty("readOnly", true);
        disconnect(editor, nullptr, this, nullptr);
    }
}

} // namespace Debugger::Internal
