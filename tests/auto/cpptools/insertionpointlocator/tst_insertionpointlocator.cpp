/*
 * Checks where InsertionPointLocator puts new member declarations and function definitions. The
 * declaration tests parse a marked snippet, ask for a place by class and access section, and
 * compare the answer with a marker's position. The definition test writes a header and a source to
 * a folder, parses both, finds the declaration with findSymbol() and compares the answer with a
 * literal. Both sides go through describe(), which flattens a location to text. All tests share
 * the fixture that initTestCase() builds: first the environment, then the model manager, then the
 * plugin with its file suffixes.
 */
#include <cpptools/cppfilesettings.h>
#include <cpptools/cppmodelmanager.h>
#include <cpptools/cpptoolsplugin.h>
#include <cpptools/insertionpointlocator.h>

#include <cplusplus/overview.h>
#include <cplusplus/symbols.h>

#include <testlib/cppsnippet.h>
#include <testlib/fakeeditorenvironment.h>

#include <QFile>
#include <QtTest>

#include <memory>

using namespace CppTools;
using namespace CPlusPlus;
using CppTools::Internal::CppToolsPlugin;
using Xs = InsertionPointLocator::AccessSpec;

Q_DECLARE_METATYPE(CppTools::InsertionPointLocator::AccessSpec)

namespace {

// The first symbol with the name, depth first in member order.
Symbol *findSymbol(Scope *scope, const QString &name)
{
    // The scope is tested in the condition because the recursion below passes member->asScope()
    // unchecked: for a member that is no scope, such as a variable, it is null and the loop ends
    // before it starts.
    for (int i = 0; scope && i < scope->memberCount(); ++i) {
        Symbol *member = scope->memberAt(i);
        // The unqualified name makes "void C::b()" match "b" as well, so the scope passed in
        // decides whether a declaration or a definition is found. definition() therefore searches
        // the header's document and not the source's.
        if (Overview().prettyName(member->unqualifiedName()) == name)
            return member;
        if (Symbol *found = findSymbol(member->asScope(), name))
            return found;
    }
    return nullptr;
}

QString describe(const InsertionLocation &location)
{
    if (!location.isValid())
        return QStringLiteral("invalid");
    return QStringLiteral("%1:%2:%3 [%4|%5]")
        .arg(QFileInfo(location.fileName()).fileName())
        .arg(location.line())
        .arg(location.column())
        .arg(QString(location.prefix()).replace('\n', "\\n"),
             QString(location.suffix()).replace('\n', "\\n"));
}

} // namespace

class tst_InsertionPointLocator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void accessSpecToString_data();
    void accessSpecToString();
    void declarationInClass_data();
    void declarationInClass();
    void classOfTheSameName_data();
    void classOfTheSameName();
    void classNotInFile();
    void definition_data();
    void definition();

private:
    QString path(const QString &name) const { return m_env.dir.filePath(name); }

    TestLib::FakeEditorEnvironment m_env;
    std::unique_ptr<CppToolsPlugin> m_plugin;
};

void tst_InsertionPointLocator::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    qputenv("ORB_NO_CODE_INDEXER", "1");
    QVERIFY(m_env.setUp("text/x-insertion-unused", "*.unused"));
    CppModelManager::instance();
    // For the sources that belong to headers.
    m_plugin.reset(new CppToolsPlugin);
    // definition_data() names its files a.h and a.cpp, so the suffixes must be these two, and both
    // have to be set before applySuffixesToMimeDatabase() hands them on.
    Internal::CppFileSettings *settings = CppToolsPlugin::fileSettings().data();
    settings->headerSuffix = "h";
    settings->sourceSuffix = "cpp";
    QVERIFY(settings->applySuffixesToMimeDatabase());
}

void tst_InsertionPointLocator::cleanupTestCase()
{
    // Undoes initTestCase() in reverse: the cache goes while the plugin is still there, and the
    // environment goes last.
    CppToolsPlugin::clearHeaderSourceCache();
    m_plugin.reset();
    m_env.tearDown();
}

