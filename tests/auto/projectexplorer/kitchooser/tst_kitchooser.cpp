/*
 * Tests the KitChooser widget against a running KitManager: which kits it lists, in what order,
 * which one it selects and how it follows later changes. The kit manager is started and loaded
 * before each test and stopped after it, while the environment lives for the whole run. Tests add
 * kits, fill a chooser and read its combo box, its signals or the LastSelectedKit setting. That
 * setting is shared between choosers, so init() removes it first.
 */
#include <testlib/kitenvironment.h>

#include <projectexplorer/kitchooser.h>

#include <core/icore.h>

#include <QComboBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace ProjectExplorer;

namespace {

QStringList entries(KitChooser *chooser)
{
    QStringList texts;
    auto combo = chooser->findChild<QComboBox *>();
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// The kits here have no compiler and so are invalid.
bool acceptAll(const Kit *)
{
    return true;
}

QVariant lastSelected()
{
    return Core::ICore::settings()->value("LastSelectedKit");
}

} // namespace

class tst_KitChooser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void rememberedPosition();
    void offered_data();
    void offered();
    void followsKitManager();
    void selectionSignals();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TestLib::KitEnvironment> m_environment;
};

void tst_KitChooser::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    m_environment.reset(new TestLib::KitEnvironment(m_dir.path()));
}

void tst_KitChooser::init()
{
    Core::ICore::settings()->remove("LastSelectedKit");
    m_environment->startKitManager();
    m_environment->loadKits();
}

void tst_KitChooser::cleanup()
{
    m_environment->stopKitManager();
}

// Reading the current kit stores its position; the next chooser starts there.
void tst_KitChooser::rememberedPosition()
{
    Kit *second = TestLib::KitEnvironment::addKit("Second");
    KitChooser first;
    // Setting a predicate also fills the list, which is why the entries can be read at once.
    first.setKitPredicate(acceptAll);
    QCOMPARE(entries(&first), QStringList({"Desktop", "Second"}));
    first.setCurrentKitId(second->id());
    // This call writes the setting, so it has to come before lastSelected() is read. "Desktop"
    // sorts before "Second", which puts the kit at position 1.
    QCOMPARE(first.currentKit(), second);
    QCOMPARE(lastSelected().toInt(), 1);

    KitChooser next;
    next.setKitPredicate(acceptAll);
    QCOMPARE(next.currentKitId(), second->id());
    QCOMPARE(next.toolTip(), second->toHtml());
}

void tst_KitChooser::offered_data()
{
    QTest::addColumn<QStringList>("kits");
    QTest::addColumn<int>("predicate");  // 0: the default, 1: all, 2: none
    QTest::addColumn<int>("stored");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<int>("current");

    // The predicate rejects "Desktop" too; with no entry the combo box has index -1, and -1 is
    // stored as well.
    QTest::newRow("none") << QStringList() << 2 << 0 << QStringList() << -1;
    QTest::newRow("valid-only") << QStringList("valid") << 0 << 0 << QStringList("valid") << 0;
    QTest::newRow("one") << QStringList() << 1 << 0 << QStringList("Desktop") << 0;
    QTest::newRow("sorted") << QStringList({"b", "A"}) << 1 << 0
                            << QStringList({"A", "Desktop", "b"}) << 0;
    // Two entries have positions 0 and 1. The stored values 3, 2 and -1 in the rows from here on
    // fall outside and give 0, while 1 is kept.
    QTest::newRow("stored-beyond") << QStringList("b") << 1 << 3
                                   << QStringList({"Desktop", "b"}) << 0;
    QTest::newRow("stored-inside") << QStringList("b") << 1 << 1
                                   << QStringList({"Desktop", "b"}) << 1;
    QTest::newRow("stored-at-count") << QStringList("b") << 1 << 2
                                     << QStringList({"Desktop", "b"}) << 0;
    QTest::newRow("stored-none") << QStringList("b") << 1 << -1
                                 << QStringList({"Desktop", "b"}) << 0;
}

