/*
 * Checks the model manager's registry of open editors and what depends on it: the working copy
 * built from unsaved text, the collection that follows closed editors, the reparse of an editor
 * that was hidden, and the rewriting of include directives after a rename. All tests share one
 * manager, fetched in initTestCase() once the fake environment is up. Handles enter and leave the
 * registry with their lifetime or by explicit calls, and cleanup() fails if one is left behind.
 * Reactions to the editor and document managers are provoked by emitting those managers' signals
 * by hand.
 */
#include <cpptools/baseeditordocumentprocessor.h>
#include <cpptools/cppmodelmanager.h>

#include <testlib/cppdocument.h>
#include <testlib/fakecppeditorhandle.h>
#include <testlib/fakeeditorenvironment.h>

#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <vector>

using namespace CppTools;

namespace {

using FakeHandle = TestLib::FakeCppEditorHandle;

// Registered for as long as it lives, as the editor's document is.
class RegisteredHandle : public FakeHandle
{
public:
    explicit RegisteredHandle(const QString &filePath) : FakeHandle(filePath)
    {
        // The base class is complete here, so the path can be read, but a derived class is not.
        // While HandleWithProcessor registers, a call to processor() does not reach its override
        // yet.
        CppModelManager::instance()->registerCppEditorDocument(this);
    }
    // Removal goes by path, not by pointer, so two of these handles for one path must not be alive
    // together.
    ~RegisteredHandle() override { CppModelManager::instance()->unregisterCppEditorDocument(filePath()); }
};

// Counts the reparses the manager asks for.
using CountingProcessor = TestLib::CountingEditorDocumentProcessor;

class HandleWithProcessor : public RegisteredHandle
{
public:
    using RegisteredHandle::RegisteredHandle;
    // The interface hands out a writable pointer from a const method, which is why m_processor has
    // to be mutable.
    BaseEditorDocumentProcessor *processor() const override { return &m_processor; }
    mutable CountingProcessor m_processor;
};

QByteArray readFile(const QString &path)
{
    // A file that cannot be opened gives the same empty result as an empty file, so compare with
    // non-empty text.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &contents)
{
    // QFile does not create folders, and rows such as "inc/a.h" name one that a new temporary
    // folder lacks.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A short write counts as a failure too, because the number of bytes written must equal the
    // size asked for.
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

} // namespace

class tst_WorkingCopy : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void configurationOnly();
    void unsavedTextWins();
    void registryMisuse_data();
    void registryMisuse();
    void collectsEveryFifthClose();
    void hiddenEditorReparsesWhenShown();
    void renameIncludes_data();
    void renameIncludes();

private:
    TestLib::FakeEditorEnvironment m_environment;
    CppModelManager *m_manager = nullptr;
};

void tst_WorkingCopy::initTestCase()
{
    QVERIFY(m_environment.setUp("text/x-fake", "*.fake"));
    // Reached only if the environment came up, since QVERIFY leaves the function on failure.
    m_manager = CppModelManager::instance();
}

void tst_WorkingCopy::cleanupTestCase()
{
    m_environment.tearDown();
}

void tst_WorkingCopy::cleanup()
{
    // Runs after the test function has returned, so handles that were its locals are already gone.
    QVERIFY(m_manager->cppEditorDocuments().isEmpty());
    // Also drops a collection the last close scheduled.
    QMetaObject::invokeMethod(m_manager, "onAboutToLoadSession");
}

void tst_WorkingCopy::configurationOnly()
{
    const WorkingCopy workingCopy = m_manager->workingCopy();
    QCOMPARE(workingCopy.size(), 1);
    const QString name = CppModelManager::configurationFileName();
    QCOMPARE(name, QString("<configuration>"));
    QVERIFY(workingCopy.contains(name));
    QCOMPARE(workingCopy.revision(name), 0u);

    const QByteArray configuration = m_manager->configurationFileContents();
    QCOMPARE(configuration.size(), 651);
    const QList<QByteArray> lines = configuration.split('\n');
    QCOMPARE(lines.size(), 30); // 29 lines, each ended
    QCOMPARE(lines.first(), QByteArray("# 1 \"<configuration>\""));
    QCOMPARE(lines.at(6), QByteArray("#define   restrict"));
    QCOMPARE(lines.at(12), QByteArray("#define __builtin_va_arg(a,b) ((b)0)"));
    QCOMPARE(lines.at(28), QByteArray("#define __pragma(x)"));
    // The order matters: the fixed configuration first, then the macros defined in the manager,
    // then the tail.
    QCOMPARE(workingCopy.source(name), configuration + m_manager->definedMacros()
                                           + CppModelManager::configurationFileTail());
    QCOMPARE(CppModelManager::editorDefinesFileName(), QString("<per-editor-defines>"));
}

void tst_WorkingCopy::unsavedTextWins()
{
    const QString path = m_environment.dir.filePath("a.cpp");
    // The disk gets a different text, so the entry compared below can only have come from the
    // editor.
    QVERIFY(writeFile(path, "int onDisk;\n"));
    RegisteredHandle editor(path);
    editor.type("int unsaved;\n", 12);
    const WorkingCopy workingCopy = m_manager->workingCopy();
    // One entry is the configuration, the other is a.cpp.
    QCOMPARE(workingCopy.size(), 2);
    QCOMPARE(workingCopy.get(path), WorkingCopy::Entry("int unsaved;\n", 12));

    editor.type("int typedMore;\n", 13);
    // Asks for a new working copy, as the one above was made before the second edit. The revision
    // goes from 12 to 13 along with the text.
    QCOMPARE(m_manager->workingCopy().get(path), WorkingCopy::Entry("int typedMore;\n", 13));
}

void tst_WorkingCopy::registryMisuse_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("registered"); // afterwards
    const QString prefix = "SOFT ASSERT: ";
    const QString file = " in file cpptools/cppmodelmanager, line ";
    QTest::newRow("null") << "register-null" << prefix + "\"editorDocument\"" + file + "500" << 1;
    QTest::newRow("no-path") << "register-empty" << prefix + "\"!filePath.isEmpty()\"" + file + "502"
                             << 1;
    QTest::newRow("second-handle")
            << "register-again"
            << prefix + "\"d->m_cppEditorDocuments.value(filePath, 0) == 0\"" + file + "505" << 1;
    QTest::newRow("unregister-no-path")
            << "unregister-empty" << prefix + "\"!filePath.isEmpty()\"" + file + "511" << 1;
    QTest::newRow("unregister-unknown")
            << "unregister-unknown"
            << prefix + "\"d->m_cppEditorDocuments.value(filePath, 0)\"" + file + "518" << 1;
}

