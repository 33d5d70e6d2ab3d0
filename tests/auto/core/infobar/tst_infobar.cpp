#include <core/infobar.h>

#include <extensionsystem/pluginmanager.h>

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Core;
using ExtensionSystem::PluginManager;

class tst_InfoBar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void globallySuppressedRoundTrip();
    void canInfoBeAdded();
    void removeInfoTakesFirstOfId();
    void clearOnEmptyBarEmitsNothing();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<PluginManager> m_pluginManager;
};

void tst_InfoBar::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_pluginManager.reset(new PluginManager);
    PluginManager::setSettings(new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
}

void tst_InfoBar::globallySuppressedRoundTrip()
{
    QSettings *settings = PluginManager::settings();
    settings->setValue("SuppressedWarnings", QStringList{"Stored.Warning"});
    InfoBar::initializeGloballySuppressed();
    QVERIFY(InfoBar::anyGloballySuppressed());
    InfoBar bar;
    QVERIFY(!bar.canInfoBeAdded("Stored.Warning"));

    InfoBar::globallySuppressInfo("New.Warning");
    QStringList stored = settings->value("SuppressedWarnings").toStringList();
    stored.sort();
    QCOMPARE(stored, QStringList({"New.Warning", "Stored.Warning"}));

    InfoBar::clearGloballySuppressed();
    QVERIFY(!InfoBar::anyGloballySuppressed());
    QVERIFY(settings->contains("SuppressedWarnings"));
    QCOMPARE(settings->value("SuppressedWarnings").toStringList(), QStringList());
    QVERIFY(bar.canInfoBeAdded("Stored.Warning"));

    // Reading an empty list after a reset suppresses nothing.
    InfoBar::initializeGloballySuppressed();
    QVERIFY(!InfoBar::anyGloballySuppressed());
}

void tst_InfoBar::canInfoBeAdded()
{
    InfoBar bar;
    InfoBar other;
    bar.addInfo(InfoBarEntry("Shown", "text"));
    QVERIFY(!bar.canInfoBeAdded("Shown"));

    bar.suppressInfo("Shown");
    QVERIFY(!bar.containsInfo("Shown"));
    QVERIFY(!bar.canInfoBeAdded("Shown"));
    QVERIFY(other.canInfoBeAdded("Shown"));
    bar.enableInfo("Shown");
    QVERIFY(bar.canInfoBeAdded("Shown"));

    InfoBar::globallySuppressInfo("Global");
    bar.enableInfo("Global");
    QVERIFY(!bar.canInfoBeAdded("Global"));
    QVERIFY(!other.canInfoBeAdded("Global"));
    InfoBar::clearGloballySuppressed();
}

void tst_InfoBar::removeInfoTakesFirstOfId()
{
    InfoBar bar;
    bar.addInfo(InfoBarEntry("Twice", "first"));
    bar.addInfo(InfoBarEntry("Twice", "second"));
    QSignalSpy changed(&bar, &InfoBar::changed);
    bar.removeInfo("Twice");
    QCOMPARE(changed.count(), 1);
    QCOMPARE(bar.entries().size(), 1);
    QCOMPARE(bar.entries().first().infoText(), QString("second"));
    bar.removeInfo("Unknown");
    QCOMPARE(changed.count(), 1);
}

void tst_InfoBar::clearOnEmptyBarEmitsNothing()
{
    InfoBar bar;
    QSignalSpy changed(&bar, &InfoBar::changed);
    bar.clear();
    QCOMPARE(changed.count(), 0);
    bar.addInfo(InfoBarEntry("One", "text"));
    bar.clear();
    QCOMPARE(changed.count(), 2);
    QVERIFY(bar.entries().isEmpty());
}

QTEST_GUILESS_MAIN(tst_InfoBar)

#include "tst_infobar.moc"
