/*
 * Drives BuiltinEditorDocumentParser against the real model manager with files in a temporary
 * folder. A test writes its files, usually indexes them as a project through addProject(), and
 * then calls update(), which runs one parser update and records what was published and announced.
 * Most tests make a first update, change one thing, and check whether the second reparses, what it
 * parses and in which order. The model manager is shared by all tests, so cleanup() has to remove
 * every editor, project and document from it.
 */
#include <cpptools/baseeditordocumentprocessor.h>
#include <cpptools/builtineditordocumentparser.h>
#include <cpptools/cppmodelmanager.h>
#include <cpptools/projectinfo.h>
#include <cpptools/projectpartbuilder.h>

#include <core/progressmanager/progressmanager_p.h>
#include <cplusplus/overview.h>
#include <cplusplus/symbol.h>
#include <projectexplorer/gcctoolchain.h>
#include <testlib/fakecppeditorhandle.h>
#include <testlib/fakeproject.h>
#include <testlib/requiretool.h>
#include <utils/orderedmapreduce.h>
#include <texteditor/textdocument.h>

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

using namespace CppTools;
using CPlusPlus::Document;

namespace {

// Describes one project part by names relative to the temporary folder; addProject() turns the
// files and the precompiled headers into full paths.
struct PartSpec {
    QString name;
    QStringList files;
    QByteArray defines;
    QStringList precompiledHeaders;
};

// What one update did: the documents it published, in order, and whether
// it announced a new private snapshot.
struct Run {
    QStringList published;
    // Counts the finished signals of one update: 0 means nothing was rebuilt. update() sets it to
    // -1 when the signal carried another document or snapshot than the parser holds.
    int finished = 0;
};

QStringList globalNames(const Document::Ptr &doc)
{
    QStringList names;
    // A file missing from a snapshot gives a null document. It counts as having no symbols, so a
    // caller that must tell the two apart checks the pointer itself.
    if (!doc)
        return names;
    const CPlusPlus::Overview overview;
    for (int i = 0; i < doc->globalSymbolCount(); ++i)
        names << overview.prettyName(doc->globalSymbolAt(i)->name());
    return names;
}

// The parts a file can end up with, by name; the fallback has no project.
QString partName(const ProjectPart::Ptr &part)
{
    if (!part)
        return QString();
    // Both conditions are needed: a part built by hand, as in qtHeaderConditions(), has no project
    // either, but it lists files.
    if (!part->project && part->files.isEmpty())
        return QStringLiteral("fallback");
    return part->displayName;
}

// A parser of some other back end.
class OtherParser : public BaseEditorDocumentParser
{
public:
    using BaseEditorDocumentParser::BaseEditorDocumentParser;

private:
    // Does nothing on purpose; the type only has to differ from the built-in parser for the
    // "other-kind" row of get().
    void updateHelper(const InMemoryInfo &) override {}
};

// Only hands out its parser.
class ParserHolder : public BaseEditorDocumentProcessor
{
public:
    ParserHolder(TextEditor::TextDocument *document, const BaseEditorDocumentParser::Ptr &parser)
        : BaseEditorDocumentProcessor(document), m_parser(parser)
    {}

    void run() override {}
    void semanticRehighlight() override {}
    void recalculateSemanticInfoDetached(bool) override {}
    SemanticInfo recalculateSemanticInfo() override { return SemanticInfo(); }
    CPlusPlus::Snapshot snapshot() override { return CPlusPlus::Snapshot(); }
    // The one override that matters here. The others exist because the class could not be
    // instantiated without them, and they return empty results.
    QSharedPointer<BaseEditorDocumentParser> parser() override { return m_parser; }
    bool isParserRunning() const override { return false; }

private:
    BaseEditorDocumentParser::Ptr m_parser;
};

// An editor whose processor can be chosen. As long as m_processor is unset, processor() returns
// null, which is the "bare" editor of get().
class HandleWithProcessor : public TestLib::FakeCppEditorHandle
{
public:
    using FakeCppEditorHandle::FakeCppEditorHandle;
    BaseEditorDocumentProcessor *processor() const override { return m_processor.get(); }

    std::unique_ptr<BaseEditorDocumentProcessor> m_processor;
};

} // namespace

// The parser of an open file against the real code-model manager and
// source processor, with real files; updates run on the test thread, so
// what they publish is seen in order.
class tst_EditorDocumentParser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void get_data();
    void get();
    void emptyPathDoesNothing();
    void unchangedUpdateParsesNothing();
    void editorDefines_data();
    void editorDefines();
    void editorDefinesSurviveRebuild_data();
    void editorDefinesSurviveRebuild();
    void projectPart_data();
    void projectPart();
    void headerEditedInAnotherEditor();
    void staleFilesLookedForAfterChangesOnly();
    void ownRevision_data();
    void ownRevision();
    void precompiledHeaders_data();
    void precompiledHeaders();
    void readersDuringUpdates();
    void exceptionEndsOnlyThatParse();
    void qtHeaderConditions_data();
    void qtHeaderConditions();
    void resolverFindsUnsavedFiles_data();
    void resolverFindsUnsavedFiles();

private:
    QString write(const QString &name, const QByteArray &text);
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QList<ProjectPart::Ptr> addProject(const QList<PartSpec> &parts);
    ProjectPart::Ptr part(const QString &name) const;
    Run update(BuiltinEditorDocumentParser &parser);
    QString shortName(const QString &fileName) const;

    std::unique_ptr<Core::Internal::ProgressManagerPrivate> m_progressManager;
    // Not owned: it is the program-wide instance, and what one test leaves in it would be seen by
    // the next.
    CppModelManager *m_manager = nullptr;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Kept until cleanup(), because the project parts refer back to their project.
    std::vector<std::unique_ptr<TestLib::FakeProject>> m_projects;
    // The parts of all projects added by the current test, in the order they were made; part()
    // searches them by display name.
    QList<ProjectPart::Ptr> m_parts;
    // The manager is given plain pointers to these handles, so a handle must be unregistered
    // before it is destroyed.
    std::vector<std::unique_ptr<TestLib::FakeCppEditorHandle>> m_handles;
};

