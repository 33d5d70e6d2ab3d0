/*
 * Checks which "Add #include" quick fixes are offered for the name under the cursor, with what
 * priority, and what text they insert. The fixture headers are written to disk and indexed once,
 * then registered under a fake project whose include paths determine how a directive is spelled.
 * Each data row loads its own small source, in which @ marks the cursor. The last test gives the
 * loaded file a project part of its own and afterwards restores the fixture part alone.
 */
#include <testlib/fakeproject.h>
#include <testlib/quickfixtestcase.h>

#include <cpptools/cppmodelmanager.h>
#include <cpptools/projectinfo.h>
#include <cpptools/projectpart.h>

#include <QtTest>

#include <memory>

using CppTools::ProjectPart;
using TestLib::QuickFixTestFile;

namespace {

using Offer = QPair<QString, int>;
using Offers = QList<Offer>;

struct FixtureFile
{
    // Path relative to the project folder; the same string serves for writing, indexing and
    // listing the file in the part.
    const char *name;
    const char *text;
};

// Headers below fixed include folders, outside every case's folder.
const FixtureFile fixtureFiles[] = {
    {"fx/include/QtCore/qstring.h", "class QString\n{\npublic:\n    QString();\n};\n"},
    {"fx/include/QtCore/QString", "#include \"qstring.h\"\n"},
    {"fx/lib/Widget", "class Widget {};\n"},
    {"fx/lib/aBox.h", "class Box {};\n"},
    {"fx/lib/deep/thing.h", "class Thing {};\n"},
    {"fx/x/qtfoo/foo.h", "class Foo {};\n"},
};

// Found on disk only, never indexed.
const FixtureFile diskOnlyFiles[] = {
    {"fx/include/QtWidgets/QWidget", "// forwards\n"},
    {"fx/include/QtCore/Qt", "// forwards\n"},
};

// Filters by the start of the description, so other quick fixes available at the same spot do not
// disturb the comparisons.
bool isIncludeOffer(const QString &text)
{
    return text.startsWith(QLatin1String("Add #include "));
}

// Wraps a statement in a function body, so the name under the cursor is used at block scope. The @
// marker passes through unchanged.
QByteArray inFunction(const QByteArray &statement)
{
    return "void f()\n{\n    " + statement + "\n}\n";
}

} // namespace

class tst_AddIncludeQuickFix : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void offers_data();
    void offers();
    void insertsDirective_data();
    void insertsDirective();
    void headerPathsOfTheFilesOwnPart();

private:
    Offers includeOffers();
    ProjectPart::Ptr fixturePart();
    bool setParts(const QList<ProjectPart::Ptr> &parts);

    TestLib::QuickFixTestCase m_case;
    std::unique_ptr<TestLib::FakeProject> m_project;
};

void tst_AddIncludeQuickFix::initTestCase()
{
    QString error;
    QVERIFY2(m_case.setUp(&error), qPrintable(error));
    for (const FixtureFile &file : fixtureFiles)
        QVERIFY(m_case.project().write(file.name, file.text));
    for (const FixtureFile &file : diskOnlyFiles)
        QVERIFY(m_case.project().write(file.name, file.text));

    // setParts() hands this pointer to ProjectInfo, so the project has to exist before the first
    // call.
    m_project = std::make_unique<TestLib::FakeProject>("fixture");
    QVERIFY(setParts({fixturePart()}));
    // Only the first table is indexed. QWidget and Qt stay out, so an offer for them can come only
    // from a file name found in an include folder.
    QStringList names;
    for (const auto &file : fixtureFiles)
        names << file.name;
    QVERIFY(m_case.project().index(names));
}

void tst_AddIncludeQuickFix::cleanupTestCase()
{
    // The project is still null if initTestCase() stopped at an earlier check, because QVERIFY
    // returns from the function on failure.
    if (m_project) {
        // The slot is looked up at run time by its name and argument type text, so the compiler
        // does not notice a rename.
        QMetaObject::invokeMethod(CppTools::CppModelManager::instance(), "onAboutToRemoveProject",
                                  Q_ARG(ProjectExplorer::Project *, m_project.get()));
    }
    m_case.tearDown();
    // Released last, so the pointer given to the model manager stays valid during the removal call
    // and the teardown.
    m_project.reset();
}

// The fixture's headers with their folders as include paths; the first
// folders are the longer ways to the same files.
ProjectPart::Ptr tst_AddIncludeQuickFix::fixturePart()
{
    ProjectPart::Ptr part(new ProjectPart);
    part->displayName = "fixture";
    part->projectFile = m_case.project().path("fixture.pro");
    for (const auto &file : fixtureFiles)
        part->files.append(CppTools::ProjectFile(m_case.project().path(file.name),
                                                 CppTools::ProjectFile::CXXHeader));
    using HeaderPath = ProjectPart::HeaderPath;
    for (const char *folder : {"fx/lib", "fx/lib/deep", "fx/include", "fx/include/QtCore",
                               "fx/include/QtWidgets", "fx/x/qt"}) {
        part->headerPaths << HeaderPath(m_case.project().path(folder), HeaderPath::IncludePath);
    }
    return part;
}