// The first column is a plain integer so that values outside the enum can be passed too. Slots add
// 4 to the access value: 5 is 4 + 1 and reads "public slots", 7 is 4 + 3 and reads "private
// slots". A bare 4 and an unknown 42 both fall back to "public".
void tst_InsertionPointLocator::accessSpecToString_data()
{
    QTest::addColumn<int>("xsSpec");
    QTest::addColumn<QString>("text");

    QTest::newRow("signals") << 0 << "signals";
    QTest::newRow("public") << 1 << "public";
    QTest::newRow("protected") << 2 << "protected";
    QTest::newRow("private") << 3 << "private";
    QTest::newRow("slot-bit-alone") << 4 << "public";
    QTest::newRow("public-slots") << 5 << "public slots";
    QTest::newRow("protected-slots") << 6 << "protected slots";
    QTest::newRow("private-slots") << 7 << "private slots";
    QTest::newRow("unknown") << 42 << "public";
}

void tst_InsertionPointLocator::accessSpecToString()
{
    QFETCH(int, xsSpec);
    QFETCH(QString, text);
    QCOMPARE(InsertionPointLocator::accessSpecToString(Xs(xsSpec)), text);
}

// Prefix and suffix carry the label and the spacing that the new declaration needs. An empty
// prefix means that an existing section is reused. A suffix of one line break keeps a blank line
// before the section that follows; it is empty where the closing brace follows.
void tst_InsertionPointLocator::declarationInClass_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<Xs>("xsSpec");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("suffix");

    // The @ marks where the declaration goes.
    QTest::newRow("class-without-labels")
        << QByteArray("class C {\n    int x;\n@};\n") << Xs::Public << "\npublic:\n" << "";
    QTest::newRow("empty-class") << QByteArray("class C {@};\n") << Xs::Public << "public:\n" << "";
    QTest::newRow("struct-gets-a-label-too")
        << QByteArray("struct C {\n    int x;\n@};\n") << Xs::Public << "\npublic:\n" << "";
    QTest::newRow("protected-before-private")
        << QByteArray("class C {\npublic:\n    void a();\n@private:\n    int b;\n};\n")
        << Xs::Protected << "protected:\n" << "\n";
    QTest::newRow("exact-section-not-last")
        << QByteArray("class C {\npublic:\n    void a();\n@private:\n    int b;\n};\n")
        << Xs::Public << "" << "\n";
    QTest::newRow("exact-last-section")
        << QByteArray("class C {\nprivate:\n    int b;\npublic:\n    void a();\n@};\n")
        << Xs::Public << "" << "";
    QTest::newRow("private-after-everything")
        << QByteArray("class C {\npublic:\n    void a();\nprotected:\n    void b();\n@};\n")
        << Xs::Private << "private:\n" << "";
    QTest::newRow("signals-end-the-public-section")
        << QByteArray("class C {\npublic:\n    void a();\n@private slots:\n    void b();\n};\n")
        << Xs::Signals << "signals:\n" << "\n";
    // A bare "slots:" keeps the access of the label before it, so this counts as an existing
    // public slots section and no label is expected.
    QTest::newRow("lone-slots-after-public")
        << QByteArray("class C {\npublic:\n    void a();\nslots:\n    void b();\n@};\n")
        << Xs::PublicSlot << "" << "";
    QTest::newRow("same-label-again-joins")
        << QByteArray("class C {\npublic:\n    void a();\npublic:\n    void b();\n"
                      "@private:\n    int c;\n};\n")
        << Xs::Public << "" << "\n";
    QTest::newRow("nested-class")
        << QByteArray("struct Outer {\n    class C {\n        int x;\n    @};\n};\n")
        << Xs::Private << "\nprivate:\n" << "";
}

void tst_InsertionPointLocator::declarationInClass()
{
    QFETCH(QByteArray, source);
    QFETCH(Xs, xsSpec);
    QFETCH(QString, prefix);
    QFETCH(QString, suffix);
    const QString fileName = path("class.h");
    const TestLib::CppSnippet snippet(source, {}, fileName);
    const Class *clazz = snippet.symbol("C") ? snippet.symbol("C")->asClass() : nullptr;
    QVERIFY(clazz);

    const InsertionPointLocator locator{CppRefactoringChanges(snippet.snapshot())};
    const InsertionLocation location = locator.methodDeclarationInClass(fileName, clazz, xsSpec);
    QCOMPARE(describe(location), describe(InsertionLocation(fileName, prefix, suffix,
                                                            unsigned(snippet.line()),
                                                            unsigned(snippet.column()))));
}