void tst_EditorDocumentParser::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // Indexing several files shows its progress.
    m_progressManager.reset(new Core::Internal::ProgressManagerPrivate);
    m_manager = CppModelManager::instance();
}

// Leaves no project, editor, file or document for the next function.
void tst_EditorDocumentParser::cleanup()
{
    // Pool work started by the test may still use its files and projects, so it has to end before
    // anything is taken away.
    QThreadPool::globalInstance()->waitForDone();
    for (const std::unique_ptr<TestLib::FakeCppEditorHandle> &handle : m_handles)
        m_manager->unregisterCppEditorDocument(handle->filePath());
    // Safe to destroy only after the loop above has made the manager forget each path.
    m_handles.clear();
    for (const std::unique_ptr<TestLib::FakeProject> &project : m_projects) {
        // Tells the manager while the project object still exists; m_projects.clear() deletes it
        // afterwards. The slot is called by name through the meta-object system.
        QMetaObject::invokeMethod(m_manager, "onAboutToRemoveProject",
                                  Q_ARG(ProjectExplorer::Project *, project.get()));
    }
    m_projects.clear();
    m_parts.clear();
    // Waits a second time, for work that the removal of editors and projects may have started, so
    // that nothing adds documents after the collection below.
    QThreadPool::globalInstance()->waitForDone();
    // With no editor and no project left, the collection has to empty the global snapshot. The
    // check below turns a leftover into a failure here instead of a puzzling one in the next test.
    m_manager->GC();
    QVERIFY(m_manager->snapshot().isEmpty());
    m_dir.reset();
}

QString tst_EditorDocumentParser::write(const QString &name, const QByteArray &text)
{
    // The folder is made on the first write, and cleanup() drops it, so each test that writes
    // files starts with an empty one.
    if (!m_dir)
        m_dir.reset(new QTemporaryDir);
    QFile file(m_dir->filePath(name));
    // The function returns a name, so the QtTest macros, which return without a value, cannot be
    // used; qFatal ends the program instead. The data may be buffered until the QFile is destroyed
    // on return, which flushes and closes it.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(file.fileName()));
    return file.fileName();
}

// Made the way a project manager makes them; returns once indexing ended.
QList<ProjectPart::Ptr> tst_EditorDocumentParser::addProject(const QList<PartSpec> &parts)
{
    m_projects.emplace_back(new TestLib::FakeProject("p"));
    m_projects.back()->ownsTree = true;
    ProjectInfo info(m_projects.back().get());
    // The builder adds what it makes to info, so the parts are read back from there, not from the
    // builder.
    ProjectPartBuilder builder(info);
    for (const PartSpec &spec : parts) {
        QStringList files;
        for (const QString &file : spec.files)
            files << path(file);
        builder.setDisplayName(spec.name);
        builder.setDefines(spec.defines);
        builder.createProjectPartsForFiles(files);
    }
    // Precompiled headers are added to the finished parts, matched by display name. This has to
    // happen before the manager receives info, so that it indexes the project with them.
    for (const ProjectPart::Ptr &made : info.projectParts()) {
        for (const PartSpec &spec : parts) {
            if (spec.name == made->displayName) {
                for (const QString &header : spec.precompiledHeaders)
                    made->precompiledHeaders << path(header);
            }
        }
    }
    info.finish();
    // Waits for indexing, which publishes documents of its own. Otherwise these could mix with the
    // ones that update() records.
    m_manager->updateProjectInfo(info).waitForFinished();
    m_parts += info.projectParts();
    return info.projectParts();
}

ProjectPart::Ptr tst_EditorDocumentParser::part(const QString &name) const
{
    for (const ProjectPart::Ptr &part : m_parts) {
        if (part->displayName == name)
            return part;
    }
    // An unknown name, the empty one included, gives a null part. projectPart() uses this to clear
    // a manual choice.
    return ProjectPart::Ptr();
}

QString tst_EditorDocumentParser::shortName(const QString &fileName) const
{
    // Pseudo-files such as the configuration file have names that begin with '<' and no place in
    // the folder, so their names stay as they are.
    if (fileName.startsWith(QLatin1Char('<')) || !m_dir)
        return fileName;
    return QDir(m_dir->path()).relativeFilePath(fileName);
}

Run tst_EditorDocumentParser::update(BuiltinEditorDocumentParser &parser)
{
    Run run;
    // The connection is direct, so the lambda runs during the emission and the list keeps the
    // order of publishing. A queued call would come after this function had returned.
    const QMetaObject::Connection connection = connect(
                m_manager, &CppModelManager::documentUpdated, this,
                [&](const Document::Ptr &doc) { run.published << shortName(doc->fileName()); },
                Qt::DirectConnection);
    QSignalSpy finished(&parser, &BuiltinEditorDocumentParser::finished);
    parser.update(BaseEditorDocumentParser::InMemoryInfo::fromModelManager());
    // The lambda refers to the local variable run, so the connection must not outlive this
    // function.
    disconnect(connection);
    run.finished = finished.count();
    // A single signal is compared with what the parser stored, because listeners use its arguments
    // and later callers ask the parser; both must get the same document and snapshot.
    if (run.finished == 1) {
        const QList<QVariant> arguments = finished.first();
        if (arguments.at(0).value<Document::Ptr>() != parser.document()
                || arguments.at(1).value<CPlusPlus::Snapshot>() != parser.snapshot()) {
            run.finished = -1; // announced something else than it stored
        }
    }
    return run;
}

