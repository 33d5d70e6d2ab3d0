/*
 * Opens a BuildEnvironmentWidget on a fake BuildConfiguration and checks that the two agree:
 * opening shows the stored state without altering it, the check box and the model write through to
 * the configuration, and changes made elsewhere come back by way of the target. Each data row gets
 * its own target fixture from init(), adds configurations to it with add() and reaches the inner
 * controls through Editor. Whether PATH belongs to the model's base environment tells the system
 * environment from the clean one, so initTestCase() insists that PATH is set.
 */
#include <projectexplorer/buildconfiguration.h>
#include <projectexplorer/buildenvironmentwidget.h>
#include <projectexplorer/environmentkitinformation.h>
#include <projectexplorer/environmentwidget.h>
#include <projectexplorer/target.h>

#include <testlib/buildfixture.h>

#include <utils/detailswidget.h>
#include <utils/environmentmodel.h>

#include <QCheckBox>
#include <QLayout>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <memory>

using namespace ProjectExplorer;

class tst_BuildEnvironmentWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensFromConfiguration_data();
    void opensFromConfiguration();
    void checkBoxSwitchesBase();
    void editsReachConfiguration();
    void kitChangeRefreshesEditor();
    void followsTargetNotConfiguration_data();
    void followsTargetNotConfiguration();

private:
    BuildConfiguration *add(const QString &name);

    QTemporaryDir m_dir;
    // Replaced in init() and dropped in cleanup(), so a row starts with a target that has none of
    // the earlier row's configurations.
    std::unique_ptr<TestLib::TargetFixture> m_fixture;
};

// The parts of the editor the user sees.
struct Editor
{
    // Looks the controls up once; the pointers are borrowed and hold only while the widget lives.
    // The widget must contain a tree view, because its model is read right here. A check box with
    // another text leaves box null, and a view on another kind of model, such as a proxy, leaves
    // model null.
    explicit Editor(BuildEnvironmentWidget &widget)
    {
        for (QCheckBox *candidate : widget.findChildren<QCheckBox *>()) {
            if (candidate->text() == "Clear system environment")
                box = candidate;
        }
        model = qobject_cast<Utils::EnvironmentModel *>(widget.findChild<QTreeView *>()->model());
        details = widget.findChild<Utils::DetailsWidget *>();
    }

    QCheckBox *box = nullptr;
    Utils::EnvironmentModel *model = nullptr;
    Utils::DetailsWidget *details = nullptr;
};

void tst_BuildEnvironmentWidget::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    QVERIFY(Utils::Environment::systemEnvironment().hasKey("PATH"));
}

void tst_BuildEnvironmentWidget::init()
{
    m_fixture = std::make_unique<TestLib::TargetFixture>(m_dir.path());
}

void tst_BuildEnvironmentWidget::cleanup()
{
    // Runs after the test function has returned, so the widget, a local there, is gone before the
    // configuration it shows.
    m_fixture.reset();
}

// The first configuration added becomes the target's active one. Tests that depend on this compare
// activeBuildConfiguration() first.
BuildConfiguration *tst_BuildEnvironmentWidget::add(const QString &name)
{
    auto bc = new TestLib::FakeBuildConfiguration(m_fixture->target, Core::Id("Test.BC"));
    bc->setDefaultDisplayName(name);
    m_fixture->target->addBuildConfiguration(bc);
    return bc;
}

void tst_BuildEnvironmentWidget::opensFromConfiguration_data()
{
    QTest::addColumn<bool>("useSystem");
    QTest::addColumn<QString>("baseText");
    QTest::newRow("clean") << false << "Clean Environment";
    QTest::newRow("system") << true << "System Environment";
}

void tst_BuildEnvironmentWidget::opensFromConfiguration()
{
    QFETCH(bool, useSystem);
    QFETCH(QString, baseText);
    BuildConfiguration *bc = add("Debug");
    bc->setUseSystemEnvironment(useSystem);
    // An item with unset set removes a variable, so the list covers both a set and a removed one.
    Utils::EnvironmentItem gone("GONE");
    gone.unset = true;
    const QList<Utils::EnvironmentItem> changes{Utils::EnvironmentItem("FOO", "bar"), gone};
    bc->setUserEnvironmentChanges(changes);
    // Attached after the setters above, so that it counts only what opening the widget causes.
    QSignalSpy changed(bc, &BuildConfiguration::environmentChanged);

    BuildEnvironmentWidget widget(bc);
    Editor editor(widget);
    QVERIFY(editor.box && editor.model && editor.details);
    // The box says "Clear", so it is the inverse of the setting: the "clean" row has useSystem
    // false and expects it checked.
    QCOMPARE(editor.box->isChecked(), !useSystem);
    QVERIFY(editor.details->summaryText().startsWith("Use <b>" + baseText + "</b>"));
    QCOMPARE(editor.model->isInBaseEnvironment("PATH"), useSystem);
    QCOMPARE(editor.model->userChanges(), changes);
    // Opening it changes nothing in the configuration.
    QCOMPARE(bc->useSystemEnvironment(), useSystem);
    QCOMPARE(bc->userEnvironmentChanges(), changes);
    QCOMPARE(changed.size(), 0);
    QCOMPARE(widget.displayName(), QString("Build Environment"));
    // The panel lays the section out edge to edge.
    QVERIFY(widget.layout()->indexOf(widget.findChild<EnvironmentWidget *>()) >= 0);
    QCOMPARE(widget.layout()->contentsMargins(), QMargins());
}

