#pragma once

#include <QElapsedTimer>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QCursor;
class QTimer;
QT_END_NAMESPACE

namespace Utils { class FancyLineEdit; }

namespace Debugger::Internal {

class CombinedPane;
class InputPane;

// The debugger log: the commands sent to the debugger on the left, everything
// it said on the right, each line tagged with its channel. Output is queued
// and shown in batches so a chatty debugger does not stall the GUI.
class LogWindow : public QWidget
{
    Q_OBJECT

public:
    explicit LogWindow(QWidget *parent = nullptr);

    void resetUndoHistory();
    void setCursor(const QCursor &cursor);

    QString inputContents() const;
    QString outputContents() const;

    // The time-stamp text shared by everything that writes the log.
    static QString currentLogTimeStamp();

    static QChar charForChannel(int channel);
    static int channelForPrefix(QChar prefix);

    enum {
        OutputBatchInterval = 80,
        MaximalOutputDelay = 500,
        MaximalLineLength = 30000,
        MaximalChunkSize = 65536
    };

signals:
    void showPage();
    void statusMessageRequested(const QString &message, int timeout);

public slots:
    void clearContents();
    void sendCommand();
    void executeLine();
    void showOutput(int channel, const QString &output);
    void showInput(int channel, const QString &input);
    void doOutput();
    void repeatLastCommand();

private:
    CombinedPane *m_combinedPane;
    InputPane *m_inputPane;
    Utils::FancyLineEdit *m_commandEdit;
    QTimer *m_outputTimer;
    QString m_queuedOutput;
    QElapsedTimer m_queuedSince;
    bool m_ignoreNextInputEcho = false;
};

} // namespace Debugger::Internal
