/*
 * Drives the Devices settings page and its dialogs through their real widgets, looked up by type
 * and label text, and compares what they show with what the device manager holds. QtTest runs
 * init() and cleanup() around each data row, so every row gets its own directory, environment and
 * page. Tests that need devices put them into the manager before first asking for the page widget.
 * From then on two states matter: the widgets show pending edits, while deviceNames() shows what
 * has been applied. Modal dialogs block the click that opens them, so the code that answers a
 * dialog is registered before that click.
 */
#include <projectexplorer/devicesupport/desktopdevice.h>
#include <projectexplorer/devicesupport/desktopdevicefactory.h>
#include <projectexplorer/devicesupport/devicemanager.h>
#include <projectexplorer/devicesupport/devicefactoryselectiondialog.h>
#include <projectexplorer/devicesupport/devicesettingspage.h>
#include <projectexplorer/devicesupport/devicetestdialog.h>
#include <projectexplorer/devicesupport/idevicefactory.h>
#include <projectexplorer/devicesupport/idevicewidget.h>
#include <projectexplorer/devicesupport/localprocesslist.h>

#include <testlib/deviceenvironment.h>
#include <testlib/modalbox.h>

#include <core/icore.h>
#include <extensionsystem/pluginmanager.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

#include <memory>

using namespace ProjectExplorer;

namespace {

using TestLib::TestDevice;
const char *const testType = TestLib::testDeviceType;

// Counts calls and does nothing else. It does not emit finished() itself, so a test counts as
// running until the signal is emitted by hand.
class TestTester : public DeviceTester
{
public:
    void testDevice(const IDevice::ConstPtr &) override { ++started; }
    void stopTest() override { ++stopped; }

    // Fits the TesterMaker pointer that the test devices take. The result has no parent yet; the
    // tests later find it as a child of the test dialog.
    static DeviceTester *make() { return new TestTester; }

    // Static, so the counts can still be read when the dialog and its tester are gone.
    static int started;
    static int stopped;
};

int TestTester::started = 0;
int TestTester::stopped = 0;

// The name doubles as the id: device("Board") has the id "Board", so two calls with one name make
// two devices with the same id.
IDevice::ConstPtr device(const QString &name, IDevice::Origin origin = IDevice::ManuallyAdded,
                         IDevice::DeviceState state = IDevice::StateUnknown,
                         TestDevice::TesterMaker tester = nullptr)
{
    auto d = new TestDevice(name, Core::Id::fromString(name), origin, IDevice::Hardware, tester);
    // Set through the plain pointer, because the ConstPtr returned below gives only const access.
    d->setDeviceState(state);
    return IDevice::ConstPtr(d);
}

// Counts how often the page asks it to write its values into the device.
class ToolWidget : public IDeviceWidget
{
public:
    explicit ToolWidget(const IDevice::Ptr &device) : IDeviceWidget(device) { }
    void updateDeviceFromUi() override { ++updates; }

    // Static because the page creates and destroys the widgets itself. init() does not reset it,
    // so a test has to do so before it counts.
    static int updates;
};

int ToolWidget::updates = 0;

// A test device with its own widget, a process list and two actions; an
// action records what it saw and disconnects the device.
class ToolDevice : public TestDevice
{
public:
    // Takes the id apart from the name, so that a device can claim an id already in use under
    // another name, as "Board Mk2" does with "Board".
    ToolDevice(const QString &name, Core::Id id, Origin origin, TesterMaker tester)
        : TestDevice(name, id, origin, Hardware, tester)
    {
    }

