/*
 * Runs the whole program inside the test process and works through a project file in the Tarn
 * editor: outline, marks, a Ctrl+click and a search for usages. lookAtEditor() does the steps
 * while the program's event loop runs and only notes what it sees in a Look. marksLinksUsages()
 * compares those notes after the program has ended, so a failed check can't leave the program
 * running.
 */
#include <auto/tarnprojectmanager/tarnprojecttest.h>
#include <tarnprojectmanager/tarneditor.h>
#include <testlib/panesearch.h>
#include <testlib/requiretool.h>
#include <testlib/runvortane.h>
#include <testlib/useractions.h>

#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/icore.h>
#include <projectexplorer/sessionmanager.h>
#include <utils/itemviews.h>

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>
#include <QtTest>

using namespace ProjectExplorer;
using namespace TarnProjectManager;

namespace {

// An early return fills in failure and leaves the later fields at their defaults, so they mean
// something only while failure is empty.
struct Look
{
    QString failure;
    QString title;
    QStringList outline;
    QStringList marked;
    QString comboText;
    QString afterClick;
    // Stays at -1 if the search was never reached, which differs from a search with 0 hits.
    int usages = -1;
    QStringList shots;
};

// Gives the path of the saved picture, or an empty string if saving failed; the last check of the
// test looks for such an empty entry. The wait keeps events running so that pending repaints get
// into the picture.
QString shoot(const QString &folder, const QString &name)
{
    const QString path = folder + '/' + name + ".png";
    QTest::qWait(300);
    return Core::ICore::mainWindow()->grab().save(path) ? path : QString();
}

// Null both without an editor and with an editor of another kind. The wait after the Ctrl+click
// relies on this to notice that the project file is no longer in front.
EditorWidget *currentTarnWidget()
{
    Core::IEditor *editor = Core::EditorManager::currentEditor();
    return editor ? qobject_cast<EditorWidget *>(editor->widget()) : nullptr;
}

// Ctrl is held in every event. The buttons argument is the state after the event, so it is the
// left button for a press and none for a release. sendEvent() returns once the event is handled,
// which keeps a sequence of calls in order.
void sendMouse(QWidget *viewport, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, viewport->mapToGlobal(pos), Qt::LeftButton, buttons,
                      Qt::ControlModifier);
    QApplication::sendEvent(viewport, &event);
}

