/*
 * Runs the whole program once per test row inside this process, with a settings folder of its own,
 * and checks which widgets and data exist right after the start and after first use. The callback
 * given to TestLib::runVortaneWith() schedules the probing with TestLib::afterStartUp(), and the
 * probing ends by triggering the exit command. Results travel out through local variables that the
 * callback fills and the test compares once the run has returned. Counts must be taken before
 * anything is opened, because opening makes the very widgets that are expected to be absent.
 */
#include "startup.h"

#include <testlib/runvortane.h>

#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/editormanager.h>
#include <core/idocument.h>
#include <core/find/findtoolbar.h>
#include <core/icore.h>
#include <core/messagemanager.h>
#include <projectexplorer/buildmanager.h>
#include <texteditor/basetexteditor.h>
#include <texteditor/snippets/snippetscollection.h>
#include <texteditor/texteditorwidget.h>
#include <utils/fancylineedit.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include <functional>

using namespace Core;

namespace {

// patternWidgets() knows the file pattern boxes by this tool tip alone, so the text has to equal
// the program's own, letter for letter.
const char patternToolTip[] = "List of comma separated wildcard filters";

// The settings of the find scopes that their widgets show, and of the find
// histories and flags the advanced find offers.
QVariantMap scopeSettings(const QString &directory)
{
    // The flags are the string "true" because an ini file gives strings back, and the round trip
    // compares whole variants. Both current filters are the second entry of their list, so a
    // widget that just took the first entry would show "*.cpp,*.h" instead of "*.txt".
    return {{"Find/CurrentFilter", "Files on Disk"},
            {"Find/FindStrings", QStringList({"needle", "haystack"})},
            {"Find/ReplaceStrings", QStringList({"pin"})},
            {"Find/WholeWords", "true"},
            {"Find/FindToolBar/CaseSensitively", "true"},
            {"Find/FindInFiles/currentDirectory", directory},
            {"Find/FindInFiles/directories", QStringList({directory, "/elsewhere"})},
            {"Find/FindInFiles/currentFilter", "*.txt"},
            {"Find/FindInFiles/filters", QStringList({"*.cpp,*.h", "*.txt"})},
            {"Find/AllProjectsFind/currentFilter", "*.md"},
            {"Find/AllProjectsFind/filters", QStringList({"*", "*.md"})}};
}

// allWidgets() also holds widgets that were made but never shown, so a result of 0 means not made
// at all, which is stronger than not visible.
int widgetsNamed(const QString &name)
{
    int count = 0;
    for (QWidget *widget : QApplication::allWidgets()) {
        if (widget->objectName() == name)
            ++count;
    }
    return count;
}

// Compares the exact class name with its namespaces, so instances of derived classes are not
// counted. Going by name also reaches classes whose headers are not included here.
int widgetsOfClass(const char *className)
{
    int count = 0;
    for (QWidget *widget : QApplication::allWidgets()) {
        if (qstrcmp(widget->metaObject()->className(), className) == 0)
            ++count;
    }
    return count;
}

// The text of the shown view of the class, or a null string without one.
QString shownText(const char *className)
{
    for (QWidget *widget : QApplication::allWidgets()) {
        auto view = qobject_cast<QPlainTextEdit *>(widget);
        // A view that exists but sits in a hidden pane does not count, as isVisible() needs its
        // ancestors to be visible too.
        if (view && view->isVisible() && qstrcmp(view->metaObject()->className(), className) == 0)
            return view->toPlainText();
    }
    return QString();
}

int patternWidgets()
{
    int count = 0;
    for (QWidget *widget : QApplication::allWidgets()) {
        if (qobject_cast<QComboBox *>(widget) && widget->toolTip() == patternToolTip)
            ++count;
    }
    return count;
}

// The defaults stand for "not found": if the panel does not come up, lookAtAdvancedFind() returns
// them untouched and the test fails on `shown` first.
struct AdvancedFindLook
{
    bool shown = false;
    QString scope;
    QStringList editableTexts;
    bool wholeWords = false;
    QStringList completions;
    bool searchButtonInView = false;
};

// Opens the advanced find and notes the scope and its settings as shown.
AdvancedFindLook lookAtAdvancedFind()
{
    AdvancedFindLook look;
    ActionManager::command("Find.Dialog")->action()->trigger();
    QWidget *panel = nullptr;
    // Sets `panel` as a side effect while being polled. It asks for a pattern widget as well as
    // the visible panel, so that the settings are not read before the scope's own widget is there.
    const auto findPanel = [&panel] {
        for (QWidget *widget : QApplication::allWidgets()) {
            if (widget->objectName() == "Core__Internal__FindDialog" && widget->isVisible())
                panel = widget;
        }
        return panel != nullptr && patternWidgets() > 0;
    };
    // This macro only waits, up to 10 seconds in steps of 50 ms with events processed, and records
    // no failure. QTRY_VERIFY would not compile here, since it returns without a value; the caller
    // judges the returned look instead.
    QTRY_LOOP_IMPL(findPanel(), 10000, 50);
    if (!panel)
        return look;
    look.shown = true;
    if (auto scopes = panel->findChild<QComboBox *>("filterList"))
        look.scope = scopes->currentText();
    for (QComboBox *box : panel->findChildren<QComboBox *>()) {
        if (box->isEditable())
            look.editableTexts << box->currentText();
    }
    // Sorting makes the result independent of the order of the child widgets. "*.txt" comes before
    // a directory, because '*' sorts before '/' and before drive letters.
    look.editableTexts.sort();
    if (auto wholeWords = panel->findChild<QCheckBox *>("wholeWords"))
        look.wholeWords = wholeWords->isChecked();
    if (auto completer = panel->findChild<QCompleter *>()) {
        const QAbstractItemModel *model = completer->model();
        for (int row = 0; model && row < model->rowCount(); ++row)
            look.completions << model->index(row, 0).data().toString();
    }
    // The pane grows to the panel with the scope's widget in it.
    QCoreApplication::processEvents();
    // The button's rectangle is mapped into the viewport of the scroll area around the panel and
    // must lie wholly within it. In a viewport 400 pixels high, a button 24 high at y = 390 would
    // count as out of view.
    auto button = panel->findChild<QPushButton *>("searchButton");
    QWidget *area = panel->parentWidget();
    while (area && !qobject_cast<QScrollArea *>(area))
        area = area->parentWidget();
    if (button && area) {
        QWidget *viewport = static_cast<QScrollArea *>(area)->viewport();
        const QRect rect(button->mapTo(viewport, QPoint(0, 0)), button->size());
        look.searchButtonInView = viewport->rect().contains(rect);
    }
    return look;
}

int externalMenuEntries()
{
    // A missing container gives -1, which keeps it apart from a menu that exists but is still
    // empty, 0. Separators are actions too and are counted.
    ActionContainer *external = ActionManager::actionContainer("Vortane.Menu.Tools.External");
    return external ? external->menu()->actions().size() : -1;
}

using Action = std::function<void()>;
using Count = std::function<int()>;

// Counts what is read when the watched widget first paints.
class FirstPaintWatcher : public QObject
{
public:
    explicit FirstPaintWatcher(const Count &count) : m_count(count) {}