// Builds a new ProjectInfo on each call, so callers pass the full list of parts, not just an added
// one. Waiting on the returned future keeps a test from going on while the update still runs.
// Needs m_project to be set.
bool tst_AddIncludeQuickFix::setParts(const QList<ProjectPart::Ptr> &parts)
{
    CppTools::ProjectInfo info(m_project.get());
    for (const ProjectPart::Ptr &part : parts)
        info.appendProjectPart(part);
    info.finish();
    CppTools::CppModelManager::instance()->updateProjectInfo(info).waitForFinished();
    return CppTools::CppModelManager::instance()->projectInfo(m_project.get()).isValid();
}

// Keeps the order in which the operations arrive, so the tests check order and priority along with
// the text.
Offers tst_AddIncludeQuickFix::includeOffers()
{
    Offers result;
    for (const TextEditor::QuickFixOperation::Ptr &operation : m_case.operations()) {
        if (isIncludeOffer(operation->description()))
            result << Offer(operation->description(), operation->priority());
    }
    return result;
}

void tst_AddIncludeQuickFix::offers_data()
{
    // Each expected offer pairs the description with its priority. An empty localHeader means that
    // the row has no local.h.
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("localHeader");
    QTest::addColumn<Offers>("expected");

    // The forwarding header looks like a Qt class, so the same-name guess
    // is not tried; both take the priority of qstring.h.
    QTest::newRow("qstring-declaring-and-forwarding-header")
            << inFunction("Q@String s;") << QByteArray()
            << Offers{{"Add #include <qstring.h>", 0}, {"Add #include <QString>", 0}};
    QTest::newRow("file-named-like-the-class")
            << inFunction("Wid@get *w = nullptr;") << QByteArray()
            << Offers{{"Add #include <Widget>", 2}};
    QTest::newRow("upper-case-second-character")
            << inFunction("B@ox b;") << QByteArray() << Offers{{"Add #include <aBox.h>", 1}};
    // Through fx/lib the file would be deep/thing.h, through fx/lib/deep it is thing.h. The
    // shorter spelling is expected although its folder comes later in the list of include paths.
    QTest::newRow("shortest-header-path-wins")
            << inFunction("Th@ing t;") << QByteArray() << Offers{{"Add #include <thing.h>", 0}};
    // The only row with a local header; offers() adds it as local.h beside main.cpp.
    QTest::newRow("current-directory-gives-quotes")
            << inFunction("Lo@cal l;") << QByteArray("class Local {};\n")
            << Offers{{"Add #include \"local.h\"", 0}};
    // x/qt is no folder of x/qtfoo/foo.h.
    QTest::newRow("header-path-is-a-whole-folder")
            << inFunction("F@oo f;") << QByteArray() << Offers{};
    QTest::newRow("qualified-name")
            << inFunction("::Wid@get *w = nullptr;") << QByteArray()
            << Offers{{"Add #include <Widget>", 2}};
    QTest::newRow("template-argument")
            << QByteArray("template <typename T> class List {};\nList<Th@ing> things;\n")
            << QByteArray() << Offers{{"Add #include <thing.h>", 0}};
    // No indexed file declares QWidget. The offer rests on the file of that name in
    // fx/include/QtWidgets.
    QTest::newRow("qt-header-of-the-same-name")
            << inFunction("QWid@get *w = nullptr;") << QByteArray()
            << Offers{{"Add #include <QWidget>", 1}};
    // A file named Qt does exist in fx/include/QtCore, so the empty result comes from the short
    // name and not from a missing file.
    QTest::newRow("two-characters-are-no-qt-class")
            << inFunction("Q@t *q = nullptr;") << QByteArray() << Offers{};
    // The source defines Widget itself, so nothing is offered even though fx/lib/Widget declares
    // the class too.
    QTest::newRow("resolves-to-a-class")
            << QByteArray("class Widget {};\n") + inFunction("Wid@get w;") << QByteArray()
            << Offers{};
    QTest::newRow("resolves-to-a-class-template")
            << QByteArray("template <typename T> class Box {};\n") + inFunction("B@ox<int> b;")
            << QByteArray() << Offers{};
    // A variable of that name does not count as the wanted type, so aBox.h is still offered,
    // unlike in the class template row above.
    QTest::newRow("resolves-to-a-variable")
            << QByteArray("int Box = 0;\n") + inFunction("B@ox *b = nullptr;") << QByteArray()
            << Offers{{"Add #include <aBox.h>", 1}};
}