    // The page's buttons follow this order, so a change here also changes the expected button
    // column.
    QList<Core::Id> actionIds() const override { return {"Tool.Reset", "Tool.Flash"}; }
    QString displayNameForActionId(Core::Id id) const override
    {
        return id == "Tool.Reset" ? QStringLiteral("Reset") : QStringLiteral("Flash");
    }
    void executeAction(Core::Id id, QWidget *) override
    {
        // Gives entries such as "Tool.Flash:Typed". The name part shows whether typed text had
        // reached the device by the time the action ran.
        actions << id.toString() + QLatin1Char(':') + displayName();
        // Makes an auto-detected device removable, which lets a test see by the Remove button that
        // the page refreshed after the action.
        setDeviceState(StateDisconnected);
    }
    // sharedFromThis() needs a device that a shared pointer already owns, so a ToolDevice must not
    // live on the stack here.
    IDeviceWidget *createWidget() override { return new ToolWidget(sharedFromThis()); }
    bool canCreateProcessModel() const override { return true; }
    DeviceProcessList *createProcessListModel(QObject *parent) const override
    {
        return new Internal::LocalProcessList(sharedFromThis(), parent);
    }
    // Keeps the dynamic type. A copy made as a plain TestDevice would lose the actions, the
    // process list and the widget.
    Ptr clone() const override { return Ptr(new ToolDevice(*this)); }

    // Shared by the device and all its clones, so it does not matter which copy ran the action. It
    // outlives a test and is cleared before use.
    static QStringList actions;
};

QStringList ToolDevice::actions;

// Offers "Tool Board" and creates whatever device it was given.
class ToolFactory : public IDeviceFactory
{
public:
    QString displayNameForId(Core::Id) const override { return QStringLiteral("Tool Board"); }
    QList<Core::Id> availableCreationIds() const override { return {"Test.ToolBoard"}; }
    // Hands out the same object on every call, so one factory is good for one added device. Set
    // next before the type dialog is accepted.
    IDevice::Ptr create(Core::Id) const override { return next; }
    bool canRestore(const QVariantMap &) const override { return false; }
    IDevice::Ptr restore(const QVariantMap &) const override { return {}; }

    IDevice::Ptr next;
};

// Searches the whole subtree and returns the first match, or nullptr, which the tests use to check
// that a button is absent. Buttons match by "text" and group boxes by "title". The text must
// include the mnemonic, as in "&Remove".
template <typename T>
T *child(QWidget *parent, const QString &text)
{
    for (T *w : parent->findChildren<T *>()) {
        if (w->property("text").toString() == text || w->property("title").toString() == text)
            return w;
    }
    return nullptr;
}

// Reads the manager and not the page, so a pending addition, removal or rename does not appear
// here until apply().
QStringList deviceNames()
{
    QStringList names;
    for (int i = 0; i < DeviceManager::instance()->deviceCount(); ++i)
        names << DeviceManager::instance()->deviceAt(i)->displayName();
    return names;
}

} // namespace

// The Devices page of the settings dialog over a device manager of test devices.
class tst_DeviceSettingsPage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void withoutDevices_data();
    void withoutDevices();
    void badNamesAreRefused_data();
    void badNamesAreRefused();
    void addThenCancelOrApply_data();
    void addThenCancelOrApply();
    void storedIndex_data();
    void storedIndex();
    void removableDevices_data();
    void removableDevices();
    void defaultAndButtons();
    void editsAfterApplyWaitForTheNextApply();
    void testDialogStopsOnlyARunningTest();
    void details_data();
    void details();
    void deviceButtonsAndActions();
    void addedDeviceWithTesterIsTested();
    void addingTheShownIdShowsTheNewDevice();
    void factorySelection();
    void testDialogTexts_data();
    void testDialogTexts();

private:
    QWidget *pageWidget() { return m_page->widget(); }
    // Chooses the entry of that text in the next device type dialog.
    static void chooseDeviceType(const QString &text);
    // The texts of the button column from top to bottom; "-" the line, "|" the stretch.
    QStringList buttonColumn();
    // Entries are display names, with a suffix such as " (default for Test)" on the default device
    // of a type.
    QComboBox *combo() { return pageWidget()->findChild<QComboBox *>(); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TestLib::DeviceEnvironment> m_environment;
    // Points into m_environment and is valid only between init() and cleanup().
    DeviceManager *m_manager = nullptr;
    std::unique_ptr<Internal::DeviceSettingsPage> m_page;
};

