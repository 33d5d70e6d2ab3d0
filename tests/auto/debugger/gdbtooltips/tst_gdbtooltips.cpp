// Value tooltips over a real gdb session of the basic program, inside the
// whole IDE: a hover over a local in square() gives its tree, pinned it stays
// as a window of its own, an expression that is no local is evaluated by gdb,
// a selected increment or assignment is not, a file that is not C++ gets no
// tooltip, after Step Out the pinned one turns grey, back in square() it is
// refreshed, and when the session ends it is in the session value. The
// pictures stay beside the test program for a person to look at.
#include <debugger/breakhandler.h>
#include <debugger/debuggerengine.h>
#include <debugger/debuggerpluginprivate.h>
#include <debugger/debuggerruncontrol.h>
#include <debugger/debuggerservices.h>
#include <debugger/debuggertooltipholder.h>
#include <debugger/debuggertooltipmanager.h>
#include <debugger/debuggertooltipwidget.h>
#include <debugger/draggablelabel.h>
#include <debugger/tooltipwatchitem.h>
#include <debugger/watchhandler.h>

#include <core/editormanager/editormanager.h>
#include <core/icore.h>
#include <core/modemanager.h>
#include <cpptools/cppmodelmanager.h>
#include <texteditor/basetexteditor.h>
#include <texteditor/textdocument.h>
#include <texteditor/texteditorwidget.h>

#include <testlib/debuggerwindow.h>
#include <testlib/gdbsessionparameters.h>
#include <testlib/insidevortane.h>
#include <testlib/messageboxes.h>
#include <testlib/requiretool.h>

#include <QAction>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QToolButton>
#include <QtTest>

using namespace Debugger;
using namespace Debugger::Internal;
using namespace ProjectExplorer;

namespace {

using TestLib::commandAction;
using TestLib::markedLine;
using TestLib::shotPath;

// The lines of basic.cpp: the first line of square(), its return, and the
// loop line of sum() that Step Out returns to.
const int squareLine = 7;
const int returnLine = 8;

struct Hover
{
    bool handled = false;
};

// A hover over the text at the column of a 1-based line, as the editor
// reports one to whoever overrides its tooltips.
Hover hoverAt(TextEditor::TextEditorWidget *widget, int line, int column)
{
    const QTextBlock block = widget->document()->findBlockByNumber(line - 1);
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + column);
    Hover hover;
    emit widget->tooltipOverrideRequested(widget, widget->toolTipPosition(cursor),
                                          cursor.position(), &hover.handled);
    return hover;
}

int columnOf(TextEditor::TextEditorWidget *widget, int line, const QString &text)
{
    return widget->document()->findBlockByNumber(line - 1).text().indexOf(text);
}

DebuggerToolTipHolder *holderOf(const QByteArray &iname)
{
    for (DebuggerToolTipHolder *holder : DebuggerToolTipManager::holders()) {
        if (holder->context.iname == iname && holder->widget)
            return holder;
    }
    return nullptr;
}

QString titleOf(const QByteArray &iname)
{
    DebuggerToolTipHolder *holder = holderOf(iname);
    return holder ? holder->widget->title->text() : QString();
}

// The value column of the tooltip's value item.
QString valueOf(const QByteArray &iname)
{
    DebuggerToolTipHolder *holder = holderOf(iname);
    if (!holder)
        return QString();
    const ToolTipModel &model = holder->widget->model;
    return model.index(0, 1).data().toString();
}

// The main window with the pinned tooltip drawn where it floats above it.
bool grabWithToolTip(const QString &name, QWidget *toolTip)
{
    QWidget *window = Core::ICore::mainWindow();
    QPixmap shot = window->grab();
    {
        QPainter painter(&shot);
        painter.drawPixmap(toolTip->mapToGlobal(QPoint()) - window->mapToGlobal(QPoint()),
                           toolTip->grab());
    }
    return shot.save(shotPath(name));
}

} // namespace

class tst_GdbToolTips : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void hoverPinStepOut();

private:
    TestLib::SystemGdbKit m_kit;
};

void tst_GdbToolTips::initTestCase()
{
    const QString gdb = TestLib::systemGdbForSession();
    VORTANE_REQUIRE_TOOL(!gdb.isEmpty(), "gdb");
    QVERIFY(dd);
    QVERIFY(m_kit.registerKit(gdb, "GdbToolTips.Desktop"));
    QVERIFY(breakHandler());
    QVERIFY(breakHandler()->allBreakpoints().isEmpty());
}

