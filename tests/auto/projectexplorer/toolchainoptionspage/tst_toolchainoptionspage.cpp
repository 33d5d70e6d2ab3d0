/*
 * Drives the Compilers options page the way a user does, through its tree, its buttons and the
 * editor form, and compares the page with the tool chain manager. Adding, cloning, editing and
 * removing change the page alone until apply() passes them on, while changes made in the manager
 * show up in the page at once. The environment and the factories live for the whole run; page and
 * chains are made anew for each test. A test typically registers chains, calls openPage(), acts on
 * the current row, then applies or finishes.
 */
#include <testlib/dialoganswerer.h>
#include <testlib/requiretool.h>
#include <testlib/toolchaineditors.h>

#include <projectexplorer/gcctoolchain.h>
#include <projectexplorer/msvctoolchain.h>
#include <projectexplorer/toolchainmanager.h>
#include <projectexplorer/toolchainoptionspage.h>

#include <utils/detailswidget.h>
#include <utils/pathchooser.h>
#include <utils/persistentsettings.h>

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <memory>

using namespace ProjectExplorer;
using namespace ProjectExplorer::Internal;

namespace {

const char gxx[] = "/usr/bin/g++";

// The tests that register a real GCC chain need a compiler at this path. isFile() follows links,
// and it rules out a directory, which can carry the execute bit too.
bool haveGxx()
{
    const QFileInfo fi{QString::fromLatin1(gxx)};
    return fi.isFile() && fi.isExecutable();
}

// An editable chain whose validity a test can change.
class FlipToolChain : public TestLib::EditableToolChain
{
public:
    using EditableToolChain::EditableToolChain;
    bool isValid() const override { return valid; }
    // Setting this tells nobody. After registration a change reaches the page through
    // ToolChainManager::notifyAboutUpdate().
    bool valid = true;
};

} // namespace

// The Compilers page: edits stay in the page until apply().
class tst_ToolChainOptionsPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void branchesAndFactories();
    void addedThenRemovedNeverReachesManager();
    void addGccApplyAndSave();
    void identicalSecondChainIsReported();
    void removeRegisteredOnApply();
    void branchRowHidesDetails();
    void followsTheManager();
    void finishDropsPendingWork();
    void editsReachRegisteredManualChains();
    void removalsComeBeforeAdditions();
    void severalDuplicatesInOneBox();
    void buttonsFollowTheCurrentChain_data();
    void buttonsFollowTheCurrentChain();

private:
    void openPage();
    // Branch 0 holds the auto-detected chains and branch 1 the manual ones, so row(1, 0) is the
    // first manual chain. The index is looked up anew on each call, as adding and removing chains
    // shifts the rows.
    QModelIndex branch(int row) const { return m_view->model()->index(row, 0); }
    QModelIndex row(int branchRow, int r) const { return m_view->model()->index(r, 0, branch(branchRow)); }
    QPushButton *button(const char *name) const { return m_widget->findChild<QPushButton *>(name); }
    void add(const QString &factoryName);

    QTemporaryDir m_dir;
    std::unique_ptr<TestLib::KitEnvironment> m_environment;
    std::unique_ptr<MsvcToolChainFactory> m_msvcFactory;
    std::unique_ptr<GccToolChainFactory> m_gccFactory;
    std::unique_ptr<ClangToolChainFactory> m_clangFactory;
    std::unique_ptr<ToolChainOptionsPage> m_page;
    // Both pointers refer to the page's own widgets and hold from openPage() until finish() or the
    // end of the page.
    QWidget *m_widget = nullptr;
    QTreeView *m_view = nullptr;
};

void tst_ToolChainOptionsPage::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    qRegisterMetaType<ToolChain *>("ProjectExplorer::ToolChain*");
    QVERIFY(m_dir.isValid());
    m_environment.reset(new TestLib::KitEnvironment(m_dir.path()));
    m_msvcFactory.reset(new MsvcToolChainFactory);
    m_gccFactory.reset(new GccToolChainFactory);
    m_clangFactory.reset(new ClangToolChainFactory);
    // In the plugin's order; MSVC chains cannot be made by hand.
    ExtensionSystem::PluginManager::addObject(m_msvcFactory.get());
    ExtensionSystem::PluginManager::addObject(m_gccFactory.get());
    ExtensionSystem::PluginManager::addObject(m_clangFactory.get());
}