void tst_DeviceSettingsPage::init()
{
    // The state icons.
    Q_INIT_RESOURCE(projectexplorer);
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    // The order is fixed: the environment needs the directory's path, and the page is created once
    // the environment has its manager.
    m_environment.reset(new TestLib::DeviceEnvironment(m_dir->path()));
    m_manager = m_environment->manager.get();
    m_page.reset(new Internal::DeviceSettingsPage);
    // The counters are static, so counts from an earlier test would otherwise carry over.
    TestTester::started = TestTester::stopped = 0;
}

// Undoes init() backwards: the page goes while the manager still exists, and the directory, which
// QTemporaryDir deletes from disk, goes last.
void tst_DeviceSettingsPage::cleanup()
{
    // Also runs after tests that called finish() themselves, so the page gets the call twice
    // there.
    m_page->finish();
    m_page.reset();
    m_environment.reset();
    m_dir.reset();
}

void tst_DeviceSettingsPage::withoutDevices_data()
{
    QTest::addColumn<bool>("creatingFactory");
    QTest::newRow("a factory creates devices") << true;
    QTest::newRow("only the desktop factory") << false;
}

// With no device to show, everything that acts on a device is disabled. Add depends only on
// whether some factory can create one; the desktop factory alone does not enable it.
void tst_DeviceSettingsPage::withoutDevices()
{
    QFETCH(bool, creatingFactory);
    // Done before the page widget is requested, so the page meets the reduced set of factories
    // from the start.
    if (!creatingFactory)
        ExtensionSystem::PluginManager::removeObject(&m_environment->testFactory);
    QWidget *w = pageWidget();
    QCOMPARE(combo()->count(), 0);
    QVERIFY(!combo()->isEnabled());
    QVERIFY(!child<QGroupBox>(w, "General")->isEnabled());
    QVERIFY(!child<QPushButton>(w, "&Remove")->isEnabled());
    QVERIFY(!child<QPushButton>(w, "Set As Default")->isEnabled());
    QCOMPARE(child<QPushButton>(w, "&Add...")->isEnabled(), creatingFactory);
    QCOMPARE(w->findChild<QLineEdit *>()->text(), QString());
    // Returns the pool to the state it had before this row.
    if (!creatingFactory)
        ExtensionSystem::PluginManager::addObject(&m_environment->testFactory);
}

void tst_DeviceSettingsPage::badNamesAreRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("blank") << "   ";
    QTest::newRow("another device's") << "Other";
}

// A refused name may stand in the field while typing but never reaches the device: leaving the
// field brings back the old one.
void tst_DeviceSettingsPage::badNamesAreRefused()
{
    QFETCH(QString, name);
    m_manager->addDevice(device("Board"));
    m_manager->addDevice(device("Other"));
    QLineEdit *edit = pageWidget()->findChild<QLineEdit *>();
    QCOMPARE(edit->text(), QString("Board"));
    QSignalSpy finished(edit, &QLineEdit::editingFinished);

    // Selecting everything makes the first key replace the old name instead of adding to it.
    edit->selectAll();
    QTest::keyClicks(edit, name);
    QCOMPARE(edit->text(), name);
    // The text is there yet not acceptable, so the validator rates it Intermediate. Had it
    // answered Invalid, QLineEdit would have undone the key strokes.
    QVERIFY(!edit->hasAcceptableInput());
    QCOMPARE(finished.count(), 0);

    // The page is never shown and so gets no real focus changes; the event is sent by hand. On
    // focus loss QLineEdit lets the validator's fixup() repair text that is not acceptable.
    QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &focusOut);
    QCOMPARE(edit->text(), QString("Board"));
    QCOMPARE(combo()->itemText(0), QString("Board (default for Test)"));

    // Its own name and a free one are fine.
    edit->selectAll();
    QTest::keyClicks(edit, "Renamed");
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(combo()->itemText(0), QString("Renamed (default for Test)"));
    // The rename shows in the combo box only, as nothing has been applied.
    QCOMPARE(deviceNames(), QStringList({"Board", "Other"}));
}

