#include <testlib/kitenvironment.h>

#include <projectexplorer/kitmanagerconfigwidget.h>

#include <QAction>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace ProjectExplorer;
using namespace ProjectExplorer::Internal;

namespace {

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
    for (QLineEdit *edit : editor->findChildren<QLineEdit *>()) {
        for (QAction *action : edit->actions()) {
            if (action->text() == "Mark as Mutable")
                return edit;
        }
    }
    return nullptr;
}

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

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TestLib::KitEnvironment> m_environment;
    Kit *m_desktop = nullptr;
};

void tst_KitEditor::initTestCase()
{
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
    QVERIFY(editor->isDirty());
    QVERIFY(editor->configures(nullptr));
    nameEdit(editor.get())->setText("Fresh");

    editor->apply();
    QCOMPARE(added.size(), 1);
    QVERIFY(added.first() != QString("modified kit"));
    Kit *registered = KitManager::find(Core::Id::fromString(added.first()));
    QVERIFY(registered);
    QVERIFY(editor->configures(registered));
    QCOMPARE(registered->displayName(), QString("Fresh"));
    QVERIFY(!editor->isDirty());

    editor.reset();
    QVERIFY(!workingCopyRegistered());
}

void tst_KitEditor::fileSystemName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");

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
    QVERIFY(editor->isDirty());
}

void tst_KitEditor::notUniqueName()
{
    std::unique_ptr<KitManagerConfigWidget> editor(KitManager::createConfigWidget(m_desktop));
    QVERIFY(!editor->hasWarning());
    editor->setHasUniqueName(false);
    QVERIFY(editor->hasWarning());
    QVERIFY(editor->validityMessage().contains("<b>Warning: </b>Display name is not unique.<br>"));
    editor->setHasUniqueName(true);
    QVERIFY(!editor->validityMessage().contains("Display name is not unique."));
}

void tst_KitEditor::stickyRows()
{
    m_desktop->setSticky(SysRootKitInformation::id(), true);
    std::unique_ptr<KitManagerConfigWidget> editor(KitManager::createConfigWidget(m_desktop));

    QLineEdit *sysRoot = sysRootEdit(editor.get());
    QVERIFY(sysRoot);
    QAction *mutableAction = sysRoot->actions().last();
    QVERIFY(!mutableAction->isEnabled());
    QVERIFY(!sysRoot->isReadOnly());

    editor->makeStickySubWidgetsReadOnly();
    QVERIFY(sysRoot->isReadOnly());
}

// Each keystroke lands in the working copy; the refresh leaves the edit alone.
void tst_KitEditor::sysRootTypedAsIs()
{
    std::unique_ptr<KitManagerConfigWidget> editor(KitManager::createConfigWidget(m_desktop));
    QLineEdit *sysRoot = sysRootEdit(editor.get());
    QVERIFY(sysRoot);
    const QString typed = m_dir.path() + "//sub/";
    sysRoot->setFocus();
    QTest::keyClicks(sysRoot, typed);
    QCOMPARE(sysRoot->text(), typed);
    QCOMPARE(SysRootKitInformation::sysRoot(editor->workingCopy()).toString(),
             QDir::cleanPath(typed));
    QVERIFY(editor->isDirty());
}

QTEST_MAIN(tst_KitEditor)

#include "tst_kiteditor.moc"
