/*
 * Drives the build steps editor of a build configuration through its own buttons and menu, then
 * compares the step list behind it with the rows on screen. init() gives each test a fresh target
 * and configuration, and cleanup() drops them again. Tests usually fill a list with PageStep
 * objects, make a page on it, then change the list or click a row's tools. Step ids double as
 * summaries, so the order of ids in the list and the order of texts in the rows can be compared
 * directly. The factories registered for the add menu go into the shared plugin manager, so the
 * tests that add them also take them out.
 */
#include <projectexplorer/buildconfiguration.h>
#include <projectexplorer/buildmanager.h>
#include <projectexplorer/buildstep.h>
#include <projectexplorer/buildsteplist.h>
#include <projectexplorer/buildstepspage.h>
#include <projectexplorer/projectexplorerconstants.h>
#include <projectexplorer/target.h>

#include <testlib/buildfixture.h>
#include <testlib/modalbox.h>

#include <extensionsystem/pluginmanager.h>
#include <utils/detailswidget.h>
#include <utils/theme.h>

#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace ProjectExplorer;
using ProjectExplorer::Internal::BuildStepListWidget;
using ProjectExplorer::Internal::BuildStepsPage;
using ProjectExplorer::Internal::ToolWidget;

namespace {

// Stands in for a step's settings widget, with texts a test can change while the page is open. The
// flag passed as shows is what showWidget() returns, which decides whether a row can be opened at
// all.
class SummaryWidget : public BuildStepConfigWidget
{
public:
    explicit SummaryWidget(const QString &summary, bool shows = true)
        : m_summary(summary), m_shows(shows)
    {}
    QString summaryText() const override { return m_summary; }
    QString additionalSummaryText() const override { return m_additional; }
    QString displayName() const override { return m_summary; }
    bool showWidget() const override { return m_shows; }

    void setSummary(const QString &summary)
    {
        m_summary = summary;
        // The signal carries no text, so a listener has to call summaryText() again; the member
        // must therefore be stored before the emit. The additional summary below follows the same
        // order.
        emit updateSummary();
    }
    void setAdditionalSummary(const QString &summary)
    {
        m_additional = summary;
        emit updateAdditionalSummary();
    }

private:
    QString m_summary;
    QString m_additional;
    bool m_shows;
};

// A step whose widget shows its id as the summary.
class PageStep : public BuildStep
{
public:
    PageStep(BuildStepList *bsl, Core::Id id, bool immutable = false)
        : BuildStep(bsl, id), m_immutable(immutable)
    {}
    bool init() override { return true; }
    void run(QFutureInterface<bool> &fi) override { fi.reportResult(true); }
    BuildStepConfigWidget *createConfigWidget() override
    {
        // The id picks the variant: "Bare.A" gets a widget whose showWidget() is false, "Extra"
        // gets the additional text "of Extra", and "A" gets neither. The additional text is set
        // before the widget is returned, so its signal fires before a caller can connect and the
        // text has to be read from the widget as well.
        auto widget = new SummaryWidget(id().toString(), !id().toString().startsWith("Bare"));
        if (id().toString().startsWith("Extra"))
            widget->setAdditionalSummary("of " + id().toString());
        return widget;
    }
    bool immutable() const override { return m_immutable; }

private:
    bool m_immutable;
};

// Offers one id and creates nothing.
class EmptyStepFactory : public TestLib::FakeBuildStepFactory
{
public:
    EmptyStepFactory() : FakeBuildStepFactory({Core::Id("Nothing")}) {}
    // The null result stands for a factory that offers an id and then fails to make the step.
    BuildStep *create(BuildStepList *, Core::Id) override { return nullptr; }
};

// Offers its ids under their names; its steps' ids carry its mark.
class MarkingStepFactory : public TestLib::FakeBuildStepFactory
{
public:
    MarkingStepFactory(const QList<Core::Id> &ids, const QString &suffix)
        : FakeBuildStepFactory(ids), m_suffix(suffix)
    {}
    BuildStep *create(BuildStepList *parent, Core::Id id) override
    {
        // The suffix ends up in the step's id, so the list itself shows which factory made a step:
        // "Zeta" from the factory marked ".later" becomes "Zeta.later".
        return new PageStep(parent, Core::Id::fromString(id.toString() + m_suffix));
    }

private:
    QString m_suffix;
};

struct ButtonState
{
    bool upEnabled, downEnabled, removeEnabled, upVisible;
};

} // namespace

