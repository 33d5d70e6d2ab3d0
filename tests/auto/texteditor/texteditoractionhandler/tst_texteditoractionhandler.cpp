/*
 * Tests how a TextEditorActionHandler registers its commands for one editor kind, and how those
 * commands follow the text widget of the current editor. A table of expected commands drives the
 * checks of text, key, menu place, scriptability and read-only behaviour. Setup starts the
 * managers, teaches the MIME database one file suffix per extra editor kind, and only then creates
 * a handler for each factory, because a handler made earlier registers nothing. The tests then
 * open files whose suffix selects the kind, look up the action registered for that kind's context,
 * and trigger it or read its state. All tests share these factories and handlers, so editors are
 * closed before each one.
 */
#include <texteditor/basetexteditor.h>
#include <texteditor/displaysettings.h>
#include <texteditor/linenumberfilter.h>
#include <texteditor/plaintexteditorfactory.h>
#include <texteditor/textdocument.h>
#include <texteditor/texteditoractionhandler.h>
#include <texteditor/texteditorfactory.h>
#include <texteditor/texteditorwidget.h>

#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/command_p.h>
#include <core/editormanager/editormanager.h>
#include <core/locator/locatorwidget.h>

#include <testlib/fakeeditorkit.h>
#include <testlib/locatorenvironment.h>
#include <utils/fancylineedit.h>
#include <utils/mimetypes/mimedatabase.h>
#include <utils/proxyaction.h>

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

#include <iterator>

using namespace TextEditor;
using Core::ActionManager;
using Core::EditorManager;

