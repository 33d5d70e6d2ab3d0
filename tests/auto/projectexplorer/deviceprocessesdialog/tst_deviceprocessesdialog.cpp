#include <testlib/childprocesses.h>
#include <testlib/dialoganswerer.h>
#include <testlib/kitenvironment.h>

#include <projectexplorer/devicesupport/deviceprocessesdialog.h>
#include <projectexplorer/devicesupport/deviceprocesslist.h>
#include <projectexplorer/kitchooser.h>
#include <projectexplorer/projectexplorerconstants.h>

#include <utils/fancylineedit.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <memory>

using namespace ProjectExplorer;

namespace {

// Delivers the rows it was given.
class FixedProcessList : public DeviceProcessList
{
public:
    FixedProcessList(const QList<DeviceProcessItem> &items, QObject *parent)
        : DeviceProcessList(IDevice::ConstPtr(new DesktopDevice), parent), m_items(items)
    {
    }

private:
    void doUpdate() override { reportProcessListUpdated(m_items); }
    void doKillProcess(const DeviceProcessItem &) override { reportProcessKilled(); }

    const QList<DeviceProcessItem> m_items;
};

class FixedDevice : public DesktopDevice
{
public:
    explicit FixedDevice(const QList<DeviceProcessItem> &items) : m_items(items) { }

    DeviceProcessList *createProcessListModel(QObject *parent) const override
    {
        return new FixedProcessList(m_items, parent);
    }

private:
    const QList<DeviceProcessItem> m_items;
};

DeviceProcessItem item(int pid, const QString &cmdLine)
{
    DeviceProcessItem i;
    i.pid = pid;
    i.cmdLine = cmdLine;
    i.exe = cmdLine;
    return i;
}

QPushButton *button(QWidget *dialog, const QString &text)
{
    for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

QStringList column(const QAbstractItemModel *model, int column)
{
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, column).data().toString();
    return texts;
}

} // namespace

// The process dialog over the desktop device's list and a list of fixed rows.
class tst_DeviceProcessesDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void sorting_data();
    void sorting();
    void filter_data();
    void filter();
    void nothingSelected();
    void kitChooserFollowsMode();
    void acceptOnActivation();
    void messageArea();
    void killRefreshes();
    void killOfEndedProcess();

private:
    void startSleeps(int count);
    qint64 openOnSleep();
    void select(int row);

    QTemporaryDir m_dir;
    std::unique_ptr<TestLib::KitEnvironment> m_environment;
    std::unique_ptr<DeviceProcessesDialog> m_dialog;
    QTreeView *m_view = nullptr;
    QString m_path;
    TestLib::ChildProcesses m_sleeps;
};

void tst_DeviceProcessesDialog::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    m_environment.reset(new TestLib::KitEnvironment(m_dir.path()));
    m_environment->startKitManager();
    m_environment->loadKits();
}

void tst_DeviceProcessesDialog::cleanupTestCase()
{
    m_sleeps.clear();
    m_dialog.reset();
    m_environment.reset();
}

// Each dialog starts with the last filter; the tests start without one.
void tst_DeviceProcessesDialog::init()
{
    ExtensionSystem::PluginManager::settings()->remove(QLatin1String("CompleterHistory"));
}

// Children of a copy of sleep at a path of their own.
void tst_DeviceProcessesDialog::startSleeps(int count)
{
    m_path = TestLib::uniqueCopy(QStandardPaths::findExecutable(QStringLiteral("sleep")),
                                 m_dir.path(), QStringLiteral("dozer"));
    m_sleeps = TestLib::startChildren(m_path, {QStringLiteral("300")}, count);
}

// A dialog on the desktop device with the row of one sleep selected; its pid.
qint64 tst_DeviceProcessesDialog::openOnSleep()
{
    startSleeps(1);
    if (m_sleeps.empty())
        return -1;
    m_dialog.reset(new DeviceProcessesDialog);
    m_dialog->setDevice(DeviceManager::instance()->find(Constants::DESKTOP_DEVICE_ID));
    m_view = m_dialog->findChild<QTreeView *>();
    const qint64 pid = m_sleeps.front()->processId();
    for (int i = 0; i < 500 && TestLib::rowOfProcess(m_view->model(), pid) < 0; ++i)
        QTest::qWait(10);
    if (TestLib::rowOfProcess(m_view->model(), pid) < 0)
        return -1;
    select(TestLib::rowOfProcess(m_view->model(), pid));
    return pid;
}

