/*
 * Builds single kit editor rows through createConfigWidget() and checks what they show and what
 * they write into the kit. Tests share a kit manager started by init() and a kit in m_kit that is
 * not registered, so that writes to it are announced by unmanagedKitUpdated. A test prepares the
 * kit, looks up the information by id, creates the row, drives its main control or button as a
 * user would and reads the kit back. The row is local to the test function, so it is gone before
 * cleanup() frees the kit and then stops the manager.
 */
#include <testlib/kitenvironment.h>

#include <projectexplorer/kitinformationconfigwidget.h>

#include <utils/environment.h>

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace ProjectExplorer;
using namespace ProjectExplorer::Internal;

namespace {

// Another device of the desktop type, so that the device list changes.
IDevice::ConstPtr desktopDevice(const QString &id, const QString &name)
{
    // The temporary DesktopDevice is just the source of the clone. Id and name are replaced in its
    // map form, and the other entries go back unchanged.
    IDevice::Ptr device = DesktopDevice().clone();
    QVariantMap map = device->toMap();
    map.insert("InternalId", id);
    map.insert("Name", name);
    device->fromMap(map);
    return device;
}

} // namespace

// The editor rows of the five kit informations, each on an unregistered kit
// as the kit editor's working copy is.
class tst_KitConfigWidgets : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase() once, but init() and cleanup() around each test function and
    // each of its data rows, so no row starts with the kit of the one before.
    void initTestCase();
    void init();
    void cleanup();

    // Qt Test pairs a slot ending in _data with the test of the same name and runs that test once
    // per row, so both names must change together.
    void toolChainEntries_data();
    void toolChainEntries();
    void unknownDeviceTypeSelectsNothing();
    void deviceListResetKeepsSelection();
    void deviceListReplacedKeepsSelection();
    void sysRootTypingStoresEachChange();
    void environmentSummary_data();
    void environmentSummary();
    void environmentEditorLines();
    void environmentDialogButtons_data();
    void environmentDialogButtons();
    void environmentSummaryIsPlainText();

private:
    KitInformation *information(Core::Id id) const;

    // Members are destroyed in reverse order: the kit, then the environment, and last the
    // directory whose path the environment was given.
    QTemporaryDir m_dir;
    std::unique_ptr<TestLib::KitEnvironment> m_environment;
    std::unique_ptr<Kit> m_kit;
};

void tst_KitConfigWidgets::initTestCase()
{
    // Test mode moves the writable standard paths away from the user's own, so it has to be on
    // before the environment is built.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    m_environment.reset(new TestLib::KitEnvironment(m_dir.path()));
}

void tst_KitConfigWidgets::init()
{
    m_environment->startKitManager();
    m_environment->loadKits();
    // The kit comes last, when the manager runs and the kits are loaded; cleanup() goes the
    // opposite way.
    m_kit.reset(new Kit(Core::Id("test kit")));
}

void tst_KitConfigWidgets::cleanup()
{
    m_kit.reset();
    m_environment->stopKitManager();
}

// Returns null if no information has this id. The tests dereference the result at once, so they
// count on the id being registered.
KitInformation *tst_KitConfigWidgets::information(Core::Id id) const
{
    for (KitInformation *ki : KitManager::kitInformation()) {
        if (ki->id() == id)
            return ki;
    }
    return nullptr;
}

// A kitToolChain of zero or more is an index into toolChains, so 1 in the row "two" means clang. A
// current of -1 means that the combo box selects nothing.
void tst_KitConfigWidgets::toolChainEntries_data()
{
    QTest::addColumn<QStringList>("toolChains");
    QTest::addColumn<int>("kitToolChain");  // -1: none, -2: one not registered
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("current");

    // The placeholder is an entry of its own: it sits at index 0 and is current, though there is
    // nothing to choose.
    QTest::newRow("none") << QStringList() << -1 << QStringList("<No compiler available>")
                          << false << 0;
    // Disabled, as the kit already has the only entry on offer.
    QTest::newRow("one") << QStringList("gcc") << 0 << QStringList("gcc") << false << 0;
    // The only compiler can still be chosen by a kit that does not have it.
    QTest::newRow("one, kit has none") << QStringList("gcc") << -1 << QStringList("gcc")
                                       << true << -1;
    QTest::newRow("one, kit has another") << QStringList("gcc") << -2 << QStringList("gcc")
                                          << true << -1;
    QTest::newRow("two") << QStringList({"gcc", "clang"}) << 1 << QStringList({"gcc", "clang"})
                         << true << 1;
    QTest::newRow("unregistered") << QStringList({"gcc", "clang"}) << -2
                                  << QStringList({"gcc", "clang"}) << true << -1;
}