namespace {

// What the tests expect of one command. The registration test reads all fields but modifying,
// which the read-only test uses instead.
struct CommandRow
{
    const char *id;
    // Compared for all rows, the main window's commands too, so an empty string here means that
    // the handler's own action has no text.
    const char *text;
    const char *key;   // portable text; empty: none set by the handler
    // Asked for a given context, so it describes the handler's registration and not the command as
    // a whole.
    bool scriptable;
    const char *place; // "Menu/Group"; empty: no menu entry of the handler
    // True if the action must be greyed while the widget is read-only. Cut stays false although
    // read-only disables it too: without a selection it is already off, and a true here would list
    // it twice in readOnlyGreysModifyingCommands().
    bool modifying;
};

// The full set of commands a handler registers. registersEveryCommandOncePerContext() compares the
// number of rows with the registry, so a new command needs a row here, and a new modifying one
// also changes the count of 24 in the read-only test.
const CommandRow commandRows[] = {
    {"Vortane.Undo", "&Undo", "", true, "", false},
    {"Vortane.Redo", "&Redo", "", true, "", false},
    {"Vortane.Copy", "", "", true, "", false},
    {"Vortane.Cut", "", "", true, "", false},
    {"Vortane.Paste", "", "", true, "", true},
    {"Vortane.SelectAll", "", "", true, "", false},
    {"Vortane.Goto", "", "", false, "", false},
    {"Vortane.Print", "", "", false, "", false},
    {"TextEditor.DeleteLine", "Delete &Line", "", true, "", true},
    {"TextEditor.DeleteEndOfWord", "Delete Word from Cursor On", "", true, "", true},
    {"TextEditor.DeleteEndOfWordCamelCase", "Delete Word Camel Case from Cursor On", "", true, "",
     true},
    {"TextEditor.DeleteStartOfWord", "Delete Word up to Cursor", "", true, "", true},
    {"TextEditor.DeleteStartOfWordCamelCase", "Delete Word Camel Case up to Cursor", "", true, "",
     true},
    {"TextEditor.GotoBlockStartWithSelection", "Go to Block Start with Selection", "Ctrl+{", true,
     "", false},
    {"TextEditor.GotoBlockEndWithSelection", "Go to Block End with Selection", "Ctrl+}", true, "",
     false},
    {"TextEditor.MoveLineUp", "Move Line Up", "Ctrl+Shift+Up", true, "", true},
    {"TextEditor.MoveLineDown", "Move Line Down", "Ctrl+Shift+Down", true, "", true},
    {"TextEditor.CopyLineUp", "Copy Line Up", "Ctrl+Alt+Up", true, "", true},
    {"TextEditor.CopyLineDown", "Copy Line Down", "Ctrl+Alt+Down", true, "", true},
    {"TextEditor.JoinLines", "Join Lines", "Ctrl+J", true, "", true},
    {"TextEditor.InsertLineAboveCurrentLine", "Insert Line Above Current Line",
     "Ctrl+Shift+Return", true, "", true},
    {"TextEditor.InsertLineBelowCurrentLine", "Insert Line Below Current Line", "Ctrl+Return",
     true, "", true},
    {"TextEditor.SwitchUtf8bom", "", "", true, "", true},
    {"TextEditor.Indent", "Indent", "", true, "", true},
    {"TextEditor.Unindent", "Unindent", "", true, "", true},
    {"TextEditor.FollowSymbolUnderCursor", "Follow Symbol Under Cursor", "F2", true, "", false},
    {"TextEditor.FollowSymbolUnderCursorInNextSplit", "Follow Symbol Under Cursor in Next Split",
     "Ctrl+E, F2", true, "", false},
    {"TextEditor.JumpToFileUnderCursor", "Jump to File Under Cursor", "F2", true, "", false},
    {"TextEditor.JumpToFileUnderCursorInNextSplit", "Jump to File Under Cursor in Next Split",
     "Ctrl+E, F2", true, "", false},
    {"TextEditor.viewPageUp", "Move the View a Page Up and Keep the Cursor Position", "Ctrl+PgUp",
     true, "", false},
    {"TextEditor.viewPageDown", "Move the View a Page Down and Keep the Cursor Position",
     "Ctrl+PgDown", true, "", false},
    {"TextEditor.viewLineUp", "Move the View a Line Up and Keep the Cursor Position", "Ctrl+Up",
     true, "", false},
    {"TextEditor.viewLineDown", "Move the View a Line Down and Keep the Cursor Position",
     "Ctrl+Down", true, "", false},
    {"TextEditor.SelectEncoding", "Select Encoding...", "", false, "Edit/Other", false},
    {"TextEditor.CircularPaste", "Paste from Clipboard History", "Ctrl+Shift+V", false,
     "Edit/CopyPaste", true},
    {"TextEditor.AutoIndentSelection", "Auto-&indent Selection", "Ctrl+I", true,
     "Advanced/Format", true},
    {"TextEditor.RewrapParagraph", "&Rewrap Paragraph", "Ctrl+E, R", true, "Advanced/Format",
     true},
    {"TextEditor.VisualizeWhitespace", "&Visualize Whitespace", "Ctrl+E, Ctrl+V", false,
     "Advanced/Format", false},
    {"TextEditor.CleanWhitespace", "Clean Whitespace", "", true, "Advanced/Format", true},
    {"TextEditor.TextWrapping", "Enable Text &Wrapping", "Ctrl+E, Ctrl+W", false,
     "Advanced/Format", false},
    {"TextEditor.UnCommentSelection", "Toggle Comment &Selection", "Ctrl+/", true,
     "Advanced/Format", true},
    {"TextEditor.CutLine", "Cut &Line", "Shift+Del", true, "Advanced/Text", true},
    {"TextEditor.CopyLine", "Copy &Line", "Ctrl+Ins", false, "Advanced/Text", false},
    {"TextEditor.UppercaseSelection", "Uppercase Selection", "Alt+Shift+U", true, "Advanced/Text",
     true},
    {"TextEditor.LowercaseSelection", "Lowercase Selection", "Alt+U", true, "Advanced/Text", true},
    {"TextEditor.Fold", "Fold", "Ctrl+<", true, "Advanced/Collapsing", false},
    {"TextEditor.Unfold", "Unfold", "Ctrl+>", true, "Advanced/Collapsing", false},
    {"TextEditor.UnFoldAll", "Toggle &Fold All", "", true, "Advanced/Collapsing", false},
    {"TextEditor.IncreaseFontSize", "Increase Font Size", "Ctrl++", false, "Advanced/Font", false},
    {"TextEditor.DecreaseFontSize", "Decrease Font Size", "Ctrl+-", false, "Advanced/Font", false},
    {"TextEditor.ResetFontSize", "Reset Font Size", "Ctrl+0", false, "Advanced/Font", false},
    {"TextEditor.GotoBlockStart", "Go to Block Start", "Ctrl+[", true, "Advanced/Blocks", false},
    {"TextEditor.GotoBlockEnd", "Go to Block End", "Ctrl+]", true, "Advanced/Blocks", false},
    {"TextEditor.SelectBlockUp", "Select Block Up", "Ctrl+U", true, "Advanced/Blocks", false},
    {"TextEditor.SelectBlockDown", "Select Block Down", "", true, "Advanced/Blocks", false},
    {"TextEditor.GotoLineStart", "Go to Line Start", "", true, "", false},
    {"TextEditor.GotoLineEnd", "Go to Line End", "", true, "", false},
    {"TextEditor.GotoNextLine", "Go to Next Line", "", true, "", false},
    {"TextEditor.GotoPreviousLine", "Go to Previous Line", "", true, "", false},
    {"TextEditor.GotoPreviousCharacter", "Go to Previous Character", "", true, "", false},
    {"TextEditor.GotoNextCharacter", "Go to Next Character", "", true, "", false},
    {"TextEditor.GotoPreviousWord", "Go to Previous Word", "", true, "", false},
    {"TextEditor.GotoNextWord", "Go to Next Word", "", true, "", false},
    {"TextEditor.GotoPreviousWordCamelCase", "Go to Previous Word Camel Case", "", false, "",
     false},
    {"TextEditor.GotoNextWordCamelCase", "Go to Next Word Camel Case", "", false, "", false},
    {"TextEditor.GotoLineStartWithSelection", "Go to Line Start with Selection", "", true, "",
     false},
    {"TextEditor.GotoLineEndWithSelection", "Go to Line End with Selection", "", true, "", false},
    {"TextEditor.GotoNextLineWithSelection", "Go to Next Line with Selection", "", true, "", false},
    {"TextEditor.GotoPreviousLineWithSelection", "Go to Previous Line with Selection", "", true,
     "", false},
    {"TextEditor.GotoPreviousCharacterWithSelection", "Go to Previous Character with Selection",
     "", true, "", false},
    {"TextEditor.GotoNextCharacterWithSelection", "Go to Next Character with Selection", "", true,
     "", false},
    {"TextEditor.GotoPreviousWordWithSelection", "Go to Previous Word with Selection", "", true,
     "", false},
    {"TextEditor.GotoNextWordWithSelection", "Go to Next Word with Selection", "", true, "",
     false},
    {"TextEditor.GotoPreviousWordCamelCaseWithSelection",
     "Go to Previous Word Camel Case with Selection", "", false, "", false},
    {"TextEditor.GotoNextWordCamelCaseWithSelection", "Go to Next Word Camel Case with Selection",
     "", false, "", false},
};

// The menus and their groups in the order the core creates them.
const struct {
    // First half of the place string, so it must match the spelling used in the table, as in
    // "Edit/Other".
    const char *name;
    const char *id;
    // The order matters: menuPlace() takes the first group that ends behind the entry, so a group
    // listed too early would claim entries of the groups before it.
    QVector<const char *> groups;
} menus[] = {
    {"Edit", "Vortane.Menu.Edit",
     {"UndoRedo", "CopyPaste", "SelectAll", "Advanced", "Find", "Other"}},
    {"Advanced", "Vortane.Menu.Edit.Advanced",
     {"Format", "Text", "Collapsing", "Blocks", "Font", "Editor"}},
};

// "Menu/Group" of the command's entry in the edit menus, empty for none.
QString menuPlace(Core::Command *command)
{
    for (const auto &menu : menus) {
        Core::ActionContainer *container = ActionManager::actionContainer(menu.id);
        if (!container)
            continue;
        // The menu holds the command's own action, which stands for the actions of all contexts,
        // so the lookup uses command->action() and not the action of a handler.
        const QList<QAction *> entries = container->menu()->actions();
        const int index = entries.indexOf(command->action());
        if (index < 0)
            continue;
        for (const char *group : menu.groups) {
            // A group ends where the next group's first entry stands.
            QAction *next = container->insertLocation(
                Core::Id("Vortane.Group.Edit.").withSuffix(group));
            // A null next means that nothing follows the group, so the entry must be in it. For
            // example, if the entries behind "Format" start at index 6, an entry at 5 is in
            // "Format", while one at 6 fails the test and goes on to "Text".
            if (!next || index < entries.indexOf(next))
                return QString::fromLatin1(menu.name) + '/' + QLatin1String(group);
        }
    }
    return QString();
}

// Replaces an existing file of that name. A short write counts as failure, and the file is closed
// when the local QFile is destroyed.
bool writeFile(const QString &fileName, const QByteArray &data)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// An editor kind of its own, for a handler with other optional actions.
class KindFactory : public TextEditorFactory
{
public:
    KindFactory(Core::Id id, const QString &mimeType)
    {
        setId(id);
        setDisplayName(id.toString());
        setMimeTypes({mimeType});
        // The id is captured by value because the builder runs long after the constructor has
        // returned.
        setDocumentBuilder([id] { return new TextDocument(id); });
    }
};

// Sorted in the same way as the lists the tests collect, so that two lists can be compared
// directly whatever order the ids were written in.
const QStringList ids(std::initializer_list<const char *> list)
{
    QStringList result;
    for (const char *id : list)
        result << QLatin1String(id);
    result.sort();
    return result;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, with initTestCase() first,
// cleanupTestCase() last and init() before each data row. A slot ending in _data supplies the rows
// for the slot of the same name.
class tst_TextEditorActionHandler : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void registersCommand_data();
    void registersCommand();
    void registersEveryCommandOncePerContext();
    void readOnlyGreysModifyingCommands();
    void optionalActions_data();
    void optionalActions();
    void copyCutUndoRedoFollowTheWidget();
    void forwardsToBoundWidget();
    void followsCurrentEditor();
    void bindsOnlyAtNextEditorChange();
    void checkableChangesOnlyBoundWidget_data();
    void checkableChangesOnlyBoundWidget();
    void gotoShowsLineColumnPlaceholder();
    void editorWithoutTextWidget();

private:
    QAction *contextAction(Core::Id id, Core::Id context) const;
    QStringList disabledIds(Core::Id context) const;
    BaseTextEditor *open(const QString &name, const QByteArray &contents = "one two\nthree\n");

    TestLib::LocatorEnvironment m_environment;
    // Constructed together with the test object, thus before initTestCase() sets up the managers.
    // This is why its handler has to be replaced there.
    PlainTextEditorFactory m_plainFactory;
    // The number in each of these names is the set of optional action flags its handler gets in
    // initTestCase(). The MIME type must match one declared there, or no file would lead to the
    // factory.
    KindFactory m_fifteenFactory{"Test.Editor15", "text/x-actions15"};
    KindFactory m_zeroFactory{"Test.Editor0", "text/x-actions0"};
    KindFactory m_sixteenFactory{"Test.Editor16", "text/x-actions16"};
    KindFactory m_twoFactory{"Test.Editor2", "text/x-actions2"};
    // Makes editors that have no text editor widget, for the case where a handler finds nothing to
    // bind to.
    TestLib::FakeEditorFactory m_fakeFactory{"Test.FakeEditor", {"text/x-actionsfake"}};
    Internal::LineNumberFilter m_filter;
    // Must equal the id of m_plainFactory, since the handler is registered under the factory's id
    // and the tests look its actions up under this one.
    const Core::Id m_plain{"Core.PlainTextEditor"};
};

// The order of the steps counts: managers first, then the MIME types, then the handlers, all
// before a test opens its first file.
void tst_TextEditorActionHandler::initTestCase()
{
    // Sends the standard paths to test locations, so it has to come before the managers can ask
    // for them.
    QStandardPaths::setTestModeEnabled(true);
    {
        // Without the shell's managers a handler registers nothing and does not crash.
        TextEditorActionHandler alone(nullptr, "Test.Alone");
    }
    QString error;
    QVERIFY2(m_environment.setUp({&m_plainFactory, &m_fifteenFactory, &m_zeroFactory,
                                  &m_sixteenFactory, &m_twoFactory, &m_fakeFactory, &m_filter},
                                 &error),
             qPrintable(error));
    m_environment.locator->delayedInitialize();

    QByteArray types = "<?xml version=\"1.0\"?>\n<mime-info xmlns="
                       "\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    // Kind "15" yields the type text/x-actions15 for files named *.k15, so opening "language.k15"
    // leads to m_fifteenFactory.
    for (const char *kind : {"15", "0", "16", "2", "fake"}) {
        // The first literal is wrapped in a QByteArray because two plain character pointers cannot
        // be added.
        types += QByteArray("<mime-type type=\"text/x-actions") + kind
            + "\"><sub-class-of type=\"text/plain\"/><glob pattern=\"*.k" + kind
            + "\"/></mime-type>\n";
    }
    types += "</mime-info>\n";
    const QString typesFile = m_environment.dir.filePath("types.xml");
    QVERIFY(writeFile(typesFile, types));
    // Has to happen before the first file is opened, as the suffix is what selects the editor kind
    // in these tests.
    Utils::MimeDatabase::addMimeTypes(typesFile);

    // The plain text factory makes its handler when it is constructed, which
    // happened before the managers existed, so that one registered nothing.
    const QList<QPair<TextEditorFactory *, uint>> kinds = {
        {&m_plainFactory, TextEditorActionHandler::AutoIndentSelection
                              | TextEditorActionHandler::UnCommentSelection
                              | TextEditorActionHandler::UnFoldAll},
        {&m_fifteenFactory, 15}, {&m_zeroFactory, 0}, {&m_sixteenFactory, 16},
        {&m_twoFactory, TextEditorActionHandler::UnCommentSelection}};
    for (const auto &kind : kinds) {
        // findChild() returns null for a factory without a handler, and deleting null does
        // nothing, so one loop serves all factories. The old handler goes first, leaving one
        // handler per factory.
        delete kind.first->findChild<TextEditorActionHandler *>();
        new TextEditorActionHandler(kind.first, kind.first->id(), kind.second);
    }
    // Gets no flags argument and therefore the constructor's default; the test of this editor kind
    // does not look at optional actions.
    new TextEditorActionHandler(&m_fakeFactory, m_fakeFactory.id());
}

void tst_TextEditorActionHandler::cleanupTestCase()
{
    // The last test leaves its editor open, and init() does not run after it, so the editors are
    // closed here while the managers still exist.
    EditorManager::closeAllEditors(false);
    m_environment.tearDown();
}

void tst_TextEditorActionHandler::init()
{
    // Also runs between the rows of one test, so each row starts without a current editor and with
    // handlers that have lost the widget of the row before.
    EditorManager::closeAllEditors(false);
}

// Returns the action the handler registered, not the proxy that menus show. The proxy resolves to
// the action of the active context, so the context is switched first, and it stays switched after
// the call. Null means that the command is unknown, is not backed by a proxy, or has no action in
// this context.
QAction *tst_TextEditorActionHandler::contextAction(Core::Id id, Core::Id context) const
{
    ActionManager::setContext(Core::Context(context));
    Core::Command *command = ActionManager::command(id);
    auto proxy = command ? qobject_cast<Utils::ProxyAction *>(command->action()) : nullptr;
    return proxy ? proxy->action() : nullptr;
}

QStringList tst_TextEditorActionHandler::disabledIds(Core::Id context) const
{
    QStringList result;
    for (const CommandRow &row : commandRows) {
        QAction *action = contextAction(row.id, context);
        // A missing action counts as disabled, so a lost registration shows up as an unexpected id
        // in the comparison instead of being passed over.
        if (!action || !action->isEnabled())
            result << QLatin1String(row.id);
    }
    result.sort();
    return result;
}

// Writes the file anew on each call, so a name can be used again in another test. The suffix of
// the name picks the editor kind. Callers must check for null, which is returned if the file
// cannot be written, and the new editor is expected to be the current one afterwards.
BaseTextEditor *tst_TextEditorActionHandler::open(const QString &name, const QByteArray &contents)
{
    const QString fileName = m_environment.dir.filePath(name);
    if (!writeFile(fileName, contents))
        return nullptr;
    EditorManager::openEditor(fileName);
    return BaseTextEditor::currentTextEditor();
}

void tst_TextEditorActionHandler::registersCommand_data()
{
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("scriptable");
    QTest::addColumn<QString>("place");

    for (const CommandRow &row : commandRows) {
        // The command id also names the row, so a failure shows at once which command is meant.
        QTest::newRow(row.id) << QByteArray(row.id) << QString::fromLatin1(row.text)
                              << QString::fromLatin1(row.key) << row.scriptable
                              << QString::fromLatin1(row.place);
    }
}

void tst_TextEditorActionHandler::registersCommand()
{
    QFETCH(QByteArray, id);
    QFETCH(QString, text);
    QFETCH(QString, key);
    QFETCH(bool, scriptable);
    QFETCH(QString, place);

    Core::Command *command = ActionManager::command(id.constData());
    QVERIFY(command);
    QAction *action = contextAction(id.constData(), m_plain);
    QVERIFY(action);
    QCOMPARE(action->text(), text);
    // Asked for the plain text context only, since scriptability may differ between the contexts
    // of one command.
    QCOMPARE(command->isScriptable(Core::Context(m_plain)), scriptable);
    // The main window's global commands keep their own keys and menu entries.
    if (id.startsWith("Vortane."))
        return;
    QCOMPARE(command->defaultKeySequence().toString(QKeySequence::PortableText), key);
    QCOMPARE(menuPlace(command), place);
}

// registersCommand() shows that each row of the table is registered; an equal count shows that
// nothing beyond the table is. The kind without flags must reach the same number, because optional
// commands are registered even when they are switched off.
void tst_TextEditorActionHandler::registersEveryCommandOncePerContext()
{
    for (Core::Id context : {m_plain, m_zeroFactory.id()}) {
        int count = 0;
        for (Core::Command *command : ActionManager::commands()) {
            // The list of contexts is not part of the public Command interface, hence the cast to
            // the internal class behind it.
            if (static_cast<Core::Internal::Action *>(command)->registeredContexts()
                    .contains(context)) {
                ++count;
            }
        }
        QCOMPARE(count, int(std::size(commandRows)));
    }
}

void tst_TextEditorActionHandler::readOnlyGreysModifyingCommands()
{
    BaseTextEditor *editor = open("notes.txt");
    QVERIFY(editor);
    // Nothing to undo, copy or cut yet; no printer; no links for plain text.
    const QStringList alwaysOff = ids({"Vortane.Undo", "Vortane.Redo", "Vortane.Copy",
                                       "Vortane.Cut", "Vortane.Print",
                                       "TextEditor.FollowSymbolUnderCursor",
                                       "TextEditor.FollowSymbolUnderCursorInNextSplit",
                                       "TextEditor.JumpToFileUnderCursor",
                                       "TextEditor.JumpToFileUnderCursorInNextSplit"});
    // This first check fixes the writable state, so that the later difference can come only from
    // setReadOnly().
    QCOMPARE(disabledIds(m_plain), alwaysOff);

    editor->editorWidget()->setReadOnly(true);
    QStringList readOnlyOff = alwaysOff;
    // None of the ids that are always off is marked as modifying, so the lists do not overlap and
    // the expected size is 9 + 24 = 33. The explicit number catches a modifying mark that is
    // changed in the table by accident.
    for (const CommandRow &row : commandRows) {
        if (row.modifying)
            readOnlyOff << QLatin1String(row.id);
    }
    readOnlyOff.sort();
    QCOMPARE(readOnlyOff.size(), alwaysOff.size() + 24);
    QCOMPARE(disabledIds(m_plain), readOnlyOff);

    // The states must come back without a change of editor, which shows that the handler reacts to
    // the widget's read-only signal in both directions.
    editor->editorWidget()->setReadOnly(false);
    QCOMPARE(disabledIds(m_plain), alwaysOff);
}

void tst_TextEditorActionHandler::optionalActions_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("context");
    QTest::addColumn<QStringList>("enabled");

