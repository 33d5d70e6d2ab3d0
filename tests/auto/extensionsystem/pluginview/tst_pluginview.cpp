/*
 * Drives PluginView through the model of its tree and compares names, check states, flags, tool
 * tips and icons with the state of the plugin specs. Tests register plugins first and then call
 * createView(), which reads them, builds the view and sets m_tree and m_settingsChanged, on which
 * the lookup helpers rely. row() turns a collection name and an optional plugin name into an
 * index, and setChecked() edits through that index as a user's click would. Such an edit may open
 * a modal box and block, so a BoxAnswerer must already exist at that moment to click a button and
 * record the question.
 */
#include "../pluginmanager/testplugins.h"

#include <extensionsystem/pluginspec_p.h>
#include <extensionsystem/pluginview.h>

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace ExtensionSystem;
using namespace TestPlugins;
using ExtensionSystem::Internal::PluginSpecPrivate;

namespace {

// Answers the next message box from a timer, so that no test waits for a
// user; remembers what the box asked.
class BoxAnswerer
{
public:
    // The code under test blocks while its message box is open, but the box runs an event loop of
    // its own, and the timer fires inside that loop. The object therefore has to be created before
    // the call that may open a box and stay alive until it returns.
    explicit BoxAnswerer(QMessageBox::StandardButton answer)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, answer] {
            const QWidgetList widgets = QApplication::topLevelWidgets();
            for (QWidget *widget : widgets) {
                auto box = qobject_cast<QMessageBox *>(widget);
                // The top-level widgets include hidden ones, so the visibility check keeps a box
                // that is already closed from being recorded and clicked again.
                if (!box || !box->isVisible())
                    continue;
                titles.append(box->windowTitle());
                texts.append(box->text());
                defaultIsOk = box->defaultButton() == box->button(QMessageBox::Ok);
                // The answer must be a button that the box really has, since button() returns null
                // for any other.
                box->button(answer)->click();
            }
        });
        // The timer repeats, so a second box in the same scope is answered and recorded too. The
        // tests compare the whole list of titles or texts, and a surplus question would therefore
        // fail them.
        m_timer.start(10);
    }

    QStringList titles;
    QStringList texts;
    bool defaultIsOk = false;

private:
    QTimer m_timer;
};

// Builds metadata from a plugin's name, category and the names it depends on. Entries in extra are
// taken over first, so a non-empty category replaces a "Category" given there.
QJsonObject plugin(const QString &name, const QString &category, const QStringList &requires = {},
                   const QJsonObject &extra = {})
{
    QJsonArray dependencies;
    for (const QString &required : requires)
        dependencies.append(dependency(required));
    QJsonObject data = extra;
    // An empty category leaves the key out altogether instead of storing an empty string, which is
    // how uncategorisedPluginsAreUtilities() gets plugins without one.
    if (!category.isEmpty())
        data.insert("Category", category);
    return metaData(name, dependencies, data);
}

} // namespace

class tst_PluginView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void categories();
    void uncategorisedPluginsAreUtilities();
    void disablingAsksForDependents_data();
    void disablingAsksForDependents();
    void enablingAsksForRequiredPlugins();
    void enablingWithoutClosureAsksNothing();
    void requiredPlugin();
    void unavailablePlugin();
    void toolTipsFollowTheCommandLine();
    void versionVendorAndFlags();
    void onlyTheLoadCheckStateIsEdited();
    void uncheckingCollectionKeepsRequiredPlugins();
    void partiallyCheckedCollection();
    void errorIcons();
    void currentPlugin();
    void filter();
    void filterLooksAtEveryColumn();

private:
    void addSystemPlugins();
    void createView();
    // With no plugin name the result is the row of the collection itself. The index is invalid if
    // either name isn't found.
    QModelIndex row(const QString &collection, const QString &plugin = QString(),
                    int column = 0) const;
    QStringList childNames(const QModelIndex &parent) const;
    Qt::CheckState checkState(const QString &collection, const QString &plugin = QString()) const;
    bool setChecked(const QString &collection, const QString &plugin, Qt::CheckState state);
    QStringList changedNames() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<PluginSetup> m_setup;
    std::unique_ptr<PluginView> m_view;
    // Records changes made through the view. Calling setEnabledBySettings() on a spec leaves no
    // entry, so tests can prepare a state that way without disturbing changedNames().
    std::unique_ptr<QSignalSpy> m_settingsChanged;
    // Belongs to the view and is looked up again by each createView(); it must not be used before
    // that call.
    QTreeView *m_tree = nullptr;
};

