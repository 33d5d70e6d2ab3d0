/*
 * Checks the stacked widget that shows an outline for the current editor, together with the
 * factory that creates it and stores its settings. Two fake factories supply outlines that log
 * what the stack tells them; the tests compare those logs, the stack's pages and the stored keys.
 * The fakes and the outline factory are built anew before each test, and the stored settings are
 * cleared. Editors reach the stack by two routes: usually a bare fake editor is passed straight to
 * updateCurrentEditor, while followsCurrentEditor opens files through the editor manager.
 */
#include <core/editormanager/editormanager.h>
#include <core/icore.h>
#include <texteditor/ioutlinewidget.h>
#include <texteditor/ioutlinewidgetfactory.h>
#include <texteditor/outlinefactory.h>
#include <texteditor/outlinewidgetstack.h>

#include <testlib/fakeeditorenvironment.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QSettings>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace TextEditor;
using namespace TextEditor::Internal;
using TestLib::FakeEditor;

namespace {

// Keeps what the pane handed it; its own settings name the file it outlines.
class FakeOutline : public IOutlineWidget
{
public:
    // The actions are children of the outline, so they are deleted together with it.
    explicit FakeOutline(const QString &fileName, int filterActions)
        : m_fileName(fileName)
    {
        for (int i = 0; i < filterActions; ++i)
            m_actions.append(new QAction(QString("Filter %1").arg(i), this));
    }

    QList<QAction *> filterMenuActions() const override { return m_actions; }
    void setCursorSynchronization(bool sync) override { syncCalls.append(sync); }
    void restoreSettings(const QVariantMap &map) override { restored.append(map); }
    // Gives one key that the outlines share and one that is unique to the file. For cpp.olf that
    // is LastFile = cpp.olf and Seen.cpp.olf = true, so a merged map shows both what was
    // overwritten and what was kept.
    QVariantMap settings() const override
    {
        return {{"LastFile", m_fileName}, {"Seen." + m_fileName, true}};
    }

    // One entry per call, oldest first: {true, false} means switched on at first and off later.
    QList<bool> syncCalls;
    QList<QVariantMap> restored;

private:
    QString m_fileName;
    QList<QAction *> m_actions;
};

// Outlines the editors whose file name starts with its prefix.
class FakeOutlineFactory : public IOutlineWidgetFactory
{
public:
    explicit FakeOutlineFactory(const QString &prefix, int filterActions = 0)
        : m_prefix(prefix), m_filterActions(filterActions)
    {
    }

    // Needs a non-null editor with a document, so the stack has to handle a missing editor before
    // it consults a factory.
    bool supportsEditor(Core::IEditor *editor) const override
    {
        ++asked;
        return editor->document()->filePath().fileName().startsWith(m_prefix);
    }

    IOutlineWidget *createWidget(Core::IEditor *editor) override
    {
        auto outline = new FakeOutline(editor->document()->filePath().fileName(),
                                       m_filterActions);
        made.append(outline);
        return outline;
    }

    // Mutable because the const supportsEditor counts its calls here.
    mutable int asked = 0;
    // These pointers do not own the outlines. An entry turns null when its outline is deleted,
    // which is how the tests see that a replaced one is gone.
    QList<QPointer<FakeOutline>> made;

private:
    QString m_prefix;
    int m_filterActions;
};

} // namespace

class tst_Outline : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void factoryAndView();
    void noOutlineAvailable_data();
    void noOutlineAvailable();
    void filterMenuFollowsOutline();
    void firstSupportingFactoryWins();
    void followsCurrentEditor();
    void synchronizationToggle();
    void settingsRoundTrip();
    void emptyGroupStartsSynchronised();

private:
    FakeEditor *editorFor(const QString &fileName);
    std::unique_ptr<OutlineWidgetStack> newStack();
    QSettings *settings() const { return Core::ICore::settings(); }

    TestLib::FakeEditorEnvironment m_env;
    // Owned by the test and freed in cleanup, before the next init replaces the fake factories
    // that were handed to it as raw pointers.
    OutlineFactory *m_factory = nullptr;
    std::unique_ptr<FakeOutlineFactory> m_cppOutlines;
    std::unique_ptr<FakeOutlineFactory> m_otherOutlines;
    // Owns the editors made by editorFor; those opened through the editor manager are not listed
    // here.
    QList<FakeEditor *> m_editors;
};

void tst_Outline::initTestCase()
{
    // Redirects the standard paths to test locations, so the user's own configuration stays
    // untouched.
    QStandardPaths::setTestModeEnabled(true);
    Q_INIT_RESOURCE(core);
    QVERIFY(m_env.setUp("text/x-outline-fake", "*.olf"));
}