    const char *const autoIndent = "TextEditor.AutoIndentSelection";
    const char *const comment = "TextEditor.UnCommentSelection";
    const char *const foldAll = "TextEditor.UnFoldAll";
    QTest::newRow("plain-text-7") << "plain.txt" << QByteArray("Core.PlainTextEditor")
                                  << ids({autoIndent, comment, foldAll});
    QTest::newRow("language-15") << "language.k15" << QByteArray("Test.Editor15")
                                 << ids({autoIndent, comment, foldAll,
                                         "TextEditor.FollowSymbolUnderCursor",
                                         "TextEditor.FollowSymbolUnderCursorInNextSplit"});
    // With no flags all seven optional actions exist but are disabled, hence the empty list.
    QTest::newRow("project-0") << "project.k0" << QByteArray("Test.Editor0") << QStringList();
    QTest::newRow("jump-to-file-16") << "jump.k16" << QByteArray("Test.Editor16")
                                     << ids({"TextEditor.JumpToFileUnderCursor",
                                             "TextEditor.JumpToFileUnderCursorInNextSplit"});
    // Each bit enables its own command only.
    QTest::newRow("comment-only-2") << "comment.k2" << QByteArray("Test.Editor2")
                                    << ids({comment});
}

void tst_TextEditorActionHandler::optionalActions()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, context);
    QFETCH(QStringList, enabled);
    BaseTextEditor *editor = open(fileName);
    QVERIFY(editor);
    // Makes sure the suffix led to the intended factory; otherwise the states below would belong
    // to a handler that is not bound to this editor.
    QVERIFY(editor->context().contains(context.constData()));
    // Two of the optional actions modify text and would be greyed in a read-only widget whatever
    // their flags say.
    QVERIFY(!editor->editorWidget()->isReadOnly());

    QStringList seen;
    for (const char *id : {"TextEditor.AutoIndentSelection", "TextEditor.UnCommentSelection",
                           "TextEditor.UnFoldAll", "TextEditor.FollowSymbolUnderCursor",
                           "TextEditor.FollowSymbolUnderCursorInNextSplit",
                           "TextEditor.JumpToFileUnderCursor",
                           "TextEditor.JumpToFileUnderCursorInNextSplit"}) {
        QAction *action = contextAction(id, context.constData());
        // An optional action that is switched off must still be registered, so a missing one is a
        // failure and not just a disabled state.
        QVERIFY(action);
        if (action->isEnabled())
            seen << QLatin1String(id);
    }
    seen.sort();
    QCOMPARE(seen, enabled);
}

