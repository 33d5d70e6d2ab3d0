/*
 * Runs the external tools settings page against real files in a temporary folder and checks what
 * reaches the form, the disk and the manager. A typical test writes tool files, creates the
 * manager over a preset and a user folder, edits through the page's widget or its model, and calls
 * apply(). It then compares the user folder and the static ExternalToolManager lookups with what
 * is expected. Files must be written before the manager is created, since no test asks it to
 * reload.
 */
#include <testlib/modalbox.h>

#include <core/actionmanager/actionmanager.h>
#include <core/dialogs/externaltoolconfig.h>
#include <core/dialogs/externaltoolmodel.h>
#include <core/externaltool.h>
#include <core/externaltoolmanager.h>
#include <core/icore.h>
#include <core/toolsettings.h>

#include <extensionsystem/pluginmanager.h>
#include <utils/pathchooser.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <memory>

using namespace Core;
using namespace Core::Internal;
using ExtensionSystem::PluginManager;

// QtTest runs the private slots as tests, calling init() and cleanup() around each one. The
// helpers below them are not slots, so they are not run as tests.
class tst_ToolSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void toolIdFromDisplayName_data();
    void toolIdFromDisplayName();
    void newToolsGetIdsAndFiles();
    void strayFileGetsCountedName();
    void changedPresetAndReset();
    void unchangedApplyWritesNothing();
    void removedUserToolLosesFile();
    void movedToolsAndEmptyCategory();
    void failedSaveIsShown();
    void formFollowsCurrentItem();
    void finishedWhileEnvironmentDialogRuns();
    void formCommitsEveryField();

private:
    QString userFolder() const { return m_dir->filePath("vortane/externaltools"); }
    QStringList userFiles() const;
    void writeFile(const QString &path, const QByteArray &contents);
    void createManager();
    ExternalToolConfig *config();
    QTreeView *tree() { return config()->findChild<QTreeView *>("toolTree"); }
    QModelIndex toolIndex(const QString &id);

    // Declared in dependency order: members are destroyed in reverse, so the page goes before the
    // managers and the folder goes last.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<PluginManager> m_pluginManager;
    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<ExternalToolManager> m_manager;
    std::unique_ptr<ToolSettings> m_page;
};

void tst_ToolSettings::initTestCase()
{
    // Qt's standard paths point to test locations from here on, away from the user's own files.
    QStandardPaths::setTestModeEnabled(true);
    // Lives for the whole run, unlike the other members, which are renewed for each test.
    m_pluginManager.reset(new PluginManager);
}

void tst_ToolSettings::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    // The user resource path follows the location of the settings file, as the next check shows.
    // That makes userFolder() the same place the page stores to.
    PluginManager::setSettings(new QSettings(m_dir->filePath("user.ini"), QSettings::IniFormat));
    QCOMPARE(ICore::userResourcePath(), m_dir->filePath("vortane"));
    QVERIFY(QDir().mkpath(m_dir->filePath("preset")));
    m_actionManager.reset(new ActionManager);
    m_page.reset(new ToolSettings);
}

void tst_ToolSettings::cleanup()
{
    // The page goes first, while the manager and the actions still exist. Clearing all three here
    // also keeps init() from building new objects next to old ones, because reset(new T)
    // constructs before it deletes.
    m_page.reset();
    m_manager.reset();
    m_actionManager.reset();
}

QStringList tst_ToolSettings::userFiles() const
{
    // A folder that does not exist gives an empty list too, so an empty result means "nothing
    // stored" in either case.
    return QDir(userFolder()).entryList(QDir::Files, QDir::Name);
}

void tst_ToolSettings::writeFile(const QString &path, const QByteArray &contents)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    // The file is closed when this goes out of scope, so the contents are on disk before a manager
    // reads them.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

void tst_ToolSettings::createManager()
{
    m_manager.reset(new ExternalToolManager(m_dir->filePath("preset"), userFolder()));
}

// The first call makes the page create its widget, so tests call createManager() beforehand. After
// finish() the earlier widget is gone and its pointer must not be used.
ExternalToolConfig *tst_ToolSettings::config()
{
    return qobject_cast<ExternalToolConfig *>(m_page->widget());
}

// Searches the two levels of the model, categories and then their tools, and returns an invalid
// index if no id matches. An empty id finds a tool that was added but not yet applied. Look the
// index up again after adding, moving or removing rows, since a plain QModelIndex does not follow
// them.
QModelIndex tst_ToolSettings::toolIndex(const QString &id)
{
    QAbstractItemModel *model = tree()->model();
    for (int c = 0; c < model->rowCount(); ++c) {
        const QModelIndex category = model->index(c, 0);
        for (int r = 0; r < model->rowCount(category); ++r) {
            const QModelIndex index = model->index(r, 0, category);
            if (static_cast<ExternalToolModel *>(model)->toolOfIndex(index)->id() == id)
                return index;
        }
    }
    return QModelIndex();
}

