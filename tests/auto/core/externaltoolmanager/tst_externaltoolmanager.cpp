/*
 * Runs the external tool manager against real files: a test writes tool XML into temporary preset
 * and user directories, builds a manager over them and compares the tool maps, actions, menu texts
 * and saved settings with what it expects. init() gives each test new directories, a new settings
 * file and a new action manager, so nothing carries over. Files and stored settings have to be in
 * place before createManager(). Tests that look at saved state destroy the manager first and then
 * read the settings or build a second manager. Warnings logged on the way are gathered in a static
 * list that tests can check.
 */
#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/externaltool.h>
#include <core/externaltoolmanager.h>

#include <extensionsystem/pluginmanager.h>
#include <utils/plaintext.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>

#include <QtTest>

#include <memory>

using namespace Core;
using Core::Internal::ExternalTool;
using ExtensionSystem::PluginManager;

// File-level because a Qt message handler is a plain function pointer and cannot carry a pointer
// to the test object.
static QStringList s_warnings;

// Keeps warnings and drops every other message type, so debug output stays invisible while this
// handler is installed.
static void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtWarningMsg)
        s_warnings.append(text);
}

// QtTest calls initTestCase() once, then init() and cleanup() around each test slot, and
// cleanupTestCase() at the end.
class tst_ExternalToolManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void userFileOverridesPreset();
    void duplicateIds();
    void orderWithinCategory();
    void menuLayout();
    void storedArrangement();
    void categoryWithSlashKeepsArrangement();
    void setToolsByCategoryKeepsOrReplacesActions();

private:
    void writeTool(const QString &folder, const QString &file, const QString &id,
                   const QString &displayName, const QString &category = QString(),
                   int order = -1);
    // The External menu as texts: "Name>" opens a sub-menu's entries, "<" closes it.
    QStringList menuTexts(QMenu *menu = nullptr) const;
    QStringList listed(const QString &folder) const;
    void createManager();

    // Members are destroyed in reverse order, so the tool manager would go before the action
    // manager, the plugin manager and the directory even without cleanup().
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<PluginManager> m_pluginManager;
    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<ExternalToolManager> m_manager;
    QtMessageHandler m_oldHandler = nullptr;
};

void tst_ExternalToolManager::initTestCase()
{
    // Moves the QStandardPaths locations to test directories, which keeps a run away from the real
    // user configuration.
    QStandardPaths::setTestModeEnabled(true);
    // One plugin manager serves the whole run; init() only swaps the settings it hands out.
    m_pluginManager.reset(new PluginManager);
    m_oldHandler = qInstallMessageHandler(collectWarnings);
}

void tst_ExternalToolManager::cleanupTestCase()
{
    qInstallMessageHandler(m_oldHandler);
    m_pluginManager.reset();
}

void tst_ExternalToolManager::init()
{
    // Replacing the QTemporaryDir removes the previous test's directory tree, so old tool files
    // cannot show up in the next test.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkpath("preset"));
    QVERIFY(QDir(m_dir->path()).mkpath("user"));
    PluginManager::setSettings(new QSettings(m_dir->filePath("user.ini"), QSettings::IniFormat));
    // Cleared before the action manager is built, so a warning from its constructor would count in
    // the checks of s_warnings too.
    s_warnings.clear();
    m_actionManager.reset(new ActionManager);
}

void tst_ExternalToolManager::cleanup()
{
    // Reverse of the creation order: the tool manager's destructor must still find the action
    // manager its commands and menus are looked up in.
    m_manager.reset();
    m_actionManager.reset();
}

