#pragma once

#include "debuggertooltipcontext.h"

#include <QObject>

QT_BEGIN_NAMESPACE
class QXmlStreamReader;
QT_END_NAMESPACE

namespace Core { class IEditor; }
namespace TextEditor { class TextEditorWidget; }

namespace Debugger::Internal {

class DebuggerEngine;
class DebuggerToolTipHolder;

// The debugger's value tooltips in the editors: one process-wide list of
// them, shown while the Debug mode is current, refreshed at every stop and
// the pinned ones kept with the session.
class DebuggerToolTipManager : public QObject
{
    Q_OBJECT

public:
    DebuggerToolTipManager();
    ~DebuggerToolTipManager() override;

    void enterDebugMode();
    void leaveDebugMode();
    bool isDebugModeActive() const;

    static void restoreSession();
    static void saveSession();
    static void closeAll();
    static bool hasToolTips();

    // What the engines call: one update of locals and expressions is in, the
    // session ended, the program moved on.
    static void refreshForEngine(DebuggerEngine *engine);
    static void engineFinished(DebuggerEngine *engine);
    static void pinAll();
    // The tooltips whose values the next update of the engine evaluates.
    static DebuggerToolTipContexts contextsToEvaluate(DebuggerEngine *engine);

    // The session value: what saveSession stores, and restoring from it.
    static QString sessionData();
    static void restoreFromData(const QString &data);

    static QList<DebuggerToolTipHolder *> holders();

    void handleHover(TextEditor::TextEditorWidget *editorWidget, const QPoint &point,
                     int position, bool *handled);
    void attachEditor(Core::IEditor *editor);

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void slotUpdateVisibleToolTips();

private:
    void detachEditors();
};

// Moves the reader to the next start element of the name; false at the end
// of the document or on a read error.
bool readStartElement(QXmlStreamReader &reader, const char *name);

} // namespace Debugger::Internal