void tst_ToolSettings::toolIdFromDisplayName_data()
{
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<QString>("id");
    QTest::newRow("blank") << "New Tool" << "New_Tool";
    // "&&" stands for one literal ampersand, so space, ampersand and space become three
    // underscores. The single "&" in the next row is a mnemonic marker and vanishes.
    QTest::newRow("doubled-ampersand") << "Save && Run" << "Save___Run";
    QTest::newRow("mnemonic") << "&Format" << "Format";
    QTest::newRow("non-ascii-letters") << QString::fromUtf8("Zähler-2") << QString::fromUtf8("Zähler_2");
    // The character takes two UTF-16 units, and each becomes an underscore.
    QTest::newRow("outside-basic-plane") << QString::fromUtf8("a\xf0\x9f\x98\x80") << "a__";
}

void tst_ToolSettings::toolIdFromDisplayName()
{
    QFETCH(QString, displayName);
    QFETCH(QString, id);
    QCOMPARE(ToolSettings::toolIdFromDisplayName(displayName), id);
}

void tst_ToolSettings::newToolsGetIdsAndFiles()
{
    createManager();
    // Both tools start with the same display name, so the second id needs a counter: New_Tool,
    // then New_Tool1.
    config()->addTool();
    config()->addTool();
    m_page->apply();
    QCOMPARE(userFiles(), QStringList({"New_Tool.xml", "New_Tool1.xml"}));
    const QMap<QString, ExternalTool *> tools = ExternalToolManager::toolsById();
    QCOMPARE(tools.keys(), QStringList({"New_Tool", "New_Tool1"}));
    QCOMPARE(tools.value("New_Tool1")->fileName(), userFolder() + "/New_Tool1.xml");
    // Read back from disk, so the check covers the saved file and not just the tool in memory.
    std::unique_ptr<ExternalTool> read(ExternalTool::fromFile(userFolder() + "/New_Tool.xml"));
    QVERIFY(read);
    QCOMPARE(read->executables(), QStringList("echo"));
    QCOMPARE(read->arguments(), QString("Useful text"));

    // A second apply finds them stored and writes nothing new.
    m_page->apply();
    QCOMPARE(userFiles(), QStringList({"New_Tool.xml", "New_Tool1.xml"}));
}

void tst_ToolSettings::strayFileGetsCountedName()
{
    writeFile(userFolder() + "/New_Tool.xml", "stray");
    // File names count from 0, while the ids of new tools count from 1. With New_Tool.xml and
    // New_Tool0.xml both taken, the next free name is New_Tool1.xml.
    QCOMPARE(ToolSettings::userToolFilePath("New_Tool.xml"), userFolder() + "/New_Tool0.xml");
    writeFile(userFolder() + "/New_Tool0.xml", "stray");
    // Only the file name of the argument counts; its folder is replaced by the user folder.
    QCOMPARE(ToolSettings::userToolFilePath("/elsewhere/New_Tool.xml"),
             userFolder() + "/New_Tool1.xml");
    QCOMPARE(ToolSettings::userToolFilePath("archive.tar.gz"), userFolder() + "/archive.tar.gz");
    // The dot before the suffix is added even when the suffix is empty.
    QCOMPARE(ToolSettings::userToolFilePath("plain"), userFolder() + "/plain.");
}

void tst_ToolSettings::changedPresetAndReset()
{
    const QByteArray shipped = "<externaltool id=\"sort\"><displayname>Sort</displayname>"
                               "<executable><path>sort</path></executable></externaltool>";
    writeFile(m_dir->filePath("preset/sort.xml"), shipped);
    createManager();

    const QModelIndex index = toolIndex("sort");
    tree()->selectionModel()->setCurrentIndex(index, QItemSelectionModel::SelectCurrent);
    auto revert = config()->findChild<QPushButton *>("revertButton");
    // An untouched preset has nothing to go back to; the button turns on once the change is
    // applied.
    QVERIFY(!revert->isEnabled());
    auto arguments = config()->findChild<QLineEdit *>("arguments");
    arguments->setText("-r");
    m_page->apply();
    QVERIFY(revert->isEnabled());
    QCOMPARE(userFiles(), QStringList("sort.xml"));
    QCOMPARE(ExternalToolManager::toolsById().value("sort")->fileName(),
             userFolder() + "/sort.xml");
    QCOMPARE(ExternalToolManager::toolsById().value("sort")->arguments(), QString("-r"));

    // The tool's file is now in the user folder, so a second change overwrites sort.xml instead of
    // moving on to sort0.xml.
    arguments->setText("-u");
    m_page->apply();
    QCOMPARE(userFiles(), QStringList("sort.xml"));
    std::unique_ptr<ExternalTool> read(ExternalTool::fromFile(userFolder() + "/sort.xml"));
    QCOMPARE(read->arguments(), QString("-u"));

    // The form shows the shipped values at once. The user copy is checked after apply(), when the
    // tool must point to the preset file again.
    config()->revertCurrentItem();
    QVERIFY(!revert->isEnabled());
    QCOMPARE(arguments->text(), QString());
    m_page->apply();
    QVERIFY(userFiles().isEmpty());
    QCOMPARE(ExternalToolManager::toolsById().value("sort")->fileName(),
             m_dir->filePath("preset/sort.xml"));
    QFile file(m_dir->filePath("preset/sort.xml"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), shipped);
}