// QtTest runs the private slots in the order declared, with init() and cleanup() around each test
// and buttonStates_data() feeding buttonStates(). The helpers sit in the plain private section so
// that they are not taken for tests.
class tst_BuildStepsPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void emptyListTexts();
    void buttonStates_data();
    void buttonStates();
    void followsListChanges();
    void disableKeepsButtonShown();
    void toolButtonsHaveImages();
    void removingQueuedStepFails();
    void addMenuSortsAndDeduplicates();
    void boxFollowsRows();
    void summariesFollowWidgets();
    void widgetlessStepsOnlySummarise();
    void previousListIsLeft();
    void factoryCreatingNothing();

private:
    // Looks the list up in the current configuration, so the pointer it returns must not be kept
    // past the test that asked for it.
    BuildStepList *list(const char *id) const { return m_bc->stepList(id); }
    PageStep *append(BuildStepList *bsl, const char *id, bool immutable = false);
    static QStringList summaries(const BuildStepListWidget *widget);

    QTemporaryDir m_dir;
    // Owns the target of the running test and is replaced by init(), so steps and renamed lists do
    // not carry over to the next test.
    std::unique_ptr<TestLib::TargetFixture> m_fixture;
    // Not deleted here: init() hands it to the fixture's target and overwrites the pointer before
    // the next test.
    BuildConfiguration *m_bc = nullptr;
};

void tst_BuildStepsPage::initTestCase()
{
    // Sends QStandardPaths to separate test locations, so a run does not touch the user's own
    // settings.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    // The program always has a theme; its tool buttons ask it for images.
    Utils::setGlobalTheme(new Utils::Theme("test"));
    // Resources linked in from a static library are not registered by themselves. Without these
    // two calls the icons could come out empty, which toolButtonsHaveImages() would report.
    Q_INIT_RESOURCE(core);
    Q_INIT_RESOURCE(projectexplorer);
}

void tst_BuildStepsPage::init()
{
    m_fixture = std::make_unique<TestLib::TargetFixture>(m_dir.path());
    m_bc = new TestLib::FakeBuildConfiguration(m_fixture->target, Core::Id("Test.BC"));
    m_fixture->target->addBuildConfiguration(m_bc);
}

// Runs after the test function has returned, so the pages, being locals there, are gone before the
// target and the lists they show.
void tst_BuildStepsPage::cleanup()
{
    m_fixture.reset();
}

PageStep *tst_BuildStepsPage::append(BuildStepList *bsl, const char *id, bool immutable)
{
    auto step = new PageStep(bsl, Core::Id(id), immutable);
    // Inserting at count() puts the step last, so the order of append() calls is the order of the
    // rows. With a page already open this also exercises its handling of an inserted step.
    bsl->insertStep(bsl->count(), step);
    return step;
}

// Reads the text from the settings widget inside each panel, not from the panel's own header, so
// it shows which step's widget sits in which row. A panel without such a widget gives an empty
// string, which keeps the positions in the result aligned with the rows.
QStringList tst_BuildStepsPage::summaries(const BuildStepListWidget *widget)
{
    QStringList result;
    for (Utils::DetailsWidget *details : widget->detailsWidgets()) {
        auto config = qobject_cast<BuildStepConfigWidget *>(
                    details->findChild<BuildStepConfigWidget *>());
        result << (config ? config->summaryText() : QString());
    }
    return result;
}