void tst_InsertionPointLocator::classOfTheSameName_data()
{
    QTest::addColumn<QByteArray>("source");

    // The first @ marks the class asked for, the second where the declaration goes.
    QTest::newRow("other-namespace-after")
        << QByteArray("namespace x {\n@class C {\npublic:\n    void a();\n@};\n}\n"
                      "namespace y {\nclass C {\npublic:\n    void b();\n};\n}\n");
    QTest::newRow("nested-in-other-classes")
        << QByteArray("struct A {\n    @class C {\n    public:\n        void a();\n    @};\n};\n"
                      "struct B {\n    class C {\n    public:\n        void b();\n    };\n};\n");
    QTest::newRow("global-and-namespace")
        << QByteArray("@class C {\npublic:\n    void a();\n@};\n"
                      "namespace y {\nclass C {\npublic:\n    void b();\n};\n}\n");
}

void tst_InsertionPointLocator::classOfTheSameName()
{
    QFETCH(QByteArray, source);
    const QString fileName = path("same.h");
    const TestLib::CppSnippet snippet(source, {}, fileName);
    QCOMPARE(snippet.markerCount(), 2);
    // As from an editor's own parse: symbols other than the locator's.
    const TestLib::CppSnippet editorParse(source, {}, fileName);
    Symbol *symbol = editorParse.symbol("C", 0);
    const Class *clazz = symbol ? symbol->asClass() : nullptr;
    QVERIFY(clazz);

    const InsertionPointLocator locator{CppRefactoringChanges(snippet.snapshot())};
    const InsertionLocation location = locator.methodDeclarationInClass(fileName, clazz,
                                                                        Xs::Public);
    QCOMPARE(describe(location), describe(InsertionLocation(fileName, "", "",
                                                            unsigned(snippet.line(1)),
                                                            unsigned(snippet.column(1)))));
}

void tst_InsertionPointLocator::classNotInFile()
{
    const QString fileName = path("other.h");
    const TestLib::CppSnippet snippet("class D {};\n", {}, fileName);
    const TestLib::CppSnippet elsewhere("class C {};\n", {}, path("c.h"));
    const InsertionPointLocator locator{CppRefactoringChanges(snippet.snapshot())};
    const InsertionLocation location = locator.methodDeclarationInClass(
        fileName, elsewhere.symbol("C")->asClass(), Xs::Public);
    QVERIFY(!location.isValid());
    QCOMPARE(location.line(), 0u);
    QVERIFY(location.fileName().isEmpty());
}

