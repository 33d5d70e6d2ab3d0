/*
 * Opens a small text file in the whole program, types a prefix, asks for a completion and records
 * the popup, then compares which commands are enabled before and after the editor turns read-only.
 * The steps run in one function after start-up and write into a local Look; the checks follow when
 * the program has exited. The provider is also a local of the test, so it is taken off the
 * document before the program shuts down.
 */
#include "startup.h"

#include <testlib/assistenvironment.h>
#include <testlib/runvortane.h>

#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/editormanager.h>
#include <core/icore.h>

#include <texteditor/basetexteditor.h>
#include <texteditor/codeassist/genericproposalwidget.h>
#include <texteditor/textdocument.h>
#include <texteditor/texteditorwidget.h>

#include <QAbstractItemView>
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace Core;

// Starts the whole program in this process on a text file, asks for a
// completion with a provider of a few words and grabs the popup; reads the
// Advanced menu of Edit for a writable and a read-only editor.
class tst_CompletionPopupShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void popupAndAdvancedMenu();

private:
    // Holds the settings, the runtime folder, the notes file and the picture, and is removed
    // together with the test object.
    QTemporaryDir m_root;
};

void tst_CompletionPopupShot::initTestCase()
{
    // Keeps the run away from the user's own standard locations, and so has to come before the
    // program starts.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
}

struct Look
{
    // The flags start as false, so a step that is never reached fails its check.
    bool isTextEditor = false;
    bool popupShown = false;
    QSize popupSize;
    QStringList shownItems;
    bool popupSaved = false;
    QStringList advancedWithShortcut;
    QStringList enabledWritable;
    QStringList enabledReadOnly;
};

// The commands of the Advanced menu checked: modifying ones and one that is not.
static const char *const checkedIds[] = {
    "TextEditor.AutoIndentSelection", "TextEditor.UnCommentSelection",
    "TextEditor.UppercaseSelection", "TextEditor.CopyLine",
};

static QStringList enabledCommands()
{
    // The result keeps the order of checkedIds, which the comparisons below rely on. A command
    // that is not registered is left out just like a disabled one.
    QStringList enabled;
    for (const char *id : checkedIds) {
        Command *command = ActionManager::command(id);
        if (command && command->action()->isEnabled())
            enabled.append(QLatin1String(id));
    }
    return enabled;
}

void tst_CompletionPopupShot::popupAndAdvancedMenu()
{
    const QString settingsPath = m_root.filePath("settings");
    const QString shotPath = m_root.filePath("popup.png");
    const QString notes = m_root.filePath("notes.txt");
    {
        // The inner scope closes the file and so flushes it before the program opens it.
        QFile file(notes);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Shopping\n");
    }
    // Three of the five words start with the typed "getA"; "gather" and "global" do not, so they
    // show whether the list is filtered.
    TestLib::WordsProvider provider;
    provider.entries = QStringList{"getActionController", "getAddress", "getArea", "gather",
                                   "global"};
    Look look;

    const int exitCode = TestLib::runVortaneWith(
        "tst_completionpopupshot", {"-settingspath", settingsPath, notes}, [&] {
            TestLib::afterStartUp(200, [&] {
                auto editor = qobject_cast<TextEditor::BaseTextEditor *>(
                            EditorManager::currentEditor());
                // The pointer turns into a flag: false when there is no current editor or it is of
                // another kind.
                look.isTextEditor = editor;
                if (editor) {
                    TextEditor::TextEditorWidget *widget = editor->editorWidget();
                    editor->document()->setCompletionAssistProvider(&provider);
                    widget->setFocus();
                    QTextCursor cursor(widget->document());
                    // The text ends with a line break, so the end is an empty second line and
                    // "getA" stands there with nothing before it.
                    cursor.movePosition(QTextCursor::End);
                    widget->setTextCursor(cursor);
                    QTest::keyClicks(widget, "getA");
                    widget->invokeAssist(TextEditor::Completion);
                    QWidget *popup = nullptr;
                    // The popup may appear some time after the request. The loop looks up to 50
                    // times, 20 ms apart, so it waits about a second at most, and qWait keeps
                    // events running meanwhile.
                    for (int i = 0; i < 50 && !popup; ++i) {
                        QTest::qWait(20);
                        popup = TestLib::shownPopup<TextEditor::GenericProposalWidget>();
                    }
                    look.popupShown = popup;
                    if (popup) {
                        // Size, rows and picture are all taken while the popup is open, before
                        // Escape is sent.
                        look.popupSize = popup->size();
                        if (auto view = popup->findChild<QAbstractItemView *>()) {
                            for (int row = 0; row < view->model()->rowCount(); ++row)
                                look.shownItems.append(
                                            view->model()->index(row, 0).data().toString());
                        }
                        look.popupSaved = popup->grab().save(shotPath);
                    }
                    QTest::keyClick(widget, Qt::Key_Escape);

                    ActionContainer *advanced
                            = ActionManager::actionContainer("Vortane.Menu.Edit.Advanced");
                    if (advanced && advanced->menu()) {
                        for (QAction *action : advanced->menu()->actions()) {
                            // Separators carry no command, and only entries with a shortcut count
                            // towards the minimum of ten checked below.
                            if (!action->isSeparator() && !action->shortcut().isEmpty())
                                look.advancedWithShortcut.append(action->text());
                        }
                    }
                    look.enabledWritable = enabledCommands();
                    // Nothing but the read-only state changes between the two readings, so a
                    // difference in the lists comes from it. Of the four commands only CopyLine
                    // leaves the text alone and should stay enabled.
                    widget->setReadOnly(true);
                    look.enabledReadOnly = enabledCommands();
                    // The provider lives on the test's stack, so the document must not keep a
                    // pointer to it.
                    editor->document()->setCompletionAssistProvider(nullptr);
                }
                // The typing would otherwise ask to be saved on exit.
                EditorManager::closeAllEditors(false);
                // Leaves through the program's own Exit command, so the normal way out is covered
                // too.
                ActionManager::command("Vortane.Exit")->action()->trigger();
            });
            // Ends a stuck run after 30 seconds with a code other than the expected 0.
            QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(2); });
        });

    qInfo().noquote() << "Popup picture:" << shotPath;
    QCOMPARE(exitCode, 0);
    QVERIFY(look.isTextEditor);
    QVERIFY(look.popupShown);
    // A popup can be found and still have no area; isEmpty is true when either side is zero or
    // less.
    QVERIFY(!look.popupSize.isEmpty());
    QVERIFY(look.popupSaved);
    // Compares order as well as content, so the rows must come in the order the words were given.
    QCOMPARE(look.shownItems, QStringList({"getActionController", "getAddress", "getArea"}));
    QVERIFY2(look.advancedWithShortcut.size() >= 10,
             qPrintable(look.advancedWithShortcut.join(", ")));
    QCOMPARE(look.enabledWritable, QStringList({"TextEditor.AutoIndentSelection",
                                                "TextEditor.UnCommentSelection",
                                                "TextEditor.UppercaseSelection",
                                                "TextEditor.CopyLine"}));
    QCOMPARE(look.enabledReadOnly, QStringList({"TextEditor.CopyLine"}));
}

// The application object comes from the started program, not from this main.
QTEST_APPLESS_MAIN(tst_CompletionPopupShot)

#include "tst_completionpopupshot.moc"
