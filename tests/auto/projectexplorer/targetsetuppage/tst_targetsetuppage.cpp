/*
 * Builds target setup pages on a fake Debug/Release build factory and reads back their kit rows,
 * check boxes, labels and import area. The project path and the predicates are set first, and
 * initializePage() then creates the rows; makePage() wraps that order. rows() reduces a page to
 * kit names with a star for each checked one, which many tests compare before and after a change.
 * FakeImporter logs the calls that the page makes to it. The kit manager is started and stopped
 * around each test, and since rows can be deleted later than they are dropped, some tests send the
 * deferred deletions by hand.
 */
#include <testlib/fakebuildfactory.h>
#include <testlib/fakeproject.h>

#include <projectexplorer/buildimporter.h>
#include <projectexplorer/importwidget.h>
#include <projectexplorer/sessionmanager.h>
#include <projectexplorer/target.h>
#include <projectexplorer/targetsetuppage.h>
#include <projectexplorer/targetsetupwidget.h>

#include <utils/detailswidget.h>
#include <utils/fancylineedit.h>
#include <utils/pathchooser.h>

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace ProjectExplorer;
using namespace ProjectExplorer::Internal;

namespace {

// The project is called "app" in the page's header, and the offered build directories are this
// path with a suffix.
const char projectFile[] = "/src/app/app.vortane";

// The kit rows in their order on the page, with a mark for the checked ones.
QStringList rows(TargetSetupPage *page)
{
    QStringList result;
    for (TargetSetupWidget *w : page->findChildren<TargetSetupWidget *>()) {
        // A row that has given up its kit may still exist as a widget, so it is passed over.
        if (!w->kit())
            continue;
        result << w->kit()->displayName() + (w->isKitChecked() ? "*" : "");
    }
    // Sorted by name, so comparisons do not depend on where a row sits. liveRowAboveImportArea()
    // checks positions through the layout instead.
    result.sort();
    return result;
}

// Returns null when the kit has no row. With equal names the first row found is returned.
TargetSetupWidget *row(TargetSetupPage *page, const QString &kitName)
{
    for (TargetSetupWidget *w : page->findChildren<TargetSetupWidget *>()) {
        if (w->kit() && w->kit()->displayName() == kitName)
            return w;
    }
    return nullptr;
}

QCheckBox *allKitsBox(TargetSetupPage *page)
{
    for (QCheckBox *box : page->findChildren<QCheckBox *>()) {
        if (box->text() == "Select all kits")
            return box;
    }
    return nullptr;
}

// Matches the exact text among all check boxes of the row. The kit's own box is one of them, so
// passing the kit's name returns that one.
QCheckBox *setupBox(TargetSetupWidget *w, const QString &name)
{
    for (QCheckBox *box : w->findChildren<QCheckBox *>()) {
        if (box->text() == name)
            return box;
    }
    return nullptr;
}

// Records what the page asks of it; its builds are made by a function.
class FakeImporter : public BuildImporter
{
public:
    // The log tells the page's own scan, marked " quietly", from an import the user asked for.
    // Without a builds function nothing is found.
    QList<BuildInfo *> importBuilds(const Utils::FileName &directory, bool quiet) override
    {
        log << "import " + directory.toString() + (quiet ? " quietly" : "");
        return builds ? builds() : QList<BuildInfo *>();
    }
    QStringList candidateDirectories(const Utils::FileName &) override { return candidates; }
    // One entry per call, so a test can see which kits were kept and that no other was touched.
    void makeKitPermanent(Kit *k) override { log << "keep " + k->displayName(); }
    void forgetKit(Kit *k) override { log << "forget " + k->displayName(); }
    using BuildImporter::setIsUpdating;

    // Can be exchanged between imports: importedSetups() returns builds for the first one and
    // clears the function before the second.
    std::function<QList<BuildInfo *>()> builds;
    QStringList candidates;
    QStringList log;
};

// Compares just the start of the text, so a test need not repeat a whole sentence. Every result is
// a QLabel, which is why callers may cast it statically.
QWidget *labelWithText(QWidget *page, const QString &start)
{
    for (QLabel *label : page->findChildren<QLabel *>()) {
        if (label->text().startsWith(start))
            return label;
    }
    return nullptr;
}

} // namespace