void tst_BuildStepsPage::emptyListTexts()
{
    BuildStepsPage page(m_bc, Constants::BUILDSTEPS_CLEAN);
    QCOMPARE(page.displayName(), QString("Clean Steps"));
    BuildStepListWidget *widget = page.listWidget();
    QCOMPARE(widget->displayName(), QString("Clean Steps"));
    QCOMPARE(widget->noStepsLabel()->text(), QString("No Clean Steps"));
    // The page is never shown, so isVisible() would be false for every child. isVisibleTo() asks
    // whether the label would appear if the page did.
    QVERIFY(widget->noStepsLabel()->isVisibleTo(&page));
    QCOMPARE(widget->addButton()->text(), QString("Add Clean Step"));

    append(list(Constants::BUILDSTEPS_CLEAN), "Step.A");
    QVERIFY(!widget->noStepsLabel()->isVisibleTo(&page));
    // A step inserted while the page is open starts expanded; followsListChanges() covers steps
    // that were there before, which start collapsed.
    QCOMPARE(widget->detailsWidgets().first()->state(), Utils::DetailsWidget::Expanded);

    // Another list: its name replaces the old one's everywhere.
    widget->attachStepList(list(Constants::BUILDSTEPS_BUILD));
    QCOMPARE(widget->noStepsLabel()->text(), QString("No Build Steps"));
    QCOMPARE(widget->addButton()->text(), QString("Add Build Step"));
    QVERIFY(widget->detailsWidgets().isEmpty());
    // A list name from a user file is shown as written, markup and all.
    list(Constants::BUILDSTEPS_CLEAN)->setDisplayName("<b>Odd</b>");
    // The list was renamed while the other one was attached, so the new name has to be picked up
    // on attaching.
    widget->attachStepList(list(Constants::BUILDSTEPS_CLEAN));
    // Comparing text() alone proves little, since a label returns its markup unchanged even when
    // it renders it. A plain-text label with the same font gives the reference size: if the page's
    // label treated the tags as bold, its size hint would differ from this one.
    QLabel written("No <b>Odd</b> Steps");
    written.setFont(widget->noStepsLabel()->font());
    written.setTextFormat(Qt::PlainText);
    QCOMPARE(widget->noStepsLabel()->text(), written.text());
    QCOMPARE(widget->noStepsLabel()->sizeHint(), written.sizeHint());
}

void tst_BuildStepsPage::buttonStates_data()
{
    QTest::addColumn<QList<bool>>("immutables");
    QTest::addColumn<QString>("expected"); // per row: up, down, remove enabled; up/down visible

    QTest::newRow("single") << QList<bool>{false} << "--R-";
    QTest::newRow("three-mutable") << QList<bool>{false, false, false} << "-DRV UDRV U-RV";
    // Two neighbours cannot swap when both are immutable, but one mutable step among them is
    // enough. Here rows 0 and 1 are locked against each other, so row 0 has no move and row 1 has
    // just down, while row 2 may go up past row 1. Immutable steps also lose the remove button.
    QTest::newRow("immutable-pair") << QList<bool>{true, true, false} << "---V -D-V U-RV";
    // The immutable step can still move up, because its neighbour is mutable.
    QTest::newRow("mutable-beside-immutable") << QList<bool>{false, true} << "-DRV U--V";
}

void tst_BuildStepsPage::buttonStates()
{
    QFETCH(QList<bool>, immutables);
    QFETCH(QString, expected);
    BuildStepList *bsl = list(Constants::BUILDSTEPS_BUILD);
    for (bool immutable : immutables)
        append(bsl, "Step", immutable);

    BuildStepsPage page(m_bc, Constants::BUILDSTEPS_BUILD);
    QStringList states;
    // Builds one group of four characters for a row, in the fixed order up, down, remove, visible,
    // with '-' for no. The middle of three mutable steps gives "UDRV".
    for (ToolWidget *tool : page.listWidget()->toolWidgets()) {
        QString state;
        state += tool->upButton()->isEnabled() ? 'U' : '-';
        state += tool->downButton()->isEnabled() ? 'D' : '-';
        state += tool->removeButton()->isEnabled() ? 'R' : '-';
        state += tool->upButton()->isVisibleTo(tool) ? 'V' : '-';
        // The 'V' is read from the up button alone, so the down button must agree with it for the
        // letter to speak for both.
        QCOMPARE(tool->downButton()->isVisibleTo(tool), tool->upButton()->isVisibleTo(tool));
        QVERIFY(tool->disableButton()->isVisibleTo(tool));
        states << state;
    }
    QCOMPARE(states.join(' '), expected);
}

void tst_BuildStepsPage::followsListChanges()
{
    BuildStepList *bsl = list(Constants::BUILDSTEPS_BUILD);
    append(bsl, "A");
    append(bsl, "B");
    append(bsl, "C");
    BuildStepsPage page(m_bc, Constants::BUILDSTEPS_BUILD);
    BuildStepListWidget *widget = page.listWidget();
    QCOMPARE(widget->detailsWidgets().first()->state(), Utils::DetailsWidget::Collapsed);

    // The down button of the first row, then the up button of the last.
    widget->toolWidgets().at(0)->downButton()->click();
    QCOMPARE(TestLib::stepIds(bsl), QStringList({"B", "A", "C"}));
    QCOMPARE(summaries(widget), QStringList({"B", "A", "C"}));
    // The rows are B, A, C by now, so moving the last one up swaps C with A. The tool widgets are
    // fetched again for each click because their positions change with the list.
    widget->toolWidgets().at(2)->upButton()->click();
    QCOMPARE(summaries(widget), QStringList({"B", "C", "A"}));

    // Row 1 is C at this point. Checking both the ids and the summaries catches a removal that
    // reaches the list but not the matching row, or the other way round.
    widget->toolWidgets().at(1)->removeButton()->click();
    QCOMPARE(TestLib::stepIds(bsl), QStringList({"B", "A"}));
    QCOMPARE(summaries(widget), QStringList({"B", "A"}));
    // After the removal the mappers point at the new positions.
    widget->toolWidgets().at(1)->removeButton()->click();
    QCOMPARE(TestLib::stepIds(bsl), QStringList({"B"}));
    // With a single step left there is nowhere to move, so the arrows are hidden and not merely
    // disabled.
    QVERIFY(!widget->toolWidgets().at(0)->upButton()->isVisibleTo(widget));
}