void tst_KitConfigWidgets::toolChainEntries()
{
    QFETCH(QStringList, toolChains);
    QFETCH(int, kitToolChain);
    QFETCH(QStringList, entries);
    QFETCH(bool, enabled);
    QFETCH(int, current);

    // Keeps the order of registration, so that the index from the data row finds its compiler and
    // first() is the combo box's entry 0.
    QList<ToolChain *> registered;
    for (const QString &name : toolChains) {
        auto tc = new TestLib::TestToolChain(name);
        QVERIFY(ToolChainManager::registerToolChain(tc));
        registered << tc;
    }
    // Stays out of the manager and is owned by the test. Its id is written with setValue() below,
    // which leaves the kit pointing at a compiler that the manager does not know.
    std::unique_ptr<ToolChain> stray(new TestLib::TestToolChain("stray"));
    if (kitToolChain >= 0)
        ToolChainKitInformation::setToolChain(m_kit.get(), registered.at(kitToolChain));
    else if (kitToolChain == -2)
        m_kit->setValue(ToolChainKitInformation::id(), stray->id());

    std::unique_ptr<KitConfigWidget> row(
                information(ToolChainKitInformation::id())->createConfigWidget(m_kit.get()));
    auto combo = qobject_cast<QComboBox *>(row->mainWidget());
    QVERIFY(combo);
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i)
        shown << combo->itemText(i);
    QCOMPARE(shown, entries);
    QCOMPARE(combo->isEnabled(), enabled);
    QCOMPARE(combo->currentIndex(), current);
    QCOMPARE(combo->toolTip(), row->toolTip());

    // Refilling the entries must not write into the kit.
    const QVariant before = m_kit->value(ToolChainKitInformation::id());
    // A combo box selects the first item added to an empty one by itself. For a row with current
    // -1, a refill that let this through would store gcc in the kit.
    row->refresh();
    QCOMPARE(m_kit->value(ToolChainKitInformation::id()), before);
    QCOMPARE(combo->currentIndex(), current);

    if (enabled) {
        // Choosing the first entry stores it; with only that entry there is
        // nothing left to choose.
        QVERIFY(current != 0);
        // The combo box signals a change only if the index really moves, so a start at 0 would
        // store nothing.
        combo->setCurrentIndex(0);
        QCOMPARE(ToolChainKitInformation::toolChain(m_kit.get()), registered.first());
        row->refresh();
        // With gcc alone the kit now has the only entry and the box turns off; with gcc and clang
        // it stays on.
        QCOMPARE(combo->isEnabled(), registered.size() > 1);
    }

    // Read-only stays disabled through later refreshes.
    row->makeReadOnly();
    // refresh() works out the enabled state anew. With two compilers it would switch the box on
    // again if the row did not remember that it is read-only.
    row->refresh();
    QVERIFY(!combo->isEnabled());
}

void tst_KitConfigWidgets::unknownDeviceTypeSelectsNothing()
{
    // The type id is stored although no entry stands for it. The row must then show no selection
    // and leave the id alone, rather than fall back to the first entry and overwrite it.
    DeviceTypeKitInformation::setDeviceTypeId(m_kit.get(), "Nobody.Offers.This");
    std::unique_ptr<KitConfigWidget> row(
                information(DeviceTypeKitInformation::id())->createConfigWidget(m_kit.get()));
    auto combo = qobject_cast<QComboBox *>(row->mainWidget());
    QVERIFY(combo);
    QVERIFY(combo->count() >= 1);
    QCOMPARE(combo->currentIndex(), -1);
    row->refresh();
    QCOMPARE(combo->currentIndex(), -1);
    QCOMPARE(DeviceTypeKitInformation::deviceTypeId(m_kit.get()), Core::Id("Nobody.Offers.This"));

    // Going from -1 to 0 is a real change, so it is stored. The test expects the desktop type to
    // be the first entry.
    combo->setCurrentIndex(0);
    QCOMPARE(DeviceTypeKitInformation::deviceTypeId(m_kit.get()), Core::Id("Desktop"));
}

