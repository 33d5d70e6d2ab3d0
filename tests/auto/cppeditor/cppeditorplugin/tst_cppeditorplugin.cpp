/*
 * Starts the C++ editor plugin beside the code model's plugin, with a real editor manager and main
 * window, and checks the MIME types, commands, menus and editors that result. initTestCase()
 * builds all this once and the tests share it, so cleanup() closes the editors, and the test that
 * splits the view has to join it again. Some tests look ids up in the action manager, others call
 * the plugin's methods or open files made by writeSource(). Task imitates an indexer run through
 * the progress manager, which switches five commands off and on.
 */
#include <testlib/texteditorpluginenvironment.h>

#include <cppeditor/cppeditor.h>
#include <cppeditor/cppeditordocument.h>
#include <cppeditor/cppeditorplugin.h>
#include <cppeditor/cppeditorwidget.h>
#include <cpptools/cpptoolsplugin.h>

#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/actionmanager/command_p.h>
#include <core/editormanager/documentmodel.h>
#include <core/editormanager/editormanager.h>
#include <core/icore.h>
#include <core/progressmanager/progressmanager.h>
#include <projectexplorer/sessionmanager.h>
#include <texteditor/basetexteditor.h>
#include <utils/mimetypes/mimedatabase.h>

#include <QAction>
#include <QFile>
#include <QFutureInterface>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <memory>

// Outside any namespace, as the resource's init function is.
static void initCppEditorResources()
{
    // Registers the compiled-in resources by hand, which has to happen before the plugin is
    // initialized.
    Q_INIT_RESOURCE(cppeditor);
}

namespace {

// Serves both as the id of the editor's documents and as the context in which the editor's
// commands are active.
const char cppEditorId[] = "CppEditor.C++Editor";
const char indexTask[] = "CppTools.Task.Index";

// False also for a short write. The file is closed on return, so its contents are on disk before a
// test opens it.
bool writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// The five commands that wait for the indexer, by their texts.
const QStringList indexingCommands{"Rename Symbol Under Cursor", "Find Usages",
                                   "Reparse Externally Changed Files", "Open Type Hierarchy",
                                   "Open Include Hierarchy"};

// A background task of the given type, as the code model reports one.
class Task
{
public:
    // The future is started before it is handed over, so the progress manager gets a task that is
    // already running.
    explicit Task(const char *type)
    {
        m_future.reportStarted();
        Core::ProgressManager::addTask(m_future.future(), QStringLiteral("Task"), type);
    }
    // Ends the task even when a failed check leaves the test early. A task left running would keep
    // the commands disabled for the tests that follow.
    ~Task() { finish(); }

    void finish()
    {
        // Lets a test end the task early: the destructor calls finish() again, and a future must
        // not be reported finished twice.
        if (m_future.isFinished())
            return;
        m_future.reportFinished();
    }

private:
    QFutureInterface<void> m_future;
};

} // namespace

// The C++ editor plugin after the plugins it depends on, with the real
// editor manager: its MIME types, commands and menus, and the editors its
// factory makes.
class tst_CppEditorPlugin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void mimeTypes_data();
    void mimeTypes();
    void commands_data();
    void commands();
    void contextMenu();
    void cppToolsMenu();
    void indexingDisablesFiveCommands();
    void commandsNeedACppEditor();
    void cppEditor();
    void splitSharesTheDocument();

private:
    QString writeSource(const QString &name, const QByteArray &contents);
    QStringList disabledPluginActions() const;

    // Declared first and so destroyed last, after the plugins and the session that were set up on
    // top of it.
    TestLib::TextEditorPluginEnvironment m_environment;
    // The documents read their preprocessor settings from the session.
    std::unique_ptr<ProjectExplorer::SessionManager> m_session;
    std::unique_ptr<CppTools::Internal::CppToolsPlugin> m_cppToolsPlugin;
    std::unique_ptr<CppEditor::Internal::CppEditorPlugin> m_plugin;
};