void tst_BuildStepsPage::disableKeepsButtonShown()
{
    PageStep *step = append(list(Constants::BUILDSTEPS_BUILD), "A");
    BuildStepsPage page(m_bc, Constants::BUILDSTEPS_BUILD);
    ToolWidget *tool = page.listWidget()->toolWidgets().first();
    // The button is checked when the step is disabled, the inverse of enabled(). The test goes
    // from button to step here and from step to button with setEnabled(true) below.
    tool->disableButton()->click();
    QVERIFY(!step->enabled());
    QVERIFY(tool->disableButton()->isChecked());
    step->setEnabled(true);
    QVERIFY(!tool->disableButton()->isChecked());

    // A step already disabled when the page is made.
    step->setEnabled(false);
    BuildStepsPage later(m_bc, Constants::BUILDSTEPS_BUILD);
    QVERIFY(later.listWidget()->toolWidgets().first()->disableButton()->isChecked());
}

void tst_BuildStepsPage::toolButtonsHaveImages()
{
    append(list(Constants::BUILDSTEPS_BUILD), "A");
    BuildStepsPage page(m_bc, Constants::BUILDSTEPS_BUILD);
    ToolWidget *tool = page.listWidget()->toolWidgets().first();
    for (QToolButton *button : {tool->disableButton(), tool->upButton(), tool->downButton(),
                                tool->removeButton()}) {
        // A missing image file still yields an icon object, so the pixmap is what has to be
        // tested. The tool tip in the message tells which of the four buttons failed.
        QVERIFY2(!button->icon().pixmap(16).isNull(), qPrintable(button->toolTip()));
        QCOMPARE(button->size(), QSize(20, 26));
    }
    QCOMPARE(tool->removeButton()->toolTip(), QString("Remove Item"));
    QCOMPARE(tool->disableButton()->toolTip(), QString("Disable"));
    QCOMPARE(tool->upButton()->toolTip(), QString("Move Up"));
    QCOMPARE(tool->downButton()->toolTip(), QString("Move Down"));
    QVERIFY(tool->disableButton()->isCheckable());
    QVERIFY(tool->upButton()->autoRaise());
}

void tst_BuildStepsPage::removingQueuedStepFails()
{
    BuildStepList *bsl = list(Constants::BUILDSTEPS_BUILD);
    PageStep *step = append(bsl, "A");
    BuildStepsPage page(m_bc, Constants::BUILDSTEPS_BUILD);
    // Marks the step as part of a running build, which makes the list refuse to remove it.
    BuildManager::incrementActiveBuildSteps(step);

    // Has to be arranged before the click: a modal box keeps click() from returning until it is
    // closed, so code after the click could not press its button.
    auto seen = TestLib::pressOnNextModalBox({"OK"});
    page.listWidget()->toolWidgets().first()->removeButton()->click();
    QVERIFY(seen->shown);
    QCOMPARE(seen->windowTitle, QString("Removing Step failed"));
    QCOMPARE(seen->text, QString("Cannot remove build step while building"));
    QCOMPARE(bsl->count(), 1);
    QCOMPARE(page.listWidget()->toolWidgets().size(), 1);
    // Balances the increment above; the count is kept by BuildManager and not by the fixture, so
    // cleanup() does not reset it.
    BuildManager::decrementActiveBuildSteps(step);
}