void tst_InsertionPointLocator::definition_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QString>("sourceName");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("declaration");
    QTest::addColumn<bool>("useSymbolFinder");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("expected");

    const QByteArray members = "class C {\n    void a();\n    void b();\n    void c();\n};\n";
    QTest::newRow("after-defined-neighbour")
        << members << "a.cpp" << QByteArray("void C::a()\n{\n}\n") << "b" << true << ""
        << "a.cpp:4:2 [\\n\\n|]";
    QTest::newRow("before-later-neighbour")
        << members << "a.cpp" << QByteArray("\nvoid C::c()\n{\n}\n") << "b" << true << ""
        << "a.cpp:3:1 [|\\n\\n]";
    // The destination is empty and unknown to the snapshot: its start.
    QTest::newRow("neighbour-in-other-file-ignored")
        << members << "b.cpp" << QByteArray("void C::a()\n{\n}\n") << "b" << true << "a.cpp"
        << "a.cpp:1:1 [\\n|\\n]";
    const QByteArray templateMembers
        = "template <typename T>\nclass C {\n    void a();\n    void b();\n    void c();\n};\n";
    QTest::newRow("before-later-template-neighbour")
        << templateMembers << "a.cpp"
        << QByteArray("\ntemplate <typename T>\nvoid C<T>::c()\n{\n}\n") << "b" << true << ""
        << "a.cpp:3:1 [|\\n\\n]";
    QTest::newRow("after-template-neighbour")
        << templateMembers << "a.cpp"
        << QByteArray("template <typename T>\nvoid C<T>::a()\n{\n}\n") << "b" << true << ""
        << "a.cpp:5:2 [\\n\\n|]";
    QTest::newRow("already-defined")
        << members << "a.cpp" << QByteArray("void C::b()\n{\n}\n") << "b" << true << ""
        << "none";
    QTest::newRow("defined-yet-not-asked")
        << members << "a.cpp" << QByteArray("void C::b()\n{\n}\n") << "b" << false << ""
        << "a.cpp:5:1 [\\n|\\n]";
    // main.cpp does not pair up with a.h, so the definition goes to the end of the header itself.
    QTest::newRow("header-without-source")
        << QByteArray("void f();\n") << "main.cpp" << QByteArray("int x;\n") << "f" << true
        << "" << "a.h:2:1 [\\n|\\n]";
    QTest::newRow("end-of-inner-namespace")
        << QByteArray("namespace a {\nnamespace b {\nclass C {\n    void f();\n};\n}\n}\n")
        << "a.cpp"
        << QByteArray("namespace a {\nint i;\nnamespace b {\nint j;\n}\n}\nint k;\n") << "f"
        << true << "" << "a.cpp:5:7 [\\n\\n|\\n]";
    QTest::newRow("first-namespace-of-a-depth")
        << QByteArray("namespace a {\nvoid f();\n}\n") << "a.cpp"
        << QByteArray("namespace a {\nint i;\n}\nnamespace a {\nint j;\n}\n") << "f" << true
        << "" << "a.cpp:3:7 [\\n\\n|\\n]";
    QTest::newRow("end-of-file")
        << QByteArray("void f();\n") << "a.cpp" << QByteArray("int x;\n") << "f" << true << ""
        << "a.cpp:3:1 [\\n|\\n]";
}

void tst_InsertionPointLocator::definition()
{
    QFETCH(QByteArray, header);
    QFETCH(QString, sourceName);
    QFETCH(QByteArray, source);
    QFETCH(QString, declaration);
    QFETCH(bool, useSymbolFinder);
    QFETCH(QString, destination);
    QFETCH(QString, expected);
    // Each row in a folder of its own, so that header and source pair up.
    QDir dir(path(QTest::currentDataTag()));
    QVERIFY(dir.mkpath("."));
    const QString headerName = dir.filePath("a.h");
    const QString sourcePath = dir.filePath(sourceName);
    // Added before the text is written and parsed, so that the file and the snippet agree on line
    // numbers.
    source.prepend("#include \"" + headerName.toUtf8() + "\"\n");
    for (const auto &file : {qMakePair(headerName, header), qMakePair(sourcePath, source)}) {
        QFile out(file.first);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(file.second) == file.second.size());
    }
    // A destination that is not there yet is made as an empty file and is not passed to the
    // snippet below, so the locator has to cope with a file it has no document for.
    if (!destination.isEmpty() && !QFileInfo::exists(dir.filePath(destination))) {
        QFile out(dir.filePath(destination));
        QVERIFY(out.open(QIODevice::WriteOnly));
    }

    const TestLib::CppSnippet snippet(source, {{headerName, header}}, sourcePath);
    Symbol *decl = findSymbol(snippet.document(headerName)->globalNamespace(), declaration);
    QVERIFY(decl);
    const InsertionPointLocator locator{CppRefactoringChanges(snippet.snapshot())};
    const QList<InsertionLocation> locations = locator.methodDefinition(
        decl, useSymbolFinder, destination.isEmpty() ? QString() : dir.filePath(destination));
    QVERIFY(locations.size() <= 1);
    // An empty list is a valid answer, and first() must not be called on it, so it is turned into
    // "none" beforehand.
    QCOMPARE(locations.isEmpty() ? QString("none") : describe(locations.first()), expected);
}

QTEST_MAIN(tst_InsertionPointLocator)

#include "tst_insertionpointlocator.moc"