void tst_CppEditorPlugin::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    initCppEditorResources();
    QString error;
    QVERIFY2(m_environment.setUp({}, &error), qPrintable(error));
    m_session = std::make_unique<ProjectExplorer::SessionManager>(nullptr);
    // The code model's plugin is initialized first, because the editor plugin adds its entries to
    // the Tools menu made there.
    m_cppToolsPlugin = std::make_unique<CppTools::Internal::CppToolsPlugin>();
    QVERIFY(m_cppToolsPlugin->initialize({}, &error));
    // The instance is null until the constructor sets it, and the destructor clears it again, as
    // cleanupTestCase() checks.
    QVERIFY(!CppEditor::Internal::CppEditorPlugin::instance());
    m_plugin = std::make_unique<CppEditor::Internal::CppEditorPlugin>();
    QCOMPARE(CppEditor::Internal::CppEditorPlugin::instance(), m_plugin.get());
    QVERIFY(m_plugin->initialize({}, &error));
    // Runs in the reverse order of initialize(), the dependent plugin first, as the plugin manager
    // does it.
    m_plugin->extensionsInitialized();
    m_cppToolsPlugin->extensionsInitialized();
    // The window has to be on screen for an editor widget to get the focus, which cppEditor()
    // needs.
    Core::ICore::mainWindow()->show();
    QVERIFY(QTest::qWaitForWindowExposed(Core::ICore::mainWindow()));
}

void tst_CppEditorPlugin::cleanupTestCase()
{
    // Editors go before the plugin whose factory made them, and the plugin before the one it
    // depends on. With false nobody is asked about unsaved changes; a dialog would block the run.
    Core::EditorManager::closeAllEditors(false);
    m_plugin.reset();
    QVERIFY(!CppEditor::Internal::CppEditorPlugin::instance());
    m_cppToolsPlugin.reset();
    m_session.reset();
    m_environment.tearDown();
}

void tst_CppEditorPlugin::cleanup()
{
    Core::EditorManager::closeAllEditors(false);
}

// Gives an empty path on failure. Names may be used again: "shape.h" is written by two tests, and
// the later contents replace the earlier.
QString tst_CppEditorPlugin::writeSource(const QString &name, const QByteArray &contents)
{
    const QString path = m_environment.dir.filePath(name);
    return writeFile(path, contents) ? path : QString();
}

// Looks at the plugin's own actions, its child objects, and not at the commands' actions, whose
// state also depends on the active context. It returns the texts of all that are disabled, sorted,
// so comparing with a sorted list of five shows as well that no sixth one is off.
QStringList tst_CppEditorPlugin::disabledPluginActions() const
{
    QStringList texts;
    for (const QAction *action : m_plugin->findChildren<QAction *>()) {
        if (!action->isEnabled())
            texts << action->text();
    }
    texts.sort();
    return texts;
}

void tst_CppEditorPlugin::mimeTypes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("type");

    // Places the include guard close to a limit in the file. With 1990 spaces it starts at offset
    // 1990 and is still found; eleven more move it to 2001, where it no longer counts. These files
    // have no suffix, so the contents have to decide.
    const QByteArray filler(1990, ' ');
    QTest::newRow("h") << "foo.h" << QByteArray() << "text/x-c++hdr";
    QTest::newRow("c") << "foo.c" << QByteArray() << "text/x-csrc";
    // Differs from the row above just in the case of the suffix, which makes it C++ instead of C.
    QTest::newRow("C") << "foo.C" << QByteArray() << "text/x-c++src";
    QTest::newRow("cpp") << "foo.cpp" << QByteArray() << "text/x-c++src";
    QTest::newRow("hpp") << "foo.hpp" << QByteArray() << "text/x-c++hdr";
    QTest::newRow("cu") << "foo.cu" << QByteArray() << "text/vnd.nvidia.cuda.csrc";
    QTest::newRow("moc") << "foo.moc" << QByteArray() << "text/x-moc";
    QTest::newRow("mm") << "foo.mm" << QByteArray() << "text/x-objc++src";
    QTest::newRow("guard-in-window") << "guarded" << filler + "#ifndef FOO_H\n"
                                     << "text/x-c++hdr";
    QTest::newRow("guard-beyond-window") << "late" << filler + "           #ifndef FOO_H\n"
                                         << "text/plain";
    QTest::newRow("include") << "included" << QByteArray("#include <vector>\n")
                             << "text/x-c++hdr";
    QTest::newRow("mode-line") << "moded" << QByteArray("// -*- C++ -*-\nint x;\n")
                               << "text/x-c++src";
    // The mode line starts at offset 31 here and is not recognized, while the row above has it at
    // offset 3.
    QTest::newRow("mode-line-late") << "late-mode"
                                    << QByteArray(31, ' ') + "-*- C++ -*-\nint x;\n"
                                    << "text/plain";
}

void tst_CppEditorPlugin::mimeTypes()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, contents);
    QFETCH(QString, type);

    const QString path = writeSource(name, contents);
    QVERIFY(!path.isEmpty());
    QCOMPARE(Utils::MimeDatabase().mimeTypeForFile(path).name(), type);
}

