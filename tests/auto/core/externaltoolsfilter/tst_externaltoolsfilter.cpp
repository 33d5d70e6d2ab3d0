/*
 * Checks the locator filter that offers external tools, from its fixed properties through matching
 * to accepting an entry. initTestCase writes three tool definitions into a temporary directory and
 * only then creates the ExternalToolManager that reads them. Each search calls prepareSearch and
 * then matchesFor on a fresh filter, and the entries are compared in order. The last test accepts
 * a tool whose program does not exist and expects the error in the output pane.
 */
#include <core/actionmanager/actionmanager.h>
#include <core/externaltool.h>
#include <core/externaltoolmanager.h>
#include <core/ioutputpane.h>
#include <core/locator/externaltoolsfilter.h>
#include <core/messagemanager.h>
#include <core/outputwindow.h>

#include <extensionsystem/pluginmanager.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Core;
using namespace Core::Internal;
using ExtensionSystem::PluginManager;

class tst_ExternalToolsFilter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void properties();
    void matches_data();
    void matches();
    void unresolvedToolWritesError();

private:
    void writeTool(const QString &id, const QString &name, const QString &description,
                   const QString &executable = "true");

    // Declared first and so destroyed last: the directory is removed after the managers that were
    // given paths in it.
    QTemporaryDir m_dir;
    std::unique_ptr<PluginManager> m_pluginManager;
    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<QWidget> m_host;
    std::unique_ptr<MessageManager> m_messageManager;
    std::unique_ptr<ExternalToolManager> m_manager;
};

void tst_ExternalToolsFilter::writeTool(const QString &id, const QString &name,
                                        const QString &description, const QString &executable)
{
    // The id serves as file name and as id attribute. The values go into the XML unescaped, so
    // they must not contain characters such as < or &.
    QFile file(m_dir.filePath("user/" + id + ".xml"));
    // A failure here is recorded but returns from this helper alone; initTestCase carries on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QString("<externaltool id=\"%1\"><description>%3</description>"
                       "<displayname>%2</displayname><executable><path>%4</path></executable>"
                       "</externaltool>").arg(id, name, description, executable).toUtf8());
}

void tst_ExternalToolsFilter::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir(m_dir.path()).mkpath("user"));
    m_pluginManager.reset(new PluginManager);
    // Settings go to a file in the temporary directory, away from the user's own.
    PluginManager::setSettings(new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
    m_actionManager.reset(new ActionManager);
    m_host.reset(new QWidget);
    m_messageManager.reset(new MessageManager);
    MessageManager::init();
    // Written as c, a, b so that order by id (Sort, Upper, Count Lines) differs both from this
    // order and from the order by name.
    writeTool("c", "Count Lines", "Counts the lines");
    writeTool("a", "Sort", "Sorts the selection");
    writeTool("b", "Upper", "Makes letters upper case", "nosuchtool-upper");
    m_manager.reset(new ExternalToolManager(m_dir.filePath("none"), m_dir.filePath("user")));
}

void tst_ExternalToolsFilter::cleanupTestCase()
{
    // The reverse of the order in which they were created.
    m_manager.reset();
    m_messageManager.reset();
    m_actionManager.reset();
}

void tst_ExternalToolsFilter::properties()
{
    ExternalToolsFilter filter;
    QCOMPARE(filter.id(), Id("Run external tool"));
    QCOMPARE(filter.displayName(), QString("Run External Tool"));
    QCOMPARE(filter.shortcutString(), QString("x"));
    QCOMPARE(filter.priority(), ILocatorFilter::Medium);
}

void tst_ExternalToolsFilter::matches_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("extra");

    QTest::newRow("empty-lists-all-by-id") << ""
            << QStringList({"Sort", "Upper", "Count Lines"})
            << QStringList({"Sorts the selection", "Makes letters upper case",
                            "Counts the lines"});
    // A search text in lower case ignores case. One with a capital is matched exactly, so "Upper"
    // is found below while "COUNT" finds neither "Count Lines" nor "Counts the lines".
    QTest::newRow("lower-case-ignores-case") << "upper" << QStringList("Upper")
                                             << QStringList("Makes letters upper case");
    QTest::newRow("upper-case-exact") << "Upper" << QStringList("Upper")
                                      << QStringList("Makes letters upper case");
    QTest::newRow("upper-case-no-match") << "COUNT" << QStringList() << QStringList();
    // The word occurs in no name, only in Sort's description.
    QTest::newRow("description-only") << "selection" << QStringList("Sort")
                                      << QStringList("Sorts the selection");
}

void tst_ExternalToolsFilter::matches()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    QFETCH(QStringList, extra);
    ExternalToolsFilter filter;
    filter.prepareSearch(text);
    QFutureInterface<LocatorFilterEntry> future;
    QStringList foundNames;
    QStringList foundExtra;
    for (const LocatorFilterEntry &entry : filter.matchesFor(future, text)) {
        foundNames << entry.displayName;
        foundExtra << entry.extraInfo;
        // Each entry must point back to the filter that produced it.
        QCOMPARE(entry.filter, &filter);
    }
    QCOMPARE(foundNames, names);
    QCOMPARE(foundExtra, extra);
}

void tst_ExternalToolsFilter::unresolvedToolWritesError()
{
    ExternalToolsFilter filter;
    filter.prepareSearch("Upper");
    QFutureInterface<LocatorFilterEntry> future;
    const QList<LocatorFilterEntry> entries = filter.matchesFor(future, "Upper");
    QCOMPARE(entries.size(), 1);
    // The pane is read right after this call, with no wait, so the message has to be written
    // before accept returns.
    filter.accept(entries.first());
    const QList<IOutputPane *> panes = PluginManager::objectsOfType<IOutputPane>();
    QCOMPARE(panes.size(), 1);
    auto view = qobject_cast<OutputWindow *>(panes.first()->outputWidget(m_host.get()));
    // Compares the entire pane. No init function clears it here, so a test that writes to the pane
    // earlier would break this one.
    QCOMPARE(view->toPlainText(), QString("Could not find executable for \"nosuchtool-upper\" "
                                          "(expanded \"nosuchtool-upper\")"));
}

QTEST_MAIN(tst_ExternalToolsFilter)

#include "tst_externaltoolsfilter.moc"