void tst_ToolChainOptionsPage::cleanupTestCase()
{
    ExtensionSystem::PluginManager::removeObject(m_clangFactory.get());
    ExtensionSystem::PluginManager::removeObject(m_gccFactory.get());
    ExtensionSystem::PluginManager::removeObject(m_msvcFactory.get());
    m_environment.reset();
}

void tst_ToolChainOptionsPage::init()
{
    // The widget is not fetched yet, so a test can register chains first or watch them arrive in
    // an open page.
    m_page.reset(new ToolChainOptionsPage);
}

void tst_ToolChainOptionsPage::cleanup()
{
    // finish() drops what a test left pending, and the page is gone before the chains are. The
    // manager lives on through the whole run, so every chain is taken out to give the next test an
    // empty list.
    m_page->finish();
    m_page.reset();
    for (ToolChain *tc : ToolChainManager::toolChains())
        ToolChainManager::deregisterToolChain(tc);
}

void tst_ToolChainOptionsPage::openPage()
{
    m_widget = m_page->widget();
    m_widget->show();
    m_view = m_widget->findChild<QTreeView *>();
    QVERIFY(m_view);
}

void tst_ToolChainOptionsPage::add(const QString &factoryName)
{
    QMenu *menu = button("addButton")->menu();
    QVERIFY(menu);
    // Works through the menu, as a user would, so a factory that offers no entry cannot be used
    // here. A match triggers the entry and returns, so the failure below is reached when none
    // fits.
    for (QAction *action : menu->actions()) {
        if (action->text() == factoryName)
            return action->trigger();
    }
    QFAIL(qPrintable("no Add entry " + factoryName));
}

void tst_ToolChainOptionsPage::branchesAndFactories()
{
    QCOMPARE(m_page->id().toString(), QString("M.ProjectExplorer.ToolChainOptions"));
    QCOMPARE(m_page->displayName(), QString("Compilers"));
    QCOMPARE(m_page->category().toString(), QString("K.ProjectExplorer"));
    QCOMPARE(m_page->displayCategory(), QString("Build & Run"));

    auto found = new TestLib::TestToolChain("Found");
    QVERIFY(ToolChainManager::registerToolChain(found));
    openPage();

    QAbstractItemModel *model = m_view->model();
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QString("Name"));
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QString("Type"));
    QCOMPARE(branch(0).data().toString(), QString("Auto-detected"));
    QCOMPARE(branch(1).data().toString(), QString("Manual"));
    // The branch rows are headings: they can become current, as in branchRowHidesDetails(), but
    // not be selected.
    QVERIFY(!(model->flags(branch(0)) & Qt::ItemIsSelectable));
    QCOMPARE(model->rowCount(branch(0)), 1);
    QCOMPARE(row(0, 0).data().toString(), QString("Found"));
    QCOMPARE(row(0, 0).sibling(0, 1).data().toString(), QString("Test"));
    // A row without pending edits shows its ABI; one with edits says "not up-to-date" instead, as
    // addGccApplyAndSave() checks.
    QCOMPARE(row(0, 0).data(Qt::ToolTipRole).toString(),
             "<nobr><b>ABI:</b> " + Abi::hostAbi().toString());
    QCOMPARE(model->rowCount(branch(1)), 0);

    QStringList entries;
    for (QAction *action : button("addButton")->menu()->actions())
        entries << action->text();
    // Three factories are in the pool, yet the menu has two entries, in pool order: the MSVC one
    // is left out.
    QCOMPARE(entries, QStringList({"GCC", "Clang"}));

    // Detected since start-up: it can be cloned but not removed.
    m_view->setCurrentIndex(row(0, 0));
    QVERIFY(button("cloneButton")->isEnabled());
    QVERIFY(!button("removeButton")->isEnabled());
}

