/*
 * Runs usage searches through the real model manager and reads their results back from the search
 * result pane. A typical test parses shape.h into a snippet of its own, picks a symbol there,
 * pairs it with the manager's snapshot in a lookup context and waits for the search task to end.
 * Smaller tests call the helpers behind "search again" directly: building a symbol's id chain,
 * finding the symbol again from that chain and reading source text. The project on disk, the
 * manager's snapshot, the pane and the global thread pool are shared between tests, so what one
 * test leaves changed there is seen by those that run after it.
 */
#include <cpptools/cppfindreferences.h>
#include <cpptools/cppmodelmanager.h>

#include <cplusplus/control.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/translationunit.h>
#include <testlib/cppsnippet.h>
#include <testlib/cppusagesproject.h>
#include <testlib/fakecppeditorhandle.h>

#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/find/searchresultwindow.h>

#include <QSemaphore>
#include <QThreadPool>
#include <QtTest>

using namespace CppTools;
using CppTools::Internal::CppFindReferencesParameters;
using TestLib::CppSnippet;
using TestLib::CppUsagesProject;

namespace {

CppModelManager *manager()
{
    return CppModelManager::instance();
}

} // namespace

// Usage searches through the model manager over files on disk, their
// results as the pane shows them, search again and rename.
class tst_FindReferences : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void idChain_data();
    void idChain();
    void refindSymbol_data();
    void refindSymbol();
    void tokenReferences();
    void unreadableSource();
    void usages_data();
    void usages();
    void unsavedTextIsSearched();
    void searchAgain_data();
    void searchAgain();
    void openingAHit();
    void pauseAndResume();
    void closingTheTabCancels();
    void onePoolThreadFinishes();
    // Has to stay last, since Qt Test runs the slots in declaration order. It leaves area renamed
    // to extent on disk, and earlier tests look up area in shape.h.
    void renameRewritesAndReparses();

private:
    // shape.h as an open editor has it: parsed and checked afresh.
    CppSnippet editorDocument() const
    {
        return CppSnippet(m_project.contents("shape.h"), {}, m_project.path("shape.h"));
    }
    // Returns false when shape.h declares no such symbol or when the search run reports failure.
    // If task is given, it is passed on to receive the search's future.
    bool findUsages(const QString &name, QFuture<void> *task = nullptr);

    // Set up once for all tests, not per test, so edits to its files persist until they are
    // written back.
    CppUsagesProject m_project;
};

void tst_FindReferences::initTestCase()
{
    // Comes before the project is set up, so that locations asked of QStandardPaths from there on
    // are the test ones and not the user's own.
    QStandardPaths::setTestModeEnabled(true);
    QString error;
    QVERIFY2(m_project.setUp(&error), qPrintable(error));
    // The lookup goes by name string, so the type must be registered under this fully qualified
    // spelling.
    QVERIFY(QMetaType::type("CppTools::Internal::CppFindReferencesParameters")
            != QMetaType::UnknownType);
}

void tst_FindReferences::cleanupTestCase()
{
    m_project.tearDown();
}

void tst_FindReferences::cleanup()
{
    // Runs after each data row too, and also after a failed one, so the newest page and the hits
    // read by a test are its own.
    Core::SearchResultWindow::instance()->clearContents();
}

bool tst_FindReferences::findUsages(const QString &name, QFuture<void> *task)
{
    // The symbol belongs to the snippet's document, so the snippet has to stay in scope until the
    // search has returned.
    const CppSnippet snippet = editorDocument();
    CPlusPlus::Symbol *symbol = snippet.symbol(name);
    if (!symbol)
        return false;
    // The symbol comes from a fresh parse while the snapshot holds the manager's own shape.h. The
    // search therefore has to match declarations across two parses and cannot rely on equal
    // pointers.
    const CPlusPlus::LookupContext context(snippet.document(), manager()->snapshot());
    return CppUsagesProject::runSearch([&] { manager()->findUsages(symbol, context); }, task);
}

