#include <testlib/fakebuildfactory.h>
#include <testlib/fakeproject.h>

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
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace ProjectExplorer;
using namespace ProjectExplorer::Internal;

namespace {

const char projectFile[] = "/src/app/app.vortane";

// The kit rows in their order on the page, with a mark for the checked ones.
QStringList rows(TargetSetupPage *page)
{
    QStringList result;
    for (TargetSetupWidget *w : page->findChildren<TargetSetupWidget *>()) {
        if (!w->kit())
            continue;
        result << w->kit()->displayName() + (w->isKitChecked() ? "*" : "");
    }
    result.sort();
    return result;
}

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

QCheckBox *setupBox(TargetSetupWidget *w, const QString &name)
{
    for (QCheckBox *box : w->findChildren<QCheckBox *>()) {
        if (box->text() == name)
            return box;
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

private:
    std::unique_ptr<TargetSetupPage> makePage(const TargetSetupPage::KitPredicate &preferred = {});

    QTemporaryDir m_dir;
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
    page->initializePage();
    return page;
}

void tst_TargetSetupPage::initiallyChecked_data()
{
    QTest::addColumn<bool>("preferB");
    QTest::addColumn<QString>("defaultKit");
    QTest::addColumn<QStringList>("refused");
    QTest::addColumn<QStringList>("expected");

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
    KitManager::setDefaultKit(TestLib::KitEnvironment::addKit(defaultKit));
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
    QCOMPARE(box->checkState(), Qt::PartiallyChecked);

    box->click();
    QCOMPARE(rows(page.get()), QStringList({"Desktop*", "Other*"}));
    QCOMPARE(box->checkState(), Qt::Checked);
    box->click();
    QCOMPARE(rows(page.get()), QStringList({"Desktop", "Other"}));
    QVERIFY(!page->isComplete());
}

void tst_TargetSetupPage::followsKitManager()
{
    std::unique_ptr<TargetSetupPage> page(new TargetSetupPage);
    page->setProjectFilePath(projectFile);
    page->setRequiredKitPredicate([](const Kit *k) { return !k->displayName().startsWith('x'); });
    page->initializePage();
    QCOMPARE(rows(page.get()), QStringList("Desktop*"));

    Kit *k = TestLib::KitEnvironment::addKit("Live");
    QCOMPARE(rows(page.get()), QStringList({"Desktop*", "Live"}));

    k->setUnexpandedDisplayName("xLive");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(rows(page.get()), QStringList("Desktop*"));

    k->setUnexpandedDisplayName("Back");
    QCOMPARE(rows(page.get()), QStringList({"Back", "Desktop*"}));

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
    targets.sort();
    QCOMPARE(targets, QStringList({"Desktop: Debug, Release", "Other: Debug, Release"}));
    QCOMPARE(rows(page.get()), QStringList());
    QVERIFY(!page->isComplete());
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

    setupBox(w, "Debug")->setChecked(false);
    QVERIFY(w->isKitChecked());
    setupBox(w, "Release")->setChecked(false);
    QVERIFY(!w->isKitChecked());
    QVERIFY(!w->findChild<Utils::DetailsWidget *>()->isChecked());
    QVERIFY(!page->isComplete());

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
    QCOMPARE(debugDir->path(), QString("/src/app/app.vortane-debug"));

    debugDir->lineEdit()->setText("/tmp/bad");
    QCOMPARE(w->checkedBuildInfos().first()->buildDirectory.toString(), QString("/tmp/bad"));
    QLabel *issues = nullptr;
    for (QLabel *label : w->findChildren<QLabel *>()) {
        if (label->text().startsWith("<nobr>"))
            issues = label;
    }
    QVERIFY(issues);
    QCOMPARE(issues->text(), QString("<nobr><b>Error:</b> /tmp/bad &lt;is&gt; bad<br>"
                                     "<b>Warning:</b> Really."));
    QVERIFY(!issues->isHidden());

    debugDir->lineEdit()->setText("/tmp/good");
    QCOMPARE(issues->text(), QString());
    QVERIFY(issues->isHidden());
}

QTEST_MAIN(tst_TargetSetupPage)

#include "tst_targetsetuppage.moc"