// Misuse is reported and leaves the registry as it was.
void tst_WorkingCopy::registryMisuse()
{
    QFETCH(QString, operation);
    QFETCH(QString, message);
    QFETCH(int, registered);
    // Only this handle registers itself. The other two are plain fakes, so creating and destroying
    // them leaves the registry alone, and one entry is expected in the end.
    RegisteredHandle first("/p/a.cpp");
    FakeHandle second("/p/a.cpp");
    FakeHandle unnamed("");
    // Must be set before the misuse. The test also fails if the message does not come.
    QTest::ignoreMessage(QtDebugMsg, qPrintable(message));
    if (operation == "register-null")
        m_manager->registerCppEditorDocument(nullptr);
    else if (operation == "register-empty")
        m_manager->registerCppEditorDocument(&unnamed);
    else if (operation == "register-again")
        m_manager->registerCppEditorDocument(&second);
    else if (operation == "unregister-empty")
        m_manager->unregisterCppEditorDocument(QString());
    else if (operation == "unregister-unknown")
        m_manager->unregisterCppEditorDocument("/p/never.cpp");
    QCOMPARE(m_manager->cppEditorDocuments().size(), registered);
    // The second handle has the same path, so this shows that it did not replace the first.
    QCOMPARE(m_manager->cppEditorDocument("/p/a.cpp"), &first);
    QVERIFY(!m_manager->cppEditorDocument(QString()));
}

// Closing many editors collects every fifth time and after the last one.
void tst_WorkingCopy::collectsEveryFifthClose()
{
    // Plain fakes do not unregister when destroyed, so the loops below decide the moment of each
    // close. The vector keeps the handles alive until then.
    std::vector<std::unique_ptr<FakeHandle>> editors;
    for (int i = 0; i < 10; ++i) {
        editors.emplace_back(new FakeHandle(QString("/p/f%1.cpp").arg(i)));
        m_manager->registerCppEditorDocument(editors.back().get());
    }
    QSignalSpy finished(m_manager, &CppModelManager::gcFinished);
    for (int i = 0; i < 4; ++i)
        m_manager->unregisterCppEditorDocument(editors.at(i)->filePath());
    // Four closes are one short of a collection, so a full second has to pass without the signal.
    QVERIFY(!finished.wait(1000));
    m_manager->unregisterCppEditorDocument(editors.at(4)->filePath());
    QVERIFY(finished.wait(10000));
    // Closes six to nine bring the count since the last collection to four again.
    for (int i = 5; i < 9; ++i)
        m_manager->unregisterCppEditorDocument(editors.at(i)->filePath());
    QVERIFY(!finished.wait(1000));
    QCOMPARE(finished.count(), 1);
    // The tenth close is the fifth since the last collection and also empties the registry, yet it
    // may add just one collection.
    m_manager->unregisterCppEditorDocument(editors.at(9)->filePath());
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.count(), 2);
}