    // Stays -1 until the first paint and so doubles as the latch in eventFilter(). After the run,
    // -1 tells that the widget never painted, while 0 tells that it painted before anything was
    // read.
    int countAtPaint = -1;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // An event filter runs before the widget gets the event, so the count is taken just ahead
        // of the first painting. A count of -1 leaves the latch open and is taken again at the
        // next paint.
        if (event->type() == QEvent::Paint && countAtPaint < 0)
            countAtPaint = m_count();
        // The event must go on to the widget, or it would not be painted.
        return false;
    }

private:
    Count m_count;
};

// useFindBar() fills this step by step and returns at the first step that fails, leaving the later
// members at their defaults. The first comparison to fail in the test therefore shows how far it
// got.
struct FindBarLook
{
    int barsAfterStart = -1;
    bool opened = false;
    bool caseSensitiveChecked = false;
    QStringList completions;
    QList<int> foundAt;
    QString replaced;
};

// Opens the find bar with `open` in the editor of the current document, finds
// "beta" forwards and backwards and replaces the match with "gamma".
void useFindBar(const Action &open, FindBarLook *look)
{
    auto editor = qobject_cast<TextEditor::BaseTextEditor *>(EditorManager::currentEditor());
    if (!editor)
        return;
    TextEditor::TextEditorWidget *widget = editor->editorWidget();
    // The `open` actions of the shortcut rows send their keys to QApplication::focusWidget(), so
    // the window has to be active and the editor focused before `open` is called.
    ICore::mainWindow()->activateWindow();
    widget->setFocus();
    look->barsAfterStart = widgetsOfClass("Core::Internal::FindToolBar");
    open();
    // The find edit is taken from the keyboard focus, so opening the bar must also have moved the
    // focus into it. If the focus is still in the editor the cast gives null, the parent walk does
    // not start and `opened` stays false.
    auto findEdit = qobject_cast<Utils::FancyLineEdit *>(QApplication::focusWidget());
    Internal::FindToolBar *bar = nullptr;
    for (QWidget *parent = findEdit; parent && !bar; parent = parent->parentWidget())
        bar = qobject_cast<Internal::FindToolBar *>(parent);
    if (!findEdit || !bar || !bar->isVisible())
        return;
    look->opened = true;
    look->caseSensitiveChecked
            = ActionManager::command("Find.CaseSensitive")->action()->isChecked();
    // The first of the bar's completers is the find edit's.
    if (auto completer = bar->findChild<QCompleter *>()) {
        const QAbstractItemModel *model = completer->model();
        for (int row = 0; model && row < model->rowCount(); ++row)
            look->completions << model->index(row, 0).data().toString();
    }
    // Reads the cursor anew on every call. No selection gives -1, so losing the selection also
    // counts as a change of position in the wait below.
    const auto selectionStart = [widget] {
        return widget->textCursor().hasSelection() ? widget->textCursor().selectionStart() : -1;
    };
    QTest::keyClicks(findEdit, "beta");
    // No return key is sent: typing alone has to select the match.
    if (!QTest::qWaitFor([&] { return widget->textCursor().selectedText() == "beta"; }, 10000))
        return;
    look->foundAt << selectionStart();
    for (const QKeySequence &key : {QKeySequence::FindNext, QKeySequence::FindPrevious}) {
        // The old position is noted before the key is sent, as the wait ends on a change from it.
        // In the test's text the steps are 6 to 16 for Find Next and 16 back to 6 for Find
        // Previous.
        const int before = selectionStart();
        QTest::keySequence(findEdit, key);
        if (!QTest::qWaitFor([&] { return selectionStart() != before; }, 10000))
            return;
        look->foundAt << selectionStart();
    }
    auto replaceEdit = bar->findChild<Utils::FancyLineEdit *>("replaceEdit");
    if (!replaceEdit)
        return;
    QTest::keyClicks(replaceEdit, "gamma");
    // Replaces the match that Find Previous has just selected. The text is read directly
    // afterwards without waiting, so the replacement has to be complete when trigger() returns.
    ActionManager::command("Find.Replace")->action()->trigger();
    look->replaced = widget->toPlainText();
}

} // namespace