void tst_KitConfigWidgets::deviceListResetKeepsSelection()
{
    DeviceManager *dm = DeviceManager::instance();
    dm->addDevice(desktopDevice("Second Desktop", "Second PC"));
    DeviceKitInformation::setDeviceId(m_kit.get(), "Second Desktop");

    std::unique_ptr<KitConfigWidget> row(
                information(DeviceKitInformation::id())->createConfigWidget(m_kit.get()));
    auto combo = qobject_cast<QComboBox *>(row->mainWidget());
    QVERIFY(combo);
    QCOMPARE(combo->currentText(), QString("Second PC"));
    // The button is known just as a QWidget here, so its text is read by property name.
    QCOMPARE(row->buttonWidget()->property("text").toString(), QString("Manage..."));

    // Created after the kit and the row are set up, so it counts nothing but writes caused by the
    // reset. A combo box can lose its current entry in a reset; the row has to find it again from
    // the kit's device id without storing the selection in between.
    QSignalSpy written(KitManager::instance(), &KitManager::unmanagedKitUpdated);
    // A new first device shifts the rows; the model resets.
    dm->addDevice(desktopDevice("AAA Desktop", "AAA PC"));

    QCOMPARE(combo->currentText(), QString("Second PC"));
    QCOMPARE(written.count(), 0);
    QCOMPARE(DeviceKitInformation::deviceId(m_kit.get()), Core::Id("Second Desktop"));

    // Both added devices are taken out again, which leaves the device list as the test found it.
    dm->removeDevice("AAA Desktop");
    dm->removeDevice("Second Desktop");
}

// The settings page hands its edited device list back: the model resets
// and the rows shift, the row still shows the kit's device.
void tst_KitConfigWidgets::deviceListReplacedKeepsSelection()
{
    DeviceManager *dm = DeviceManager::instance();
    dm->addDevice(desktopDevice("AAA Desktop", "AAA PC"));
    dm->addDevice(desktopDevice("Second Desktop", "Second PC"));
    DeviceKitInformation::setDeviceId(m_kit.get(), "Second Desktop");

    std::unique_ptr<KitConfigWidget> row(
                information(DeviceKitInformation::id())->createConfigWidget(m_kit.get()));
    auto combo = qobject_cast<QComboBox *>(row->mainWidget());
    QVERIFY(combo);
    QCOMPARE(combo->currentText(), QString("Second PC"));
    const int oldRow = combo->currentIndex();

    QSignalSpy written(KitManager::instance(), &KitManager::unmanagedKitUpdated);
    // The order matters: cloneInstance() makes the copy to edit, the removal touches that copy,
    // replaceInstance() hands it back and removeClonedInstance() ends the edit.
    DeviceManager *clone = DeviceManager::cloneInstance();
    QVERIFY(clone);
    clone->removeDevice("AAA Desktop");
    DeviceManager::replaceInstance();
    DeviceManager::removeClonedInstance();

    // The removed device stood before the kit's device, so the entry moves up by one, for example
    // from 2 to 1. Keeping the old index would show a wrong device or none.
    QCOMPARE(combo->currentIndex(), oldRow - 1);
    QCOMPARE(combo->currentText(), QString("Second PC"));
    QCOMPARE(written.count(), 0);
    QCOMPARE(DeviceKitInformation::deviceId(m_kit.get()), Core::Id("Second Desktop"));

    // A choice made afterwards is stored.
    combo->setCurrentIndex(0);
    // Entry 0 is compared with device 0 of the manager, so both must list the devices in the same
    // order.
    QCOMPARE(DeviceKitInformation::deviceId(m_kit.get()), dm->deviceAt(0)->id());
    dm->removeDevice("Second Desktop");
}

