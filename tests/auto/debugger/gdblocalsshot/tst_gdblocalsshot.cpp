// What a user sees of breakpoints and locals under gdb: a breakpoint set by a
// click in the margin of the locals test program and one added through the
// Breakpoints view's Add Breakpoint dialog, their marks, the hit, Locals with
// the scalars, a value typed into the Locals view that the program keeps
// after a step, and std::string and std::vector<int> with the vector
// expanded. The pictures stay beside the test program for a person to look
// at.
#include <debugger/breakhandler.h>
#include <debugger/breakpointitem.h>
#include <debugger/combinedpane.h>
#include <debugger/debuggerdialogs.h>
#include <debugger/debuggerengine.h>
#include <debugger/debuggermainwindow.h>
#include <debugger/debuggerpluginprivate.h>
#include <debugger/debuggerruncontrol.h>
#include <debugger/debuggerservices.h>
#include <debugger/logwindow.h>
#include <debugger/watchhandler.h>
#include <debugger/watchmodel.h>

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/documentmodel.h>
#include <core/editormanager/editormanager.h>
#include <core/icore.h>
#include <core/modemanager.h>
#include <texteditor/basetexteditor.h>
#include <texteditor/textdocument.h>
#include <texteditor/texteditorwidget.h>
#include <texteditor/textmark.h>
#include <utils/basetreeview.h>
#include <utils/pathchooser.h>

#include <testlib/debuggerwindow.h>
#include <testlib/gdbsessionparameters.h>
#include <testlib/insidevortane.h>
#include <testlib/messageboxes.h>
#include <testlib/requiretool.h>

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextBlock>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

using namespace Debugger;
using namespace Debugger::Internal;
using namespace ProjectExplorer;

namespace {

using TestLib::markedLine;
using TestLib::combinedLog;
using TestLib::commandAction;
using TestLib::grabMainWindow;
using TestLib::shotPath;
using TestLib::whenModal;

// The lines of locals.cpp: stop1() in scalars() and in containers().
const int scalarsLine = 33;
const int containersLine = 49;

// The lines of the breakpoint marks in the open document of fileName.
QList<int> breakpointMarkLines(const QString &fileName)
{
    // Gathers the breakpoint marks from the open documents that resolve to the same file, and
    // returns their line numbers in ascending order.
    QList<int> lines;
    // Canonical paths on both sides make a document opened through a symbolic link or a relative
    // path compare equal.
    const QString wanted = QFileInfo(fileName).canonicalFilePath();
    for (Core::IDocument *document : Core::DocumentModel::openedDocuments()) {
        auto textDocument = qobject_cast<TextEditor::TextDocument *>(document);
        if (!textDocument
            || QFileInfo(textDocument->filePath().toString()).canonicalFilePath() != wanted) {
            continue;
        }
        // A document can carry other kinds of text marks too, so only the breakpoint category
        // counts.
        for (TextEditor::TextMark *mark : textDocument->marks()) {
            if (mark->category() == Core::Id("Debugger.Mark.Breakpoint"))
                lines.append(mark->lineNumber());
        }
    }
    // Callers compare with a list in ascending order, such as 33 then 49, whatever order the marks
    // come in.
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The field of a form row, found by its label's text as the user reads it.
QWidget *fieldOf(QWidget *dialog, const QString &labelText)
{
    // The text must match exactly, including the mnemonic's ampersand. A row without a label or
    // without a field is passed over.
    for (QFormLayout *form : dialog->findChildren<QFormLayout *>()) {
        for (int row = 0; row < form->rowCount(); ++row) {
            QLayoutItem *labelItem = form->itemAt(row, QFormLayout::LabelRole);
            QLayoutItem *fieldItem = form->itemAt(row, QFormLayout::FieldRole);
            auto label = labelItem ? qobject_cast<QLabel *>(labelItem->widget()) : nullptr;
            if (label && label->text() == labelText && fieldItem)
                return fieldItem->widget();
        }
    }
    // Second try for a label that is in no form row: its buddy is the field that its mnemonic
    // focuses.
    for (QLabel *label : dialog->findChildren<QLabel *>()) {
        if (label->text() == labelText && label->buddy())
            return label->buddy();
    }
    return nullptr;
}

// Null when there is no engine, no watch handler or no such item. The item is looked up on each
// call, so the polling checks see the current tree.
WatchItem *watchItem(DebuggerEngine *engine, const QByteArray &iname)
{
    return engine && engine->watchHandler() ? engine->watchHandler()->findByIName(iname)
                                            : nullptr;
}

// A missing item gives an empty string, so a polling comparison goes on waiting until the item
// appears.
QString valueOf(DebuggerEngine *engine, const QByteArray &iname)
{
    const WatchItem *item = watchItem(engine, iname);
    return item ? item->value : QString();
}

QString typeOf(DebuggerEngine *engine, const QByteArray &iname)
{
    const WatchItem *item = watchItem(engine, iname);
    return item ? QString::fromUtf8(item->type) : QString();
}

// Gives -1 for a missing item, which keeps it apart from an item that is present with no children
// (0).
int childCount(DebuggerEngine *engine, const QByteArray &iname)
{
    const WatchItem *item = watchItem(engine, iname);
    return item ? item->rowCount() : -1;
}

// The index of an item in the view's model, column 0.
QModelIndex indexOf(QAbstractItemView *view, DebuggerEngine *engine, const QByteArray &iname)
{
    // The index is invalid unless the view's own model is a WatchModel; a proxy in between would
    // fail the cast.
    WatchItem *item = watchItem(engine, iname);
    auto model = qobject_cast<WatchModel *>(view->model());
    return item && model ? model->indexForItem(item) : QModelIndex();
}

} // namespace

// One test function plays the whole session, because each stage needs what the one before left
// behind: the two breakpoints, the stopped program and the edited value.
class tst_GdbLocalsShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void breakpointsAndLocals();

private:
    TestLib::SystemGdbKit m_kit;
};

