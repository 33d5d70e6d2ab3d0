// The program started on a resource file: its editor shows the tree, the
// properties follow the current item, and Ctrl+Z takes an alias edit back.
// The picture resourceeditorshot.png is saved beside the test.

#include <resourceeditor/resourceeditorw.h>
#include <resourceeditor/qrceditor/qrceditor.h>
#include <resourceeditor/qrceditor/resourcefile.h>
#include <resourceeditor/qrceditor/resourceview.h>

#include <core/editormanager/editormanager.h>
#include <core/icore.h>

#include <testlib/insidevortane.h>

#include "../resourcetest.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

using namespace ResourceEditor::Internal;

class tst_ResourceEditorShot : public QObject
{
    Q_OBJECT

public:
    // The path comes from main(), since the resource file must exist before the program starts on
    // it.
    explicit tst_ResourceEditorShot(const QString &path) : m_path(path) {}

private slots:
    void editor();

private:
    QString m_path;
};

void tst_ResourceEditorShot::editor()
{
    QWidget *window = Core::ICore::mainWindow();
    window->resize(900, 600);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The path was given as a program argument, so the test opens nothing itself.
    auto editor = qobject_cast<ResourceEditorW *>(Core::EditorManager::currentEditor());
    QVERIFY(editor);
    QCOMPARE(editor->document()->filePath().toString(), m_path);
    QrcEditor *widget = editor->resourceEditor();
    ResourceView *view = widget->treeView();
    // In the dump, files are indented below their prefix, with the language or alias in
    // parentheses. missing.png was never written to disk and is still listed.
    QCOMPARE(ResourceTest::dump(*view->model()),
             QStringList({"/icons", "  a.png", "  sub/b.png (b)", "/tr (de)", "  missing.png"}));

    const auto enabled = [widget] {
        QStringList result;
        for (const char *name : {"aliasText", "prefixText", "languageText"}) {
            if (widget->findChild<QLineEdit *>(QLatin1String(name))->isEnabled())
                result << QLatin1String(name);
        }
        return result;
    };
    // The first prefix is current after loading, and a prefix has no alias to edit.
    QCOMPARE(enabled(), QStringList({"prefixText", "languageText"}));
    // Row 1 below the first prefix is sub/b.png, whose alias is "b".
    view->setCurrentIndex(view->model()->index(1, 0, view->model()->index(0, 0)));
    QCOMPARE(enabled(), QStringList({"aliasText"}));

    auto alias = widget->findChild<QLineEdit *>("aliasText");
    alias->setFocus();
    // The key goes in at the end of the text, so "b" becomes "bz".
    QTest::keyClicks(alias, "z");
    QCOMPARE(view->currentAlias(), QString("bz"));
    QVERIFY(editor->document()->isModified());
    // A focused line edit would handle Ctrl+Z with its own undo, so the focus moves to the view
    // first.
    view->setFocus();
    QTRY_VERIFY(view->hasFocus());
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    QTRY_COMPARE(view->currentAlias(), QString("b"));
    QCOMPARE(alias->text(), QString("b"));

    // Leaves time for pending repaints before the window is grabbed.
    QTest::qWait(200);
    const QString shot = QCoreApplication::applicationDirPath() + "/resourceeditorshot.png";
    QVERIFY(window->grab().save(shot));
    qInfo().noquote() << "picture:" << shot;
}

int main(int argc, char **argv)
{
    // Lives until main() returns, so the files last for the whole run.
    QTemporaryDir dir;
    // A failed setup ends with a non-zero exit code before any test runs.
    if (!dir.isValid() || !QDir(dir.path()).mkpath("sub"))
        return 3;
    const QString path = dir.filePath("r.qrc");
    ResourceTest::writeFile(dir.filePath("a.png"), "a");
    ResourceTest::writeFile(dir.filePath("sub/b.png"), "b");
    if (!ResourceTest::writeFile(path, "<RCC><qresource prefix=\"/icons\"><file>a.png</file>"
                                       "<file alias=\"b\">sub/b.png</file></qresource>"
                                       "<qresource prefix=\"/tr\" lang=\"de\">"
                                       "<file>missing.png</file></qresource></RCC>")) {
        return 3;
    }
    tst_ResourceEditorShot test(path);
    return TestLib::runTestsInsideVortane(&test, argc, argv, {path});
}

#include "tst_resourceeditorshot.moc"
