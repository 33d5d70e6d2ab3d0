/*
 * Runs small Unix programs through ExternalToolRunner and checks what reaches the program, the
 * output pane and the editor's selection. initTestCase builds the environment and managers that
 * the tests share, and init empties the pane and closes the editors before each test and data row.
 * A typical test fills an ExternalTool, passes it to runToEnd, which waits for the runner to
 * delete itself, and then compares paneText or m_editor. Collected output reaches m_editor through
 * the tool manager's replaceSelectionRequested signal, so that connection must be made before the
 * first run.
 */
#include <testlib/fakeeditorenvironment.h>
#include <testlib/modalbox.h>

#include <core/externaltool.h>
#include <core/externaltoolmanager.h>
#include <core/externaltoolrunner.h>
#include <core/ioutputpane.h>
#include <core/messagemanager.h>
#include <core/outputwindow.h>

#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTextCodec>
#include <QtTest>

#include <memory>

using namespace Core;
using namespace Core::Internal;
using ExtensionSystem::PluginManager;

class tst_ExternalToolRunner : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void resolutionFails_data();
    void resolutionFails();
    void firstFoundCandidateRuns();
    void replaceSelection_data();
    void replaceSelection();
    void splitCharacterDecodesWhole();
    void resolvedValuesReachProgram();
    void documentNameStaysOneArgument();
    void argumentsFollowShellRules_data();
    void argumentsFollowShellRules();
    void cancelledSavePromptRunsNothing();
    void failedStartIsShown();

private:
    // Gives an empty string when there is not exactly one pane or its widget is no OutputWindow,
    // so an empty result alone does not prove that a pane exists. init checks the pane count
    // before each test.
    QString paneText() const;
    // Runs the tool to its end; false when the runner did not go away in time.
    bool runToEnd(const ExternalTool &tool);

    TestLib::FakeEditorEnvironment m_env;
    std::unique_ptr<QWidget> m_host;
    std::unique_ptr<MessageManager> m_messageManager;
    std::unique_ptr<ExternalToolManager> m_toolManager;
    // Stands in for the current text editor. It is also the context object of the connection made
    // in initTestCase, so the connection ends with it.
    QPlainTextEdit m_editor;
};

void tst_ExternalToolRunner::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // splitCharacterDecodesWhole sends UTF-8 bytes, so the locale codec is pinned here instead of
    // being left to the machine's settings.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    QVERIFY(m_env.setUp("text/x-runnerfake", "*.rfk"));
    m_host.reset(new QWidget);
    m_messageManager.reset(new MessageManager);
    MessageManager::init();
    // Nothing here creates this path, so the manager gets two directories without tool
    // definitions.
    const QString none = m_env.dir.filePath("none");
    m_toolManager.reset(new ExternalToolManager(none, none));
    // What the text editor plugin does with the request, on a plain edit.
    connect(m_toolManager.get(), &ExternalToolManager::replaceSelectionRequested,
            &m_editor, [this](const QString &text) {
        QTextCursor cursor = m_editor.textCursor();
        // insertText drops the selection and leaves the cursor behind the new text, so the start
        // has to be taken first. The smaller of the two ends counts because a selection can be
        // made backwards. For "hello" at 4 to 9 replaced by "HELLO", start is 4, the cursor ends
        // at 9, and moving it back to 4 with the anchor kept selects the new word.
        const int start = qMin(cursor.anchor(), cursor.position());
        cursor.insertText(text);
        cursor.setPosition(start, QTextCursor::KeepAnchor);
        m_editor.setTextCursor(cursor);
    });
}

void tst_ExternalToolRunner::cleanupTestCase()
{
    m_toolManager.reset();
    m_env.tearDown();
    m_messageManager.reset();
}

void tst_ExternalToolRunner::init()
{
    const QList<IOutputPane *> panes = PluginManager::objectsOfType<IOutputPane>();
    // paneText and the line below take the first pane, which is unambiguous only while exactly one
    // is registered.
    QCOMPARE(panes.size(), 1);
    panes.first()->clearContents();
    EditorManager::closeAllEditors(false);
}

QString tst_ExternalToolRunner::paneText() const
{
    const QList<IOutputPane *> panes = PluginManager::objectsOfType<IOutputPane>();
    if (panes.size() != 1)
        return QString();
    auto view = qobject_cast<OutputWindow *>(panes.first()->outputWidget(m_host.get()));
    return view ? view->toPlainText() : QString();
}

