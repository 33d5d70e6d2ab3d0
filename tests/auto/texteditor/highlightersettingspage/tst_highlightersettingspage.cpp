#include <texteditor/generichighlighter/highlightersettings.h>
#include <texteditor/generichighlighter/highlightersettingspage.h>
#include <texteditor/generichighlighter/managedefinitionsdialog.h>
#include <texteditor/generichighlighter/manager.h>

#include <core/icore.h>
#include <extensionsystem/pluginmanager.h>
#include <utils/historycompleter.h>
#include <utils/pathchooser.h>

#include <testlib/dialoganswerer.h>
#include <testlib/httptestserver.h>
#include <testlib/modalbox.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using namespace TextEditor;
using namespace TextEditor::Internal;
using ExtensionSystem::PluginManager;

static const char listPath[] = "/syntax/update-5.17.xml";

static QByteArray definitionFile(const QByteArray &name, const QByteArray &version)
{
    const QByteArray versionAttribute = version.isNull() ? QByteArray()
                                                         : " version=\"" + version + "\"";
    return "<?xml version=\"1.0\"?>\n<language name=\"" + name + "\"" + versionAttribute
           + " extensions=\"*.x\">\n<highlighting><contexts><context name=\"Normal\" "
             "attribute=\"Normal\"/></contexts></highlighting></language>\n";
}

static DefinitionMetaDataPtr entry(const QString &name, const QString &version,
                                   const QString &fileName, const QUrl &url = QUrl())
{
    auto metaData = DefinitionMetaDataPtr::create();
    metaData->name = name;
    metaData->version = version;
    metaData->fileName = fileName;
    metaData->url = url;
    return metaData;
}

class tst_HighlighterSettingsPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void readsOnFirstUse();
    void apply_data();
    void apply();
    void downloadButtonFollowsValidity();
    void oneDialogPerListAnswer();
    void acceptedDialogRegistersOnApply();
    void applyBeforeShown();
    void listError();
    void noDialogAfterWidgetIsGone();
    void autodetect();

    void dialogInstalledColumn_data();
    void dialogInstalledColumn();
    void dialogRowsSorted();
    void dialogSelection();
    void dialogWhileDownloading();

private:
    QString definitionsFolder() const { return m_dir.filePath("defs"); }
    QString fallbackFolder() const { return m_dir.filePath("fallback"); }
    void writeFile(const QString &path, const QByteArray &contents);
    QAbstractButton *downloadButton() const;
    template <typename W>
    W *child(const char *name) const
    {
        return m_page->widget()->findChild<W *>(QLatin1String(name));
    }
    // Whether a registration finishes soon after; waits it out when one runs.
    bool registered(QSignalSpy &spy, int timeoutMs = 5000);
    void offerList();

    QTemporaryDir m_dir;
    TestLib::HttpTestServer m_server;
    std::unique_ptr<PluginManager> m_pluginManager;
    std::unique_ptr<HighlighterSettingsPage> m_page;
};

void tst_HighlighterSettingsPage::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    QVERIFY(m_server.listen());
    m_pluginManager.reset(new PluginManager);
    PluginManager::setSettings(new QSettings(m_dir.filePath("config/user.ini"),
                                             QSettings::IniFormat));
    Utils::HistoryCompleter::setSettings(Core::ICore::settings());
}

void tst_HighlighterSettingsPage::cleanupTestCase()
{
    Utils::HistoryCompleter::setSettings(nullptr);
}

void tst_HighlighterSettingsPage::init()
{
    m_server.clear();
    QDir(definitionsFolder()).removeRecursively();
    QVERIFY(QDir().mkpath(definitionsFolder()));
    QVERIFY(QDir().mkpath(fallbackFolder()));

    QSettings *settings = Core::ICore::settings();
    settings->clear();
    settings->setValue("TextHighlighterSettings/UserDefinitionFilesPath", definitionsFolder());
    settings->setValue("TextHighlighterSettings/FallbackDefinitionFilesPath", fallbackFolder());
    settings->setValue("TextHighlighterSettings/UseFallbackLocation", true);
    settings->setValue("TextHighlighterSettings/IgnoredFilesPatterns", "*.txt");
    settings->setValue("TextHighlighterSettings/DefinitionsRepository", m_server.base());
    m_page.reset(new HighlighterSettingsPage("E.HighlighterSettings"));
}