// Writes one minimal tool file. The values go into the XML unescaped, so callers must pass text
// without markup characters. An empty id gives id="", which duplicateIds() uses as a broken file.
// A QVERIFY failing here marks the test as failed but returns only from this helper, not from the
// calling test.
void tst_ExternalToolManager::writeTool(const QString &folder, const QString &file,
                                        const QString &id, const QString &displayName,
                                        const QString &category, int order)
{
    QFile out(m_dir->filePath(folder + '/' + file));
    QVERIFY(out.open(QIODevice::WriteOnly));
    // The three-argument arg() substitutes in a single pass, so a "%2" inside an id would not be
    // replaced again.
    QString xml = QString("<externaltool id=\"%1\"><displayname>%2</displayname>"
                          "<category>%3</category>").arg(id, displayName, category);
    // A negative order, the default, leaves the element out, while 0 is written;
    // orderWithinCategory() depends on that difference.
    if (order >= 0)
        xml += QString("<order>%1</order>").arg(order);
    xml += "<executable><path>true</path></executable></externaltool>";
    out.write(xml.toUtf8());
}

// Returns the files in the directory's own unsorted order, which depends on the file system. Tests
// use it to work out which of two files the manager meets first, so it has to match the order in
// which the manager lists them.
QStringList tst_ExternalToolManager::listed(const QString &folder) const
{
    return QDir(m_dir->filePath(folder), "*.xml", QDir::Unsorted, QDir::Files).entryList();
}

// reset() constructs the new manager before deleting the old one. A test that needs a second
// manager must therefore call m_manager.reset() first, or two would exist at the same time.
void tst_ExternalToolManager::createManager()
{
    m_manager.reset(new ExternalToolManager(m_dir->filePath("preset"), m_dir->filePath("user")));
}

// Walks the menu recursively into one flat list. A category T with the tool None, followed by the
// fixed entries, gives "T>", "None", "<", "---", "Configure...". A null menu selects the top-level
// External menu, so a manager has to exist by then; the recursion never passes null.
QStringList tst_ExternalToolManager::menuTexts(QMenu *menu) const
{
    if (!menu)
        menu = ActionManager::actionContainer("Vortane.Menu.Tools.External")->menu();
    QStringList texts;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator()) {
            texts << "---";
        } else if (action->menu()) {
            texts << action->menu()->title() + '>';
            texts << menuTexts(action->menu());
            texts << "<";
        } else {
            texts << action->text();
        }
    }
    return texts;
}

// The two files for "a" have different names, mine.xml and a.xml, so the match must come from the
// id. The user version becomes the tool and the shipped one hangs below it as its preset.
void tst_ExternalToolManager::userFileOverridesPreset()
{
    writeTool("preset", "a.xml", "a", "Shipped");
    writeTool("preset", "b.xml", "b", "Only shipped");
    writeTool("user", "mine.xml", "a", "User");
    createManager();

    const QMap<QString, ExternalTool *> tools = ExternalToolManager::toolsById();
    QCOMPARE(tools.keys(), QStringList({"a", "b"}));
    ExternalTool *a = tools.value("a");
    QCOMPARE(a->displayName(), QString("User"));
    QCOMPARE(a->fileName(), m_dir->filePath("user/mine.xml"));
    QVERIFY(a->preset());
    QCOMPARE(a->preset()->displayName(), QString("Shipped"));
    QCOMPARE(a->preset()->fileName(), m_dir->filePath("preset/a.xml"));
    ExternalTool *b = tools.value("b");
    // A tool that exists only as a preset needs a separate but equal copy; if preset() pointed
    // back at the tool, editing the tool would change its preset as well.
    QVERIFY(b->preset() && b->preset().data() != b);
    QVERIFY(*b->preset() == *b);
    QVERIFY(s_warnings.isEmpty());
    // The ids sort as a, b, yet b's text comes first, so the menu does not follow the ids.
    QCOMPARE(menuTexts(), QStringList({"Only shipped", "User", "---", "Configure..."}));
}