void tst_TextEditorActionHandler::copyCutUndoRedoFollowTheWidget()
{
    BaseTextEditor *editor = open("copy.txt");
    QVERIFY(editor);
    TextEditorWidget *widget = editor->editorWidget();
    // Looks the action up on each call and treats a missing one as disabled.
    const auto enabled = [this](const char *id) {
        QAction *action = contextAction(id, m_plain);
        return action && action->isEnabled();
    };

    QTextCursor cursor = widget->textCursor();
    // From position 0 of "one two" this selects "one " with its trailing space. The cursor is a
    // copy, so the widget sees the selection only after setTextCursor().
    cursor.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
    widget->setTextCursor(cursor);
    QVERIFY(enabled("Vortane.Copy"));
    QVERIFY(enabled("Vortane.Cut"));

    widget->setReadOnly(true);
    // Copying leaves the text alone and stays possible in a read-only widget, while cutting needs
    // both a selection and a writable widget.
    QVERIFY(enabled("Vortane.Copy"));
    QVERIFY(!enabled("Vortane.Cut"));
    widget->setReadOnly(false);

    cursor.clearSelection();
    widget->setTextCursor(cursor);
    QVERIFY(!enabled("Vortane.Copy"));
    QVERIFY(!enabled("Vortane.Cut"));

    // Edits the document through the local cursor, which is enough to create an undo step although
    // the cursor is not set on the widget again.
    cursor.insertText("x");
    QVERIFY(enabled("Vortane.Undo"));
    QVERIFY(!enabled("Vortane.Redo"));
    widget->undo();
    QVERIFY(!enabled("Vortane.Undo"));
    QVERIFY(enabled("Vortane.Redo"));
}