void tst_HighlighterSettingsPage::cleanup()
{
    m_page.reset();
    QTRY_VERIFY_WITH_TIMEOUT(!Manager::instance()->isDownloading(), 20000);
}

void tst_HighlighterSettingsPage::writeFile(const QString &path, const QByteArray &contents)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

QAbstractButton *tst_HighlighterSettingsPage::downloadButton() const
{
    return child<Utils::PathChooser>("definitionFilesPath")->buttonAtIndex(1);
}

bool tst_HighlighterSettingsPage::registered(QSignalSpy &spy, int timeoutMs)
{
    return spy.count() > 0 || spy.wait(timeoutMs);
}

void tst_HighlighterSettingsPage::offerList()
{
    const QByteArray base = m_server.base().toUtf8();
    m_server.answer(listPath, {200, "<Definitions>"
                                    "<Definition name=\"B\" version=\"2\" url=\"" + base + "/b.xml\"/>"
                                    "<Definition name=\"A\" version=\"5\" url=\"" + base + "/a.xml\"/>"
                                    "</Definitions>", QByteArray()});
    m_server.answer("/b.xml", {200, definitionFile("B", "2"), QByteArray()});
    m_server.answer("/a.xml", {200, definitionFile("A", "5"), QByteArray()});
}

void tst_HighlighterSettingsPage::readsOnFirstUse()
{
    QCOMPARE(m_page->id(), Core::Id("E.HighlighterSettings"));
    QCOMPARE(m_page->displayName(), QString("Generic Highlighter"));
    QCOMPARE(m_page->category(), Core::Id("C.TextEditor"));

    // Nothing is read before the first use.
    Core::ICore::settings()->setValue("TextHighlighterSettings/IgnoredFilesPatterns", "*.log");
    QCOMPARE(m_page->highlighterSettings().ignoredFilesPatterns(), QString("*.log"));
    Core::ICore::settings()->setValue("TextHighlighterSettings/IgnoredFilesPatterns", "*.md");
    QCOMPARE(m_page->highlighterSettings().ignoredFilesPatterns(), QString("*.log"));

    QCOMPARE(child<Utils::PathChooser>("definitionFilesPath")->path(), definitionsFolder());
    QCOMPARE(child<Utils::PathChooser>("fallbackDefinitionFilesPath")->path(), fallbackFolder());
    QVERIFY(child<QCheckBox>("useFallbackLocation")->isChecked());
    QVERIFY(child<Utils::PathChooser>("fallbackDefinitionFilesPath")->isEnabled());
    QCOMPARE(child<QLineEdit>("ignoreEdit")->text(), QString("*.log"));
}

void tst_HighlighterSettingsPage::apply_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("registers");

    QTest::newRow("nothing") << "" << false << false;
    QTest::newRow("patterns-only") << "patterns" << true << false;
    QTest::newRow("definitions-folder") << "definitions" << true << true;
    QTest::newRow("fallback-folder") << "fallback" << true << true;
    QTest::newRow("fallback-check-box") << "checkbox" << true << true;
}

void tst_HighlighterSettingsPage::apply()
{
    QFETCH(QString, change);
    QFETCH(bool, written);
    QFETCH(bool, registers);

    const QString otherFolder = m_dir.filePath("other");
    QVERIFY(QDir().mkpath(otherFolder));
    m_page->widget();
    if (change == "patterns")
        child<QLineEdit>("ignoreEdit")->setText("*.log,README");
    else if (change == "definitions")
        child<Utils::PathChooser>("definitionFilesPath")->setPath(otherFolder);
    else if (change == "fallback")
        child<Utils::PathChooser>("fallbackDefinitionFilesPath")->setPath(otherFolder);
    else if (change == "checkbox")
        child<QCheckBox>("useFallbackLocation")->click();

    QSettings *settings = Core::ICore::settings();
    settings->remove("TextHighlighterSettings");
    QSignalSpy registrations(Manager::instance(), &Manager::highlightingFilesRegistered);
    m_page->apply();

    QCOMPARE(settings->contains("TextHighlighterSettings/IgnoredFilesPatterns"), written);
    QCOMPARE(registered(registrations, registers ? 10000 : 300), registers);

    const HighlighterSettings &stored = m_page->highlighterSettings();
    if (written) {
        HighlighterSettings reread;
        reread.fromSettings("Text", settings);
        QCOMPARE(reread, stored);
    }
    QCOMPARE(stored.ignoredFilesPatterns(),
             QString(change == "patterns" ? "*.log,README" : "*.txt"));
    QCOMPARE(stored.definitionFilesPath(),
             change == "definitions" ? otherFolder : definitionsFolder());
    QCOMPARE(stored.fallbackDefinitionFilesPath(),
             change == "fallback" ? otherFolder : fallbackFolder());
    QCOMPARE(stored.useFallbackLocation(), change != "checkbox");
    QCOMPARE(child<Utils::PathChooser>("fallbackDefinitionFilesPath")->isEnabled(),
             change != "checkbox");

    // The request is consumed: the next apply neither writes nor registers.
    settings->remove("TextHighlighterSettings");
    registrations.clear();
    m_page->apply();
    QVERIFY(!settings->contains("TextHighlighterSettings/IgnoredFilesPatterns"));
    QVERIFY(!registered(registrations, 300));
}