// The target setup page with a Debug/Release factory, and its kit rows.
class tst_TargetSetupPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void initiallyChecked_data();
    void initiallyChecked();
    void selectAllKits();
    void followsKitManager();
    void applyToProject();
    void header();
    void uncheckingLastSetupUnchecksKit();
    void noSetupMeansNoCheckedKit();
    void issuesFollowBuildDirectory();
    void noRowsShowsHint();
    void selectAllFromNone();
    void noRowsBeforeInitialize();
    void headerEscapesName();
    void noteText();
    void completeFollowsSetups();
    void secondAdditionKeepsOneRow();
    void liveRowAboveImportArea();
    void importedSetups();
    void rowFollowsItsKit();
    void kitCheckBoxCollapsesAndExpands();
    void checkedFromOutsideIsSilent();
    void secondImportAfterReset();
    void noIssuesWithoutProject();
    void importAreaStartsAboveProject();

private:
    // An empty predicate, the default, means that no kit is preferred.
    std::unique_ptr<TargetSetupPage> makePage(const TargetSetupPage::KitPredicate &preferred = {});

    QTemporaryDir m_dir;
    // Kept for the whole run together with its factory, so what a test changes in the factory has
    // to be undone in init().
    std::unique_ptr<TestLib::TargetSetupEnvironment> m_environment;
};

void tst_TargetSetupPage::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    m_environment.reset(new TestLib::TargetSetupEnvironment(m_dir.path()));
}

void tst_TargetSetupPage::init()
{
    m_environment->startKitManager();
    m_environment->loadKits();
    // initiallyChecked() and noRowsShowsHint() fill this list. Left as it is, it would take rows
    // away from the tests after them.
    m_environment->factory.refusedKits.clear();
}

void tst_TargetSetupPage::cleanup()
{
    // Rows scheduled for deletion go before the kits do.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_environment->stopKitManager();
}

std::unique_ptr<TargetSetupPage> tst_TargetSetupPage::makePage(
        const TargetSetupPage::KitPredicate &preferred)
{
    std::unique_ptr<TargetSetupPage> page(new TargetSetupPage);
    page->setProjectFilePath(projectFile);
    page->setPreferredKitPredicate(preferred);
    // Creates the rows and decides which kit starts checked, so the path and the predicate have to
    // be set by then.
    page->initializePage();
    return page;
}

void tst_TargetSetupPage::initiallyChecked_data()
{
    QTest::addColumn<bool>("preferB");
    QTest::addColumn<QString>("defaultKit");
    QTest::addColumn<QStringList>("refused");
    QTest::addColumn<QStringList>("expected");

    // Each case takes away the reason for the one before. A preferred kit wins over the default
    // kit, the default kit wins over the order of rows, and when the default "C" is refused and
    // has no row, the first row "A" is checked.
    QTest::newRow("preferred") << true << "C" << QStringList()
                               << QStringList({"A", "B*", "C", "Desktop"});
    QTest::newRow("default-kit") << false << "C" << QStringList()
                                 << QStringList({"A", "B", "C*", "Desktop"});
    QTest::newRow("first-row") << false << "C" << QStringList("C")
                               << QStringList({"A*", "B", "Desktop"});
}

void tst_TargetSetupPage::initiallyChecked()
{
    QFETCH(bool, preferB);
    QFETCH(QString, defaultKit);
    QFETCH(QStringList, refused);
    QFETCH(QStringList, expected);

    TestLib::KitEnvironment::addKit("A");
    TestLib::KitEnvironment::addKit("B");
    // In the "preferred" case "C" is the default as well, so "B" can be checked just because of
    // the predicate.
    KitManager::setDefaultKit(TestLib::KitEnvironment::addKit(defaultKit));
    // Refusals have to be in place before the page asks the factory about each kit.
    m_environment->factory.refusedKits = refused;

    TargetSetupPage::KitPredicate preferred;
    if (preferB)
        preferred = [](const Kit *k) { return k->displayName() == "B"; };
    std::unique_ptr<TargetSetupPage> page = makePage(preferred);
    QCOMPARE(rows(page.get()), expected);
    QVERIFY(page->isComplete());
}

