#include <cpptools/cppmodelmanager.h>
#include <cpptools/projectpartbuilder.h>

#include <testlib/fakeproject.h>

#include <QStandardPaths>
#include <QtTest>

using namespace CppTools;

class tst_ProjectInfo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void partsPerLanguage_data();
    void partsPerLanguage();
    void unions();
    void storedInModelManager();
};

void tst_ProjectInfo::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void tst_ProjectInfo::partsPerLanguage_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("languages");
    QTest::addColumn<QList<int>>("fileCounts");
    QTest::newRow("c++-with-header") << QStringList({"/p/a.cpp", "/p/a.h"})
                                     << QStringList({"CXX"}) << QList<int>({2});
    QTest::newRow("c-then-c++") << QStringList({"/p/m.c", "/p/a.cc", "/p/b.cxx"})
                                << QStringList({"C", "CXX"}) << QList<int>({1, 2});
    QTest::newRow("unknown-left-out") << QStringList({"/p/form.ui", "/p/res.qrc", "/p/x.c"})
                                      << QStringList({"C"}) << QList<int>({1});
    QTest::newRow("nothing") << QStringList({"/p/TARN"}) << QStringList() << QList<int>();
}

void tst_ProjectInfo::partsPerLanguage()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, languages);
    QFETCH(QList<int>, fileCounts);
    TestLib::FakeProject project("p");
    project.ownsTree = true;
    ProjectInfo info(&project);
    ProjectPartBuilder builder(info);
    builder.setDisplayName("app");
    builder.setProjectFile("/p/TARN:3:1");
    builder.setDefines("#define A 1\n");
    builder.setQtVersion(ProjectPart::Qt5);
    QStringList found;
    for (const Core::Id &id : builder.createProjectPartsForFiles(files))
        found << id.toString();
    QCOMPARE(found, languages);
    const QList<ProjectPart::Ptr> parts = info.projectParts();
    QCOMPARE(parts.size(), languages.size());
    for (int i = 0; i < parts.size(); ++i) {
        QCOMPARE(parts.at(i)->languageId.toString(), languages.at(i));
        QCOMPARE(parts.at(i)->files.size(), fileCounts.at(i));
        QCOMPARE(parts.at(i)->displayName, QString("app"));
        QCOMPARE(parts.at(i)->projectFile, QString("/p/TARN:3:1"));
        QCOMPARE(parts.at(i)->projectDefines, QByteArray("#define A 1\n"));
        QCOMPARE(parts.at(i)->qtVersion, ProjectPart::Qt5);
        QCOMPARE(parts.at(i)->project, &project);
    }
}

// Two products sharing a define and an include path give each once.
void tst_ProjectInfo::unions()
{
    TestLib::FakeProject project("p");
    project.ownsTree = true;
    ProjectInfo info(&project);
    ProjectPartBuilder builder(info);
    const ProjectPart::HeaderPath common("/p/include", ProjectPart::HeaderPath::IncludePath);
    builder.setDefines("#define NDEBUG 1\n#define A B=C\n");
    builder.setHeaderPaths({common});
    builder.createProjectPartsForFiles({"/p/a.cpp"});
    builder.setDefines("#define NDEBUG 1\n#define X \n");
    builder.setHeaderPaths({common, {"/p/fw", ProjectPart::HeaderPath::FrameworkPath}});
    builder.createProjectPartsForFiles({"/p/b.cpp", "/p/a.cpp"});
    info.finish();
    QCOMPARE(info.projectParts().size(), 2);
    QCOMPARE(info.defines(), QByteArray("#define NDEBUG 1\n#define A B=C\n#define X \n"));
    QCOMPARE(info.headerPaths().size(), 2);
    QCOMPARE(info.headerPaths().at(0), common);
    QVERIFY(info.headerPaths().at(1).isFrameworkPath());
    QCOMPARE(info.sourceFiles(), QSet<QString>({"/p/a.cpp", "/p/b.cpp"}));

    ProjectInfo same(&project);
    QVERIFY(!(same == info));
    same = info;
    QVERIFY(same == info);
    same.setCompilerCallData({{"/p/a.cpp", {{"g++", "-c", "a.cpp"}}}});
    QVERIFY(same != info);
}

void tst_ProjectInfo::storedInModelManager()
{
    CppModelManager *manager = CppModelManager::instance();
    auto project = std::make_unique<TestLib::FakeProject>("p");
    project->ownsTree = true;
    QVERIFY(!manager->projectInfo(project.get()).isValid());
    ProjectInfo info(project.get());
    ProjectPartBuilder(info).createProjectPartsForFiles({"/p/a.cpp"});
    info.finish();
    const QFuture<void> future = manager->updateProjectInfo(info);
    QVERIFY(future.isFinished());
    QVERIFY(!future.isCanceled());
    QVERIFY(manager->projectInfo(project.get()) == info);

    // A closed project leaves nothing behind for a later one at its address.
    ProjectExplorer::Project *gone = project.get();
    project.reset();
    QVERIFY(!manager->projectInfo(gone).isValid());
}

QTEST_GUILESS_MAIN(tst_ProjectInfo)

#include "tst_projectinfo.moc"