void tst_ToolChainOptionsPage::addedThenRemovedNeverReachesManager()
{
    openPage();
    QSignalSpy added(ToolChainManager::instance(), &ToolChainManager::toolChainAdded);
    QSignalSpy removed(ToolChainManager::instance(), &ToolChainManager::toolChainRemoved);

    add("GCC");
    QCOMPARE(m_view->model()->rowCount(branch(1)), 1);
    // The new row becomes current by itself, so the remove button and the editor act on it without
    // another click.
    QCOMPARE(m_view->currentIndex(), row(1, 0));
    QVERIFY(button("removeButton")->isEnabled());
    button("removeButton")->click();
    QCOMPARE(m_view->model()->rowCount(branch(1)), 0);

    m_page->apply();
    QCOMPARE(added.count(), 0);
    QCOMPARE(removed.count(), 0);
    QVERIFY(ToolChainManager::toolChains().isEmpty());
}

void tst_ToolChainOptionsPage::addGccApplyAndSave()
{
    VORTANE_REQUIRE_TOOL(haveGxx(), "g++");
    openPage();
    add("GCC");
    auto details = m_widget->findChild<Utils::DetailsWidget *>("toolChainDetails");
    QVERIFY(details && details->isVisible());
    auto chooser = TestLib::formField<Utils::PathChooser>(details, "&Compiler path:");
    QVERIFY(chooser);
    chooser->setPath(QLatin1String(gxx));

    const QModelIndex newRow = row(1, 0);
    // Pending rows are marked by bold type and this tool tip; after apply() both marks must be
    // gone.
    QCOMPARE(newRow.data(Qt::ToolTipRole).toString(), QString("not up-to-date"));
    QVERIFY(newRow.data(Qt::FontRole).value<QFont>().bold());
    QVERIFY(ToolChainManager::toolChains().isEmpty());

    m_page->apply();
    QCOMPARE(ToolChainManager::toolChains().size(), 1);
    auto tc = static_cast<GccToolChain *>(ToolChainManager::toolChains().first());
    QCOMPARE(tc->compilerCommand().toString(), QString(gxx));
    QVERIFY(tc->targetAbi().isValid());
    // The manager reports the new chain back to the page, which must not list it a second time.
    QCOMPARE(m_view->model()->rowCount(branch(1)), 1);
    QVERIFY(!row(1, 0).data(Qt::FontRole).value<QFont>().bold());
    QCOMPARE(row(1, 0).data(Qt::ToolTipRole).toString(),
             "<nobr><b>ABI:</b> " + tc->targetAbi().toString());

    // Written only when the settings are saved.
    const QString file = ToolChainManager::userToolChainsFile().toString();
    QVERIFY(!QFileInfo::exists(file));
    ToolChainManager::instance()->saveToolChains();
    Utils::PersistentSettingsReader reader;
    QVERIFY(reader.load(Utils::FileName::fromString(file)));
    const QVariantMap data = reader.restoreValues();
    QCOMPARE(data.value("ToolChain.Count").toInt(), 1);
    QCOMPARE(data.value("ToolChain.0").toMap().value("ProjectExplorer.GccToolChain.Path").toString(),
             QString(gxx));
    // The settings folder is shared by the whole run, so the file is removed again.
    QFile::remove(file);
}