void tst_EditorDocumentParser::get_data()
{
    // An empty value opens no editor, "bare" opens one without a processor, and the other two
    // differ in the type of the parser that the processor returns.
    QTest::addColumn<QString>("editor"); // "", "bare", "builtin", "other"
    QTest::addColumn<bool>("found");
    QTest::addColumn<bool>("builtinFound");
    QTest::newRow("no-editor") << "" << false << false;
    QTest::newRow("no-processor") << "bare" << false << false;
    QTest::newRow("builtin") << "builtin" << true << true;
    QTest::newRow("other-kind") << "other" << true << false;
}

// The parser of the editor open on a file comes through its processor.
void tst_EditorDocumentParser::get()
{
    QFETCH(QString, editor);
    QFETCH(bool, found);
    QFETCH(bool, builtinFound);
    const QString main = write("main.cpp", "int main;\n");
    TextEditor::TextDocument textDocument;
    BaseEditorDocumentParser::Ptr parser;
    if (editor == "builtin")
        parser.reset(new BuiltinEditorDocumentParser(main));
    else if (editor == "other")
        parser.reset(new OtherParser(main));
    if (!editor.isEmpty()) {
        auto handle = new HandleWithProcessor(main);
        if (parser)
            handle->m_processor.reset(new ParserHolder(&textDocument, parser));
        // The handle gets its owner before it is registered, so cleanup() can unregister it
        // whatever happens later in the test.
        m_handles.emplace_back(handle);
        m_manager->registerCppEditorDocument(handle);
    }
    QCOMPARE(BaseEditorDocumentParser::get(main), found ? parser : BaseEditorDocumentParser::Ptr());
    // The second lookup narrows by type: with a parser of another kind the general lookup finds it
    // and this one returns null.
    QCOMPARE(BuiltinEditorDocumentParser::get(main).data(),
             builtinFound ? parser.data() : nullptr);
    // An open editor on one file must not answer for another path.
    QVERIFY(!BaseEditorDocumentParser::get(path("other.cpp")));
}

void tst_EditorDocumentParser::emptyPathDoesNothing()
{
    write("main.cpp", "int main;\n");
    // The project is there so that the parser could pick a part; what stops it is the empty path.
    addProject({{"A", {"main.cpp"}, "#define A\n", {}}});
    // The braces matter: with parentheses the line would declare a function that takes a function
    // returning QString.
    BuiltinEditorDocumentParser parser{QString()};
    const Run run = update(parser);
    QCOMPARE(run.published, QStringList());
    QCOMPARE(run.finished, 0);
    QVERIFY(!parser.projectPart());
    QVERIFY(parser.snapshot().isEmpty());
}

// The second update compares and keeps, but parses nothing; the part it
// chose is stored all the same.
void tst_EditorDocumentParser::unchangedUpdateParsesNothing()
{
    const QString main = write("main.cpp", "#include \"a.h\"\nint fromMain;\n");
    write("a.h", "int fromA;\n");
    addProject({{"A", {"main.cpp"}, "#define A\n", {}}});
    BuiltinEditorDocumentParser parser(main);

    const Run first = update(parser);
    QCOMPARE(first.finished, 1);
    // Uses contains() because a first update also publishes other documents, such as a.h.
    QVERIFY(first.published.contains("main.cpp"));
    QCOMPARE(partName(parser.projectPart()), QString("A"));
    const Document::Ptr doc = parser.document();
    QCOMPARE(globalNames(doc), QStringList({"fromMain"}));
    QVERIFY(parser.snapshot().contains(path("a.h")));
    QVERIFY(parser.snapshot().contains(CppModelManager::configurationFileName()));

    // An equal part: nothing to reparse, but it is the one used from now on.
    BaseEditorDocumentParser::Configuration configuration = parser.configuration();
    // copy() gives a part with equal content at another address. An update that compares content
    // has nothing to parse, while the pointer check at the end still shows which of the two parts
    // is stored.
    configuration.manualProjectPart = part("A")->copy();
    parser.setConfiguration(configuration);
    const Run second = update(parser);
    QCOMPARE(second.published, QStringList());
    QCOMPARE(second.finished, 0);
    // Compares pointers: the very same document is kept, not an equal one parsed anew.
    QCOMPARE(parser.document(), doc);
    QCOMPARE(parser.projectPart(), configuration.manualProjectPart);
}

void tst_EditorDocumentParser::editorDefines_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QStringList>("published");
    QTest::addColumn<QStringList>("names");
    const QString defines = CppModelManager::editorDefinesFileName();
    // The defines are parsed before the file that depends on them, and the configuration is not
    // parsed again, so exactly two documents are published.
    QTest::newRow("add") << QByteArray() << QByteArray("#define EXTRA\n")
                         << QStringList({defines, "main.cpp"})
                         << QStringList({"extra", "always"});
    // Empty defines have no pseudo-document to parse, so only the file itself is published.
    QTest::newRow("drop") << QByteArray("#define EXTRA\n") << QByteArray()
                          << QStringList({"main.cpp"}) << QStringList({"always"});
    // The file does not test OTHER, so the symbol that depended on EXTRA disappears and nothing
    // takes its place.
    QTest::newRow("change") << QByteArray("#define EXTRA\n") << QByteArray("#define OTHER\n")
                            << QStringList({defines, "main.cpp"}) << QStringList({"always"});
}

