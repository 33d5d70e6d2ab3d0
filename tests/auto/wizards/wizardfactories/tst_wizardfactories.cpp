/*
 * Runs the class, Qt resource and TARN project wizards from the factory to the files on disk
 * without showing a dialog. A factory creates its wizard, the test fills in the fields,
 * generateFiles turns them into GeneratedFile objects, and writeAll writes those so that names and
 * bytes can be compared. Settings such as suffixes and the licence template go through the
 * PluginManager, and the tests set them before they create a wizard. init and cleanup give every
 * data row its own directory, settings file and manager. Two further steps are covered as well:
 * offering the files to a project that refuses them, and building the written project.
 */
#include <wizards/classwizarddialog.h>
#include <wizards/classwizardfactory.h>
#include <wizards/qrcwizarddialog.h>
#include <wizards/qrcwizardfactory.h>
#include <wizards/tarnprowizarddialog.h>
#include <wizards/tarnprowizardfactory.h>
#include <wizards/wizardsplugin.h>

#include <testlib/goldenfile.h>
#include <testlib/helloproject.h>
#include <testlib/requiretool.h>

#include <core/wizarddialogparameters.h>
#include <extensionsystem/pluginmanager.h>
#include <projectexplorer/projectnode.h>
#include <utils/filewizardpage.h>

#include <QLineEdit>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The factories' steps, reachable from the test.
template <class Factory>
class Reachable : public Factory
{
public:
    using Factory::create;
    using Factory::generateFiles;
    using Factory::postGenerateFiles;
};

// A project that takes new files or refuses them, and notes what it got.
class RecordingNode : public ProjectExplorer::ProjectNode
{
public:
    explicit RecordingNode(bool accepts)
        : ProjectExplorer::ProjectNode(Utils::FileName::fromString("/p/p.pro"))
        , m_accepts(accepts)
    {}

    // Notes the paths before it answers, so that a refused offer can be checked too. The list of
    // files not added is left as it is, so the caller has just the return value to go by.
    bool addFiles(const QStringList &filePaths, QStringList *notAdded) override
    {
        Q_UNUSED(notAdded)
        added << filePaths;
        return m_accepts;
    }

    QStringList added;

private:
    bool m_accepts;
};

Core::WizardDialogParameters parameters(const QString &path,
                                        ProjectExplorer::Node *node = nullptr)
{
    QVariantMap extraValues;
    // Without a node the key is left out altogether and not stored as a null pointer.
    if (node) {
        // The value is held as a plain Node pointer, even though the tests pass a RecordingNode;
        // code that reads it back has to ask for that type.
        extraValues.insert("ProjectExplorer.PreferredProjectNode",
                           QVariant::fromValue<ProjectExplorer::Node *>(node));
    }
    return Core::WizardDialogParameters(path, QString(), {}, {}, extraValues);
}

// Writes the files as the base wizard does and returns their paths.
QStringList writeAll(const Core::GeneratedFiles &files)
{
    QStringList paths;
    for (const Core::GeneratedFile &file : files) {
        QString error;
        // A failed write gives a warning and the path is still returned, so a comparison of paths
        // alone does not notice it; reading the file back does.
        if (!file.write(&error))
            qWarning("%s", qPrintable(error));
        paths << file.path();
    }
    return paths;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // The marker keeps a file that cannot be opened apart from one that is empty, and shows up
    // plainly in a failed comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class tst_WizardFactories : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void factories_data();
    void factories();
    void classFiles_data();
    void classFiles();
    void classNames_data();
    void classNames();
    void qrcFile_data();
    void qrcFile();
    void tarnFiles_data();
    void tarnFiles();
    void refusedProject_data();
    void refusedProject();
    void tarnRunnerBuildsProject();

private:
    QString path(const QString &relative) const { return m_dir->filePath(relative); }
    // Needs the manager and the settings made in init, so it can be called from a test function
    // but not from a _data function's setup of the table before init has run for the row.
    void setCppSetting(const QString &key, const QVariant &value)
    {
        ExtensionSystem::PluginManager::settings()->setValue("CppTools/" + key, value);
    }
    void useLicense(const QByteArray &text);
    Core::GeneratedFiles classFiles(const QString &className, const QString &nameSpace,
                                    ProjectExplorer::Node *node = nullptr);
    Core::GeneratedFiles tarnFiles(const QString &name);

    // The settings file and all generated files lie in this directory, so it has to outlive the
    // manager and the wizard.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ExtensionSystem::PluginManager> m_pluginManager;
    // The factories are not renewed by init, so the same three objects serve all rows and test
    // functions.
    Reachable<Wizards::ClassWizardFactory> m_classFactory;
    Reachable<Wizards::QrcWizardFactory> m_qrcFactory;
    Reachable<Wizards::TarnProWizardFactory> m_tarnFactory;
    // Kept after the helpers return because postGenerateFiles needs the same wizard that the files
    // were generated from.
    std::unique_ptr<Core::BaseFileWizard> m_wizard;
};