void tst_TargetSetupPage::selectAllKits()
{
    KitManager::setDefaultKit(TestLib::KitEnvironment::addKit("Other"));
    std::unique_ptr<TargetSetupPage> page = makePage();
    QCheckBox *box = allKitsBox(page.get());
    QVERIFY(box);
    QCOMPARE(rows(page.get()), QStringList({"Desktop", "Other*"}));
    // One of two kits is checked, so the box shows the state in between.
    QCOMPARE(box->checkState(), Qt::PartiallyChecked);

    // A click on the partly checked box selects all kits, and the next one selects none.
    box->click();
    QCOMPARE(rows(page.get()), QStringList({"Desktop*", "Other*"}));
    QCOMPARE(box->checkState(), Qt::Checked);
    box->click();
    QCOMPARE(rows(page.get()), QStringList({"Desktop", "Other"}));
    // Without a checked kit there is nothing to set up, so the page cannot be finished.
    QVERIFY(!page->isComplete());
}

void tst_TargetSetupPage::followsKitManager()
{
    std::unique_ptr<TargetSetupPage> page(new TargetSetupPage);
    page->setProjectFilePath(projectFile);
    // The predicate goes by the display name, so renaming a kit can take its row away or bring it
    // back.
    page->setRequiredKitPredicate([](const Kit *k) { return !k->displayName().startsWith('x'); });
    page->initializePage();
    QCOMPARE(rows(page.get()), QStringList("Desktop*"));

    Kit *k = TestLib::KitEnvironment::addKit("Live");
    // A kit that arrives later gets an unchecked row and does not disturb the selection.
    QCOMPARE(rows(page.get()), QStringList({"Desktop*", "Live"}));

    k->setUnexpandedDisplayName("xLive");
    // The row is deleted through a posted event, which is delivered here without an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(rows(page.get()), QStringList("Desktop*"));

    k->setUnexpandedDisplayName("Back");
    QCOMPARE(rows(page.get()), QStringList({"Back", "Desktop*"}));

    // Takes the one checked kit away. "Back" is not checked in its place, so the page becomes
    // incomplete.
    KitManager::deregisterKit(KitManager::defaultKit());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(rows(page.get()), QStringList("Back"));
    QVERIFY(!page->isComplete());
}

// The rows that gave up their kit keep the set-ups the project is made from.
void tst_TargetSetupPage::applyToProject()
{
    TestLib::KitEnvironment::addKit("Other");
    TestLib::KitEnvironment::addKit("Unused");
    std::unique_ptr<TargetSetupPage> page = makePage();
    row(page.get(), "Other")->setKitChecked(true);
    QCOMPARE(rows(page.get()), QStringList({"Desktop*", "Other*", "Unused"}));
    // Becomes null when the row is destroyed, which the last check of this test relies on.
    QPointer<TargetSetupWidget> unused = row(page.get(), "Unused");

    TestLib::FakeProject project("app", {}, projectFile);
    project.ownsTree = true;
    QVERIFY(page->applyToProject(&project));

    QStringList targets;
    for (Target *t : project.targets()) {
        QStringList configurations;
        for (BuildConfiguration *bc : t->buildConfigurations())
            configurations << bc->displayName();
        targets << t->kit()->displayName() + ": " + configurations.join(", ");
    }
    // Sorted, so the result does not depend on the order in which the targets were added.
    targets.sort();
    QCOMPARE(targets, QStringList({"Desktop: Debug, Release", "Other: Debug, Release"}));
    // The rows have handed their kits over, so rows() finds none. A second run has nothing to set
    // up and the page is incomplete.
    QCOMPARE(rows(page.get()), QStringList());
    QVERIFY(!page->isComplete());
    // The row that was not used is gone already, without any deferred deletion being sent here.
    QVERIFY(!unused);
}