bool tst_ExternalToolRunner::runToEnd(const ExternalTool &tool)
{
    // The runner deletes itself, so a QPointer that turns null is the sign that the run is over.
    // The tool is handed over by address and must outlive the wait, which the caller's object
    // does.
    QPointer<ExternalToolRunner> runner = new ExternalToolRunner(&tool);
    if (runner->hasError())
        return false;
    // Waiting handles events, which both the process notifications and the deferred deletion need.
    // After 10 seconds the wait gives up and the result is false.
    QTest::qWaitFor([&runner] { return runner.isNull(); }, 10000);
    return runner.isNull();
}

void tst_ExternalToolRunner::resolutionFails_data()
{
    QTest::addColumn<QStringList>("executables");
    QTest::addColumn<QString>("error");

    // An empty candidate list is an error too, but one with no message to show.
    QTest::newRow("no-candidates") << QStringList() << QString();
    // One line per candidate, in list order, with the text as written and as expanded. The unset
    // variable expands to nothing, which leaves "nosuchtool-b", and no newline follows the last
    // line.
    QTest::newRow("line-per-candidate")
            << QStringList({"nosuchtool-a", "%{Env:VORTANE_NO_SUCH_VAR}nosuchtool-b"})
            << "Could not find executable for \"nosuchtool-a\" (expanded \"nosuchtool-a\")\n"
               "Could not find executable for \"%{Env:VORTANE_NO_SUCH_VAR}nosuchtool-b\" "
               "(expanded \"nosuchtool-b\")";
}

void tst_ExternalToolRunner::resolutionFails()
{
    QFETCH(QStringList, executables);
    QFETCH(QString, error);
    ExternalTool tool;
    tool.setExecutables(executables);
    QPointer<ExternalToolRunner> runner = new ExternalToolRunner(&tool);
    // The failure is known as soon as the constructor returns. The runner still goes away by
    // itself, and it leaves the pane empty: reporting the error is up to whoever started it.
    QVERIFY(runner->hasError());
    QCOMPARE(runner->errorString(), error);
    QTRY_VERIFY(runner.isNull());
    QCOMPARE(paneText(), QString());
}

void tst_ExternalToolRunner::firstFoundCandidateRuns()
{
    ExternalTool tool;
    tool.setExecutables({"nosuchtool-a", "echo"});
    tool.setArguments("hi there");
    QVERIFY(runToEnd(tool));
    // The start and end lines name the resolved path, which differs between machines, so it is
    // looked up here. The blank line in the expected text comes from echo's own newline followed
    // by the one before the closing message.
    const QString echo = Utils::Environment::systemEnvironment().searchInPath("echo")
            .toUserOutput();
    QCOMPARE(paneText(), QString("Starting external tool \"%1\" hi there\nhi there\n\n"
                                 "\"%1\" finished").arg(echo));
}

void tst_ExternalToolRunner::replaceSelection_data()
{
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("error");
    // "text" is the whole editor content after the run, "pane" what stands between the pane's
    // first and last line.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pane");
    QTest::addColumn<int>("output");

    // Kept as int to fit the int columns; replaceSelection casts them back to OutputHandling.
    const int show = ExternalTool::ShowInPane;
    const int replace = ExternalTool::ReplaceSelection;
    QTest::newRow("tr-replaces") << "tr" << "a-z A-Z" << "hello" << show
                                 << "one HELLO two" << "" << replace;
    // A non-zero exit code discards the collected "x": it reaches neither the editor nor the pane.
    QTest::newRow("exit-1-replaces-nothing") << "sh" << "-c 'printf x; exit 1'" << "" << show
                                             << "one hello two" << "" << replace;
    // A successful run without output still replaces the selection, here with nothing, so both
    // blanks around "hello" remain.
    QTest::newRow("empty-output-deletes") << "true" << "" << "" << show
                                          << "one  two" << "" << replace;
    QTest::newRow("error-shown-while-output-collected")
            << "sh" << "-c 'printf out; printf err >&2'" << "" << show
            << "one out two" << "err" << replace;
    QTest::newRow("error-ignored")
            << "sh" << "-c 'printf out; printf err >&2'" << "" << int(ExternalTool::Ignore)
            << "one out two" << "" << replace;
    // The two channels are separate pipes. Without the pauses "a" and "c" could be read together,
    // giving "acb" rather than "abc".
    QTest::newRow("both-channels-collected-in-order")
            << "sh" << "-c 'printf a; sleep 0.2; printf b >&2; sleep 0.2; printf c'" << ""
            << replace << "one abc two" << "" << replace;
    QTest::newRow("error-alone-replaces")
            << "sh" << "-c 'printf out; printf err >&2'" << "" << replace
            << "one err two" << "out" << show;
}

