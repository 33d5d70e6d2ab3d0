/*
 * Runs checks on the free functions through which debugger code reaches the shared plugin object
 * dd: editors, the code model, session values, settings, the thread box, message boxes and
 * breakpoint synchronization. The tests call such a function and then look at the effect in dd,
 * the editor manager, the session or the returned widget. Since they share that one dd inside a
 * running application, a test that changes a flag, a setting or the engine list puts it back
 * before it ends. Log text and widget deletion can arrive late, so those checks poll for up to ten
 * seconds.
 */
#include <testlib/debuggertestengine.h>
#include <testlib/insidevortane.h>

#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/idocument.h>
#include <cpptools/cppmodelmanager.h>
#include <debugger/debuggeractions.h>
#include <debugger/debuggerpluginprivate.h>
#include <debugger/debuggerservices.h>
#include <debugger/logwindow.h>
#include <debugger/snapshothandler.h>
#include <projectexplorer/sessionmanager.h>
#include <texteditor/textdocument.h>
#include <utils/macroexpander.h>
#include <utils/savedaction.h>

#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace Debugger::Internal;
using TestLib::DebuggerTestEngine;

class tst_DebuggerServices : public QObject
{
    Q_OBJECT

private slots:
    void idleAccessors();
    void openTextEditorSuggestsFileName_data();
    void openTextEditorSuggestsFileName();
    void codeModelSnapshot();
    void sessionValues();
    void settingsAsTextAndList();
    void threadChoices();
    void messageBox();
    void synchronizeBreakpoints();
};

void tst_DebuggerServices::idleAccessors()
{
    QVERIFY(dd);
    QVERIFY(currentEngine());
    // With no session started, the current engine is the dummy one, not null.
    QCOMPARE(currentEngine()->objectName(), QString("DummyEngine"));
    QVERIFY(breakHandler());
    QCOMPARE(breakHandler(), dd->m_breakHandler);
    QCOMPARE(sourcePathMappingOptions(), dd->m_sourcePathMappingOptions);
}

void tst_DebuggerServices::openTextEditorSuggestsFileName_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("suggested");
    // A title without a point gets ".txt" appended, so "log" becomes "log.txt"; a title that has a
    // point, such as "a.log", is kept as it is.
    QTest::newRow("no point") << "log" << "log.txt";
    QTest::newRow("point") << "a.log" << "a.log";
}

void tst_DebuggerServices::openTextEditorSuggestsFileName()
{
    QFETCH(QString, title);
    QFETCH(QString, suggested);

    // The bytes c3 a9 are one accented letter in UTF-8, so the comparison of the text below would
    // fail if the contents were decoded with a different encoding on the way into the document.
    openTextEditor(title, QString::fromUtf8("contents \xc3\xa9"));
    Core::IEditor *editor = Core::EditorManager::currentEditor();
    QVERIFY(editor);
    QCOMPARE(editor->document()->suggestedFileName(), suggested);
    auto document = qobject_cast<TextEditor::TextDocument *>(editor->document());
    QVERIFY(document);
    QCOMPARE(document->plainText(), QString::fromUtf8("contents \xc3\xa9"));
    // Closed here because the last check of this test expects that no editor is current.
    Core::EditorManager::closeDocument(editor->document(), false);

    // Nothing opens once the program is closing.
    dd->m_shuttingDown = true;
    openTextEditor(title, "late");
    // Reset before the check, since a failing QVERIFY leaves the function at once and would
    // otherwise keep dd in the closing state for later tests.
    dd->m_shuttingDown = false;
    QVERIFY(!Core::EditorManager::currentEditor());
}

void tst_DebuggerServices::codeModelSnapshot()
{
    CppTools::CppModelManager *model = CppTools::CppModelManager::instance();
    model->replaceDocument(CPlusPlus::Document::create("/services/one.cpp"));
    QVERIFY(!model->snapshot().isEmpty());
    // An empty stored snapshot makes the next call decide afresh whether to take one from the
    // model.
    dd->m_codeModelSnapshot = CPlusPlus::Snapshot();

    settingAction(UseCodeModel)->setValue(false);
    // Qualified because the test method has the same name and would be found first. The model
    // holds a document at this point, so an empty result comes from the setting being off.
    QVERIFY(Debugger::Internal::codeModelSnapshot().isEmpty());

    settingAction(UseCodeModel)->setValue(true);
    const int size = Debugger::Internal::codeModelSnapshot().size();
    QCOMPARE(size, model->snapshot().size());
    QVERIFY(Debugger::Internal::codeModelSnapshot().contains("/services/one.cpp"));
    // Kept for the session, whatever the code model does meanwhile.
    model->replaceDocument(CPlusPlus::Document::create("/services/two.cpp"));
    QCOMPARE(Debugger::Internal::codeModelSnapshot().size(), size);
    QVERIFY(!Debugger::Internal::codeModelSnapshot().contains("/services/two.cpp"));

    dd->m_codeModelSnapshot = CPlusPlus::Snapshot();
    // Emptying the stored snapshot is what lets the second document in; the setting has stayed on
    // throughout.
    QVERIFY(Debugger::Internal::codeModelSnapshot().contains("/services/two.cpp"));
    dd->m_codeModelSnapshot = CPlusPlus::Snapshot();
}