void tst_TargetSetupPage::header()
{
    std::unique_ptr<TargetSetupPage> page = makePage();
    QLabel *header = nullptr;
    for (QLabel *label : page->findChildren<QLabel *>()) {
        if (label->text().startsWith("Vortane can use"))
            header = label;
    }
    QVERIFY(header);
    QCOMPARE(header->text(), QString("Vortane can use the following kits for project <b>app</b>:"));
    // The page itself is not shown, so isVisible() would be false in any case. isHidden() tells
    // whether the label was hidden on its own account.
    QVERIFY(!header->isHidden());
    page->setProjectFilePath(QString());
    QVERIFY(header->isHidden());
}

void tst_TargetSetupPage::uncheckingLastSetupUnchecksKit()
{
    std::unique_ptr<TargetSetupPage> page = makePage();
    TargetSetupWidget *w = row(page.get(), "Desktop");
    QVERIFY(w->isKitChecked());
    QCOMPARE(w->checkedBuildInfos().size(), 2);

    // With Release still checked the kit remains checked. When the last set-up goes, the kit goes
    // with it.
    setupBox(w, "Debug")->setChecked(false);
    QVERIFY(w->isKitChecked());
    setupBox(w, "Release")->setChecked(false);
    QVERIFY(!w->isKitChecked());
    QVERIFY(!w->findChild<Utils::DetailsWidget *>()->isChecked());
    QVERIFY(!page->isComplete());

    // Checking a set-up brings the kit back, with this set-up alone and not with both.
    setupBox(w, "Release")->setChecked(true);
    QVERIFY(w->isKitChecked());
    QCOMPARE(w->checkedBuildInfos().size(), 1);
    QCOMPARE(w->checkedBuildInfos().first()->displayName, QString("Release"));
    QVERIFY(page->isComplete());
}

void tst_TargetSetupPage::noSetupMeansNoCheckedKit()
{
    std::unique_ptr<TargetSetupPage> page = makePage();
    TargetSetupWidget *w = row(page.get(), "Desktop");
    setupBox(w, "Debug")->setChecked(false);
    setupBox(w, "Release")->setChecked(false);
    // A checked kit needs at least one checked set-up, so the request is turned down. The box has
    // to show that too, or it would differ from what isKitChecked() says.
    w->setKitChecked(true);
    QVERIFY(!w->isKitChecked());
    QVERIFY(!w->findChild<Utils::DetailsWidget *>()->isChecked());
}

// Issue texts are escaped into the label, and replaced when the directory changes.
void tst_TargetSetupPage::issuesFollowBuildDirectory()
{
    std::unique_ptr<TargetSetupPage> page = makePage();
    TargetSetupWidget *w = row(page.get(), "Desktop");
    auto choosers = w->findChildren<Utils::PathChooser *>();
    QCOMPARE(choosers.size(), 2);
    auto debugDir = choosers.first();
    // The fake factory appends "-debug" to the project path, which identifies the first chooser as
    // the one for Debug.
    QCOMPARE(debugDir->path(), QString("/src/app/app.vortane-debug"));

    debugDir->lineEdit()->setText("/tmp/bad");
    // An edit reaches the build information at once, so the project would be set up with the
    // directory shown.
    QCOMPARE(w->checkedBuildInfos().first()->buildDirectory.toString(), QString("/tmp/bad"));
    QLabel *issues = nullptr;
    for (QLabel *label : w->findChildren<QLabel *>()) {
        if (label->text().startsWith("<nobr>"))
            issues = label;
    }
    QVERIFY(issues);
    // The angle brackets in the message arrive as entities, so a directory or message cannot add
    // markup of its own. The two issues are separated by a line break.
    QCOMPARE(issues->text(), QString("<nobr><b>Error:</b> /tmp/bad &lt;is&gt; bad<br>"
                                     "<b>Warning:</b> Really."));
    QVERIFY(!issues->isHidden());

    debugDir->lineEdit()->setText("/tmp/good");
    // The old text is replaced and not added to; with no issue left the label disappears.
    QCOMPARE(issues->text(), QString());
    QVERIFY(issues->isHidden());
}

