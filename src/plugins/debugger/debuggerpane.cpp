#include "debuggerpane.h"

#include "debuggeractions.h"
#include "debuggerengine.h"
#include "debuggerservices.h"
#include "logwindow.h"

#include <texteditor/textdocument.h>
#include <utils/filesaver.h>
#include <utils/savedaction.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QMenu>
#include <QTextBlock>

#include <memory>

namespace Debugger::Internal {

DebuggerPane::DebuggerPane(LogWindow *logWindow)
    : QPlainTextEdit(logWindow)
    , m_clearContentsAction(new QAction(tr("Clear Contents"), this))
    , m_saveContentsAction(new QAction(tr("Save Contents"), this))
    , m_reloadDebuggingHelpersAction(new QAction(tr("Reload Debugging Helpers"), this))
{
    setFrameStyle(QFrame::NoFrame);
    connect(m_clearContentsAction, &QAction::triggered, logWindow, &LogWindow::clearContents);
    connect(m_saveContentsAction, &QAction::triggered, this, &DebuggerPane::saveContentsToFile);
    connect(m_reloadDebuggingHelpersAction, &QAction::triggered, this, [] {
        if (DebuggerEngine *engine = currentEngine())
            engine->reloadDebuggingHelpers();
    });
}

void DebuggerPane::contextMenuEvent(QContextMenuEvent *event)
{
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    menu->addAction(m_clearContentsAction);
    menu->addAction(m_saveContentsAction);
    menu->addAction(settingAction(LogTimeStamps));
    menu->addAction(settingAction(VerboseLog));
    menu->addAction(m_reloadDebuggingHelpersAction);
    menu->addSeparator();
    menu->addAction(settingAction(ConfigureDebugger));
    menu->exec(event->globalPos());
}

bool DebuggerPane::saveContentsToFile()
{
    while (true) {
        const QString fileName = QFileDialog::getSaveFileName(this, tr("Log File"));
        if (fileName.isEmpty())
            return false;
        Utils::FileSaver saver(fileName, QIODevice::Text);
        // The plain text export would turn no-break spaces into spaces.
        saver.write(TextEditor::TextDocument::fileText(document()).toUtf8());
        if (saver.finalize(this))
            return true;
    }
}

void DebuggerPane::appendWithLimit(const QString &text)
{
    QTextDocument *doc = document();
    const int blockCount = doc->blockCount();
    if (blockCount > MaximalBlockCount) {
        // The lines cut must not live on in the undo history. The panes hold
        // plain text (colours come from the highlighters), so switching the
        // history off for the cut keeps everything else; a copy of the whole
        // document would stall the GUI for far longer.
        const bool undo = doc->isUndoRedoEnabled();
        doc->setUndoRedoEnabled(false);
        QTextCursor cursor(doc);
        cursor.setPosition(doc->findBlockByNumber(blockCount * 9 / 10).position(),
                           QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        doc->setUndoRedoEnabled(undo);
    }
    appendPlainText(text);
}

} // namespace Debugger::Internal