void tst_BuildStepsPage::addMenuSortsAndDeduplicates()
{
    MarkingStepFactory earlier({Core::Id("Zeta"), Core::Id("alpha")}, ".earlier");
    MarkingStepFactory later({Core::Id("Zeta")}, ".later");
    MarkingStepFactory other({Core::Id("Beta")}, ".other");
    // The order of registration matters, since "earlier" and "later" both offer "Zeta" and the
    // test expects the one added last to win.
    for (QObject *factory : {static_cast<QObject *>(&earlier), static_cast<QObject *>(&later),
                             static_cast<QObject *>(&other)}) {
        ExtensionSystem::PluginManager::addObject(factory);
    }

    BuildStepsPage page(m_bc, Constants::BUILDSTEPS_BUILD);
    QMenu *menu = page.listWidget()->addButton()->menu();
    // The menu is not popped up here, so the signal that makes the page fill it is raised by hand.
    QMetaObject::invokeMethod(menu, "aboutToShow");
    QStringList texts;
    for (QAction *action : menu->actions())
        texts << action->text();
    // The sort is case-sensitive: capitals come before small letters, so "Zeta" stands ahead of
    // "alpha".
    QCOMPARE(texts, QStringList({"Beta", "Zeta", "alpha"}));

    // One entry for both "Zeta"s, served by the factory found later.
    menu->actions().at(1)->trigger();
    BuildStepList *bsl = list(Constants::BUILDSTEPS_BUILD);
    QCOMPARE(TestLib::stepIds(bsl), QStringList({"Zeta.later"}));
    QCOMPARE(page.listWidget()->detailsWidgets().size(), 1);

    // The factories are locals, so the plugin manager must let go of them before they are
    // destroyed at the end of the function.
    for (QObject *factory : {static_cast<QObject *>(&earlier), static_cast<QObject *>(&later),
                             static_cast<QObject *>(&other)}) {
        ExtensionSystem::PluginManager::removeObject(factory);
    }
}

// The panels in the editor's box, as their summaries, then what follows them.
static QStringList boxOrder(const BuildStepListWidget *widget)
{
    QStringList result;
    QLayout *box = widget->layout();
    for (int i = 0; i < box->count(); ++i) {
        // Hidden widgets keep their place in a layout, so "label" is listed whether or not it is
        // visible. Whatever is neither a panel nor that label counts as "add", so a stray item
        // would show up as an extra "add".
        QWidget *item = box->itemAt(i)->widget();
        if (auto details = qobject_cast<Utils::DetailsWidget *>(item))
            result << details->summaryText();
        else if (item == widget->noStepsLabel())
            result << "label";
        else
            result << "add";
    }
    return result;
}

void tst_BuildStepsPage::boxFollowsRows()
{
    BuildStepList *bsl = list(Constants::BUILDSTEPS_BUILD);
    append(bsl, "A");
    append(bsl, "B");
    BuildStepsPage page(m_bc, Constants::BUILDSTEPS_BUILD);
    BuildStepListWidget *widget = page.listWidget();
    QCOMPARE(boxOrder(widget), QStringList({"A", "B", "label", "add"}));
    QVERIFY(!widget->noStepsLabel()->isVisibleTo(&page));

    widget->toolWidgets().at(0)->downButton()->click();
    QCOMPARE(boxOrder(widget), QStringList({"B", "A", "label", "add"}));

    // A step other code puts first gets its row first, opened.
    bsl->insertStep(0, new PageStep(bsl, Core::Id("C")));
    QCOMPARE(boxOrder(widget), QStringList({"C", "B", "A", "label", "add"}));
    QCOMPARE(summaries(widget), QStringList({"C", "B", "A"}));
    QCOMPARE(widget->detailsWidgets().at(0)->state(), Utils::DetailsWidget::Expanded);
    QCOMPARE(widget->detailsWidgets().at(1)->state(), Utils::DetailsWidget::Collapsed);
    // The mappers were rebuilt: the old first row now answers for position 1.
    widget->toolWidgets().at(1)->removeButton()->click();
    // Row 1 is B after C went in front, so B must go. A mapping left from before the insertion
    // would have B answer for position 0 and remove C.
    QCOMPARE(TestLib::stepIds(bsl), QStringList({"C", "A"}));

    QVERIFY(!widget->noStepsLabel()->isVisibleTo(&page));
    // Takes C and then A from the front; the label may return with the second removal, not the
    // first.
    bsl->removeStep(0);
    QVERIFY(!widget->noStepsLabel()->isVisibleTo(&page));
    bsl->removeStep(0);
    QVERIFY(widget->noStepsLabel()->isVisibleTo(&page));
    QCOMPARE(boxOrder(widget), QStringList({"label", "add"}));
}