void tst_ExternalToolRunner::replaceSelection()
{
    QFETCH(QString, executable);
    QFETCH(QString, arguments);
    QFETCH(QString, input);
    QFETCH(int, error);
    QFETCH(QString, text);
    QFETCH(QString, pane);
    QFETCH(int, output);

    m_editor.setPlainText("one hello two");
    QTextCursor cursor = m_editor.textCursor();
    // Positions 4 to 9 cover "hello".
    cursor.setPosition(4);
    cursor.setPosition(9, QTextCursor::KeepAnchor);
    m_editor.setTextCursor(cursor);

    ExternalTool tool;
    tool.setExecutables({executable});
    tool.setArguments(arguments);
    tool.setInput(input);
    tool.setOutputHandling(ExternalTool::OutputHandling(output));
    tool.setErrorHandling(ExternalTool::OutputHandling(error));
    QVERIFY(runToEnd(tool));
    QCOMPARE(m_editor.toPlainText(), text);
    const QStringList lines = paneText().split('\n');
    // Cuts off the start line and the closing line. Three lines with "err" in the middle give
    // mid(1, 1), which is "err"; two lines give mid(1, 0), which is empty.
    QCOMPARE(lines.mid(1, lines.size() - 2).join('\n'), pane);
}

void tst_ExternalToolRunner::splitCharacterDecodesWhole()
{
    m_editor.clear();
    ExternalTool tool;
    tool.setExecutables({"sh"});
    // Octal 303 and 251 are the bytes C3 and A9, one character in UTF-8. The pause makes them
    // arrive in separate reads, so decoding each read on its own would yield two broken
    // characters.
    tool.setArguments("-c \"printf '\\303'; sleep 0.3; printf '\\251'\"");
    tool.setOutputHandling(ExternalTool::ReplaceSelection);
    QVERIFY(runToEnd(tool));
    QCOMPARE(m_editor.toPlainText(), QString::fromUtf8("\xc3\xa9"));
}

// Input and working directory are expanded, the tool's environment changes reach the program,
// and the first candidate found is the one that runs.
void tst_ExternalToolRunner::resolvedValuesReachProgram()
{
    const QString path = m_env.writeFile("values.rfk");
    QVERIFY(!path.isEmpty());
    QVERIFY(EditorManager::openEditor(path));
    m_editor.clear();
    ExternalTool tool;
    tool.setExecutables({"nosuchtool-a", "sh", "nosuchtool-c"});
    // Single quotes leave the variables to sh. ${HOME-unset} prints "unset" only if HOME is
    // missing, not if it is empty, and pwd -P resolves symbolic links, hence canonicalPath below.
    // cat then appends the tool's input.
    tool.setArguments("-c 'printf \"%s|%s|%s|\" \"$VORTANE_RUNNER_VAR\" \"${HOME-unset}\" "
                      "\"$(pwd -P)\"; cat'");
    tool.setInput("%{CurrentDocument:FileName}");
    tool.setWorkingDirectory("%{CurrentDocument:Path}");
    Utils::EnvironmentItem home("HOME");
    home.unset = true;
    tool.setEnvironment({{"VORTANE_RUNNER_VAR", "val"}, home});
    tool.setOutputHandling(ExternalTool::ReplaceSelection);
    QVERIFY(runToEnd(tool));
    QCOMPARE(m_editor.toPlainText(), QString("val|unset|%1|values.rfk")
             .arg(QFileInfo(path).canonicalPath()));
}

