// The documents of a closing editor's private snapshot: freed once the event
// loop runs again, unless a quit went ahead in between (then the process
// takes them back at its end).

#include <cppeditor/cppeditordocument.h>

#include <cpptools/baseeditordocumentprocessor.h>
#include <cpptools/cppmodelmanager.h>

#include <core/progressmanager/progressmanager_p.h>
#include <projectexplorer/sessionmanager.h>

#include <testlib/assistenvironment.h>

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using CppEditor::Internal::CppEditorDocument;
using CppTools::CppModelManager;

// One editor close runs twice, without and with the notice of a quit; a weak pointer to the
// header's document tells whether it was freed.
class tst_ClosingEditorSnapshot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Last: a quit cannot be taken back in this process.
    void closedEditorDocuments_data();
    void closedEditorDocuments();

private:
    QString write(const QString &name, const QByteArray &contents);

    TestLib::AssistEnvironment m_environment;
    std::unique_ptr<Core::Internal::ProgressManagerPrivate> m_progressManager;
    std::unique_ptr<ProjectExplorer::SessionManager> m_session;
    QTemporaryDir m_dir;
};

void tst_ClosingEditorSnapshot::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    QVERIFY(m_environment.setUp());
    m_progressManager.reset(new Core::Internal::ProgressManagerPrivate);
    m_session.reset(new ProjectExplorer::SessionManager(nullptr));
}

void tst_ClosingEditorSnapshot::cleanupTestCase()
{
    // The session goes before the environment, the reverse of the order in which initTestCase made
    // them. The progress manager is left to the test object's destructor.
    m_session.reset();
    m_environment.tearDown();
}

QString tst_ClosingEditorSnapshot::write(const QString &name, const QByteArray &contents)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    // A short write counts as a failure too. The empty path it returns is what the caller checks
    // for.
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        return QString();
    return path;
}

void tst_ClosingEditorSnapshot::closedEditorDocuments_data()
{
    QTest::addColumn<bool>("quitGoesAhead");
    QTest::addColumn<bool>("kept");

    // The plain close has to run first: once the quit row has run, the process stays in that
    // state.
    QTest::newRow("editor-closed") << false << false;
    QTest::newRow("closed-by-a-quit") << true << true;
}

void tst_ClosingEditorSnapshot::closedEditorDocuments()
{
    QFETCH(bool, quitGoesAhead);
    QFETCH(bool, kept);

    const QString tag = QTest::currentDataTag();
    // The hyphen of the tag is replaced because it cannot stand in an identifier: "editor-closed"
    // gives the struct Onlyeditor_closed, while the file keeps the hyphen in its name.
    const QString header = write(tag + ".h", "struct Only" + tag.toLatin1().replace('-', '_')
                                                     + " { int member; };\n");
    const QString source = write(tag + ".cpp", "#include \"" + tag.toLatin1() + ".h\"\n"
                                                    "int main() { return 0; }\n");
    QVERIFY(!header.isEmpty() && !source.isEmpty());

    auto document = std::make_unique<CppEditorDocument>();
    QString error;
    QCOMPARE(document->open(&error, source, source), Core::IDocument::OpenResult::Opened);
    CppTools::BaseEditorDocumentProcessor *processor = document->processor();
    QVERIFY(processor);
    // The snapshot fills in while the event loop runs, so the header's document is polled for, up
    // to 30 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(processor->snapshot().document(header), 30000);
    // From here on only the editor's snapshot holds the header's document.
    CppModelManager::instance()->removeFilesFromSnapshot({header, source});
    // A weak pointer observes the document without keeping it alive; a strong one here would make
    // the later isNull() check fail.
    QWeakPointer<CPlusPlus::Document> headerDocument = processor->snapshot().document(header);

    // The quit closes the editors first, then says that it goes ahead.
    document.reset();
    // The notice has to come before the event loop runs again, since that is when the documents of
    // a plain close are freed.
    if (quitGoesAhead)
        QMetaObject::invokeMethod(CppModelManager::instance(), "onCoreAboutToClose");
    // No events were handled since the reset, so the document must still exist in both rows.
    QVERIFY(!headerDocument.isNull());

    if (kept) {
        // Absence of a release can only be shown by giving it a chance: the event loop runs for 50
        // ms, and the document must outlive that.
        QTest::qWait(50);
        QVERIFY(!headerDocument.isNull());
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(headerDocument.isNull(), 30000);
    }
}

QTEST_MAIN(tst_ClosingEditorSnapshot)

#include "tst_closingeditorsnapshot.moc"