void tst_TargetSetupPage::noRowsShowsHint()
{
    std::unique_ptr<TargetSetupPage> page = makePage();
    QWidget *noKits = labelWithText(page.get(), "<span");
    QWidget *hint = labelWithText(page.get(), "Please add a kit");
    QVERIFY(noKits);
    QVERIFY(hint);
    QVERIFY(noKits->isHidden());
    QVERIFY(hint->isHidden());
    QVERIFY(!allKitsBox(page.get())->isHidden());
    // The owner can ask for the hint even while there are rows, and withdrawing the request hides
    // it again.
    page->setOptionsHintForced(true);
    QVERIFY(!hint->isHidden());
    page->setOptionsHintForced(false);
    QVERIFY(hint->isHidden());

    // Every kit refused: the page says so and offers the options.
    allKitsBox(page.get())->setChecked(true);
    // The factory refuses the one kit from here on. The new project path makes the page ask again
    // and drop its row.
    m_environment->factory.refusedKits = QStringList("Desktop");
    page->setProjectFilePath("/src/other/other.vortane");
    QCOMPARE(rows(page.get()), QStringList());
    QVERIFY(!noKits->isHidden());
    QVERIFY(!hint->isHidden());
    QVERIFY(allKitsBox(page.get())->isHidden());
    // The box was checked above. With no rows left, that state would claim a selection that does
    // not exist.
    QCOMPARE(allKitsBox(page.get())->checkState(), Qt::Unchecked);
    QVERIFY(!page->isComplete());
}

void tst_TargetSetupPage::selectAllFromNone()
{
    TestLib::KitEnvironment::addKit("Other");
    std::unique_ptr<TargetSetupPage> page = makePage();
    QCheckBox *box = allKitsBox(page.get());
    // The first click goes from partly checked to all, the second from all to none.
    box->click();
    box->click();
    QCOMPARE(rows(page.get()), QStringList({"Desktop", "Other"}));
    QCOMPARE(box->checkState(), Qt::Unchecked);
    // The box's own next state is partly checked; it stands for all.
    box->click();
    QCOMPARE(rows(page.get()), QStringList({"Desktop*", "Other*"}));
    QCOMPARE(allKitsBox(page.get())->checkState(), Qt::Checked);
}

// The owner configures the page first; rows come with initializePage().
void tst_TargetSetupPage::noRowsBeforeInitialize()
{
    TargetSetupPage page;
    page.setProjectFilePath(projectFile);
    // Changing the path twice shows that a path alone creates no rows, however often it is set.
    page.setProjectFilePath("/src/other/other.vortane");
    QVERIFY(page.findChildren<TargetSetupWidget *>().isEmpty());
    page.initializePage();
    QCOMPARE(rows(&page), QStringList("Desktop*"));
}

void tst_TargetSetupPage::headerEscapesName()
{
    TargetSetupPage page;
    page.setProjectFilePath("/src/a&b<i>.x.vortane");
    QVERIFY(labelWithText(&page, "Vortane can use"));
    // The name ends at the first dot, so ".x.vortane" is cut off. What is left, "a&b<i>", is
    // escaped before it is put between the bold tags.
    QCOMPARE(static_cast<QLabel *>(labelWithText(&page, "Vortane can use"))->text(),
             QString("Vortane can use the following kits for project <b>a&amp;b&lt;i&gt;</b>:"));
}

void tst_TargetSetupPage::noteText()
{
    TargetSetupPage page;
    page.setNoteText("Some note");
    QLabel *note = static_cast<QLabel *>(labelWithText(&page, "Some note"));
    QVERIFY(note);
    QVERIFY(!note->isHidden());
    page.setNoteText(QString());
    // An empty note hides the label, so that it takes no room on the page.
    QVERIFY(note->isHidden());
}

void tst_TargetSetupPage::completeFollowsSetups()
{
    std::unique_ptr<TargetSetupPage> page = makePage();
    // A wizard enables its buttons on this signal, so the state has to be announced whenever it
    // changes and not just be right when asked.
    QSignalSpy complete(page.get(), &QWizardPage::completeChanged);
    TargetSetupWidget *w = row(page.get(), "Desktop");
    setupBox(w, "Debug")->setChecked(false);
    setupBox(w, "Release")->setChecked(false);
    QVERIFY(!page->isComplete());
    QVERIFY(!complete.isEmpty());
    // Emptied, so that the later check can be met only by signals from checking the set-up again.
    complete.clear();
    setupBox(w, "Debug")->setChecked(true);
    QVERIFY(page->isComplete());
    QVERIFY(!complete.isEmpty());
}

