/*
 * Exercises the widgets that show a plugin's details, a plugin's error and the list of failed
 * plugins, by reading what their child widgets display. A test registers metadata with the
 * PluginSetup made in init(), calls read() and then asks for a spec by name. The detail and error
 * views get that spec through update(), while the error overview collects its entries itself when
 * constructed, so all switches must be set before then. Children are found by object name, which
 * makes those names part of the tested contract. State that the metadata doesn't supply is written
 * straight into PluginSpecPrivate before update().
 */
#include "../pluginmanager/testplugins.h"

#include <extensionsystem/plugindetailsview.h>
#include <extensionsystem/pluginerroroverview.h>
#include <extensionsystem/pluginerrorview.h>
#include <extensionsystem/pluginspec_p.h>
#include <extensionsystem/pluginview.h>

#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <memory>

using namespace ExtensionSystem;
using namespace TestPlugins;
using ExtensionSystem::Internal::PluginSpecPrivate;

// Qt Test finds the private slots by name: initTestCase() runs once, init() and cleanup() surround
// each test and each row of a data-driven one, and a slot ending in _data supplies rows to the
// slot without that ending.
class tst_PluginInfoViews : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void errorOverviewListsEnabledErroneousPlugins();
    void errorOverviewWithoutErrors();
    void detailsView_data();
    void detailsView();
    void errorView();
    void errorViewStates_data();
    void errorViewStates();
    void detailsViewLocation();

private:
    // Yields a marker instead of dereferencing null when no child of type T has that name, so a
    // failed comparison names the widget: a lost "url" label reads as "<missing url>".
    template <class T>
    static QString text(const QWidget &widget, const char *name)
    {
        const T *child = widget.findChild<T *>(QLatin1String(name));
        return child ? child->text() : QString("<missing %1>").arg(QLatin1String(name));
    }
    // Keeps the row order, so comparing the result checks the sorting as well as the content.
    static QStringList items(const QListWidget *list);

    // Contains the settings file that init() passes to PluginManager, so it has to outlive
    // m_setup. Declaring it first gives that order on destruction too.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<PluginSetup> m_setup;
};

void tst_PluginInfoViews::initTestCase()
{
    // Redirects QStandardPaths to test locations, which keeps the user's real configuration out of
    // the run.
    QStandardPaths::setTestModeEnabled(true);
    setFrameworkDebugOutput(false);
}

void tst_PluginInfoViews::init()
{
    m_dir.reset(new QTemporaryDir);
    // A failed check in init() makes Qt Test skip the test function, so no test runs without its
    // directory.
    QVERIFY(m_dir->isValid());
    m_setup.reset(new PluginSetup);
    // A new file in a new directory for each test, so nothing that one test saves can change what
    // the next one reads.
    PluginManager::setSettings(new QSettings(m_dir->filePath("user.ini"), QSettings::IniFormat));
}

void tst_PluginInfoViews::cleanup()
{
    // The setup goes before the directory, because destroying QTemporaryDir deletes the settings
    // file along with the folder.
    m_setup.reset();
    m_dir.reset();
}

QStringList tst_PluginInfoViews::items(const QListWidget *list)
{
    QStringList result;
    for (int i = 0; i < list->count(); ++i)
        result.append(list->item(i)->text());
    return result;
}