void tst_TextEditorActionHandler::forwardsToBoundWidget()
{
    BaseTextEditor *editor = open("forward.txt", "alpha\nbeta\n");
    QVERIFY(editor);
    TextEditorWidget *widget = editor->editorWidget();
    const auto trigger = [this](const char *id) {
        QAction *action = contextAction(id, m_plain);
        // In a lambda QVERIFY leaves only the lambda: a missing action is recorded as a failure,
        // but the test function itself goes on.
        QVERIFY(action);
        action->trigger();
    };

    trigger("Vortane.SelectAll");
    // QTextCursor reports line ends as the paragraph separator U+2029, while the clipboard and
    // toPlainText() use a newline.
    QCOMPARE(widget->textCursor().selectedText(), QString("alpha\u2029beta\u2029"));
    trigger("Vortane.Copy");
    QCOMPARE(QApplication::clipboard()->text(), QString("alpha\nbeta\n"));
    trigger("Vortane.Cut");
    QCOMPARE(widget->toPlainText(), QString());
    trigger("Vortane.Paste");
    // Pasting twice shows that each paste is an undo step of its own: one undo takes back the
    // second and leaves the first.
    trigger("Vortane.Paste");
    QCOMPARE(widget->toPlainText(), QString("alpha\nbeta\nalpha\nbeta\n"));
    trigger("Vortane.Undo");
    QCOMPARE(widget->toPlainText(), QString("alpha\nbeta\n"));
    trigger("Vortane.Redo");
    QCOMPARE(widget->toPlainText(), QString("alpha\nbeta\nalpha\nbeta\n"));

    QTextCursor cursor = widget->textCursor();
    cursor.setPosition(0);
    widget->setTextCursor(cursor);
    const QString before = widget->toPlainText();
    trigger("TextEditor.Indent");
    // The width of the indent depends on the tab settings, so only two things are checked: the
    // text has changed, and the old text still stands unbroken at its end.
    QVERIFY(widget->toPlainText() != before);
    QVERIFY(widget->toPlainText().endsWith("alpha\nbeta\nalpha\nbeta\n"));
    trigger("TextEditor.Unindent");
    QCOMPARE(widget->toPlainText(), before);

    widget->setTextCursor(cursor);
    trigger("TextEditor.GotoLineEnd");
    // Position 5 is the end of "alpha", the first line.
    QCOMPARE(widget->textCursor().position(), 5);
    trigger("TextEditor.JoinLines");
    QCOMPARE(widget->toPlainText(), QString("alpha beta\nalpha\nbeta\n"));
    // No selection is made here: the result depends on where JoinLines has left the cursor, so
    // these steps cannot be reordered. Only the joined "beta" may change, not the one in the last
    // line.
    trigger("TextEditor.UppercaseSelection");
    QCOMPARE(widget->toPlainText(), QString("alpha BETA\nalpha\nbeta\n"));

    // Resetting the zoom is only requested by the widget, so the signal is what shows that the
    // command arrived.
    QSignalSpy zoomReset(widget, &TextEditorWidget::requestZoomReset);
    trigger("TextEditor.ResetFontSize");
    QCOMPARE(zoomReset.count(), 1);
}