void tst_CppEditorPlugin::commands_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::addColumn<QString>("context");
    QTest::addColumn<bool>("scriptable");

    const QString editor = cppEditorId;
    const QString global = "Global Context";
    QTest::newRow("preprocessor") << "CppEditor.OpenPreprocessorDialog"
                                  << "Additional Preprocessor Directives..." << QKeySequence()
                                  << editor << false;
    QTest::newRow("switch") << "CppEditor.SwitchDeclarationDefinition"
                            << "Switch Between Function Declaration/Definition"
                            << QKeySequence(Qt::SHIFT + Qt::Key_F2) << editor << true;
    // A shortcut of two strokes: Ctrl+E, released, then Shift+F2. An empty QKeySequence in other
    // rows means that the command has no shortcut.
    QTest::newRow("switch-next-split") << "CppEditor.OpenDeclarationDefinitionInNextSplit"
                                       << "Open Function Declaration/Definition in Next Split"
                                       << QKeySequence(Qt::CTRL + Qt::Key_E,
                                                       Qt::SHIFT + Qt::Key_F2)
                                       << editor << true;
    QTest::newRow("usages") << "CppEditor.FindUsages" << "Find Usages"
                            << QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_U) << editor << false;
    QTest::newRow("type-hierarchy") << "CppEditor.OpenTypeHierarchy" << "Open Type Hierarchy"
                                    << QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_T) << editor
                                    << false;
    QTest::newRow("include-hierarchy") << "CppEditor.OpenIncludeHierarchy"
                                       << "Open Include Hierarchy"
                                       << QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_I)
                                       << editor << false;
    QTest::newRow("rename") << "CppEditor.RenameSymbolUnderCursor"
                            << "Rename Symbol Under Cursor"
                            << QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_R) << editor << false;
    QTest::newRow("reparse") << "CppEditor.UpdateCodeModel" << "Reparse Externally Changed Files"
                             << QKeySequence() << global << false;
    QTest::newRow("inspect") << "CppEditor.InspectCppCodeModel" << "Inspect C++ Code Model..."
                             << QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_F12) << global
                             << false;
}

void tst_CppEditorPlugin::commands()
{
    QFETCH(QString, id);
    QFETCH(QString, text);
    QFETCH(QKeySequence, shortcut);
    QFETCH(QString, context);
    QFETCH(bool, scriptable);

    Core::Command *command = Core::ActionManager::command(Core::Id::fromString(id));
    QVERIFY(command);
    // Default and current shortcut are compared separately, as a user's settings could change the
    // current one alone.
    QCOMPARE(command->defaultKeySequence(), shortcut);
    QCOMPARE(command->keySequence(), shortcut);
    // The contexts are read from the implementation class, hence the private header and the cast.
    // The cast checks nothing at run time, so the null check above has to stay before it.
    QCOMPARE(static_cast<Core::Internal::Action *>(command)->registeredContexts(),
             Core::Context(Core::Id::fromString(context)));
    QCOMPARE(command->isScriptable(), scriptable);
    QCOMPARE(command->action()->text(), text);
}

void tst_CppEditorPlugin::contextMenu()
{
    Core::ActionContainer *container = Core::ActionManager::actionContainer("CppEditor.ContextMenu");
    QVERIFY(container);
    QStringList entries;
    for (QAction *action : container->menu()->actions()) {
        if (action->isSeparator()) {
            const QString name = action->objectName();
            // Separators with a generated name become "--", as their numbering does not matter.
            // One with a name of its own keeps it, so the place of "CppEditor.RefactorGroup" can
            // be checked.
            entries << (name.startsWith("CppEditor.ContextMenu.Separator.") ? "--" : "--" + name);
            continue;
        }
        for (const char *id : {"CppTools.SwitchHeaderSource", "TextEditor.FollowSymbolUnderCursor",
                               "CppEditor.SwitchDeclarationDefinition", "CppEditor.FindUsages",
                               "CppEditor.OpenTypeHierarchy", "CppEditor.OpenIncludeHierarchy",
                               "TextEditor.AutoIndentSelection",
                               "TextEditor.UnCommentSelection"}) {
            // An action does not tell its command, so it is compared with the action of each id
            // listed here. A new menu entry has to be added both to this list and to the expected
            // one.
            if (Core::ActionManager::command(id)->action() == action)
                entries << id;
        }
    }
    const QStringList expected{"CppTools.SwitchHeaderSource", "TextEditor.FollowSymbolUnderCursor",
                               "CppEditor.SwitchDeclarationDefinition", "CppEditor.FindUsages",
                               "CppEditor.OpenTypeHierarchy", "CppEditor.OpenIncludeHierarchy",
                               "--CppEditor.RefactorGroup", "--", "--",
                               "TextEditor.AutoIndentSelection", "TextEditor.UnCommentSelection"};
    QCOMPARE(entries, expected);
}