void tst_ToolSettings::unchangedApplyWritesNothing()
{
    writeFile(m_dir->filePath("preset/p.xml"),
              "<externaltool id=\"p\"><executable><path>true</path></executable></externaltool>");
    // The comment in the XML lets the byte comparison below notice a rewrite even if the parsed
    // tool would be equal.
    const QByteArray user = "<!-- kept --><externaltool id=\"u\"><category>C</category>"
                            "<executable><path>true</path></executable></externaltool>";
    writeFile(userFolder() + "/u.xml", user);
    createManager();
    // The map holds pointers, so the later comparisons demand the very same tool objects, not
    // equal copies.
    const QMap<QString, ExternalTool *> before = ExternalToolManager::toolsById();

    m_page->apply(); // no widget yet: nothing at all
    QCOMPARE(ExternalToolManager::toolsById(), before);
    config();
    m_page->apply();
    QCOMPARE(ExternalToolManager::toolsById(), before);
    QCOMPARE(userFiles(), QStringList("u.xml"));
    QFile file(userFolder() + "/u.xml");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), user);
}

void tst_ToolSettings::removedUserToolLosesFile()
{
    writeFile(userFolder() + "/u.xml",
              "<externaltool id=\"u\"><executable><path>true</path></executable></externaltool>");
    createManager();
    tree()->selectionModel()->setCurrentIndex(toolIndex("u"), QItemSelectionModel::SelectCurrent);
    config()->removeTool();
    config()->addTool();
    // The added tool has no id before apply(), hence the empty string. It is removed again before
    // it could get a file.
    tree()->selectionModel()->setCurrentIndex(toolIndex(""), QItemSelectionModel::SelectCurrent);
    config()->removeTool();
    m_page->apply();
    QVERIFY(userFiles().isEmpty());
    QVERIFY(ExternalToolManager::toolsById().isEmpty());
}

// A moved user tool is rewritten with its new category, a moved preset keeps its file, and a
// category without tools does not reach the manager.
void tst_ToolSettings::movedToolsAndEmptyCategory()
{
    const QByteArray shipped = "<externaltool id=\"p\"><category>P</category>"
                               "<executable><path>true</path></executable></externaltool>";
    writeFile(m_dir->filePath("preset/p.xml"), shipped);
    writeFile(userFolder() + "/u.xml", "<externaltool id=\"u\"><category>C</category>"
                                       "<executable><path>true</path></executable></externaltool>");
    createManager();
    auto model = static_cast<ExternalToolModel *>(tree()->model());
    for (const QString id : {"u", "p"}) {
        std::unique_ptr<QMimeData> data(model->mimeData({toolIndex(id)}));
        QVERIFY(data);
        // Row -1 with a valid parent means a drop onto the category itself, here the first one,
        // whose name is empty. The drop alone completes the move, so the index of "p" is looked up
        // afresh in the next round.
        QVERIFY(model->dropMimeData(data.get(), Qt::MoveAction, -1, 0, model->index(0, 0)));
    }
    config()->addCategory();
    m_page->apply();

    QCOMPARE(ExternalToolManager::toolsByCategory().keys(), QStringList(""));
    std::unique_ptr<ExternalTool> read(ExternalTool::fromFile(userFolder() + "/u.xml"));
    QVERIFY(read);
    QCOMPARE(read->category(), QString());
    // The preset tool still names its old category, although the manager now lists it under the
    // empty one.
    QCOMPARE(ExternalToolManager::toolsById().value("p")->category(), QString("P"));
    QCOMPARE(userFiles(), QStringList("u.xml"));
    QFile file(m_dir->filePath("preset/p.xml"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), shipped);
}

void tst_ToolSettings::failedSaveIsShown()
{
    // The user folder is taken by a file, so nothing can be stored there.
    writeFile(userFolder(), "not a folder");
    createManager();
    config()->addTool();
    // Must be set up before apply(), which does not return until the box is answered.
    const auto box = TestLib::pressOnNextModalBox({"OK"});
    m_page->apply();
    QVERIFY(box->shown);
    QVERIFY2(box->text.startsWith("Some external tools could not be stored:\n"),
             qPrintable(box->text));
    // One line break means one failed tool, listed on its own line after the heading.
    QCOMPARE(box->text.count('\n'), 1);
    QCOMPARE(box->textFormat, Qt::PlainText);
    // A failed save does not keep the new tool from being registered.
    QVERIFY(ExternalToolManager::toolsById().contains("New_Tool"));
}