void tst_PluginView::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    setFrameworkDebugOutput(false);
}

void tst_PluginView::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_setup.reset(new PluginSetup);
    PluginManager::setSettings(new QSettings(m_dir->filePath("user.ini"), QSettings::IniFormat));
}

void tst_PluginView::cleanup()
{
    // Undoes the setup in reverse: the view displays specs that come from m_setup, so it has to go
    // before them, and the directory with the settings file goes last.
    m_settingsChanged.reset();
    m_view.reset();
    m_setup.reset();
    m_dir.reset();
}

// The plugins of the IDE with their categories and required dependencies.
void tst_PluginView::addSystemPlugins()
{
    // CppEditor, ClassView and Debugger share this list and so depend on CppTools. That makes
    // CppTools the plugin whose switching affects exactly three others.
    const QStringList cppDependencies = {"Core", "ProjectExplorer", "CppTools", "TextEditor"};
    // Marked as required, so it can't be switched off. Every other plugin here depends on it.
    m_setup->addPlugin(plugin("Core", "Orbelin", {}, {{"Required", true}}));
    m_setup->addPlugin(plugin("TextEditor", "Orbelin", {"Core"}));
    m_setup->addPlugin(plugin("ProjectExplorer", "Orbelin", {"Core", "TextEditor"}));
    m_setup->addPlugin(plugin("CppTools", "C++", {"Core", "ProjectExplorer", "TextEditor"}));
    m_setup->addPlugin(plugin("CppEditor", "C++", cppDependencies));
    m_setup->addPlugin(plugin("ClassView", "C++", cppDependencies));
    m_setup->addPlugin(plugin("Debugger", "C++", cppDependencies));
    // Registered ahead of GenericProjectManager on purpose for the sorting check: categories()
    // expects the two the other way round.
    m_setup->addPlugin(plugin("TarnProjectManager", "Build Systems", {"Core", "ProjectExplorer"}));
    m_setup->addPlugin(plugin("GenericProjectManager", "Build Systems", {"Core", "ProjectExplorer"}));
}

void tst_PluginView::createView()
{
    // The specs are read before the view is built, so its first contents already include all
    // plugins registered so far.
    m_setup->read();
    m_view.reset(new PluginView);
    m_tree = m_view->findChild<QTreeView *>();
    QVERIFY(m_tree);
    m_settingsChanged.reset(new QSignalSpy(m_view.get(), &PluginView::pluginSettingsChanged));
}

QModelIndex tst_PluginView::row(const QString &collection, const QString &plugin, int column) const
{
    const QAbstractItemModel *model = m_tree->model();
    // The search covers the top level only, stops at the first hit and needs the exact name. It
    // runs on column 0, and the requested column is applied at the end, because plugin rows are
    // children of the index in column 0.
    const QModelIndexList collections = model->match(model->index(0, 0), Qt::DisplayRole,
                                                     collection, 1, Qt::MatchExactly);
    if (collections.isEmpty())
        return QModelIndex();
    if (plugin.isEmpty())
        return collections.first().siblingAtColumn(column);
    const QModelIndex parent = collections.first();
    for (int i = 0; i < model->rowCount(parent); ++i) {
        const QModelIndex index = model->index(i, 0, parent);
        if (index.data().toString() == plugin)
            return index.siblingAtColumn(column);
    }
    return QModelIndex();
}

QStringList tst_PluginView::childNames(const QModelIndex &parent) const
{
    QStringList names;
    for (int i = 0; i < m_tree->model()->rowCount(parent); ++i)
        names.append(m_tree->model()->index(i, 0, parent).data().toString());
    return names;
}

Qt::CheckState tst_PluginView::checkState(const QString &collection, const QString &plugin) const
{
    // An unknown name gives an invalid index whose data converts to 0, which is Qt::Unchecked. An
    // expected Unchecked therefore also matches a misspelt name.
    return Qt::CheckState(row(collection, plugin, 1).data(Qt::CheckStateRole).toInt());
}

bool tst_PluginView::setChecked(const QString &collection, const QString &plugin,
                                Qt::CheckState state)
{
    // The result tells whether the model accepted the change: it is false when the user cancels
    // the question, and for a cell that can't be edited.
    return m_tree->model()->setData(row(collection, plugin, 1), state, Qt::CheckStateRole);
}

