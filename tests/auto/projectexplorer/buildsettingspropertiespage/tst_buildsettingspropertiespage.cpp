/*
 * Drives the build settings panel through its real buttons, menu entries and chooser, then reads
 * the outcome from the target, the panel's widgets or the dialogs that came up. Before each test a
 * fresh project and target are made on the first loaded kit, with the fake build factory in the
 * object pool; afterwards they are taken down in reverse. Clicks that open a modal prompt do not
 * return until it closes, so a test installs the answer first and clicks second. Some answers also
 * change the target or delete the panel while the prompt is open, which checks what the panel
 * still relies on afterwards.
 */
#include <projectexplorer/buildconfiguration.h>
#include <projectexplorer/buildenvironmentwidget.h>
#include <projectexplorer/buildinfo.h>
#include <projectexplorer/buildmanager.h>
#include <projectexplorer/buildsettingspropertiespage.h>
#include <projectexplorer/buildsteplist.h>
#include <projectexplorer/buildstepspage.h>
#include <projectexplorer/kitmanager.h>
#include <projectexplorer/processstep.h>
#include <projectexplorer/projectexplorerconstants.h>
#include <projectexplorer/target.h>

#include <testlib/fakebuildfactory.h>
#include <testlib/fakeproject.h>
#include <testlib/modalbox.h>

#include <utils/detailswidget.h>
#include <utils/theme.h>

#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace ProjectExplorer;
using ProjectExplorer::Internal::BuildSettingsWidget;

namespace {

// Offers one named and one unnamed set-up and clones configurations.
class SetupFactory : public TestLib::FakeBuildFactory
{
public:
    QList<BuildInfo *> availableBuilds(const Target *) const override
    {
        // The method is const, so the counter has to be mutable. addFromSetup compares it before
        // and after a kit change to see that the panel asked the factory once more.
        ++buildsAsked;
        auto named = new BuildInfo(const_cast<SetupFactory *>(this));
        named->displayName = QLatin1String("Profile");
        named->typeName = QLatin1String("Profile Build");
        auto unnamed = new BuildInfo(const_cast<SetupFactory *>(this));
        // The display name stays unset here, and that is what makes the panel prompt for one. The
        // set-up above carries "Profile" and is created without a question.
        unnamed->typeName = QLatin1String("Custom Build");
        return {named, unnamed};
    }
    bool canClone(const Target *, BuildConfiguration *) const override { return true; }
    BuildConfiguration *clone(Target *parent, BuildConfiguration *product) override
    {
        // Copies the display name alone and leaves adding to the target to the caller. The name
        // typed into the clone prompt therefore has to be applied by the code that called the
        // factory.
        return new TestLib::FakeBuildConfiguration(parent, product->displayName());
    }

    mutable int buildsAsked = 0;
};

// Answers the next text prompt with `text`, or cancels it when `text` is null;
// `label` receives the prompt's label.
void answerNextPrompt(const QString &text, QString *label = nullptr,
                      const std::function<void()> &meanwhile = {})
{
    // The handler runs after this function has returned, so text and meanwhile are captured by
    // value. The label pointer, and whatever meanwhile itself refers to, must stay alive until the
    // click that opens the prompt is over.
    TestLib::onNextModalDialog([text, label, meanwhile](QDialog *shown) {
        // What other code does while the prompt runs its own event loop.
        const QPointer<QDialog> dialog(shown);
        // The default argument is an empty function, and calling one throws
        // std::bad_function_call.
        if (meanwhile)
            meanwhile();
        // Deleting the panel in meanwhile can take the dialog with it. The guarded pointer is null
        // then, and there is nothing left to answer.
        if (!dialog)
            return;
        // A message box is confirmed with Yes whatever the text is, so the answer column has no
        // effect on tests that press Remove.
        if (auto box = qobject_cast<QMessageBox *>(dialog.data()))
            return box->button(QMessageBox::Yes)->click();
        auto input = qobject_cast<QInputDialog *>(dialog.data());
        // Read before the prompt is cancelled or accepted, so that the cancelled row of rename()
        // can check the label as well.
        if (label && input)
            *label = input->labelText();
        // Only a null string cancels. A string of blanks is not null: it is typed in and accepted,
        // which leaves the trimming to the panel.
        if (!input || text.isNull())
            return dialog->reject();
        input->setTextValue(text);
        input->accept();
    });
}

QStringList headings(const BuildSettingsWidget &panel)
{
    QStringList result;
    // Looks at the panel's own labels only. A recursive search would also pick up labels nested
    // inside the step pages and the environment widget, and the expected lists would no longer
    // fit.
    for (QLabel *label : panel.findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        result << label->text();
    return result;
}

} // namespace

class tst_BuildSettingsPropertiesPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void noBuildSettingsWithoutFactory();
    void contentOfActiveConfiguration();
    void headingsFollowWidgets();
    void rename_data();
    void rename();
    void changesWhilePrompting_data();
    void changesWhilePrompting();
    void removeNeedsTwo();
    void removeWhileBuilding();
    void removedActiveGivesWayToFirst();
    void addFromSetup();
    void cloneMenuNeedsActiveConfiguration();
    void chooserActivates();
    void environmentWidgetEditsConfiguration();
    void screenshot();

private:
    BuildConfiguration *add(const QString &name);
    QPushButton *button(const BuildSettingsWidget &panel, const QString &text) const;

