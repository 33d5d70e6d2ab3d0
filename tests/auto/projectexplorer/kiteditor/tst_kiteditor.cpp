/*
 * Opens the kit editor on a kit, or on none for a new one, and checks which changes stay in its
 * working copy and when they reach the kit manager. Changes to the working copy refresh the rows;
 * apply() copies it into the kit or registers a new one, and discard() loads it again from the
 * kit. Controls are found by searching the widget tree for object names, action texts and label
 * texts. Each test starts with a fresh manager and m_desktop as the default kit, and cleanup()
 * checks that no working copy was left registered.
 */
#include <testlib/kitenvironment.h>

#include <projectexplorer/kitconfigwidget.h>
#include <projectexplorer/kitmanagerconfigwidget.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace ProjectExplorer;
using namespace ProjectExplorer::Internal;

namespace {

// Relies on the object name set in the editor and returns null if that name changes.
QLineEdit *nameEdit(QWidget *editor)
{
    return editor->findChild<QLineEdit *>("nameEdit");
}

QLineEdit *fileSystemNameEdit(QWidget *editor)
{
    return editor->findChild<QLineEdit *>("fileSystemFriendlyNameEdit");
}

// The only row whose main control is a line edit.
QLineEdit *sysRootEdit(QWidget *editor)
{
    // The search also meets the two name fields. They are told apart by the "Mark as Mutable"
    // action, so the action's text must match exactly.
    for (QLineEdit *edit : editor->findChildren<QLineEdit *>()) {
        for (QAction *action : edit->actions()) {
            if (action->text() == "Mark as Mutable")
                return edit;
        }
    }
    return nullptr;
}

// A row the test controls: its visibility and how often it refreshed.
class TestRow : public KitConfigWidget
{
public:
    TestRow(Kit *k, const KitInformation *ki) : KitConfigWidget(k, ki) {}
    // The row owns the label even after the editor has placed it among its widgets. A deleted
    // widget leaves its parent by itself, but the row has to go before that parent deletes its
    // children.
    ~TestRow() override { delete m_label; }

    QString displayName() const override { return QStringLiteral("Test row:"); }
    void makeReadOnly() override {}
    void refresh() override { ++refreshes; }
    bool visibleInKit() override { return visible; }
    QWidget *mainWidget() const override { return m_label; }

    // Read through visibleInKit(), so a change here shows only when the editor asks again.
    bool visible = true;
    int refreshes = 0;

private:
    QLabel *m_label = new QLabel;
};

// TestRow needs some information to be constructed with; the tests take the one for the sys root,
// although the editor has a row for it already.
const KitInformation *information(Core::Id id)
{
    for (const KitInformation *ki : KitManager::kitInformation()) {
        if (ki->id() == id)
            return ki;
    }
    return nullptr;
}

// Counts exact matches at any depth below the editor, so a row that was added twice gives 2.
int labelCount(QWidget *editor, const QString &text)
{
    int count = 0;
    for (QLabel *label : editor->findChildren<QLabel *>()) {
        if (label->text() == text)
            ++count;
    }
    return count;
}

// Working copies carry the id "modified kit". A registered kit with that id would mean that a
// working copy was added as it is, without an id of its own.
bool workingCopyRegistered()
{
    for (const Kit *k : KitManager::kits()) {
        if (k->id() == Core::Id("modified kit"))
            return true;
    }
    return false;
}

} // namespace

// The kit editor: a working copy that reaches the kit manager only on apply.
class tst_KitEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void dirtyAndDiscard();
    void defaultMarkSurvivesApply();
    void newKitGetsFreshId();
    void fileSystemName_data();
    void fileSystemName();
    void fileSystemNameIsSilent();
    void notUniqueName();
    void stickyRows();
    void sysRootTypedAsIs();
    void workingCopyChangeRefreshesRows();
    void nameCursorStaysOnOtherChanges();
    void expandedNameFollowsWorkingCopy();
    void mutableAction();
    void rowsAddedOnceAndVisibility();
    void defaultMarkUnchangedIsSilent();
    void autoDetectionChangeSignalled();
    void removeKitDeregisters();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TestLib::KitEnvironment> m_environment;
    // Not owned: init() fetches it from the manager for each test, and it must not be used once
    // cleanup() has stopped the manager.
    Kit *m_desktop = nullptr;
};