void tst_DeviceSettingsPage::addThenCancelOrApply_data()
{
    QTest::addColumn<bool>("apply");
    QTest::addColumn<QStringList>("devices");
    QTest::newRow("cancel") << false << QStringList({"Local PC"});
    QTest::newRow("apply") << true << QStringList({"Local PC", "Added"});
}

// Adding changes only the page's own list. finish() without apply() drops the new device, and with
// apply() before it the manager has both.
void tst_DeviceSettingsPage::addThenCancelOrApply()
{
    QFETCH(bool, apply);
    QFETCH(QStringList, devices);
    // A device of another type, so the one added later is the first of its own type and becomes
    // the default for Test.
    m_manager->addDevice(IDevice::ConstPtr(new DesktopDevice));
    QWidget *w = pageWidget();
    QStringList offered;
    TestLib::onNextModalDialog([&offered](QDialog *dialog) {
        auto list = dialog->findChild<QListWidget *>();
        auto ok = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
        // Recorded before a row is chosen, hence the "0" expected below.
        offered << ok->text() << QString::number(ok->isEnabled());
        for (int i = 0; i < list->count(); ++i)
            offered << list->item(i)->text();
        // Must come before the click: OK is disabled without a choice, and click() on a disabled
        // button does nothing.
        list->setCurrentRow(0);
        ok->click();
    });
    child<QPushButton>(w, "&Add...")->click();
    QCOMPARE(offered, QStringList({"Start Wizard", "0", "Test Board"}));
    QCOMPARE(combo()->currentText(), QString("Added (default for Test)"));
    QVERIFY(child<QPushButton>(w, "&Remove")->isEnabled());
    QCOMPARE(deviceNames(), QStringList({"Local PC"}));

    if (apply)
        m_page->apply();
    m_page->finish();
    QCOMPARE(deviceNames(), devices);
}

void tst_DeviceSettingsPage::storedIndex_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("shown");
    QTest::newRow("beyond the list") << 7 << 0;
    QTest::newRow("none") << -1 << 0;
    QTest::newRow("just past the list") << 3 << 0;
    QTest::newRow("last") << 2 << 2;
}

// A stored index is used only if it names a device. With three devices 0 to 2 are valid, so 2 is
// kept while 3, 7 and -1 fall back to 0.
void tst_DeviceSettingsPage::storedIndex()
{
    QFETCH(int, stored);
    QFETCH(int, shown);
    m_manager->addDevice(device("A"));
    m_manager->addDevice(device("B"));
    m_manager->addDevice(device("C"));
    // Written before combo() first asks for the page widget, so that the value is there when the
    // page picks its entry.
    Core::ICore::settings()->setValue("LastDisplayedVeskDeviceConfig", stored);
    QCOMPARE(combo()->currentIndex(), shown);
    // Turns the index into the name: 2 gives 'A' + 2, which is "C".
    QCOMPARE(pageWidget()->findChild<QLineEdit *>()->text(), QString(QChar('A' + shown)));

    combo()->setCurrentIndex(1);
    m_page->apply();
    // apply() also stores which device is shown, here the one at index 1.
    QCOMPARE(Core::ICore::settings()->value("LastDisplayedVeskDeviceConfig").toInt(), 1);
}

// The enums travel as int because a QTest column needs a type known to the meta type system.
void tst_DeviceSettingsPage::removableDevices_data()
{
    QTest::addColumn<int>("origin");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("removable");
    QTest::newRow("manual") << int(IDevice::ManuallyAdded) << int(IDevice::StateConnected) << true;
    QTest::newRow("auto, ready") << int(IDevice::AutoDetected) << int(IDevice::StateReadyToUse)
                                 << false;
    QTest::newRow("auto, connected") << int(IDevice::AutoDetected)
                                     << int(IDevice::StateConnected) << false;
    QTest::newRow("auto, unknown") << int(IDevice::AutoDetected) << int(IDevice::StateUnknown)
                                   << false;
    QTest::newRow("auto, disconnected") << int(IDevice::AutoDetected)
                                        << int(IDevice::StateDisconnected) << true;
}

