/*
 * Inspects what is linked into the executable without creating any plugin instance: the metadata
 * of the static plugins and the embedded resources. The plugin tests walk the plugin manager's
 * registry and compare names, order, versions and dependencies, while a further one expects Qt's
 * own registry to be empty. The resource tests first read fonts and themes with no registration
 * call of their own, then register explicitly and look at the contents again.
 */
#include "resources.h"

#include <extensionsystem/pluginmanager.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QtTest>

using ExtensionSystem::PluginManager;

namespace {

// The plugin's own JSON is nested under "MetaData", whereas "className" and "IID" lie one level
// above it. A missing key yields an empty object, which the callers see as missing values.
QJsonObject pluginData(const QStaticPlugin &plugin)
{
    return plugin.metaData().value(QLatin1String("MetaData")).toObject();
}

// A resource that can't be opened and one that is empty both give an empty array, so callers check
// for content.
QByteArray readResource(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

} // namespace

// What the executable itself registers: the plugins with the plugin manager,
// the bundles with Qt.
class tst_StaticPlugins : public QObject
{
    Q_OBJECT

private slots:
    void registryKeepsTheLoadRegistrationOrder();
    void qtRegistryHoldsNoneOfThePlugins();
    void metaData_data();
    void metaData();
    void fontsAreReadableBeforeMain();
    void explicitRegistrationKeepsOneCopy();
};

void tst_StaticPlugins::registryKeepsTheLoadRegistrationOrder()
{
    QStringList classNames;
    QStringList names;
    for (const QStaticPlugin &plugin : PluginManager::registeredStaticPlugins()) {
        classNames.append(plugin.metaData().value(QLatin1String("className")).toString());
        names.append(pluginData(plugin).value(QLatin1String("Name")).toString());
        QCOMPARE(plugin.metaData().value(QLatin1String("IID")).toString(),
                 QLatin1String("org.skelbproject.Orbelin.OrbelinPlugin"));
    }
    // The order matters, since the lists are compared element by element. Each plugin comes after
    // those it depends on, as the rows of metaData_data() show: ProjectExplorer needs Core and
    // TextEditor, and both stand before it.
    const QStringList expectedClassNames{
        "CorePlugin", "TextEditorPlugin", "ProjectExplorerPlugin", "ResourceEditorPlugin",
        "GenericProjectPlugin", "CppToolsPlugin", "CppEditorPlugin", "ClassViewPlugin",
        "DebuggerPlugin", "BinEditorPlugin", "TarnProjectManagerPlugin", "WizardsPlugin",
        "HelpPlugin"};
    // Names can't be derived from the class names: GenericProjectPlugin is called
    // GenericProjectManager. Both lists therefore need an entry, at the same position, for a new
    // plugin.
    const QStringList expectedNames{
        "Core", "TextEditor", "ProjectExplorer", "ResourceEditor", "GenericProjectManager",
        "CppTools", "CppEditor", "ClassView", "Debugger", "BinEditor", "TarnProjectManager",
        "Wizards", "Help"};
    QCOMPARE(classNames, expectedClassNames);
    QCOMPARE(names, expectedNames);
}

// Qt converts the metadata of every plugin in its registry at each lookup of
// an image format or an accessibility factory.
void tst_StaticPlugins::qtRegistryHoldsNoneOfThePlugins()
{
    QStringList classNames;
    for (const QStaticPlugin &plugin : QPluginLoader::staticPlugins())
        classNames.append(plugin.metaData().value(QLatin1String("className")).toString());
    // The registry has to be completely empty, so a static plugin of Qt's own, such as an image
    // format, would fail this as well.
    QCOMPARE(classNames, QStringList());
}

void tst_StaticPlugins::metaData_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QStringList>("dependencies");

    // Dependencies are compared in the order the metadata declares them, so CppTools stands before
    // TextEditor in codeModel on purpose. The row names double as the plugin names that metaData()
    // looks up.
    const QStringList core{"Core"};
    const QStringList projects{"Core", "ProjectExplorer"};
    const QStringList projectsAndText{"Core", "ProjectExplorer", "TextEditor"};
    const QStringList codeModel{"Core", "ProjectExplorer", "CppTools", "TextEditor"};
    QTest::newRow("Core") << "Orbelin" << QStringList();
    QTest::newRow("TextEditor") << "Orbelin" << core;
    QTest::newRow("ProjectExplorer") << "Orbelin" << QStringList{"Core", "TextEditor"};
    QTest::newRow("ResourceEditor") << "Orbelin" << projects;
    QTest::newRow("GenericProjectManager") << "Build Systems" << projectsAndText;
    QTest::newRow("CppTools") << "C++" << projectsAndText;
    QTest::newRow("CppEditor") << "C++" << codeModel;
    QTest::newRow("ClassView") << "C++" << codeModel;
    QTest::newRow("Debugger") << "Orbelin" << codeModel;
    QTest::newRow("BinEditor") << "Orbelin" << QStringList{"Core", "TextEditor"};
    QTest::newRow("TarnProjectManager") << "Build Systems" << projectsAndText;
    QTest::newRow("Wizards") << "Orbelin" << projects;
    QTest::newRow("Help") << "Orbelin" << projects;
}