void tst_KitChooser::offered()
{
    QFETCH(QStringList, kits);
    QFETCH(int, predicate);
    QFETCH(int, stored);
    QFETCH(QStringList, shown);
    QFETCH(int, current);

    auto compiler = new TestLib::TestToolChain("gcc");
    QVERIFY(ToolChainManager::registerToolChain(compiler));
    for (const QString &name : kits) {
        Kit *k = TestLib::KitEnvironment::addKit(name);
        // Only this kit gets a compiler, so it is the one the default predicate accepts in the
        // "valid-only" row.
        if (name == "valid")
            ToolChainKitInformation::setToolChain(k, compiler);
    }
    Core::ICore::settings()->setValue("LastSelectedKit", stored);

    KitChooser chooser;
    // With the default predicate there is no setKitPredicate() call to fill the list, so
    // populate() has to.
    if (predicate == 0)
        chooser.populate();
    else
        chooser.setKitPredicate([predicate](const Kit *) { return predicate == 1; });
    auto combo = chooser.findChild<QComboBox *>();
    QCOMPARE(entries(&chooser), shown);
    QCOMPARE(combo->currentIndex(), current);
    // A choice needs two entries. With fewer, the combo box is disabled and the button takes the
    // focus in its place.
    QCOMPARE(combo->isEnabled(), shown.size() > 1);
    QWidget *expectedFocus = shown.size() > 1 ? static_cast<QWidget *>(combo)
                                              : chooser.findChild<QPushButton *>();
    QCOMPARE(chooser.focusProxy(), expectedFocus);
    QCOMPARE(chooser.findChild<QPushButton *>()->text(), QString("Manage..."));
    for (int i = 0; i < combo->count(); ++i) {
        Kit *entryKit = KitManager::find(combo->itemData(i).value<Core::Id>());
        QVERIFY(entryKit);
        QCOMPARE(combo->itemData(i, Qt::ToolTipRole).toString(), entryKit->toHtml());
    }

    // currentKit() stores the position, so it runs before lastSelected(). With no entries it gives
    // null, and shown.value(-1) is then an empty string as well.
    Kit *k = chooser.currentKit();
    QCOMPARE(k ? k->displayName() : QString(), shown.value(current));
    QCOMPARE(lastSelected().toInt(), current);
}

void tst_KitChooser::followsKitManager()
{
    KitChooser chooser;
    chooser.setKitPredicate(acceptAll);
    QCOMPARE(entries(&chooser), QStringList("Desktop"));
    Kit *added = TestLib::KitEnvironment::addKit("Added");
    // Read without running the event loop, so the chooser must react to the manager's change at
    // once. The list is sorted again each time: "Added" stands before "Desktop", "Renamed" after
    // it.
    QCOMPARE(entries(&chooser), QStringList({"Added", "Desktop"}));
    added->setUnexpandedDisplayName("Renamed");
    QCOMPARE(entries(&chooser), QStringList({"Desktop", "Renamed"}));
    KitManager::deregisterKit(added);
    QCOMPARE(entries(&chooser), QStringList("Desktop"));
}

// The combo box's signals reach the owner; an unknown id leaves the selection.
void tst_KitChooser::selectionSignals()
{
    Kit *second = TestLib::KitEnvironment::addKit("Second");
    KitChooser chooser;
    chooser.setKitPredicate(acceptAll);
    // Attached after the list is filled, so selections made while filling are not counted.
    QSignalSpy changed(&chooser, &KitChooser::currentIndexChanged);
    QSignalSpy activated(&chooser, &KitChooser::activated);
    chooser.setCurrentKitId(Core::Id("No.Such.Kit"));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(chooser.currentKitId(), KitManager::sortKits(KitManager::kits()).first()->id());

    chooser.setCurrentKitId(second->id());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 1);
    QCOMPARE(chooser.toolTip(), second->toHtml());

    auto combo = chooser.findChild<QComboBox *>();
    // Stands in for the user picking an entry, as QComboBox does not emit activated when the index
    // is set from code. Emitting the signal by name leaves the combo box's index as it was.
    QVERIFY(QMetaObject::invokeMethod(combo, "activated", Q_ARG(int, 0)));
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated.at(0).at(0).toInt(), 0);
}

QTEST_MAIN(tst_KitChooser)

#include "tst_kitchooser.moc"