void tst_HighlighterSettingsPage::downloadButtonFollowsValidity()
{
    Core::ICore::settings()->setValue("TextHighlighterSettings/UserDefinitionFilesPath",
                                      m_dir.filePath("missing"));
    m_page.reset(new HighlighterSettingsPage("E.HighlighterSettings"));
    QCOMPARE(downloadButton()->text(), QString("Download Definitions..."));
    QVERIFY(!downloadButton()->isEnabled());
    child<Utils::PathChooser>("definitionFilesPath")->setPath(definitionsFolder());
    QVERIFY(downloadButton()->isEnabled());
    child<Utils::PathChooser>("definitionFilesPath")->setPath(m_dir.filePath("missing"));
    QVERIFY(!downloadButton()->isEnabled());
}

void tst_HighlighterSettingsPage::oneDialogPerListAnswer()
{
    offerList();
    TestLib::DialogAnswerer answerer({"Close", "Close", "Close"});
    QAbstractButton *button = downloadButton();
    button->click();
    QVERIFY(!button->isEnabled());
    QTRY_COMPARE(answerer.titles.size(), 1);
    QTRY_VERIFY(button->isEnabled());

    // A second request, from the same page widget, opens one dialog again.
    button->click();
    QTRY_COMPARE(answerer.titles.size(), 2);
    QTRY_VERIFY(button->isEnabled());
    QTest::qWait(200);
    QCOMPARE(answerer.titles, (QStringList{"Download Definitions", "Download Definitions"}));
    QCOMPARE(m_server.hits(listPath), 2);

    // Closing the dialog downloads nothing and asks for no registration.
    QSignalSpy registrations(Manager::instance(), &Manager::highlightingFilesRegistered);
    m_page->apply();
    QVERIFY(!registered(registrations, 300));
    QCOMPARE(QDir(definitionsFolder()).entryList(QDir::Files), QStringList());
}

void tst_HighlighterSettingsPage::applyBeforeShown()
{
    // Settings dialogs apply pages the user never opened: nothing to take over.
    QSignalSpy registrations(Manager::instance(), &Manager::highlightingFilesRegistered);
    m_page->apply();
    QVERIFY(!registered(registrations, 300));
    QCOMPARE(m_page->highlighterSettings().definitionFilesPath(), definitionsFolder());
}

void tst_HighlighterSettingsPage::acceptedDialogRegistersOnApply()
{
    offerList();
    writeFile(definitionsFolder() + "/b.xml", definitionFile("B", "1"));
    auto chosen = std::make_shared<QStringList>();
    auto installed = std::make_shared<QStringList>();
    TestLib::onNextModalDialog([chosen, installed](QDialog *dialog) {
        auto table = dialog->findChild<QTableWidget *>("definitionsTable");
        for (int row = 0; row < table->rowCount(); ++row) {
            *chosen << table->item(row, 0)->text();
            *installed << table->item(row, 1)->text();
        }
        table->selectRow(1);
        dialog->findChild<QPushButton *>("downloadButton")->click();
    });
    downloadButton()->click();
    QTRY_COMPARE(*chosen, (QStringList{"A", "B"}));
    // The dialog looks for installed files in the definitions folder.
    QCOMPARE(*installed, (QStringList{"", "1"}));
    // The chooser's path followed by "/" is the target folder.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(definitionsFolder() + "/b.xml"), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!Manager::instance()->isDownloading(), 20000);
    QVERIFY(!QFile::exists(definitionsFolder() + "/a.xml"));
    QTRY_VERIFY(downloadButton()->isEnabled());

    // The request outlives the page widget until an apply takes it.
    m_page->finish();
    m_page->widget();
    QSignalSpy registrations(Manager::instance(), &Manager::highlightingFilesRegistered);
    m_page->apply();
    QVERIFY(registered(registrations, 10000));
    registrations.clear();
    m_page->apply();
    QVERIFY(!registered(registrations, 300));
}

