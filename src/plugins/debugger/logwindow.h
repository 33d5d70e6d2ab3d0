#pragma once

#include <QWidget>

QT_BEGIN_NAMESPACE
class QPlainTextEdit;
class QTimer;
QT_END_NAMESPACE

namespace Debugger::Internal {

// The debugger log: the commands sent to the debugger on the left, everything
// it said on the right. Output is queued and shown in batches so a chatty
// debugger does not stall the GUI.
class LogWindow : public QWidget
{
    Q_OBJECT

public:
    LogWindow();

    void showOutput(int channel, const QString &output);
    void showInput(int channel, const QString &input);

    void clearUndoRedoStacks();
    void setCursor(const QCursor &cursor);

    QString inputContents() const;
    QString outputContents() const;

    static QChar charForChannel(int channel);

    enum { OutputBatchInterval = 80, MaximalLineLength = 30000, MaximalChunkSize = 65536 };

private:
    void doOutput();

    QPlainTextEdit *m_inputPane;
    QPlainTextEdit *m_outputPane;
    QTimer *m_outputTimer;
    QString m_queuedOutput;
};

} // namespace Debugger::Internal