    QTemporaryDir m_dir;
    // Declared after m_dir because it works in that directory: members are destroyed in reverse
    // order, so the directory outlives it.
    std::unique_ptr<TestLib::TargetSetupEnvironment> m_environment;
    // A plain member, so the object pool merely borrows its address. init() adds it and cleanup()
    // takes it out again for every test.
    SetupFactory m_factory;
    std::unique_ptr<TestLib::FakeProject> m_project;
    // Deleted by hand in cleanup(), ahead of the project it was created with.
    Target *m_target = nullptr;
};

void tst_BuildSettingsPropertiesPage::initTestCase()
{
    // Sends the standard locations to test directories, so settings and kits of the user running
    // the test stay out of it. It has to precede the environment, which may look up such paths.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    Utils::setGlobalTheme(new Utils::Theme("test"));
    Q_INIT_RESOURCE(core);
    Q_INIT_RESOURCE(projectexplorer);
    m_environment = std::make_unique<TestLib::TargetSetupEnvironment>(m_dir.path());
    // Ours first: the highest priority wins, ties go to the first in the pool.
    ExtensionSystem::PluginManager::removeObject(&m_environment->factory);
}

void tst_BuildSettingsPropertiesPage::cleanupTestCase()
{
    // Puts back the factory that initTestCase() took out, so the environment is destroyed with the
    // pool as it had set it up.
    ExtensionSystem::PluginManager::addObject(&m_environment->factory);
    m_environment.reset();
}

void tst_BuildSettingsPropertiesPage::init()
{
    // The order matters: the target at the end takes the first kit, so the kit manager must be
    // running and its kits loaded by then, and the list must not be empty.
    m_environment->startKitManager();
    m_environment->loadKits();
    ExtensionSystem::PluginManager::addObject(&m_factory);
    m_project = std::make_unique<TestLib::FakeProject>("P", QStringList(), "/work/P.pro");
    m_project->ownsTree = true;
    m_target = new Target(m_project.get(), ProjectExplorer::KitManager::kits().first());
}

void tst_BuildSettingsPropertiesPage::cleanup()
{
    ExtensionSystem::PluginManager::removeObject(&m_factory);
    // The target refers to the project, so it goes first; the project must still exist while the
    // target is being destroyed.
    delete m_target;
    m_project.reset();
    // Objects released with deleteLater() normally wait for an event loop. Flushing them here, for
    // all receivers, destroys them while the kit manager is still running and keeps them from
    // leaking into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_environment->stopKitManager();
}

BuildConfiguration *tst_BuildSettingsPropertiesPage::add(const QString &name)
{
    auto bc = new TestLib::FakeBuildConfiguration(m_target, name);
    // The first configuration added to an empty target becomes the active one. Tests lean on this
    // when they add "Debug" first and expect the panel to show it.
    m_target->addBuildConfiguration(bc);
    return bc;
}