void tst_HighlighterSettingsPage::listError()
{
    m_server.answer(listPath, {500, "<Definitions/>", QByteArray()});
    const auto seen = TestLib::pressOnNextModalBox({"OK"}, 10000);
    downloadButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(seen->shown, 10000);
    QCOMPARE(seen->windowTitle, QString("Error connecting to server."));
    QCOMPARE(seen->text, QString("Not possible to retrieve data."));
    QCOMPARE(seen->missingButton, QString());
    QTRY_VERIFY(downloadButton()->isEnabled());
}

void tst_HighlighterSettingsPage::noDialogAfterWidgetIsGone()
{
    offerList();
    m_server.hold(listPath);
    TestLib::DialogAnswerer answerer({"Close"});
    downloadButton()->click();
    QTRY_COMPARE(m_server.hits(listPath), 1);
    m_page->finish();
    // A widget of a later opening does not take the old request's answer.
    m_page->widget();

    QSignalSpy ready(Manager::instance(), &Manager::definitionsMetaDataReady);
    m_server.release(listPath);
    QVERIFY(ready.wait(10000));
    QTest::qWait(200);
    QCOMPARE(answerer.titles, QStringList());
}

void tst_HighlighterSettingsPage::autodetect()
{
    const QString detected = detectFallbackDefinitionsLocation();
    QVERIFY2(!detected.isEmpty(), "the test tree's share folder has no definitions");
    auto chooser = child<Utils::PathChooser>("fallbackDefinitionFilesPath");
    QCOMPARE(chooser->buttonAtIndex(1)->text(), QString("Autodetect"));
    chooser->buttonAtIndex(1)->click();
    QCOMPARE(chooser->path(), detected);
    QVERIFY(child<QCheckBox>("useFallbackLocation")->isChecked());
    // Only the chooser changed: the check box is not the autodetection's business.
    m_page->apply();
    QCOMPARE(m_page->highlighterSettings().fallbackDefinitionFilesPath(), detected);
    QVERIFY(m_page->highlighterSettings().useFallbackLocation());
}

void tst_HighlighterSettingsPage::dialogInstalledColumn_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("installedFile"); // relative to the definitions folder
    QTest::addColumn<QByteArray>("installedVersion"); // null: no version attribute
    QTest::addColumn<QString>("expected");

    QTest::newRow("installed") << "c.xml" << "c.xml" << QByteArray("3") << "3";
    QTest::newRow("upper-case-suffix") << "C.XML" << "C.XML" << QByteArray("4") << "4";
    QTest::newRow("not-installed") << "c.xml" << "" << QByteArray() << "";
    QTest::newRow("no-version") << "c.xml" << "c.xml" << QByteArray() << "";
    QTest::newRow("no-file-name") << "" << "" << QByteArray() << "";
    QTest::newRow("other-suffix") << "c.txt" << "c.txt" << QByteArray("3") << "";
    QTest::newRow("parent-folder") << "../outside.xml" << "../outside.xml" << QByteArray("3")
                                   << "";
    QTest::newRow("sub-folder") << "sub/c.xml" << "sub/c.xml" << QByteArray("3") << "";
    QTest::newRow("backslash") << "sub\\c.xml" << "sub\\c.xml" << QByteArray("3") << "";
    QTest::newRow("folder-named-xml") << "d.xml" << "d.xml/inner.xml" << QByteArray("3") << "";
}

void tst_HighlighterSettingsPage::dialogInstalledColumn()
{
    QFETCH(QString, fileName);
    QFETCH(QString, installedFile);
    QFETCH(QByteArray, installedVersion);
    QFETCH(QString, expected);

    if (!installedFile.isEmpty())
        writeFile(definitionsFolder() + '/' + installedFile, definitionFile("C", installedVersion));
    ManageDefinitionsDialog dialog({entry("C", "9", fileName, QUrl("http://h/c.xml"))},
                                   definitionsFolder() + '/');
    auto table = dialog.findChild<QTableWidget *>("definitionsTable");
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->item(0, 1)->text(), expected);
    QCOMPARE(table->item(0, 2)->text(), QString("9"));
    QFile::remove(m_dir.filePath("outside.xml"));
}