void tst_ToolSettings::formFollowsCurrentItem()
{
    writeFile(userFolder() + "/u.xml",
              "<externaltool id=\"u\"><category>C</category><executable output=\"ignore\">"
              "<path>true</path><environment>A=1;B=2</environment></executable>"
              "</externaltool>");
    createManager();
    auto info = config()->findChild<QWidget *>("infoWidget");
    auto environment = config()->findChild<QLabel *>("environmentLabel");
    auto remove = config()->findChild<QPushButton *>("removeButton");
    QVERIFY(!info->isEnabled());
    QVERIFY(!remove->isEnabled());

    const QModelIndex u = toolIndex("u");
    tree()->selectionModel()->setCurrentIndex(u, QItemSelectionModel::SelectCurrent);
    QVERIFY(info->isEnabled());
    QVERIFY(remove->isEnabled());
    QCOMPARE(config()->findChild<QComboBox *>("outputBehavior")->currentIndex(), 0);
    // The label's text depends on its width, so it is made wide enough for both entries and then
    // refreshed by hand.
    environment->resize(1000, environment->height());
    config()->updateEnvironmentLabel();
    QCOMPARE(environment->text(), QString("A=1; B=2"));

    // The parent is category C, which still holds the tool. The form must be emptied as well as
    // disabled, so no values of "u" stay visible.
    tree()->selectionModel()->setCurrentIndex(u.parent(), QItemSelectionModel::SelectCurrent);
    QVERIFY(!info->isEnabled());
    QVERIFY(!remove->isEnabled());
    QCOMPARE(environment->text(), QString("No changes to apply."));
    QVERIFY(config()->findChild<QLineEdit *>("arguments")->text().isEmpty());
}

// The settings dialog can close while the environment dialog runs its own
// loop; its answer then finds no page to go to.
void tst_ToolSettings::finishedWhileEnvironmentDialogRuns()
{
    writeFile(userFolder() + "/u.xml",
              "<externaltool id=\"u\"><category>C</category><executable output=\"ignore\">"
              "<path>true</path></executable></externaltool>");
    createManager();
    tree()->selectionModel()->setCurrentIndex(toolIndex("u"), QItemSelectionModel::SelectCurrent);
    QPointer<ExternalToolConfig> page = config();
    // Registered before the click, because click() returns only after the dialog has ended.
    TestLib::onNextModalDialog([this](QDialog *dialog) {
        // finish() may destroy the dialog along with the page, so it is accepted only if it still
        // exists.
        QPointer<QDialog> alive(dialog);
        m_page->finish();
        if (alive)
            dialog->accept();
    });
    page->findChild<QPushButton *>("environmentButton")->click();
    QVERIFY(!page);
}

void tst_ToolSettings::formCommitsEveryField()
{
    writeFile(userFolder() + "/u.xml",
              "<externaltool id=\"u\"><executable><path>true</path></executable></externaltool>");
    createManager();
    tree()->selectionModel()->setCurrentIndex(toolIndex("u"), QItemSelectionModel::SelectCurrent);
    config()->findChild<QLineEdit *>("description")->setText("Desc");
    config()->findChild<Utils::PathChooser *>("workingDirectory")->setPath("/tmp/wd");
    // The enum value doubles as the row in the combo box, so the order of both must stay the same.
    config()->findChild<QComboBox *>("outputBehavior")->setCurrentIndex(ExternalTool::ReplaceSelection);
    config()->findChild<QComboBox *>("errorOutputBehavior")->setCurrentIndex(ExternalTool::Ignore);
    config()->findChild<QCheckBox *>("modifiesDocumentCheckbox")->setChecked(true);
    config()->findChild<QPlainTextEdit *>("inputText")->setPlainText("in\nput");
    m_page->apply();

    std::unique_ptr<ExternalTool> read(ExternalTool::fromFile(userFolder() + "/u.xml"));
    QVERIFY(read);
    QCOMPARE(read->description(), QString("Desc"));
    QCOMPARE(read->workingDirectory(), QString("/tmp/wd"));
    QCOMPARE(read->outputHandling(), ExternalTool::ReplaceSelection);
    QCOMPARE(read->errorHandling(), ExternalTool::Ignore);
    QVERIFY(read->modifiesDocument());
    QCOMPARE(read->input(), QString("in\nput"));
    // A field the test did not touch must survive the save unchanged.
    QCOMPARE(read->executables(), QStringList("true"));
}

QTEST_MAIN(tst_ToolSettings)

#include "tst_toolsettings.moc"