// A second user file with a known id is dropped with a warning. A second preset file with a known
// id is accepted silently and becomes the preset of the first.
void tst_ExternalToolManager::duplicateIds()
{
    writeTool("user", "one.xml", "same", "One");
    writeTool("user", "two.xml", "same", "Two");
    writeTool("preset", "three.xml", "shipped", "Three");
    writeTool("preset", "four.xml", "shipped", "Four");
    writeTool("user", "broken.xml", "", "Broken");
    createManager();

    const QStringList users = listed("user");
    // The winner depends on directory order, so the expected names are computed here and not
    // fixed.
    const bool oneFirst = users.indexOf("one.xml") < users.indexOf("two.xml");
    ExternalTool *same = ExternalToolManager::toolsById().value("same");
    QCOMPARE(same->displayName(), QString(oneFirst ? "One" : "Two"));
    QVERIFY(!same->preset());
    const QString dropped = m_dir->filePath(oneFirst ? "user/two.xml" : "user/one.xml");
    QVERIFY(s_warnings.contains(QString("Error: External tool in %1 has duplicate id")
                                .arg(dropped)));
    QVERIFY(s_warnings.contains(QString("Error while parsing external tool %1: "
                                        "Missing or empty id attribute for <externaltool>")
                                .arg(m_dir->filePath("user/broken.xml"))));
    // Exactly two, the dropped user file and the broken one, which shows that the duplicate preset
    // ids gave no warning.
    QCOMPARE(s_warnings.size(), 2);

    const QStringList presets = listed("preset");
    const bool threeFirst = presets.indexOf("three.xml") < presets.indexOf("four.xml");
    ExternalTool *shipped = ExternalToolManager::toolsById().value("shipped");
    QCOMPARE(shipped->displayName(), QString(threeFirst ? "Three" : "Four"));
    QCOMPARE(shipped->preset()->displayName(), QString(threeFirst ? "Four" : "Three"));
}

// By name, Two would come before Zero; the expected None, Zero, Two follows the order values
// instead, with a missing order ahead of 0.
void tst_ExternalToolManager::orderWithinCategory()
{
    writeTool("user", "two.xml", "two", "Two", "T", 2);
    writeTool("user", "none.xml", "none", "None", "T");
    writeTool("user", "zero.xml", "zero", "Zero", "T", 0);
    writeTool("user", "tie1.xml", "tie1", "Tie1", "U", 1);
    writeTool("user", "tie2.xml", "tie2", "Tie2", "U", 1);
    createManager();

    const QStringList users = listed("user");
    const bool tie1First = users.indexOf("tie1.xml") < users.indexOf("tie2.xml");
    // With equal order values the file read later comes first: if tie1.xml is listed first, the
    // menu shows Tie2, then Tie1.
    const QStringList ties = tie1First ? QStringList({"Tie2", "Tie1"})
                                       : QStringList({"Tie1", "Tie2"});
    QCOMPARE(menuTexts(), QStringList({"T>", "None", "Zero", "Two", "<", "U>"}) + ties
                          + QStringList({"<", "---", "Configure..."}));
}

// Builds three managers in turn over the same directories and the same action manager, so each
// must clean up its commands and menus for the next. Without tools only the separator and the
// Configure entry remain; otherwise category sub-menus come first, then loose tools.
void tst_ExternalToolManager::menuLayout()
{
    createManager();
    QCOMPARE(menuTexts(), QStringList({"---", "Configure..."}));
    m_manager.reset();

    writeTool("preset", "loose.xml", "loose", "Loose");
    writeTool("preset", "b.xml", "b", "In B", "b");
    writeTool("user", "a.xml", "a", "In A", "A");
    createManager();
    QCOMPARE(menuTexts(), QStringList({"A>", "In A", "<", "b>", "In B", "<", "Loose",
                                       "---", "Configure..."}));
    // A tool's command id is "Tools.External." followed by the tool id.
    Command *command = ActionManager::command("Tools.External.loose");
    QVERIFY(command);
    QCOMPARE(command->action()->text(), QString("Loose"));
    m_manager.reset();

    // The description is the tool tip and what's-this text, shown as plain text.
    QFile out(m_dir->filePath("user/described.xml"));
    QVERIFY(out.open(QIODevice::WriteOnly));
    // Written by hand because writeTool() has no description. The escaped text parses to a literal
    // <b>, which must reach the tool tip as text and not as formatting.
    out.write("<externaltool id=\"described\"><description>Sorts &lt;b&gt;lines</description>"
              "<displayname>Sort</displayname></externaltool>");
    // The file object is still in scope when the manager reads the directory, so the content must
    // be flushed explicitly.
    out.close();
    createManager();
    command = ActionManager::command("Tools.External.described");
    QVERIFY(command);
    QVERIFY(command->hasAttribute(Command::CA_UpdateText));
    const QString tip = Utils::plainTextAsRichToolTip("Sorts <b>lines");
    // Guards the checks below: if the helper returned its input unchanged, an unconverted tool tip
    // would pass them.
    QVERIFY(tip != "Sorts <b>lines");
    QAction *toolAction = nullptr;
    // Looks among the manager's own child actions, not at the action the command returns.
    for (QAction *action : m_manager->findChildren<QAction *>()) {
        if (action->text() == "Sort")
            toolAction = action;
    }
    QVERIFY(toolAction);
    QCOMPARE(toolAction->toolTip(), tip);
    QCOMPARE(toolAction->whatsThis(), tip);
}