void tst_KitEditor::initTestCase()
{
    // Has to come before the environment, so that nothing is looked up in the user's own paths.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    m_environment.reset(new TestLib::KitEnvironment(m_dir.path()));
}

void tst_KitEditor::init()
{
    m_environment->startKitManager();
    m_environment->loadKits();
    m_desktop = KitManager::defaultKit();
    QVERIFY(m_desktop);
}

void tst_KitEditor::cleanup()
{
    // The editors are local to the test functions, so they are destroyed by now and this also
    // covers what their destructors do.
    QVERIFY(!workingCopyRegistered());
    m_environment->stopKitManager();
}

void tst_KitEditor::dirtyAndDiscard()
{
    std::unique_ptr<KitManagerConfigWidget> editor(KitManager::createConfigWidget(m_desktop));
    QVERIFY(!editor->isDirty());
    QCOMPARE(nameEdit(editor.get())->text(), QString("Desktop"));

    nameEdit(editor.get())->setText("Renamed");
    QVERIFY(editor->isDirty());
    QCOMPARE(editor->displayName(), QString("Renamed"));
    // Typing changes the name reported by the editor, while the kit keeps its own until apply().
    QCOMPARE(m_desktop->displayName(), QString("Desktop"));

    editor->discard();
    QVERIFY(!editor->isDirty());
    QCOMPARE(nameEdit(editor.get())->text(), QString("Desktop"));
}

// Applying copies into the kit, which reloads the editor before the default is set.
void tst_KitEditor::defaultMarkSurvivesApply()
{
    Kit *other = TestLib::KitEnvironment::addKit("Other");
    QCOMPARE(KitManager::defaultKit(), m_desktop);

    std::unique_ptr<KitManagerConfigWidget> editor(KitManager::createConfigWidget(other));
    QSignalSpy dirty(editor.get(), &KitManagerConfigWidget::dirty);
    editor->setIsDefaultKit(true);
    QCOMPARE(dirty.count(), 1);
    QVERIFY(editor->isDirty());
    nameEdit(editor.get())->setText("Chosen");

    // While the reload runs, the manager still names Desktop as the default kit. An editor that
    // took the mark from there would forget the choice, so it has to carry the mark over the
    // reload.
    editor->apply();
    QCOMPARE(KitManager::defaultKit(), other);
    QCOMPARE(other->displayName(), QString("Chosen"));
    QVERIFY(editor->isDefaultKit());
    QVERIFY(!editor->isDirty());
}

void tst_KitEditor::newKitGetsFreshId()
{
    QStringList added;
    connect(KitManager::instance(), &KitManager::kitAdded, this, [&added](Kit *k) {
        added << QString::fromUtf8(k->id().name());
    });

    std::unique_ptr<KitManagerConfigWidget> editor(KitManager::createConfigWidget(nullptr));
    // Without a kit behind it the editor is dirty from the start, before anything is typed.
    QVERIFY(editor->isDirty());
    QVERIFY(editor->configures(nullptr));
    nameEdit(editor.get())->setText("Fresh");

    editor->apply();
    QCOMPARE(added.size(), 1);
    QVERIFY(added.first() != QString("modified kit"));
    // The id was kept as text when kitAdded came in, so it is turned back into an Id for the
    // lookup.
    Kit *registered = KitManager::find(Core::Id::fromString(added.first()));
    QVERIFY(registered);
    // After the first apply() the same editor belongs to the kit it registered and no longer to
    // null.
    QVERIFY(editor->configures(registered));
    QCOMPARE(registered->displayName(), QString("Fresh"));
    QVERIFY(!editor->isDirty());

    // Destroyed early, so that the check also covers the end of the working copy.
    editor.reset();
    QVERIFY(!workingCopyRegistered());
}

void tst_KitEditor::fileSystemName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");

    // Letters, digits, underscore and hyphen pass; the rows below each hold one character that is
    // dropped.
    QTest::newRow("allowed") << "Build_dir-2" << "Build_dir-2";
    QTest::newRow("space") << "a b" << "ab";
    QTest::newRow("dot") << "a.b" << "ab";
    QTest::newRow("slash") << "a/b" << "ab";
    QTest::newRow("plus") << "a+b" << "ab";
}