void tst_PluginInfoViews::errorOverviewListsEnabledErroneousPlugins()
{
    m_setup->addPlugin(metaData("Core"));
    // No plugin called Missing is registered, so this dependency can't be resolved.
    m_setup->addPlugin(metaData("Unresolved", {dependency("Missing")}));
    // Vendor is given as a number where text is expected, which produces an error in the metadata
    // itself rather than in the dependencies.
    m_setup->addPlugin(metaData("Malformed", {}, {{"Vendor", 3}}));
    m_setup->addPlugin(metaData("Switched", {dependency("Missing")}));
    m_setup->read();
    // Switched has the same unresolved dependency as Unresolved and keeps its error, as the next
    // check shows. Being disabled is the one difference, and it must keep the plugin out of the
    // overview.
    m_setup->spec("Switched")->setEnabledBySettings(false);
    QVERIFY(m_setup->spec("Switched")->hasError());
    QVERIFY(m_setup->spec("Malformed")->hasError());

    PluginErrorOverview overview;
    QCOMPARE(overview.objectName(), QString("ExtensionSystem__Internal__PluginErrorOverview"));
    QCOMPARE(overview.windowTitle(), QString("Orbelin - Plugin loader messages"));
    QVERIFY(!(overview.windowFlags() & Qt::WindowContextHelpButtonHint));
    QCOMPARE(text<QLabel>(overview, "label"),
             QString("The following plugins have errors and cannot be loaded:"));
    QCOMPARE(text<QLabel>(overview, "label_2"), QString("Details:"));
    const auto buttonBox = overview.findChild<QDialogButtonBox *>("buttonBox");
    QVERIFY(buttonBox);
    QCOMPARE(buttonBox->buttons().size(), 1);
    QCOMPARE(buttonBox->buttons().first()->text(), QString("Continue"));
    QCOMPARE(buttonBox->buttonRole(buttonBox->buttons().first()), QDialogButtonBox::AcceptRole);

    const auto list = overview.findChild<QListWidget *>("pluginList");
    const auto details = overview.findChild<QTextEdit *>("pluginError");
    QVERIFY(list && details);
    QVERIFY(details->isReadOnly());
    // Malformed was registered after Unresolved but is expected first: the list is in alphabetical
    // order, not in order of registration. Core has no error and Switched is off, so neither
    // appears.
    QCOMPARE(items(list), QStringList({"Malformed", "Unresolved"}));
    // The first row is selected from the start, which is why the details already hold the error of
    // Malformed without a click.
    QCOMPARE(list->currentRow(), 0);
    QCOMPARE(list->item(1)->data(Qt::UserRole).value<PluginSpec *>(), m_setup->spec("Unresolved"));
    QCOMPARE(details->toPlainText(), m_setup->spec("Malformed")->errorString());

    list->setCurrentRow(1);
    QCOMPARE(details->toPlainText(), m_setup->spec("Unresolved")->errorString());
    // Null is a valid argument and clears the text, leaving nothing from the plugin shown before.
    overview.showDetails(nullptr);
    QCOMPARE(details->toPlainText(), QString());

    // Unlike exec(), show() returns at once, so the test itself can click the button and then read
    // the result.
    overview.show();
    buttonBox->buttons().first()->click();
    QCOMPARE(overview.result(), int(QDialog::Accepted));
}

void tst_PluginInfoViews::errorOverviewWithoutErrors()
{
    m_setup->addPlugin(metaData("Core"));
    m_setup->addPlugin(metaData("Switched", {dependency("Missing")}));
    m_setup->read();
    // The sole faulty plugin is switched off, so the overview has to cope with an empty list: no
    // current row, shown as -1, and no details.
    m_setup->spec("Switched")->setEnabledBySettings(false);

    PluginErrorOverview overview;
    const auto list = overview.findChild<QListWidget *>("pluginList");
    QCOMPARE(list->count(), 0);
    QCOMPARE(list->currentRow(), -1);
    QCOMPARE(overview.findChild<QTextEdit *>("pluginError")->toPlainText(), QString());
}