void tst_ToolChainOptionsPage::identicalSecondChainIsReported()
{
    VORTANE_REQUIRE_TOOL(haveGxx(), "g++");
    openPage();
    auto details = m_widget->findChild<Utils::DetailsWidget *>("toolChainDetails");
    for (int i = 0; i < 2; ++i) {
        // Both chains get the same compiler and differ in name only, which does not make them
        // distinct. The angle brackets in the names check that the message box text escapes them
        // instead of treating them as HTML.
        add("GCC");
        TestLib::formField<Utils::PathChooser>(details, "&Compiler path:")->setPath(QLatin1String(gxx));
        TestLib::formField<QLineEdit>(details, "Name:")->setText("g<" + QString::number(i) + ">");
    }
    QSignalSpy added(ToolChainManager::instance(), &ToolChainManager::toolChainAdded);

    // Has to exist before apply(), which opens the message box and waits for an answer.
    TestLib::DialogAnswerer answerer({"OK"});
    m_page->apply();
    // The chain added first is registered and the second is refused as its equal. The refused row
    // then leaves the page, so page and manager agree again.
    QCOMPARE(added.count(), 1);
    QCOMPARE(ToolChainManager::toolChains().size(), 1);
    QCOMPARE(ToolChainManager::toolChains().first()->displayName(), QString("g<0>"));
    QCOMPARE(answerer.titles, QStringList("Duplicate Compilers Detected"));
    QCOMPARE(answerer.texts, QStringList("The following compiler was already configured:<br>"
                                         "&nbsp;g&lt;1&gt;<br>"
                                         "It was not configured again."));
    QCOMPARE(m_view->model()->rowCount(branch(1)), 1);
    QCOMPARE(row(1, 0).data().toString(), QString("g<0>"));
}

void tst_ToolChainOptionsPage::removeRegisteredOnApply()
{
    auto tc = new TestLib::EditableToolChain("Mine");
    QVERIFY(ToolChainManager::registerToolChain(tc));
    openPage();
    QSignalSpy removed(ToolChainManager::instance(), &ToolChainManager::toolChainRemoved);

    m_view->setCurrentIndex(row(1, 0));
    button("removeButton")->click();
    // The row goes at once, the chain itself at apply(): until then the manager keeps it and has
    // sent no signal.
    QCOMPARE(m_view->model()->rowCount(branch(1)), 0);
    QCOMPARE(removed.count(), 0);
    QCOMPARE(ToolChainManager::toolChains().size(), 1);

    m_page->apply();
    QCOMPARE(removed.count(), 1);
    QVERIFY(ToolChainManager::toolChains().isEmpty());
    QCOMPARE(m_view->model()->rowCount(branch(1)), 0);
}

void tst_ToolChainOptionsPage::branchRowHidesDetails()
{
    QVERIFY(ToolChainManager::registerToolChain(new TestLib::EditableToolChain("Mine")));
    openPage();
    auto details = m_widget->findChild<Utils::DetailsWidget *>("toolChainDetails");

    m_view->setCurrentIndex(row(1, 0));
    QVERIFY(details->isVisible());
    QVERIFY(button("cloneButton")->isEnabled());
    QVERIFY(button("removeButton")->isEnabled());

    // A heading has no chain behind it, so there is nothing to edit, clone or remove.
    m_view->setCurrentIndex(branch(1));
    QVERIFY(!details->isVisible());
    QVERIFY(!button("cloneButton")->isEnabled());
    QVERIFY(!button("removeButton")->isEnabled());
}

void tst_ToolChainOptionsPage::followsTheManager()
{
    openPage();
    auto found = new TestLib::TestToolChain("Found");
    auto mine = new TestLib::EditableToolChain("Mine");
    // Registered while the page is open, so the rows can come only from the page following the
    // manager.
    QVERIFY(ToolChainManager::registerToolChain(found));
    QVERIFY(ToolChainManager::registerToolChain(mine));
    QCOMPARE(m_view->model()->rowCount(branch(0)), 1);
    QCOMPARE(m_view->model()->rowCount(branch(1)), 1);
    QCOMPARE(row(1, 0).data().toString(), QString("Mine"));
    QVERIFY(m_view->isExpanded(branch(0)));
    QVERIFY(m_view->isExpanded(branch(1)));

    // A clone is pending until applied; an edit marks the row.
    m_view->setCurrentIndex(row(1, 0));
    button("cloneButton")->click();
    QCOMPARE(m_view->model()->rowCount(branch(1)), 2);
    QCOMPARE(row(1, 1).data().toString(), QString("Clone of Mine"));

    // Taking registered chains away must leave the pending clone alone: it moves from row 1 to row
    // 0 when its original goes.
    ToolChainManager::deregisterToolChain(found);
    QCOMPARE(m_view->model()->rowCount(branch(0)), 0);
    ToolChainManager::deregisterToolChain(mine);
    QCOMPARE(m_view->model()->rowCount(branch(1)), 1);
    QCOMPARE(row(1, 0).data().toString(), QString("Clone of Mine"));
}