void tst_Outline::cleanupTestCase()
{
    m_env.tearDown();
}

// Both fakes accept names that start with cpp and differ in their filter actions, two against
// none. Their order in the list therefore decides which outline appears.
void tst_Outline::init()
{
    m_cppOutlines.reset(new FakeOutlineFactory("cpp", 2));
    m_otherOutlines.reset(new FakeOutlineFactory("cpp"));
    m_factory = new OutlineFactory;
    m_factory->setWidgetFactories({m_cppOutlines.get(), m_otherOutlines.get()});
    // An empty key removes everything in the current group, here the whole settings, so no test
    // sees keys saved by the one before.
    settings()->remove(QString());
}

// The stacks are local to the tests and already destroyed here, so the editors and the factory
// they worked with can be deleted.
void tst_Outline::cleanup()
{
    Core::EditorManager::closeAllEditors(false);
    qDeleteAll(m_editors);
    m_editors.clear();
    delete m_factory;
    m_factory = nullptr;
}

// The file is not created and the editor is not opened through the editor manager; the fakes look
// at nothing but the file name. The caller must not delete the result, as cleanup does.
FakeEditor *tst_Outline::editorFor(const QString &fileName)
{
    auto document = QSharedPointer<TestLib::FakeDocument>::create();
    document->setFilePath(Utils::FileName::fromString(m_env.dir.filePath(fileName)));
    m_editors.append(new FakeEditor(document));
    return m_editors.last();
}

std::unique_ptr<OutlineWidgetStack> tst_Outline::newStack()
{
    return std::make_unique<OutlineWidgetStack>(m_factory);
}

static QToolButton *filterButton(const Core::NavigationView &view)
{
    return view.toolButtons.value(0);
}

void tst_Outline::factoryAndView()
{
    QCOMPARE(m_factory->displayName(), QString("Outline"));
    QCOMPARE(m_factory->id(), Core::Id("Outline"));
    QCOMPARE(m_factory->priority(), 600);
    QCOMPARE(m_factory->widgetFactories(),
             (QList<IOutlineWidgetFactory *>{m_cppOutlines.get(), m_otherOutlines.get()}));

    const Core::NavigationView view = m_factory->createWidget();
    // The caller owns the widget. Holding it in a unique_ptr frees it even when a failing check
    // returns early.
    std::unique_ptr<QWidget> stack(view.widget);
    QVERIFY(qobject_cast<OutlineWidgetStack *>(view.widget));
    QCOMPARE(view.toolButtons.size(), 2);

    QToolButton *filter = view.toolButtons.at(0);
    QCOMPARE(filter->toolTip(), QString("Filter tree"));
    QCOMPARE(filter->popupMode(), QToolButton::InstantPopup);
    QVERIFY(filter->property("noArrow").toBool());
    QVERIFY(filter->menu());
    QVERIFY(!filter->icon().pixmap(16).isNull());

    QToolButton *toggle = view.toolButtons.at(1);
    QCOMPARE(toggle->toolTip(), QString("Synchronize with Editor"));
    QVERIFY(toggle->isCheckable());
    QVERIFY(toggle->isChecked());
    QVERIFY(!toggle->icon().pixmap(16).isNull());
}

// The empty name stands for no editor at all. With notes.olf there is an editor, but its name does
// not start with cpp, so both factories refuse it.
void tst_Outline::noOutlineAvailable_data()
{
    QTest::addColumn<QString>("fileName");

    QTest::newRow("no-editor") << QString();
    QTest::newRow("unsupported-editor") << QString("notes.olf");
}

void tst_Outline::noOutlineAvailable()
{
    QFETCH(QString, fileName);

    const Core::NavigationView view = m_factory->createWidget();
    std::unique_ptr<QWidget> widget(view.widget);
    auto stack = static_cast<OutlineWidgetStack *>(view.widget);
    // From an outline back to none.
    stack->updateCurrentEditor(editorFor("cpp.olf"));
    // isHidden reads the button's own state, so the check does not depend on an enclosing window
    // being shown.
    QVERIFY(!filterButton(view)->isHidden());

    stack->updateCurrentEditor(fileName.isEmpty() ? nullptr : editorFor(fileName));
    auto label = qobject_cast<QLabel *>(stack->currentWidget());
    QVERIFY(label);
    QCOMPARE(label->text(), QString("No outline available"));
    QCOMPARE(label->alignment(), Qt::AlignCenter);
    // The label is the one page left; the outline's page has been removed.
    QCOMPARE(stack->count(), 1);
    QVERIFY(filterButton(view)->isHidden());
    QVERIFY(filterButton(view)->menu()->actions().isEmpty());
    // No event loop has run since the switch, so a null pointer here means the outline was deleted
    // at once and not through deleteLater.
    QVERIFY(m_cppOutlines->made.first().isNull());
}