void tst_WizardFactories::initTestCase()
{
    // Moves the standard locations to test directories, away from the user's own files.
    QStandardPaths::setTestModeEnabled(true);
}

// Runs before every data row, so a setting made by one row, such as another suffix, is gone in the
// next.
void tst_WizardFactories::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_pluginManager = std::make_unique<ExtensionSystem::PluginManager>();
    // The manager has to exist before it is given its settings.
    ExtensionSystem::PluginManager::setSettings(
            new QSettings(path("user.ini"), QSettings::IniFormat));
}

void tst_WizardFactories::cleanup()
{
    // Taken down in the reverse order of use: the wizard while the manager still exists, and the
    // directory last, since user.ini is in it.
    m_wizard.reset();
    m_pluginManager.reset();
    m_dir.reset();
}

void tst_WizardFactories::useLicense(const QByteArray &text)
{
    // No text means no licence: the setting stays unset, which is not the same as naming an empty
    // file.
    if (text.isEmpty())
        return;
    // A QVERIFY that fails in a helper returns from the helper alone; the calling test is marked
    // as failed but runs on.
    QVERIFY(TestLib::writeGoldenFile(path("license.txt"), text));
    setCppSetting("LicenseTemplate", path("license.txt"));
}

Core::GeneratedFiles tst_WizardFactories::classFiles(const QString &className,
                                                     const QString &nameSpace,
                                                     ProjectExplorer::Node *node)
{
    m_wizard.reset(m_classFactory.create(nullptr, parameters(path("src"), node)));
    auto wizard = qobject_cast<Wizards::ClassWizardDialog *>(m_wizard.get());
    // The fields are told apart by their order alone: the class name first, then the namespace. A
    // new line edit placed before them in the dialog would shift both indexes.
    const QList<QLineEdit *> edits = wizard->findChildren<QLineEdit *>();
    edits.at(0)->setText(className);
    edits.at(1)->setText(nameSpace);
    QString error = "untouched";
    const Core::GeneratedFiles files = m_classFactory.generateFiles(wizard, &error);
    // A warning is all that can be given here, because QVERIFY returns without a value and so does
    // not compile in a function that returns the files.
    if (error != "untouched")
        qWarning("generateFiles set an error: %s", qPrintable(error));
    return files;
}

// The name becomes a directory below the chosen path: "hello" puts the files in hello/ inside the
// temporary directory.
Core::GeneratedFiles tst_WizardFactories::tarnFiles(const QString &name)
{
    m_wizard.reset(m_tarnFactory.create(nullptr, parameters(m_dir->path())));
    m_wizard->findChild<Utils::FileWizardPage *>()->setFileName(name);
    QString error;
    return m_tarnFactory.generateFiles(m_wizard.get(), &error);
}