void tst_BuildEnvironmentWidget::checkBoxSwitchesBase()
{
    BuildConfiguration *bc = add("Debug");
    BuildEnvironmentWidget widget(bc);
    Editor editor(widget);
    QSignalSpy changed(bc, &BuildConfiguration::environmentChanged);

    // Relies on a new configuration starting with the system environment on, so that the first
    // click turns it off and the second turns it on again.
    editor.box->click();
    QVERIFY(!bc->useSystemEnvironment());
    // The spy is never cleared: one signal per click gives 1 here and 2 after the second click.
    QCOMPARE(changed.size(), 1);
    QVERIFY(!editor.model->isInBaseEnvironment("PATH"));
    QVERIFY(editor.details->summaryText().startsWith("Use <b>Clean Environment</b>"));

    editor.box->click();
    QVERIFY(bc->useSystemEnvironment());
    QCOMPARE(changed.size(), 2);
    QVERIFY(editor.model->isInBaseEnvironment("PATH"));
    QVERIFY(editor.details->summaryText().startsWith("Use <b>System Environment</b>"));
}

void tst_BuildEnvironmentWidget::editsReachConfiguration()
{
    BuildConfiguration *bc = add("Debug");
    BuildEnvironmentWidget widget(bc);
    Editor editor(widget);
    QSignalSpy changed(bc, &BuildConfiguration::environmentChanged);

    editor.model->addVariable(Utils::EnvironmentItem("FOO", "bar"));
    const QList<Utils::EnvironmentItem> expected{Utils::EnvironmentItem("FOO", "bar")};
    // One edit is followed through three forms: the list of changes, the environment computed from
    // it, and the "FOO=bar" string in the saved map.
    QCOMPARE(bc->userEnvironmentChanges(), expected);
    QCOMPARE(bc->environment().value("FOO"), QString("bar"));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(bc->toMap().value("ProjectExplorer.BuildConfiguration.UserEnvironmentChanges")
                 .toStringList(),
             QStringList{"FOO=bar"});
}

void tst_BuildEnvironmentWidget::kitChangeRefreshesEditor()
{
    BuildConfiguration *bc = add("Debug");
    // Only the active configuration hears of target changes, so the refresh below depends on this.
    QCOMPARE(m_fixture->target->activeBuildConfiguration(), bc);
    BuildEnvironmentWidget widget(bc);
    Editor editor(widget);

    EnvironmentKitInformation::setEnvironmentChanges(
        m_fixture->kit, {Utils::EnvironmentItem("KITVAR", "1")});
    // What the target does when the kit manager reports its kit updated; the
    // fixture's kit is not always registered.
    emit m_fixture->target->kitChanged();
    // A variable from the kit counts as part of the base, not as a change by the user.
    QVERIFY(editor.model->isInBaseEnvironment("KITVAR"));
}

void tst_BuildEnvironmentWidget::followsTargetNotConfiguration_data()
{
    QTest::addColumn<bool>("active");
    QTest::newRow("active") << true;
    QTest::newRow("other") << false;
}

// The target reports environment changes of its active configuration only.
void tst_BuildEnvironmentWidget::followsTargetNotConfiguration()
{
    QFETCH(bool, active);
    BuildConfiguration *first = add("Debug");
    BuildConfiguration *second = add("Release");
    QCOMPARE(m_fixture->target->activeBuildConfiguration(), first);
    BuildConfiguration *bc = active ? first : second;
    BuildEnvironmentWidget widget(bc);
    Editor editor(widget);

    // Set past the widget, so news of it can reach the editor only through the target. With
    // "active" PATH leaves the base at once; with "other" the editor goes on showing it.
    bc->setUseSystemEnvironment(false);
    QCOMPARE(editor.model->isInBaseEnvironment("PATH"), !active);

    // Its own check box fetches the base environment again in any case.
    editor.box->click();
    // The setter above does not move the box, which still stands unchecked from opening. The click
    // therefore checks it and asks for the clean environment in both rows.
    QVERIFY(!bc->useSystemEnvironment());
    QVERIFY(!editor.model->isInBaseEnvironment("PATH"));
}

QTEST_MAIN(tst_BuildEnvironmentWidget)

#include "tst_buildenvironmentwidget.moc"