void tst_FindReferences::idChain_data()
{
    // A chain runs from the global namespace, "n", inwards to the symbol. A named entry is a kind
    // and a name, as in "c|C", and a declaration also carries its type, as in "d,int|b". Unnamed
    // scopes are numbered from 0 within their parent: in the second row b0 is the body of g and b1
    // the second block inside it.
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("line");
    QTest::addColumn<QByteArrayList>("chain");

    QTest::newRow("member function")
        << QByteArray("namespace N { class C { void f() {} }; }\n") << "f" << 0
        << QByteArrayList{"n", "n|N", "c|C", "f|f"};
    QTest::newRow("second unnamed block")
        << QByteArray("void g()\n{\n    { int a; }\n    { int b; }\n}\n") << "b" << 4
        << QByteArrayList{"n", "f|g", "b0", "b1", "d,int|b"};
    QTest::newRow("unnamed namespace")
        << QByteArray("namespace { enum E { X }; }\n") << "X" << 0
        << QByteArrayList{"n", "n0", "e|E", "d,int|X"};
}

void tst_FindReferences::idChain()
{
    QFETCH(QByteArray, source);
    QFETCH(QString, name);
    QFETCH(int, line);
    QFETCH(QByteArrayList, chain);

    // A marker on the line picks the symbol declared there.
    QByteArray marked = source;
    if (line > 0) {
        int at = 0;
        for (int i = 1; i < line; ++i)
            at = marked.indexOf('\n', at) + 1;
        marked.insert(at, '@');
    }
    const CppSnippet snippet(marked);
    CPlusPlus::Symbol *symbol = snippet.symbol(name, line > 0 ? 0 : -1);
    QVERIFY(symbol);
    QCOMPARE(Internal::symbolIdChain(symbol), chain);
}

void tst_FindReferences::refindSymbol_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<int>("line"); // of the symbol found again, 0 for none

    const QByteArray source = "namespace N {\nclass C { void f(); };\n}\n";
    QTest::newRow("unchanged") << source << source << 2;
    QTest::newRow("moved down") << source
        << QByteArray("int x;\n\nnamespace N {\nint y;\nclass C {\n int z;\n void f(); };\n}\n")
        << 7;
    // In the new text C sits in the third opening of N. All three openings have the same id, so a
    // search that settled for the first match would find no C in it.
    QTest::newRow("namespace opened twice")
        << QByteArray("namespace N { }\nnamespace N {\nclass C { void f(); };\n}\n")
        << QByteArray("namespace N { int a; }\nnamespace N { }\nnamespace N {\n"
                      "class C { void f(); };\n}\n")
        << 4;
    // The last link, "f|f", has no counterpart once f is called g, so no symbol is expected even
    // though N and C still match.
    QTest::newRow("renamed away") << source
        << QByteArray("namespace N {\nclass C { void g(); };\n}\n") << 0;
    // The printer names an unnamed type by its token's index.
    QTest::newRow("variable of an unnamed type, moved down")
        << QByteArray("struct { int a; } f;\n")
        << QByteArray("int x;\nint y;\nstruct { int a; } f;\n") << 3;
}

void tst_FindReferences::refindSymbol()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(int, line);

    // Serves as a key only: the old text is in the snippet's snapshot and the new text in the
    // working copy, and nothing is written under this path.
    const QString fileName = QDir::temp().filePath("refind.h");
    const CppSnippet old(before, {}, fileName);
    CppFindReferencesParameters parameters;
    CPlusPlus::Symbol *symbol = old.symbol("f");
    QVERIFY(symbol);
    parameters.idChain = Internal::symbolIdChain(symbol);
    parameters.fileName = fileName.toUtf8();

    // The snapshot still holds the old text, so the expected line numbers come out only if the
    // working copy is preferred over it.
    WorkingCopy workingCopy;
    workingCopy.insert(fileName, after);
    CPlusPlus::LookupContext context;
    CPlusPlus::Symbol *found
            = Internal::refindSymbol(parameters, old.snapshot(), &context, workingCopy);
    QCOMPARE(found ? int(found->line()) : 0, line);
    if (found) {
        // For the unnamed struct this holds although six more tokens now precede it, so the chain
        // must not depend on the token index in the printed type.
        QCOMPARE(Internal::symbolIdChain(found), parameters.idChain);
        // On success the context must be filled in as well, for the newly parsed document, because
        // the symbol found is of use only together with it.
        QVERIFY(context.thisDocument());
        QCOMPARE(context.thisDocument()->fileName(), fileName);
    }
}

