#include "resources.h"
#include "resourcebundles.h"

#include <QFile>
#include <QtTest>

// The executable's own registration reaches every bundle that the build
// compiles. Nothing else here refers to a bundle, so a bundle that
// registerResources() does not name is left out by the linker, as it would be
// from the executable.
class tst_Resources : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyBundleIsRegistered_data();
    void everyBundleIsRegistered();
};

void tst_Resources::initTestCase()
{
    registerResources();
}

void tst_Resources::everyBundleIsRegistered_data()
{
    QTest::addColumn<QString>("file");
    for (const auto &bundle : resourceBundles)
        QTest::newRow(bundle[0]) << QString::fromUtf8(bundle[1]);
}

void tst_Resources::everyBundleIsRegistered()
{
    QFETCH(QString, file);
    QVERIFY2(QFile::exists(file), qPrintable(file + QLatin1String(" is missing")));
}

QTEST_APPLESS_MAIN(tst_Resources)

#include "tst_resources.moc"