QStringList tst_PluginView::changedNames() const
{
    QStringList names;
    for (const QList<QVariant> &arguments : *m_settingsChanged)
        names.append(arguments.first().value<PluginSpec *>()->name());
    // Sorted so that tests don't depend on the order of the signals. Duplicates stay in, so a
    // plugin announced twice would be noticed.
    names.sort();
    return names;
}

void tst_PluginView::categories()
{
    addSystemPlugins();
    createView();

    QCOMPARE(childNames(QModelIndex()), QStringList({"Build Systems", "C++", "Orbelin"}));
    // Collections start out expanded, without any action on the tree.
    for (const QString &collection : QStringList{"Build Systems", "C++", "Orbelin"})
        QVERIFY2(m_tree->isExpanded(row(collection)), qPrintable(collection));
    QCOMPARE(childNames(row("Build Systems")),
             QStringList({"GenericProjectManager", "TarnProjectManager"}));
    QCOMPARE(childNames(row("C++")),
             QStringList({"ClassView", "CppEditor", "CppTools", "Debugger"}));
    QCOMPARE(childNames(row("Orbelin")), QStringList({"Core", "ProjectExplorer", "TextEditor"}));

    const QAbstractItemModel *model = m_tree->model();
    QCOMPARE(model->columnCount(), 4);
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QString("Load"));
    // The version column joins two values as "version (compatible version)";
    // versionVendorAndFlags() uses different numbers to tell them apart.
    QCOMPARE(row("C++", "CppTools", 2).data().toString(), QString("1.0 (1.0)"));
    // The two tool tips differ in one capital letter: "Startup" on a collection, "startup" on a
    // plugin.
    QCOMPARE(row("C++", QString(), 1).data(Qt::ToolTipRole).toString(), QString("Load on Startup"));
    QCOMPARE(row("C++", "CppTools", 1).data(Qt::ToolTipRole).toString(),
             QString("Load on startup"));
    // The path is empty because these plugins come from metadata without a library file.
    QCOMPARE(row("C++", "CppTools").data(Qt::ToolTipRole).toString(), QString("Path: "));
    QCOMPARE(checkState("C++"), Qt::Checked);
}

void tst_PluginView::uncategorisedPluginsAreUtilities()
{
    addSystemPlugins();
    // Without a category both plugins are grouped under "Utilities", a collection that exists only
    // when it has members, as categories() lists just three.
    m_setup->addPlugin(plugin("Welcome", QString()));
    m_setup->addPlugin(plugin("Bookmarks", QString()));
    createView();

    QCOMPARE(childNames(QModelIndex()),
             QStringList({"Build Systems", "C++", "Orbelin", "Utilities"}));
    QCOMPARE(childNames(row("Utilities")), QStringList({"Bookmarks", "Welcome"}));
}

void tst_PluginView::disablingAsksForDependents_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("cancel") << int(QMessageBox::Cancel);
    QTest::newRow("ok") << int(QMessageBox::Ok);
}

void tst_PluginView::disablingAsksForDependents()
{
    QFETCH(int, answer);
    addSystemPlugins();
    createView();

    // Declared outside the block so that the result outlives the answerer, whose lifetime ends
    // with the dialog checks.
    bool changed = false;
    {
        BoxAnswerer answerer{QMessageBox::StandardButton(answer)};
        changed = setChecked("C++", "CppTools", Qt::Unchecked);
        QCOMPARE(answerer.titles, QStringList("Disabling Plugins"));
        // The text names the plugin that was clicked, then the plugins that would follow it,
        // sorted. The project managers depend on Core and ProjectExplorer but not on CppTools, so
        // they aren't mentioned.
        QCOMPARE(answerer.texts, QStringList("Disabling\nCppTools\nwill also disable the following "
                                             "plugins:\n\nClassView\nCppEditor\nDebugger"));
        QVERIFY(answerer.defaultIsOk);
    }

    const bool ok = answer == QMessageBox::Ok;
    // Cancel must leave everything as it was: setData() returns false, all four plugins stay on
    // and no signal is sent. With Ok the four change together.
    QCOMPARE(changed, ok);
    const Qt::CheckState expected = ok ? Qt::Unchecked : Qt::Checked;
    for (const QString &name : QStringList{"ClassView", "CppEditor", "CppTools", "Debugger"}) {
        QCOMPARE(m_setup->spec(name)->isEnabledBySettings(), !ok);
        QCOMPARE(checkState("C++", name), expected);
    }
    QCOMPARE(checkState("C++"), expected);
    QCOMPARE(changedNames(), ok ? QStringList({"ClassView", "CppEditor", "CppTools", "Debugger"})
                                : QStringList());
    // Disabling spreads to the plugins that need CppTools, never to those that CppTools itself
    // needs.
    QVERIFY(m_setup->spec("ProjectExplorer")->isEnabledBySettings());
}