void tst_EditorDocumentParser::editorDefines()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(QStringList, published);
    QFETCH(QStringList, names);
    const QString main = write("main.cpp", "#ifdef EXTRA\nint extra;\n#endif\nint always;\n");
    addProject({{"A", {"main.cpp"}, "#define A\n", {}}});
    BuiltinEditorDocumentParser parser(main);
    BaseEditorDocumentParser::Configuration configuration;
    configuration.editorDefines = before;
    parser.setConfiguration(configuration);
    QCOMPARE(update(parser).finished, 1);

    configuration.editorDefines = after;
    parser.setConfiguration(configuration);
    const Run run = update(parser);
    QCOMPARE(run.finished, 1);
    QCOMPARE(run.published, published);
    QCOMPARE(globalNames(parser.document()), names);
    // Dropping the defines must also remove their pseudo-document from the private snapshot, not
    // just leave it unused.
    QCOMPARE(parser.snapshot().contains(CppModelManager::editorDefinesFileName()),
             !after.isEmpty());
}

// Unchanged defines must still reach the file when the private snapshot
// is rebuilt for another reason.
void tst_EditorDocumentParser::editorDefinesSurviveRebuild_data()
{
    QTest::addColumn<bool>("otherEditor");
    // Two reasons for a rebuild with the same editor defines: this parser moves to a part with
    // other defines, or another editor publishes its own defines under the shared name.
    QTest::newRow("other-part-defines") << false;
    QTest::newRow("other-editor-defines") << true;
}

void tst_EditorDocumentParser::editorDefinesSurviveRebuild()
{
    QFETCH(bool, otherEditor);
    const QString main = write("main.cpp", "#ifdef EXTRA\nint extra;\n#endif\nint always;\n");
    const QString other = write("other.cpp", "int other;\n");
    write("unused.cpp", "int unused;\n");
    addProject({{"A", {"main.cpp", "other.cpp"}, "#define A\n", {}},
                {"B", {"unused.cpp"}, "#define B\n", {}}});
    BuiltinEditorDocumentParser parser(main);
    BaseEditorDocumentParser::Configuration configuration;
    configuration.editorDefines = "#define EXTRA\n";
    parser.setConfiguration(configuration);
    QCOMPARE(update(parser).finished, 1);
    QCOMPARE(globalNames(parser.document()), QStringList({"extra", "always"}));

    std::unique_ptr<BuiltinEditorDocumentParser> otherParser;
    if (otherEditor) {
        // Its own defines replace the global pseudo-document this parser had.
        otherParser.reset(new BuiltinEditorDocumentParser(other));
        BaseEditorDocumentParser::Configuration otherConfiguration;
        otherConfiguration.editorDefines = "#define SOMETHING_ELSE\n";
        otherParser->setConfiguration(otherConfiguration);
        QCOMPARE(update(*otherParser).finished, 1);
    } else {
        // The configuration still carries EXTRA; only the part changes. Part B does not list
        // main.cpp, but a manual choice does not depend on that.
        configuration.manualProjectPart = part("B");
        parser.setConfiguration(configuration);
    }
    QCOMPARE(update(parser).finished, 1);
    // If the rebuild skipped the defines because they had not changed, EXTRA would be undefined
    // and "extra" would be missing.
    QCOMPARE(globalNames(parser.document()), QStringList({"extra", "always"}));
}

void tst_EditorDocumentParser::projectPart_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("manual");
    QTest::addColumn<QString>("previous");
    QTest::addColumn<bool>("keepPrevious");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("rebuilds"); // after a previous part

    // The rows follow the order of choice: a manual part, then the parts that list the file, then
    // the parts of files that include it, and the fallback last.
    QTest::newRow("manual-wins") << "a.cpp" << "B" << "" << true << "B" << true;
    QTest::newRow("listed") << "a.cpp" << "" << "" << true << "A" << true;
    QTest::newRow("listed-first") << "both.cpp" << "" << "" << true << "A" << true;
    // The file is listed in both parts, so the previous part B is still valid. It is kept although
    // A comes first, and nothing is parsed again.
    QTest::newRow("listed-keeps-previous") << "both.cpp" << "" << "B" << true << "B" << false;
    // Keeping the previous part has a limit: B does not list a.cpp while A does, so B gives way.
    QTest::newRow("unlisted-previous-dropped") << "a.cpp" << "" << "B" << true << "A" << true;
    // No part lists the header and no file includes it, so there is no better answer than the
    // previous part.
    QTest::newRow("no-project-keeps-previous") << "orphan.h" << "" << "A" << true << "A"
                                               << false;
    // No part lists inc.h, but b.cpp includes it, so the part of b.cpp is used.
    QTest::newRow("includers") << "inc.h" << "" << "" << true << "B" << true;
    QTest::newRow("includers-not-keeping") << "inc.h" << "" << "A" << false << "B" << true;
    QTest::newRow("fallback") << "orphan.h" << "" << "" << true << "fallback" << true;
}