void tst_Outline::filterMenuFollowsOutline()
{
    // Swaps the order set in init, so that the factory without filter actions gets cpp.olf.
    m_factory->setWidgetFactories({m_otherOutlines.get(), m_cppOutlines.get()});
    const Core::NavigationView view = m_factory->createWidget();
    std::unique_ptr<QWidget> widget(view.widget);
    auto stack = static_cast<OutlineWidgetStack *>(view.widget);

    // An outline without filters hides the button, as no outline does.
    stack->updateCurrentEditor(editorFor("cpp.olf"));
    // The "No outline available" label stays in the stack behind the outline, hence two pages.
    QCOMPARE(stack->count(), 2);
    QVERIFY(filterButton(view)->isHidden());

    // The menu is refilled, not added to: actions the last outline shared with
    // its factory outlive it.
    filterButton(view)->menu()->addAction("Left over");
    // The list changes while the stack exists; the next update has to use the new one, which now
    // yields an outline with two actions.
    m_factory->setWidgetFactories({m_cppOutlines.get()});
    stack->updateCurrentEditor(editorFor("cpp2.olf"));
    QCOMPARE(stack->count(), 2);
    QVERIFY(!filterButton(view)->isHidden());
    // Compares the action pointers in order. "Left over" belongs to the menu and would survive the
    // deletion of an outline, so it is missing only if the menu was cleared.
    QCOMPARE(filterButton(view)->menu()->actions(), m_cppOutlines->made.last()->filterMenuActions());
    QCOMPARE(stack->focusProxy(), m_cppOutlines->made.last().data());
}

void tst_Outline::firstSupportingFactoryWins()
{
    auto stack = newStack();
    stack->updateCurrentEditor(editorFor("cpp.olf"));

    QCOMPARE(m_cppOutlines->made.size(), 1);
    QCOMPARE(stack->currentWidget(), m_cppOutlines->made.first().data());
    // Both factories would accept cpp.olf; a count of 0 shows that the search stops at the first
    // match and does not even ask the second.
    QCOMPARE(m_otherOutlines->asked, 0);
    QVERIFY(m_otherOutlines->made.isEmpty());
}

void tst_Outline::followsCurrentEditor()
{
    auto open = [&](const QString &name) {
        return Core::EditorManager::openEditor(m_env.writeFile(name));
    };
    QVERIFY(open("cpp-first.olf"));
    // The editor is already open when the stack is created, so the stack must pick it up itself;
    // no updateCurrentEditor call is made in this test.
    auto stack = newStack();
    QCOMPARE(m_cppOutlines->made.size(), 1);
    QPointer<FakeOutline> first = m_cppOutlines->made.first();
    QCOMPARE(stack->currentWidget(), first.data());
    // One call with an empty map: restoreSettings is called even when there is nothing to restore.
    QCOMPARE(first->restored, QList<QVariantMap>{QVariantMap()});

    // A new outline per editor, starting with the settings of the one it replaces.
    QVERIFY(open("cpp-second.olf"));
    QCOMPARE(m_cppOutlines->made.size(), 2);
    QVERIFY(first.isNull());
    FakeOutline *second = m_cppOutlines->made.last();
    QCOMPARE(stack->currentWidget(), second);
    const QVariantMap firstSettings{{"LastFile", "cpp-first.olf"}, {"Seen.cpp-first.olf", true}};
    QCOMPARE(second->restored, QList<QVariantMap>{firstSettings});
    QCOMPARE(second->syncCalls, QList<bool>{true});

    // Later keys overwrite, the others stay.
    QVERIFY(open("notes.olf"));
    QVERIFY(open("cpp-third.olf"));
    QCOMPARE(m_cppOutlines->made.size(), 3);
    // notes.olf has no outline, so the settings of the second one must be kept by the stack until
    // the third appears. LastFile went from cpp-first.olf to cpp-second.olf, while the two Seen
    // keys differ and both remain.
    const QVariantMap merged{{"LastFile", "cpp-second.olf"},
                             {"Seen.cpp-first.olf", true},
                             {"Seen.cpp-second.olf", true}};
    QCOMPARE(m_cppOutlines->made.last()->restored, QList<QVariantMap>{merged});
}

