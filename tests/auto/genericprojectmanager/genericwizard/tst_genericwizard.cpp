/*
 * Drives the wizard that imports an existing source tree, from its file page to the files it
 * generates. Each test lays out a tree in a fresh temporary directory, startWizard moves a new
 * wizard on to the file page, and waitForScan lets the background scan end before the selection is
 * used. init and cleanup give every test its own plugin manager and settings file, so stored
 * filters do not leak from one test into the next.
 */
#include <genericprojectmanager/filesselectionwizardpage.h>
#include <genericprojectmanager/genericproject.h>
#include <genericprojectmanager/genericprojectwizard.h>
#include <genericprojectmanager/genericprojectwizarddialog.h>

#include <core/wizarddialogparameters.h>
#include <extensionsystem/pluginmanager.h>
#include <projectexplorer/selectablefilesmodel.h>
#include <utils/filewizardpage.h>

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCodec>
#include <testlib/localecodec.h>

#include <QtTest>

#include <memory>

using namespace GenericProjectManager::Internal;

namespace {

// An upper limit for waiting on a scan, not a delay: the waits end as soon as their condition
// holds.
const int timeoutMs = 30000;

// The factory's steps, reachable from the test.
class ImportWizard : public GenericProjectWizard
{
public:
    using GenericProjectWizard::create;
    using GenericProjectWizard::generateFiles;
};

// Without contents it makes an empty file, which is enough where just the name matters. Missing
// parent folders are created.
bool writeFile(const QString &path, const QByteArray &contents = QByteArray())
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// "<missing>" keeps an unreadable file apart from an empty one in the comparisons.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class tst_GenericWizard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void properties();
    void importsTree_data();
    void importsTree();
    void namesReadBack_data();
    void namesReadBack();
    void filtersStored();
    void reentryWaitsForNewScan();
    void backCancelsScan();

private:
    // The wizard on `dir` named "app", moved on to the file page.
    GenericProjectWizardDialog *startWizard(const QString &dir);
    // Null while another page is current, for instance after back().
    FilesSelectionWizardPage *filePage() const
    {
        return qobject_cast<FilesSelectionWizardPage *>(m_wizard->currentPage());
    }
    // Row 0 is the filter for files to show, row 1 the one for files to hide; filtersStored ties
    // them to their settings keys. A row out of range gives null.
    QLineEdit *filterEdit(int row) const
    {
        return filePage()->findChildren<QLineEdit *>().value(row);
    }
    // The page counts as complete once its scan has ended, so this doubles as the end of the scan.
    // False means the time ran out or the file page was not current.
    bool waitForScan() const
    {
        return QTest::qWaitFor([this] { return filePage() && filePage()->isComplete(); },
                               timeoutMs);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ExtensionSystem::PluginManager> m_pluginManager;
    ImportWizard m_factory;
    // Declared last and so destroyed first, before the factory, the plugin manager and the
    // directory it was built with.
    std::unique_ptr<GenericProjectWizardDialog> m_wizard;
};

void tst_GenericWizard::initTestCase()
{
    // Sends the standard locations to test folders, so the run does not touch the user's own
    // configuration.
    QStandardPaths::setTestModeEnabled(true);
}

void tst_GenericWizard::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Created before setSettings, which is static and works on the existing manager. The settings
    // file lies in the new directory and starts out empty, so the wizard begins with its default
    // filters.
    m_pluginManager = std::make_unique<ExtensionSystem::PluginManager>();
    ExtensionSystem::PluginManager::setSettings(
            new QSettings(m_dir->filePath("user.ini"), QSettings::IniFormat));
}

void tst_GenericWizard::cleanup()
{
    // The reverse of the order in init: the wizard goes while the settings still exist, and the
    // settings go before the directory that holds their file.
    m_wizard.reset();
    m_pluginManager.reset();
    m_dir.reset();
}

GenericProjectWizardDialog *tst_GenericWizard::startWizard(const QString &dir)
{
    const Core::WizardDialogParameters parameters(dir, QString(), {}, {}, {});
    // Replaces the wizard of an earlier call, so a test can start a second import. The returned
    // pointer stays owned by m_wizard.
    m_wizard.reset(static_cast<GenericProjectWizardDialog *>(m_factory.create(nullptr,
                                                                              parameters)));
    m_wizard->findChild<Utils::FileWizardPage *>()->setFileName("app");
    // A QWizard has no current page until it is shown, and next() would do nothing before that.
    // The name is set first because the page has to accept it for next() to move on.
    m_wizard->show();
    m_wizard->next();
    return m_wizard.get();
}

