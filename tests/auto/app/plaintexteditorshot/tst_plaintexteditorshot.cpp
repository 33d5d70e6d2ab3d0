#include "startup.h"

#include <testlib/runvortane.h>

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/editormanager.h>
#include <core/icore.h>
#include <core/imode.h>
#include <core/modemanager.h>

#include <texteditor/basetexteditor.h>
#include <texteditor/textdocument.h>
#include <texteditor/texteditorwidget.h>

#include <QAction>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace Core;

// Starts the whole program in this process on a text file and looks at the
// editor it opens.
class tst_PlainTextEditorShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void textFileOpensInPlainTextEditor();

private:
    QTemporaryDir m_root;
};

void tst_PlainTextEditorShot::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
}

struct EditorLook
{
    QString mode;
    bool isTextEditor = false;
    QString editorId;
    QString filePath;
    QString mimeType;
    QString text;
    bool shownInMainWindow = false;
};

void tst_PlainTextEditorShot::textFileOpensInPlainTextEditor()
{
    const QString settingsPath = m_root.filePath("settings");
    const QString shotPath = m_root.filePath("notes.png");
    const QString notes = m_root.filePath("notes.txt");
    const QByteArray contents = "Shopping\n\tmilk\n\tbread\n";
    {
        QFile file(notes);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    EditorLook look;

    const int exitCode = TestLib::runVortaneWith(
        "tst_plaintexteditorshot", {"-settingspath", settingsPath, notes}, [&] {
            QObject::connect(ICore::instance(), &ICore::coreOpened, qApp, [&] {
                QTimer::singleShot(200, qApp, [&] {
                    IMode *mode = ModeManager::currentMode();
                    look.mode = mode ? mode->id().toString() : QString();
                    auto editor = qobject_cast<TextEditor::BaseTextEditor *>(
                                EditorManager::currentEditor());
                    look.isTextEditor = editor;
                    if (editor) {
                        TextEditor::TextDocument *document = editor->document();
                        look.editorId = document->id().toString();
                        look.filePath = document->filePath().toString();
                        look.mimeType = document->mimeType();
                        TextEditor::TextEditorWidget *widget = editor->editorWidget();
                        look.text = widget->toPlainText();
                        look.shownInMainWindow = widget->isVisible()
                                && widget->window() == ICore::mainWindow();
                    }
                    ICore::mainWindow()->grab().save(shotPath);
                    ActionManager::command("Vortane.Exit")->action()->trigger();
                });
            });
            QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(2); });
        });

    qInfo().noquote() << "Editor picture:" << shotPath;
    QCOMPARE(exitCode, 0);
    QCOMPARE(look.mode, QString("Edit"));
    QVERIFY(look.isTextEditor);
    QCOMPARE(look.editorId, QString("Core.PlainTextEditor"));
    QCOMPARE(look.filePath, notes);
    QCOMPARE(look.mimeType, QString("text/plain"));
    QCOMPARE(look.text, QString::fromUtf8(contents));
    QVERIFY(look.shownInMainWindow);
}

QTEST_APPLESS_MAIN(tst_PlainTextEditorShot)

#include "tst_plaintexteditorshot.moc"