QPushButton *tst_BuildSettingsPropertiesPage::button(const BuildSettingsWidget &panel,
                                                     const QString &text) const
{
    // Searches all descendants. The text must match exactly, including dots and any mnemonic sign,
    // and a null result means the panel has no such button.
    for (QPushButton *b : panel.findChildren<QPushButton *>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

void tst_BuildSettingsPropertiesPage::noBuildSettingsWithoutFactory()
{
    // initTestCase() already took out the environment's own factory, so with this one gone neither
    // test factory is left to provide build settings.
    ExtensionSystem::PluginManager::removeObject(&m_factory);
    add("Debug");
    BuildSettingsWidget panel(m_target);
    QCOMPARE(headings(panel), QStringList({"No build settings available"}));
    QLabel *label = panel.findChild<QLabel *>();
    // The message has the size of a section heading, 1.2 times the default (10.8 points for a
    // default of 10.8 / 1.2 = 9), but unlike a heading it is not bold.
    QCOMPARE(label->font().pointSizeF(), QLabel().font().pointSizeF() * 1.2);
    QVERIFY(!label->font().bold());
    QVERIFY(!panel.findChild<QComboBox *>());
    // cleanup() removes the factory again, so it has to be back in the pool by then.
    ExtensionSystem::PluginManager::addObject(&m_factory);
}

void tst_BuildSettingsPropertiesPage::contentOfActiveConfiguration()
{
    add("Debug");
    BuildSettingsWidget panel(m_target);
    QCOMPARE(headings(panel), QStringList({"Edit build configuration:", "Build Steps",
                                           "Clean Steps", "Build Environment"}));
    QCOMPARE(panel.findChild<QComboBox *>()->currentText(), QString("Debug"));
}

void tst_BuildSettingsPropertiesPage::headingsFollowWidgets()
{
    add("Debug");
    BuildSettingsWidget panel(m_target);
    const qreal baseSize = QLabel().font().pointSizeF();
    const QList<QLabel *> labels = panel.findChildren<QLabel *>(QString(),
                                                                Qt::FindDirectChildrenOnly);
    // Besides checking the count, this guards the fixed positions used below: label 0 belongs to
    // the chooser row, labels 1 to 3 are headings.
    QCOMPARE(labels.size(), 4);
    QVERIFY(!labels.first()->font().bold());
    for (QLabel *heading : labels.mid(1)) {
        QVERIFY2(heading->font().bold(), qPrintable(heading->text()));
        QCOMPARE(heading->font().pointSizeF(), baseSize * 1.2);
        QCOMPARE(heading->contentsMargins(), QMargins(0, 10, 0, 0));
    }
    auto page = panel.findChild<Internal::BuildStepsPage *>();
    QCOMPARE(page->contentsMargins(), QMargins(0, 10, 0, 0));
    // A widget's new name becomes its heading.
    page->setDisplayName("Renamed Steps");
    // The labels fetched earlier are used again further down, so the panel has to change the text
    // of the existing label and not create a new one.
    QCOMPARE(headings(panel), QStringList({"Edit build configuration:", "Renamed Steps",
                                           "Clean Steps", "Build Environment"}));
    // Shown as written.
    page->setDisplayName("<b>Odd</b>");
    // Compares by size, since the panel offers no direct answer on how it draws the text. Read as
    // rich text, the heading would measure just "Odd" and come out narrower than the tags written
    // out. Font and margins are copied so that only the text format can make a difference.
    QLabel written("<b>Odd</b>");
    written.setFont(labels.at(1)->font());
    written.setContentsMargins(labels.at(1)->contentsMargins());
    written.setTextFormat(Qt::PlainText);
    QCOMPARE(labels.at(1)->sizeHint(), written.sizeHint());
}

void tst_BuildSettingsPropertiesPage::rename_data()
{
    QTest::addColumn<QStringList>("others");
    QTest::addColumn<QString>("answer"); // null: cancelled
    QTest::addColumn<QString>("expected");

    QTest::newRow("to-other-name") << QStringList{"Release"} << "Release" << "Release2";
    // The blanks around the answer are trimmed first; then "Release" and "Release2" are both
    // taken, so the number goes up to 3.
    QTest::newRow("past-taken-number") << QStringList{"Release", "Release2"} << " Release "
                                       << "Release3";
    // The configuration's own name does not count as taken. If it did, accepting the prompt
    // unchanged would turn "Debug" into "Debug2".
    QTest::newRow("own-name-kept") << QStringList{"Release"} << "Debug" << "Debug";
    QTest::newRow("blanks-change-nothing") << QStringList{"Release"} << "   " << "Debug";
    QTest::newRow("cancelled") << QStringList{"Release"} << QString() << "Debug";
}

void tst_BuildSettingsPropertiesPage::rename()
{
    QFETCH(QStringList, others);
    QFETCH(QString, answer);
    QFETCH(QString, expected);

    BuildConfiguration *debug = add("Debug");
    for (const QString &name : qAsConst(others))
        add(name);
    BuildSettingsWidget panel(m_target);
    // Renaming must not pass through a change of the active configuration. With no signal seen,
    // the chooser's new text can only come from the rename itself.
    QSignalSpy rebuilt(m_target, &Target::activeBuildConfigurationChanged);

    QString label;
    answerNextPrompt(answer, &label);
    button(panel, "Rename...")->click();
    QCOMPARE(label, QString("New name for build configuration <b>Debug</b>:"));
    QCOMPARE(debug->displayName(), expected);
    QCOMPARE(panel.findChild<QComboBox *>()->currentText(), expected);
    QCOMPARE(rebuilt.size(), 0);
}

void tst_BuildSettingsPropertiesPage::changesWhilePrompting_data()
{
    QTest::addColumn<QString>("action"); // the panel's button or menu entry
    QTest::addColumn<QString>("meanwhile");
    // Holds the names in the target's order and then the active one once more: "Debug", "Release",
    // "Debug" means two configurations with Debug active.
    QTest::addColumn<QStringList>("expected"); // the configurations afterwards, active last
    QTest::addColumn<QString>("answer");

    // The rename and the clone act on the configuration the prompt was about, or not at all.
    QTest::newRow("rename-other-activated")
        << "Rename..." << "activate-release" << QStringList({"New", "Release", "Release"})
        << "New";
    // Debug was shown when the prompt opened and gets its own name back. Were the answer applied
    // to Release, active by now, Release would be renamed instead of staying as it is.
    QTest::newRow("rename-own-name-other-activated")
        << "Rename..." << "activate-release" << QStringList({"Debug", "Release", "Release"})
        << "Debug";
    // The prompt's subject is gone, so "New" must not land on Release, which took over as the
    // active configuration.
    QTest::newRow("rename-shown-removed")
        << "Rename..." << "remove-debug" << QStringList({"Release", "Release"}) << "New";
    QTest::newRow("rename-all-removed")
        << "Rename..." << "remove-all" << QStringList({""}) << "New";
    QTest::newRow("clone-shown-removed")
        << "&Clone Selected" << "remove-debug" << QStringList({"Release", "Release"}) << "New";
    QTest::newRow("clone-all-removed")
        << "&Clone Selected" << "remove-all" << QStringList({""}) << "New";
    // The menu is rebuilt under the prompt: the chosen set-up still serves.
    QTest::newRow("setup-menu-rebuilt")
        << "Custom Build" << "kit-changed" << QStringList({"Debug", "Release", "New", "New"})
        << "New";
    QTest::newRow("setup-panel-deleted")
        << "Custom Build" << "delete-panel" << QStringList({"Debug", "Release", "Debug"}) << "New";
    // Confirming comes to nothing once the panel is gone: both configurations remain and Debug
    // stays active.
    QTest::newRow("remove-panel-deleted")
        << "Remove" << "delete-panel" << QStringList({"Debug", "Release", "Debug"}) << "New";
    QTest::newRow("remove-confirmed")
        << "Remove" << "" << QStringList({"Release", "Release"}) << "New";
}

void tst_BuildSettingsPropertiesPage::changesWhilePrompting()
{
    QFETCH(QString, action);
    QFETCH(QString, meanwhile);
    QFETCH(QStringList, expected);
    QFETCH(QString, answer);
    BuildConfiguration *debug = add("Debug");
    BuildConfiguration *release = add("Release");
    // Guarded because one action deletes the panel inside the prompt. The delete at the end then
    // works on null, which does nothing.
    QPointer<BuildSettingsWidget> panel = new BuildSettingsWidget(m_target);

    // Capturing by reference is enough here: the prompt opens and closes within the trigger or
    // click below, while these locals still exist.
    answerNextPrompt(answer, nullptr, [&] {
        if (meanwhile == "activate-release") {
            m_target->setActiveBuildConfiguration(release);
        } else if (meanwhile == "remove-debug") {
            m_target->removeBuildConfiguration(debug);
        } else if (meanwhile == "remove-all") {
            m_target->removeBuildConfiguration(debug);
            m_target->removeBuildConfiguration(release);
        } else if (meanwhile == "kit-changed") {
            emit m_target->kitChanged();
        } else if (meanwhile == "delete-panel") {
            delete panel;
        }
    });
    // Sorts the actions by their text: "Custom Build" and "&Clone Selected" are entries of the Add
    // menu, while "Rename..." and "Remove" are buttons.
    if (action.endsWith("Build") || action.startsWith('&')) {
        for (QAction *entry : button(*panel, "Add")->menu()->actions()) {
            if (entry->text() == action) {
                entry->trigger();
                // trigger() returns only after the prompt has closed. By then the menu may have
                // been refilled or deleted along with the panel, so neither this entry nor the
                // next may be touched.
                break;
            }
        }
    } else {
        button(*panel, action)->click();
    }

    // Taken from the target, since the panel may no longer exist.
    QStringList names;
    for (BuildConfiguration *bc : m_target->buildConfigurations())
        names << bc->displayName();
    BuildConfiguration *active = m_target->activeBuildConfiguration();
    names << (active ? active->displayName() : QString());
    QCOMPARE(names, expected);
    delete panel;
}

void tst_BuildSettingsPropertiesPage::removeNeedsTwo()
{
    BuildConfiguration *debug = add("Debug<1>");
    BuildSettingsWidget panel(m_target);
    QVERIFY(!button(panel, "Remove")->isEnabled());
    // A disabled button ignores clicks, so the slot is called by name. It must refuse to remove
    // the last configuration on its own account and not depend on the button's state.
    QMetaObject::invokeMethod(&panel, "deleteConfiguration");
    QCOMPARE(m_target->buildConfigurations().size(), 1);

    add("Release");
    BuildSettingsWidget two(m_target);
    QVERIFY(button(two, "Remove")->isEnabled());
    auto seen = TestLib::pressOnNextModalBox({"No"});
    button(two, "Remove")->click();
    QCOMPARE(seen->windowTitle, QString("Remove Build Configuration?"));
    // The message is rich text, so the name is escaped: "Debug<1>" appears as "Debug&lt;1&gt;" and
    // its brackets are not taken for a tag.
    QCOMPARE(seen->text,
             QString("Do you really want to delete build configuration <b>Debug&lt;1&gt;</b>?"));
    QCOMPARE(m_target->buildConfigurations().size(), 2);

    seen = TestLib::pressOnNextModalBox({"Yes"});
    button(two, "Remove")->click();
    QCOMPARE(m_target->buildConfigurations().size(), 1);
    // The configuration has been removed and the pointer may dangle. Only its address is compared;
    // it must not be dereferenced.
    QVERIFY(!m_target->buildConfigurations().contains(debug));
    QCOMPARE(two.findChild<QComboBox *>()->currentText(), QString("Release"));
}

void tst_BuildSettingsPropertiesPage::removedActiveGivesWayToFirst()
{
    BuildConfiguration *first = add("A");
    // B is active and stands between the others, so once its row is gone C moves into its place.
    // Expecting A therefore tells the target's choice from the combo box's.
    m_target->setActiveBuildConfiguration(add("B"));
    add("C");
    BuildSettingsWidget panel(m_target);
    auto seen = TestLib::pressOnNextModalBox({"Yes"});
    button(panel, "Remove")->click();
    QVERIFY(seen->shown);
    // The target's choice, not whichever row the chooser moved to.
    QCOMPARE(m_target->activeBuildConfiguration(), first);
    QCOMPARE(panel.findChild<QComboBox *>()->currentText(), QString("A"));
}

void tst_BuildSettingsPropertiesPage::removeWhileBuilding()
{
    BuildConfiguration *debug = add("Debug<1>");
    add("Release");
    BuildSettingsWidget panel(m_target);
    // Makes the configuration count as being built without starting anything, which brings up the
    // other message box. The matching decrement further down brings back the plain question.
    BuildManager::incrementActiveBuildSteps(debug);

    auto seen = TestLib::pressOnNextModalBox({"Do Not Remove"});
    button(panel, "Remove")->click();
    QCOMPARE(seen->windowTitle, QString("Remove Build Configuration Debug<1>?"));
    QCOMPARE(seen->text,
             QString("The build configuration <b>Debug&lt;1&gt;</b> is currently being built."));
    // The box helper drops every '&', the escaped one too.
    QCOMPARE(seen->buttons, QStringList({"Cancel Build  Remove Build Configuration",
                                         "Do Not Remove"}));
    QCOMPARE(m_target->buildConfigurations().size(), 2);

    QString informative;
    TestLib::onNextModalDialog([&informative](QDialog *dialog) {
        auto box = qobject_cast<QMessageBox *>(dialog);
        informative = box->informativeText();
        // Closes the box through its escape button, which must count as a refusal: two
        // configurations are still expected further down.
        box->escapeButton()->click();
    });
    button(panel, "Remove")->click();
    QCOMPARE(informative, QString("Do you want to cancel the build process and remove the "
                                  "Build Configuration anyway?"));

    // Nothing runs here to cancel: the target still refuses while it counts as built.
    seen = TestLib::pressOnNextModalBox({"Cancel Build && Remove Build Configuration"});
    button(panel, "Remove")->click();
    QVERIFY(seen->shown);
    // Without this check, a button text that no longer matched could pass for the target's
    // refusal, as both leave two configurations.
    QCOMPARE(seen->missingButton, QString());
    QCOMPARE(m_target->buildConfigurations().size(), 2);

    BuildManager::decrementActiveBuildSteps(debug);
    seen = TestLib::pressOnNextModalBox({"Yes"});
    button(panel, "Remove")->click();
    QCOMPARE(seen->windowTitle, QString("Remove Build Configuration?"));
    QCOMPARE(m_target->buildConfigurations().size(), 1);
}

void tst_BuildSettingsPropertiesPage::addFromSetup()
{
    add("Debug");
    BuildSettingsWidget panel(m_target);
    // The menu object is kept throughout the test and has to survive the kit change, which
    // replaces its content. Actions are fetched anew each time, as old ones may be gone after a
    // refill.
    QMenu *menu = button(panel, "Add")->menu();
    QStringList texts;
    for (QAction *action : menu->actions())
        texts << action->text();
    QCOMPARE(texts, QStringList({"&Clone Selected", "Profile Build", "Custom Build"}));

    // A named set-up asks nothing.
    menu->actions().at(1)->trigger();
    QCOMPARE(m_target->activeBuildConfiguration()->displayName(), QString("Profile"));

    answerNextPrompt(QString());
    menu->actions().at(2)->trigger();
    // Debug and Profile: the cancelled prompt added nothing.
    QCOMPARE(m_target->buildConfigurations().size(), 2);

    answerNextPrompt("  Mine ");
    menu->actions().at(2)->trigger();
    QCOMPARE(m_target->activeBuildConfiguration()->displayName(), QString("Mine"));
    QCOMPARE(panel.findChild<QComboBox *>()->currentText(), QString("Mine"));
    // The set-up is unnamed again: the next use asks anew.
    answerNextPrompt("Yours");
    menu->actions().at(2)->trigger();
    QCOMPARE(m_target->activeBuildConfiguration()->displayName(), QString("Yours"));

    // The menu follows the kit.
    const int asked = m_factory.buildsAsked;
    emit m_target->kitChanged();
    QCOMPARE(m_factory.buildsAsked, asked + 1);
    QCOMPARE(menu->actions().size(), 3);

    // Cloning under the source's name: the target makes it distinct.
    answerNextPrompt("Mine");
    menu->actions().at(0)->trigger();
    // The source is "Yours", active since the last addition, and the name asked for already
    // belongs to an earlier configuration, so the target appends a 2.
    QCOMPARE(m_target->activeBuildConfiguration()->displayName(), QString("Mine2"));
}

void tst_BuildSettingsPropertiesPage::cloneMenuNeedsActiveConfiguration()
{
    BuildSettingsWidget panel(m_target);
    // Only the two set-ups. The clone entry, the third one in addFromSetup(), needs an active
    // configuration to copy.
    QCOMPARE(button(panel, "Add")->menu()->actions().size(), 2);
    QVERIFY(!button(panel, "Rename...")->isEnabled());

    // A panel made without a configuration keeps showing none.
    m_target->setActiveBuildConfiguration(add("Debug"));
    QCOMPARE(m_target->activeBuildConfiguration()->displayName(), QString("Debug"));
    QCOMPARE(headings(panel), QStringList({"Edit build configuration:"}));
}

void tst_BuildSettingsPropertiesPage::chooserActivates()
{
    // Added as b, A, a and listed as A, a, b: the chooser sorts by name, and names that differ
    // only in case keep a fixed order too.
    add("b");
    BuildConfiguration *upper = add("A");
    add("a");
    BuildSettingsWidget panel(m_target);
    auto chooser = panel.findChild<QComboBox *>();
    QCOMPARE(chooser->itemText(0), QString("A"));
    QCOMPARE(chooser->itemText(1), QString("a"));
    QCOMPARE(chooser->itemText(2), QString("b"));
    // Active is "b" in row 2, so row 0 is a real change; a combo box reports nothing when its
    // current index is set again.
    chooser->setCurrentIndex(0);
    QCOMPARE(m_target->activeBuildConfiguration(), upper);
    QCOMPARE(chooser->currentText(), QString("A"));
}

void tst_BuildSettingsPropertiesPage::environmentWidgetEditsConfiguration()
{
    BuildConfiguration *bc = add("Debug");
    // The check box shows the opposite of this setting: false here means checked, and the click
    // that unchecks it sets it to true.
    bc->setUseSystemEnvironment(false);
    BuildEnvironmentWidget widget(bc);
    QCheckBox *box = nullptr;
    for (QCheckBox *candidate : widget.findChildren<QCheckBox *>()) {
        if (candidate->text() == "Clear system environment")
            box = candidate;
    }
    QVERIFY(box);
    QVERIFY(box->isChecked());
    QVERIFY(widget.findChild<Utils::DetailsWidget *>()->findChild<QLabel *>());

    QSignalSpy changed(bc, &BuildConfiguration::environmentChanged);
    box->click();
    QVERIFY(bc->useSystemEnvironment());
    QCOMPARE(changed.size(), 1);
    QCOMPARE(widget.displayName(), QString("Build Environment"));
}

void tst_BuildSettingsPropertiesPage::screenshot()
{
    BuildStepList *steps = add("Debug")->stepList(Constants::BUILDSTEPS_BUILD);
    auto make = new Internal::ProcessStep(steps);
    make->setCommand("make");
    make->setArguments("-j4 all");
    // Inserted before the panel is built, so the steps page finds it on construction.
    steps->insertStep(0, make);
    add("Release");
    BuildSettingsWidget panel(m_target);
    panel.resize(640, 480);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    const QImage shot = panel.grab().toImage();
    const QString shotPath = m_dir.filePath("buildsettings.png");
    QVERIFY(shot.save(shotPath));
    qInfo().noquote() << "Build settings panel picture:" << shotPath;
    QCOMPARE(shot.size(), QSize(640, 480));
    // The chooser row sits at the very top, then the first heading.
    auto chooser = panel.findChild<QComboBox *>();
    QVERIFY(chooser->geometry().top() < 10);
    // The step's row shows its summary.
    auto stepsPage = panel.findChild<Internal::BuildStepsPage *>();
    QVERIFY(stepsPage);
    // One details widget for the single step inserted above.
    QCOMPARE(stepsPage->listWidget()->detailsWidgets().size(), 1);
}

QTEST_MAIN(tst_BuildSettingsPropertiesPage)

#include "tst_buildsettingspropertiespage.moc"