void tst_DeviceProcessesDialog::select(int row)
{
    m_view->selectionModel()->select(m_view->model()->index(row, 0),
                                     QItemSelectionModel::ClearAndSelect
                                     | QItemSelectionModel::Rows);
}

void tst_DeviceProcessesDialog::sorting_data()
{
    QTest::addColumn<int>("sortColumn");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("pid-numeric") << 0 << QStringList{"9", "10", "100"};
    QTest::newRow("command-code-units") << 1 << QStringList{"B", "Z", "a"};
}

void tst_DeviceProcessesDialog::sorting()
{
    QFETCH(int, sortColumn);
    QFETCH(QStringList, expected);
    DeviceProcessesDialog dialog;
    dialog.setDevice(IDevice::ConstPtr(new FixedDevice(
        {item(10, "a"), item(100, "Z"), item(9, "B")})));
    auto view = dialog.findChild<QTreeView *>();
    QTRY_COMPARE(view->model()->rowCount(), 3);

    view->sortByColumn(sortColumn, Qt::AscendingOrder);
    QCOMPARE(column(view->model(), sortColumn), expected);
}

void tst_DeviceProcessesDialog::filter_data()
{
    QTest::addColumn<bool>("byPid");
    QTest::addColumn<bool>("byArgument");
    QTest::newRow("name-in-capitals") << false << false;
    QTest::newRow("digits-match-pid") << true << false;
    // The command line shows the arguments, so the filter finds them too.
    QTest::newRow("argument") << false << true;
}

void tst_DeviceProcessesDialog::filter()
{
    QFETCH(bool, byPid);
    QFETCH(bool, byArgument);
    startSleeps(3);
    QCOMPARE(m_sleeps.size(), size_t(3));
    DeviceProcessesDialog dialog;
    dialog.setDevice(DeviceManager::instance()->find(Constants::DESKTOP_DEVICE_ID));
    auto view = dialog.findChild<QTreeView *>();
    QTRY_VERIFY(view->model()->rowCount() > 3);

    const qint64 pid = m_sleeps.front()->processId();
    const QString filter = byPid ? QString::number(pid)
                         : byArgument ? QFileInfo(m_path).fileName() + QLatin1String(" 300")
                                      : QFileInfo(m_path).fileName().toUpper();
    dialog.findChild<Utils::FancyLineEdit *>()->setText(filter);
    {
        // The filter is remembered when a dialog goes.
        DeviceProcessesDialog previous;
        previous.findChild<Utils::FancyLineEdit *>()->setText(filter);
    }
    DeviceProcessesDialog next;
    QCOMPARE(next.findChild<Utils::FancyLineEdit *>()->text(), filter);

    if (byPid) {
        QVERIFY(TestLib::rowOfProcess(view->model(), pid) >= 0);
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            const QModelIndex pidIndex = view->model()->index(row, 0);
            QVERIFY(pidIndex.data().toString().contains(QString::number(pid))
                    || view->model()->index(row, 1).data().toString().contains(
                           QString::number(pid)));
        }
        return;
    }
    const QString commandLine = m_path + QLatin1String(" 300");
    QCOMPARE(column(view->model(), 1), QStringList(QVector<QString>(3, commandLine).toList()));
}

void tst_DeviceProcessesDialog::nothingSelected()
{
    DeviceProcessesDialog dialog;
    dialog.addAcceptButton(QStringLiteral("&Attach"));
    dialog.setDevice(IDevice::ConstPtr(new FixedDevice({item(10, "a")})));
    auto view = dialog.findChild<QTreeView *>();
    QTRY_COMPARE(view->model()->rowCount(), 1);

    QCOMPARE(dialog.currentProcess().pid, 0);
    QCOMPARE(dialog.currentProcess().cmdLine, QString());
    QVERIFY(!button(&dialog, "&Kill Process")->isEnabled());
    QVERIFY(!button(&dialog, "&Attach")->isEnabled());
    QVERIFY(button(&dialog, "&Update List")->isEnabled());
    // A caller that offers a choice also offers to decline it.
    auto box = dialog.findChild<QDialogButtonBox *>();
    QVERIFY(box->button(QDialogButtonBox::Cancel));
    QCOMPARE(box->buttonRole(button(&dialog, "&Attach")), QDialogButtonBox::AcceptRole);
}

