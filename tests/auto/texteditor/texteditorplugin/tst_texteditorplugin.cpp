/*
 * Tests the text editor plugin running together with the core plugin: its commands, macro
 * variables, reaction to external tools, styling of search results, and the find scopes and
 * locator filter it registers. The environment is set up once, so the settings, the results pane
 * and the quick-fix counter are shared by all tests. Editors are closed after each test, while
 * tests that change fonts, colours or tab settings bring the old state back themselves. Editor
 * tests open real files from the environment's directory; the search tests add a hit by hand and
 * read it back through the results pane's model.
 */
#include <testlib/texteditorpluginenvironment.h>

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/editormanager.h>
#include <core/externaltoolmanager.h>
#include <core/find/ifindfilter.h>
#include <core/find/searchresult.h>
#include <core/find/searchresulttreemodel.h>
#include <core/find/searchresultwindow.h>
#include <core/icore.h>
#include <core/locator/ilocatorfilter.h>
#include <texteditor/basetexteditor.h>
#include <texteditor/codeassist/quickfixassistprovider.h>
#include <texteditor/fontsettings.h>
#include <texteditor/icodestylepreferences.h>
#include <texteditor/tabsettings.h>
#include <texteditor/textstyles.h>
#include <texteditor/texteditorsettings.h>
#include <texteditor/texteditorwidget.h>
#include <utils/macroexpander.h>

#include <QAbstractItemDelegate>
#include <QAction>
#include <QImage>
#include <QPainter>
#include <QFile>
#include <QTreeView>
#include <QtTest>

using namespace TextEditor;

namespace {

// Counts the quick-fix requests of every editor; it makes no proposals.
class CountingQuickFixProvider : public QuickFixAssistProvider
{
public:
    // Running synchronously means a request is counted by the time the triggering call returns, so
    // the test can compare the counter at once.
    RunType runType() const override { return Synchronous; }
    bool supportsEditor(Core::Id) const override { return true; }
    IAssistProcessor *createProcessor() const override
    {
        ++requests;
        return nullptr;
    }

    // Mutable because createProcessor() is const.
    mutable int requests = 0;
};

// Gives an unregistered variable a text of its own, so that it cannot be mistaken for a known one
// whose value is empty.
QString variable(const char *name)
{
    bool found = false;
    const QString value = Utils::globalMacroExpander()->value(name, &found);
    return found ? value : QStringLiteral("<unknown>");
}

} // namespace

// The text editor plugin started after the Core plugin, the way the plugin
// manager starts them, with the real editor manager and results pane.
class tst_TextEditorPlugin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void assistCommands_data();
    void assistCommands();
    void quickFixCommandAsksTheCurrentEditor();
    void variablesWithoutEditor_data();
    void variablesWithoutEditor();
    void variablesOfTheCurrentEditor();
    void externalToolReplacesSelection_data();
    void externalToolReplacesSelection();
    void searchResultsFollowFontAndZoom();
    void searchResultsFontSize_data();
    void searchResultsFontSize();
    void searchResultsColours();
    void searchResultsFollowTheTabSize();
    void registersScopesAndLineFilter_data();
    void registersScopesAndLineFilter();

private:
    BaseTextEditor *openText(const QByteArray &contents);

    TestLib::TextEditorPluginEnvironment m_environment;
    // Handed to setUp() by address, so it has to exist until the environment is torn down.
    CountingQuickFixProvider m_quickFixProvider;
};

void tst_TextEditorPlugin::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QString error;
    QVERIFY2(m_environment.setUp({&m_quickFixProvider}, &error), qPrintable(error));
    Core::ICore::mainWindow()->show();
    // openText() gives its editors the focus, which needs the main window to be on screen.
    QVERIFY(QTest::qWaitForWindowExposed(Core::ICore::mainWindow()));
}

void tst_TextEditorPlugin::cleanupTestCase()
{
    m_environment.tearDown();
}

void tst_TextEditorPlugin::cleanup()
{
    // variablesWithoutEditor() and the first half of the quick-fix test depend on starting with no
    // editor open.
    Core::EditorManager::closeAllEditors(false);
}

// Writes the contents to a new file and opens it in an editor with the focus. Returns null if the
// file cannot be written in full or the editor is not a text editor, so callers check the result.
BaseTextEditor *tst_TextEditorPlugin::openText(const QByteArray &contents)
{
    // Numbers the files across the whole run, text1.txt, text2.txt and so on, so no test reuses
    // the file of an earlier one.
    static int count = 0;
    const QString path = m_environment.dir.filePath(QStringLiteral("text%1.txt").arg(++count));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        return nullptr;
    // Closing flushes the contents to disk before the editor reads them.
    file.close();
    auto editor = qobject_cast<BaseTextEditor *>(Core::EditorManager::openEditor(path));
    if (editor)
        editor->editorWidget()->setFocus();
    return editor;
}