// Needs two editors of one kind and one of another, to tell letting go of a widget from moving on
// to the next one.
void tst_TextEditorActionHandler::followsCurrentEditor()
{
    BaseTextEditor *language = open("follow.k15", "in language\n");
    BaseTextEditor *first = open("first.txt", "in first\n");
    BaseTextEditor *second = open("second.txt", "in second\n");
    QVERIFY(language && first && second);
    QCOMPARE(EditorManager::currentEditor(), second);

    // The language handler let go of its widget when plain text became current.
    contextAction("Vortane.SelectAll", m_fifteenFactory.id())->trigger();
    QVERIFY(!language->editorWidget()->textCursor().hasSelection());
    // Nor did it take the plain text widget, which is of another kind.
    QVERIFY(!second->editorWidget()->textCursor().hasSelection());
    contextAction("Vortane.SelectAll", m_plain)->trigger();
    QVERIFY(!first->editorWidget()->textCursor().hasSelection());
    QCOMPARE(second->editorWidget()->textCursor().selectedText(), QString("in second\u2029"));

    // Signals of an editor no longer current leave the states alone.
    QAction *undo = contextAction("Vortane.Undo", m_plain);
    QVERIFY(!undo->isEnabled());
    // Changes the document of the editor in the background, so its undo becomes available while
    // the action still shows the state of the second editor.
    first->editorWidget()->textCursor().insertText("typed ");
    QVERIFY(first->editorWidget()->document()->isUndoAvailable());
    QVERIFY(!undo->isEnabled());
    EditorManager::activateEditor(first);
    // No signal is sent by the document at this point; the handler has to read the state from the
    // widget when it binds to it.
    QVERIFY(undo->isEnabled());

    // Without a current editor nothing is bound.
    EditorManager::closeAllEditors(false);
    QVERIFY(!EditorManager::currentEditor());
    // There is no widget to check afterwards; the two calls only have to return without touching a
    // widget that is gone.
    contextAction("Vortane.SelectAll", m_plain)->trigger();
    contextAction("TextEditor.VisualizeWhitespace", m_plain)->trigger();
}

