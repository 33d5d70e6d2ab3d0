/*
 * Checks that a name full of markup is shown letter for letter in the tool tips, the message box
 * and the process dialog that display it, and is never rendered. A data table drives it: each row
 * holds a closure that puts the name through one place and returns the plain text and image count
 * a user would see. The single test function runs the closure and compares the text with the row's
 * expected one, where %1 stands for the name. The kit environment is built once, before the rows
 * run.
 */
#include <testlib/fakeproject.h>
#include <testlib/kitenvironment.h>
#include <testlib/modalbox.h>
#include <testlib/shownplaintext.h>

#include <projectexplorer/buildcommands.h>
#include <projectexplorer/devicesupport/desktopdevice.h>
#include <projectexplorer/devicesupport/deviceprocessesdialog.h>
#include <projectexplorer/devicesupport/deviceprocesslist.h>
#include <projectexplorer/filenode.h>
#include <projectexplorer/projectexplorerplugin.h>
#include <projectexplorer/sessionmanager.h>

#include <utils/plaintext.h>

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

#include <functional>
#include <memory>

using namespace ProjectExplorer;
using TestLib::ShownPlainText;

// A name that looks like markup: bold, an entity and an image that would
// read /dev/zero without end.
static const char kName[] = "a<b>x</b>&amp;<img src=&#47;dev&#47;zero>.cpp";

using Site = std::function<ShownPlainText()>;
// Test data columns are stored by meta type, so addColumn() and QFETCH need Site to be declared as
// one.
Q_DECLARE_METATYPE(Site)

namespace {

class UnconfiguredProject : public TestLib::FakeProject
{
public:
    using FakeProject::FakeProject;
    bool isUnconfigured() const override { return true; }
};

// Reports a fixed set of items directly from doUpdate(), so the rows don't depend on the processes
// of the machine.
class FixedProcessList : public DeviceProcessList
{
public:
    explicit FixedProcessList(const QList<DeviceProcessItem> &items)
        : DeviceProcessList(IDevice::ConstPtr(new DesktopDevice)), m_items(items)
    {
    }

private:
    void doUpdate() override { reportProcessListUpdated(m_items); }
    void doKillProcess(const DeviceProcessItem &) override { reportProcessKilled(); }

    const QList<DeviceProcessItem> m_items;
};

ShownPlainText toolTipText(const QString &toolTip)
{
    return TestLib::shownPlainText(toolTip);
}

} // namespace

class tst_ProjectRichTextSinks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void namesShowAsText_data();
    void namesShowAsText();

private:
    QTemporaryDir m_dir;
    // Declared after m_dir so that it is destroyed first, while the directory it was given still
    // exists.
    std::unique_ptr<TestLib::KitEnvironment> m_environment;
};

void tst_ProjectRichTextSinks::initTestCase()
{
    // Redirects the standard paths to test locations, which keeps the user's own settings out of
    // it.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    m_environment.reset(new TestLib::KitEnvironment(m_dir.path()));
    m_environment->startKitManager();
    m_environment->loadKits();
}

void tst_ProjectRichTextSinks::cleanupTestCase()
{
    m_environment.reset();
}

void tst_ProjectRichTextSinks::namesShowAsText_data()
{
    QTest::addColumn<Site>("site");
    QTest::addColumn<QString>("expected");  // %1: the name

    const QString name = QLatin1String(kName);

    // The closures capture the name by value, since they run only after this function and its
    // locals are gone.
    QTest::newRow("project tree tool tip") << Site([name] {
        FileNode node(Utils::FileName::fromString("/w/" + name), SourceType, false);
        return toolTipText(node.tooltip());
    }) << "/w/%1";

    QTest::newRow("delete session question") << Site([name] {
        // Set up before the question is asked, because the modal box blocks until a button is
        // pressed. What it showed is read once the call has returned.
        const auto seen = TestLib::pressOnNextModalBox({"No"});
        SessionManager::confirmSessionDelete(name);
        return TestLib::shownPlainText(seen->text, seen->textFormat);
    }) << "Delete session %1?";

    QTest::newRow("run action, unconfigured") << Site([name] {
        UnconfiguredProject project(name);
        QString whyNot;
        // Only the reason written to whyNot matters here, so the return value is ignored.
        ProjectExplorerPlugin::checkRunnable(&project, Core::Id("RunConfiguration.NormalRunMode"),
                                             &whyNot);
        return toolTipText(Utils::richTextToolTip(whyNot));
    }) << "The project \"%1\" is not configured.";

    QTest::newRow("run action, no kit") << Site([name] {
        TestLib::FakeProject project(name);
        QString whyNot;
        ProjectExplorerPlugin::checkRunnable(&project, Core::Id("RunConfiguration.NormalRunMode"),
                                             &whyNot);
        return toolTipText(Utils::richTextToolTip(whyNot));
    }) << "The project \"%1\" has no active kit.";

    QTest::newRow("build action, unconfigured") << Site([name] {
        UnconfiguredProject project(name);
        return toolTipText(Utils::richTextToolTip(Internal::projectBuildState(&project).reason));
    }) << "The project %1 is not configured.";

    QTest::newRow("process list tool tip") << Site([name] {
        DeviceProcessItem item;
        item.pid = 7;
        item.cmdLine = "/usr/bin/tool " + name;
        item.exe = "/usr/bin/tool";
        FixedProcessList list({item});
        QSignalSpy updated(&list, &DeviceProcessList::processListUpdated);
        list.update();
        // The signal may already have come during update(), and wait() would then run into its
        // timeout, so the count is looked at first. The placeholder text matches no expected text
        // and makes the row fail.
        if (!updated.count() && !updated.wait(10000))
            return ShownPlainText{"<no rows>", 0};
        return toolTipText(list.index(0, 1).data(Qt::ToolTipRole).toString());
    }) << "/usr/bin/tool %1";

    QTest::newRow("process dialog message") << Site([name] {
        DeviceProcessesDialog dialog;
        // One message has the name after plain text, the other starts with it.
        dialog.logMessage("first " + name);
        dialog.logMessage(name);
        auto text = dialog.findChild<QTextBrowser *>();
        if (!text)
            return ShownPlainText{"<no view>", 0};
        return TestLib::shownPlainText(text->document());
    }) << "first %1\n%1";
}

void tst_ProjectRichTextSinks::namesShowAsText()
{
    QFETCH(Site, site);
    QFETCH(QString, expected);
    const ShownPlainText shown = site();
    // replace() fills every %1, so the process dialog row gets the name in both of its lines.
    QCOMPARE(shown.text, QString(expected).replace("%1", QLatin1String(kName)));
    // An image count above zero would mean that the img tag in the name was taken as markup.
    QCOMPARE(shown.images, 0);
}

QTEST_MAIN(tst_ProjectRichTextSinks)

#include "tst_projectrichtextsinks.moc"