void tst_WizardFactories::factories_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("displayCategory");

    // The index is the factory's place in the created list, so a change of that order has to be
    // made in this table too. The kind is stored as an int to fit a plain column type.
    QTest::newRow("class") << 0 << "ClassWizardFactory" << int(Core::IWizardFactory::FileWizard)
            << "C++ Class"
            << "Creates a C++ header and a source file for a new class that you can add to a "
               "C++ project."
            << "O.C++" << "C++";
    QTest::newRow("qrc") << 1 << "QrcWizardFactory" << int(Core::IWizardFactory::FileWizard)
            << "Qt Resource File" << "Creates a Qt Resource file (.qrc)." << "R.Qt" << "Qt";
    QTest::newRow("tarn") << 2 << "TarnProWizardFactory" << int(Core::IWizardFactory::ProjectWizard)
            << "TARN Hello World"
            << "Creates a project containing a single main.cpp file with a stub implementation."
            << "R.TARN.A" << "TARN Applications";
}

// The provider makes a new list on each call, in the registry's order.
void tst_WizardFactories::factories()
{
    QFETCH(int, index);
    using Wizards::Internal::WizardsPlugin;
    const QList<Core::IWizardFactory *> first = WizardsPlugin::createFactories();
    const QList<Core::IWizardFactory *> second = WizardsPlugin::createFactories();
    // Has to come before at(index), which must not be called with an index past the end.
    QCOMPARE(first.size(), 3);
    QVERIFY(first.at(index) != second.at(index));
    const Core::IWizardFactory *factory = first.at(index);
    QTEST(factory->id().toString(), "id");
    QTEST(int(factory->kind()), "kind");
    QTEST(factory->displayName(), "displayName");
    QTEST(factory->description(), "description");
    QTEST(factory->category(), "category");
    QTEST(factory->displayCategory(), "displayCategory");
    QCOMPARE(factory->flags(), Core::IWizardFactory::WizardFlags(
                                       Core::IWizardFactory::PlatformIndependent));
    QVERIFY(factory->icon().isNull());
    QVERIFY(factory->requiredFeatures().isEmpty());
    // The lists hold plain pointers to separate objects, so the test deletes the factories of
    // both.
    qDeleteAll(first);
    qDeleteAll(second);
}

void tst_WizardFactories::classFiles_data()
{
    QTest::addColumn<QString>("nameSpace");
    QTest::addColumn<QVariantMap>("settings");
    QTest::addColumn<QByteArray>("license");
    QTest::addColumn<QString>("headerName");
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QString>("sourceName");
    QTest::addColumn<QByteArray>("source");

    // These are the exact bytes expected, including the five blanks before the destructor; tidying
    // them here would break the comparison.
    const QByteArray classBody = "class MyWidget {\n"
                                 "public:\n"
                                 "    MyWidget();\n"
                                 "     ~MyWidget();\n"
                                 "};\n"
                                 "\n";
    const QByteArray definitions = "\n"
                                   "MyWidget::MyWidget() {}\n"
                                   "\n"
                                   "MyWidget::~MyWidget() {}\n"
                                   "\n";

    QTest::newRow("defaults") << QString() << QVariantMap() << QByteArray()
            << "mywidget.h"
            << "#ifndef MYWIDGET_H\n#define MYWIDGET_H\n\n" + classBody
               + "#endif // MYWIDGET_H\n"
            << "mywidget.cpp" << "#include \"mywidget.h\"\n" + definitions;
    // With LowerCaseFiles off the file names keep the case of the class, and the include line
    // follows the header's real name. The guard does not change: it is still in capitals and ends
    // in _H although the suffix is hpp.
    QTest::newRow("case-kept-suffixes")
            << QString()
            << QVariantMap({{"LowerCaseFiles", false}, {"HeaderSuffix", "hpp"},
                            {"SourceSuffix", "cxx"}})
            << QByteArray() << "MyWidget.hpp"
            << "#ifndef MYWIDGET_H\n#define MYWIDGET_H\n\n" + classBody
               + "#endif // MYWIDGET_H\n"
            << "MyWidget.cxx" << "#include \"MyWidget.hpp\"\n" + definitions;
    // The namespace goes in front of the guard, ui and MyWidget giving UI_MYWIDGET_H. The header
    // wraps the class in it, whereas the source just adds a using directive after the include.
    QTest::newRow("namespace") << "ui" << QVariantMap() << QByteArray() << "mywidget.h"
            << "#ifndef UI_MYWIDGET_H\n#define UI_MYWIDGET_H\n\nnamespace ui {\n\n" + classBody
               + "}\n\n#endif // UI_MYWIDGET_H\n"
            << "mywidget.cpp"
            << "#include \"mywidget.h\"\nusing namespace ui;\n" + definitions;
    // A template without a final line feed gets one.
    QTest::newRow("license") << QString() << QVariantMap() << QByteArray("// (c) Someone")
            << "mywidget.h"
            << "#ifndef MYWIDGET_H\n#define MYWIDGET_H\n\n// (c) Someone\n\n\n" + classBody
               + "#endif // MYWIDGET_H\n"
            << "mywidget.cpp"
            << "// (c) Someone\n\n\n#include \"mywidget.h\"\n" + definitions;
}