void tst_FindReferences::tokenReferences()
{
    const CppSnippet snippet("int x;\nint f(int x) { return x; }\nint g() { return x + x; }\n");
    const CPlusPlus::LookupContext context(snippet.document(), snippet.snapshot());
    CPlusPlus::Symbol *global = snippet.symbol("x");
    QVERIFY(global);
    const QList<int> references = manager()->references(global, context);
    // The declaration and the two uses in g, not f's own x.
    QCOMPARE(references.size(), 3);
    // References are token indexes, which mean something only in the translation unit they were
    // found in.
    CPlusPlus::TranslationUnit *unit = snippet.document()->translationUnit();
    QList<int> lines;
    for (int token : references) {
        int line = 0;
        unit->getTokenStartPosition(unsigned(token), &line);
        lines << line;
    }
    QCOMPARE(lines, (QList<int>{1, 3, 3}));
}

void tst_FindReferences::unreadableSource()
{
    const QString missing = m_project.path("missing.h");
    // Must be installed before the call that warns, and the test fails if the warning never comes.
    // The path is escaped because its dots would otherwise match any character, and the system's
    // error text is left open.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("^Could not read " + QRegularExpression::escape(missing)
                                            + "\\. Error: .+"));
    QCOMPARE(Internal::getSource(Utils::FileName::fromString(missing), WorkingCopy()),
             QByteArray());
    // Text in the working copy is enough: the same path, still absent from disk, now yields its
    // unsaved content.
    WorkingCopy unsaved;
    unsaved.insert(missing, "int unsaved;\n");
    QCOMPARE(Internal::getSource(Utils::FileName::fromString(missing), unsaved),
             QByteArray("int unsaved;\n"));
}

void tst_FindReferences::usages_data()
{
    // A hit reads file:line:column:length, with lines counted from 1 and columns from 0. In "int
    // Geo::Shape::area() const" the name starts after 16 characters and is 4 long, hence
    // shape.cpp:2:16:4.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("term");
    QTest::addColumn<int>("candidates");
    QTest::addColumn<QStringList>("hits");

    // The member and the static function are looked for in the header and
    // its includers only; the class and the namespace function wherever the
    // name is known, which other.cpp's own Shape and scale are not.
    QTest::newRow("member") << "area" << "Geo::Shape::area" << 3
        << QStringList{"shape.cpp:2:16:4", "shape.h:6:8:4", "user.cpp:6:13:4"};
    QTest::newRow("class") << "Shape" << "Geo::Shape" << 4
        << QStringList{"shape.cpp:2:9:5", "shape.h:3:6:5", "user.cpp:5:9:5"};
    QTest::newRow("namespace function") << "scale" << "Geo::scale" << 4
        << QStringList{"shape.cpp:3:9:5", "shape.h:9:4:5", "user.cpp:6:27:5"};
    QTest::newRow("static function") << "helper" << "Geo::helper" << 3
        << QStringList{"shape.cpp:2:45:6", "shape.h:10:11:6", "user.cpp:6:51:6"};
}