// The C++ editor's entries follow the code model's own.
void tst_CppEditorPlugin::cppToolsMenu()
{
    Core::ActionContainer *container = Core::ActionManager::actionContainer("CppTools.Tools.Menu");
    QVERIFY(container);
    const QStringList ids{"CppTools.SwitchHeaderSource", "CppTools.OpenHeaderSourceInNextSplit",
                          "TextEditor.FollowSymbolUnderCursor",
                          "CppEditor.OpenPreprocessorDialog",
                          "CppEditor.SwitchDeclarationDefinition",
                          "TextEditor.FollowSymbolUnderCursorInNextSplit",
                          "CppEditor.OpenDeclarationDefinitionInNextSplit",
                          "CppEditor.FindUsages", "CppEditor.OpenTypeHierarchy",
                          "CppEditor.OpenIncludeHierarchy", "CppEditor.RenameSymbolUnderCursor",
                          "", "CppEditor.UpdateCodeModel", "", "CppEditor.InspectCppCodeModel"};
    const QList<QAction *> actions = container->menu()->actions();
    // Comparing the sizes first makes the access by index below valid and shows up an extra entry.
    // The list has 15 places, two of them separators.
    QCOMPARE(actions.size(), ids.size());
    for (int i = 0; i < ids.size(); ++i) {
        if (ids.at(i).isEmpty()) {
            QVERIFY2(actions.at(i)->isSeparator(), qPrintable(QString::number(i)));
            continue;
        }
        Core::Command *command = Core::ActionManager::command(Core::Id::fromString(ids.at(i)));
        // The menu shows the command's own action, so the same pointer is expected and not just
        // the same text. An unknown id fails with its name as the message.
        QVERIFY2(command && command->action() == actions.at(i), qPrintable(ids.at(i)));
    }
}

// Overlapping index runs keep the commands off until the last one ends;
// other tasks ending changes nothing.
void tst_CppEditorPlugin::indexingDisablesFiveCommands()
{
    // The starting point: with an action already disabled, the comparisons below would say nothing
    // about indexing.
    QVERIFY(disabledPluginActions().isEmpty());
    QStringList five = indexingCommands;
    five.sort();

    // Set up before the first task starts, so that no report is missed.
    QSignalSpy finished(Core::ProgressManager::instance(),
                        &Core::ProgressManager::allTasksFinished);
    const auto hasFinished = [&finished](const char *type) {
        return std::any_of(finished.cbegin(), finished.cend(), [type](const QList<QVariant> &args) {
            return args.at(0).value<Core::Id>() == type;
        });
    };
    Task first(indexTask);
    // No waiting here: the commands must be off as soon as addTask() has returned.
    QCOMPARE(disabledPluginActions(), five);
    Task second(indexTask);
    Task other("Other.Task");
    // Finished tasks are reported in the order they end.
    first.finish();
    other.finish();
    QTRY_VERIFY(hasFinished("Other.Task"));
    // The other task ended after the first index run, and its report has arrived, so the end of
    // the first run has been dealt with too. With the second still running, index tasks must not
    // yet be reported as finished.
    QVERIFY(!hasFinished(indexTask));
    QCOMPARE(disabledPluginActions(), five);

    second.finish();
    // The end of a task is reported through the event loop, unlike its start, so it has to be
    // waited for.
    QTRY_VERIFY(hasFinished(indexTask));
    QVERIFY(disabledPluginActions().isEmpty());
}

// Without a C++ editor the forwarding commands leave everything as it is.
void tst_CppEditorPlugin::commandsNeedACppEditor()
{
    // The suffix makes this a plain text file, although its contents are C++.
    const QString text = writeSource("notes.txt", "int main() {}\n");
    QVERIFY(Core::EditorManager::openEditor(text));
    QSignalSpy typeHierarchy(m_plugin.get(),
                             &CppEditor::Internal::CppEditorPlugin::typeHierarchyRequested);
    QSignalSpy includeHierarchy(m_plugin.get(),
                                &CppEditor::Internal::CppEditorPlugin::includeHierarchyRequested);
    // The methods are called directly, not through their commands, so no context keeps them from
    // running and they have to notice the wrong editor themselves. The last two send no signal
    // that is watched here; they just have to return.
    m_plugin->openTypeHierarchy();
    m_plugin->openIncludeHierarchy();
    m_plugin->switchDeclarationDefinition();
    m_plugin->findUsages();
    QCOMPARE(typeHierarchy.count(), 0);
    QCOMPARE(includeHierarchy.count(), 0);

    // The same calls with a C++ editor send one signal each, which shows that the zeros above come
    // from the kind of editor.
    QVERIFY(Core::EditorManager::openEditor(writeSource("shape.h", "class Shape {};\n")));
    m_plugin->openTypeHierarchy();
    m_plugin->openIncludeHierarchy();
    QCOMPARE(typeHierarchy.count(), 1);
    QCOMPARE(includeHierarchy.count(), 1);
}