void tst_TextEditorPlugin::assistCommands_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("keys");
    QTest::newRow("completion") << "TextEditor.CompleteThis" << "Trigger Completion"
                                << "Ctrl+Space";
    QTest::newRow("quick-fix") << "TextEditor.QuickFix" << "Trigger Refactoring Action"
                               << "Alt+Return";
}

void tst_TextEditorPlugin::assistCommands()
{
    QFETCH(QString, id);
    QFETCH(QString, text);
    QFETCH(QString, keys);
    Core::Command *command = Core::ActionManager::command(Core::Id::fromString(id));
    QVERIFY(command);
    QCOMPARE(command->defaultKeySequence(), QKeySequence(keys));
    QCOMPARE(command->description(), text);
}

void tst_TextEditorPlugin::quickFixCommandAsksTheCurrentEditor()
{
    QAction *action = Core::ActionManager::command("TextEditor.QuickFix")->action();
    // The provider serves the whole run, so earlier requests must not count here.
    m_quickFixProvider.requests = 0;
    // Nothing to ask without an editor.
    action->trigger();
    QCOMPARE(m_quickFixProvider.requests, 0);

    QVERIFY(openText("some text\n"));
    // The action is enabled some time after the editor opens, so this waits while events are
    // processed. Triggering a disabled action would do nothing.
    QTRY_VERIFY(action->isEnabled());
    action->trigger();
    QCOMPARE(m_quickFixProvider.requests, 1);
}

void tst_TextEditorPlugin::variablesWithoutEditor_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    // Without an editor the selection expands to nothing and the numbers to 0; none of the
    // variables may be unknown.
    QTest::newRow("selection") << "CurrentDocument:Selection" << "";
    for (const char *name : {"Row", "Column", "RowCount", "ColumnCount", "FontSize"})
        QTest::newRow(name) << QStringLiteral("CurrentDocument:%1").arg(name) << "0";
}

void tst_TextEditorPlugin::variablesWithoutEditor()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    // Guards the precondition, since an editor left open would supply values of its own.
    QVERIFY(!Core::EditorManager::currentEditor());
    QCOMPARE(variable(name.toLatin1().constData()), value);
}

void tst_TextEditorPlugin::variablesOfTheCurrentEditor()
{
    BaseTextEditor *editor = openText("alpha beta\ngamma delta\n");
    QVERIFY(editor);
    TextEditorWidget *widget = editor->editorWidget();
    QTextCursor cursor(widget->document());
    cursor.setPosition(6);
    // Position 6 is the start of "beta" and 16 the end of "gamma", so the selection runs across
    // the line break at 10.
    cursor.setPosition(16, QTextCursor::KeepAnchor);
    widget->setTextCursor(cursor);

    // QTextCursor itself separates blocks with U+2029, whereas the variable has to give a plain
    // newline.
    QCOMPARE(variable("CurrentDocument:Selection"), QString("beta\ngamma"));
    // The row is that of the cursor's position, the end of the selection, and counts from 1.
    QCOMPARE(variable("CurrentDocument:Row"), QString("2"));
    QCOMPARE(variable("CurrentDocument:Column"), QString::number(editor->currentColumn()));
    QCOMPARE(variable("CurrentDocument:RowCount"), QString::number(widget->rowCount()));
    QCOMPARE(variable("CurrentDocument:ColumnCount"), QString::number(widget->columnCount()));
    QVERIFY(widget->rowCount() > 0 && widget->columnCount() > 0);
    QCOMPARE(variable("CurrentDocument:FontSize"), QString::number(widget->font().pointSize()));
    // Expanded anew each time.
    widget->setTextCursor(QTextCursor(widget->document()));
    QCOMPARE(variable("CurrentDocument:Selection"), QString());
    QCOMPARE(variable("CurrentDocument:Row"), QString("1"));
}

void tst_TextEditorPlugin::externalToolReplacesSelection_data()
{
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selectedAnchor");
    QTest::addColumn<int>("selectedPosition");
    // "one two three": "two" spans 4..7.
    QTest::newRow("no-selection") << 4 << 4 << "one XYZtwo three" << 4 << 7;
    // The new text is three characters long and ends up selected from 4 to 7 in each row. What
    // differs is the direction: a selection made backward stays backward, with the anchor at 7.
    QTest::newRow("forward") << 4 << 7 << "one XYZ three" << 4 << 7;
    QTest::newRow("backward") << 7 << 4 << "one XYZ three" << 7 << 4;
    // Nine characters give way to three, so the old anchor at 13 lies beyond the new text, which
    // ends at 7.
    QTest::newRow("longer-backward") << 13 << 4 << "one XYZ" << 7 << 4;
}