// Both files byte for byte as written, header first, both for an editor.
void tst_WizardFactories::classFiles()
{
    QFETCH(QString, nameSpace);
    QFETCH(QVariantMap, settings);
    QFETCH(QByteArray, license);
    // The settings and the licence go in before classFiles creates the wizard, so they are in
    // place for whatever step reads them.
    for (auto it = settings.cbegin(); it != settings.cend(); ++it)
        setCppSetting(it.key(), it.value());
    useLicense(license);

    const Core::GeneratedFiles files = classFiles("MyWidget", nameSpace);
    QCOMPARE(files.size(), 2);
    QFETCH(QString, headerName);
    QFETCH(QString, sourceName);
    QCOMPARE(writeAll(files), QStringList({path("src/" + headerName), path("src/" + sourceName)}));
    // The comparison is for equality, so an additional attribute on either file would fail as
    // well.
    for (const Core::GeneratedFile &file : files)
        QCOMPARE(file.attributes(), Core::GeneratedFile::OpenEditorAttribute);
    QTEST(readFile(files.at(0).path()), "header");
    QTEST(readFile(files.at(1).path()), "source");
}

void tst_WizardFactories::classNames_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("nameSpace");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("plain") << "MyWidget" << "" << true;
    QTest::newRow("underscore-letter") << "_a" << "" << true;
    QTest::newRow("letter-underscore-digit") << "a_1" << "n_2" << true;
    // Names are limited to ASCII letters, digits and underscores and must not begin with a digit.
    // The namespace follows the same rule as a single name, so the qualified "a::b" is refused.
    QTest::newRow("leading-digit") << "1a" << "" << false;
    QTest::newRow("hyphen") << "a-b" << "" << false;
    QTest::newRow("blank") << "a b" << "" << false;
    QTest::newRow("non-ascii") << "\u00e9" << "" << false;
    QTest::newRow("namespace-qualified") << "A" << "a::b" << false;
    QTest::newRow("namespace-digit") << "A" << "9" << false;
    QTest::newRow("keyword") << "class" << "" << false;
    QTest::newRow("later-keyword") << "constexpr" << "" << false;
    QTest::newRow("alternative-token") << "and" << "" << false;
    QTest::newRow("keyword-namespace") << "A" << "namespace" << false;
    // Keywords are matched as whole words: "class" is refused, while "classes" and "int_" are
    // ordinary names.
    QTest::newRow("keyword-prefix") << "classes" << "int_" << true;
}