void tst_EditorDocumentParser::projectPart()
{
    QFETCH(QString, file);
    QFETCH(QString, manual);
    QFETCH(QString, previous);
    QFETCH(bool, keepPrevious);
    QFETCH(QString, expected);
    QFETCH(bool, rebuilds);
    write("a.cpp", "int a;\n");
    write("b.cpp", "#include \"inc.h\"\nint b;\n");
    write("both.cpp", "int both;\n");
    write("inc.h", "int inc;\n");
    write("orphan.h", "int orphan;\n");
    addProject({{"A", {"a.cpp", "both.cpp"}, "#define PART_A\n", {}},
                {"B", {"b.cpp", "both.cpp"}, "#define PART_B\n", {}}});
    QVERIFY(part("A") && part("B"));

    BuiltinEditorDocumentParser parser(path(file));
    BaseEditorDocumentParser::Configuration configuration;
    configuration.keepPreviousProjectPart = keepPrevious;
    // Brings the parser to a previous part by choosing it manually for one update; the choice is
    // replaced below.
    if (!previous.isEmpty()) {
        configuration.manualProjectPart = part(previous);
        parser.setConfiguration(configuration);
        QCOMPARE(update(parser).finished, 1);
        QCOMPARE(partName(parser.projectPart()), previous);
    }
    // For an empty name part() returns null, so the second update has to choose a part by itself,
    // with the first one as its previous part.
    configuration.manualProjectPart = part(manual);
    parser.setConfiguration(configuration);
    const Run run = update(parser);
    QCOMPARE(partName(parser.projectPart()), expected);
    // The condition reads as (previous.isEmpty() || rebuilds) ? 1 : 0. Without a previous part
    // this is the parser's first update, which has to parse whatever the row says.
    QCOMPARE(run.finished, previous.isEmpty() || rebuilds ? 1 : 0);
    // The fallback belongs to no project and takes the macros that the manager has collected from
    // the known ones.
    if (expected == "fallback")
        QCOMPARE(parser.projectPart()->projectDefines, m_manager->definedMacros());
}

// The other editor's unsaved text of c.h makes c.h and what includes it in
// this file's snapshot be parsed again, and nothing else.
void tst_EditorDocumentParser::headerEditedInAnotherEditor()
{
    const QString main = write("main.cpp", "#include \"a.h\"\n#include \"b.h\"\nint fromMain;\n");
    // a.h declares its symbol only when c.h gives the value 2, so the name list shows which text
    // of c.h was in force when a.h was parsed.
    write("a.h", "#include \"c.h\"\n#if C_VALUE == 2\nint fromA2;\n#endif\n");
    write("b.h", "int fromB;\n");
    const QString header = write("c.h", "#define C_VALUE 1\n");
    addProject({{"A", {"main.cpp"}, "#define A\n", {}}});
    BuiltinEditorDocumentParser parser(main);
    QCOMPARE(update(parser).finished, 1);
    QCOMPARE(globalNames(parser.snapshot().document(path("a.h"))), QStringList());
    // Kept to compare the pointer later: b.h does not include c.h, so its document must survive
    // the second update.
    const Document::Ptr b = parser.snapshot().document(path("b.h"));
    QVERIFY(b);

    m_handles.emplace_back(new TestLib::FakeCppEditorHandle(header));
    // The text exists only in the editor, at revision 1; the file on disk still says 1 for
    // C_VALUE.
    m_handles.back()->type("#define C_VALUE 2\n", 1);
    m_manager->registerCppEditorDocument(m_handles.back().get());
    const Run run = update(parser);
    QCOMPARE(run.finished, 1);
    // Innermost first: the edited header, then the header that includes it, then the file itself.
    // b.h is not in the list.
    QCOMPARE(run.published, QStringList({"c.h", "a.h", "main.cpp"}));
    QCOMPARE(globalNames(parser.snapshot().document(path("a.h"))), QStringList({"fromA2"}));
    QCOMPARE(parser.snapshot().document(path("b.h")), b);
    QCOMPARE(parser.snapshot().document(header)->editorRevision(), 1u);

    // The snapshot now holds the editor's revision of c.h, so the same unsaved text does not count
    // as a change again.
    const Run unchanged = update(parser);
    QCOMPARE(unchanged.published, QStringList());
    QCOMPARE(unchanged.finished, 0);
}

// Completion asks for an update on each request: the private snapshot is
// looked through for stale files only after the global snapshot or an
// editor's revision changed since the last look.
void tst_EditorDocumentParser::staleFilesLookedForAfterChangesOnly()
{
    const QString main = write("main.cpp", "#include \"a.h\"\nint fromMain;\n");
    const QString header = write("a.h", "int fromA;\n");
    addProject({{"A", {"main.cpp"}, "#define A\n", {}}});
    BuiltinEditorDocumentParser parser(main);
    QCOMPARE(update(parser).finished, 1);
    // The first update builds everything, so there is nothing older to look through.
    QCOMPARE(parser.staleFileLookups(), 0);
    // The rebuild published documents: one look, then none.
    QCOMPARE(update(parser).finished, 0);
    QCOMPARE(parser.staleFileLookups(), 1);
    QCOMPARE(update(parser).finished, 0);
    QCOMPARE(parser.staleFileLookups(), 1);

    // Publishes a document that has nothing to do with main.cpp. The global snapshot has changed,
    // which costs one more look, but the look finds nothing stale and so nothing is parsed.
    const Document::Ptr other = Document::create(write("other.h", "int other;\n"));
    QVERIFY(m_manager->replaceDocument(other));
    QCOMPARE(update(parser).finished, 0);
    QCOMPARE(parser.staleFileLookups(), 2);
    QCOMPARE(update(parser).finished, 0);
    QCOMPARE(parser.staleFileLookups(), 2);

    m_handles.emplace_back(new TestLib::FakeCppEditorHandle(header));
    m_handles.back()->type("int fromA2;\n", 1);
    m_manager->registerCppEditorDocument(m_handles.back().get());
    const Run edited = update(parser);
    QCOMPARE(edited.finished, 1);
    QCOMPARE(edited.published, QStringList({"a.h", "main.cpp"}));
    // The look that found a.h stale is the third. The rebuild it caused published documents, so
    // the next update looks a fourth time, and the one after that does not look.
    QCOMPARE(parser.staleFileLookups(), 3);
    QCOMPARE(globalNames(parser.snapshot().document(header)), QStringList({"fromA2"}));
    QCOMPARE(update(parser).finished, 0);
    QCOMPARE(parser.staleFileLookups(), 4);
    QCOMPARE(update(parser).finished, 0);
    QCOMPARE(parser.staleFileLookups(), 4);

    // Only the editor's revision changes here, from 1 to 2; that alone must cause a look and a
    // reparse.
    m_handles.back()->type("int fromA3;\n", 2);
    QCOMPARE(update(parser).published, QStringList({"a.h", "main.cpp"}));
    QCOMPARE(globalNames(parser.snapshot().document(header)), QStringList({"fromA3"}));
    QCOMPARE(parser.staleFileLookups(), 5);
}

