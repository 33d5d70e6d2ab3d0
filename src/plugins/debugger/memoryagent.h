#pragma once

#include "memorymarkup.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace Core { class IEditor; }

namespace Debugger::Internal {

class DebuggerEngine;
class MemoryView;
class MemoryViewSetupData;

// The addresses a hex view is given around its start, and the unit it asks
// for and receives its bytes in: block n covers n * 1024 up to n * 1024 + 1023.
enum : int { MemoryViewRange = 0x100000, MemoryBlockSize = 1024 };

// The hex editor widget belongs to the binary editor plugin, which the
// debugger does not link: these talk to it through its meta-object only.
void setEditorRange(QWidget *w, quint64 start, int range, int blockSize);
void setEditorReadOnly(QWidget *w, bool readOnly);
void setEditorNewWindowRequestAllowed(QWidget *w, bool allowed);
void setEditorMarkup(QWidget *w, const QList<MemoryMarkup> &markup);
void updateEditorContents(QWidget *w);
void addEditorData(QWidget *w, quint64 address, const QByteArray &data);

// Shows an engine's memory in hex editors (editor documents or tool windows)
// and moves bytes between them and the engine, which answers fetches later
// through addLazyData.
class MemoryAgent : public QObject
{
    Q_OBJECT

public:
    explicit MemoryAgent(DebuggerEngine *engine);
    ~MemoryAgent() override;

    // The live viewers, for the engine and for tests.
    QList<Core::IEditor *> editors() const;
    QList<MemoryView *> views() const;

public slots:
    // False, after a warning box, when no viewer could be made.
    bool createBinEditor(const MemoryViewSetupData &data);
    bool createBinEditor(quint64 startAddr);
    void addLazyData(QObject *editorToken, quint64 addr, const QByteArray &data);
    void updateContents();
    void closeEditors();
    void closeViews();
    // What stays open can be read but no longer edited or refetched.
    void handleDebuggerFinished();

private slots:
    void fetchLazyData(quint64 block);
    void provideNewRange(quint64 address);
    void handleDataChanged(quint64 address, const QByteArray &data);
    void handleWatchpointRequest(quint64 address, uint size);
    void updateMemoryView(quint64 address, quint64 length);

private:
    bool doCreateBinEditor(const MemoryViewSetupData &data);
    void connectBinEditorWidget(QWidget *w);
    QWidget *liveWidget(QObject *token) const;

    QList<QPointer<Core::IEditor>> m_editors;
    QList<QPointer<MemoryView>> m_views;
    QPointer<DebuggerEngine> m_engine;
};

} // namespace Debugger::Internal