void tst_GenericWizard::properties()
{
    QCOMPARE(m_factory.id().toString(), QString("Z.Makefile"));
    QCOMPARE(m_factory.kind(), Core::IWizardFactory::ProjectWizard);
    QCOMPARE(m_factory.displayName(), QString("Import Existing Project"));
    QCOMPARE(m_factory.category(), QString("T.Import"));
    QCOMPARE(m_factory.displayCategory(), QString("Import Project"));
    QCOMPARE(m_factory.flags(), Core::IWizardFactory::WizardFlags(
                                        Core::IWizardFactory::PlatformIndependent));
    const QImage icon = m_factory.icon().pixmap(22, 22).toImage();
    QCOMPARE(icon.size(), QSize(22, 22));
    // A fully transparent corner shows that the icon is drawn without a filled background.
    QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);

    startWizard(m_dir->path());
    QCOMPARE(m_wizard->windowTitle(), QString("Import Existing Project"));
    QCOMPARE(m_wizard->pageIds().size(), 2);
    QCOMPARE(m_wizard->page(m_wizard->pageIds().at(0))->title(),
             QString("Project Name and Location"));
    QCOMPARE(filePage()->title(), QString("File Selection"));
    QCOMPARE(filePage()->property("shortTitle").toString(), QString("Files"));
}

void tst_GenericWizard::importsTree_data()
{
    QTest::addColumn<bool>("rootHeader");
    QTest::addColumn<QByteArray>("files");
    QTest::addColumn<QByteArray>("includes");

    // Files in subfolders come before those of the root, and the last line has no newline. An
    // include line appears for a folder with a .h file: "." stands for the root with app.h and lib
    // is there for x.h, while gui with its w.hpp is left out.
    QTest::newRow("root-holds-header")
            << true << QByteArray("gui/w.cpp\ngui/w.hpp\nlib/x.cpp\nlib/x.h\napp.h\nmain.cpp")
            << QByteArray(".\nlib");
    QTest::newRow("no-root-header")
            << false << QByteArray("gui/w.cpp\ngui/w.hpp\nlib/x.cpp\nlib/x.h\nmain.cpp")
            << QByteArray("lib");
}

// A tree like /src/app imported as "app": the four files in it, byte for byte.
void tst_GenericWizard::importsTree()
{
    QFETCH(bool, rootHeader);
    QFETCH(QByteArray, files);
    QFETCH(QByteArray, includes);

    const QString app = m_dir->filePath("src/app");
    // Makefile, main.o, old.orbelin, app.user and notes.txt are decoys: they lie in the tree but
    // must not reach the expected list.
    for (const char *name : {"main.cpp", "Makefile", "main.o", "old.orbelin", "app.user",
                             "notes.txt", "lib/x.cpp", "lib/x.h", "gui/w.cpp", "gui/w.hpp"}) {
        QVERIFY(writeFile(app + '/' + name, "x"));
    }
    if (rootHeader)
        QVERIFY(writeFile(app + "/app.h"));

    startWizard(app);
    // The scan runs in the background, so the page cannot be complete right after it is entered.
    QVERIFY(!filePage()->isComplete());
    QVERIFY(waitForScan());

    // The marker text shows that a successful run leaves the error string alone; an empty string
    // could not tell that from one that was cleared.
    QString error = "untouched";
    const Core::GeneratedFiles generated = m_factory.generateFiles(m_wizard.get(), &error);
    QCOMPARE(error, QString("untouched"));
    QStringList paths;
    for (const Core::GeneratedFile &file : generated) {
        paths << file.path();
        // generateFiles returns the files in memory only. They reach the disk here, and the
        // comparisons below read them back.
        QVERIFY2(file.write(&error), qPrintable(error));
    }
    QCOMPARE(paths, QStringList({app + "/app.files", app + "/app.includes", app + "/app.config",
                                 app + "/app.orbelin"}));
    QCOMPARE(generated.last().attributes(), Core::GeneratedFile::OpenProjectAttribute);
    QCOMPARE(readFile(app + "/app.files"), files);
    QCOMPARE(readFile(app + "/app.includes"), includes);
    QCOMPARE(readFile(app + "/app.orbelin"), QByteArray("[General]\n"));
    QCOMPARE(readFile(app + "/app.config"),
             QByteArray("// Add predefined macros for your project here. For example:\n"
                        "// #define THE_ANSWER 42\n"));
}

void tst_GenericWizard::namesReadBack_data()
{
    QTest::addColumn<QByteArray>("localeCodec");

    QTest::newRow("utf8-locale") << QByteArray("UTF-8");
    QTest::newRow("latin1-locale") << QByteArray("ISO-8859-1");
}