// The file's own document always counts up from its last private one, so
// an older global one never makes a reparse look stale to its editor.
void tst_EditorDocumentParser::ownRevision_data()
{
    QTest::addColumn<int>("globalAfter"); // -1: none
    QTest::addColumn<unsigned>("expected");
    // The last private revision is 11 in each row, and the new one is one more than the larger of
    // the two: a global 3 gives 12, and a global 20 gives 21.
    QTest::newRow("global-lower") << 3 << 12u;
    QTest::newRow("global-equal") << 11 << 12u;
    QTest::newRow("global-higher") << 20 << 21u;
    QTest::newRow("no-global") << -1 << 12u;
}

void tst_EditorDocumentParser::ownRevision()
{
    QFETCH(int, globalAfter);
    QFETCH(unsigned, expected);
    const QString main = write("main.cpp", "int fromMain;\n");
    const auto publishGlobal = [&](int revision) {
        // The earlier global document is removed first, so the given revision is the only one
        // left, even when it is lower than the one before.
        m_manager->removeFilesFromSnapshot({main});
        if (revision < 0)
            return;
        const Document::Ptr doc = Document::create(main);
        doc->setRevision(unsigned(revision));
        // A failing check inside the lambda returns from the lambda only; the test goes on and the
        // failure stays recorded.
        QVERIFY(m_manager->replaceDocument(doc));
    };
    publishGlobal(10);
    BuiltinEditorDocumentParser parser(main);
    QCOMPARE(update(parser).finished, 1);
    // There is no private document yet, so the count starts from the global revision: 10 + 1.
    QCOMPARE(parser.document()->revision(), 11u);

    publishGlobal(globalAfter);
    BaseEditorDocumentParser::Configuration configuration;
    // The file does not use this macro; the define serves to force a rebuild.
    configuration.editorDefines = "#define REBUILD\n";
    parser.setConfiguration(configuration);
    QCOMPARE(update(parser).finished, 1);
    QCOMPARE(parser.document()->revision(), expected);
    // The new private document has also become the global one, even in the row where the global
    // revision had been higher.
    QCOMPARE(m_manager->document(main), parser.document());
}

void tst_EditorDocumentParser::precompiledHeaders_data()
{
    QTest::addColumn<bool>("first");
    QTest::addColumn<bool>("second");
    QTest::addColumn<bool>("rebuilds");
    QTest::addColumn<QStringList>("names");
    const QStringList without({"always"});
    const QStringList with({"withPch", "always"});
    // The setting matters through its change: on-on keeps the snapshot with the header in it, and
    // on-off must rebuild to lose what the header defined.
    QTest::newRow("off-off") << false << false << false << without;
    QTest::newRow("off-on") << false << true << true << with;
    QTest::newRow("on-off") << true << false << true << without;
    QTest::newRow("on-on") << true << true << false << with;
}

void tst_EditorDocumentParser::precompiledHeaders()
{
    QFETCH(bool, first);
    QFETCH(bool, second);
    QFETCH(bool, rebuilds);
    QFETCH(QStringList, names);
    const QString main = write("main.cpp", "#ifdef FROM_PCH\nint withPch;\n#endif\nint always;\n");
    const QString pch = write("pch.h", "#define FROM_PCH\n");
    addProject({{"A", {"main.cpp"}, "#define A\n", {"pch.h"}}});
    // Makes sure the header reached the part; otherwise the rows with the setting on would fail
    // for a reason that has nothing to do with the parser.
    QCOMPARE(part("A")->precompiledHeaders, QStringList({pch}));
    BuiltinEditorDocumentParser parser(main);
    BaseEditorDocumentParser::Configuration configuration;
    configuration.usePrecompiledHeaders = first;
    parser.setConfiguration(configuration);
    QCOMPARE(update(parser).finished, 1);

    configuration.usePrecompiledHeaders = second;
    parser.setConfiguration(configuration);
    const Run run = update(parser);
    QCOMPARE(run.finished, rebuilds ? 1 : 0);
    // The header is published only by an update that parses it. In on-on it is in the snapshot
    // already and does not appear again.
    QCOMPARE(run.published.contains("pch.h"), rebuilds && second);
    QCOMPARE(globalNames(parser.document()), names);
    QCOMPARE(parser.snapshot().contains(pch), second);
}