void tst_PluginInfoViews::detailsView_data()
{
    QTest::addColumn<QJsonObject>("extra");
    QTest::addColumn<QJsonArray>("dependencies");
    QTest::addColumn<QStringList>("values"); // component, url, platforms
    QTest::addColumn<QStringList>("entries");

    // The host name differs between machines, so the expected platform text is built from the same
    // call instead of being spelled out.
    const QString host = PluginManager::hostPlatformName();
    // The ampersand in the URL must come out as &amp; in both the link target and the visible
    // text. A dependency reads "name (version)", with the type added when one is given: "Help
    // (3.6.1, optional)" against "Core (3.6.1)".
    QTest::newRow("full")
        << QJsonObject{{"Category", "C++"}, {"Url", "http://example.org/a?b&c"},
                       {"Platform", "Linux.*"}}
        << QJsonArray{dependency("Core", "3.6.1"), dependency("Help", "3.6.1", "optional"),
                      dependency("Tester", "1.2", "test")}
        << QStringList{"C++", "<a href=\"http://example.org/a?b&amp;c\">http://example.org/a?b&amp;c</a>",
                       QString("Linux.* (current: \"%1\")").arg(host)}
        << QStringList{"Core (3.6.1)", "Help (3.6.1, optional)", "Tester (1.2, test)"};
    // Without the optional fields the view falls back to "None" for the category and "All" for the
    // platforms, while the link is still written, with an empty target.
    QTest::newRow("bare")
        << QJsonObject() << QJsonArray()
        << QStringList{"None", "<a href=\"\"></a>", QString("All (current: \"%1\")").arg(host)}
        << QStringList();
}

void tst_PluginInfoViews::detailsView()
{
    QFETCH(QJsonObject, extra);
    QFETCH(QJsonArray, dependencies);
    QFETCH(QStringList, values);
    QFETCH(QStringList, entries);
    // QFETCH makes local copies, so the fields common to both rows can be added here without
    // touching the test data.
    extra.insert("Vendor", "SkelbProject");
    extra.insert("CompatVersion", "0.9");
    extra.insert("Copyright", "(C) SkelbProject");
    // License and Description both contain tags but are treated differently: the license must show
    // them literally, while the description is rendered, so its tags vanish from the plain text.
    extra.insert("License", "<b>not markup</b>");
    extra.insert("Description", "<p>Adds <b>bold</b> things.</p>");
    m_setup->addPlugin(metaData("Sample", dependencies, extra));
    m_setup->read();

    PluginDetailsView view;
    QCOMPARE(view.objectName(), QString("ExtensionSystem__Internal__PluginDetailsView"));
    // Before update() the label is empty, which is distinct from the "None" that the bare row
    // shows afterwards.
    QCOMPARE(text<QLabel>(view, "component"), QString());
    view.update(m_setup->spec("Sample"));

    QCOMPARE(text<QLabel>(view, "name"), QString("Sample"));
    QCOMPARE(text<QLabel>(view, "version"), QString("1.0"));
    QCOMPARE(text<QLabel>(view, "compatVersion"), QString("0.9"));
    QCOMPARE(text<QLabel>(view, "vendor"), QString("SkelbProject"));
    QCOMPARE(text<QLabel>(view, "component"), values.at(0));
    QCOMPARE(text<QLabel>(view, "url"), values.at(1));
    QVERIFY(view.findChild<QLabel *>("url")->openExternalLinks());
    // The plugin was registered from metadata alone and has no file path; detailsViewLocation()
    // covers the filled case.
    QCOMPARE(text<QLabel>(view, "location"), QString());
    QVERIFY(view.findChild<QLabel *>("name")->textInteractionFlags() & Qt::TextSelectableByMouse);
    QCOMPARE(text<QLabel>(view, "platforms"), values.at(2));
    QCOMPARE(text<QLabel>(view, "copyright"), QString("(C) SkelbProject"));
    QCOMPARE(view.findChild<QTextEdit *>("description")->toPlainText(), QString("Adds bold things."));
    QCOMPARE(view.findChild<QTextEdit *>("license")->toPlainText(), QString("<b>not markup</b>"));
    QCOMPARE(items(view.findChild<QListWidget *>("dependencies")), entries);
}