void tst_TextEditorPlugin::externalToolReplacesSelection()
{
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(QString, text);
    QFETCH(int, selectedAnchor);
    QFETCH(int, selectedPosition);
    BaseTextEditor *editor = openText("one two three");
    QVERIFY(editor);
    TextEditorWidget *widget = editor->editorWidget();
    QTextCursor cursor(widget->document());
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    widget->setTextCursor(cursor);

    // Emitted directly, in place of a tool that has finished; no process is run.
    emit Core::ExternalToolManager::instance()->replaceSelectionRequested("XYZ");

    QCOMPARE(widget->toPlainText(), text);
    QCOMPARE(widget->textCursor().anchor(), selectedAnchor);
    QCOMPARE(widget->textCursor().position(), selectedPosition);
    QCOMPARE(widget->textCursor().selectedText(), QString("XYZ"));
}

// A search with one hit, shown in the search result window.
static QModelIndex searchHit(const QString &lineText = QStringLiteral("a needle"),
                             QTreeView **shownIn = nullptr)
{
    // Returns the index of the hit, or an invalid one if the window or a matching view is missing,
    // so callers check isValid().
    Core::SearchResultWindow *window = Core::SearchResultWindow::instance();
    if (!window)
        return {};
    Core::SearchResult *search = window->startNewSearch("Test", QString(), "needle");
    // The match is given as start and length: in "a needle" it starts at 2, and "needle" has 6
    // characters.
    search->addResult("/tmp/a.txt", 1, lineText, lineText.indexOf("needle"), 6);
    search->finishSearch(false);
    QTreeView *view = nullptr;
    // The view is recognized by its single top-level row, the one file of this search. If several
    // views match, the last one is taken.
    for (QTreeView *candidate : window->outputWidget(nullptr)->findChildren<QTreeView *>()) {
        if (candidate->model() && candidate->model()->rowCount() == 1)
            view = candidate;
    }
    if (shownIn)
        *shownIn = view;
    // The top-level row stands for the file and its first child for the hit. This is a plain
    // index, to be used before the model changes its rows again.
    return view ? view->model()->index(0, 0, view->model()->index(0, 0)) : QModelIndex();
}

void tst_TextEditorPlugin::searchResultsFollowFontAndZoom()
{
    const QModelIndex hit = searchHit();
    QVERIFY(hit.isValid());
    // Reads the model anew on each call, which lets QTRY_COMPARE below see a change that arrives
    // later.
    const auto shownPointSize = [&hit] {
        return hit.data(Qt::FontRole).value<QFont>().pointSize();
    };

    const FontSettings &settings = TextEditorSettings::fontSettings();
    QCOMPARE(hit.data(Qt::FontRole).value<QFont>().family(), settings.family());
    QCOMPARE(shownPointSize(), settings.fontSize() * settings.fontZoom() / 100);

    // The request is a change and not a target: 50 on top of 100 gives 150.
    TextEditorSettings::instance()->fontZoomRequested(50);
    QCOMPARE(settings.fontZoom(), 150);
    QTRY_COMPARE(shownPointSize(), settings.fontSize() * 150 / 100);
    // Checks the way back to 100 and also leaves the shared settings as the other tests expect
    // them.
    TextEditorSettings::instance()->zoomResetRequested();
    QTRY_COMPARE(shownPointSize(), settings.fontSize());
}

void tst_TextEditorPlugin::searchResultsFontSize_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<qreal>("expected");

    // 10 * 120 / 100 = 12.
    QTest::newRow("zoom-120") << 10 << 120 << qreal(12);
    // Sizes and zooms come from the settings file.
    QTest::newRow("size-times-zoom-beyond-int") << 30000000 << 100 << qreal(30000000);
    // In both large rows the product is 3000000000, above the 2147483647 that a 32-bit int can
    // hold, while the result after dividing by 100 is 30000000 and fits. Either factor can be the
    // large one.
    QTest::newRow("zoom-times-size-beyond-int") << 1000 << 3000000 << qreal(30000000);
}