// Test data columns and QFETCH need these types known to the meta type system. The macro
// specialises a Qt template and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(Count)

// Starts the whole program: the panes and popups that the first window does
// not show are made when first wanted, and their settings are kept meanwhile.
class tst_HiddenPanes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void scopeSettingsRoundTrip_data();
    void scopeSettingsRoundTrip();
    void readOnceTheWindowIsUp_data();
    void readOnceTheWindowIsUp();
    void outputKeptUntilPaneFirstShown_data();
    void outputKeptUntilPaneFirstShown();
    void findBarMadeOnFirstUse_data();
    void findBarMadeOnFirstUse();
    void documentSwitcherMadeOnFirstUse();
    void locatorListMadeOnFirstUse();

private:
    // Holds the settings folders, sources and text files of all runs, and removes them when the
    // test object is destroyed.
    QTemporaryDir m_root;
};

void tst_HiddenPanes::initTestCase()
{
    // Moves the standard locations to test folders, so the runs do not touch the settings of the
    // user who starts the test. A failure in initTestCase() keeps the other tests from running.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
}

void tst_HiddenPanes::scopeSettingsRoundTrip_data()
{
    QTest::addColumn<bool>("openAdvancedFind");

    // Without opening the advanced find, the stored settings must survive although no widget ever
    // held them. With it opened, they must also arrive in the widgets and come back out unchanged.
    QTest::newRow("never-shown") << false;
    QTest::newRow("shown") << true;
}