// The lists the import writes name the same files when the project reads
// them, whatever the locale's encoding.
void tst_GenericWizard::namesReadBack()
{
    QFETCH(QByteArray, localeCodec);

    // Stays in scope to the end of the function, so the lists are written and read back under the
    // same codec.
    const TestLib::LocaleCodec locale(localeCodec, m_dir->filePath("app"));
    // The accented letter is two bytes in UTF-8 but one in Latin-1, so writing in one encoding and
    // reading in the other would give a different name.
    const QString cafe = QString::fromUtf8("caf\xC3\xA9.cpp");
    // The literal is split because a hex escape takes in every hex digit that follows: unsplit,
    // the "be" of "ber" would become part of the escape.
    const QString folder = QString::fromUtf8("\xC3\xBC" "ber");
    const QString app = m_dir->filePath("app");
    QVERIFY(writeFile(app + '/' + cafe, "x"));
    QVERIFY(writeFile(app + '/' + folder + "/h.h", "x"));

    startWizard(app);
    QVERIFY(waitForScan());
    QString error;
    for (const Core::GeneratedFile &file : m_factory.generateFiles(m_wizard.get(), &error))
        QVERIFY2(file.write(&error), qPrintable(error));

    QStringList files = GenericProject::readLines(app + "/app.files");
    files.sort();
    QCOMPARE(files, QStringList({cafe, folder + "/h.h"}));
    QCOMPARE(GenericProject::readLines(app + "/app.includes"), QStringList(folder));
}

// "Apply Filter" stores both texts; the next import starts with them.
void tst_GenericWizard::filtersStored()
{
    QVERIFY(writeFile(m_dir->filePath("a.cpp")));
    QVERIFY(writeFile(m_dir->filePath("b.cpp")));
    startWizard(m_dir->path());
    QVERIFY(waitForScan());
    QCOMPARE(m_wizard->selectedFiles().size(), 2);

    // Semicolons separate the patterns. b.cpp matches a file in the tree, so applying the filter
    // has a visible effect, while *.o matches none.
    filterEdit(1)->setText("b.cpp; *.o");
    filePage()->findChild<QPushButton *>()->click();
    QSettings *settings = ExtensionSystem::PluginManager::settings();
    QCOMPARE(settings->value("GenericProject/FileFilter").toString(), QString("b.cpp; *.o"));
    QCOMPARE(settings->value("GenericProject/ShowFileFilter").toString(),
             filterEdit(0)->text());
    // The new filter works on the tree already scanned: b.cpp is gone from the selection at once,
    // without another wait.
    QCOMPARE(m_wizard->selectedFiles(), QStringList({m_dir->filePath("a.cpp")}));

    // A second wizard from the same factory. The text must come from the settings, since the first
    // dialog has been deleted.
    startWizard(m_dir->path());
    QCOMPARE(filterEdit(1)->text(), QString("b.cpp; *.o"));
}

// Back and Next again: Finish waits for the new scan instead of taking the
// empty selection of a tree not read yet.
void tst_GenericWizard::reentryWaitsForNewScan()
{
    QVERIFY(writeFile(m_dir->filePath("a.cpp")));
    startWizard(m_dir->path());
    QVERIFY(waitForScan());
    QAbstractButton *finish = m_wizard->button(QWizard::FinishButton);
    QVERIFY(finish->isEnabled());

    QSignalSpy completeChanged(filePage(), &QWizardPage::completeChanged);
    m_wizard->back();
    m_wizard->next();
    // QWizard looks at a page's completeness again when this signal comes. Without it Finish would
    // stay enabled from the first scan.
    QVERIFY(completeChanged.count() >= 1);
    QVERIFY(!filePage()->isComplete());
    QVERIFY(!finish->isEnabled());
    QVERIFY(waitForScan());
    QVERIFY(finish->isEnabled());
    QCOMPARE(m_wizard->selectedFiles(), QStringList({m_dir->filePath("a.cpp")}));
}

// A folder whose links point back at itself: a full scan would list about a
// million entries, a cancelled one stops at once.
void tst_GenericWizard::backCancelsScan()
{
    const QString bomb = m_dir->filePath("bomb");
    QVERIFY(writeFile(bomb + "/f.cpp"));
    // Each level offers 16 ways back into the same folder, so the paths multiply: 16 at the first
    // level, 256 at the second, 65536 at the fourth.
    const int links = 16;
    for (int i = 0; i < links; ++i)
        QVERIFY(QFile::link(".", bomb + QString("/l%1").arg(i)));

    startWizard(bomb);
    // Fetched, and the spy attached, before back(): afterwards filePage() no longer gives the
    // page.
    auto model = filePage()->findChild<ProjectExplorer::SelectableFilesModel *>();
    QVERIFY(model);
    QSignalSpy finished(model, &ProjectExplorer::SelectableFilesModel::parsingFinished);
    m_wizard->back();
    // wait() sees just the signals that come after it starts. If the scan ended during back()
    // already, it returns false and the count of 1 settles it.
    QVERIFY(finished.wait(timeoutMs) || finished.count() == 1);
    // Far below the 16^4 copies of f.cpp a finished scan holds.
    QVERIFY2(model->selectedFiles().size() < 1000,
             qPrintable(QString::number(model->selectedFiles().size())));
}

// Supplies main with a QApplication, which the wizard's widgets need, and runs the slots on a
// single test object.
QTEST_MAIN(tst_GenericWizard)

#include "tst_genericwizard.moc"