void tst_FindReferences::usages()
{
    QFETCH(QString, name);
    QFETCH(QString, term);
    QFETCH(int, candidates);
    QFETCH(QStringList, hits);

    QFuture<void> task;
    QVERIFY(findUsages(name, &task));
    const QStringList labels = TestLib::searchPageLabels();
    QVERIFY2(labels.contains("C++ Usages:") && labels.contains(term),
             qPrintable(labels.join('|')));
    QStringList shown = CppUsagesProject::hitTexts();
    // Sorted as text on both sides, so the test does not depend on the order in which files
    // deliver their hits.
    shown.sort();
    QCOMPARE(shown, hits);
    // Progress counts searched files, not hits. For the class it must reach 4 although only three
    // files have a hit.
    QCOMPARE(task.progressMinimum(), 0);
    QCOMPARE(task.progressMaximum(), candidates);
    QCOMPARE(task.progressValue(), candidates);
    QVERIFY(!task.isCanceled());
}

void tst_FindReferences::unsavedTextIsSearched()
{
    TestLib::FakeCppEditorHandle editor(m_project.path("user.cpp"));
    editor.type("#include \"shape.h\"\n"
                "int use()\n"
                "{\n"
                "    Geo::Shape s;\n"
                "\n"
                "    return s.area() * 2;\n"
                "}\n",
                2);
    manager()->registerCppEditorDocument(&editor);
    const bool ran = findUsages("area");
    // Done before any check, because a failing check returns at once and would leave the manager
    // with a pointer to a handle that is gone.
    manager()->unregisterCppEditorDocument(editor.filePath());
    QVERIFY(ran);
    QStringList shown = CppUsagesProject::hitTexts();
    shown.sort();
    QCOMPARE(shown, (QStringList{"shape.cpp:2:16:4", "shape.h:6:8:4", "user.cpp:6:13:4"}));
    // The expected positions alone don't show which text was searched; the line text does, as "*
    // 2" is in the typed version.
    const QList<Core::SearchResultItem> items = TestLib::shownSearchHits();
    bool unsavedLine = false;
    for (const Core::SearchResultItem &item : items)
        unsavedLine = unsavedLine || item.lineText == "    return s.area() * 2;";
    QVERIFY(unsavedLine);
}

void tst_FindReferences::searchAgain_data()
{
    QTest::addColumn<QByteArray>("header"); // empty: the header leaves the snapshot
    QTest::addColumn<QStringList>("hits");

    QTest::newRow("declaration moved")
        << QByteArray("#pragma once\n"
                      "namespace Geo {\n"
                      "int scale(int x);\n"
                      "class Shape\n"
                      "{\n"
                      "public:\n"
                      "    int size;\n"
                      "\n"
                      "    int area() const;\n"
                      "};\n"
                      "static int helper(int x) { return x; }\n"
                      "}\n")
        << QStringList{"shape.cpp:2:16:4", "shape.h:9:8:4", "user.cpp:6:13:4"};
    QTest::newRow("file left") << QByteArray() << QStringList();
}

void tst_FindReferences::searchAgain()
{
    QFETCH(QByteArray, header);
    QFETCH(QStringList, hits);

    QVERIFY(findUsages("area"));
    QCOMPARE(CppUsagesProject::hitTexts().size(), 3);
    // Kept to check later that searching again fills this same page and opens no new one.
    Core::Internal::SearchResultWidget *page = TestLib::newestSearchPage();
    QAbstractButton *again = TestLib::searchPageButton("Search again");
    QVERIFY(again);

    const QByteArray original = m_project.contents("shape.h");
    if (header.isEmpty()) {
        manager()->removeFilesFromSnapshot({m_project.path("shape.h")});
    } else {
        QVERIFY(m_project.write("shape.h", header));
        QVERIFY(m_project.index({"shape.h"}));
    }

    QFuture<void> task;
    bool ran = false;
    if (header.isEmpty()) {
        // Nothing is started: the search ends at once.
        again->click();
        ran = true;
    } else {
        ran = CppUsagesProject::runSearch([again] { again->click(); }, &task);
    }
    // The header is restored before the results are judged, as a failing check returns early.
    // Indexing also puts shape.h back into the snapshot after the row that removed it.
    QVERIFY(m_project.write("shape.h", original));
    QVERIFY(m_project.index({"shape.h"}));
    QVERIFY(ran);
    QCOMPARE(TestLib::newestSearchPage(), page);
    QStringList shown = CppUsagesProject::hitTexts();
    shown.sort();
    QCOMPARE(shown, hits);
    // Left out for the removed header: no task was started there, and a default-constructed
    // QFuture counts as canceled.
    if (!header.isEmpty())
        QVERIFY(!task.isCanceled());
}