void tst_KitEditor::fileSystemName()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);

    std::unique_ptr<KitManagerConfigWidget> editor(KitManager::createConfigWidget(m_desktop));
    QLineEdit *edit = fileSystemNameEdit(editor.get());
    QVERIFY(edit);
    // Typing key by key means that a refused character is lost alone: for "a b" the space is
    // dropped and b still arrives.
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), kept);
    QCOMPARE(editor->workingCopy()->customFileSystemFriendlyName(), kept);
}

// Only the name notifies; the file-system name is seen when asked.
void tst_KitEditor::fileSystemNameIsSilent()
{
    std::unique_ptr<KitManagerConfigWidget> editor(KitManager::createConfigWidget(m_desktop));
    QSignalSpy dirty(editor.get(), &KitManagerConfigWidget::dirty);
    QSignalSpy updated(KitManager::instance(), &KitManager::unmanagedKitUpdated);
    fileSystemNameEdit(editor.get())->setText("plain");
    QCOMPARE(dirty.count(), 0);
    QCOMPARE(updated.count(), 0);
    // dirty() was not emitted, yet the change counts. isDirty() therefore cannot be a mere record
    // of that signal, and listeners have to ask.
    QVERIFY(editor->isDirty());
}

void tst_KitEditor::notUniqueName()
{
    std::unique_ptr<KitManagerConfigWidget> editor(KitManager::createConfigWidget(m_desktop));
    QVERIFY(!editor->hasWarning());
    // The editor is told about uniqueness from outside, so no second kit of the same name is
    // needed.
    editor->setHasUniqueName(false);
    QVERIFY(editor->hasWarning());
    QVERIFY(editor->validityMessage().contains("<b>Warning: </b>Display name is not unique.<br>"));
    editor->setHasUniqueName(true);
    QVERIFY(!editor->validityMessage().contains("Display name is not unique."));
}

void tst_KitEditor::stickyRows()
{
    // Set before the editor is opened, so that the rows are built with it.
    m_desktop->setSticky(SysRootKitInformation::id(), true);
    std::unique_ptr<KitManagerConfigWidget> editor(KitManager::createConfigWidget(m_desktop));

    QLineEdit *sysRoot = sysRootEdit(editor.get());
    QVERIFY(sysRoot);
    // The "Mark as Mutable" action is expected to be the last one on the control.
    QAction *mutableAction = sysRoot->actions().last();
    QVERIFY(!mutableAction->isEnabled());
    QVERIFY(!sysRoot->isReadOnly());

    // Stickiness alone disables just the mutable action; the field stays editable until this call.
    editor->makeStickySubWidgetsReadOnly();
    QVERIFY(sysRoot->isReadOnly());
}

// Each keystroke lands in the working copy; the refresh leaves the edit alone.
void tst_KitEditor::sysRootTypedAsIs()
{
    std::unique_ptr<KitManagerConfigWidget> editor(KitManager::createConfigWidget(m_desktop));
    QLineEdit *sysRoot = sysRootEdit(editor.get());
    QVERIFY(sysRoot);
    // The double and the trailing slash are what cleaning removes: "/tmp/x//sub/" is stored as
    // "/tmp/x/sub", while the field must still show the typed text after each key.
    const QString typed = m_dir.path() + "//sub/";
    sysRoot->setFocus();
    QTest::keyClicks(sysRoot, typed);
    QCOMPARE(sysRoot->text(), typed);
    QCOMPARE(SysRootKitInformation::sysRoot(editor->workingCopy()).toString(),
             QDir::cleanPath(typed));
    QVERIFY(editor->isDirty());
}