void tst_GdbToolTips::cleanupTestCase()
{
    DebuggerToolTipManager::closeAll();
    m_kit.deregisterKit();
}

void tst_GdbToolTips::hoverPinStepOut()
{
    const QString source = QLatin1String(VORTANE_GDB_BASIC_SOURCE);
    QVERIFY(Core::EditorManager::openEditor(source));
    TextEditor::BaseTextEditor *editor = TextEditor::BaseTextEditor::currentTextEditor();
    QVERIFY(editor);
    TextEditor::TextEditorWidget *widget = editor->editorWidget();
    QTRY_VERIFY_WITH_TIMEOUT(widget->isVisible(), 5000);
    // The scope of an expression comes from the code model.
    QTRY_VERIFY_WITH_TIMEOUT(CppTools::CppModelManager::instance()->snapshot().document(source),
                             20000);

    BreakpointParameters inSquare(BreakpointByFileAndLine);
    inSquare.fileName = source;
    inSquare.lineNumber = squareLine;
    breakHandler()->appendBreakpoint(inSquare);

    Core::ModeManager::activateMode(Core::Id("Mode.Debug"));
    QTRY_VERIFY_WITH_TIMEOUT(dd->m_mainWindow && dd->m_mainWindow->isVisible(), 5000);
    QVERIFY(dd->m_toolTipManager.isDebugModeActive());

    StartApplicationParameters parameters;
    parameters.kitId = m_kit.kit()->id();
    parameters.localExecutable = QLatin1String(VORTANE_GDB_BASIC);
    parameters.breakAtMain = false;
    DebuggerEngine *engine = TestLib::startExternalApplication(this, parameters);
    QVERIFY(engine);
    QSignalSpy finished(engine->runControl(), &RunControl::finished);
    QTRY_COMPARE_WITH_TIMEOUT(engine->state(), InferiorStopOk, 15000);
    QTRY_COMPARE_WITH_TIMEOUT(markedLine(source), squareLine, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(engine->watchHandler()->findLocal(QLatin1String("result")), 10000);
    Core::EditorManager::activateEditor(editor);

    // A local: its tree at once, and the request is handled.
    const int resultColumn = columnOf(widget, returnLine, QLatin1String("result"));
    QVERIFY(resultColumn > 0);
    QVERIFY(hoverAt(widget, returnLine, resultColumn + 2).handled);
    QCOMPARE(DebuggerToolTipManager::holders().size(), 1);
    DebuggerToolTipHolder *result = holderOf("local.result");
    QVERIFY(result);
    QCOMPARE(int(result->state), int(Attached));
    QCOMPARE(result->widget->objectName(),
             QLatin1String("DebuggerTreeViewToolTipWidget: local.result"));
    QCOMPARE(titleOf("local.result"), QLatin1String("result"));
    QCOMPARE(result->context.scopeFirstLine, 5);
    QCOMPARE(result->context.scopeLastLine, 9);
    QCOMPARE(result->context.engine, QLatin1String("GdbEngine"));
    QVERIFY(result->widget->title->toolTip().contains(QLatin1String("square")));

    // The same local again: the same tooltip, moved.
    QVERIFY(hoverAt(widget, returnLine, resultColumn).handled);
    QCOMPARE(DebuggerToolTipManager::holders().size(), 1);

    // Pinned: a window of its own on the main window.
    result->widget->pinButton->click();
    QVERIFY(result->widget->pinned);
    QCOMPARE(result->widget->parentWidget(), Core::ICore::mainWindow());
    QVERIFY(result->widget->isWindow());
    QVERIFY(result->widget->title->dragEnabled);
    QVERIFY(grabWithToolTip("gdbtooltips_pinned.png", result->widget));

    // An expression that is no local: gdb evaluates it for the next update.
    QTextCursor selection(widget->document()->findBlockByNumber(squareLine - 1));
    const int product = columnOf(widget, squareLine, QLatin1String("x * x"));
    QVERIFY(product > 0);
    selection.setPosition(selection.block().position() + product);
    selection.setPosition(selection.position() + 5, QTextCursor::KeepAnchor);
    widget->setTextCursor(selection);
    QVERIFY(!hoverAt(widget, squareLine, product + 2).handled);
    const QByteArray productIName = "tooltip." + QByteArray("x * x").toHex();
    QVERIFY(holderOf(productIName));
    QTRY_COMPARE_WITH_TIMEOUT(int(holderOf(productIName)->state), int(WaitingShown), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(productIName), QLatin1String("x * x"), 10000);
    QCOMPARE(valueOf(productIName), QLatin1String("0")); // square(0) first
    widget->setTextCursor(QTextCursor(widget->document()));

    // A file that is not C++ gets no tooltip for what is not a local.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString notes = dir.filePath(QLatin1String("notes.txt"));
    {
        QFile file(notes);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("abc\n");
    }
    QVERIFY(Core::EditorManager::openEditor(notes));
    auto notesEditor = TextEditor::BaseTextEditor::currentTextEditor();
    QVERIFY(notesEditor && notesEditor != editor);
    QVERIFY(!hoverAt(notesEditor->editorWidget(), 1, 1).handled);
    QVERIFY(!holderOf("tooltip." + QByteArray("abc").toHex()));
    Core::EditorManager::closeEditors({notesEditor}, false);
    Core::EditorManager::activateEditor(editor);
    QTRY_COMPARE(TextEditor::BaseTextEditor::currentTextEditor(), editor);

    // Out of square(): the pinned tooltip stays, grey, with its last value.
    QAction *stepOut = commandAction("Debugger.StepOut");
    QVERIFY(stepOut);
    QTRY_VERIFY(stepOut->isEnabled());
    stepOut->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(markedLine(source) > returnLine, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(engine->state(), InferiorStopOk, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(titleOf("local.result"), QLatin1String("result (Previous)"), 10000);
    result = holderOf("local.result");
    QVERIFY(result);
    QCOMPARE(int(result->state), int(Detached));
    QVERIFY(!result->widget->model.enabled);
    QVERIFY(grabWithToolTip("gdbtooltips_previous.png", result->widget));

    // Selections with side effects: a hover must not have gdb carry out the
    // increment or the assignment. The increment shows its variable.
    const auto hoverOverSelection = [widget](int line, const QString &text) {
        const int column = columnOf(widget, line, text);
        QTextCursor selection(widget->document()->findBlockByNumber(line - 1));
        selection.setPosition(selection.block().position() + qMax(column, 0));
        selection.setPosition(selection.position() + text.size(), QTextCursor::KeepAnchor);
        widget->setTextCursor(selection);
        const bool handled = column > 0 && hoverAt(widget, line, column + 1).handled;
        widget->setTextCursor(QTextCursor(widget->document()));
        return handled;
    };
    QVERIFY(hoverOverSelection(14, QLatin1String("++i")));
    QVERIFY(!holderOf("tooltip." + QByteArray("++i").toHex()));
    DebuggerToolTipHolder *loopIndex = holderOf("local.i");
    QVERIFY(loopIndex);
    QCOMPARE(titleOf("local.i"), QLatin1String("i"));
    QCOMPARE(valueOf("local.i"), QLatin1String("0"));
    loopIndex->close();
    QVERIFY(hoverOverSelection(13, QLatin1String("total = 0")));
    QVERIFY(!holderOf("tooltip." + QByteArray("total = 0").toHex()));

    // Back in square() for square(1): refreshed, in colour again.
    QAction *continueAction = commandAction("Debugger.Continue");
    QVERIFY(continueAction);
    QTRY_VERIFY(continueAction->isEnabled());
    continueAction->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(markedLine(source), squareLine, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(engine->state(), InferiorStopOk, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(titleOf("local.result"), QLatin1String("result"), 10000);
    QVERIFY(holderOf("local.result")->widget->model.enabled);

    // The end of the session keeps the pinned tooltip in the session.
    breakHandler()->allBreakpoints().first().removeBreakpoint();
    QTRY_VERIFY_WITH_TIMEOUT(breakHandler()->allBreakpoints().isEmpty(), 10000);
    QTRY_VERIFY(continueAction->isEnabled());
    continueAction->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(!DebuggerToolTipManager::hasToolTips(), 5000);
    const QString saved = sessionValue("DebuggerToolTips").toString();
    QCOMPARE(saved.count(QLatin1String("<DebuggerToolTip ")), 1);
    QVERIFY2(saved.contains(QLatin1String("expression=\"result\"")), qPrintable(saved));
    QVERIFY2(saved.contains(QLatin1String("function=\"square")), qPrintable(saved));

    const QStringList boxes = TestLib::visibleBoxTexts();
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(QLatin1Char('\n'))));
}

int main(int argc, char **argv)
{
    tst_GdbToolTips test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_gdbtooltips.moc"