// A manually added device can be removed even while connected, an auto-detected one only when it
// is disconnected.
void tst_DeviceSettingsPage::removableDevices()
{
    QFETCH(int, origin);
    QFETCH(int, state);
    QFETCH(bool, removable);
    m_manager->addDevice(device("Board", IDevice::Origin(origin), IDevice::DeviceState(state)));
    QPushButton *remove = child<QPushButton>(pageWidget(), "&Remove");
    QCOMPARE(remove->isEnabled(), removable);
    if (!removable)
        return;
    remove->click();
    QCOMPARE(combo()->count(), 0);
    QVERIFY(!remove->isEnabled());
    // The page's list is empty already, but the manager keeps the device because apply() was not
    // called.
    QCOMPARE(deviceNames(), QStringList({"Board"}));
}

// The buttons follow the selected device: index 0 is the desktop, which lists processes but has no
// tester, and index 1 is the reverse. A new default is pending like any other edit.
void tst_DeviceSettingsPage::defaultAndButtons()
{
    m_manager->addDevice(IDevice::ConstPtr(new DesktopDevice));
    m_manager->addDevice(device("First", IDevice::ManuallyAdded, IDevice::StateUnknown,
                                &TestTester::make));
    m_manager->addDevice(device("Second"));
    QWidget *w = pageWidget();
    QVERIFY(child<QPushButton>(w, "Show Running Processes..."));
    QVERIFY(!child<QPushButton>(w, "Test"));
    // The desktop device is the first of its type and so already the default.
    QVERIFY(!child<QPushButton>(w, "Set As Default")->isEnabled());

    combo()->setCurrentIndex(1);
    QVERIFY(!child<QPushButton>(w, "Show Running Processes..."));
    QVERIFY(child<QPushButton>(w, "Test"));

    combo()->setCurrentIndex(2);
    QPushButton *makeDefault = child<QPushButton>(w, "Set As Default");
    QVERIFY(makeDefault->isEnabled());
    makeDefault->click();
    QVERIFY(!makeDefault->isEnabled());
    QCOMPARE(combo()->itemText(1), QString("First"));
    QCOMPARE(combo()->itemText(2), QString("Second (default for Test)"));
    // The combo box names Second as default while the manager still answers First.
    QCOMPARE(m_manager->defaultDevice(testType)->displayName(), QString("First"));
}

// After apply() the page must go on with devices separate from the manager's. If the two shared
// objects, the rename would show up in deviceNames() before the second apply().
void tst_DeviceSettingsPage::editsAfterApplyWaitForTheNextApply()
{
    m_manager->addDevice(device("Board"));
    QLineEdit *edit = pageWidget()->findChild<QLineEdit *>();
    m_page->apply();
    QCOMPARE(combo()->itemText(0), QString("Board (default for Test)"));

    edit->selectAll();
    QTest::keyClicks(edit, "Renamed");
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(combo()->itemText(0), QString("Renamed (default for Test)"));
    QCOMPARE(deviceNames(), QStringList({"Board"}));
    m_page->apply();
    QCOMPARE(deviceNames(), QStringList({"Renamed"}));
}

// Closing the dialog stops the tester only while no finished() has arrived.
void tst_DeviceSettingsPage::testDialogStopsOnlyARunningTest()
{
    const IDevice::ConstPtr board = device("Board", IDevice::ManuallyAdded,
                                           IDevice::StateUnknown, &TestTester::make);
    {
        // Constructing the dialog starts the test at once; no show() or exec() is needed.
        Internal::DeviceTestDialog running(board);
        QCOMPARE(TestTester::started, 1);
        running.reject();
        QCOMPARE(TestTester::stopped, 1);
    }
    Internal::DeviceTestDialog done(board);
    auto tester = done.findChild<DeviceTester *>();
    // Plays the part of the tester ending its work, after which the dialog offers "Close".
    emit tester->finished(DeviceTester::TestSuccess);
    QVERIFY(child<QPushButton>(&done, "Close"));
    done.reject();
    // Still the 1 from the first dialog, so the second reject() did not call stopTest().
    QCOMPARE(TestTester::stopped, 1);
}