void tst_WizardFactories::classNames()
{
    QFETCH(QString, className);
    QFETCH(QString, nameSpace);
    m_wizard.reset(m_classFactory.create(nullptr, parameters(m_dir->path())));
    auto wizard = qobject_cast<Wizards::ClassWizardDialog *>(m_wizard.get());
    QVERIFY(wizard);
    QWizardPage *page = wizard->page(wizard->pageIds().value(0));
    QCOMPARE(page->title(), QString("Create C++ Class"));
    QCOMPARE(page->property("shortTitle").toString(), QString("Details"));
    QVERIFY(!page->isComplete());

    // The spy has to be in place before the fields are filled, or it would miss the signal.
    QSignalSpy completeChanged(page, &QWizardPage::completeChanged);
    const QList<QLineEdit *> edits = page->findChildren<QLineEdit *>();
    QCOMPARE(edits.size(), 2);
    edits.at(0)->setText(className);
    edits.at(1)->setText(nameSpace);
    QVERIFY(!completeChanged.isEmpty());
    // The page is complete even with a name like "1a" or "class", and with an empty namespace.
    // Whether the names are valid is decided later, in validatePage, so a refused row differs from
    // an accepted one only there.
    QVERIFY(page->isComplete());
    QTEST(page->validatePage(), "accepted");
}

void tst_WizardFactories::qrcFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fileName");

    // The suffix is added when it is absent and is not doubled when it is already there.
    QTest::newRow("bare") << "icons" << "icons.qrc";
    QTest::newRow("with-suffix") << "icons.qrc" << "icons.qrc";
    // The suffix test is case-sensitive.
    QTest::newRow("capital-suffix") << "x.QRC" << "x.QRC.qrc";
}

void tst_WizardFactories::qrcFile()
{
    QFETCH(QString, name);
    // The directory "d" does not exist yet; writing the file has to create it.
    m_wizard.reset(m_qrcFactory.create(nullptr, parameters(path("d"))));
    auto page = m_wizard->findChild<Utils::FileWizardPage *>();
    QVERIFY(page);
    QCOMPARE(page->title(), QString("Location"));
    QCOMPARE(page->path(), path("d"));
    QVERIFY(!m_wizard->pixmap(QWizard::LogoPixmap).isNull());
    page->setFileName(name);

    QString error;
    const Core::GeneratedFiles files = m_qrcFactory.generateFiles(m_wizard.get(), &error);
    QFETCH(QString, fileName);
    QCOMPARE(writeAll(files), QStringList(path("d/" + fileName)));
    QCOMPARE(files.first().attributes(), Core::GeneratedFile::OpenEditorAttribute);
    QCOMPARE(readFile(files.first().path()),
             QByteArray("<RCC>\n    <qresource>\n    </qresource>\n</RCC>\n"));
}

void tst_WizardFactories::tarnFiles_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QByteArray>("license");
    QTest::addColumn<QByteArray>("main");

    QTest::newRow("defaults") << QString() << QByteArray() << QByteArray(TestLib::HelloMain);
    // This template already ends in a line feed, and the result still has exactly two blank lines
    // between the licence and the code.
    QTest::newRow("license") << QString() << QByteArray("// (c) Someone\n")
                             << "// (c) Someone\n\n\n" + QByteArray(TestLib::HelloMain);
    QTest::newRow("suffix") << "cc" << QByteArray() << QByteArray(TestLib::HelloMain);
}

// The licence goes into the source only; the project names the source the
// wizard writes.
void tst_WizardFactories::tarnFiles()
{
    QFETCH(QString, suffix);
    QFETCH(QByteArray, license);
    // For an empty suffix the setting is left unset, so that the row covers the default, cpp.
    if (!suffix.isEmpty())
        setCppSetting("SourceSuffix", suffix);
    useLicense(license);
    const QString mainName = "main." + (suffix.isEmpty() ? QString("cpp") : suffix);

    const Core::GeneratedFiles files = tarnFiles("hello");
    QCOMPARE(writeAll(files), QStringList({path("hello/TARN"), path("hello/" + mainName)}));
    // The project file comes first and is the one to open as a project; the source is opened in an
    // editor.
    QCOMPARE(files.at(0).attributes(), Core::GeneratedFile::OpenProjectAttribute);
    QVERIFY(files.at(0).isBinary());
    QCOMPARE(files.at(1).attributes(), Core::GeneratedFile::OpenEditorAttribute);
    // With the suffix "cc" the project has to name ./main.cc, so the expected text is adapted in
    // the same way as the file name.
    QCOMPARE(readFile(path("hello/TARN")),
             QByteArray(TestLib::HelloTarn).replace("./main.cpp", "./" + mainName.toUtf8()));
    QTEST(readFile(path("hello/" + mainName)), "main");
}

