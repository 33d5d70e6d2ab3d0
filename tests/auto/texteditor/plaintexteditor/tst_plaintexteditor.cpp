#include <texteditor/basetexteditor.h>
#include <texteditor/plaintexteditorfactory.h>
#include <texteditor/textdocument.h>

#include <testlib/fakeeditorenvironment.h>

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
    QCOMPARE(textEditor->document()->mimeType(), QString("text/plain"));

    QString error;
    QCOMPARE(textEditor->textDocument()->open(&error, path, path),
             Core::IDocument::OpenResult::Opened);
    QCOMPARE(textEditor->document()->mimeType(), mimeType);

    std::unique_ptr<Core::IEditor> split(editor->duplicate());
    QVERIFY(split);
    QCOMPARE(split->document(), editor->document());
    QCOMPARE(editor->document()->mimeType(), mimeType);
}

QTEST_MAIN(tst_PlainTextEditor)

#include "tst_plaintexteditor.moc"