void tst_TargetSetupPage::secondAdditionKeepsOneRow()
{
    std::unique_ptr<TargetSetupPage> page = makePage();
    Kit *desktop = KitManager::defaultKit();
    // Reports a kit that has a row already. The slot is called by name, so the argument type has
    // to be written exactly as the slot declares it.
    QVERIFY(QMetaObject::invokeMethod(page.get(), "handleKitAddition",
                                      Q_ARG(ProjectExplorer::Kit *, desktop)));
    // Counts the widgets themselves, because rows() would pass over one without a kit.
    QCOMPARE(page->findChildren<TargetSetupWidget *>().size(), 1);
    QCOMPARE(rows(page.get()), QStringList("Desktop*"));
}

// A kit added later goes below the rows and above the import area.
void tst_TargetSetupPage::liveRowAboveImportArea()
{
    std::unique_ptr<TargetSetupPage> page = makePage();
    // "AAA" sorts before "Desktop", so its place below that row shows that a late kit is appended
    // and not sorted in.
    TestLib::KitEnvironment::addKit("AAA");
    auto import = page->findChild<ImportWidget *>();
    QVERIFY(import);
    QVBoxLayout *layout = qobject_cast<QVBoxLayout *>(import->parentWidget()->layout());
    QVERIFY(layout);
    const int desktop = layout->indexOf(row(page.get(), "Desktop"));
    const int added = layout->indexOf(row(page.get(), "AAA"));
    QVERIFY(desktop >= 0);
    QCOMPARE(added, desktop + 1);
    QCOMPARE(layout->indexOf(import), added + 1);
    QCOMPARE(rows(page.get()), QStringList({"AAA", "Desktop*"}));
}

// Found builds replace the offered set-ups of their kit, which gets checked.
void tst_TargetSetupPage::importedSetups()
{
    Kit *other = TestLib::KitEnvironment::addKit("Other");
    auto importer = new FakeImporter;
    TestLib::FakeBuildFactory *factory = &m_environment->factory;
    // The function keeps the id and not the kit, so it does not depend on the kit object when it
    // is called later.
    const Core::Id otherId = other->id();
    importer->builds = [factory, otherId] {
        auto found = new TestLib::FakeBuildInfo(factory);
        found->displayName = "Found";
        found->kitId = otherId;
        found->buildDirectory = Utils::FileName::fromString("/build/found");
        auto stray = new TestLib::FakeBuildInfo(factory);
        // Matches no registered kit. The page has to ignore this build without losing the one
        // before it.
        stray->kitId = "No.Such.Kit";
        return QList<BuildInfo *>({found, stray});
    };
    importer->candidates = QStringList("/candidate");

    TargetSetupPage page;
    page.setProjectFilePath(projectFile);
    // Importing is offered only once there is an importer to do it.
    QVERIFY(page.findChild<ImportWidget *>()->isHidden());
    page.setBuildImporter(importer);
    QVERIFY(!page.findChild<ImportWidget *>()->isHidden());
    page.initializePage();
    // initializePage() goes through the candidate directories unasked and therefore quietly.
    QCOMPARE(importer->log, QStringList("import /candidate quietly"));

    TargetSetupWidget *w = row(&page, "Other");
    QVERIFY(w->isKitChecked());
    QCOMPARE(w->checkedBuildInfos().size(), 1);
    QCOMPARE(w->checkedBuildInfos().first()->displayName, QString("Found"));
    // What was found takes the place of the defaults. They are still offered, but unchecked.
    QVERIFY(!setupBox(w, "Debug")->isChecked());
    QVERIFY(!setupBox(w, "Release")->isChecked());
    QVERIFY(setupBox(w, "Found")->isChecked());
    // An existing build is where it is, so its directory cannot be edited, while that of the
    // offered Debug set-up can.
    QCOMPARE(w->findChildren<Utils::PathChooser *>().last()->isReadOnly(), true);
    QCOMPARE(w->findChildren<Utils::PathChooser *>().first()->isReadOnly(), false);
    // "Desktop" is the default kit, yet it stays unchecked because an import has already decided
    // the selection.
    QCOMPARE(rows(&page), QStringList({"Desktop", "Other*"}));

    // Kits the importer itself registers get no row.
    importer->setIsUpdating(true);
    TestLib::KitEnvironment::addKit("Temporary");
    importer->setIsUpdating(false);
    QCOMPARE(rows(&page), QStringList({"Desktop", "Other*"}));

    // The import area hands its directory to the importer.
    importer->log.clear();
    // The second import finds nothing; here it matters only that the importer is asked with the
    // right directory.
    importer->builds = nullptr;
    auto chooser = page.findChild<ImportWidget *>()->findChild<Utils::PathChooser *>();
    chooser->lineEdit()->setText("/elsewhere");
    for (QPushButton *b : page.findChild<ImportWidget *>()->findChildren<QPushButton *>()) {
        if (b->text() == "Import")
            b->click();
    }
    // No " quietly" this time, since the user pressed the button.
    QCOMPARE(importer->log, QStringList("import /elsewhere"));

    importer->log.clear();
    TestLib::FakeProject project("app", {}, projectFile);
    project.ownsTree = true;
    QVERIFY(page.applyToProject(&project));
    // Just the kit that the project uses is made permanent, and nothing is forgotten.
    QCOMPARE(importer->log, QStringList("keep Other"));
    QCOMPARE(project.targets().size(), 1);
}

