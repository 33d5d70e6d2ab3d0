#include <projectexplorer/devicesupport/devicemanager.h>
#include <projectexplorer/devicesupport/devicemanagermodel.h>

#include <testlib/deviceenvironment.h>
#include <testlib/messagelog.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace ProjectExplorer;

namespace {

IDevice::ConstPtr testDevice(const QString &name, const QString &id)
{
    return IDevice::ConstPtr(new TestLib::TestDevice(name, Core::Id::fromString(id)));
}

IDevice::ConstPtr otherDevice(const QString &name, const QString &id)
{
    // A test device restored under a type of its own, for the type filter.
    auto device = new TestLib::TestDevice(name, Core::Id::fromString(id));
    QVariantMap map = device->toMap();
    map.insert("OsType", "Other.Device");
    device->fromMap(map);
    return IDevice::ConstPtr(device);
}

QStringList texts(const DeviceManagerModel &model)
{
    QStringList result;
    for (int row = 0; row < model.rowCount(); ++row)
        result << model.index(row, 0).data().toString();
    return result;
}

} // namespace

class tst_DeviceManagerModel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void filterKeepsOtherTypesOut();
    void replacedDeviceKeepsItsRow();
    void listReplacedResets();
    void lookUpsOutsideTheRows();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TestLib::DeviceEnvironment> m_environment;
    DeviceManager *m_copy = nullptr;
};

void tst_DeviceManagerModel::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_environment.reset(new TestLib::DeviceEnvironment(m_dir->path()));
    m_copy = DeviceManager::cloneInstance();
}

void tst_DeviceManagerModel::cleanup()
{
    delete m_copy;
    m_copy = nullptr;
    m_environment.reset();
    m_dir.reset();
}

void tst_DeviceManagerModel::filterKeepsOtherTypesOut()
{
    m_copy->addDevice(testDevice("First", "first"));
    m_copy->addDevice(otherDevice("Stranger", "stranger"));
    DeviceManagerModel model(m_copy);
    QCOMPARE(model.rowCount(), 2);

    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.setTypeFilter(TestLib::testDeviceType);
    QCOMPARE(reset.size(), 1);
    QCOMPARE(texts(model), QStringList({"First (default for Test)"}));
    model.setTypeFilter(TestLib::testDeviceType);
    QCOMPARE(reset.size(), 1);

    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    m_copy->addDevice(otherDevice("Late stranger", "late"));
    m_copy->addDevice(testDevice("Second", "second"));
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(inserted.first().at(1).toInt(), 1);
    QCOMPARE(texts(model), QStringList({"First (default for Test)", "Second"}));

    TestLib::MessageLog log;
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    m_copy->removeDevice("late");
    QCOMPARE(log.softAssertions(), QStringList({"idx != -1"}));
    QCOMPARE(removed.size(), 0);
    m_copy->removeDevice("first");
    QCOMPARE(removed.size(), 1);
    QCOMPARE(removed.first().at(1).toInt(), 0);
    QCOMPARE(model.deviceId(0), Core::Id("second"));

    model.setTypeFilter(Core::Id());
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.deviceId(0), Core::Id("stranger"));
    QCOMPARE(model.indexForId("second"), 1);
}

void tst_DeviceManagerModel::replacedDeviceKeepsItsRow()
{
    m_copy->addDevice(testDevice("First", "first"));
    m_copy->addDevice(testDevice("Second", "second"));
    DeviceManagerModel model(m_copy);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    const IDevice::ConstPtr replacement = testDevice("Renamed", "second");
    m_copy->addDevice(replacement);

    QCOMPARE(texts(model), QStringList({"First (default for Test)", "Renamed"}));
    QCOMPARE(model.device(1), m_copy->find("second"));
    QCOMPARE(model.indexOf(replacement), 1);
    QCOMPARE(reset.size(), 0);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(0).toModelIndex(), model.index(1, 0));
    QCOMPARE(changed.first().at(1).toModelIndex(), model.index(1, 0));
    QCOMPARE(changed.first().at(2).value<QVector<int>>(), QVector<int>());

    // Unknown ids change nothing.
    model.updateDevice("unknown");
    QCOMPARE(changed.size(), 1);
}

void tst_DeviceManagerModel::listReplacedResets()
{
    m_copy->addDevice(testDevice("First", "first"));
    DeviceManagerModel model(m_copy);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QVERIFY(QMetaObject::invokeMethod(m_copy, "deviceListReplaced"));
    QCOMPARE(reset.size(), 1);
    QCOMPARE(texts(model), QStringList({"First (default for Test)"}));
}

void tst_DeviceManagerModel::lookUpsOutsideTheRows()
{
    m_copy->addDevice(testDevice("First", "first"));
    DeviceManagerModel model(m_copy);
    QCOMPARE(model.indexOf(IDevice::ConstPtr()), -1);
    QCOMPARE(model.indexOf(testDevice("Elsewhere", "elsewhere")), -1);
    QCOMPARE(model.indexOf(testDevice("Same id", "first")), 0);
    QCOMPARE(model.indexForId("elsewhere"), -1);
    QVERIFY(!model.device(-1));
    QVERIFY(!model.device(model.rowCount()));
    QVERIFY(!model.deviceId(model.rowCount()).isValid());
    QCOMPARE(model.data(QModelIndex()), QVariant());
    QCOMPARE(model.index(0, 0).data(Qt::UserRole), QVariant(QString("first")));
    QCOMPARE(model.index(0, 0).data(Qt::ToolTipRole), QVariant());
    QCOMPARE(model.rowCount(model.index(0, 0)), 1);
}

QTEST_MAIN(tst_DeviceManagerModel)

#include "tst_devicemanagermodel.moc"