void tst_ToolChainOptionsPage::finishDropsPendingWork()
{
    auto mine = new TestLib::EditableToolChain("Mine");
    QVERIFY(ToolChainManager::registerToolChain(mine));
    openPage();

    m_view->setCurrentIndex(row(1, 0));
    TestLib::formField<QLineEdit>(m_widget, "Name:")->setText("Renamed");
    QVERIFY(row(1, 0).data(Qt::FontRole).value<QFont>().bold());
    button("cloneButton")->click();
    // The clone is current after the click, so the original has to be chosen again before it is
    // removed.
    m_view->setCurrentIndex(row(1, 0));
    button("removeButton")->click();

    m_page->finish();
    QCOMPARE(ToolChainManager::toolChains(), QList<ToolChain *>({mine}));
    QCOMPARE(mine->displayName(), QString("Mine"));

    // A fresh widget shows the manager as it is.
    openPage();
    QCOMPARE(m_view->model()->rowCount(branch(1)), 1);
    QVERIFY(!row(1, 0).data(Qt::FontRole).value<QFont>().bold());
}

void tst_ToolChainOptionsPage::editsReachRegisteredManualChains()
{
    auto mine = new TestLib::EditableToolChain("Mine");
    auto detected = new TestLib::EditableToolChain("Detected");
    detected->setDetection(ToolChain::AutoDetection);
    QVERIFY(ToolChainManager::registerToolChain(mine));
    QVERIFY(ToolChainManager::registerToolChain(detected));
    openPage();
    auto details = m_widget->findChild<Utils::DetailsWidget *>("toolChainDetails");

    // An auto-detected chain's editor only shows it.
    m_view->setCurrentIndex(row(0, 0));
    auto detectedName = TestLib::formField<QLineEdit>(details, "Name:");
    QVERIFY(detectedName);
    QVERIFY(!detectedName->isEnabled());

    m_view->setCurrentIndex(row(1, 0));
    // Each chain has an editor of its own. Choosing another row hides the first, and the same
    // label then leads to a different field.
    QVERIFY(!detectedName->isVisible());
    auto name = TestLib::formField<QLineEdit>(details, "Name:");
    QVERIFY(name && name != detectedName && name->isEnabled());
    name->setText("Renamed");
    QVERIFY(row(1, 0).data(Qt::FontRole).value<QFont>().bold());
    QCOMPARE(mine->displayName(), QString("Mine"));

    // Started after the edit, which by itself leaves the chain unchanged; the one update comes
    // from the renamed chain, none from the detected one.
    QSignalSpy updated(ToolChainManager::instance(), &ToolChainManager::toolChainUpdated);
    m_page->apply();
    QCOMPARE(mine->displayName(), QString("Renamed"));
    QCOMPARE(updated.count(), 1);
    QVERIFY(!row(1, 0).data(Qt::FontRole).value<QFont>().bold());
    QCOMPARE(row(1, 0).data().toString(), QString("Renamed"));
}

// A clone equals its original: registered only once the original is gone.
void tst_ToolChainOptionsPage::removalsComeBeforeAdditions()
{
    auto mine = new TestLib::EditableToolChain("Mine");
    QVERIFY(ToolChainManager::registerToolChain(mine));
    openPage();
    // The clicks come in the order clone, remove. If apply() followed it, the clone would be
    // compared with the registered "Mine", refused as its equal, and lost along with the original.
    m_view->setCurrentIndex(row(1, 0));
    button("cloneButton")->click();
    m_view->setCurrentIndex(row(1, 0));
    button("removeButton")->click();
    QCOMPARE(m_view->model()->rowCount(branch(1)), 1);

    // No box is expected. The answerer is there so that an unwanted one is closed and recorded
    // instead of blocking the run.
    TestLib::DialogAnswerer answerer({"OK"});
    m_page->apply();
    QCOMPARE(answerer.titles, QStringList());
    QCOMPARE(ToolChainManager::toolChains().size(), 1);
    QCOMPARE(ToolChainManager::toolChains().first()->displayName(), QString("Clone of Mine"));
    QCOMPARE(m_view->model()->rowCount(branch(1)), 1);
    QCOMPARE(row(1, 0).data().toString(), QString("Clone of Mine"));
}