// The stored lists override the categories in the files. T names b, an unknown id and a; the
// placeholder for uncategorized tools names d; Empty names only the unknown id.
void tst_ExternalToolManager::storedArrangement()
{
    writeTool("user", "a.xml", "a", "A", "S");
    writeTool("user", "b.xml", "b", "B");
    writeTool("user", "c.xml", "c", "C", "T");
    writeTool("user", "d.xml", "d", "D", "T");
    QSettings *settings = PluginManager::settings();
    settings->beginGroup("ExternalTools/OverrideCategories");
    // QSettings counts array elements from 1 in its keys, so setArrayIndex(0) writes T/1/Tool and
    // the third id ends up in T/3/Tool.
    const auto writeArray = [settings](const QString &name, const QStringList &ids) {
        settings->beginWriteArray(name, ids.size());
        for (int i = 0; i < ids.size(); ++i) {
            settings->setArrayIndex(i);
            settings->setValue("Tool", ids.at(i));
        }
        settings->endArray();
    };
    writeArray("T", {"b", "gone", "a"});
    writeArray("SpecialEmptyCategoryForUncategorizedTools", {"d"});
    writeArray("Empty", {"gone"});
    settings->endGroup();
    createManager();

    // c is not mentioned in the settings, so it stays in T, ahead of the stored b and a. The
    // unknown id is skipped. S lost its only tool to T, and Empty had none that exist, so neither
    // gets a sub-menu.
    QCOMPARE(menuTexts(), QStringList({"T>", "C", "B", "A", "<", "D", "---", "Configure..."}));
    QCOMPARE(ExternalToolManager::toolsByCategory().keys(), QStringList({"", "T"}));

    // The settings are inspected after the manager is gone, so anything it saves on destruction is
    // included.
    m_manager.reset();
    settings->beginGroup("ExternalTools");
    QCOMPARE(settings->childKeys(), QStringList());
    QCOMPARE(settings->childGroups(), QStringList({"OverrideCategories"}));
    settings->beginGroup("OverrideCategories");
    // The Empty group written above has disappeared, so saving replaces the old arrangement and
    // does not merge into it.
    QCOMPARE(settings->childGroups(),
             QStringList({"SpecialEmptyCategoryForUncategorizedTools", "T"}));
    QCOMPARE(settings->value("T/size").toInt(), 3);
    QCOMPARE(settings->value("T/3/Tool").toString(), QString("a"));
    QCOMPARE(settings->value("SpecialEmptyCategoryForUncategorizedTools/1/Tool").toString(),
             QString("d"));
    settings->endGroup();
    settings->endGroup();
}

