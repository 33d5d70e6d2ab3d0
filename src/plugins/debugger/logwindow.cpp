#include "logwindow.h"

#include "debuggeractions.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QTime>
#include <QTimer>

namespace Debugger::Internal {

static QString logTimeStamp()
{
    return QTime::currentTime().toString(QLatin1String("hh:mm:ss.zzz"));
}

LogWindow::LogWindow()
    : m_inputPane(new QPlainTextEdit)
    , m_outputPane(new QPlainTextEdit)
    , m_outputTimer(new QTimer(this))
{
    setWindowTitle(tr("Debugger &Log"));

    m_inputPane->setObjectName(QLatin1String("DebuggerInputPane"));
    m_inputPane->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_outputPane->setObjectName(QLatin1String("DebuggerOutputPane"));
    m_outputPane->setReadOnly(true);
    m_outputPane->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(m_inputPane);
    splitter->addWidget(m_outputPane);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 3);

    auto layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    m_outputTimer->setSingleShot(true);
    m_outputTimer->setInterval(OutputBatchInterval);
    connect(m_outputTimer, &QTimer::timeout, this, &LogWindow::doOutput);
}

QChar LogWindow::charForChannel(int channel)
{
    switch (channel) {
    case 0: return QLatin1Char('<');
    case 2: return QLatin1Char('>');
    case 3: return QLatin1Char('w');
    case 4: return QLatin1Char('e');
    case 5: return QLatin1Char('s');
    case 6: return QLatin1Char('t');
    case 7: return QLatin1Char('d');
    default: return QLatin1Char(' ');
    }
}

void LogWindow::showOutput(int channel, const QString &output)
{
    if (output.isEmpty())
        return;

    if (boolSetting(LogTimeStamps) && !output.startsWith(QLatin1Char('~'))) {
        m_queuedOutput.append(charForChannel(6));
        m_queuedOutput.append(logTimeStamp());
        m_queuedOutput.append(QLatin1Char('\n'));
    }

    const QChar prefix = charForChannel(channel);
    // A text ending in a line feed has no further line after it.
    const int end = output.endsWith(QLatin1Char('\n')) ? output.size() - 1 : output.size();
    int pos = 0;
    while (pos <= end) {
        int next = output.indexOf(QLatin1Char('\n'), pos);
        if (next < 0 || next > end)
            next = end;
        const QStringRef line = output.midRef(pos, next - pos);
        pos = next + 1;
        if (line == QLatin1String("(gdb) "))
            continue;
        m_queuedOutput.append(prefix);
        if (line.size() > MaximalLineLength) {
            m_queuedOutput.append(line.left(MaximalLineLength));
            m_queuedOutput.append(QLatin1String(" [...] <cut off>\n"));
        } else {
            m_queuedOutput.append(line);
            m_queuedOutput.append(QLatin1Char('\n'));
        }
    }

    if (!m_outputTimer->isActive())
        m_outputTimer->start();
}

void LogWindow::doOutput()
{
    if (m_queuedOutput.isEmpty())
        return;

    // A large backlog goes in pieces with the event loop in between, so the
    // GUI never freezes for the whole of it.
    QString chunk;
    if (m_queuedOutput.size() > MaximalChunkSize) {
        int cut = m_queuedOutput.lastIndexOf(QLatin1Char('\n'), MaximalChunkSize - 1);
        cut = cut < 0 ? MaximalChunkSize : cut + 1;
        chunk = m_queuedOutput.left(cut);
        m_queuedOutput.remove(0, cut);
        m_outputTimer->start(0);
    } else {
        chunk.swap(m_queuedOutput);
        m_outputTimer->setInterval(OutputBatchInterval);
    }

    QScrollBar *bar = m_outputPane->verticalScrollBar();
    const bool atEnd = bar->value() == bar->maximum();

    // appendPlainText adds the line feed between blocks itself.
    if (chunk.endsWith(QLatin1Char('\n')))
        chunk.chop(1);
    m_outputPane->appendPlainText(chunk);

    if (atEnd)
        bar->setValue(bar->maximum());
}

void LogWindow::showInput(int channel, const QString &input)
{
    Q_UNUSED(channel)
    if (boolSetting(LogTimeStamps))
        m_inputPane->appendPlainText(logTimeStamp());
    m_inputPane->appendPlainText(input);
    QScrollBar *bar = m_inputPane->verticalScrollBar();
    bar->setValue(bar->maximum());
}

void LogWindow::clearUndoRedoStacks()
{
    m_inputPane->document()->clearUndoRedoStacks();
    m_outputPane->document()->clearUndoRedoStacks();
}

void LogWindow::setCursor(const QCursor &cursor)
{
    m_inputPane->viewport()->setCursor(cursor);
    m_outputPane->viewport()->setCursor(cursor);
    QWidget::setCursor(cursor);
}

QString LogWindow::inputContents() const
{
    return m_inputPane->toPlainText();
}

QString LogWindow::outputContents() const
{
    return m_outputPane->toPlainText();
}

} // namespace Debugger::Internal