// The owner reads and sets the records on its thread while updates run on
// the pool; each read sees one whole record.
void tst_EditorDocumentParser::readersDuringUpdates()
{
    const QString main = write("main.cpp", "#include \"a.h\"\n#ifdef EXTRA\nint extra;\n#endif\n");
    write("a.h", "int fromA;\n");
    addProject({{"A", {"main.cpp"}, "#define A\n", {}}});
    // Shared with the lambda for the same reason as the counter below: the parser must live as
    // long as the updates, even if the test function has already returned.
    const QSharedPointer<BuiltinEditorDocumentParser> parser(
                new BuiltinEditorDocumentParser(main));
    const BaseEditorDocumentParser::InMemoryInfo info
            = BaseEditorDocumentParser::InMemoryInfo::fromModelManager();
    const int Updates = 20;
    // Shared: a failed check returns while the updates still run.
    const auto done = std::make_shared<std::atomic<int>>(0);
    // Captures copies, no references to locals. Updates needs no capture because it is a constant
    // with a known value.
    std::function<void()> updates = [parser, info, done] {
        Utils::Internal::passThroughPool();
        for (int i = 0; i < Updates; ++i) {
            parser->update(info);
            ++*done;
        }
    };
    Utils::Internal::passThroughPool();
    QThreadPool::globalInstance()->start(std::move(updates));
    BaseEditorDocumentParser::Configuration configuration;
    bool extra = false;
    while (done->load() < Updates) {
        extra = !extra;
        // Alternates between two sets of defines, so the updates on the pool keep meeting a
        // changed configuration and have real work to do.
        configuration.editorDefines = extra ? QByteArray("#define EXTRA\n") : QByteArray();
        parser->setConfiguration(configuration);
        QCOMPARE(parser->configuration().editorDefines, configuration.editorDefines);
        // Takes one copy and asks it both questions. Two calls to snapshot() could straddle an
        // update and give two different snapshots.
        const CPlusPlus::Snapshot snapshot = parser->snapshot();
        // The document and the part below may still be missing, since the loop can run before the
        // first update has stored anything.
        if (const Document::Ptr doc = snapshot.document(main)) {
            QVERIFY(snapshot.contains(path("a.h")));
            QCOMPARE(doc->fileName(), main);
        }
        if (const ProjectPart::Ptr part = parser->projectPart())
            QCOMPARE(partName(part), QString("A"));
        QVERIFY(parser->headerPaths().isEmpty());
    }
    // The counter reaches its limit before the task itself has returned, so the pool is waited for
    // as well.
    QThreadPool::globalInstance()->waitForDone();
    // The last configuration may have been set after the last pool update read its own, so one
    // more update on this thread brings the result in line with it.
    parser->update(info);
    QCOMPARE(globalNames(parser->document()),
             extra ? QStringList({"extra"}) : QStringList());
}

// A parse runs on a pool thread: out of memory there must end the parse,
// not the program.
void tst_EditorDocumentParser::exceptionEndsOnlyThatParse()
{
    const QString main = write("main.cpp", "int fromMain;\n");
    const QSharedPointer<BaseEditorDocumentParser> parser(new BuiltinEditorDocumentParser(main));
    bool thrown = false;
    // The connection is direct, so the exception is thrown in the middle of the parse and passes
    // through the parser's own call stack.
    const QMetaObject::Connection connection = connect(
                m_manager, &CppModelManager::documentUpdated, this,
                [&](const Document::Ptr &doc) {
                    // Throws once only. The connection stays for the second parse, which publishes
                    // the same file and must get through.
                    if (!thrown && doc->fileName() == main) {
                        thrown = true;
                        throw std::bad_alloc();
                    }
                }, Qt::DirectConnection);
    QSignalSpy refreshed(m_manager, &CppModelManager::sourceFilesRefreshed);

    QFutureInterface<void> failing;
    failing.reportStarted();
    // Has to be set up before the warning appears. QtTest also fails the test if the expected
    // message never comes.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("^Parsing .*main.cpp stopped: std::bad_alloc$"));
    BaseEditorDocumentProcessor::runParser(
                failing, parser, BaseEditorDocumentParser::InMemoryInfo::fromModelManager());
    QVERIFY(thrown);
    // The future still moves to its end value, while no refresh is announced and no document is
    // stored.
    QCOMPARE(failing.progressValue(), 1);
    QCOMPARE(refreshed.count(), 0);
    QVERIFY(!parser.objectCast<BuiltinEditorDocumentParser>()->document());

    // The same parser is used again: the failed parse must not have left it in a state that blocks
    // the next one.
    QFutureInterface<void> next;
    next.reportStarted();
    BaseEditorDocumentProcessor::runParser(
                next, parser, BaseEditorDocumentParser::InMemoryInfo::fromModelManager());
    disconnect(connection);
    QCOMPARE(refreshed.count(), 1);
    const Document::Ptr document = parser.objectCast<BuiltinEditorDocumentParser>()->document();
    QVERIFY(document);
    QCOMPARE(globalNames(document), QStringList("fromMain"));
}

void tst_EditorDocumentParser::qtHeaderConditions_data()
{
    QTest::addColumn<QString>("header"); // below the Qt headers' folder
    QTest::addColumn<QString>("opened"); // the editor's file: "" for the header itself
    QTest::addColumn<QStringList>("active"); // lines that start a block g++ -E keeps
    QTest::addColumn<QStringList>("inactive");

    // QT_CONFIG(x) is (1/QT_FEATURE_x == 1); the deprecation checks compare
    // versions; __has_include asks for a header on the include paths.
    QTest::newRow("qstring-opened")
        << "QtCore/qstring.h" << QString()
        << QStringList{"#if QT_CONFIG(regularexpression)", "#if QT_DEPRECATED_SINCE(5, 15)"}
        << QStringList{"#ifdef Q_CLANG_QDOC", "#if QT_DEPRECATED_SINCE(5, 0)"};
    QTest::newRow("qtimer-included")
        << "QtCore/qtimer.h" << "#include <QTimer>\nQTimer timer;\n"
        << QStringList{"#if __has_include(<chrono>)",
                       "#if __has_include(<chrono>) || defined(Q_QDOC)"}
        << QStringList{"#ifdef Q_CLANG_QDOC"};
}