void tst_PluginView::enablingAsksForRequiredPlugins()
{
    addSystemPlugins();
    createView();
    // Switching the specs directly asks no question, so no answerer is needed yet.
    for (const QString &name : QStringList{"ClassView", "CppEditor", "CppTools", "Debugger"})
        m_setup->spec(name)->setEnabledBySettings(false);

    // Created after the preparation above, so it sees just the model changes caused by the click.
    QSignalSpy dataChanged(m_tree->model(), &QAbstractItemModel::dataChanged);
    {
        BoxAnswerer answerer(QMessageBox::Ok);
        QVERIFY(setChecked("C++", "CppEditor", Qt::Checked));
        QCOMPARE(answerer.titles, QStringList("Enabling Plugins"));
        // CppEditor needs four plugins, of which only CppTools is off, so only that one is named.
        // ClassView and Debugger need CppTools but aren't needed by CppEditor, and they stay off.
        QCOMPARE(answerer.texts, QStringList("Enabling\nCppEditor\nwill also enable the following "
                                             "plugins:\n\nCppTools"));
    }
    QCOMPARE(checkState("C++", "CppEditor"), Qt::Checked);
    QCOMPARE(checkState("C++", "CppTools"), Qt::Checked);
    QCOMPARE(checkState("C++", "ClassView"), Qt::Unchecked);
    // Two of the four plugins are now on and two are off, hence the partial state.
    QCOMPARE(checkState("C++"), Qt::PartiallyChecked);
    QCOMPARE(changedNames(), QStringList({"CppEditor", "CppTools"}));
    const QModelIndex collection = row("C++", QString(), 1);
    // The collection's own check box depends on its children, so the model also has to report the
    // collection row as changed, or the tree would go on showing the old state. One signal whose
    // columns include 1 is enough.
    QVERIFY(std::any_of(dataChanged.cbegin(), dataChanged.cend(), [&](const QList<QVariant> &args) {
        const auto topLeft = args.at(0).toModelIndex();
        const auto bottomRight = args.at(1).toModelIndex();
        return topLeft.parent() == collection.parent() && topLeft.row() == collection.row()
               && topLeft.column() <= 1 && bottomRight.column() >= 1;
    }));
}

void tst_PluginView::enablingWithoutClosureAsksNothing()
{
    addSystemPlugins();
    createView();
    m_setup->spec("ClassView")->setEnabledBySettings(false);

    // Cancel is chosen deliberately: if a box did appear, the change would be refused and the next
    // check would fail. None is due, because everything ClassView needs is already on.
    BoxAnswerer answerer(QMessageBox::Cancel);
    QVERIFY(setChecked("C++", "ClassView", Qt::Checked));
    QVERIFY(answerer.titles.isEmpty());
    QVERIFY(m_setup->spec("ClassView")->isEnabledBySettings());
    QCOMPARE(changedNames(), QStringList("ClassView"));
}

void tst_PluginView::requiredPlugin()
{
    addSystemPlugins();
    createView();

    const QModelIndex load = row("Orbelin", "Core", 1);
    QCOMPARE(checkState("Orbelin", "Core"), Qt::Checked);
    QCOMPARE(load.data(Qt::ToolTipRole).toString(), QString("Plugin is required."));
    // Without the enabled flag the cell can't be toggled, and the name in column 0 is greyed out
    // in the same way. TextEditor below shows the flags of an ordinary plugin.
    QCOMPARE(load.flags(), Qt::ItemIsSelectable);
    QCOMPARE(row("Orbelin", "Core").flags(), Qt::ItemIsSelectable);
    QCOMPARE(row("Orbelin", "TextEditor", 1).flags(),
             Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable
                 | Qt::ItemIsEditable);

    // Even a spec that is disabled in the settings shows as checked if the plugin is required.
    m_setup->spec("Core")->setEnabledBySettings(false);
    QCOMPARE(checkState("Orbelin", "Core"), Qt::Checked);
}