void tst_TextEditorPlugin::searchResultsFontSize()
{
    QFETCH(int, size);
    QFETCH(int, zoom);
    QFETCH(qreal, expected);
    const QModelIndex hit = searchHit();
    QVERIFY(hit.isValid());

    // A copy is changed and sent with the signal, so the stored settings stay as they are.
    FontSettings settings = TextEditorSettings::fontSettings();
    settings.setFontSize(size);
    settings.setFontZoom(zoom);
    emit TextEditorSettings::instance()->fontSettingsChanged(settings);
    const qreal shown = hit.data(Qt::FontRole).value<QFont>().pointSizeF();
    QVERIFY2(qFuzzyCompare(shown, expected), qPrintable(QString::number(shown)));

    // Sends the stored settings again to bring the results pane back to its usual font.
    emit TextEditorSettings::instance()->fontSettingsChanged(TextEditorSettings::fontSettings());
}

void tst_TextEditorPlugin::searchResultsColours()
{
    const QModelIndex hit = searchHit();
    QVERIFY(hit.isValid());

    FontSettings settings = TextEditorSettings::fontSettings();
    // The four colours all differ, so a mix-up of roles or of foreground and background cannot
    // pass. The line as a whole takes the plain text format, the match the search result format.
    settings.formatFor(C_TEXT).setForeground(QColor(1, 2, 3));
    settings.formatFor(C_TEXT).setBackground(QColor(4, 5, 6));
    settings.formatFor(C_SEARCH_RESULT).setForeground(QColor(7, 8, 9));
    settings.formatFor(C_SEARCH_RESULT).setBackground(QColor(10, 11, 12));
    emit TextEditorSettings::instance()->fontSettingsChanged(settings);

    using Model = Core::Internal::SearchResultTreeModel;
    QCOMPARE(hit.data(Qt::ForegroundRole).value<QColor>(), QColor(1, 2, 3));
    QCOMPARE(hit.data(Qt::BackgroundRole).value<QColor>(), QColor(4, 5, 6));
    QCOMPARE(hit.data(Model::MatchForegroundRole).value<QColor>(), QColor(7, 8, 9));
    QCOMPARE(hit.data(Model::MatchBackgroundRole).value<QColor>(), QColor(10, 11, 12));

    emit TextEditorSettings::instance()->fontSettingsChanged(TextEditorSettings::fontSettings());
}

void tst_TextEditorPlugin::searchResultsFollowTheTabSize()
{
    QTreeView *view = nullptr;
    // The tab in front of the match makes its place depend on the tab size.
    const QModelIndex hit = searchHit("\tneedle", &view);
    QVERIFY(hit.isValid() && view);
    ICodeStylePreferences *codeStyle = TextEditorSettings::codeStyle();
    const TabSettings before = codeStyle->tabSettings();
    // The hit as the pane paints it with the given tab size.
    const auto painted = [&](int tabSize) {
        // Starts from the saved settings each time, so that the tab size is all that differs
        // between two pictures.
        TabSettings tabs = before;
        tabs.tabSize = tabSize;
        codeStyle->setTabSettings(tabs);
        QImage image(400, 40, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.initFrom(view);
        option.rect = image.rect();
        // initFrom() takes the view's font, so the hit's own font is set afterwards.
        option.font = hit.data(Qt::FontRole).value<QFont>();
        view->itemDelegate()->paint(&painter, option, hit);
        return image;
    };
    const QImage narrow = painted(2);
    const QImage wide = painted(12);
    // Put back before the first check, because a failing check returns from the test.
    codeStyle->setTabSettings(before);
    QVERIFY(narrow != wide);
    // Painting again with size 2 has to give the same picture, which shows that the difference
    // above came from the tab size and not from chance. It changes the setting once more, so the
    // setting is restored again below.
    QCOMPARE(painted(2), narrow);
    codeStyle->setTabSettings(before);
}

void tst_TextEditorPlugin::registersScopesAndLineFilter_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("findScope"); // else a locator filter
    QTest::newRow("files") << "Files on Disk" << true;
    QTest::newRow("current-file") << "Current File" << true;
    QTest::newRow("open-files") << "Open Files" << true;
    QTest::newRow("line-number") << "Line in current document" << false;
}

void tst_TextEditorPlugin::registersScopesAndLineFilter()
{
    QFETCH(QString, id);
    QFETCH(bool, findScope);
    QStringList ids;
    if (findScope) {
        // Goes through the object pool, where find scopes and locator filters are looked up by
        // their interface. The two kinds have different id types, hence the conversion in the
        // other branch.
        for (auto filter : ExtensionSystem::PluginManager::objectsOfType<Core::IFindFilter>())
            ids << filter->id();
    } else {
        for (auto filter : ExtensionSystem::PluginManager::objectsOfType<Core::ILocatorFilter>())
            ids << filter->id().toString();
    }
    // Exactly one, so both a missing and a doubled registration fail.
    QCOMPARE(ids.count(id), 1);
}

QTEST_MAIN(tst_TextEditorPlugin)

#include "tst_texteditorplugin.moc"