void tst_DeviceSettingsPage::chooseDeviceType(const QString &text)
{
    // Captures the text by value, since the handler runs long after this function has returned.
    TestLib::onNextModalDialog([text](QDialog *dialog) {
        auto list = dialog->findChild<QListWidget *>();
        const QList<QListWidgetItem *> items = list->findItems(text, Qt::MatchExactly);
        if (!items.isEmpty())
            list->setCurrentItem(items.front());
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
}

// Depends on the page's layout: item 1 of the outer layout has to be the button column. Looking at
// the layout rather than at child widgets also checks the order.
QStringList tst_DeviceSettingsPage::buttonColumn()
{
    QLayout *column = pageWidget()->layout()->itemAt(1)->layout();
    QStringList texts;
    for (int i = 0; i < column->count(); ++i) {
        QLayoutItem *item = column->itemAt(i);
        // Items without a widget give a null pointer, which qobject_cast passes through, so a
        // spacer falls down to the last branch.
        if (auto button = qobject_cast<QPushButton *>(item->widget()))
            texts << button->text();
        else if (qobject_cast<QFrame *>(item->widget()))
            texts << QStringLiteral("-");
        else if (item->spacerItem())
            texts << QStringLiteral("|");
    }
    return texts;
}

void tst_DeviceSettingsPage::details_data()
{
    QTest::addColumn<int>("origin");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("autoDetected");
    QTest::addColumn<bool>("icon");
    QTest::newRow("manual, unknown") << int(IDevice::ManuallyAdded) << int(IDevice::StateUnknown)
                                     << "No" << false;
    // The id in the text equals the name because device() uses one string for both.
    QTest::newRow("auto, ready") << int(IDevice::AutoDetected) << int(IDevice::StateReadyToUse)
                                 << "Yes (id is \"Board\")" << true;
    QTest::newRow("manual, disconnected") << int(IDevice::ManuallyAdded)
                                          << int(IDevice::StateDisconnected) << "No" << true;
}

void tst_DeviceSettingsPage::details()
{
    QFETCH(int, origin);
    QFETCH(int, state);
    QFETCH(QString, autoDetected);
    QFETCH(bool, icon);
    const IDevice::ConstPtr board = device("Board", IDevice::Origin(origin),
                                           IDevice::DeviceState(state));
    m_manager->addDevice(board);
    auto form = qobject_cast<QFormLayout *>(child<QGroupBox>(pageWidget(), "General")->layout());
    QVERIFY(form);
    // Works for rows whose field is a widget. Row 3 holds a layout with icon and text instead and
    // is taken apart separately below.
    auto field = [form](int row) {
        return qobject_cast<QLabel *>(form->itemAt(row, QFormLayout::FieldRole)->widget());
    };
    QLayout *stateRow = form->itemAt(3, QFormLayout::FieldRole)->layout();
    auto stateIcon = qobject_cast<QLabel *>(stateRow->itemAt(0)->widget());
    auto stateText = qobject_cast<QLabel *>(stateRow->itemAt(1)->widget());

    QCOMPARE(field(1)->text(), QString("Test"));
    QCOMPARE(field(2)->text(), autoDetected);
    // isHidden() tells whether the label itself was hidden. isVisible() would be false in every
    // row, because the page is never shown.
    QCOMPARE(!stateIcon->isHidden(), icon);
    QCOMPARE(stateIcon->pixmap() && !stateIcon->pixmap()->isNull(), icon);
    QCOMPARE(stateText->text(), board->deviceStateToString());
}

// The device's own buttons go below the line in a fixed order; an action sees
// the name typed so far and the page shows what the action changed.
void tst_DeviceSettingsPage::deviceButtonsAndActions()
{
    // Static and not reset by init(), so entries from an earlier run must go.
    ToolDevice::actions.clear();
    m_manager->addDevice(IDevice::ConstPtr(new ToolDevice("Tool", "Tool", IDevice::AutoDetected,
                                                          &TestTester::make)));
    m_manager->addDevice(device("Plain"));
    QWidget *w = pageWidget();
    QCOMPARE(buttonColumn(), QStringList({"&Add...", "&Remove", "Set As Default", "-", "Test",
                                          "Show Running Processes...", "Reset", "Flash", "|"}));
    // A QPointer turns null when its object is deleted, which proves below that switching devices
    // destroys the old device's widget.
    QPointer<ToolWidget> own = child<QGroupBox>(w, "Type Specific")->findChild<ToolWidget *>();
    QVERIFY(own);
    combo()->setCurrentIndex(1);
    QCOMPARE(buttonColumn(), QStringList({"&Add...", "&Remove", "Set As Default", "-", "|"}));
    QVERIFY(!own);
    combo()->setCurrentIndex(0);
    // Counting starts after the switches between devices, so the totals below cover just the
    // action and the process list.
    ToolWidget::updates = 0;
    QPushButton *remove = child<QPushButton>(w, "&Remove");
    QVERIFY(!remove->isEnabled());

    QLineEdit *name = w->findChild<QLineEdit *>();
    // setText() does not emit editingFinished, so the page has to fetch the name itself when the
    // button is clicked.
    name->setText("Typed");
    child<QPushButton>(w, "Flash")->click();
    QCOMPARE(ToolDevice::actions, QStringList({"Tool.Flash:Typed"}));
    QCOMPARE(ToolWidget::updates, 1);
    // The action disconnected the device. Auto-detected and disconnected is removable, so the page
    // has read the new state.
    QVERIFY(remove->isEnabled());
    // Three fixed buttons, the line, four device buttons and the stretch: rebuilding the column
    // left no duplicates.
    QCOMPARE(buttonColumn().count(), 9);

    name->setText("Listed");
    // Shared: the watch outlives a failed test.
    auto seen = QSharedPointer<QStringList>::create();
    TestLib::onNextModalDialog([seen](QDialog *dialog) {
        *seen << dialog->windowTitle();
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Close)->click();
    });
    child<QPushButton>(w, "Show Running Processes...")->click();
    QCOMPARE(*seen, QStringList({"List of Processes"}));
    // One update for the action and one for the process list: each writes the widget's values into
    // the device first.
    QCOMPARE(ToolWidget::updates, 2);
    QCOMPARE(combo()->itemText(0), QString("Listed (default for Test)"));
    QCOMPARE(deviceNames(), QStringList({"Tool", "Plain"}));
}

void tst_DeviceSettingsPage::addedDeviceWithTesterIsTested()
{
    ToolFactory factory;
    factory.next = IDevice::Ptr(new ToolDevice("Tested", "Tested", IDevice::ManuallyAdded,
                                               &TestTester::make));
    ExtensionSystem::PluginManager::addObject(&factory);
    QWidget *w = pageWidget();
    chooseDeviceType("Tool Board");
    auto seen = QSharedPointer<QStringList>::create();
    // One click opens two dialogs in turn. The zero timer fires only when an event loop runs, here
    // inside the click, so the second watch is armed after the first and not beside it.
    QTimer::singleShot(0, [seen] {
        TestLib::onNextModalDialog([seen](QDialog *dialog) {
            *seen << dialog->windowTitle();
            dialog->reject();
        });
    });
    child<QPushButton>(w, "&Add...")->click();
    // Ahead of the checks, because a failing QCOMPARE returns at once and would destroy the
    // factory while it is still registered.
    ExtensionSystem::PluginManager::removeObject(&factory);

    QCOMPARE(combo()->currentText(), QString("Tested (default for Test)"));
    QCOMPARE(*seen, QStringList({"Device Test"}));
    QCOMPARE(TestTester::started, 1);
    // Rejecting the dialog while the tester was still running stopped it.
    QCOMPARE(TestTester::stopped, 1);
}

// A device that takes the place of the shown one is shown at once.
void tst_DeviceSettingsPage::addingTheShownIdShowsTheNewDevice()
{
    m_manager->addDevice(device("Board"));
    ToolFactory factory;
    // Same id as the shown device but another name and class. Without a tester no test dialog
    // follows the addition.
    factory.next = IDevice::Ptr(new ToolDevice("Board Mk2", "Board", IDevice::AutoDetected,
                                               nullptr));
    ExtensionSystem::PluginManager::addObject(&factory);
    QWidget *w = pageWidget();
    QVERIFY(!child<QPushButton>(w, "Reset"));
    chooseDeviceType("Tool Board");
    child<QPushButton>(w, "&Add...")->click();
    ExtensionSystem::PluginManager::removeObject(&factory);

    // The new device replaced the old one instead of joining it. The list has one entry before and
    // after, yet the name and buttons must change.
    QCOMPARE(combo()->count(), 1);
    QCOMPARE(w->findChild<QLineEdit *>()->text(), QString("Board Mk2"));
    QVERIFY(child<QPushButton>(w, "Reset"));
}

// Every type of every factory that can create devices, in pool order; OK
// only with a choice, which a double click also accepts.
void tst_DeviceSettingsPage::factorySelection()
{
    ToolFactory factory;
    ExtensionSystem::PluginManager::addObject(&factory);
    Internal::DeviceFactorySelectionDialog dialog;
    // The dialog filled its list when it was constructed, so the factory can leave the pool before
    // the checks.
    ExtensionSystem::PluginManager::removeObject(&factory);
    auto list = dialog.findChild<QListWidget *>();
    QPushButton *ok = dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
    QCOMPARE(dialog.windowTitle(), QString("Device Configuration Wizard Selection"));
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(0)->text(), QString("Test Board"));
    QCOMPARE(list->item(1)->text(), QString("Tool Board"));
    QVERIFY(!ok->isEnabled());
    QVERIFY(!dialog.selectedId().isValid());

    list->setCurrentRow(1);
    QVERIFY(ok->isEnabled());
    QCOMPARE(dialog.selectedId(), Core::Id("Test.ToolBoard"));
    // Clears the selection but leaves the current item set, so both OK and selectedId() have to
    // follow the selection.
    list->clearSelection();
    QVERIFY(!ok->isEnabled());
    QVERIFY(!dialog.selectedId().isValid());

    // Emitted by hand because the dialog is never shown and gets no mouse events.
    emit list->itemDoubleClicked(list->item(0));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void tst_DeviceSettingsPage::testDialogTexts_data()
{
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("lastColor");
    QTest::newRow("success") << int(DeviceTester::TestSuccess)
                             << "Device test finished successfully." << "blue";
    QTest::newRow("failure") << int(DeviceTester::TestFailure) << "Device test failed." << "red";
}

// Progress in black, errors in red, the verdict in bold.
void tst_DeviceSettingsPage::testDialogTexts()
{
    QFETCH(int, result);
    QFETCH(QString, last);
    QFETCH(QString, lastColor);
    const IDevice::ConstPtr board = device("Board", IDevice::ManuallyAdded,
                                           IDevice::StateUnknown, &TestTester::make);
    Internal::DeviceTestDialog dialog(board);
    auto tester = dialog.findChild<DeviceTester *>();
    emit tester->progressMessage("Connecting");
    // The markup has to appear literally: messages are shown as plain text and not read as HTML.
    emit tester->errorMessage("<b>refused</b>");
    emit tester->finished(DeviceTester::TestResult(result));

    QStringList lines;
    QTextDocument *document = dialog.findChild<QPlainTextEdit *>()->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // Takes the format of the first fragment to stand for the whole line, which is enough as
        // each message has a single format.
        const QTextCharFormat format = block.begin().fragment().charFormat();
        // Packs a line into one string, such as "Connecting|#000000|normal", so text, colour and
        // weight are compared together.
        lines << block.text() + '|' + format.foreground().color().name() + '|'
                 + (format.font().bold() ? "bold" : "normal");
    }
    QCOMPARE(lines, QStringList({"Connecting|#000000|normal", "<b>refused</b>|#ff0000|normal",
                                 last + '|' + QColor(lastColor).name() + "|bold"}));
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(tst_DeviceSettingsPage)

#include "tst_devicesettingspage.moc"