void tst_TargetSetupPage::rowFollowsItsKit()
{
    Kit *other = TestLib::KitEnvironment::addKit("Other");
    std::unique_ptr<TargetSetupPage> page = makePage();
    TargetSetupWidget *w = row(page.get(), "Desktop");
    auto details = w->findChild<Utils::DetailsWidget *>();
    QCOMPARE(details->summaryText(), QString("Desktop"));
    QVERIFY(!details->toolTip().isEmpty());

    // Renaming some other kit must leave this row alone.
    other->setUnexpandedDisplayName("Renamed");
    QCOMPARE(details->summaryText(), QString("Desktop"));
    KitManager::defaultKit()->setUnexpandedDisplayName("My Desktop");
    QCOMPARE(details->summaryText(), QString("My Desktop"));
}

// The user's click on the kit's box: content enabled, panel opened only
// when a set-up has issues to show.
void tst_TargetSetupPage::kitCheckBoxCollapsesAndExpands()
{
    std::unique_ptr<TargetSetupPage> page = makePage();
    TargetSetupWidget *w = row(page.get(), "Desktop");
    auto details = w->findChild<Utils::DetailsWidget *>();
    // The kit's own box bears the kit's name, so the helper for set-ups finds it as well.
    QCheckBox *kitBox = setupBox(w, "Desktop");
    QVERIFY(kitBox);
    QVERIFY(kitBox->isChecked());
    QVERIFY(details->widget()->isEnabled());

    QSignalSpy toggled(w, &TargetSetupWidget::selectedToggled);
    // Opened by hand, so the click that follows has something to collapse.
    w->expandDetails();
    QCOMPARE(details->state(), Utils::DetailsWidget::Expanded);
    kitBox->click();
    QCOMPARE(details->state(), Utils::DetailsWidget::Collapsed);
    QVERIFY(!details->widget()->isEnabled());
    QCOMPARE(toggled.count(), 1);
    QVERIFY(!page->isComplete());

    kitBox->click();
    // Checking the kit again leaves the panel closed, because neither set-up has an issue.
    QCOMPARE(details->state(), Utils::DetailsWidget::Collapsed);
    QVERIFY(details->widget()->isEnabled());
    QCOMPARE(toggled.count(), 2);

    w->findChildren<Utils::PathChooser *>().first()->lineEdit()->setText("/tmp/bad");
    // The first click unchecks the kit, the second checks it again. This time the Debug directory
    // has an issue, so the panel opens to show it.
    kitBox->click();
    kitBox->click();
    QCOMPARE(details->state(), Utils::DetailsWidget::Expanded);
}