void tst_BuildStepsPage::summariesFollowWidgets()
{
    BuildStepList *bsl = list(Constants::BUILDSTEPS_BUILD);
    append(bsl, "A");
    append(bsl, "B");
    append(bsl, "Extra");
    BuildStepsPage page(m_bc, Constants::BUILDSTEPS_BUILD);
    const QList<Utils::DetailsWidget *> panels = page.listWidget()->detailsWidgets();
    QCOMPARE(panels.at(2)->additionalSummaryText(), QString("of Extra"));
    // SummaryWidget has no Q_OBJECT, so the search matches by its base BuildStepConfigWidget. That
    // suffices because the rows here all come from PageStep, which creates no other kind.
    auto second = panels.at(1)->findChild<SummaryWidget *>();
    second->setSummary("B changed");
    second->setAdditionalSummary("more of B");
    // The first row must stay as it was, which shows that a widget's signals reach its own panel
    // and not a neighbour's.
    QCOMPARE(panels.at(0)->summaryText(), QString("A"));
    QCOMPARE(panels.at(0)->additionalSummaryText(), QString());
    QCOMPARE(panels.at(1)->summaryText(), QString("B changed"));
    QCOMPARE(panels.at(1)->additionalSummaryText(), QString("more of B"));

    // The enabled flag of the second step reaches the second strip only.
    bsl->at(1)->setEnabled(false);
    const QList<ToolWidget *> tools = page.listWidget()->toolWidgets();
    QVERIFY(!tools.at(0)->disableButton()->isChecked());
    QVERIFY(tools.at(1)->disableButton()->isChecked());
}

void tst_BuildStepsPage::widgetlessStepsOnlySummarise()
{
    BuildStepList *bsl = list(Constants::BUILDSTEPS_BUILD);
    append(bsl, "Bare.A");
    BuildStepsPage page(m_bc, Constants::BUILDSTEPS_BUILD);
    // One bare step exists before the page and one arrives after it. Both ways of making a row
    // must choose OnlySummary, where ordinary steps would be collapsed or expanded.
    append(bsl, "Bare.B");
    for (Utils::DetailsWidget *panel : page.listWidget()->detailsWidgets())
        QCOMPARE(panel->state(), Utils::DetailsWidget::OnlySummary);
}

void tst_BuildStepsPage::previousListIsLeft()
{
    BuildStepList *clean = list(Constants::BUILDSTEPS_CLEAN);
    append(clean, "Old");
    BuildStepsPage page(m_bc, Constants::BUILDSTEPS_CLEAN);
    BuildStepListWidget *widget = page.listWidget();
    widget->attachStepList(list(Constants::BUILDSTEPS_BUILD));
    append(list(Constants::BUILDSTEPS_BUILD), "New");

    // Changes the list that is no longer shown. A connection left over from it would add a row for
    // "Old2" or drop the "New" row on the removal at index 0.
    append(clean, "Old2");
    clean->removeStep(0);
    QCOMPARE(summaries(widget), QStringList({"New"}));

    // Attaching the shown list again keeps its rows.
    Utils::DetailsWidget *panel = widget->detailsWidgets().first();
    widget->attachStepList(list(Constants::BUILDSTEPS_BUILD));
    // Compares pointers, so a panel rebuilt with the same text would fail here.
    QCOMPARE(widget->detailsWidgets(), QList<Utils::DetailsWidget *>({panel}));
}

void tst_BuildStepsPage::factoryCreatingNothing()
{
    EmptyStepFactory factory;
    ExtensionSystem::PluginManager::addObject(&factory);
    BuildStepsPage page(m_bc, Constants::BUILDSTEPS_BUILD);
    QMenu *menu = page.listWidget()->addButton()->menu();
    QMetaObject::invokeMethod(menu, "aboutToShow");
    // A count of one also relies on the other tests having removed their factories.
    QCOMPARE(menu->actions().size(), 1);
    // Must precede the trigger, as it announces a message still to come; QtTest fails the test if
    // that message does not appear. The pattern fixes just the start of the text, leaving the rest
    // free.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"newStep\""));
    menu->actions().first()->trigger();
    QCOMPARE(list(Constants::BUILDSTEPS_BUILD)->count(), 0);
    QVERIFY(page.listWidget()->detailsWidgets().isEmpty());
    ExtensionSystem::PluginManager::removeObject(&factory);
}

// Supplies a main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_BuildStepsPage)

#include "tst_buildstepspage.moc"