void tst_WizardFactories::refusedProject_data()
{
    QTest::addColumn<bool>("classWizard");
    QTest::addColumn<QString>("error");

    QTest::newRow("class") << true << "cannot add files to project node";
    QTest::newRow("qrc") << false << "cannot add file to project node";
}

// The project is offered the one file it would hold; when it refuses, the
// new files go again, while a file that was there before stays.
void tst_WizardFactories::refusedProject()
{
    QFETCH(bool, classWizard);
    RecordingNode node(false);
    // The old header has to be there before the wizard generates its files; once writeAll has run,
    // its mere presence no longer tells an old file from a new one.
    QVERIFY(TestLib::writeGoldenFile(path("src/a.h"), "// mine\n"));

    Core::GeneratedFiles files;
    if (classWizard) {
        files = classFiles("A", QString(), &node);
    } else {
        m_wizard.reset(m_qrcFactory.create(nullptr, parameters(path("src"), &node)));
        m_wizard->findChild<Utils::FileWizardPage *>()->setFileName("r");
        QString error;
        files = m_qrcFactory.generateFiles(m_wizard.get(), &error);
    }
    // The files have to be on disk before postGenerateFiles is called, or their removal could not
    // be seen.
    const QStringList written = writeAll(files);
    // The class wizard writes a.h and a.cpp but offers the project just the source; the resource
    // wizard offers its single file.
    const QString offered = classWizard ? path("src/a.cpp") : path("src/r.qrc");

    QString error;
    const bool done = classWizard
            ? m_classFactory.postGenerateFiles(m_wizard.get(), files, &error)
            : m_qrcFactory.postGenerateFiles(m_wizard.get(), files, &error);
    QVERIFY(!done);
    QTEST(error, "error");
    QCOMPARE(node.added, QStringList(offered));
    // In the class row a.cpp has to be gone and a.h still there. In the other row r.qrc is the one
    // file written, and it has to be gone.
    for (const QString &file : written)
        QCOMPARE(QFileInfo::exists(file), file == path("src/a.h"));
}

// The project the wizard writes builds with the tarn runner and g++, and
// the program greets.
void tst_WizardFactories::tarnRunnerBuildsProject()
{
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("gcc").isEmpty(), "gcc");
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("g++").isEmpty(), "g++");
    writeAll(tarnFiles("hello"));

    QProcess tarn;
    // The command names "hello" and "build-hello" without a full path, so it has to run in the
    // directory that holds the generated project.
    tarn.setWorkingDirectory(m_dir->path());
    tarn.start(TARN_EXECUTABLE, {"-e", "TARN.execute(TARN.compile(\"hello\", \"build-hello\"))"});
    // Allows five minutes for the build. The wait also fails when the runner cannot be started.
    QVERIFY(tarn.waitForFinished(300000));
    // Both streams are collected before the checks, so that the text of a failed build appears in
    // the message, also when the built program later fails to run.
    const QByteArray output = tarn.readAllStandardOutput() + tarn.readAllStandardError();
    QVERIFY2(tarn.exitStatus() == QProcess::NormalExit && tarn.exitCode() == 0,
             output.constData());

    QProcess hello;
    // The empty argument list selects the overload that takes the path as it is and does not split
    // it at blanks.
    hello.start(path("build-hello/hello"), QStringList());
    QVERIFY2(hello.waitForFinished(60000), output.constData());
    QCOMPARE(hello.readAllStandardOutput(), QByteArray("Hello World!\n"));
    QCOMPARE(hello.exitCode(), 0);
}

// The wizards are widgets, so this test needs the main function that sets up a full QApplication.
QTEST_MAIN(tst_WizardFactories)

#include "tst_wizardfactories.moc"