void tst_HiddenPanes::scopeSettingsRoundTrip()
{
    QFETCH(bool, openAdvancedFind);

    const QString name = QString::fromLatin1(QTest::currentDataTag());
    const QString settingsPath = m_root.filePath("settings-" + name);
    const QString settingsFile = settingsPath + "/SkelbProject/Vortane.ini";
    const QString directory = m_root.filePath("sources");
    QVERIFY(QDir().mkpath(directory));
    const QVariantMap stored = scopeSettings(directory);
    {
        // The inner block matters: the destructor of QSettings writes the file, which has to be on
        // disk before the program starts.
        QSettings settings(settingsFile, QSettings::IniFormat);
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            settings.setValue(it.key(), it.value());
    }

    // Starts at -1, as do the others, because 0 is the expected result and a callback that never
    // ran must not pass for it.
    int patternWidgetsAfterStart = -1;
    int kitSelectorsAfterStart = -1;
    int findPanelsAfterStart = -1;
    int searchHistoryBoxesAfterStart = -1;
    int findBarsAfterStart = -1;
    AdvancedFindLook look;
    const int exitCode = TestLib::runVortaneWith(
        "tst_hiddenpanes", {"-settingspath", settingsPath}, [&] {
            TestLib::afterStartUp(0, [&] {
                patternWidgetsAfterStart = patternWidgets();
                findPanelsAfterStart = widgetsNamed("Core__Internal__FindDialog");
                findBarsAfterStart = widgetsOfClass("Core::Internal::FindToolBar");
                searchHistoryBoxesAfterStart = 0;
                for (QWidget *widget : QApplication::allWidgets()) {
                    auto box = qobject_cast<QComboBox *>(widget);
                    // These boxes are told apart only by their first entry, so an empty box is
                    // skipped before its text is asked for.
                    if (box && box->count() > 0 && box->itemText(0) == "New Search")
                        ++searchHistoryBoxesAfterStart;
                }
                kitSelectorsAfterStart
                        = widgetsOfClass("ProjectExplorer::Internal::MiniProjectTargetSelector");
                // Has to come after all the counting above, since it makes the find panel and its
                // pattern widgets.
                if (openAdvancedFind)
                    look = lookAtAdvancedFind();
                ActionManager::command("Vortane.Exit")->action()->trigger();
            });
            // Ends a run that hangs or never reaches the exit command. The exit code 2 then fails
            // the first comparison after the run.
            QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(2); });
        });

    QCOMPARE(exitCode, 0);
    QCOMPARE(patternWidgetsAfterStart, 0);
    QCOMPARE(kitSelectorsAfterStart, 0);
    QCOMPARE(findPanelsAfterStart, 0);
    QCOMPARE(findBarsAfterStart, 0);
    QCOMPARE(searchHistoryBoxesAfterStart, 0);
    if (openAdvancedFind) {
        // The stored scope "Files on Disk" is an identifier; the list shows the same scope under
        // another text, "Files in File System".
        QVERIFY(look.shown);
        // Made when first shown, from the settings read at the start.
        QCOMPARE(look.scope, QString("Files in File System"));
        QCOMPARE(look.editableTexts, QStringList({"*.txt", QDir::toNativeSeparators(directory)}));
        QVERIFY(look.wholeWords);
        QCOMPARE(look.completions, QStringList({"needle", "haystack"}));
        QVERIFY(look.searchButtonInView);
    }
    // A new object reads the file as the finished run left it. Both rows compare every stored key,
    // not only those the panel shows.
    QSettings written(settingsFile, QSettings::IniFormat);
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        QCOMPARE(written.value(it.key()), it.value());
}