void tst_DebuggerServices::sessionValues()
{
    // The key is given as UTF-8 bytes and must be decoded as such, or the session lookup through
    // QString::fromUtf8 would not find 42.
    setSessionValue("Debugger.Test.\xc3\xa9", QVariant(42));
    QCOMPARE(ProjectExplorer::SessionManager::value(QString::fromUtf8("Debugger.Test.\xc3\xa9")),
             QVariant(42));
    QCOMPARE(sessionValue("Debugger.Test.\xc3\xa9"), QVariant(42));
    QVERIFY(!sessionValue("Debugger.Test.Unset").isValid());
}

void tst_DebuggerServices::settingsAsTextAndList()
{
    // Gives the expander a variable with a known result, so "set x %{DebuggerTest:Word}" has to
    // come out as "set x expanded".
    Utils::globalMacroExpander()->registerVariable("DebuggerTest:Word", "a test word",
                                                   [] { return QString("expanded"); });
    Utils::SavedAction *commands = settingAction(GdbStartupCommands);
    const QVariant before = commands->value();
    commands->setValue(QString("set x %{DebuggerTest:Word}"));
    QCOMPARE(expandedStringSetting(GdbStartupCommands), QString("set x expanded"));
    commands->setValue(before);

    Utils::SavedAction *paths = settingAction(CdbSymbolPaths);
    const QVariant pathsBefore = paths->value();
    // The space in "/b c" shows that the list is passed on entry by entry, not joined and split
    // again.
    paths->setValue(QStringList({"/a", "/b c"}));
    QCOMPARE(stringListSetting(CdbSymbolPaths), QStringList({"/a", "/b c"}));
    paths->setValue(pathsBefore);
}

void tst_DebuggerServices::threadChoices()
{
    QVERIFY(mainWindow());
    QComboBox *box = dd->m_threadBox;
    QVERIFY(box);
    // QOverload picks the int version of the signal. The count must stay at 0 over all three
    // fillings, because replacing the choices is not a selection made by the user.
    QSignalSpy indexChanges(box, QOverload<int>::of(&QComboBox::currentIndexChanged));

    setThreadChoices({"Thread 1", "Thread 2", "Thread 3"}, 1);
    QCOMPARE(box->count(), 3);
    QCOMPARE(box->itemText(2), QString("Thread 3"));
    QCOMPARE(box->currentIndex(), 1);
    // The box must accept signals again after filling, or later selections by the user would go
    // unnoticed.
    QVERIFY(!box->signalsBlocked());
    QCOMPARE(indexChanges.count(), 0);

    // A blocking set by someone else stays.
    box->blockSignals(true);
    setThreadChoices({"Thread 9"}, 0);
    QVERIFY(box->signalsBlocked());
    box->blockSignals(false);
    QCOMPARE(box->currentText(), QString("Thread 9"));

    // An empty list goes with index -1, which is how QComboBox expresses that nothing is current.
    setThreadChoices({}, -1);
    QCOMPARE(box->count(), 0);
    QCOMPARE(indexChanges.count(), 0);
}

void tst_DebuggerServices::messageBox()
{
    // QPointer turns null when the box is deleted, which lets the end of the test observe the
    // deletion without holding a dangling pointer.
    QPointer<QMessageBox> box = showMessageBox(QMessageBox::Warning, "Not responding",
                                               "<b>program</b> is slow",
                                               QMessageBox::Ok | QMessageBox::Cancel);
    QVERIFY(box);
    QVERIFY(box->isVisible());
    QVERIFY(!box->isModal());
    QCOMPARE(box->windowTitle(), QString("Not responding"));
    QCOMPARE(box->standardButtons(), QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(box->icon(), QMessageBox::Warning);
    // As plain text the tags in "<b>program</b> is slow" are displayed literally instead of being
    // interpreted.
    QCOMPARE(box->textFormat(), Qt::PlainText);
    QVERIFY(box->textInteractionFlags() & Qt::TextSelectableByMouse);

    box->close();
    // Closing must also delete the box; the deletion may need a pass of the event loop, hence the
    // polling.
    QTRY_VERIFY_WITH_TIMEOUT(box.isNull(), 10000);
}

void tst_DebuggerServices::synchronizeBreakpoints()
{
    auto first = std::make_unique<DebuggerTestEngine>();
    // A raw pointer, because this engine is deleted by hand while it is still in the snapshot
    // list.
    auto gone = new DebuggerTestEngine;
    auto last = std::make_unique<DebuggerTestEngine>();
    QVERIFY(mainWindow());
    dd->m_snapshotHandler->appendSnapshot(first.get());
    dd->m_snapshotHandler->appendSnapshot(gone);
    dd->m_snapshotHandler->appendSnapshot(last.get());
    delete gone;

    // The list held three engines and one has been deleted, so the call has to pass over the dead
    // entry and still reach the one behind it.
    Debugger::Internal::synchronizeBreakpoints();
    QCOMPARE(first->calls, QStringList({"attemptBreakpointSynchronization"}));
    QCOMPARE(last->calls, QStringList({"attemptBreakpointSynchronization"}));
    QTRY_VERIFY_WITH_TIMEOUT(dd->m_logWindow->outputContents().contains("dATTEMPT SYNC"), 10000);

    // The list is emptied and dd is moved off these engines before the two unique_ptr objects
    // destroy them at the end of the function.
    dd->m_snapshotHandler->removeAll();
    dd->switchToEngine(nullptr);
}

int main(int argc, char **argv)
{
    tst_DebuggerServices test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_debuggerservices.moc"
