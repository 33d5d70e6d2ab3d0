#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace Debugger::Internal {

class DebuggerEngine;
class MemoryViewSetupData;

// Opens an engine's memory views in the binary editor, which it reaches only
// through the object pool and the widget's meta-object. The engine reads and
// writes the memory; the views live until they are closed or the engine ends.
class MemoryAgent : public QObject
{
    Q_OBJECT

public:
    explicit MemoryAgent(DebuggerEngine *engine, QObject *parent = nullptr);
    ~MemoryAgent() override;

    enum { BlockSize = 1024, DataRange = 1024 * 1024 };

    // False, after a warning box, when no binary editor could be made.
    bool createBinEditor(const MemoryViewSetupData &data);
    // The engine's answer to a fetch: one block for the view `editorToken`.
    void addData(QObject *editorToken, quint64 address, const QByteArray &data);
    // Shown views ask for their data again.
    void updateContents();
    QList<QWidget *> editors() const;

public slots:
    // What remains open can be read but no longer edited or refetched.
    void handleDebuggerFinished();

private slots:
    void fetchLazyData(quint64 block);
    void provideNewRange(quint64 address);
    void handleDataChanged(quint64 address, const QByteArray &data);

private:
    QPointer<DebuggerEngine> m_engine;
    QList<QPointer<QWidget>> m_editors;
};

} // namespace Debugger::Internal