void tst_GdbLocalsShot::initTestCase()
{
    const QString gdb = TestLib::systemGdbForSession();
    VORTANE_REQUIRE_TOOL(!gdb.isEmpty(), "gdb");
    QVERIFY(dd);

    // The user's kit: the host compiler and the system's gdb.
    QVERIFY(m_kit.registerKit(gdb, "GdbLocalsShot.Desktop"));
    QVERIFY(breakHandler());
    // The test counts one and then two breakpoints and looks for numbers 1 and 2 in the log, so it
    // has to start with none.
    QVERIFY(breakHandler()->allBreakpoints().isEmpty());
}

void tst_GdbLocalsShot::cleanupTestCase()
{
    m_kit.deregisterKit();
}

void tst_GdbLocalsShot::breakpointsAndLocals()
{
    const QString source = QLatin1String(VORTANE_GDB_LOCALS_SOURCE);
    BreakHandler *handler = breakHandler();

    // A click in the margin of scalars()' stop1() line.
    QVERIFY(Core::EditorManager::openEditor(source));
    TextEditor::BaseTextEditor *editor = TextEditor::BaseTextEditor::currentTextEditor();
    QVERIFY(editor);
    TextEditor::TextEditorWidget *widget = editor->editorWidget();
    // The click position below is computed from widget geometry, which is settled only once the
    // editor is shown.
    QTRY_VERIFY_WITH_TIMEOUT(widget->isVisible(), 5000);
    editor->gotoLine(scalarsLine);
    QWidget *margin = widget->extraArea();
    QVERIFY(margin && margin->isVisible());
    const QTextBlock block = widget->document()->findBlockByNumber(scalarsLine - 1);
    const QRect rect = widget->cursorRect(QTextCursor(block));
    // The margin is not an ancestor of the viewport, so the line's centre is mapped to their
    // common parent first and the margin's own offset is then taken off. Only the height matters;
    // x is just inside the left edge.
    const QPoint at(1, widget->viewport()->mapTo(margin->parentWidget(), rect.center()).y()
                           - margin->y());
    QTest::mouseClick(margin, Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(handler->allBreakpoints().size(), 1);
    QCOMPARE(handler->allBreakpoints().first().lineNumber(), scalarsLine);
    // The handler knows the breakpoint as soon as the click returns, but its mark in the editor is
    // polled for.
    QTRY_COMPARE(breakpointMarkLines(source), QList<int>({scalarsLine}));

    // The Debug mode with its Breakpoints view; a double click below the
    // rows asks for a new breakpoint.
    Core::ModeManager::activateMode(Core::Id("Mode.Debug"));
    QTRY_VERIFY_WITH_TIMEOUT(dd->m_mainWindow && dd->m_mainWindow->isVisible(), 5000);
    QVERIFY(TestLib::showDebuggerDock(QLatin1String("Debugger.Docks.Break")));
    QTRY_VERIFY(dd->m_breakView && dd->m_breakView->isVisible());
    Utils::BaseTreeView *breakView = dd->m_breakView;
    QCOMPARE(breakView->model()->rowCount(), 1);
    const QRect lastRow = breakView->visualRect(breakView->model()->index(0, 0));
    // Three row heights under the only row: with a row 20 pixels high at the top, its bottom is 19
    // and the point is at 79. The check after it makes sure that no row is there, since a double
    // click on a row would not test the empty space.
    const QPoint below(lastRow.left() + 10, lastRow.bottom() + 3 * lastRow.height());
    QVERIFY2(!breakView->indexAt(below).isValid(), "no empty space under the rows");

    bool dialogShot = false;
    QString dialogTitle;
    // Set up before the double click, because a modal dialog can hold that call until it closes.
    // The lambda writes to dialogTitle and dialogShot by reference, so both must outlive it.
    const auto dialogDone = whenModal(this, [&](QWidget *modal) {
        dialogTitle = modal->windowTitle();
        auto chooser = modal->findChild<Utils::PathChooser *>();
        auto line = qobject_cast<QLineEdit *>(fieldOf(modal, QLatin1String("&Line number:")));
        auto buttons = modal->findChild<QDialogButtonBox *>();
        if (!chooser || !line || !buttons) {
            qWarning("the Add Breakpoint dialog lacks the file, the line or its buttons");
            // Closing the dialog keeps the test from hanging on it. dialogShot stays false, so the
            // check after the wait fails.
            static_cast<QDialog *>(modal)->reject();
            return;
        }
        chooser->setPath(source);
        line->setText(QString::number(containersLine));
        modal->resize(modal->sizeHint());
        dialogShot = modal->grab().save(shotPath("gdblocals_addbreakpoint.png"));
        // Comes last, after the picture is taken, since accepting closes the dialog.
        buttons->button(QDialogButtonBox::Ok)->click();
    });
    QTest::mouseDClick(breakView->viewport(), Qt::LeftButton, Qt::NoModifier, below);
    QTRY_VERIFY_WITH_TIMEOUT(dialogDone(), 10000);
    QCOMPARE(dialogTitle, QLatin1String("Add Breakpoint"));
    QVERIFY(dialogShot);
    QCOMPARE(handler->allBreakpoints().size(), 2);
    QTRY_COMPARE(breakView->model()->rowCount(), 2);
    QTRY_COMPARE(breakpointMarkLines(source), QList<int>({scalarsLine, containersLine}));
    QVERIFY(grabMainWindow("gdblocals_breakpoints.png"));

    // Start and Debug External Application, without Break at main.
    StartApplicationParameters parameters;
    parameters.kitId = m_kit.kit()->id();
    parameters.localExecutable = QLatin1String(VORTANE_GDB_LOCALS);
    // With a stop at main, the first stop would not be the breakpoint in scalars() that the checks
    // below expect.
    parameters.breakAtMain = false;
    DebuggerEngine *engine = TestLib::startExternalApplication(this, parameters);
    QVERIFY(engine);
    // Created before the program is let run to its end, so the single finished signal checked at
    // the bottom cannot be missed.
    QSignalSpy finished(engine->runControl(), &RunControl::finished);

    // The hit in scalars(), with gdb's breakpoints in place.
    QTRY_COMPARE_WITH_TIMEOUT(engine->state(), InferiorStopOk, 15000);
    // The state and the line mark are polled separately, since the stop can be known before the
    // editor shows its location.
    QTRY_COMPARE_WITH_TIMEOUT(markedLine(source), scalarsLine, 5000);
    for (const Breakpoint &bp : handler->allBreakpoints())
        QTRY_COMPARE_WITH_TIMEOUT(int(bp.state()), int(BreakpointInserted), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(combinedLog().contains(QLatin1String("Stopped at breakpoint 1 (1)")),
                             5000);

    QVERIFY(TestLib::showDebuggerDock(QLatin1String("Debugger.Docks.LocalsAndWatchers")));
    QTRY_VERIFY(dd->m_localsView && dd->m_localsView->isVisible());
    Utils::BaseTreeView *localsView = dd->m_localsView;
    // Waiting for the value also waits for the locals to arrive; the type belongs to the same item
    // and can then be compared at once.
    QTRY_COMPARE_WITH_TIMEOUT(valueOf(engine, "local.i"), QLatin1String("42"), 10000);
    QCOMPARE(typeOf(engine, "local.i"), QLatin1String("int"));
    // The array has 16 chars and strcpy fills only the first six, so the rest is indeterminate and
    // only the text is looked for.
    QTRY_VERIFY(valueOf(engine, "local.text").contains(QLatin1String("hello")));
    QVERIFY(grabMainWindow("gdblocals_hit.png"));

    // 42 becomes 7 as the user types it into the value column.
    const QModelIndex iName = indexOf(localsView, engine, "local.i");
    QVERIFY(iName.isValid());
    // Item indexes are for column 0, the name; the value is in column 1 of the same row.
    const QModelIndex iValue = iName.sibling(iName.row(), 1);
    localsView->setCurrentIndex(iValue);
    localsView->setFocus();
    localsView->edit(iValue);
    QLineEdit *valueEditor = nullptr;
    // The item editor is a child of the viewport. The assignment inside the condition retries the
    // search until it exists and keeps the pointer for the typing.
    QTRY_VERIFY((valueEditor = localsView->viewport()->findChild<QLineEdit *>()) != nullptr);
    // Selecting the old text makes the typed 7 replace 42 instead of adding to it.
    valueEditor->selectAll();
    QTest::keyClicks(valueEditor, QLatin1String("7"));
    QTest::keyClick(valueEditor, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(valueOf(engine, "local.i"), QLatin1String("7"), 10000);

    // F10 over stop1(): the program kept it.
    QAction *next = commandAction("Debugger.NextLine");
    QVERIFY(next);
    // Triggering a disabled action does nothing, so the test waits until stepping is possible.
    QTRY_VERIFY(next->isEnabled());
    next->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(markedLine(source), scalarsLine + 1, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(engine->state(), InferiorStopOk, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(valueOf(engine, "local.i"), QLatin1String("7"), 10000);
    QVERIFY(grabMainWindow("gdblocals_edited.png"));

    // On to containers(): the string and the vector, expanded by the user.
    QAction *continueAction = commandAction("Debugger.Continue");
    QVERIFY(continueAction);
    QTRY_VERIFY(continueAction->isEnabled());
    continueAction->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(markedLine(source), containersLine, 15000);
    QTRY_COMPARE_WITH_TIMEOUT(engine->state(), InferiorStopOk, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(combinedLog().contains(QLatin1String("Stopped at breakpoint 2 (2)")),
                             5000);
    QTRY_VERIFY_WITH_TIMEOUT(valueOf(engine, "local.s").contains(QString::fromUtf8("Müller")),
                             10000);
    QVERIFY2(typeOf(engine, "local.s").contains(QLatin1String("string")),
             qPrintable(typeOf(engine, "local.s")));
    QTRY_VERIFY_WITH_TIMEOUT(watchItem(engine, "local.v"), 5000);
    // The closing bracket is left out because the type name may go on with the allocator.
    QVERIFY2(typeOf(engine, "local.v").contains(QLatin1String("vector<int")),
             qPrintable(typeOf(engine, "local.v")));
    QVERIFY(valueOf(engine, "local.v").contains(QLatin1String("5")));
    QCOMPARE(childCount(engine, "local.v"), 0); // lazy: nothing before the user asks
    const QModelIndex vName = indexOf(localsView, engine, "local.v");
    QVERIFY(vName.isValid());
    localsView->scrollTo(vName);
    // Expanding is what asks for the elements, so the child count goes from 0 to 5 only after
    // this.
    localsView->expand(vName);
    QTRY_COMPARE_WITH_TIMEOUT(childCount(engine, "local.v"), 5, 10000);
    for (int k = 0; k < 5; ++k) {
        const QByteArray child = "local.v." + QByteArray::number(k);
        // The vector holds 1 to 5 and the children are named by position, so local.v.0 is 1 and
        // local.v.4 is 5.
        QCOMPARE(valueOf(engine, child), QString::number(k + 1));
    }
    // The index is looked up again, as the update that brought the children may have made the
    // earlier one stale.
    QTRY_VERIFY(localsView->isExpanded(indexOf(localsView, engine, "local.v")));
    QVERIFY(grabMainWindow("gdblocals_containers.png"));

    QTRY_VERIFY(continueAction->isEnabled());
    // Both functions are called once and both breakpoints have been hit, so this continue runs the
    // program to its end.
    continueAction->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 15000);
    const QStringList boxes = TestLib::visibleBoxTexts();
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(QLatin1Char('\n'))));
    // Breakpoints belong to the handler and not to the run, so both remain after the program has
    // finished.
    QCOMPARE(handler->allBreakpoints().size(), 2);
}

int main(int argc, char **argv)
{
    tst_GdbLocalsShot test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_gdblocalsshot.moc"