// A given device hides the kit chooser; all devices show it and list the
// processes of the chosen kit's device, the desktop here. The caller's
// chooser also offers the kit without a compiler.
void tst_DeviceProcessesDialog::kitChooserFollowsMode()
{
    auto chooser = new KitChooser;
    chooser->setKitPredicate([](const Kit *) { return true; });
    DeviceProcessesDialog dialog(chooser);
    dialog.setDevice(IDevice::ConstPtr(new FixedDevice({item(10, "a")})));
    QVERIFY(chooser->isHidden());

    dialog.showAllDevices();
    QVERIFY(!chooser->isHidden());
    auto view = dialog.findChild<QTreeView *>();
    QTRY_VERIFY(TestLib::rowOfProcess(view->model(), QCoreApplication::applicationPid()) >= 0);
}

void tst_DeviceProcessesDialog::acceptOnActivation()
{
    DeviceProcessesDialog dialog;
    dialog.addAcceptButton(QStringLiteral("&Attach"));
    dialog.setDevice(IDevice::ConstPtr(new FixedDevice({item(10, "a"), item(11, "b")})));
    auto view = dialog.findChild<QTreeView *>();
    QTRY_COMPARE(view->model()->rowCount(), 2);
    m_view = view;
    select(1);
    QVERIFY(button(&dialog, "&Attach")->isEnabled());
    QVERIFY(button(&dialog, "&Kill Process")->isEnabled());

    emit view->activated(view->model()->index(1, 1));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.currentProcess().pid, 11);
    QCOMPARE(dialog.currentProcess().cmdLine, QStringLiteral("b"));
}

// The message area shows only once a caller logs to it, and shows the lines
// as text.
void tst_DeviceProcessesDialog::messageArea()
{
    DeviceProcessesDialog dialog;
    dialog.setDevice(IDevice::ConstPtr(new FixedDevice({item(10, "a")})));
    auto view = dialog.findChild<QTreeView *>();
    QTRY_COMPARE(view->model()->rowCount(), 1);
    auto messages = dialog.findChild<QTextBrowser *>();
    QVERIFY(messages->isHidden());

    dialog.logMessage(QStringLiteral("<b>attached</b>"));
    dialog.logMessage(QStringLiteral("done"));
    m_view = view;
    select(0);
    QVERIFY(!messages->isHidden());
    QCOMPARE(messages->toPlainText(), QStringLiteral("<b>attached</b>\ndone"));
}

void tst_DeviceProcessesDialog::killRefreshes()
{
    const qint64 pid = openOnSleep();
    QVERIFY(pid > 0);
    QCOMPARE(qint64(m_dialog->currentProcess().pid), pid);

    TestLib::DialogAnswerer answerer;
    button(m_dialog.get(), "&Kill Process")->click();
    QVERIFY(m_sleeps.front()->waitForFinished(5000));
    QTRY_VERIFY(m_view->model()->rowCount() > 0 && TestLib::rowOfProcess(m_view->model(), pid) < 0);
    QVERIFY(answerer.titles.isEmpty());
    QVERIFY(button(m_dialog.get(), "&Update List")->isEnabled());
    m_dialog.reset();
}

void tst_DeviceProcessesDialog::killOfEndedProcess()
{
    const qint64 pid = openOnSleep();
    QVERIFY(pid > 0);
    m_sleeps.front()->kill();
    QVERIFY(m_sleeps.front()->waitForFinished(5000));

    TestLib::DialogAnswerer answerer({QStringLiteral("OK")});
    button(m_dialog.get(), "&Kill Process")->click();
    QCOMPARE(answerer.titles, QStringList{QStringLiteral("Remote Error")});
    QCOMPARE(answerer.texts, QStringList{QString::fromLatin1(
        "Cannot kill process with pid %1: Cannot open process. ").arg(pid)});
    // The device's words are shown as they stand.
    QCOMPARE(answerer.textFormats, QList<Qt::TextFormat>{Qt::PlainText});
    QVERIFY(TestLib::rowOfProcess(m_view->model(), pid) >= 0);
    QVERIFY(button(m_dialog.get(), "&Update List")->isEnabled());
    m_dialog.reset();
}

QTEST_MAIN(tst_DeviceProcessesDialog)

#include "tst_deviceprocessesdialog.moc"
