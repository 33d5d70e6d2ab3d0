/*
 * Sets up the text editor plugin in two stages and ties it to the rest of the application. The
 * first stage makes the settings hub, the factories and the assist actions; the second relies on
 * them, hands the outline widget factories over and brings the search result window in line with
 * the current font and tab width. Both values are pushed once and then again whenever the settings
 * report a change. Actions and macro variables look up the current editor each time they run, so
 * no editor pointer is kept between calls.
 */
#include "texteditorplugin.h"

#include "basetexteditor.h"
#include "codeassist/assistenums.h"
#include "findincurrentfile.h"
#include "findinfiles.h"
#include "findinopenfiles.h"
#include "fontsettings.h"
#include "generichighlighter/manager.h"
#include "icodestylepreferences.h"
#include "ioutlinewidgetfactory.h"
#include "linenumberfilter.h"
#include "outlinefactory.h"
#include "plaintexteditorfactory.h"
#include "snippets/plaintextsnippetprovider.h"
#include "snippets/snippetscollection.h"
#include "tabsettings.h"
#include "texteditorsettings.h"
#include "texteditorwidget.h"
#include "textmarkregistry.h"

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/externaltoolmanager.h>
#include <core/find/searchresultwindow.h>
#include <core/icore.h>

#include <extensionsystem/pluginmanager.h>
#include <utils/macroexpander.h>

#include <QAction>
#include <QFont>