void tst_TargetSetupPage::checkedFromOutsideIsSilent()
{
    std::unique_ptr<TargetSetupPage> page = makePage();
    TargetSetupWidget *w = row(page.get(), "Desktop");
    auto details = w->findChild<Utils::DetailsWidget *>();
    w->expandDetails();
    QSignalSpy toggled(w, &TargetSetupWidget::selectedToggled);
    w->setKitChecked(false);
    QVERIFY(!details->isChecked());
    QVERIFY(!details->widget()->isEnabled());
    // Unlike a click by the user, the call does not fold the panel and sends no signal; the owner
    // knows what it has just set.
    QCOMPARE(details->state(), Utils::DetailsWidget::Expanded);
    w->setKitChecked(true);
    QVERIFY(details->widget()->isEnabled());
    QCOMPARE(toggled.count(), 0);
}

// Each fresh set of rows has its own first import.
void tst_TargetSetupPage::secondImportAfterReset()
{
    std::unique_ptr<TargetSetupPage> page = makePage();
    TargetSetupWidget *w = row(page.get(), "Desktop");
    // Each call makes a new object, since every row needs build information of its own.
    auto imported = [this] {
        auto info = new TestLib::FakeBuildInfo(&m_environment->factory);
        info->displayName = "Found";
        info->kitId = KitManager::defaultKit()->id();
        return info;
    };
    // The first import unchecks the offered Debug and Release, so the count falls from 2 to 1.
    w->addSetupRow(imported(), true);
    QCOMPARE(w->checkedBuildInfos().size(), 1);
    // Starts the rows over, with both defaults checked again.
    w->setProjectFilePath(projectFile);
    QCOMPARE(w->checkedBuildInfos().size(), 2);
    w->addSetupRow(imported(), true);
    // If the row still remembered its earlier import, the defaults would stay checked and the
    // count would be 3.
    QCOMPARE(w->checkedBuildInfos().size(), 1);
    QCOMPARE(w->checkedBuildInfos().first()->displayName, QString("Found"));
}

void tst_TargetSetupPage::noIssuesWithoutProject()
{
    std::unique_ptr<TargetSetupPage> page = makePage();
    TargetSetupWidget *w = row(page.get(), "Desktop");
    w->setProjectFilePath(QString());
    // This directory gives an error in issuesFollowBuildDirectory(). Without a project there is
    // nothing to check it against, so no label may mention it.
    w->findChildren<Utils::PathChooser *>().first()->lineEdit()->setText("/tmp/bad");
    for (QLabel *label : w->findChildren<QLabel *>())
        QVERIFY2(!label->text().contains("bad"), qPrintable(label->text()));
}

void tst_TargetSetupPage::importAreaStartsAboveProject()
{
    std::unique_ptr<TargetSetupPage> page = makePage();
    auto import = page->findChild<ImportWidget *>();
    auto chooser = import->findChild<Utils::PathChooser *>();
    // The project's directory is "/src/app". The area starts one level higher, where builds beside
    // the source directory can be found.
    QCOMPARE(chooser->lineEdit()->text(), QString("/src"));

    QSignalSpy requested(import, &ImportWidget::importFrom);
    chooser->lineEdit()->setText("/src/build");
    QPushButton *importButton = nullptr;
    for (QPushButton *b : import->findChildren<QPushButton *>()) {
        if (b->text() == "Import")
            importButton = b;
    }
    QVERIFY(importButton);
    importButton->click();
    QCOMPARE(requested.count(), 1);
    // The signal carries the directory as a FileName, which the spy stores in a QVariant.
    QCOMPARE(requested.first().first().value<Utils::FileName>().toString(), QString("/src/build"));
    // Back at the start for the next import.
    QCOMPARE(chooser->lineEdit()->text(), QString("/src"));
}

QTEST_MAIN(tst_TargetSetupPage)

#include "tst_targetsetuppage.moc"