// A document marked while its editor was hidden reparses once when its
// editor becomes current, and not again the next time.
void tst_WorkingCopy::hiddenEditorReparsesWhenShown()
{
    // The suffix matches the pattern that initTestCase() set up for the fake type.
    const QString path = m_environment.writeFile("hidden.fake");
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("SOFT ASSERT: \"document\""));
    HandleWithProcessor handle(path);
    auto document = QSharedPointer<TestLib::FakeDocument>::create();
    document->setFilePath(Utils::FileName::fromString(path));
    TestLib::FakeEditor editor(document);

    handle.setNeedsRefresh(true);
    // No real editor is opened. Emitting the signal makes the manager react as if the user had
    // switched, and the result is checked without waiting.
    emit Core::EditorManager::instance()->currentEditorChanged(&editor);
    QCOMPARE(handle.m_processor.runs, 1);
    QVERIFY(!handle.needsRefresh());
    // The mark was cleared by the first switch, so neither this nor a switch to no editor may
    // raise the count above 1.
    emit Core::EditorManager::instance()->currentEditorChanged(&editor);
    emit Core::EditorManager::instance()->currentEditorChanged(nullptr);
    QCOMPARE(handle.m_processor.runs, 1);
}

void tst_WorkingCopy::renameIncludes_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray sameFolder = "// top\n#include \"a.h\" // a.h\n";
    QTest::newRow("same-folder") << "inc/a.h" << "inc/main.cpp" << sameFolder << "inc/b.h"
                                 << QByteArray("// top\n#include \"b.h\" // a.h\n");
    QTest::newRow("other-folder") << "inc/a.h" << "inc/main.cpp" << sameFolder << "other/a.h"
                                  << sameFolder;
    // The folder the directive names is not the file.
    QTest::newRow("folder-of-that-name")
            << "foo/foo" << "main.cpp" << QByteArray("// top\n#include \"foo/foo\"\n")
            << "foo/bar" << QByteArray("// top\n#include \"foo/bar\"\n");
    // The test records the include as quoted for this row as well, so the brackets have to be
    // found in the text itself.
    QTest::newRow("angle-brackets")
            << "gl/gl" << "main.cpp" << QByteArray("// top\n#include <gl/gl>\n")
            << "gl/glx" << QByteArray("// top\n#include <gl/glx>\n");
    QTest::newRow("comment-before")
            << "inc/a.h" << "inc/main.cpp" << QByteArray("// top\n/* a.h */ #include \"a.h\"\n")
            << "inc/b.h" << QByteArray("// top\n/* a.h */ #include \"b.h\"\n");
    // Edited on disk since it was parsed: the line names another file now.
    const QByteArray moved = "// top\n#include \"xa.h\"\n#include \"a.h\"\n";
    QTest::newRow("line-moved") << "inc/a.h" << "inc/main.cpp" << moved << "inc/b.h" << moved;
}

// The directive names the new file; a file that moved keeps its name in
// the includes, which are then the user's to fix.
void tst_WorkingCopy::renameIncludes()
{
    QFETCH(QString, header);
    QFETCH(QString, source);
    QFETCH(QByteArray, text);
    QFETCH(QString, newName);
    QFETCH(QByteArray, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString headerPath = dir.filePath(header);
    const QString sourcePath = dir.filePath(source);
    QVERIFY(writeFile(headerPath, "int a;\n"));
    QVERIFY(writeFile(sourcePath, text));
    CPlusPlus::Document::Ptr includer = CPlusPlus::Document::create(sourcePath);
    includer->recordInclude(CPlusPlus::Document::Include(
        QDir(QFileInfo(sourcePath).path()).relativeFilePath(headerPath), headerPath, 2,
        CPlusPlus::Client::QuotedInclude));
    // The manager has to know the includer with its recorded include before the rename is
    // announced.
    m_manager->replaceDocument(includer);
    m_manager->replaceDocument(CPlusPlus::Document::create(headerPath));

    // No file is renamed on disk. The signal alone has to cause the rewrite of the includer.
    emit Core::DocumentManager::instance()->allDocumentsRenamed(headerPath, dir.filePath(newName));
    QCOMPARE(readFile(sourcePath), expected);
}

QTEST_MAIN(tst_WorkingCopy)

#include "tst_workingcopy.moc"