void tst_AddIncludeQuickFix::offers()
{
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, localHeader);
    QFETCH(Offers, expected);

    QList<QuickFixTestFile> files{{"main.cpp", source, QByteArray()}};
    if (!localHeader.isEmpty())
        files.append({"local.h", localHeader, QByteArray(), false});
    QString error;
    QVERIFY2(m_case.load(files, &error), qPrintable(error));
    QCOMPARE(includeOffers(), expected);
}

void tst_AddIncludeQuickFix::insertsDirective_data()
{
    // The source carries the cursor marker, perform is the description of the operation to run,
    // and expected is the complete text of main.cpp afterwards, without the marker.
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("perform");
    QTest::addColumn<QByteArray>("expected");

    // The new directive does not join the existing include but forms a group of its own, set off
    // by blank lines.
    QTest::newRow("after-the-includes")
            << QByteArray("#include \"local.h\"\n\nQ@String s;\n") << "Add #include <QString>"
            << QByteArray("#include \"local.h\"\n\n#include <QString>\n\nQString s;\n");
    QTest::newRow("no-includes-after-a-leading-comment")
            << QByteArray("// Strings.\n\nQ@String s;\n") << "Add #include <qstring.h>"
            << QByteArray("// Strings.\n\n#include <qstring.h>\n\nQString s;\n");
    // With neither an include nor a comment to follow, the directive goes to the very top, with a
    // blank line after it.
    QTest::newRow("no-includes-first-line")
            << QByteArray("Wid@get *w;\n") << "Add #include <Widget>"
            << QByteArray("#include <Widget>\n\nWidget *w;\n");
    // The line after the last include does not exist yet.
    QTest::newRow("last-include-ends-the-file")
            << QByteArray("Q@String *s;\n#include \"local.h\"") << "Add #include <QString>"
            << QByteArray("QString *s;\n#include \"local.h\"\n\n#include <QString>\n");
}

void tst_AddIncludeQuickFix::insertsDirective()
{
    QFETCH(QByteArray, source);
    QFETCH(QString, perform);
    QFETCH(QByteArray, expected);

    QString error;
    // Every row gets an empty local.h, including those that never include it.
    QVERIFY2(m_case.check({{"main.cpp", source, expected}, {"local.h", "", "", false}},
                          perform, &error),
             qPrintable(error));
}

// A file of a project part takes that part's include paths only.
void tst_AddIncludeQuickFix::headerPathsOfTheFilesOwnPart()
{
    QString error;
    QVERIFY2(m_case.load({{"main.cpp", "Wid@get *w;\nThing *t;\n", QByteArray()}}, &error),
             qPrintable(error));
    ProjectPart::Ptr own(new ProjectPart);
    own->displayName = "own";
    own->projectFile = m_case.project().path("fixture.pro");
    own->files.append(CppTools::ProjectFile(m_case.path("main.cpp"),
                                            CppTools::ProjectFile::CXXSource));
    // The single path reaches thing.h but not fx/lib/Widget, so one source file can show both a
    // refused and an accepted header.
    own->headerPaths << ProjectPart::HeaderPath(m_case.project().path("fx/lib/deep"),
                                                ProjectPart::HeaderPath::IncludePath);
    // The fixture part is passed again because the list is meant to be complete; it keeps the
    // shared headers in the project while the own part holds main.cpp.
    QVERIFY(setParts({fixturePart(), own}));
    QVERIFY(m_case.project().index({QStringLiteral("fx/lib/deep/thing.h")}));

    // The cursor stands on Widget: it lies under no path of the own part.
    QTRY_COMPARE_WITH_TIMEOUT(includeOffers(), Offers{}, 30000);
    QTextCursor cursor = m_case.editorWidget()->textCursor();
    // The text is "Widget *w;\nThing *t;\n", so Thing starts at 11 and the cursor lands at 13,
    // inside the word. textCursor() returns a copy, which is why it has to be set on the widget
    // again.
    cursor.setPosition(m_case.editorWidget()->document()->toPlainText().indexOf("Thing") + 2);
    m_case.editorWidget()->setTextCursor(cursor);
    // An offer here shows that the own part's path is in use, so the empty result for Widget does
    // not simply mean that no include paths were known. The comparison is retried for up to 30
    // seconds.
    QTRY_COMPARE_WITH_TIMEOUT(includeOffers(), Offers({{"Add #include <thing.h>", 0}}), 30000);

    // Returns the project to the state that initTestCase() set up.
    QVERIFY(setParts({fixturePart()}));
}

// The tests work with an editor widget, so they need a full QApplication.
QTEST_MAIN(tst_AddIncludeQuickFix)

#include "tst_addincludequickfix.moc"