void tst_HiddenPanes::readOnceTheWindowIsUp_data()
{
    // `prepare` runs before the window paints. `count` is called twice, at the first paint, where
    // it must give 0, and after the start, where it must give `countAfterStart`.
    QTest::addColumn<Action>("prepare");
    QTest::addColumn<Count>("count");
    QTest::addColumn<int>("countAfterStart");

    // The installation's tools' category, a separator and the options entry.
    QTest::newRow("external tools") << Action([] {}) << Count(externalMenuEntries) << 3;
    // The first start writes the settings files after every plugin has
    // initialised, but not before the window has painted.
    QTest::newRow("settings files") << Action([] {}) << Count([] {
        const QString folder = QFileInfo(ICore::settings()->fileName()).path() + "/vortane/";
        // Adding up the two files shows a partial result as well: 1 would mean that only one of
        // them was written.
        return int(QFileInfo::exists(folder + "toolchains.xml"))
                + int(QFileInfo::exists(folder + "devices.xml"));
    }) << 2;
    // The collection outlives a run in this process: a snippet put in before
    // the window paints is gone once the files are read again.
    using TextEditor::Internal::SnippetsCollection;
    // If an earlier run left the "Text" group behind, the marker makes the count at the first
    // paint 0; if the group is unknown, the count is 0 anyway. Only reading the files, which drops
    // the marker, brings it to 1.
    QTest::newRow("snippets") << Action([] {
        SnippetsCollection *collection = SnippetsCollection::instance();
        if (!collection->isGroupKnown("Text"))
            return;
        TextEditor::Snippet marker("Text");
        marker.setTrigger("marker");
        collection->insertSnippet(marker, collection->insertionHint(marker));
    }) << Count([] {
        SnippetsCollection *collection = SnippetsCollection::instance();
        const QList<TextEditor::Snippet> snippets = collection->activeSnippets("Text");
        const bool marked = std::any_of(snippets.cbegin(), snippets.cend(), [](const auto &s) {
            return s.trigger() == "marker";
        });
        return collection->isGroupKnown("Text") && !marked ? 1 : 0;
    }) << 1;
}

void tst_HiddenPanes::readOnceTheWindowIsUp()
{
    QFETCH(Action, prepare);
    QFETCH(Count, count);
    QFETCH(int, countAfterStart);

    // Lives outside the callback, as its count is read after the program has ended.
    FirstPaintWatcher firstPaint(count);
    int counted = -1;
    const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-');
    const int exitCode = TestLib::runVortaneWith(
        "tst_hiddenpanes", {"-settingspath", m_root.filePath("settings-" + name)}, [&] {
            prepare();
            // The filter must be in place before the first paint, so it is installed directly in
            // the callback and not in afterStartUp(), which would be too late.
            qobject_cast<QMainWindow *>(ICore::mainWindow())->centralWidget()->installEventFilter(
                    &firstPaint);
            TestLib::afterStartUp(0, [&] {
                counted = count();
                ActionManager::command("Vortane.Exit")->action()->trigger();
            });
            QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(2); });
        });

    QCOMPARE(exitCode, 0);
    // Tested before the final count, so data read too early is told apart from data not read at
    // all.
    QCOMPARE(firstPaint.countAtPaint, 0);
    QCOMPARE(counted, countAfterStart);
}

void tst_HiddenPanes::outputKeptUntilPaneFirstShown_data()
{
    QTest::addColumn<QByteArray>("viewClass");
    QTest::addColumn<Action>("write");
    QTest::addColumn<Action>("show");

    QTest::newRow("general messages")
            << QByteArray("Core::OutputWindow")
            << Action([] {
                   // Written silently, because the test expects that writing alone brings up no
                   // view.
                   MessageManager::write("first line", MessageManager::Silent);
                   MessageManager::write("second line", MessageManager::Silent);
               })
            << Action([] { ActionManager::command("Vortane.Pane.GeneralMessages")->action()->trigger(); });
    QTest::newRow("compile output")
            << QByteArray("ProjectExplorer::Internal::CompileOutputTextEdit")
            << Action([] {
                   using ProjectExplorer::BuildManager;
                   using ProjectExplorer::BuildStep;
                   // The two lines use different output formats, and both must be kept in the
                   // order they were written.
                   BuildManager::addToOutputWindow("first line", BuildStep::NormalOutput);
                   BuildManager::addToOutputWindow("second line", BuildStep::ErrorOutput);
               })
            << Action([] { ProjectExplorer::BuildManager::toggleOutputWindow(); });
}