// QSettings nests a group name holding '/', beside the elements of the first part's array.
void tst_ExternalToolManager::categoryWithSlashKeepsArrangement()
{
    writeTool("preset", "p.xml", "p", "P");
    writeTool("preset", "q.xml", "q", "Q");
    writeTool("preset", "r.xml", "r", "R");
    createManager();
    QMap<QString, QList<ExternalTool *>> map;
    const QMap<QString, ExternalTool *> tools = ExternalToolManager::toolsById();
    map["X"] = {tools.value("r")};
    // q before p is the reverse of their names, so the order seen after the reload must come from
    // the settings. The files name no category, so X and X/Y can come from nowhere else.
    map["X/Y"] = {tools.value("q"), tools.value("p")};
    ExternalToolManager::setToolsByCategory(map);
    m_manager.reset();

    createManager();
    QCOMPARE(menuTexts(), QStringList({"X>", "R", "<", "X/Y>", "Q", "P", "<",
                                       "---", "Configure..."}));
}

// Passes three arrangements to one manager. Tools left out of the map are deleted, a tool with the
// same pointer stays, and a new object with an old id replaces the earlier one.
void tst_ExternalToolManager::setToolsByCategoryKeepsOrReplacesActions()
{
    writeTool("user", "a.xml", "a", "A");
    writeTool("user", "b.xml", "b", "B");
    writeTool("user", "c.xml", "c", "C");
    createManager();
    const Id idA = "Tools.External.a";
    const Id idB = "Tools.External.b";
    QMap<QString, QList<ExternalTool *>> map = ExternalToolManager::toolsByCategory();
    ExternalTool *a = ExternalToolManager::toolsById().value("a");
    QPointer<ExternalTool> b = ExternalToolManager::toolsById().value("b");
    QPointer<ExternalTool> c = ExternalToolManager::toolsById().value("c");
    // QPointer turns null when its action is deleted, so the lost actions can be counted without
    // touching freed memory.
    QList<QPointer<QAction>> before;
    for (QAction *action : m_manager->findChildren<QAction *>())
        before.append(action);

    // A copy of b under the same id but at another address, which the manager has to treat as a
    // replacement.
    auto changed = new ExternalTool(b.data());
    changed->setDisplayName("B2");
    map[""] = {a, changed};
    map["New"] = {};
    ExternalToolManager::setToolsByCategory(map);

    QVERIFY(b.isNull());
    QVERIFY(c.isNull());
    QVERIFY(!ActionManager::command("Tools.External.c"));
    QCOMPARE(ExternalToolManager::toolsById().value("b"), changed);
    const QList<QAction *> after = m_manager->findChildren<QAction *>();
    // Two actions go, those of b and c, and one arrives for the new b: n - 2 + 1 = n - 1.
    QCOMPARE(after.size(), before.size() - 1);
    // The actions of b and c are gone, b got a new one.
    QCOMPARE(before.count(nullptr), 2);
    QVERIFY(ActionManager::command(idA));
    QVERIFY(ActionManager::command(idB));
    QCOMPARE(menuTexts(), QStringList({"New>", "<", "A", "B2", "---", "Configure..."}));
    QVERIFY(ActionManager::actionContainer("Tools.External.Category.New"));

    // A category that is gone takes its sub-menu with it.
    map.remove("New");
    map[""] = {a, changed};
    ExternalToolManager::setToolsByCategory(map);
    QVERIFY(!ActionManager::actionContainer("Tools.External.Category.New"));
    QCOMPARE(menuTexts(), QStringList({"A", "B2", "---", "Configure..."}));

    // A category that stays keeps its sub-menu.
    map["New"] = {a};
    map[""] = {changed};
    ExternalToolManager::setToolsByCategory(map);
    // Comparing raw addresses alone could miss a container deleted and recreated at the same
    // place; the QPointer would be null then.
    QPointer<ActionContainer> kept = ActionManager::actionContainer("Tools.External.Category.New");
    QVERIFY(kept);
    ExternalToolManager::setToolsByCategory(map);
    QVERIFY(kept);
    QCOMPARE(ActionManager::actionContainer("Tools.External.Category.New"), kept.data());
    QCOMPARE(menuTexts(), QStringList({"New>", "A", "<", "B2", "---", "Configure..."}));
}

// The menus are widgets and need the QApplication that QTEST_MAIN creates when the widgets module
// is in use.
QTEST_MAIN(tst_ExternalToolManager)

#include "tst_externaltoolmanager.moc"