void tst_PluginView::unavailablePlugin()
{
    addSystemPlugins();
    // The platform pattern doesn't match the host, which makes the plugin unavailable.
    m_setup->addPlugin(plugin("WinOnly", "C++", {}, {{"Platform", "Nowhere"}}));
    createView();

    QCOMPARE(checkState("C++", "WinOnly"), Qt::Unchecked);
    // The setting itself is still on; the box is empty because availability overrides it in the
    // display. Tests must keep the two values apart.
    QVERIFY(m_setup->spec("WinOnly")->isEnabledBySettings());
    const QModelIndex load = row("C++", "WinOnly", 1);
    QCOMPARE(load.data(Qt::ToolTipRole).toString(),
             QString("Plugin is not available on this platform."));
    QCOMPARE(load.flags(), Qt::ItemIsSelectable);
    QCOMPARE(row("C++", "WinOnly").flags(), Qt::ItemIsSelectable);
    QCOMPARE(row("C++", "WinOnly").data(Qt::ToolTipRole).toString(),
             QString("Path: \nPlugin is not available on this platform."));
}

void tst_PluginView::toolTipsFollowTheCommandLine()
{
    addSystemPlugins();
    createView();
    // Everything is switched off first and CppTools is then switched on again, so one command line
    // yields all three cases: enabled directly, enabled as a dependency and disabled.
    QVERIFY(PluginManager::parseOptions({"app", "-noload", "all", "-load", "CppTools"}, {},
                                        nullptr, nullptr));

    const auto toolTip = [this](const QString &collection, const QString &plugin) {
        return row(collection, plugin).data(Qt::ToolTipRole).toString();
    };
    QCOMPARE(toolTip("C++", "CppTools"), QString("Path: \nPlugin is enabled by command line argument."));
    // Forced off, but CppTools needs it.
    QVERIFY(m_setup->spec("TextEditor")->isForceDisabled());
    QCOMPARE(toolTip("Orbelin", "TextEditor"),
             QString("Path: \nPlugin is enabled as dependency of an enabled plugin."));
    // No enabled plugin needs CppEditor, so "-noload all" holds for it, unlike for TextEditor.
    QCOMPARE(toolTip("C++", "CppEditor"), QString("Path: \nPlugin is disabled by command line argument."));

    // The view isn't rebuilt after this change, so the next check also shows that the path is
    // looked up whenever the tool tip is asked for.
    PluginSpecPrivate::get(m_setup->spec("CppEditor"))->filePath = "/opt/plugins/libCppEditor.so";
    QCOMPARE(toolTip("C++", "CppEditor"),
             "Path: " + QDir::toNativeSeparators("/opt/plugins/libCppEditor.so")
                 + "\nPlugin is disabled by command line argument.");
}

