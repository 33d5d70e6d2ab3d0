/*
 * Runs the complete program inside the test and checks that its include hierarchy marks a cycle
 * instead of following it. Two headers that include each other are written to a temporary folder,
 * and the program is started with one of them as an argument. A callback run after start-up waits
 * for the editor's semantic information, triggers the command, expands one entry and records the
 * visible rows and a picture. The results travel out through captured locals and are compared
 * after the program has ended.
 */
#include "startup.h"

#include <testlib/runvortane.h>

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/icore.h>
#include <cppeditor/cppeditorwidget.h>
#include <cppeditor/cppincludehierarchy.h>

#include <QAction>
#include <QFile>
#include <QTreeView>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace Core;

namespace {

bool writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// Walks the model depth first and descends only into expanded rows, so the list matches what the
// view has unfolded. Each level adds two blanks: a child of "Includes" is listed as "  b.h".
QStringList visibleRows(const QTreeView *tree, const QModelIndex &parent = QModelIndex(),
                        const QString &indent = QString())
{
    QStringList rows;
    const QAbstractItemModel *model = tree->model();
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        rows << indent + index.data().toString();
        if (tree->isExpanded(index))
            rows += visibleRows(tree, index, indent + "  ");
    }
    return rows;
}

} // namespace

// Starts the whole program on a header of a pair that include each other and
// opens its include hierarchy from the command.
class tst_IncludeHierarchyShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cyclicIncludes();

private:
    QTemporaryDir m_root;
};

void tst_IncludeHierarchyShot::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
}

void tst_IncludeHierarchyShot::cyclicIncludes()
{
    const QString fileName = m_root.filePath("a.h");
    QVERIFY(writeFile(fileName, "#pragma once\n#include \"b.h\"\nstruct A {};\n"));
    QVERIFY(writeFile(m_root.filePath("b.h"), "#pragma once\n#include \"a.h\"\nstruct B {};\n"));
    const QString shotPath = m_root.filePath("includehierarchy.png");

    bool parsed = false;
    QStringList rows;
    bool saved = false;
    const int exitCode = TestLib::runVortaneWith(
        "tst_includehierarchyshot", {"-settingspath", m_root.filePath("settings"), fileName}, [&] {
            // No check macro is used in this callback: a failing one returns at once, which would
            // skip the exit command below.
            TestLib::afterStartUp(0, [&] {
                IEditor *editor = EditorManager::currentEditor();
                auto widget = qobject_cast<CppEditor::Internal::CppEditorWidget *>(
                    editor ? editor->widget() : nullptr);
                parsed = widget && QTest::qWaitFor([widget] {
                    return widget->isSemanticInfoValidExceptLocalUses();
                }, 30000);
                if (parsed) {
                    ActionManager::command("CppEditor.OpenIncludeHierarchy")->action()->trigger();
                    QWidget *window = ICore::mainWindow();
                    auto tree = window->findChild<CppEditor::Internal::CppIncludeHierarchyTreeView *>();
                    if (tree && QTest::qWaitFor([tree] { return tree->isVisible(); }, 10000)) {
                        // Row 0 at the top is "Includes" and its first child is b.h. Only b.h is
                        // expanded here, so the expected rows also rely on "Includes" being open
                        // already.
                        const QModelIndex includes = tree->model()->index(0, 0);
                        tree->expand(tree->model()->index(0, 0, includes));
                        // What shows then is what the test compares.
                        (void)QTest::qWaitFor([tree, includes] {
                            return tree->model()->rowCount(tree->model()->index(0, 0, includes))
                                    > 0;
                        }, 10000);
                        QCoreApplication::processEvents();
                        rows = visibleRows(tree);
                        saved = window->grab().save(shotPath);
                    }
                }
                // This runs whether or not parsing succeeded, so the program also ends when there
                // is nothing to record.
                EditorManager::closeAllEditors(false);
                ActionManager::command("Vortane.Exit")->action()->trigger();
            });
            // The waits above add up to at most 50 seconds, so 90 seconds is reached only when
            // something hangs. Exit code 2 then fails the comparison with 0.
            QTimer::singleShot(90000, qApp, [] { QCoreApplication::exit(2); });
        });

    qInfo().noquote() << "Include hierarchy picture:" << shotPath;
    qInfo().noquote() << "rows:" << rows.join(" | ");
    QCOMPARE(exitCode, 0);
    QVERIFY(parsed);
    QVERIFY(saved);
    QCOMPARE(rows.value(0), QString("Includes"));
    QCOMPARE(rows.value(1), QString("  b.h"));
    QCOMPARE(rows.value(2), QString("    a.h (cyclic)"));
}

QTEST_APPLESS_MAIN(tst_IncludeHierarchyShot)

#include "tst_includehierarchyshot.moc"