void tst_Outline::synchronizationToggle()
{
    const Core::NavigationView view = m_factory->createWidget();
    std::unique_ptr<QWidget> widget(view.widget);
    auto stack = static_cast<OutlineWidgetStack *>(view.widget);
    QToolButton *toggle = view.toolButtons.at(1);
    stack->updateCurrentEditor(editorFor("cpp.olf"));
    FakeOutline *first = m_cppOutlines->made.last();

    toggle->click();
    QVERIFY(!toggle->isChecked());
    // The first entry was passed when the outline was created, the second by the click.
    QCOMPARE(first->syncCalls, (QList<bool>{true, false}));

    // A new outline gets the button's present state, not the default, and gets it once.
    stack->updateCurrentEditor(editorFor("cpp2.olf"));
    QCOMPARE(m_cppOutlines->made.last()->syncCalls, QList<bool>{false});

    // The number becomes part of the group name: 3 gives Sidebar.Outline.3.
    m_factory->saveSettings(3, stack);
    QCOMPARE(settings()->value("Sidebar.Outline.3/SyncWithEditor"), QVariant(false));
}

void tst_Outline::settingsRoundTrip()
{
    {
        auto stack = newStack();
        stack->updateCurrentEditor(editorFor("cpp.olf"));
        stack->toolButtons().at(1)->click();
        // Removes the outline before saving, so what gets stored must come from the settings the
        // stack collected from it.
        stack->updateCurrentEditor(nullptr);
        stack->saveSettings(0);
    }
    QCOMPARE(settings()->value("Sidebar.Outline.0/SyncWithEditor").toBool(), false);
    QCOMPARE(settings()->value("Sidebar.Outline.0/LastFile").toString(), QString("cpp.olf"));
    QCOMPARE(settings()->value("Sidebar.Outline.0/Seen.cpp.olf").toBool(), true);
    QVERIFY(!settings()->contains("Sidebar.Outline.1/SyncWithEditor"));

    const Core::NavigationView view = m_factory->createWidget();
    std::unique_ptr<QWidget> widget(view.widget);
    auto stack = static_cast<OutlineWidgetStack *>(view.widget);
    stack->updateCurrentEditor(editorFor("cpp-shown.olf"));
    FakeOutline *shown = m_cppOutlines->made.last();
    m_factory->restoreSettings(0, stack);

    QVERIFY(!view.toolButtons.at(1)->isChecked());
    // The outline is already on display, so it is told twice: with the defaults at its creation
    // and again by restoreSettings.
    QCOMPARE(shown->syncCalls, (QList<bool>{true, false}));
    QCOMPARE(shown->restored.size(), 2);
    const QVariantMap restored = shown->restored.last();
    // SyncWithEditor is in the stored group but is not passed on to the outline.
    // Seen.cpp-shown.olf is missing too, as the outline's own present settings are not mixed in.
    QCOMPARE(restored.keys(), (QStringList{"LastFile", "Seen.cpp.olf"}));
    QCOMPARE(restored.value("LastFile").toString(), QString("cpp.olf"));

    stack->updateCurrentEditor(editorFor("cpp-next.olf"));
    QCOMPARE(m_cppOutlines->made.last()->syncCalls, QList<bool>{false});
}

void tst_Outline::emptyGroupStartsSynchronised()
{
    // Stored under number 1 while number 0 is restored below, so this false must have no effect.
    settings()->setValue("Sidebar.Outline.1/SyncWithEditor", false);
    const Core::NavigationView view = m_factory->createWidget();
    std::unique_ptr<QWidget> widget(view.widget);
    auto stack = static_cast<OutlineWidgetStack *>(view.widget);
    // Switches synchronisation off, so that the return to the default can be told from no change.
    view.toolButtons.at(1)->click();
    // What the replaced outline left behind is not in the stored group.
    stack->updateCurrentEditor(editorFor("cpp-replaced.olf"));
    stack->updateCurrentEditor(editorFor("cpp.olf"));
    FakeOutline *outline = m_cppOutlines->made.last();
    QCOMPARE(outline->restored.last().value("LastFile").toString(), QString("cpp-replaced.olf"));

    stack->restoreSettings(0);
    QVERIFY(view.toolButtons.at(1)->isChecked());
    QCOMPARE(outline->syncCalls, (QList<bool>{false, true}));
    // Restoring replaces the collected settings: the cpp-replaced.olf entry seen above is gone,
    // not merged with the empty group.
    QCOMPARE(outline->restored.last(), QVariantMap());
}

QTEST_MAIN(tst_Outline)

#include "tst_outline.moc"