void tst_PluginView::versionVendorAndFlags()
{
    addSystemPlugins();
    m_setup->addPlugin(plugin("Beautifier", "C++", {},
                              {{"Version", "2.1"}, {"CompatVersion", "2.0"}, {"Vendor", "Acme"}}));
    createView();

    QCOMPARE(row("C++", "Beautifier", 2).data().toString(), QString("2.1 (2.0)"));
    QCOMPARE(row("C++", "Beautifier", 3).data().toString(), QString("Acme"));
    // A collection can be checked in column 1 only; its name in column 0 can be selected but has
    // no check box.
    QCOMPARE(row("C++", QString(), 0).flags(), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    QCOMPARE(row("C++", QString(), 1).flags(),
             Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable
                 | Qt::ItemIsEditable);
    QCOMPARE(m_tree->property("ActivationMode"), QVariant(false));
}

void tst_PluginView::onlyTheLoadCheckStateIsEdited()
{
    addSystemPlugins();
    createView();

    BoxAnswerer answerer(QMessageBox::Ok);
    QAbstractItemModel *model = m_tree->model();
    // Each of these three calls has one thing wrong: the role on a plugin, the role on a
    // collection, and the column. All have to be refused without a question, a signal or a changed
    // spec.
    QVERIFY(!model->setData(row("C++", "ClassView", 1), Qt::Unchecked, Qt::EditRole));
    QVERIFY(!model->setData(row("C++", QString(), 1), Qt::Unchecked, Qt::DisplayRole));
    QVERIFY(!model->setData(row("C++", "ClassView", 0), Qt::Unchecked, Qt::CheckStateRole));
    QVERIFY(m_setup->spec("ClassView")->isEnabledBySettings());
    QVERIFY(answerer.titles.isEmpty());
    QVERIFY(changedNames().isEmpty());

    // A partial check counts as on, for a collection as for a plugin.
    for (const QString &name : QStringList{"ClassView", "CppEditor", "CppTools", "Debugger"})
        m_setup->spec(name)->setEnabledBySettings(false);
    // All four plugins are off and their other dependencies are on, so switching on the whole
    // collection needs nothing from outside it and asks nothing.
    QVERIFY(setChecked("C++", QString(), Qt::PartiallyChecked));
    QCOMPARE(checkState("C++"), Qt::Checked);
    m_setup->spec("ClassView")->setEnabledBySettings(false);
    QVERIFY(setChecked("C++", "ClassView", Qt::PartiallyChecked));
    QVERIFY(m_setup->spec("ClassView")->isEnabledBySettings());
}

void tst_PluginView::uncheckingCollectionKeepsRequiredPlugins()
{
    addSystemPlugins();
    createView();

    {
        BoxAnswerer answerer(QMessageBox::Ok);
        QVERIFY(setChecked("Orbelin", QString(), Qt::Unchecked));
        // Core is required and is left out of the request, which leaves ProjectExplorer and
        // TextEditor. All four C++ plugins and both project managers depend on these, which gives
        // the six names that follow.
        QCOMPARE(answerer.texts,
                 QStringList("Disabling\nProjectExplorer\nTextEditor\nwill also disable the "
                             "following plugins:\n\nClassView\nCppEditor\nCppTools\nDebugger\n"
                             "GenericProjectManager\nTarnProjectManager"));
    }
    QVERIFY(m_setup->spec("Core")->isEnabledBySettings());
    QVERIFY(!m_setup->spec("TextEditor")->isEnabledBySettings());
    QVERIFY(!changedNames().contains("Core"));
    QCOMPARE(checkState("Orbelin", "Core"), Qt::Checked);
    // Core remains on while the other two are off, so the collection ends up partially checked
    // although it was unchecked as a whole.
    QCOMPARE(checkState("Orbelin"), Qt::PartiallyChecked);
    QCOMPARE(checkState("C++"), Qt::Unchecked);
}

void tst_PluginView::partiallyCheckedCollection()
{
    addSystemPlugins();
    createView();
    // ClassView and Debugger remain on in the settings although the CppTools they need is off, so
    // the collection is mixed.
    for (const QString &name : QStringList{"CppEditor", "CppTools"})
        m_setup->spec(name)->setEnabledBySettings(false);
    QCOMPARE(checkState("C++"), Qt::PartiallyChecked);

    BoxAnswerer answerer(QMessageBox::Cancel);
    // CppEditor needs CppTools, but that plugin belongs to the same collection and is part of the
    // request already. Nothing extra would be enabled, so no box appears and the Cancel prepared
    // above is never used.
    QVERIFY(setChecked("C++", QString(), Qt::Checked));
    QVERIFY(answerer.titles.isEmpty());
    QCOMPARE(checkState("C++"), Qt::Checked);
    QCOMPARE(checkState("C++", "CppTools"), Qt::Checked);
    // All four are announced, including ClassView and Debugger, which were on before.
    QCOMPARE(changedNames(), QStringList({"ClassView", "CppEditor", "CppTools", "Debugger"}));
}

void tst_PluginView::errorIcons()
{
    addSystemPlugins();
    m_setup->addPlugin(plugin("Beautifier", "C++", {"Missing"}));
    m_setup->addPlugin(plugin("Checker", "C++"));
    createView();
    QVERIFY(m_setup->spec("Beautifier")->hasError());

    // QIcon has no comparison of its own, so both sides are rendered at the same size and compared
    // as images.
    const auto image = [](const QVariant &icon) {
        return icon.value<QIcon>().pixmap(16).toImage();
    };
    const QImage error = QIcon(":/extensionsystem/images/error.png").pixmap(16).toImage();
    const QImage notLoaded = QIcon(":/extensionsystem/images/notloaded.png").pixmap(16).toImage();
    const QImage ok = QIcon(":/extensionsystem/images/ok.png").pixmap(16).toImage();
    // Guards the comparisons below: icons missing from the resources would all render as null
    // images, which are equal to each other, and the checks would then prove nothing.
    QVERIFY(!error.isNull());
    QVERIFY(error != ok && error != notLoaded);

    QCOMPARE(image(row("C++", "Beautifier").data(Qt::DecorationRole)), error);
    // One faulty plugin is enough to give its collection the error icon, although the other C++
    // plugins have none.
    QCOMPARE(image(row("C++").data(Qt::DecorationRole)), error);
    // Read but never loaded.
    QCOMPARE(image(row("C++", "CppTools").data(Qt::DecorationRole)), notLoaded);
    // A collection is judged differently from a plugin: its members have merely been read, yet it
    // counts as ok as long as all are enabled. Switching off TextEditor changes it to the
    // not-loaded icon.
    QCOMPARE(image(row("Orbelin").data(Qt::DecorationRole)), ok);
    m_setup->spec("TextEditor")->setEnabledBySettings(false);
    QCOMPARE(image(row("Orbelin").data(Qt::DecorationRole)), notLoaded);
    // Beautifier is read before Checker, so its error decides.
    m_setup->spec("Checker")->setEnabledBySettings(false);
    QCOMPARE(image(row("C++").data(Qt::DecorationRole)), error);
}

void tst_PluginView::currentPlugin()
{
    addSystemPlugins();
    createView();
    QSignalSpy current(m_view.get(), &PluginView::currentPluginChanged);

    m_tree->setCurrentIndex(row("C++", "CppTools"));
    QCOMPARE(m_view->currentPlugin(), m_setup->spec("CppTools"));
    // Moving to a collection also sends the signal, with null, so receivers have to expect a null
    // spec.
    m_tree->setCurrentIndex(row("C++"));
    QCOMPARE(m_view->currentPlugin(), nullptr);
    QCOMPARE(current.count(), 2);
    QCOMPARE(current.at(0).first().value<PluginSpec *>(), m_setup->spec("CppTools"));
    QCOMPARE(current.at(1).first().value<PluginSpec *>(), nullptr);
    // The pointer type must be registered under its name with the namespace, and that name must
    // lead to the same type id as the C++ type.
    QCOMPARE(QMetaType::type("ExtensionSystem::PluginSpec*"), qMetaTypeId<PluginSpec *>());

    QSignalSpy activated(m_view.get(), &PluginView::pluginActivated);
    // Emitting the tree's signal directly replaces the mouse or key action, which differs between
    // platforms. Activating a collection reports null as well.
    emit m_tree->activated(row("C++", "CppEditor"));
    emit m_tree->activated(row("C++"));
    QCOMPARE(activated.count(), 2);
    QCOMPARE(activated.at(0).first().value<PluginSpec *>(), m_setup->spec("CppEditor"));
    QCOMPARE(activated.at(1).first().value<PluginSpec *>(), nullptr);

    // Rebuilt when the manager reads its plugins again.
    m_setup->addPlugin(plugin("Valgrind", "Analyzer"));
    // The existing view is kept here; the new category has to appear in it without another
    // createView().
    m_setup->read();
    QCOMPARE(childNames(QModelIndex()), QStringList({"Analyzer", "Build Systems", "C++", "Orbelin"}));
}

void tst_PluginView::filter()
{
    addSystemPlugins();
    createView();

    // Collapsed first, so that the expanded state checked below can only come from setFilter().
    m_tree->collapseAll();
    // Lower case and only part of the name, yet it finds CppEditor. A collection stays as long as
    // one of its plugins matches, and plugins that don't match are hidden within it.
    m_view->setFilter("cppedit");
    QCOMPARE(childNames(QModelIndex()), QStringList("C++"));
    QCOMPARE(childNames(row("C++")), QStringList("CppEditor"));
    QVERIFY(m_tree->isExpanded(row("C++")));
    // An empty filter lets everything through again, so all three collections return.
    m_view->setFilter(QString());
    QCOMPARE(childNames(QModelIndex()).size(), 3);
}

void tst_PluginView::filterLooksAtEveryColumn()
{
    addSystemPlugins();
    m_setup->addPlugin(plugin("Beautifier", "C++", {}, {{"Vendor", "Acme"}}));
    createView();

    // The text occurs only in the vendor column and in different case, so a filter limited to
    // names would leave the tree empty.
    m_view->setFilter("ACME");
    QCOMPARE(childNames(QModelIndex()), QStringList("C++"));
    QCOMPARE(childNames(row("C++")), QStringList("Beautifier"));
}

QTEST_MAIN(tst_PluginView)

#include "tst_pluginview.moc"
