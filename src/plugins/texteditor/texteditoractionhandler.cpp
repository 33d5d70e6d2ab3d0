/*
 * Registers the text editor commands of one editor kind and forwards them to the widget of the
 * current editor. Four row tables describe the commands; setUpActions turns their rows into
 * registered actions and keeps pointers to those whose state it or the refresh methods set. A
 * triggered action looks up the bound widget at that moment, so one set of actions serves one
 * editor after another. onCurrentEditorChanged rebinds the widget and its signals, then has the
 * enabled and checked states brought in line. The actions must exist before the first editor
 * change is handled.
 */
#include "texteditoractionhandler.h"

#include "displaysettings.h"
#include "linenumberfilter.h"
#include "texteditoractionhandler_p.h"
#include "texteditorwidget.h"

#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/icore.h>
#include <core/locator/locatormanager.h>

#include <extensionsystem/pluginmanager.h>
#include <utils/orbassert.h>

#include <QAction>
#include <QHash>
#include <QTextCursor>
#include <QTextDocument>

namespace TextEditor {
namespace Internal {

namespace {

// Where a command gets its menu entry. None makes setUpActions pass a null container, and
// makeEditorAction then adds no entry.
enum class Menu { None, Edit, Advanced };

// One command as registered. Checkable commands set `toggled` instead of
// `handler`; an empty handler forwards nothing.
struct ActionRow
{
    // Also the key under which setUpActions finds the action again, so it has to be unique over
    // the four tables: a second row with the same id would replace the first in the hash.
    const char *id;
    QString text;
    // An empty sequence leaves the command's default key untouched.
    QKeySequence key;
    bool scriptable;
    Menu menu;
    // Null in rows without a menu, which gives them a default-constructed group id.
    const char *group; // after "Vortane.Group.Edit."
    TextEditorActionHandlerPrivate::Handler handler;
    // Stays empty in rows that leave it out. setUpActions tests it to choose between a checkable
    // and a plain action, so a row filling both would lose its `handler`.
    TextEditorActionHandlerPrivate::CheckableHandler toggled = {};
};

// The line filter of the locator, whose prefix the go-to-line command types.
LineNumberFilter *lineNumberFilter()
{
    // Looked up in the plugin manager's object pool on each call, so no pointer is held that could
    // outlive the filter. With several filters the first one wins; with none the result is null.
    const QList<LineNumberFilter *> filters
        = ExtensionSystem::PluginManager::objectsOfType<LineNumberFilter>();
    return filters.isEmpty() ? nullptr : filters.first();
}

void showLineNumberLocator()
{
    // Without a filter there is no prefix to type, and the command ends here without opening the
    // locator.
    LineNumberFilter *filter = lineNumberFilter();
    ORB_ASSERT(filter, return);
    QString text = filter->shortcutString() + QLatin1Char(' ');
    // Taken before the placeholder is appended, so it marks where the placeholder begins. With a
    // one-letter shortcut the prefix and space give 2, the untranslated placeholder adds 15
    // characters, and the call below passes start 2 and length 17 - 2 = 15.
    const int selectionStart = text.size();
    text += TextEditorActionHandler::tr("<line>:<column>");
    Core::LocatorManager::show(text, selectionStart, text.size() - selectionStart);
}

// Only the bound widget changes, not the global display settings.
TextEditorActionHandlerPrivate::CheckableHandler displaySetting(bool DisplaySettings::*flag)
{
    // The member pointer is captured by value because the returned function runs long after this
    // call has ended. It selects the field to write: with &DisplaySettings::m_textWrapping, a
    // checked action sets m_textWrapping to true.
    return [flag](TextEditorWidget *widget, bool checked) {
        // A full copy is changed in one field and handed back, so the widget's other display
        // settings keep their values.
        DisplaySettings ds = widget->displaySettings();
        ds.*flag = checked;
        widget->setDisplaySettings(ds);
    };
}

// The main window's global commands give these their texts and keys.
QList<ActionRow> editRows()
{
    using Tr = TextEditorActionHandlerPrivate;
    // A member function pointer can stand as a handler because std::function calls it on its
    // widget argument. Go-to-line needs a lambda instead: it opens the locator and has no use for
    // the widget.
    return {
        {"Vortane.Undo", Tr::tr("&Undo"), {}, true, Menu::None, nullptr, &TextEditorWidget::undo},
        {"Vortane.Redo", Tr::tr("&Redo"), {}, true, Menu::None, nullptr, &TextEditorWidget::redo},
        {"Vortane.Copy", {}, {}, true, Menu::None, nullptr, &TextEditorWidget::copy},
        {"Vortane.Cut", {}, {}, true, Menu::None, nullptr, &TextEditorWidget::cut},
        {"Vortane.Paste", {}, {}, true, Menu::None, nullptr, &TextEditorWidget::paste},
        {"Vortane.SelectAll", {}, {}, true, Menu::None, nullptr, &TextEditorWidget::selectAll},
        {"Vortane.Goto", {}, {}, false, Menu::None, nullptr,
         [](TextEditorWidget *) { showLineNumberLocator(); }},
        // The widget prints nothing yet; the command stays off without a printer.
        {"Vortane.Print", {}, {}, false, Menu::None, nullptr, {}},
    };
}

// Commands reached by their keys only.
QList<ActionRow> keyRows()
{
    using Tr = TextEditorActionHandlerPrivate;
    // Shared by following a symbol and jumping to a file, which both call openLinkUnderCursor.
    // Separate optional flags enable them, so an editor kind that sets one of the two flags has
    // one enabled command on F2. The next-split pair shares its key in the same way.
    const QKeySequence f2(Qt::Key_F2);
    // Key texts pass through tr so that a translation can change them. A comma separates the
    // strokes of one sequence: "Ctrl+E, F2" means Ctrl+E followed by F2. Rows with {} as key
    // register without a default shortcut.
    return {
        {"TextEditor.DeleteLine", Tr::tr("Delete &Line"), {}, true, Menu::None, nullptr,
         &TextEditorWidget::deleteLine},
        {"TextEditor.DeleteEndOfWord", Tr::tr("Delete Word from Cursor On"), {}, true,
         Menu::None, nullptr, &TextEditorWidget::deleteEndOfWord},
        {"TextEditor.DeleteEndOfWordCamelCase", Tr::tr("Delete Word Camel Case from Cursor On"),
         {}, true, Menu::None, nullptr, &TextEditorWidget::deleteEndOfWordCamelCase},
        {"TextEditor.DeleteStartOfWord", Tr::tr("Delete Word up to Cursor"), {}, true,
         Menu::None, nullptr, &TextEditorWidget::deleteStartOfWord},
        {"TextEditor.DeleteStartOfWordCamelCase", Tr::tr("Delete Word Camel Case up to Cursor"),
         {}, true, Menu::None, nullptr, &TextEditorWidget::deleteStartOfWordCamelCase},
        {"TextEditor.GotoBlockStartWithSelection", Tr::tr("Go to Block Start with Selection"),
         QKeySequence(Tr::tr("Ctrl+{")), true, Menu::None, nullptr,
         &TextEditorWidget::gotoBlockStartWithSelection},
        {"TextEditor.GotoBlockEndWithSelection", Tr::tr("Go to Block End with Selection"),
         QKeySequence(Tr::tr("Ctrl+}")), true, Menu::None, nullptr,
         &TextEditorWidget::gotoBlockEndWithSelection},
        {"TextEditor.MoveLineUp", Tr::tr("Move Line Up"), QKeySequence(Tr::tr("Ctrl+Shift+Up")),
         true, Menu::None, nullptr, &TextEditorWidget::moveLineUp},
        {"TextEditor.MoveLineDown", Tr::tr("Move Line Down"),
         QKeySequence(Tr::tr("Ctrl+Shift+Down")), true, Menu::None, nullptr,
         &TextEditorWidget::moveLineDown},
        {"TextEditor.CopyLineUp", Tr::tr("Copy Line Up"), QKeySequence(Tr::tr("Ctrl+Alt+Up")),
         true, Menu::None, nullptr, &TextEditorWidget::copyLineUp},
        {"TextEditor.CopyLineDown", Tr::tr("Copy Line Down"),
         QKeySequence(Tr::tr("Ctrl+Alt+Down")), true, Menu::None, nullptr,
         &TextEditorWidget::copyLineDown},
        {"TextEditor.JoinLines", Tr::tr("Join Lines"), QKeySequence(Tr::tr("Ctrl+J")), true,
         Menu::None, nullptr, &TextEditorWidget::joinLines},
        {"TextEditor.InsertLineAboveCurrentLine", Tr::tr("Insert Line Above Current Line"),
         QKeySequence(Tr::tr("Ctrl+Shift+Return")), true, Menu::None, nullptr,
         &TextEditorWidget::insertLineAbove},
        {"TextEditor.InsertLineBelowCurrentLine", Tr::tr("Insert Line Below Current Line"),
         QKeySequence(Tr::tr("Ctrl+Return")), true, Menu::None, nullptr,
         &TextEditorWidget::insertLineBelow},
        {"TextEditor.SwitchUtf8bom", {}, {}, true, Menu::None, nullptr,
         &TextEditorWidget::switchUtf8Bom},
        {"TextEditor.Indent", Tr::tr("Indent"), {}, true, Menu::None, nullptr,
         &TextEditorWidget::indent},
        {"TextEditor.Unindent", Tr::tr("Unindent"), {}, true, Menu::None, nullptr,
         &TextEditorWidget::unindent},
        {"TextEditor.FollowSymbolUnderCursor", Tr::tr("Follow Symbol Under Cursor"), f2, true,
         Menu::None, nullptr, &TextEditorWidget::openLinkUnderCursor},
        {"TextEditor.FollowSymbolUnderCursorInNextSplit",
         Tr::tr("Follow Symbol Under Cursor in Next Split"), QKeySequence(Tr::tr("Ctrl+E, F2")),
         true, Menu::None, nullptr, &TextEditorWidget::openLinkUnderCursorInNextSplit},
        {"TextEditor.JumpToFileUnderCursor", Tr::tr("Jump to File Under Cursor"), f2, true,
         Menu::None, nullptr, &TextEditorWidget::openLinkUnderCursor},
        {"TextEditor.JumpToFileUnderCursorInNextSplit",
         Tr::tr("Jump to File Under Cursor in Next Split"), QKeySequence(Tr::tr("Ctrl+E, F2")),
         true, Menu::None, nullptr, &TextEditorWidget::openLinkUnderCursorInNextSplit},
        {"TextEditor.viewPageUp", Tr::tr("Move the View a Page Up and Keep the Cursor Position"),
         QKeySequence(Tr::tr("Ctrl+PgUp")), true, Menu::None, nullptr,
         &TextEditorWidget::viewPageUp},
        {"TextEditor.viewPageDown",
         Tr::tr("Move the View a Page Down and Keep the Cursor Position"),
         QKeySequence(Tr::tr("Ctrl+PgDown")), true, Menu::None, nullptr,
         &TextEditorWidget::viewPageDown},
        {"TextEditor.viewLineUp", Tr::tr("Move the View a Line Up and Keep the Cursor Position"),
         QKeySequence(Tr::tr("Ctrl+Up")), true, Menu::None, nullptr, &TextEditorWidget::viewLineUp},
        {"TextEditor.viewLineDown",
         Tr::tr("Move the View a Line Down and Keep the Cursor Position"),
         QKeySequence(Tr::tr("Ctrl+Down")), true, Menu::None, nullptr,
         &TextEditorWidget::viewLineDown},
    };
}

// Commands with an entry in the Edit menu or its Advanced submenu. The group text has to name a
// group of that menu, since it becomes the id under which the entry is added.
QList<ActionRow> menuRows()
{
    using Tr = TextEditorActionHandlerPrivate;
    // The whitespace and wrapping rows are checkable: they pass {} as handler and fill the last
    // field instead. The font size rows use lambdas because zoomBy needs a step, 1 or -1, and the
    // reset is a signal emitted on the widget's behalf, not a method call.
    return {
        {"TextEditor.SelectEncoding", Tr::tr("Select Encoding..."), {}, false, Menu::Edit,
         "Other", &TextEditorWidget::selectEncoding},
        {"TextEditor.CircularPaste", Tr::tr("Paste from Clipboard History"),
         QKeySequence(Tr::tr("Ctrl+Shift+V")), false, Menu::Edit, "CopyPaste",
         &TextEditorWidget::circularPaste},
        {"TextEditor.AutoIndentSelection", Tr::tr("Auto-&indent Selection"),
         QKeySequence(Tr::tr("Ctrl+I")), true, Menu::Advanced, "Format",
         &TextEditorWidget::autoIndent},
        {"TextEditor.RewrapParagraph", Tr::tr("&Rewrap Paragraph"),
         QKeySequence(Tr::tr("Ctrl+E, R")), true, Menu::Advanced, "Format",
         &TextEditorWidget::rewrapParagraph},
        {"TextEditor.VisualizeWhitespace", Tr::tr("&Visualize Whitespace"),
         QKeySequence(Tr::tr("Ctrl+E, Ctrl+V")), false, Menu::Advanced, "Format", {},
         displaySetting(&DisplaySettings::m_visualizeWhitespace)},
        {"TextEditor.CleanWhitespace", Tr::tr("Clean Whitespace"), {}, true, Menu::Advanced,
         "Format", &TextEditorWidget::cleanWhitespace},
        {"TextEditor.TextWrapping", Tr::tr("Enable Text &Wrapping"),
         QKeySequence(Tr::tr("Ctrl+E, Ctrl+W")), false, Menu::Advanced, "Format", {},
         displaySetting(&DisplaySettings::m_textWrapping)},
        {"TextEditor.UnCommentSelection", Tr::tr("Toggle Comment &Selection"),
         QKeySequence(Tr::tr("Ctrl+/")), true, Menu::Advanced, "Format",
         &TextEditorWidget::unCommentSelection},
        {"TextEditor.CutLine", Tr::tr("Cut &Line"), QKeySequence(Tr::tr("Shift+Del")), true,
         Menu::Advanced, "Text", &TextEditorWidget::cutLine},
        {"TextEditor.CopyLine", Tr::tr("Copy &Line"), QKeySequence(Tr::tr("Ctrl+Ins")), false,
         Menu::Advanced, "Text", &TextEditorWidget::copyLine},
        {"TextEditor.UppercaseSelection", Tr::tr("Uppercase Selection"),
         QKeySequence(Tr::tr("Alt+Shift+U")), true, Menu::Advanced, "Text",
         &TextEditorWidget::uppercaseSelection},
        {"TextEditor.LowercaseSelection", Tr::tr("Lowercase Selection"),
         QKeySequence(Tr::tr("Alt+U")), true, Menu::Advanced, "Text",
         &TextEditorWidget::lowercaseSelection},
        {"TextEditor.Fold", Tr::tr("Fold"), QKeySequence(Tr::tr("Ctrl+<")), true, Menu::Advanced,
         "Collapsing", &TextEditorWidget::foldCurrentBlock},
        {"TextEditor.Unfold", Tr::tr("Unfold"), QKeySequence(Tr::tr("Ctrl+>")), true,
         Menu::Advanced, "Collapsing", &TextEditorWidget::unfoldCurrentBlock},
        {"TextEditor.UnFoldAll", Tr::tr("Toggle &Fold All"), {}, true, Menu::Advanced,
         "Collapsing", &TextEditorWidget::toggleFoldAll},
        {"TextEditor.IncreaseFontSize", Tr::tr("Increase Font Size"),
         QKeySequence(Tr::tr("Ctrl++")), false, Menu::Advanced, "Font",
         [](TextEditorWidget *widget) { widget->zoomBy(1); }},
        {"TextEditor.DecreaseFontSize", Tr::tr("Decrease Font Size"),
         QKeySequence(Tr::tr("Ctrl+-")), false, Menu::Advanced, "Font",
         [](TextEditorWidget *widget) { widget->zoomBy(-1); }},
        {"TextEditor.ResetFontSize", Tr::tr("Reset Font Size"), QKeySequence(Tr::tr("Ctrl+0")),
         false, Menu::Advanced, "Font",
         [](TextEditorWidget *widget) { emit widget->requestZoomReset(); }},
        {"TextEditor.GotoBlockStart", Tr::tr("Go to Block Start"), QKeySequence(Tr::tr("Ctrl+[")),
         true, Menu::Advanced, "Blocks", &TextEditorWidget::gotoBlockStart},
        {"TextEditor.GotoBlockEnd", Tr::tr("Go to Block End"), QKeySequence(Tr::tr("Ctrl+]")),
         true, Menu::Advanced, "Blocks", &TextEditorWidget::gotoBlockEnd},
        {"TextEditor.SelectBlockUp", Tr::tr("Select Block Up"), QKeySequence(Tr::tr("Ctrl+U")),
         true, Menu::Advanced, "Blocks", &TextEditorWidget::selectBlockUp},
        {"TextEditor.SelectBlockDown", Tr::tr("Select Block Down"), {}, true, Menu::Advanced,
         "Blocks", &TextEditorWidget::selectBlockDown},
    };
}

// Cursor movements, with and without selection. They register without a default key and without a
// menu entry, so a row needs only an id, a text, the scriptable flag and a method.
QList<ActionRow> navigationRows()
{
    using Tr = TextEditorActionHandlerPrivate;
    using W = TextEditorWidget;
    // Takes a plain member pointer, so a method with parameters or a return value does not compile
    // here; such a command needs a full row with a lambda.
    const auto row = [](const char *id, const QString &text, bool scriptable,
                        void (TextEditorWidget::*command)()) {
        // The pointer converts to a Handler here, and `toggled` keeps its empty default, which
        // makes the command a plain one.
        return ActionRow{id, text, {}, scriptable, Menu::None, nullptr, command};
    };
    return {
        row("TextEditor.GotoLineStart", Tr::tr("Go to Line Start"), true, &W::gotoLineStart),
        row("TextEditor.GotoLineEnd", Tr::tr("Go to Line End"), true, &W::gotoLineEnd),
        row("TextEditor.GotoNextLine", Tr::tr("Go to Next Line"), true, &W::gotoNextLine),
        row("TextEditor.GotoPreviousLine", Tr::tr("Go to Previous Line"),
            true, &W::gotoPreviousLine),
        row("TextEditor.GotoPreviousCharacter", Tr::tr("Go to Previous Character"),
            true, &W::gotoPreviousCharacter),
        row("TextEditor.GotoNextCharacter", Tr::tr("Go to Next Character"),
            true, &W::gotoNextCharacter),
        row("TextEditor.GotoPreviousWord", Tr::tr("Go to Previous Word"),
            true, &W::gotoPreviousWord),
        row("TextEditor.GotoNextWord", Tr::tr("Go to Next Word"), true, &W::gotoNextWord),
        row("TextEditor.GotoPreviousWordCamelCase", Tr::tr("Go to Previous Word Camel Case"),
            false, &W::gotoPreviousWordCamelCase),
        row("TextEditor.GotoNextWordCamelCase", Tr::tr("Go to Next Word Camel Case"),
            false, &W::gotoNextWordCamelCase),
        row("TextEditor.GotoLineStartWithSelection", Tr::tr("Go to Line Start with Selection"),
            true, &W::gotoLineStartWithSelection),
        row("TextEditor.GotoLineEndWithSelection", Tr::tr("Go to Line End with Selection"),
            true, &W::gotoLineEndWithSelection),
        row("TextEditor.GotoNextLineWithSelection", Tr::tr("Go to Next Line with Selection"),
            true, &W::gotoNextLineWithSelection),
        row("TextEditor.GotoPreviousLineWithSelection",
            Tr::tr("Go to Previous Line with Selection"), true,
            &W::gotoPreviousLineWithSelection),
        row("TextEditor.GotoPreviousCharacterWithSelection",
            Tr::tr("Go to Previous Character with Selection"), true,
            &W::gotoPreviousCharacterWithSelection),
        row("TextEditor.GotoNextCharacterWithSelection",
            Tr::tr("Go to Next Character with Selection"), true,
            &W::gotoNextCharacterWithSelection),
        row("TextEditor.GotoPreviousWordWithSelection",
            Tr::tr("Go to Previous Word with Selection"), true,
            &W::gotoPreviousWordWithSelection),
        row("TextEditor.GotoNextWordWithSelection", Tr::tr("Go to Next Word with Selection"),
            true, &W::gotoNextWordWithSelection),
        row("TextEditor.GotoPreviousWordCamelCaseWithSelection",
            Tr::tr("Go to Previous Word Camel Case with Selection"), false,
            &W::gotoPreviousWordCamelCaseWithSelection),
        row("TextEditor.GotoNextWordCamelCaseWithSelection",
            Tr::tr("Go to Next Word Camel Case with Selection"), false,
            &W::gotoNextWordCamelCaseWithSelection),
    };
}

// The commands that change the text, greyed for a read-only widget.
const char *const modifyingIds[] = {
    "Vortane.Paste", "TextEditor.AutoIndentSelection", "TextEditor.RewrapParagraph",
    "TextEditor.CleanWhitespace", "TextEditor.UnCommentSelection", "TextEditor.CutLine",
    "TextEditor.DeleteLine", "TextEditor.DeleteEndOfWord",
    "TextEditor.DeleteEndOfWordCamelCase", "TextEditor.DeleteStartOfWord",
    "TextEditor.DeleteStartOfWordCamelCase", "TextEditor.MoveLineUp",
    "TextEditor.MoveLineDown", "TextEditor.CopyLineUp", "TextEditor.CopyLineDown",
    "TextEditor.JoinLines", "TextEditor.InsertLineAboveCurrentLine",
    "TextEditor.InsertLineBelowCurrentLine", "TextEditor.UppercaseSelection",
    "TextEditor.LowercaseSelection", "TextEditor.CircularPaste", "TextEditor.SwitchUtf8bom",
    "TextEditor.Indent", "TextEditor.Unindent",
};

} // namespace

// Only stores its arguments. The action pointers stay null until setUpActions runs, and no QObject
// parent is set, so the owning handler has to delete this object.
TextEditorActionHandlerPrivate::TextEditorActionHandlerPrivate(
    TextEditorActionHandler *parent, Core::Id contextId,
    TextEditorActionHandler::OptionalActions optionalActions)
    : q(parent)
    , m_optionalActions(optionalActions)
    , m_contextId(contextId)
{
}

// Meant to run once, before any editor is bound: the refresh methods and the undo and redo
// connections dereference the pointers filled in here without a check.
void TextEditorActionHandlerPrivate::setUpActions()
{
    // Either menu may not exist yet; its commands then get no menu entry.
    Core::ActionContainer *editMenu = Core::ActionManager::actionContainer("Vortane.Menu.Edit");
    Core::ActionContainer *advancedMenu
        = Core::ActionManager::actionContainer("Vortane.Menu.Edit.Advanced");

    // Needed only during setup, to get from an id to its action. The actions themselves are owned
    // by this object, so they outlive the hash.
    QHash<QByteArray, QAction *> actions;
    // The tables are built anew for this loop and dropped after it; what lives on is the copy of
    // the handler inside each action's connection.
    for (const QList<ActionRow> &rows : {editRows(), keyRows(), menuRows(), navigationRows()}) {
        for (const ActionRow &row : rows) {
            // A row with Menu::None and a row whose menu was not found both end up with a null
            // container, so makeEditorAction treats them alike.
            Core::ActionContainer *container = row.menu == Menu::Edit ? editMenu
                : row.menu == Menu::Advanced ? advancedMenu : nullptr;
            // The row's group is a suffix: "Format" gives "Vortane.Group.Edit.Format".
            const Core::Id group = row.group
                ? Core::Id("Vortane.Group.Edit.").withSuffix(row.group) : Core::Id();
            QAction *action = nullptr;
            // The print row has neither function set. It takes the plain branch and yields an
            // action that can be enabled but forwards nothing.
            if (row.toggled) {
                action = addCheckableEditorAction(row.id, row.toggled, row.scriptable, row.text,
                                                  row.key, group, container);
                // Without this the action would not flip on a click, and triggered would pass
                // false each time instead of the new state.
                action->setCheckable(true);
            } else {
                action = addEditorAction(row.id, row.handler, row.scriptable, row.text, row.key,
                                         group, container);
            }
            actions.insert(row.id, action);
        }
    }

    // value() returns null for an id that no row has. An id spelled differently here and in its
    // table therefore shows up as a null pointer, not as an error at this line.
    m_undoAction = actions.value("Vortane.Undo");
    m_redoAction = actions.value("Vortane.Redo");
    m_copyAction = actions.value("Vortane.Copy");
    m_cutAction = actions.value("Vortane.Cut");
    m_printAction = actions.value("Vortane.Print");
    m_autoIndentAction = actions.value("TextEditor.AutoIndentSelection");
    m_visualizeWhitespaceAction = actions.value("TextEditor.VisualizeWhitespace");
    m_textWrappingAction = actions.value("TextEditor.TextWrapping");
    m_unCommentSelectionAction = actions.value("TextEditor.UnCommentSelection");
    m_unfoldAllAction = actions.value("TextEditor.UnFoldAll");
    m_followSymbolAction = actions.value("TextEditor.FollowSymbolUnderCursor");
    m_followSymbolInNextSplitAction
        = actions.value("TextEditor.FollowSymbolUnderCursorInNextSplit");
    m_jumpToFileAction = actions.value("TextEditor.JumpToFileUnderCursor");
    m_jumpToFileInNextSplitAction = actions.value("TextEditor.JumpToFileUnderCursorInNextSplit");
    // These pointers are later used without a null check, so each id in modifyingIds must have a
    // row in one of the tables.
    for (const char *id : modifyingIds)
        m_modifyingActions.append(actions.value(id));

    // The flags are single bits. For optional actions of 12, which is 4 + 8, the test with 8 gives
    // true, the one with 16 below gives false, and unfolding with 4 is enabled. These states
    // depend on the editor kind alone, so they are set once; auto-indent and comment toggling also
    // depend on the widget being writable and are left to refreshActionStates.
    const bool followSymbol = m_optionalActions & TextEditorActionHandler::FollowSymbolUnderCursor;
    m_followSymbolAction->setEnabled(followSymbol);
    m_followSymbolInNextSplitAction->setEnabled(followSymbol);
    const bool jumpToFile = m_optionalActions & TextEditorActionHandler::JumpToFileUnderCursor;
    m_jumpToFileAction->setEnabled(jumpToFile);
    m_jumpToFileInNextSplitAction->setEnabled(jumpToFile);
    m_unfoldAllAction->setEnabled(m_optionalActions & TextEditorActionHandler::UnFoldAll);
    // Printing it would do nothing without a printer.
    m_printAction->setEnabled(Core::ICore::printer() != nullptr);
}

// Adapts a plain command to the signature shared with checkable ones by dropping the checked
// argument, then lets makeEditorAction do the registration.
QAction *TextEditorActionHandlerPrivate::addEditorAction(Core::Id id, const Handler &handler,
                                                         bool scriptable, const QString &text,
                                                         const QKeySequence &key,
                                                         Core::Id menuGroup,
                                                         Core::ActionContainer *container)
{
    // An empty handler has to remain empty. Wrapped in the lambda it would pass the test in
    // makeEditorAction, and calling it would throw std::bad_function_call.
    const CheckableHandler forward = handler
        ? CheckableHandler([handler](TextEditorWidget *widget, bool) { handler(widget); })
        : CheckableHandler();
    return makeEditorAction(id, forward, scriptable, text, key, menuGroup, container);
}

// Registers the handler as it is, since it already takes the checked state. The returned action is
// not checkable yet; setUpActions switches that on.
QAction *TextEditorActionHandlerPrivate::addCheckableEditorAction(
    Core::Id id, const CheckableHandler &handler, bool scriptable, const QString &text,
    const QKeySequence &key, Core::Id menuGroup, Core::ActionContainer *container)
{
    return makeEditorAction(id, handler, scriptable, text, key, menuGroup, container);
}

// The common end of both add methods: creates the action, registers it for this editor kind's
// context, adds key and menu entry where given, and connects it to the bound widget. The caller
// gets a pointer that it must not delete.
QAction *TextEditorActionHandlerPrivate::makeEditorAction(Core::Id id,
                                                          const CheckableHandler &handler,
                                                          bool scriptable, const QString &text,
                                                          const QKeySequence &key,
                                                          Core::Id menuGroup,
                                                          Core::ActionContainer *container)
{
    // Being a child of this object, the action is destroyed together with it.
    auto action = new QAction(text, this);
    Core::Command *command = Core::ActionManager::registerAction(
        action, id, Core::Context(m_contextId), scriptable);
    // Setting an empty sequence would overwrite the command's default key. Rows such as Copy,
    // whose key comes from elsewhere, depend on it being left alone.
    if (!key.isEmpty())
        command->setDefaultKeySequence(key);
    // Both are required: a container without a valid group gives no place to insert at, and a
    // group without a container belongs to no menu.
    if (container && menuGroup.isValid())
        container->addAction(command, menuGroup);
    // The handler is captured by value, as the reference parameter is gone when this method
    // returns. The widget is read through `this` at trigger time, so the connection never has to
    // be renewed when the editor changes.
    connect(action, &QAction::triggered, this, [this, handler](bool checked) {
        // The widget is null while no editor of this kind is current, and also once the bound
        // widget has been destroyed. Triggering the action then does nothing.
        if (m_currentEditorWidget && handler)
            handler(m_currentEditorWidget, checked);
    });
    return action;
}

// Recomputes the states that depend on the bound widget. Runs when a widget is bound and whenever
// its read-only state changes; it needs a bound widget and otherwise leaves the states as they
// are.
void TextEditorActionHandlerPrivate::refreshActionStates()
{
    ORB_ASSERT(m_currentEditorWidget, return);
    const bool writable = !m_currentEditorWidget->isReadOnly();
    // Auto-indent and comment toggling are in this list too, so the loop has to come before the
    // two calls below. The other way round it would enable them for an editor kind that lacks
    // their flags.
    for (QAction *action : qAsConst(m_modifyingActions))
        action->setEnabled(writable);
    m_autoIndentAction->setEnabled(
        (m_optionalActions & TextEditorActionHandler::AutoIndentSelection) && writable);
    m_unCommentSelectionAction->setEnabled(
        (m_optionalActions & TextEditorActionHandler::UnCommentSelection) && writable);
    // Asked again on each refresh, so the state set during setup does not stay in force if the
    // printer's availability has changed.
    m_printAction->setEnabled(Core::ICore::printer() != nullptr);

    const DisplaySettings &ds = m_currentEditorWidget->displaySettings();
    // setChecked emits toggled but not triggered, and the handlers hang on triggered. Showing the
    // widget's settings here therefore does not write them back to it.
    m_visualizeWhitespaceAction->setChecked(ds.m_visualizeWhitespace);
    m_textWrappingAction->setChecked(ds.m_textWrapping);

    const QTextDocument *document = m_currentEditorWidget->document();
    // undoAvailable and redoAvailable report changes only. For a newly bound widget the present
    // state has to be read from its document, or the actions would still show that of the previous
    // editor.
    m_redoAction->setEnabled(document->isRedoAvailable());
    m_undoAction->setEnabled(document->isUndoAvailable());
    // Read directly for the same reason: copyAvailable is silent until the selection changes. This
    // call also renews the cut action after a read-only change.
    refreshCopyActions(m_currentEditorWidget->textCursor().hasSelection());
}

// Serves both as the slot for copyAvailable and as a step of refreshActionStates. Cutting also
// needs a writable widget: a selection in a read-only text enables Copy and leaves Cut disabled.
void TextEditorActionHandlerPrivate::refreshCopyActions(bool hasCopyableText)
{
    ORB_ASSERT(m_currentEditorWidget, return);
    if (m_cutAction)
        m_cutAction->setEnabled(hasCopyableText && !m_currentEditorWidget->isReadOnly());
    if (m_copyAction)
        m_copyAction->setEnabled(hasCopyableText);
}

// Unbinds the previous widget, then binds the new one if its editor belongs to this kind. For
// other editors the actions keep their last enabled states but have no widget to act on.
void TextEditorActionHandlerPrivate::onCurrentEditorChanged(Core::IEditor *editor)
{
    // Has to happen while the old widget is still known. Otherwise its undo, redo and selection
    // signals would go on changing actions that now stand for another editor.
    if (m_currentEditorWidget)
        m_currentEditorWidget->disconnect(this);
    // Cleared before the checks below, so that each early return leaves no widget bound and
    // commands cannot reach the editor that was left.
    m_currentEditorWidget = nullptr;

    // The editor is null when none is current. The context test keeps out editors of other kinds,
    // which are not an error and so are passed over without an assertion.
    if (!editor || !editor->context().contains(m_contextId))
        return;

    // A virtual call through the owner, so a subclass can find the widget where the editor's own
    // widget is only a container around it. An editor of this kind without a text widget is
    // unexpected, hence the assertion.
    TextEditorWidget *editorWidget = q->widgetForEditor(editor);
    ORB_ASSERT(editorWidget, return);

    m_currentEditorWidget = editorWidget;
    // Lambdas with this object as receiver, so that the disconnect above
    // drops all of them when the editor changes.
    connect(editorWidget, &QPlainTextEdit::undoAvailable, this,
            [this](bool available) { m_undoAction->setEnabled(available); });
    connect(editorWidget, &QPlainTextEdit::redoAvailable, this,
            [this](bool available) { m_redoAction->setEnabled(available); });
    connect(editorWidget, &QPlainTextEdit::copyAvailable,
            this, &TextEditorActionHandlerPrivate::refreshCopyActions);
    // A full refresh, because the read-only state decides over the whole modifying list as well as
    // Cut, auto-indent and comment toggling.
    connect(editorWidget, &TextEditorWidget::readOnlyChanged,
            this, &TextEditorActionHandlerPrivate::refreshActionStates);
    // Comes after m_currentEditorWidget is set, since both refresh methods return early without
    // it.
    refreshActionStates();
}

} // namespace Internal

// Creates the private object in any case, so the destructor needs no distinction. If either
// manager is absent, no action is registered and no signal connected, and the handler stays idle.
TextEditorActionHandler::TextEditorActionHandler(QObject *parent, Core::Id contextId,
                                                 OptionalActions optionalActions)
    : QObject(parent)
    , d(new Internal::TextEditorActionHandlerPrivate(this, contextId, optionalActions))
{
    // A factory made without the shell's managers has no commands to serve.
    if (!Core::ActionManager::instance() || !Core::EditorManager::instance())
        return;
    // Must precede the connection below, because handling an editor change uses the action
    // pointers that this call fills.
    d->setUpActions();
    connect(Core::EditorManager::instance(), &Core::EditorManager::currentEditorChanged,
            d, &Internal::TextEditorActionHandlerPrivate::onCurrentEditorChanged);
}

TextEditorActionHandler::~TextEditorActionHandler()
{
    // The private object has no QObject parent, so it is freed here. Its child actions go with it,
    // and its signal connections end.
    delete d;
}

// The editor must not be null, as it is dereferenced unchecked; onCurrentEditorChanged tests that
// before calling.
TextEditorWidget *TextEditorActionHandler::widgetForEditor(Core::IEditor *editor) const
{
    return qobject_cast<TextEditorWidget *>(editor->widget());
}

} // namespace TextEditor