// The kit editor refreshes every row on each change of its working copy; the
// line edit must keep what was typed.
void tst_KitConfigWidgets::sysRootTypingStoresEachChange()
{
    std::unique_ptr<KitConfigWidget> row(
                information(SysRootKitInformation::id())->createConfigWidget(m_kit.get()));
    auto edit = qobject_cast<QLineEdit *>(row->mainWidget());
    QVERIFY(edit);
    // Plays the kit editor's part: each write made by the line edit comes straight back as a
    // refresh() while the text is still being changed. With the row as receiver, the connection
    // ends when the row does.
    connect(KitManager::instance(), &KitManager::unmanagedKitUpdated,
            row.get(), &KitConfigWidget::refresh);

    // The last two texts differ from the path they are stored as: "/opt//sys/" becomes "/opt/sys".
    // A refresh that put the stored path back would take away the slash just typed.
    const QStringList typed({"/", "/op", "/opt/", "/opt//sys/"});
    for (const QString &text : typed) {
        edit->setText(text);
        QCOMPARE(edit->text(), text);
        QCOMPARE(SysRootKitInformation::sysRoot(m_kit.get()),
                 Utils::FileName::fromUserInput(text));
    }

    // A value set from elsewhere is shown on refresh.
    SysRootKitInformation::setSysRoot(m_kit.get(), Utils::FileName::fromString("/srv/root"));
    // No refresh() is called here; setSysRoot() changes the kit and the connection above brings
    // that to the row.
    QCOMPARE(edit->text(), QString("/srv/root"));

    QPalette palette;
    palette.setColor(QPalette::Active, QPalette::Text, QColor(1, 2, 3));
    row->setPalette(palette);
    // The line edit sits inside a chooser widget, and the row has to pass the active text colour
    // on to it. The chooser is reached as a plain QWidget, hence the lookup by property name.
    auto chooser = edit->parentWidget();
    QCOMPARE(chooser->property("okColor").value<QColor>(), QColor(1, 2, 3));

    row->makeReadOnly();
    QVERIFY(edit->isReadOnly());
    QVERIFY(!row->buttonWidget()->isEnabled());
}

void tst_KitConfigWidgets::environmentSummary_data()
{
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QString>("summary");

    // The changes are given out of order, so the summary has to sort them by name. One without "="
    // is a removal and shows as its bare name, as "C" does below.
    QTest::newRow("sorted") << QStringList({"B=2", "A=1"}) << QString("A=1; B=2");
    QTest::newRow("removal") << QStringList({"Z=1", "C"}) << QString("C; Z=1");
    QTest::newRow("none") << QStringList() << QString("No changes to apply.");
}

void tst_KitConfigWidgets::environmentSummary()
{
    QFETCH(QStringList, changes);
    QFETCH(QString, summary);

    EnvironmentKitInformation::setEnvironmentChanges(
                m_kit.get(), Utils::EnvironmentItem::fromStringList(changes));
    std::unique_ptr<KitConfigWidget> row(
                information(EnvironmentKitInformation::id())->createConfigWidget(m_kit.get()));
    auto label = qobject_cast<QLabel *>(row->mainWidget());
    QVERIFY(label);
    // The row is in no layout here, so the label gets a width before refresh() fills it; the
    // expected summaries are the full texts.
    label->resize(400, label->height());
    row->refresh();
    QCOMPARE(label->text(), summary);
}

// The editor's lines become the kit's changes; Apply keeps the dialog open.
void tst_KitConfigWidgets::environmentEditorLines()
{
    EnvironmentKitInformation::setEnvironmentChanges(
                m_kit.get(), Utils::EnvironmentItem::fromStringList({"B=2", "A=1"}));
    std::unique_ptr<KitConfigWidget> row(
                information(EnvironmentKitInformation::id())->createConfigWidget(m_kit.get()));
    auto button = qobject_cast<QPushButton *>(row->buttonWidget());
    QVERIFY(button);
    QCOMPARE(button->text(), QString("Change..."));
    button->click();

    // The dialog is a descendant of the main widget, which is how the test reaches it.
    auto dialog = row->mainWidget()->findChild<QDialog *>();
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QString("Edit Environment Changes"));
    auto editor = dialog->findChild<QPlainTextEdit *>();
    QVERIFY(editor);
    QCOMPARE(editor->toPlainText(), QString("A=1\nB=2"));

    // Four lines give four items. "FOO" has no "=" and unsets the variable; "=X=1" splits at the
    // second "=", as a leading one belongs to the name; the empty line becomes an unset item with
    // an empty name; "${PATH}" is stored unexpanded.
    editor->setPlainText("FOO\n=X=1\n\nPATH=${PATH}:/opt");
    auto buttons = dialog->findChild<QDialogButtonBox *>();
    buttons->button(QDialogButtonBox::Apply)->click();
    QVERIFY(row->mainWidget()->findChild<QDialog *>());

    // The kit keeps the typed order, with FOO before =X; the sorting applies to what is shown.
    const QList<Utils::EnvironmentItem> items
            = EnvironmentKitInformation::environmentChanges(m_kit.get());
    QCOMPARE(items.size(), 4);
    QVERIFY(items.at(0).unset);
    QCOMPARE(items.at(0).name, QString("FOO"));
    QCOMPARE(items.at(1).name, QString("=X"));
    QCOMPARE(items.at(1).value, QString("1"));
    QVERIFY(items.at(2).unset);
    QCOMPARE(items.at(2).name, QString());
    QCOMPARE(items.at(3).value, QString("${PATH}:/opt"));

    // Read-only closes the dialog without applying.
    editor->setPlainText("LOST=1");
    row->makeReadOnly();
    QVERIFY(!button->isEnabled());
    QCOMPARE(EnvironmentKitInformation::environmentChanges(m_kit.get()).size(), 4);
    QVERIFY(!dialog->isVisible());
    // The closed dialog waits for its deferred deletion, and no event loop runs here to carry it
    // out. After this line dialog and editor must not be used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A disabled button ignores click(), so it is switched on just to open a new dialog and see
    // that the dropped text was not kept.
    button->setEnabled(true);
    button->click();
    QVERIFY(row->mainWidget()->findChild<QDialog *>()->findChild<QPlainTextEdit *>()
            ->toPlainText() != QString("LOST=1"));
}