void tst_HiddenPanes::outputKeptUntilPaneFirstShown()
{
    QFETCH(QByteArray, viewClass);
    QFETCH(Action, write);
    QFETCH(Action, show);

    int viewsAfterStart = -1;
    QString textBeforeShow;
    QString textShown;
    const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-');
    const int exitCode = TestLib::runVortaneWith(
        "tst_hiddenpanes", {"-settingspath", m_root.filePath("settings-" + name)}, [&] {
            TestLib::afterStartUp(0, [&] {
                viewsAfterStart = widgetsOfClass(viewClass.constData());
                write();
                // Must be read between write() and show(). A null string here proves that the text
                // was held without a visible view, so what appears later is the kept output.
                textBeforeShow = shownText(viewClass.constData());
                show();
                QTRY_LOOP_IMPL(!shownText(viewClass.constData()).isNull(), 10000, 50);
                textShown = shownText(viewClass.constData());
                ActionManager::command("Vortane.Exit")->action()->trigger();
            });
            QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(2); });
        });

    QCOMPARE(exitCode, 0);
    QCOMPARE(viewsAfterStart, 0);
    QVERIFY(textBeforeShow.isNull());
    // Looks for the two lines together and in order but not for the whole text, which leaves room
    // for other messages in the same pane.
    QVERIFY2(textShown.contains("first line\nsecond line"), qPrintable(textShown));
}

void tst_HiddenPanes::findBarMadeOnFirstUse_data()
{
    QTest::addColumn<Action>("open");

    QTest::newRow("find shortcut") << Action([] {
        QTest::keySequence(QApplication::focusWidget(), QKeySequence::Find);
    });
    // Find Next with nothing to find opens the bar.
    QTest::newRow("find next shortcut") << Action([] {
        QTest::keySequence(QApplication::focusWidget(), QKeySequence::FindNext);
    });
    QTest::newRow("menu entry") << Action([] {
        ActionContainer *menu = ActionManager::actionContainer("Find.FindMenu");
        for (QAction *action : menu->menu()->actions()) {
            // The entry is found by its exact text. If no entry matches, nothing is triggered and
            // the test fails on `opened`.
            if (action->text() == "Find/Replace")
                action->trigger();
        }
    });
}

void tst_HiddenPanes::findBarMadeOnFirstUse()
{
    QFETCH(Action, open);

    const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-');
    const QString settingsPath = m_root.filePath("settings-" + name);
    const QString settingsFile = settingsPath + "/SkelbProject/Vortane.ini";
    const QString fileName = m_root.filePath(name + ".txt");
    {
        // The block closes the text file and writes the settings before the start. The text puts
        // "beta" at 6 and 16 and "Beta" at 11, so a search that ignored case would stop at 11.
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("alpha beta\nBeta beta\n");
        QSettings settings(settingsFile, QSettings::IniFormat);
        settings.setValue("Find/FindStrings", QStringList({"needle", "haystack"}));
        settings.setValue("Find/FindToolBar/CaseSensitively", true);
    }

    FindBarLook look;
    const int exitCode = TestLib::runVortaneWith(
        "tst_hiddenpanes", {"-settingspath", settingsPath, fileName}, [&] {
            TestLib::afterStartUp(0, [&] {
                useFindBar(open, &look);
                // The replacement has left the document modified, so the editors are closed before
                // the exit command is triggered.
                EditorManager::closeAllEditors(false);
                ActionManager::command("Vortane.Exit")->action()->trigger();
            });
            QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(2); });
        });

    QCOMPARE(exitCode, 0);
    QCOMPARE(look.barsAfterStart, 0);
    QVERIFY(look.opened);
    // The flag and history read at the start are the made bar's.
    QVERIFY(look.caseSensitiveChecked);
    QCOMPARE(look.completions, QStringList({"needle", "haystack"}));
    // Case sensitive, Find Next passes over "Beta".
    QCOMPARE(look.foundAt, QList<int>({6, 16, 6}));
    // Only the match at 6 is replaced, as Find Previous had gone back to it; the one at 16 stays.
    QCOMPARE(look.replaced, QString("alpha gamma\nBeta beta\n"));
    QSettings written(settingsFile, QSettings::IniFormat);
    QCOMPARE(written.value("Find/FindToolBar/CaseSensitively").toString(), QString("true"));
    // The searched text goes to the front of the history, and the entries stored before the start
    // follow in their old order.
    QCOMPARE(written.value("Find/FindStrings").toStringList(),
             QStringList({"beta", "needle", "haystack"}));
}