// A change of the working copy from elsewhere is fixed and shown by the rows.
void tst_KitEditor::workingCopyChangeRefreshesRows()
{
    std::unique_ptr<KitManagerConfigWidget> editor(KitManager::createConfigWidget(m_desktop));
    auto row = new TestRow(editor->workingCopy(), information(SysRootKitInformation::id()));
    editor->addConfigWidget(row);
    QSignalSpy dirty(editor.get(), &KitManagerConfigWidget::dirty);

    // Goes past the line edit, so the field can learn the value only through a refresh. One change
    // gives exactly one refresh and one dirty().
    SysRootKitInformation::setSysRoot(editor->workingCopy(), Utils::FileName::fromString("/srv"));
    QCOMPARE(sysRootEdit(editor.get())->text(), QString("/srv"));
    QCOMPARE(row->refreshes, 1);
    QCOMPARE(dirty.count(), 1);

    // A compiler nobody registered is dropped by the fix.
    editor->workingCopy()->setValue(ToolChainKitInformation::id(), QByteArray("no such compiler"));
    // The working copy is put right while setValue() is still being handled, so the unknown id is
    // gone already. The editor remains dirty because of the sys root set above.
    QVERIFY(editor->workingCopy()->value(ToolChainKitInformation::id()).toByteArray().isEmpty());
    QVERIFY(editor->isDirty());
    QVERIFY(!m_desktop->value(ToolChainKitInformation::id()).toByteArray()
            .startsWith("no such"));
}

// Refreshing after a change made in another row must not move the cursor.
void tst_KitEditor::nameCursorStaysOnOtherChanges()
{
    std::unique_ptr<KitManagerConfigWidget> editor(KitManager::createConfigWidget(m_desktop));
    QLineEdit *name = nameEdit(editor.get());
    // QLineEdit::setText() moves the cursor to the end, so a cursor still at 2 after the refresh
    // shows that the unchanged name was not written again.
    name->setCursorPosition(2);
    SysRootKitInformation::setSysRoot(editor->workingCopy(), Utils::FileName::fromString("/srv"));
    QCOMPARE(name->text(), QString("Desktop"));
    QCOMPARE(name->cursorPosition(), 2);

    name->setFocus();
    name->setCursorPosition(0);
    // Three keys put the cursor at 3. If a refresh after "M" sent it to the end, the next keys
    // would give "MDesktopy " instead.
    QTest::keyClicks(name, "My ");
    QCOMPARE(name->text(), QString("My Desktop"));
    QCOMPARE(name->cursorPosition(), 3);
}

// The expanded name is computed again whenever the working copy changes.
void tst_KitEditor::expandedNameFollowsWorkingCopy()
{
    auto gcc = new TestLib::TestToolChain("gcc");
    auto clang = new TestLib::TestToolChain("clang");
    QVERIFY(ToolChainManager::registerToolChain(gcc));
    QVERIFY(ToolChainManager::registerToolChain(clang));
    // Has to precede the editor, whose working copy takes the compiler over from the kit.
    ToolChainKitInformation::setToolChain(m_desktop, gcc);

    std::unique_ptr<KitManagerConfigWidget> editor(KitManager::createConfigWidget(m_desktop));
    nameEdit(editor.get())->setText("Kit %{Compiler:Name}");
    QCOMPARE(editor->displayName(), QString("Kit gcc"));
    QCOMPARE(nameEdit(editor.get())->text(), QString("Kit %{Compiler:Name}"));

    // The typed text stays the same, but its expansion goes from "Kit gcc" to "Kit clang". A name
    // expanded just once, while typing, would be out of date.
    ToolChainKitInformation::setToolChain(editor->workingCopy(), clang);
    QCOMPARE(editor->displayName(), QString("Kit clang"));
    QCOMPARE(m_desktop->displayName(), QString("Desktop"));
}

void tst_KitEditor::mutableAction()
{
    m_desktop->setMutable(SysRootKitInformation::id(), true);
    std::unique_ptr<KitManagerConfigWidget> editor(KitManager::createConfigWidget(m_desktop));
    QAction *action = sysRootEdit(editor.get())->actions().last();
    QVERIFY(action->isEnabled());
    QVERIFY(action->isChecked());
    // With this policy Qt shows the widget's own actions as its context menu, which is how the
    // user reaches the action.
    QCOMPARE(sysRootEdit(editor.get())->contextMenuPolicy(), Qt::ActionsContextMenu);

    QSignalSpy dirty(editor.get(), &KitManagerConfigWidget::dirty);
    // Turns the mark off in the working copy; the kit keeps its own mark, and that difference
    // makes the editor dirty.
    action->toggle();
    QVERIFY(!dirty.isEmpty());
    QVERIFY(!editor->workingCopy()->isMutable(SysRootKitInformation::id()));
    QVERIFY(m_desktop->isMutable(SysRootKitInformation::id()));
    QVERIFY(editor->isDirty());
}

