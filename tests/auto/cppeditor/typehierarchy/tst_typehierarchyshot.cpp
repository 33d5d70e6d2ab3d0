/*
 * Runs the complete program in the test process, triggers the type hierarchy command on a
 * diamond-shaped class and saves a picture of the main window. The work happens in a callback
 * inside the program's event loop, which fills a Look and then asks the program to exit. The
 * checks run on that Look only after the program has returned its exit code. A timer ends the
 * program with another code if this takes too long.
 */
#include "startup.h"

#include <cppeditor/cppeditorwidget.h>
#include <cppeditor/cpptypehierarchy.h>

#include <testlib/runvortane.h>

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/icore.h>
#include <texteditor/texteditorlinklabel.h>

#include <QAction>
#include <QFile>
#include <QStackedLayout>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

using namespace Core;
using CppEditor::Internal::CppEditorWidget;
using CppEditor::Internal::CppTypeHierarchyWidget;

namespace {

// Rounded names Round before Cornered, yet the test expects Cornered first, so the rows are
// compared in sorted order and not in source order.
const char diamond[] =
    "struct Shape {};\n"
    "struct Round : Shape {};\n"
    "struct Cornered : Shape {};\n"
    "struct Rounded : Round, Cornered {};\n"
    "struct Pill : Rounded {};\n";

// Carries the findings out of the running program. A non-empty failure means the look ended early
// and the later fields keep their defaults; an empty shot means that no picture was saved.
struct Look
{
    QString failure;
    QString label;
    QStringList rows;
    bool shown = false;
    QString shot;
};

void collectRows(const QAbstractItemModel *model, const QModelIndex &parent, int depth,
                 QStringList *rows)
{
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        *rows << QString(depth * 2, ' ') + index.data().toString();
        collectRows(model, index, depth + 1, rows);
    }
}

// The command as the user gives it, with the cursor on the diamond's tip.
Look lookAtTypeHierarchy(const QString &shotPath)
{
    Look look;
    IEditor *editor = EditorManager::currentEditor();
    auto widget = editor ? qobject_cast<CppEditorWidget *>(editor->widget()) : nullptr;
    if (!widget) {
        look.failure = "no C++ editor is current";
        return look;
    }
    // Waiting this way keeps handling events, which the program needs in order to finish parsing
    // while this function is still on the stack.
    if (!QTest::qWaitFor([widget] { return widget->isSemanticInfoValidExceptLocalUses(); },
                         30000)) {
        look.failure = "no semantic info";
        return look;
    }
    QTextCursor cursor = widget->textCursor();
    // The colon in the marker skips nothing but the other uses: "Rounded :" occurs only in the
    // class's own definition, not in Pill's base list. Adding 2 puts the cursor inside the name.
    cursor.setPosition(widget->document()->toPlainText().indexOf("Rounded :") + 2);
    widget->setTextCursor(cursor);

    Command *command = ActionManager::command("CppEditor.OpenTypeHierarchy");
    if (!command) {
        look.failure = "no type hierarchy command";
        return look;
    }
    CppTypeHierarchyWidget *view = nullptr;
    // The code model may still be indexing the file when the editor is ready.
    const bool computed = QTest::qWaitFor([&] {
        command->action()->trigger();
        view = ICore::mainWindow()->findChild<CppTypeHierarchyWidget *>();
        auto stack = view ? view->findChild<QStackedLayout *>() : nullptr;
        return stack && stack->currentIndex() == 0;
    }, 30000);
    if (!computed) {
        look.failure = "no hierarchy computed";
        return look;
    }
    // The pane shows a new view from a queued call.
    look.shown = QTest::qWaitFor([view] { return view->isVisible(); }, 5000);
    look.label = view->findChild<TextEditor::TextEditorLinkLabel *>()->text();
    collectRows(view->findChild<QTreeView *>()->model(), {}, 0, &look.rows);
    look.shot = ICore::mainWindow()->grab().save(shotPath) ? shotPath : QString();
    return look;
}

} // namespace

// Starts the whole program in this process on a C++ file and opens the type
// hierarchy of a class in the side bar.
class tst_TypeHierarchyShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void commandShowsDiamond();

private:
    QTemporaryDir m_root;
};

void tst_TypeHierarchyShot::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
}

void tst_TypeHierarchyShot::commandShowsDiamond()
{
    const QString fileName = m_root.filePath("shapes.cpp");
    {
        // The inner scope closes the file, which writes out its buffer, before the program opens
        // it.
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(diamond);
    }
    Look look;
    // The callbacks hold look by reference, which is fine because this call returns only after the
    // program has ended. Failures are stored and not asserted there, as a QVERIFY would leave just
    // the callback and the exit below it would not be reached.
    const int exitCode = TestLib::runVortaneWith(
        "tst_typehierarchyshot", {"-settingspath", m_root.filePath("settings"), fileName}, [&] {
            TestLib::afterStartUp(200, [&] {
                look = lookAtTypeHierarchy(m_root.filePath("typehierarchy.png"));
                EditorManager::closeAllEditors(false);
                ActionManager::command("Vortane.Exit")->action()->trigger();
            });
            // The waits in lookAtTypeHierarchy() add up to 65 seconds at most, so this fires only
            // when something hangs. Code 2 then fails the comparison with 0.
            QTimer::singleShot(120000, qApp, [] { QCoreApplication::exit(2); });
        });

    qInfo().noquote() << "type hierarchy picture:" << look.shot;
    QCOMPARE(exitCode, 0);
    QVERIFY2(look.failure.isEmpty(), qPrintable(look.failure));
    QVERIFY(look.shown);
    QVERIFY(!look.shot.isEmpty());
    QCOMPARE(look.label, QString("Rounded"));
    QCOMPARE(look.rows, QStringList({"Bases",
                                     "  Cornered",
                                     "    Shape",
                                     "  Round",
                                     "    Shape",
                                     "Derived",
                                     "  Pill"}));
}

// Makes no application object, since the program run by the test brings its own and Qt allows only
// one at a time.
QTEST_APPLESS_MAIN(tst_TypeHierarchyShot)

#include "tst_typehierarchyshot.moc"