void tst_PluginInfoViews::errorView()
{
    m_setup->addPlugin(metaData("Core"));
    m_setup->addPlugin(metaData("Unresolved", {dependency("Missing")}));
    m_setup->read();
    // Takes Core all the way to Running. Unresolved stays at Read, since its missing dependency
    // keeps it from being resolved, so one call yields both a working and a failed plugin.
    PluginManager::loadPlugins();

    PluginErrorView running;
    QCOMPARE(running.objectName(), QString("ExtensionSystem__Internal__PluginErrorView"));
    running.update(m_setup->spec("Core"));
    const auto state = running.findChild<QLabel *>("state");
    QVERIFY(state);
    QCOMPARE(state->text(), QString("Running"));
    QCOMPARE(state->toolTip(), QString("Plugin successfully loaded and running."));
    QCOMPARE(running.findChild<QTextEdit *>("errorString")->toPlainText(), QString());

    PluginErrorView failed;
    PluginSpec *unresolved = m_setup->spec("Unresolved");
    failed.update(unresolved);
    QCOMPARE(failed.findChild<QLabel *>("state")->text(), QString("Read"));
    QCOMPARE(failed.findChild<QLabel *>("state")->toolTip(), QString("Description successfully read."));
    QVERIFY(!unresolved->errorString().isEmpty());
    QCOMPARE(failed.findChild<QTextEdit *>("errorString")->toPlainText(), unresolved->errorString());
    QVERIFY(failed.findChild<QTextEdit *>("errorString")->tabChangesFocus());
}

void tst_PluginInfoViews::errorViewStates_data()
{
    // The enum travels as int, a type that test data can hold without further registration, and is
    // cast back before use.
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toolTip");

    QTest::newRow("invalid") << int(PluginSpec::Invalid) << "Invalid"
                             << "Description file found, but error on read.";
    QTest::newRow("read") << int(PluginSpec::Read) << "Read" << "Description successfully read.";
    QTest::newRow("resolved") << int(PluginSpec::Resolved) << "Resolved"
                              << "Dependencies are successfully resolved.";
    QTest::newRow("loaded") << int(PluginSpec::Loaded) << "Loaded" << "Library is loaded.";
    QTest::newRow("initialized") << int(PluginSpec::Initialized) << "Initialized"
                                 << "Plugin's initialization function succeeded.";
    QTest::newRow("running") << int(PluginSpec::Running) << "Running"
                             << "Plugin successfully loaded and running.";
    QTest::newRow("stopped") << int(PluginSpec::Stopped) << "Stopped" << "Plugin was shut down.";
    QTest::newRow("deleted") << int(PluginSpec::Deleted) << "Deleted"
                             << "Plugin ended its life cycle and was deleted.";
}

// Every state by its name, and the error text as plain text.
void tst_PluginInfoViews::errorViewStates()
{
    QFETCH(int, state);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    m_setup->addPlugin(metaData("Sample"));
    m_setup->read();
    PluginSpecPrivate *d = PluginSpecPrivate::get(m_setup->spec("Sample"));
    // Sets the state directly, which reaches every value without taking a plugin through its life
    // cycle.
    d->state = PluginSpec::State(state);
    d->errorString = "<b>libSample.so</b>: not loaded";

    PluginErrorView view;
    view.update(m_setup->spec("Sample"));
    QCOMPARE(view.findChild<QLabel *>("state")->text(), text);
    QCOMPARE(view.findChild<QLabel *>("state")->toolTip(), toolTip);
    QCOMPARE(view.findChild<QTextEdit *>("errorString")->toPlainText(),
             QString("<b>libSample.so</b>: not loaded"));
}

void tst_PluginInfoViews::detailsViewLocation()
{
    m_setup->addPlugin(metaData("Sample"));
    m_setup->read();
    PluginSpecPrivate *d = PluginSpecPrivate::get(m_setup->spec("Sample"));
    // Both fields are set to show which one counts: the label must give the full path of the
    // library, not its folder, with the separators of the platform.
    d->location = "/opt/plugins";
    d->filePath = "/opt/plugins/libSample.so";

    PluginDetailsView view;
    view.update(m_setup->spec("Sample"));
    QCOMPARE(text<QLabel>(view, "location"), QDir::toNativeSeparators("/opt/plugins/libSample.so"));
}

// Supplies main() with the QApplication that widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(tst_PluginInfoViews)

#include "tst_plugininfoviews.moc"