// As a user does it: loads the project, opens its project file, puts the
// cursor on a submodule's use, Ctrl+clicks a source and asks for usages.
Look lookAtEditor(const QString &root, const QString &shots)
{
    Look look;
    if (!TarnProjectTest::defaultKitWithGcc()) {
        look.failure = "no default kit";
        return look;
    }
    TestLib::loadProjectThroughDialog(root + "/TARN");
    auto project = qobject_cast<TarnProjectManager::Internal::TarnProject *>(SessionManager::startupProject());
    if (!project) {
        look.failure = "the project did not open";
        return look;
    }
    Core::ICore::mainWindow()->resize(1200, 850);
    // Parsing goes on in the background, so events are processed until it is done, for 20 seconds
    // at most.
    if (!QTest::qWaitFor([project] { return project->hasRootModule() && !project->isParsing(); },
                         20000)) {
        look.failure = "the project was not parsed";
        return look;
    }
    Core::EditorManager::openEditor(root + "/TARN");
    EditorWidget *widget = currentTarnWidget();
    if (!widget) {
        look.failure = "TARN did not open in the Tarn editor";
        return look;
    }
    look.title = Core::EditorManager::currentDocument()->displayName();
    for (int row = 0; row < widget->outlineCombo()->count(); ++row)
        look.outline << widget->outlineCombo()->itemText(row);

    QTextDocument *doc = widget->document();
    QTextCursor cursor(doc);
    // One past the match puts the cursor between the "c" and the "o", inside the name instead of
    // at its edge.
    cursor.setPosition(doc->toPlainText().indexOf("core.stat") + 1);
    widget->setTextCursor(cursor);
    look.comboText = widget->outlineCombo()->currentText();
    for (const QTextEdit::ExtraSelection &mark :
         widget->extraSelections(TextEditor::TextEditorWidget::CodeSemanticsSelection)) {
        // Block numbers count from 0 and the notes from 1: a mark in block 5 is noted as "6:core".
        look.marked << QString::number(mark.cursor.blockNumber() + 1) + ':'
                           + mark.cursor.selectedText();
    }
    look.shots << shoot(shots, "marks");

    // Ctrl+click on the source's name.
    QTextCursor onPath(doc);
    // Skips "./" and one letter, which lands inside the file name. cursorRect() answers in
    // viewport coordinates, the ones sendMouse() expects.
    onPath.setPosition(doc->toPlainText().indexOf("./one.cpp") + 3);
    const QPoint at = widget->cursorRect(onPath).center();
    QWidget *viewport = widget->viewport();
    sendMouse(viewport, QEvent::MouseMove, at, Qt::NoButton);
    sendMouse(viewport, QEvent::MouseButtonPress, at, Qt::LeftButton);
    sendMouse(viewport, QEvent::MouseButtonRelease, at, Qt::NoButton);
    // The result isn't needed: if the source never opens, the current document is still TARN and
    // the comparison of afterClick fails.
    QTest::qWaitFor([] { return !currentTarnWidget(); }, 5000);
    if (Core::IDocument *document = Core::EditorManager::currentDocument())
        look.afterClick = document->filePath().toString();

    Core::EditorManager::openEditor(root + "/TARN");
    widget = currentTarnWidget();
    if (!widget) {
        look.failure = "TARN did not come back";
        return look;
    }
    widget->setTextCursor(cursor);
    if (!TestLib::pressShortcutOf("Tarn.FindUsages", "Ctrl+Shift+U")) {
        look.failure = "Ctrl+Shift+U is not Find Usages";
        return look;
    }
    // The condition also stores the count, so the last number seen is kept even when the wait runs
    // out.
    QTest::qWaitFor([&look] { return (look.usages = TestLib::shownHits()) > 0; }, 5000);
    look.shots << shoot(shots, "usages");
    return look;
}

} // namespace

// What a user sees of a project file in the Tarn editor.
class tst_TarnEditorShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void marksLinksUsages();

private:
    // Holds the runtime folder, settings, project and pictures, and is deleted along with the test
    // object.
    QTemporaryDir m_root;
};

void tst_TarnEditorShot::initTestCase()
{
    // Has to come before the program asks for any standard path, so that it gets the test
    // locations and not the user's own.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
}

void tst_TarnEditorShot::marksLinksUsages()
{
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    // In a folder named net, as the title shows it.
    const QString root = QFileInfo(m_root.path()).canonicalFilePath() + "/net";
    QVERIFY(TarnProjectTest::writeFullProject(root));

    Look look;
    // The lambdas use look and root by reference; both live in this function, which waits here for
    // the exit code.
    const int exitCode = TestLib::runVortaneWith(
        "tst_tarneditorshot", {"-settingspath", m_root.filePath("settings")}, [&] {
            TestLib::afterStartUp(0, [&] {
                look = lookAtEditor(root, m_root.path());
                QCoreApplication::exit(0);
            });
            // Ends a stuck run with code 2 after 280 seconds, just under the five minutes Qt Test
            // allows a function by default.
            QTimer::singleShot(280000, qApp, [] { QCoreApplication::exit(2); });
        });
    // Printed before the comparisons, because the first one that fails leaves the function.
    for (const QString &shot : qAsConst(look.shots))
        qInfo().noquote() << "picture:" << shot;
    QCOMPARE(exitCode, 0);
    QVERIFY2(look.failure.isEmpty(), qPrintable(look.failure));

    QCOMPARE(look.title, QString("net/TARN"));
    QCOMPARE(look.outline, (QStringList{"<Select Symbol>", "core", "dyn", "one", "two"}));
    QCOMPARE(look.comboText, QString("core"));
    QCOMPARE(look.marked, (QStringList{"1:core", "6:core", "11:core"}));
    QCOMPARE(look.afterClick, root + "/one.cpp");
    QCOMPARE(look.usages, 3);
    QVERIFY(!look.shots.contains(QString()));
}

QTEST_APPLESS_MAIN(tst_TarnEditorShot)

#include "tst_tarneditorshot.moc"