namespace TextEditor::Internal {

// Returns true in every case and writes nothing to errorString. Collecting objects by type waits
// for extensionsInitialized().
bool TextEditorPlugin::initialize(const QStringList &arguments, QString *errorString)
{
    Q_UNUSED(arguments)
    Q_UNUSED(errorString)
    // First, so that everything made from here on finds the editor settings.
    new TextEditorSettings(this);
    new TextMarkRegistry(this);
    addAutoReleasedObject(new PlainTextEditorFactory);
    addAutoReleasedObject(new LineNumberFilter);
    createAssistActions();
    // The snippet files are read once the first window, which shows none,
    // has painted.
    connect(Core::ICore::instance(), &Core::ICore::firstWindowPainted,
            SnippetsCollection::instance(), &SnippetsCollection::identifyGroups);
    addAutoReleasedObject(new PlainTextSnippetProvider);
    // Kept in a member as well as registered, because extensionsInitialized() has to reach it
    // again to hand over the widget factories.
    m_outlineFactory = new OutlineFactory;
    addAutoReleasedObject(m_outlineFactory);
    // The definitions are scanned once the main window is up, off the GUI
    // thread, so start-up does not wait for them.
    connect(Core::ICore::instance(), &Core::ICore::coreOpened,
            Manager::instance(), &Manager::registerHighlightingFiles);
    return true;
}

// Relies on initialize() having run: m_outlineFactory is null before that, and codeStyle() returns
// null while there is no settings hub.
void TextEditorPlugin::extensionsInitialized()
{
    m_outlineFactory->setWidgetFactories(
        ExtensionSystem::PluginManager::objectsOfType<IOutlineWidgetFactory>());

    // The signal reports later changes only, so the slot is also called once by hand with the
    // present font. The tab width below is treated the same way.
    connect(TextEditorSettings::instance(), &TextEditorSettings::fontSettingsChanged,
            this, &TextEditorPlugin::updateSearchResultsFont);
    updateSearchResultsFont(TextEditorSettings::fontSettings());
    ICodeStylePreferences *codeStyle = TextEditorSettings::codeStyle();
    connect(codeStyle, &ICodeStylePreferences::currentTabSettingsChanged,
            this, &TextEditorPlugin::updateSearchResultsTabWidth);
    updateSearchResultsTabWidth(codeStyle->currentTabSettings());

    // Before Core's extensionsInitialized, which collects the find scopes.
    addAutoReleasedObject(new FindInFiles);
    addAutoReleasedObject(new FindInCurrentFile);
    addAutoReleasedObject(new FindInOpenFiles);

    registerCurrentDocumentVariables();

    if (Core::ExternalToolManager *tools = Core::ExternalToolManager::instance()) {
        connect(tools, &Core::ExternalToolManager::replaceSelectionRequested,
                this, &TextEditorPlugin::updateCurrentSelection);
    }
}

TextMarkRegistry *TextEditorPlugin::textMarkRegistry()
{
    return TextMarkRegistry::instance();
}

void TextEditorPlugin::createAssistActions()
{
    const Core::Context context("Text Editor");
    // This lambda runs only inside the function, so it may hold context by reference. The slot
    // connected in it outlives the call and therefore copies kind.
    const auto addAssistAction = [this, &context](const QString &text, Core::Id id,
                                                  const QString &keys, AssistKind kind) {
        auto action = new QAction(text, this);
        Core::Command *command = Core::ActionManager::registerAction(action, id, context);
        // The keys arrive already translated, so a translation can choose another default
        // shortcut.
        command->setDefaultKeySequence(QKeySequence(keys));
        connect(action, &QAction::triggered, this, [kind] {
            if (BaseTextEditor *editor = BaseTextEditor::currentTextEditor())
                editor->editorWidget()->invokeAssist(kind);
        });
    };
    addAssistAction(tr("Trigger Completion"), "TextEditor.CompleteThis", tr("Ctrl+Space"),
                    Completion);
    addAssistAction(tr("Trigger Refactoring Action"), "TextEditor.QuickFix", tr("Alt+Return"),
                    QuickFix);
}

void TextEditorPlugin::registerCurrentDocumentVariables()
{
    Utils::MacroExpander *expander = Utils::globalMacroExpander();
    expander->registerVariable(
        "CurrentDocument:Selection", tr("Selected text within the current document."), [] {
            BaseTextEditor *editor = BaseTextEditor::currentTextEditor();
            if (!editor)
                return QString();
            // Qt separates the blocks of a selected text with U+2029 instead of a newline. A
            // selection over the lines "a" and "b" is turned into "a\nb" here.
            return editor->selectedText().replace(QChar::ParagraphSeparator,
                                                  QLatin1Char('\n'));
        });
    // The numbers are 0 without a text editor.
    const auto editorNumber = [](int (BaseTextEditor::*number)() const) {
        // The member pointer is copied, since the returned function runs long after editorNumber()
        // has ended and a reference would dangle.
        return [number] {
            BaseTextEditor *editor = BaseTextEditor::currentTextEditor();
            return editor ? (editor->*number)() : 0;
        };
    };
    expander->registerNumberVariable(
        "CurrentDocument:Row",
        tr("Line number of the text cursor position in current document (starts with 1)."),
        editorNumber(&BaseTextEditor::currentLine));
    expander->registerNumberVariable(
        "CurrentDocument:Column",
        tr("Column number of the text cursor position in current document (starts with 0)."),
        editorNumber(&BaseTextEditor::currentColumn));
    expander->registerNumberVariable(
        "CurrentDocument:RowCount", tr("Number of lines visible in current document."),
        editorNumber(&BaseTextEditor::rowCount));
    expander->registerNumberVariable(
        "CurrentDocument:ColumnCount", tr("Number of columns visible in current document."),
        editorNumber(&BaseTextEditor::columnCount));
    // editorNumber() accepts member functions of BaseTextEditor only, while the font belongs to
    // the widget, so this variable brings its own function.
    expander->registerNumberVariable(
        "CurrentDocument:FontSize", tr("Current document's font size in points."), [] {
            BaseTextEditor *editor = BaseTextEditor::currentTextEditor();
            return editor ? editor->editorWidget()->font().pointSize() : 0;
        });
}

// The zoom is a percentage of the font size: size 9 at zoom 150 gives 13.5 points, where integer
// division would cut it to 13. Without a result window nothing is done.
void TextEditorPlugin::updateSearchResultsFont(const FontSettings &fontSettings)
{
    Core::SearchResultWindow *window = Core::SearchResultWindow::instance();
    if (!window)
        return;
    const Format textFormat = fontSettings.formatFor(C_TEXT);
    const Format resultFormat = fontSettings.formatFor(C_SEARCH_RESULT);
    QFont font(fontSettings.family());
    // In floating point: sizes and zooms come from the settings file.
    font.setPointSizeF(qreal(fontSettings.fontSize()) * fontSettings.fontZoom() / 100.0);
    window->setTextEditorFont(font, textFormat.foreground(), textFormat.background(),
                              resultFormat.foreground(), resultFormat.background());
}

void TextEditorPlugin::updateSearchResultsTabWidth(const TabSettings &tabSettings)
{
    if (Core::SearchResultWindow *window = Core::SearchResultWindow::instance())
        window->setTabWidth(tabSettings.tabSize);
}

// Works for both directions of a selection. With the anchor at 5 and the cursor at 12, seven
// characters from 5 on are replaced; if the new text ends at 8, the cursor is put on 5 and
// select(8) follows. With the anchor at 12 and the cursor at 5 the same text is replaced, but the
// calls are setCursorPosition(8) and select(5).
void TextEditorPlugin::updateCurrentSelection(const QString &text)
{
    BaseTextEditor *editor = BaseTextEditor::currentTextEditor();
    if (!editor)
        return;
    const int pos = editor->position();
    // Without a selection the anchor equals the cursor position, so the length to replace is 0 and
    // the text is just inserted.
    const int anchor = editor->textCursor().hasSelection()
            ? editor->position(TextEditorWidget::AnchorPosition) : pos;
    const int start = qMin(pos, anchor);
    const bool forward = pos >= anchor;
    // replace() is given a length but no start, so the cursor has to be moved to the lower end
    // first.
    editor->setCursorPosition(start);
    editor->replace(qAbs(pos - anchor), text);
    const int end = editor->position();
    editor->setCursorPosition(forward ? start : end);
    editor->select(forward ? end : start);
}

} // namespace TextEditor::Internal