void tst_ToolChainOptionsPage::severalDuplicatesInOneBox()
{
    auto mine = new TestLib::EditableToolChain("Mine");
    QVERIFY(ToolChainManager::registerToolChain(mine));
    openPage();
    auto details = m_widget->findChild<Utils::DetailsWidget *>("toolChainDetails");
    for (int i = 0; i < 2; ++i) {
        // A clone becomes current, so the original is chosen again each time; otherwise the second
        // would be a clone of the clone.
        m_view->setCurrentIndex(row(1, 0));
        button("cloneButton")->click();
    }
    // Names the second clone, which is still current. The ampersand checks the escaping in the
    // message.
    TestLib::formField<QLineEdit>(details, "Name:")->setText("b&c");
    QCOMPARE(m_view->model()->rowCount(branch(1)), 3);

    TestLib::DialogAnswerer answerer({"OK"});
    m_page->apply();
    // Both clones equal the registered original, so both are refused and reported together, in row
    // order, with plural wording. The three rows shrink back to one.
    QCOMPARE(ToolChainManager::toolChains(), QList<ToolChain *>({mine}));
    QCOMPARE(answerer.titles, QStringList("Duplicate Compilers Detected"));
    QCOMPARE(answerer.texts, QStringList("The following compilers were already configured:<br>"
                                         "&nbsp;Clone of Mine,<br>&nbsp;b&amp;c<br>"
                                         "They were not configured again."));
    QCOMPARE(m_view->model()->rowCount(branch(1)), 1);
}

void tst_ToolChainOptionsPage::buttonsFollowTheCurrentChain_data()
{
    // The detection travels as int and is cast back in the test. canClone follows validity and
    // canRemove the detection: an invalid manual chain can still be removed.
    QTest::addColumn<int>("detection");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("canClone");
    QTest::addColumn<bool>("canRemove");

    QTest::newRow("manual") << int(ToolChain::ManualDetection) << true << true << true;
    QTest::newRow("detected-now") << int(ToolChain::AutoDetection) << true << true << false;
    // Read back as detected from the user's file: the user may remove it.
    QTest::newRow("detected-from-settings") << int(ToolChain::AutoDetectionFromSettings) << true
                                            << true << true;
    QTest::newRow("invalid-not-cloned") << int(ToolChain::ManualDetection) << false << false << true;
}

void tst_ToolChainOptionsPage::buttonsFollowTheCurrentChain()
{
    QFETCH(int, detection);
    QFETCH(bool, valid);
    QFETCH(bool, canClone);
    QFETCH(bool, canRemove);

    auto tc = new FlipToolChain("Chain");
    tc->setDetection(ToolChain::Detection(detection));
    tc->valid = valid;
    QVERIFY(ToolChainManager::registerToolChain(tc));
    openPage();
    // Both kinds of detected chain sit in branch 0, though they differ in whether they can be
    // removed.
    m_view->setCurrentIndex(row(detection == ToolChain::ManualDetection ? 1 : 0, 0));
    QCOMPARE(button("cloneButton")->isEnabled(), canClone);
    QCOMPARE(button("removeButton")->isEnabled(), canRemove);

    // The manager's news of a changed chain updates the buttons.
    tc->valid = !valid;
    // Changing the field sends nothing by itself. For "manual", valid has just gone from true to
    // false, so the clone button must switch off; for "invalid-not-cloned" it switches on.
    ToolChainManager::notifyAboutUpdate(tc);
    QCOMPARE(button("cloneButton")->isEnabled(), !valid);
}

QTEST_MAIN(tst_ToolChainOptionsPage)

#include "tst_toolchainoptionspage.moc"