void tst_KitEditor::rowsAddedOnceAndVisibility()
{
    std::unique_ptr<KitManagerConfigWidget> editor(KitManager::createConfigWidget(m_desktop));
    auto row = new TestRow(editor->workingCopy(), information(SysRootKitInformation::id()));
    editor->addConfigWidget(row);
    // Adding the same row again, or null, must do nothing.
    editor->addConfigWidget(row);
    editor->addConfigWidget(nullptr);
    QCOMPARE(labelCount(editor.get(), "Test row:"), 1);

    // isVisible() is false as long as an ancestor is hidden, so the editor has to be shown before
    // visibility can be checked.
    editor->show();
    // A row that was kept twice would be refreshed twice and give 2.
    QCOMPARE(row->refreshes, 1);
    QLabel *label = nullptr;
    // The editor makes this label itself from displayName(); it is not the row's m_label.
    for (QLabel *l : editor->findChildren<QLabel *>()) {
        if (l->text() == "Test row:")
            label = l;
    }
    QVERIFY(label->isVisible());
    QVERIFY(row->mainWidget()->isVisible());
    row->visible = false;
    // Asks the rows again through visibleInKit(). The label and the control must go together, and
    // the other rows stay.
    editor->updateVisibility();
    QVERIFY(!label->isVisible());
    QVERIFY(!row->mainWidget()->isVisible());
    QVERIFY(sysRootEdit(editor.get())->isVisible());
}

void tst_KitEditor::defaultMarkUnchangedIsSilent()
{
    std::unique_ptr<KitManagerConfigWidget> editor(KitManager::createConfigWidget(m_desktop));
    QVERIFY(editor->isDefaultKit());
    QSignalSpy dirty(editor.get(), &KitManagerConfigWidget::dirty);
    // The kit is the default already, so this changes nothing and sends nothing; the call with
    // false does change the mark and sends one signal.
    editor->setIsDefaultKit(true);
    QCOMPARE(dirty.count(), 0);
    editor->setIsDefaultKit(false);
    QCOMPARE(dirty.count(), 1);
    QVERIFY(editor->isDirty());
}

void tst_KitEditor::autoDetectionChangeSignalled()
{
    std::unique_ptr<KitManagerConfigWidget> editor(KitManager::createConfigWidget(m_desktop));
    QSignalSpy changed(editor.get(), &KitManagerConfigWidget::isAutoDetectedChanged);
    const bool wasAutoDetected = m_desktop->isAutoDetected();
    // Changes the kit itself and not the working copy, so the editor loads it again. The flag is
    // the same before and after, hence no signal.
    m_desktop->setUnexpandedDisplayName("Renamed elsewhere");
    QCOMPARE(changed.count(), 0);
    QCOMPARE(nameEdit(editor.get())->text(), QString("Renamed elsewhere"));
    // Negating the old value makes this a real change whatever the loaded kit had.
    m_desktop->setAutoDetected(!wasAutoDetected);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(editor->workingCopy()->isAutoDetected(), !wasAutoDetected);
}

void tst_KitEditor::removeKitDeregisters()
{
    Kit *other = TestLib::KitEnvironment::addKit("Other");
    // Copied beforehand, as the kit must not be touched once removeKit() has taken it out of the
    // manager.
    const Core::Id id = other->id();
    std::unique_ptr<KitManagerConfigWidget> editor(KitManager::createConfigWidget(other));
    editor->removeKit();
    QVERIFY(!KitManager::find(id));
    editor.reset();

    // Nothing registered yet: nothing to remove.
    const int kits = KitManager::kits().size();
    // An editor for a new kit has nothing in the manager, so removeKit() must leave the number of
    // kits as it was.
    editor.reset(KitManager::createConfigWidget(nullptr));
    editor->removeKit();
    QCOMPARE(KitManager::kits().size(), kits);
}

QTEST_MAIN(tst_KitEditor)

#include "tst_kiteditor.moc"