void tst_FindReferences::openingAHit()
{
    QVERIFY(findUsages("area"));
    Core::SearchResultItem declaration;
    for (const Core::SearchResultItem &hit : TestLib::shownSearchHits()) {
        if (QFileInfo(hit.pathParts.value(0)).fileName() == "shape.h")
            declaration = hit;
    }
    QCOMPARE(declaration.lineNumber, 6);
    emit TestLib::newestSearchPage()->activated(declaration);
    Core::IEditor *editor = Core::EditorManager::currentEditor();
    QVERIFY(editor);
    QCOMPARE(editor->document()->filePath().toString(), m_project.path("shape.h"));
    QCOMPARE(editor->currentLine(), 6);
    // The editor counts columns from 1, so the hit's column 8 is 9 here.
    QCOMPARE(editor->currentColumn(), 9);
    Core::EditorManager::closeAllEditors(false);
}

// Holds the global pool's one thread until release, so that a search
// started meanwhile waits in the queue.
class PoolHold
{
public:
    // The old limit is read in the initializer list, before the body lowers it to 1.
    PoolHold() : m_threads(QThreadPool::globalInstance()->maxThreadCount())
    {
        QThreadPool::globalInstance()->setMaxThreadCount(1);
        QThreadPool::globalInstance()->start([this] {
            m_holding.release();
            m_hold.acquire();
        });
        // Waits until the task is really running. Returning earlier could let a search take the
        // only thread first.
        m_holding.acquire();
    }
    ~PoolHold()
    {
        // Frees the thread also when a failed check left the test before its own release.
        release();
        QThreadPool::globalInstance()->setMaxThreadCount(m_threads);
    }
    void release()
    {
        // Makes a second call do nothing, so the destructor can follow an explicit release without
        // adding another permit.
        if (!m_released)
            m_hold.release();
        m_released = true;
    }

private:
    const int m_threads;
    // The pool task blocks on this one until release, while the constructor blocks on m_holding
    // until that task has started. Both begin with no permits.
    QSemaphore m_hold;
    QSemaphore m_holding;
    bool m_released = false;
};

void tst_FindReferences::pauseAndResume()
{
    // Created before the search starts, so the end signal cannot slip by unseen.
    QSignalSpy ended(Core::ProgressManager::instance(), &Core::ProgressManager::allTasksFinished);
    const CppSnippet snippet = editorDocument();
    const CPlusPlus::LookupContext context(snippet.document(), manager()->snapshot());
    PoolHold hold;
    // Returns without waiting for the search, which cannot proceed while the only thread is held.
    // The pause state can thus be checked with no race against the search finishing.
    const QFuture<void> task = CppUsagesProject::startSearch(
        [&] { manager()->findUsages(snippet.symbol("Shape"), context); });
    QVERIFY(task.isRunning());
    emit TestLib::newestSearchPage()->paused(true);
    QVERIFY(task.isPaused());
    emit TestLib::newestSearchPage()->paused(false);
    QVERIFY(!task.isPaused());
    hold.release();
    QVERIFY(CppUsagesProject::waitForSearchEnd(ended));
    // The hits reach the pane through its own queue, which may still hold
    // some when the task's end is announced.
    QTRY_COMPARE_WITH_TIMEOUT(CppUsagesProject::hitTexts().size(), 3, 30000);
}