void tst_TextEditorActionHandler::bindsOnlyAtNextEditorChange()
{
    KindFactory lateFactory("Test.LateEditor", "text/x-actionsfake");
    // Takes the MIME type away from the fake factory, so that *.kfake files go to the late factory
    // for the length of this test.
    m_fakeFactory.setMimeTypes({});
    ExtensionSystem::PluginManager::addObject(&lateFactory);
    BaseTextEditor *late = open("late.kfake", "late\n");
    QVERIFY(late);
    // Created while its editor is already current, so the handler has missed the change that would
    // have bound it.
    new TextEditorActionHandler(&lateFactory, lateFactory.id());

    contextAction("Vortane.SelectAll", lateFactory.id())->trigger();
    QVERIFY(!late->editorWidget()->textCursor().hasSelection());

    // Opening another file and then going back produces the editor change the handler waits for.
    QVERIFY(open("other.txt"));
    EditorManager::activateEditor(late);
    contextAction("Vortane.SelectAll", lateFactory.id())->trigger();
    QVERIFY(late->editorWidget()->textCursor().hasSelection());

    EditorManager::closeAllEditors(false);
    // The factory is a local object, so its editors are closed and it is removed from the plugin
    // manager before it goes out of scope. The fake factory then gets its type back, which
    // editorWithoutTextWidget() relies on.
    ExtensionSystem::PluginManager::removeObject(&lateFactory);
    m_fakeFactory.setMimeTypes({"text/x-actionsfake"});
}