void tst_ExternalToolRunner::documentNameStaysOneArgument()
{
    // Blank, quotes, dollar, parentheses and semicolon all mean something to a shell, so the
    // expanded name must be quoted to arrive unchanged.
    const QString path = m_env.writeFile("a b'\"$(x);c.rfk");
    QVERIFY(!path.isEmpty());
    QVERIFY(EditorManager::openEditor(path));
    ExternalTool tool;
    tool.setExecutables({"printf"});
    tool.setArguments("'<%s>\\n' %{CurrentDocument:FilePath}");
    tool.setWorkingDirectory(m_env.dir.path());
    QVERIFY(runToEnd(tool));
    const QStringList lines = paneText().split('\n');
    // Start line, printf's line, a blank line and the closing line. printf repeats its format for
    // each further argument, so a name split at its blank would add lines.
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(1), "<" + path + ">");
}

void tst_ExternalToolRunner::argumentsFollowShellRules_data()
{
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QString>("text");

    QTest::newRow("variable-of-tool-environment") << "printf" << "'<%s>' $VORTANE_RUNNER_VAR"
                                                  << "<val>";
    QTest::newRow("braced-variable") << "printf" << "'<%s>' \"${VORTANE_RUNNER_VAR}x\""
                                     << "<valx>";
    // The pipe stands in the arguments of printf, yet tr has to run as a second program: "abc"
    // becomes "axc".
    QTest::newRow("pipe") << "printf" << "abc | tr b x" << "axc";
    QTest::newRow("quoted-meta-stays-literal") << "printf" << "'<%s>' 'a|b'" << "<a|b>";
}

// The argument string is the user's command line: the process class expands its variables and
// hands shell features to the shell.
void tst_ExternalToolRunner::argumentsFollowShellRules()
{
    QFETCH(QString, executable);
    QFETCH(QString, arguments);
    QFETCH(QString, text);
    m_editor.clear();
    ExternalTool tool;
    tool.setExecutables({executable});
    tool.setArguments(arguments);
    tool.setEnvironment({{"VORTANE_RUNNER_VAR", "val"}});
    tool.setOutputHandling(ExternalTool::ReplaceSelection);
    QVERIFY(runToEnd(tool));
    QCOMPARE(m_editor.toPlainText(), text);
}

void tst_ExternalToolRunner::cancelledSavePromptRunsNothing()
{
    const QString path = m_env.writeFile("modified.rfk");
    // The cast relies on .rfk files opening in a FakeEditor, the type that m_env sets up.
    auto editor = static_cast<TestLib::FakeEditor *>(EditorManager::openEditor(path));
    QVERIFY(editor);
    static_cast<TestLib::FakeDocument *>(editor->document())->setModified(true);

    ExternalTool tool;
    tool.setExecutables({"echo"});
    tool.setModifiesDocument(true);
    bool prompted = false;
    // Has to be in place before the runner is created, because the save prompt opens inside the
    // constructor and blocks there until it is answered.
    TestLib::onNextModalDialog([&prompted](QDialog *dialog) {
        prompted = true;
        dialog->reject();
    });
    QPointer<ExternalToolRunner> runner = new ExternalToolRunner(&tool);
    QVERIFY(prompted);
    // Cancelling is no error. The runner goes away without even writing a start line, and the
    // document keeps its unsaved changes.
    QVERIFY(!runner->hasError());
    QTRY_VERIFY(runner.isNull());
    QCOMPARE(paneText(), QString());
    QVERIFY(editor->document()->isModified());
}

void tst_ExternalToolRunner::failedStartIsShown()
{
    // Found on the path, yet the system cannot start it.
    const QString script = m_env.dir.filePath("broken");
    QFile file(script);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/nonexistent/interpreter\n");
    // Closing writes the content out, and Linux refuses to execute a file that is still open for
    // writing.
    file.close();
    QVERIFY(file.setPermissions(file.permissions() | QFile::ExeOwner));

    ExternalTool tool;
    tool.setExecutables({script});
    QVERIFY(runToEnd(tool));
    const QStringList lines = paneText().split('\n');
    // The start line ends in a blank because there are no arguments. The second line is the
    // system's message, whose wording varies, so it only has to be there.
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0), QString("Starting external tool \"%1\" ").arg(script));
    QVERIFY(!lines.at(1).isEmpty());
}

// Creates the application object before the test object, which the widget member m_editor needs.
QTEST_MAIN(tst_ExternalToolRunner)

#include "tst_externaltoolrunner.moc"