void tst_KitConfigWidgets::environmentDialogButtons_data()
{
    // The button travels as an int and is cast back to StandardButton in the test.
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("stored");

    QTest::newRow("ok") << int(QDialogButtonBox::Ok) << QString("NEW=1");
    QTest::newRow("cancel") << int(QDialogButtonBox::Cancel) << QString("OLD=1");
}

// Both buttons close the dialog; only Ok applies the text.
void tst_KitConfigWidgets::environmentDialogButtons()
{
    QFETCH(int, button);
    QFETCH(QString, stored);

    EnvironmentKitInformation::setEnvironmentChanges(
                m_kit.get(), Utils::EnvironmentItem::fromStringList({"OLD=1"}));
    std::unique_ptr<KitConfigWidget> row(
                information(EnvironmentKitInformation::id())->createConfigWidget(m_kit.get()));
    auto change = qobject_cast<QPushButton *>(row->buttonWidget());
    change->click();
    // The pointer turns null when the dialog is deleted, which is what the check after the
    // deferred deletion relies on.
    QPointer<QDialog> dialog = row->mainWidget()->findChild<QDialog *>();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    dialog->findChild<QPlainTextEdit *>()->setPlainText("NEW=1");
    dialog->findChild<QDialogButtonBox *>()
            ->button(QDialogButtonBox::StandardButton(button))->click();

    QCOMPARE(Utils::EnvironmentItem::toStringList(
                 EnvironmentKitInformation::environmentChanges(m_kit.get())),
             QStringList(stored));
    // Closing hides the dialog at once, but the object lives until its deferred deletion is
    // handled. Without that step the search below could find the old dialog.
    QVERIFY(!dialog->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!dialog);

    // A second click opens a fresh dialog showing the kit's changes.
    change->click();
    dialog = row->mainWidget()->findChild<QDialog *>();
    QVERIFY(dialog);
    QCOMPARE(dialog->findChild<QPlainTextEdit *>()->toPlainText(), stored);
}

// Variable names and values come from kit files: never rendered as markup.
void tst_KitConfigWidgets::environmentSummaryIsPlainText()
{
    EnvironmentKitInformation::setEnvironmentChanges(
                m_kit.get(), Utils::EnvironmentItem::fromStringList({"A=<b>x</b>"}));
    std::unique_ptr<KitConfigWidget> row(
                information(EnvironmentKitInformation::id())->createConfigWidget(m_kit.get()));
    auto label = qobject_cast<QLabel *>(row->mainWidget());
    QVERIFY(label);
    label->resize(400, label->height());
    row->refresh();
    QCOMPARE(label->text(), QString("A=<b>x</b>"));
    // text() returns the same string for plain and rich text, so just the format proves that the
    // tags are shown as typed. By default a label would detect "<b>x</b>" as markup and show a
    // bold x.
    QCOMPARE(label->textFormat(), Qt::PlainText);
}

// Supplies main() with an application object. The moc include has to follow because the Q_OBJECT
// class is defined in this source file.
QTEST_MAIN(tst_KitConfigWidgets)

#include "tst_kitconfigwidgets.moc"