void tst_FindReferences::closingTheTabCancels()
{
    // The search waits in the queue while its tab goes.
    PoolHold hold;
    QSignalSpy ended(Core::ProgressManager::instance(), &Core::ProgressManager::allTasksFinished);
    const CppSnippet snippet = editorDocument();
    const CPlusPlus::LookupContext context(snippet.document(), manager()->snapshot());
    const QFuture<void> task = CppUsagesProject::startSearch(
        [&] { manager()->findUsages(snippet.symbol("Shape"), context); });
    Core::SearchResultWindow::instance()->clearContents();
    // Comes only after the tab is gone, so the cancel reaches a search that has not begun. The
    // queued task then gets its thread and can end.
    hold.release();
    QVERIFY(CppUsagesProject::waitForSearchEnd(ended));
    QVERIFY(task.isCanceled());
    QCOMPARE(TestLib::newestSearchPage(), nullptr);
}

void tst_FindReferences::onePoolThreadFinishes()
{
    QThreadPool *pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    // With a single thread, a search that kept it while waiting for other work queued in the same
    // pool would never end.
    pool->setMaxThreadCount(1);
    QFuture<void> task;
    const bool ran = findUsages("Shape", &task);
    // Put back before the check, which returns on failure and would leave later tests with one
    // thread.
    pool->setMaxThreadCount(threads);
    QVERIFY(ran);
    // The hits reach the pane through its own queue, which may still hold
    // some when the task's end is announced.
    QTRY_COMPARE_WITH_TIMEOUT(CppUsagesProject::hitTexts().size(), 3, 30000);
    QVERIFY(!task.isCanceled());
}

void tst_FindReferences::renameRewritesAndReparses()
{
    const CppSnippet snippet = editorDocument();
    CPlusPlus::Symbol *symbol = snippet.symbol("area");
    QVERIFY(symbol);
    const CPlusPlus::LookupContext context(snippet.document(), manager()->snapshot());
    QVERIFY(CppUsagesProject::runSearch(
        [&] { manager()->renameUsages(symbol, context, QString()); }));
    // The hits reach the pane through its own queue, which may still hold
    // some when the task's end is announced.
    QTRY_COMPARE_WITH_TIMEOUT(CppUsagesProject::hitTexts().size(), 3, 30000);

    // The replacement is pre-filled with the symbol's name.
    QLineEdit *replacement = TestLib::searchPageReplaceField();
    QVERIFY(replacement);
    QCOMPARE(replacement->text(), QString("area"));
    replacement->setText("extent");

    // A file changed since the search keeps its text.
    const QByteArray user = m_project.contents("user.cpp");
    QByteArray changedUser = user;
    // The extra line pushes the text from use() on down by one, so positions recorded by the
    // search, such as 6:13, no longer fit this file.
    changedUser.replace("int use()\n", "// moved\nint use()\n");
    QVERIFY(m_project.write("user.cpp", changedUser));

    QAbstractButton *replace = TestLib::searchPageButton("Replace");
    QVERIFY(replace);
    replace->click();
    // Checked without waiting: the files must be rewritten by the time the click returns. Only the
    // parsing that follows is polled for.
    QVERIFY(m_project.contents("shape.h").contains("    int extent() const;\n"));
    QVERIFY(m_project.contents("shape.cpp").contains("int Geo::Shape::extent() const"));
    QCOMPARE(m_project.contents("user.cpp"), changedUser);

    // The changed files are parsed again.
    const auto knows = [](const QString &path, const char *name) {
        // The snapshot is fetched anew on each call, so polling sees a later parse. The document
        // is null while the path is not in the snapshot.
        const CPlusPlus::Document::Ptr document = manager()->snapshot().document(path);
        // Looks the name up without creating it, so it is found only if the parsed text contained
        // it.
        return document && document->control()->findIdentifier(name, int(qstrlen(name)));
    };
    QTRY_VERIFY_WITH_TIMEOUT(knows(m_project.path("shape.h"), "extent"), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(knows(m_project.path("shape.cpp"), "extent"), 30000);
}

// The Q_OBJECT class is defined in a source file, so the moc output has to be included after it to
// supply the meta-object through which the test slots are found.
QTEST_MAIN(tst_FindReferences)

#include "tst_findreferences.moc"