void tst_TextEditorActionHandler::checkableChangesOnlyBoundWidget_data()
{
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<bool>("wrapping"); // else visualize whitespace

    QTest::newRow("visualize-whitespace") << QByteArray("TextEditor.VisualizeWhitespace") << false;
    QTest::newRow("text-wrapping") << QByteArray("TextEditor.TextWrapping") << true;
}

void tst_TextEditorActionHandler::checkableChangesOnlyBoundWidget()
{
    QFETCH(QByteArray, id);
    QFETCH(bool, wrapping);
    // A pointer to the member lets both rows share the checks below, which read the chosen flag
    // through it.
    bool DisplaySettings::*flag = wrapping ? &DisplaySettings::m_textWrapping
                                           : &DisplaySettings::m_visualizeWhitespace;
    // Opened first so that it is in the background when the action is triggered; the handler is
    // then bound to the second editor.
    BaseTextEditor *other = open("other.txt");
    BaseTextEditor *editor = open("checkable.txt");
    QVERIFY(editor && other);

    QAction *action = contextAction(id.constData(), m_plain);
    QVERIFY(action->isCheckable());
    QVERIFY(!action->isChecked());
    action->trigger();
    QVERIFY(action->isChecked());
    QVERIFY(editor->editorWidget()->displaySettings().*flag);
    QVERIFY(!(other->editorWidget()->displaySettings().*flag));

    EditorManager::activateEditor(other);
    QCOMPARE(EditorManager::currentEditor(), other);
    // The check mark is taken from the widget that has just been bound, so it goes off here and
    // comes back with the first editor, without a further trigger.
    QVERIFY(!action->isChecked());
    EditorManager::activateEditor(editor);
    QVERIFY(action->isChecked());
}

void tst_TextEditorActionHandler::gotoShowsLineColumnPlaceholder()
{
    QVERIFY(open("goto.txt"));
    contextAction("Vortane.Goto", m_plain)->trigger();
    Utils::FancyLineEdit *lineEdit = m_environment.locator->locatorWidget()->lineEdit();
    QCOMPARE(lineEdit->text(), QString("l <line>:<column>"));
    // The prefix "l " has two characters, so the selection starts at 2 and covers the whole
    // placeholder, which the user's typing then replaces.
    QCOMPARE(lineEdit->selectionStart(), 2);
    QCOMPARE(lineEdit->selectedText(), QString("<line>:<column>"));
}

void tst_TextEditorActionHandler::editorWithoutTextWidget()
{
    const QString fileName = m_environment.dir.filePath("plain.kfake");
    QVERIFY(writeFile(fileName, "fake\n"));
    // Has to be set before the editor opens, since the handler reports the missing widget during
    // the change of editor. Qt Test also fails the test if the message never comes, so this checks
    // the report as well.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"editorWidget\" in file "));
    EditorManager::openEditor(fileName);
    QVERIFY(EditorManager::currentEditor());
    QCOMPARE(EditorManager::currentEditor()->context(), Core::Context(m_fakeFactory.id()));
    // Unbound: triggering does nothing.
    contextAction("Vortane.SelectAll", m_fakeFactory.id())->trigger();
}

// Provides a main() with the application object that the widgets and the clipboard need. The class
// with Q_OBJECT is defined in this source file, so its moc output is included below.
QTEST_MAIN(tst_TextEditorActionHandler)

#include "tst_texteditoractionhandler.moc"
