/*
 * Checks what the plain text editor factory yields: the MIME type a document carries before and
 * after a file is opened in it, and the optional editor commands enabled in its context.
 * initTestCase sets up the fake environment, with its temporary folder, that both tests run in.
 * Each test builds its own factory as a local.
 */
#include <texteditor/basetexteditor.h>
#include <texteditor/plaintexteditorfactory.h>
#include <texteditor/textdocument.h>

#include <testlib/fakeeditorenvironment.h>

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <utils/proxyaction.h>

#include <QtTest>

#include <memory>

using namespace TextEditor;

class tst_PlainTextEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void fileKeepsItsMimeType_data();
    void fileKeepsItsMimeType();
    void optionalCommands();

private:
    TestLib::FakeEditorEnvironment m_env;
};

void tst_PlainTextEditor::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_env.setUp("text/x-plainfake", "*.plainfake"));
}

void tst_PlainTextEditor::cleanupTestCase()
{
    m_env.tearDown();
}

void tst_PlainTextEditor::fileKeepsItsMimeType_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("mimeType");

    QTest::newRow("css") << "style.css" << "text/css";
    QTest::newRow("plain") << "notes.txt" << "text/plain";
}

// A new editor marks its document as plain text; a file opened in it keeps
// its own type, also when the editor is split.
void tst_PlainTextEditor::fileKeepsItsMimeType()
{
    QFETCH(QString, fileName);
    QFETCH(QString, mimeType);

    const QString path = m_env.dir.filePath(fileName);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("a { }\n");
    file.close();

    PlainTextEditorFactory factory;
    std::unique_ptr<Core::IEditor> editor(factory.createEditor());
    auto textEditor = qobject_cast<BaseTextEditor *>(editor.get());
    QVERIFY(textEditor);
    // The type is plain text before any file is opened, so in the css row the later comparison
    // with text/css shows that opening replaced it.
    QCOMPARE(textEditor->document()->mimeType(), QString("text/plain"));

    QString error;
    QCOMPARE(textEditor->textDocument()->open(&error, path, path),
             Core::IDocument::OpenResult::Opened);
    QCOMPARE(textEditor->document()->mimeType(), mimeType);

    // The duplicate shares the document instead of copying it, so attaching a second editor must
    // not reset the type.
    std::unique_ptr<Core::IEditor> split(editor->duplicate());
    QVERIFY(split);
    QCOMPARE(split->document(), editor->document());
    QCOMPARE(editor->document()->mimeType(), mimeType);
}

// Auto-indent, comment and fold-all are on; the symbol and file commands off.
void tst_PlainTextEditor::optionalCommands()
{
    PlainTextEditorFactory factory;
    Core::ActionManager::setContext(Core::Context("Core.PlainTextEditor"));
    // An unregistered id, an action that is no ProxyAction and a proxy with nothing behind it in
    // the current context all count as not enabled; isEnabled() decides only once all of these
    // exist.
    const auto enabled = [](const char *id) {
        Core::Command *command = Core::ActionManager::command(id);
        auto proxy = command ? qobject_cast<Utils::ProxyAction *>(command->action()) : nullptr;
        return proxy && proxy->action() && proxy->action()->isEnabled();
    };
    QVERIFY(enabled("TextEditor.AutoIndentSelection"));
    QVERIFY(enabled("TextEditor.UnCommentSelection"));
    QVERIFY(enabled("TextEditor.UnFoldAll"));
    QVERIFY(!enabled("TextEditor.FollowSymbolUnderCursor"));
    QVERIFY(!enabled("TextEditor.JumpToFileUnderCursor"));
}

QTEST_MAIN(tst_PlainTextEditor)

#include "tst_plaintexteditor.moc"