void tst_StaticPlugins::metaData()
{
    QFETCH(QString, category);
    QFETCH(QStringList, dependencies);

    const QString name = QString::fromLatin1(QTest::currentDataTag());
    QJsonObject data;
    // Finds the plugin by the row's name. Without a match data stays empty, and the check after
    // the loop reports it before the single values are compared.
    for (const QStaticPlugin &plugin : PluginManager::registeredStaticPlugins()) {
        if (pluginData(plugin).value(QLatin1String("Name")).toString() == name)
            data = pluginData(plugin);
    }
    QVERIFY(!data.isEmpty());
    QCOMPARE(data.value(QLatin1String("Version")).toString(), QLatin1String("3.6.1"));
    QCOMPARE(data.value(QLatin1String("CompatVersion")).toString(), QLatin1String("3.6.0"));
    // toBool() gives false for an absent key, so plugins other than Core may leave "Required" out
    // or set it to false.
    QCOMPARE(data.value(QLatin1String("Required")).toBool(), name == QLatin1String("Core"));
    QCOMPARE(data.value(QLatin1String("Category")).toString(), category);
    // The licence has to be a JSON array; a plain string would convert to an empty array and give
    // 0 instead of 3.
    QCOMPARE(data.value(QLatin1String("License")).toArray().size(), 3);

    QStringList dependencyNames;
    for (const QJsonValue &dependency : data.value(QLatin1String("Dependencies")).toArray()) {
        const QJsonObject object = dependency.toObject();
        dependencyNames.append(object.value(QLatin1String("Name")).toString());
        QCOMPARE(object.value(QLatin1String("Version")).toString(), QLatin1String("3.6.1"));
        QVERIFY(!object.contains(QLatin1String("Type")));
    }
    QCOMPARE(dependencyNames, dependencies);
}

void tst_StaticPlugins::fontsAreReadableBeforeMain()
{
    // Each line of the list is itself a resource path. Skipping empty parts keeps a final newline
    // from adding an entry.
    const QStringList fonts = QString::fromUtf8(readResource(":/fonts/fontlist.txt"))
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList expected{
        ":/fonts/OpenSans-Bold.ttf", ":/fonts/OpenSans-BoldItalic.ttf",
        ":/fonts/OpenSans-Regular.ttf", ":/fonts/OpenSans-Italic.ttf",
        ":/fonts/DejaVuSansMono.ttf", ":/fonts/DejaVuSansMono-Bold.ttf",
        ":/fonts/DejaVuSansMono-BoldOblique.ttf", ":/fonts/DejaVuSansMono-Oblique.ttf"};
    QCOMPARE(fonts, expected);
    // The length 4 is needed because the signature of a TrueType file begins with a zero byte.
    // Without it the array would be empty, and every file starts with an empty array. A font that
    // can't be read gives no bytes and fails here.
    for (const QString &font : fonts)
        QVERIFY2(readResource(font).startsWith(QByteArray("\0\1\0\0", 4)), qPrintable(font));

    // The themes are listed before any plugin exists, too.
    const QStringList themes = QString::fromUtf8(readResource(":/themes/themelist.txt"))
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(themes.size(), 2);
    // A list line may end in a carriage return or other white space, which would make the path
    // impossible to open.
    for (const QString &theme : themes)
        QVERIFY2(!readResource(theme.trimmed()).isEmpty(), qPrintable(theme));
}

// Declared last, and Qt Test runs the slots in that order, so the font test has read its resources
// before these calls are made.
void tst_StaticPlugins::explicitRegistrationKeepsOneCopy()
{
    registerResources();
    registerResources();

    // Eight fonts and fontlist.txt make nine.
    QCOMPARE(QDir(":/fonts").entryList().size(), 9);
    const QStringList images{"error.png", "notloaded.png", "ok.png"};
    // QDir sorts by name by default, hence the alphabetical expectation.
    QCOMPARE(QDir(":/extensionsystem/images").entryList(), images);
    QVERIFY(readResource(":/extensionsystem/images/ok.png").startsWith("\x89PNG"));
    QVERIFY(!readResource(":/tarn/builtins.lua").isEmpty());
}

QTEST_APPLESS_MAIN(tst_StaticPlugins)

#include "tst_staticplugins.moc"