void tst_CppEditorPlugin::cppEditor()
{
    const QString path = writeSource("shape.h", "#pragma once\nclass Shape {};\n");
    auto editor = qobject_cast<TextEditor::BaseTextEditor *>(
        Core::EditorManager::openEditor(path));
    QVERIFY(editor);
    QVERIFY(qobject_cast<CppEditor::Internal::CppEditor *>(editor));
    QCOMPARE(editor->document()->id(), Core::Id(cppEditorId));
    QVERIFY(qobject_cast<CppEditor::Internal::CppEditorDocument *>(editor->document()));
    QVERIFY(qobject_cast<CppEditor::Internal::CppEditorWidget *>(editor->widget()));
    QVERIFY(editor->context().contains(cppEditorId));
    QVERIFY(editor->context().contains("CXX"));
    QCOMPARE(editor->document()->mimeType(), QString("text/x-c++hdr"));

    // Line comments go at the line's start, blocks in "/*" ... "*/".
    TextEditor::TextEditorWidget *widget = editor->editorWidget();
    // The active context follows the focus. The events are processed at once, so that the states
    // of the commands checked at the end belong to this editor.
    widget->setFocus();
    QCoreApplication::processEvents();
    // The text ends with a line break, so the end is an empty third line, and one step up leads to
    // the class line, block number 1. Nothing is selected, so the whole line is commented out.
    widget->moveCursor(QTextCursor::End);
    widget->moveCursor(QTextCursor::Up);
    widget->unCommentSelection();
    QCOMPARE(widget->document()->findBlockByNumber(1).text(), QString("//class Shape {};"));

    // Follow symbol and its kin are on, jumping to a file stays off.
    const QList<QPair<const char *, bool>> enabled{
        {"TextEditor.FollowSymbolUnderCursor", true},
        {"TextEditor.FollowSymbolUnderCursorInNextSplit", true},
        {"TextEditor.UnFoldAll", true},
        {"TextEditor.AutoIndentSelection", true},
        {"TextEditor.UnCommentSelection", true},
        {"TextEditor.JumpToFileUnderCursor", false},
        {"TextEditor.JumpToFileUnderCursorInNextSplit", false}};
    // Asks the command's action, whose state follows the current editor, not the plugin's own
    // action. The id is given as the message, since a failure would otherwise not tell which entry
    // it was.
    for (const auto &command : enabled) {
        QVERIFY2(Core::ActionManager::command(command.first)->action()->isEnabled()
                     == command.second,
                 command.first);
    }
}

void tst_CppEditorPlugin::splitSharesTheDocument()
{
    const QString path = writeSource("circle.cpp", "int radius = 1;\n");
    Core::IEditor *editor = Core::EditorManager::openEditor(path);
    QVERIFY(editor);
    // Splitting shows the current document in the new view as well, through a second editor made
    // from the first.
    Core::EditorManager::splitSideBySide();
    const QList<Core::IEditor *> editors
        = Core::DocumentModel::editorsForDocument(editor->document());
    QCOMPARE(editors.size(), 2);
    // The order of the list is not relied on; the duplicate is whichever of the two is not the
    // editor opened above.
    Core::IEditor *duplicate = editors.at(0) == editor ? editors.at(1) : editors.at(0);
    QVERIFY(qobject_cast<CppEditor::Internal::CppEditor *>(duplicate));
    QVERIFY(qobject_cast<CppEditor::Internal::CppEditorWidget *>(duplicate->widget()));
    QVERIFY(duplicate->widget() != editor->widget());
    // Both editors hold the same document object, so an edit made in one shows in the other, while
    // each has its own widget.
    QCOMPARE(duplicate->document(), editor->document());
    QVERIFY(duplicate->context().contains("CXX"));
    // Closing the editors leaves the views split, so the splits are removed in a step of their
    // own.
    Core::EditorManager::closeAllEditors(false);
    // Unsplit for the next test.
    Core::ActionManager::command("Vortane.RemoveAllSplits")->action()->trigger();
}

QTEST_MAIN(tst_CppEditorPlugin)

#include "tst_cppeditorplugin.moc"
