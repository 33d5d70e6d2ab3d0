/*
 * Starts the program in this process with its own settings folder, opens the options dialog at the
 * devices page and compares what it shows for the local computer. Timers set before a modal dialog
 * opens do the looking from inside that dialog's loop and then close it. The findings go into one
 * DevicesLook, which is checked after the program has ended, together with the device name read
 * back from the saved file.
 */
#include "startup.h"

#include <testlib/runvortane.h>

#include <core/icore.h>

#include <utils/persistentsettings.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace Core;

namespace {

// Filled while the dialogs are open, because the widgets are gone when the checks run. A field
// that was not reached stays empty and fails its comparison.
struct DevicesLook
{
    QString device;
    QString name;
    QString type;
    QString autoDetected;
    QStringList buttons;
    QStringList enabledButtons;
    QString processesTitle;
    QString savedDevice;
};

QWidget *devicesWidget(QWidget *dialog)
{
    for (QWidget *w : dialog->findChildren<QWidget *>()) {
        // The page is matched by object name, which needs no access to its class. Visibility is
        // required so that a page that exists but is not in front does not count.
        if (w->objectName() == "ProjectExplorer__Internal__DeviceSettingsWidget" && w->isVisible())
            return w;
    }
    return nullptr;
}

QLabel *valueOf(QWidget *page, const QString &label)
{
    for (QLabel *l : page->findChildren<QLabel *>()) {
        // The caption leads to its value through the buddy link. The result is null if the buddy
        // is missing or is not a label.
        if (l->text() == label)
            return qobject_cast<QLabel *>(l->buddy());
    }
    return nullptr;
}

QString savedDevice(const QString &settingsPath)
{
    Utils::PersistentSettingsReader reader;
    if (!reader.load(Utils::FileName::fromString(
                         settingsPath + "/SkelbProject/vortane/devices.xml"))) {
        return QString();
    }
    // Missing keys turn into empty maps and lists, so an incomplete file gives an empty name and
    // no failure here. Only the first device is read, which is enough while the local computer is
    // the only one.
    const QVariantList list = reader.restoreValue("DeviceManager").toMap()
            .value("DeviceList").toList();
    return list.isEmpty() ? QString() : list.first().toMap().value("Name").toString();
}

} // namespace

// Starts the whole program in this process and looks at Tools > Options >
// Devices with the local computer as the only device.
class tst_DevicesPageShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void devicesPage();

private:
    QTemporaryDir m_root;
};

void tst_DevicesPageShot::initTestCase()
{
    // Has to come before the program asks for standard paths, so that it does not touch the user's
    // own files.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
}

void tst_DevicesPageShot::devicesPage()
{
    const QString settingsPath = m_root.filePath("settings");
    const QString shotPath = m_root.filePath("devicespage.png");
    DevicesLook look;
    const int exitCode = TestLib::runVortaneWith(
        "tst_devicespageshot", {"-settingspath", settingsPath}, [&] {
            QObject::connect(ICore::instance(), &ICore::coreOpened, qApp, [&] {
                // The zero timer lets the other receivers of coreOpened finish first, since the
                // modal dialog opened below would otherwise hold up the signal.
                QTimer::singleShot(0, qApp, [&] {
                    // Set before showOptionsDialog(), which blocks until the dialog closes; the
                    // timer fires inside its loop.
                    QTimer::singleShot(300, qApp, [&] {
                        auto dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                        QWidget *page = dialog ? devicesWidget(dialog) : nullptr;
                        if (!page) {
                            // Without the page the dialog still has to be closed, or
                            // showOptionsDialog() would not return.
                            if (dialog)
                                dialog->reject();
                            return;
                        }
                        look.device = page->findChild<QComboBox *>()->currentText();
                        look.name = page->findChild<QLineEdit *>()->text();
                        if (QLabel *type = valueOf(page, "Type:"))
                            look.type = type->text();
                        for (QLabel *l : page->findChildren<QLabel *>()) {
                            // This value is recognised by its wording, either "Yes (id is ...)" or
                            // plain "No".
                            if (l->text().startsWith("Yes (") || l->text() == "No")
                                look.autoDetected = l->text();
                        }
                        for (QPushButton *b : page->findChildren<QPushButton *>()) {
                            look.buttons << b->text();
                            if (b->isEnabled())
                                look.enabledButtons << b->text();
                        }
                        dialog->grab().save(shotPath);

                        for (QPushButton *b : page->findChildren<QPushButton *>()) {
                            if (b->text() != "Show Running Processes...")
                                continue;
                            // The same pattern one level deeper: click() blocks while the process
                            // dialog is open, so the timer that reads and closes it has to be set
                            // first.
                            QTimer::singleShot(300, qApp, [&look] {
                                auto processes = qobject_cast<QDialog *>(
                                            QApplication::activeModalWidget());
                                if (!processes)
                                    return;
                                look.processesTitle = processes->windowTitle();
                                processes->reject();
                            });
                            b->click();
                        }
                        dialog->findChild<QDialogButtonBox *>()
                                ->button(QDialogButtonBox::Ok)->click();
                    });
                    ICore::showOptionsDialog("AA.Device Settings");
                    // Read only after the options dialog has been accepted, when the devices file
                    // should have been written.
                    look.savedDevice = savedDevice(settingsPath);
                    QCoreApplication::exit(0);
                });
            });
            // Ends a run that hangs. Exit code 2 then fails the comparison with 0 below.
            QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(2); });
        });

    qInfo().noquote() << "Devices page picture:" << shotPath;
    QCOMPARE(exitCode, 0);
    QVERIFY(QFileInfo::exists(shotPath));
    QCOMPARE(look.device, QString("Local PC (default for Desktop)"));
    QCOMPARE(look.name, QString("Local PC"));
    QCOMPARE(look.type, QString("Desktop"));
    QCOMPARE(look.autoDetected, QString("Yes (id is \"Desktop Device\")"));
    QCOMPARE(look.buttons, QStringList({"&Add...", "&Remove", "Set As Default",
                                        "Show Running Processes..."}));
    // The local computer is auto-detected and already the default, and the expected look leaves
    // just the process list to click.
    QCOMPARE(look.enabledButtons, QStringList({"Show Running Processes..."}));
    QVERIFY2(!look.processesTitle.isEmpty(), "the process dialog did not open");
    // Closing the dialog saves the settings, the devices file among them.
    QCOMPARE(look.savedDevice, QString("Local PC"));
}

// No application object is made here, because the program started by the test brings its own and a
// process can have only one.
QTEST_APPLESS_MAIN(tst_DevicesPageShot)

#include "tst_devicespageshot.moc"