// Qt's headers as the editor reads them on a project part with the Qt
// include paths and the compiler's macros: the blocks that the compiler
// keeps are not skipped.
void tst_EditorDocumentParser::qtHeaderConditions()
{
    QFETCH(QString, header);
    QFETCH(QString, opened);
    QFETCH(QStringList, active);
    QFETCH(QStringList, inactive);
    const QString gpp = QStringLiteral("/usr/bin/g++");
    VORTANE_REQUIRE_TOOL(QFileInfo::exists(gpp), "g++");
    const QString qtRoot = QStringLiteral("/usr/include/x86_64-linux-gnu/qt5");
    const QString headerPath = qtRoot + '/' + header;
    VORTANE_REQUIRE_TOOL(QFileInfo::exists(headerPath), "qtbase5-dev");

    // With no source given, the header itself is the file in the editor; otherwise it is reached
    // through an include in main.cpp. The conditions are checked in the header in both cases.
    const QString file = opened.isEmpty() ? headerPath : write("main.cpp", opened.toUtf8());
    // Built by hand and never given to the manager; the parser gets it as its manual part further
    // down.
    ProjectPart::Ptr qtPart(new ProjectPart);
    qtPart->displayName = QStringLiteral("qt");
    qtPart->files.append(ProjectFile(file, ProjectFile::classify(file)));
    // Both folders are needed: the first resolves names such as QtCore/qstring.h, the second
    // resolves plain ones such as QTimer.
    qtPart->headerPaths.append({qtRoot, ProjectPart::HeaderPath::IncludePath});
    qtPart->headerPaths.append({qtRoot + "/QtCore", ProjectPart::HeaderPath::IncludePath});
    qtPart->projectDefines = "#define QT_CORE_LIB\n";
    qtPart->qtVersion = ProjectPart::Qt5;
    ProjectExplorer::GccToolChain gcc(ProjectExplorer::ToolChain::ManualDetection);
    gcc.setCompilerCommand(Utils::FileName::fromString(gpp));
    // Asks the real compiler for its macros. The option matters because Qt 5 headers reject code
    // that is not position independent when Qt was built with reduced relocations.
    qtPart->evaluateToolchain(&gcc, {QStringLiteral("-fPIC")}, Utils::FileName());
    QVERIFY(qtPart->toolchainDefines.contains("#define __GNUC__"));

    BuiltinEditorDocumentParser parser(file);
    BaseEditorDocumentParser::Configuration configuration;
    configuration.manualProjectPart = qtPart;
    parser.setConfiguration(configuration);
    QCOMPARE(update(parser).finished, 1);
    // Taken from the snapshot, not from parser.document(), since that is main.cpp in the row that
    // includes the header.
    const Document::Ptr doc = parser.snapshot().document(headerPath);
    QVERIFY(doc);

    QFile source(headerPath);
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QByteArray text = source.readAll();
    // The first line after each directive spelled so.
    const auto skipped = [&](const QString &directive) {
        // The line break is part of the search, so "#if __has_include(<chrono>)" does not match
        // the longer line that goes on with "|| defined(Q_QDOC)". Only the first occurrence is
        // looked at.
        const int at = text.indexOf(directive.toUtf8() + '\n');
        // A directive that this header does not contain gives a text equal to neither expected
        // word, so the row fails and names the directive.
        if (at < 0)
            return QString("no " + directive);
        // The first position after the directive's line break. "#ifdef Q_CLANG_QDOC" has 19
        // characters, so found at 100 its block starts at 120.
        const unsigned body = unsigned(at + directive.size() + 1);
        for (const Document::Block &block : doc->skippedBlocks()) {
            if (block.contains(body))
                return QString("skipped");
        }
        return QString("active");
    };
    for (const QString &directive : active)
        QCOMPARE(skipped(directive), QString("active"));
    for (const QString &directive : inactive)
        QCOMPARE(skipped(directive), QString("skipped"));
}

// The resolver answers as the source processor finds: a file that exists
// only in an editor also through a name with "." or "..".
void tst_EditorDocumentParser::resolverFindsUnsavedFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("found");
    QTest::newRow("quoted, plain") << "new.h" << int(CPlusPlus::Client::QuotedInclude) << true;
    QTest::newRow("quoted, parent folder")
            << "../inc/new.h" << int(CPlusPlus::Client::QuotedInclude) << true;
    QTest::newRow("angle, header path")
            << "./new.h" << int(CPlusPlus::Client::AngleInclude) << true;
    // From the header path p/inc this name leads to p/src/new.h, which exists neither on disk nor
    // in an editor. Cleaning up the path must not make it match the file in p/inc.
    QTest::newRow("angle, missing") << "../src/new.h" << int(CPlusPlus::Client::AngleInclude)
                                    << false;
}

void tst_EditorDocumentParser::resolverFindsUnsavedFiles()
{
    QFETCH(QString, name);
    QFETCH(int, type);
    QFETCH(bool, found);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    WorkingCopy workingCopy;
    // Nothing is written to disk, not even the folders, so ".." has to be resolved in the text of
    // the path before the working copy is asked.
    workingCopy.insert(dir.filePath("p/inc/new.h"), "int fresh;\n", 2);
    const ProjectPart::HeaderPaths headerPaths{
            {dir.filePath("p/inc"), ProjectPart::HeaderPath::IncludePath}};
    const CPlusPlus::Snapshot::IncludeResolver resolver
            = BuiltinEditorDocumentParser::includeResolver(headerPaths, workingCopy);
    // The plain name is included from a file in the same folder, where a quoted include looks
    // first. The other names start from p/src, so "../inc/new.h" leads to p/inc/new.h.
    const QString includer = name == "new.h" ? dir.filePath("p/inc/x.h")
                                             : dir.filePath("p/src/x.cpp");
    QCOMPARE(resolver(name, CPlusPlus::Client::IncludeType(type), includer), found);
}

QTEST_MAIN(tst_EditorDocumentParser)

#include "tst_editordocumentparser.moc"