void tst_HighlighterSettingsPage::dialogRowsSorted()
{
    writeFile(definitionsFolder() + "/b.xml", definitionFile("B", "1"));
    writeFile(definitionsFolder() + "/d.xml", definitionFile("D", "7"));
    ManageDefinitionsDialog dialog({entry("D", "8", "d.xml", QUrl("http://h/d.xml")),
                                    entry("B", "2", "b.xml", QUrl("http://h/b.xml")),
                                    entry("C", "3", "c.xml", QUrl("http://h/c.xml")),
                                    entry("A", "4", "a.xml", QUrl("http://h/a.xml"))},
                                   definitionsFolder() + '/');
    QCOMPARE(dialog.windowTitle(), QString("Download Definitions"));
    auto table = dialog.findChild<QTableWidget *>("definitionsTable");
    QCOMPARE(table->columnCount(), 3);
    QCOMPARE(table->horizontalHeaderItem(0)->text(), QString("Name"));
    QCOMPARE(table->horizontalHeaderItem(1)->text(), QString("Installed"));
    QCOMPARE(table->horizontalHeaderItem(2)->text(), QString("Available"));

    QStringList rows;
    for (int row = 0; row < table->rowCount(); ++row) {
        rows << QStringList{table->item(row, 0)->text(), table->item(row, 1)->text(),
                            table->item(row, 2)->text(),
                            table->item(row, 0)->data(Qt::UserRole).toUrl().toString()}
                    .join(' ');
    }
    QCOMPARE(rows, (QStringList{"A  4 http://h/a.xml", "B 1 2 http://h/b.xml",
                                "C  3 http://h/c.xml", "D 7 8 http://h/d.xml"}));
}

void tst_HighlighterSettingsPage::dialogSelection()
{
    ManageDefinitionsDialog dialog({entry("A", "1", "a.xml"), entry("B", "1", "b.xml"),
                                    entry("C", "1", "c.xml")},
                                   definitionsFolder() + '/');
    auto table = dialog.findChild<QTableWidget *>("definitionsTable");
    auto selectedRows = [table] {
        QList<int> rows;
        for (const QModelIndex &index : table->selectionModel()->selectedRows())
            rows << index.row();
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    dialog.findChild<QPushButton *>("allButton")->click();
    QCOMPARE(selectedRows(), (QList<int>{0, 1, 2}));
    dialog.findChild<QPushButton *>("clearButton")->click();
    QCOMPARE(selectedRows(), QList<int>());
    table->selectRow(1);
    dialog.findChild<QPushButton *>("invertButton")->click();
    QCOMPARE(selectedRows(), (QList<int>{0, 2}));

    ManageDefinitionsDialog empty({}, definitionsFolder() + '/');
    empty.findChild<QPushButton *>("invertButton")->click();
    QCOMPARE(empty.findChild<QTableWidget *>("definitionsTable")->rowCount(), 0);
}

void tst_HighlighterSettingsPage::dialogWhileDownloading()
{
    m_server.hold("/slow.xml");
    m_server.answer("/slow.xml", {200, definitionFile("Slow", "1"), QByteArray()});
    Manager::instance()->startDownloads({m_server.url("/slow.xml")}, definitionsFolder() + '/');
    QVERIFY(Manager::instance()->isDownloading());

    ManageDefinitionsDialog dialog({entry("A", "1", "a.xml", m_server.url("/a.xml"))},
                                   definitionsFolder() + '/');
    dialog.show();
    dialog.findChild<QPushButton *>("allButton")->click();
    const auto seen = TestLib::pressOnNextModalBox({"OK"});
    dialog.findChild<QPushButton *>("downloadButton")->click();
    QVERIFY(seen->shown);
    QCOMPARE(seen->windowTitle, QString("Download Information"));
    QCOMPARE(seen->text, QString("There is already one download in progress. "
                                 "Please wait until it is finished."));
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(m_server.hits("/a.xml"), 0);

    m_server.release("/slow.xml");
    QTRY_VERIFY_WITH_TIMEOUT(!Manager::instance()->isDownloading(), 20000);
    QVERIFY(QFile::exists(definitionsFolder() + "/slow.xml"));
}

QTEST_MAIN(tst_HighlighterSettingsPage)

#include "tst_highlightersettingspage.moc"