void tst_HiddenPanes::documentSwitcherMadeOnFirstUse()
{
    QStringList files;
    for (const char *name : {"first.txt", "second.txt"}) {
        files << m_root.filePath(name);
        QFile file(files.last());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(name);
    }
    int switchersAfterStart = -1;
    QString before;
    QString after;
    const int exitCode = TestLib::runVortaneWith(
        "tst_hiddenpanes", QStringList({"-settingspath", m_root.filePath("settings-switcher")})
                               + files, [&] {
            TestLib::afterStartUp(0, [&] {
                switchersAfterStart = widgetsOfClass("Core::Internal::OpenEditorsWindow");
                // Gives a null string when there is no document, so the comparison fails without a
                // null pointer being used.
                const auto current = [] {
                    IDocument *document = EditorManager::currentDocument();
                    return document ? document->filePath().fileName() : QString();
                };
                before = current();
                // Without a modifier held the switcher takes the other document at once.
                ActionManager::command("Vortane.GotoPreviousInHistory")->action()->trigger();
                after = current();
                ActionManager::command("Vortane.Exit")->action()->trigger();
            });
            QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(2); });
        });

    QCOMPARE(exitCode, 0);
    QCOMPARE(switchersAfterStart, 0);
    // The files are passed in order and the last one opened is current, so going back in the
    // history must lead to "first.txt".
    QCOMPARE(before, QString("second.txt"));
    QCOMPARE(after, QString("first.txt"));
}

void tst_HiddenPanes::locatorListMadeOnFirstUse()
{
    int listsAfterStart = -1;
    QStringList shown;
    const int exitCode = TestLib::runVortaneWith(
        "tst_hiddenpanes", {"-settingspath", m_root.filePath("settings-locator")}, [&] {
            TestLib::afterStartUp(0, [&] {
                QWidget *field = nullptr;
                for (QWidget *widget : QApplication::allWidgets()) {
                    if (qstrcmp(widget->metaObject()->className(),
                                "Core::Internal::LocatorWidget") == 0) {
                        field = widget;
                    }
                }
                // Leaves without triggering the exit command, so the timer below ends the run with
                // code 2 and the test fails there.
                if (!field)
                    return;
                // Counted before the locate command, which is what makes the list.
                listsAfterStart = field->findChildren<QTreeView *>().size();
                // The delayed start-up enables the field; with nothing typed
                // the list offers the filters' prefixes.
                QTest::qWaitFor([field] { return field->isEnabled(); }, 10000);
                ActionManager::command("Vortane.Locate")->action()->trigger();
                QTreeView *list = nullptr;
                // The list is looked up again on each round because it may not exist yet. A
                // timeout is not reported here: the list is then null or empty, `shown` stays
                // empty and the last check fails.
                QTest::qWaitFor([&] {
                    list = field->findChild<QTreeView *>();
                    return list && list->isVisible() && list->model()->rowCount() > 0;
                }, 10000);
                for (int row = 0; list && row < list->model()->rowCount(); ++row)
                    shown << list->model()->index(row, 0).data().toString();
                // Clearing the entries turns a wrong current row into a failure of the last check,
                // so no separate flag is needed.
                if (list && list->currentIndex().row() != 0)
                    shown.clear();
                ActionManager::command("Vortane.Exit")->action()->trigger();
            });
            QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(2); });
        });

    QCOMPARE(exitCode, 0);
    QCOMPARE(listsAfterStart, 0);
    // Shown with the first entry current.
    QVERIFY2(shown.contains("o"), qPrintable(shown.join(',')));
}

// Makes no application object, as only one may exist at a time and the program runs started by the
// tests need their own.
QTEST_APPLESS_MAIN(tst_HiddenPanes)

#include "tst_hiddenpanes.moc"
