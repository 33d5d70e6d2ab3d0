/*
 * Checks which widgets FindToolBarPlaceHolder counts as inside its owner, and that the plugin
 * manager's object pool and the static current pointer follow placeholders as they are created and
 * deleted.
 */
#include <core/find/findtoolbarplaceholder.h>

#include <extensionsystem/pluginmanager.h>

#include <QtTest>

#include <memory>

using namespace Core;
using ExtensionSystem::PluginManager;

class tst_FindToolBarPlaceHolder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void containsWidget();
    void poolAndCurrent();

private:
    // Created before the first test and kept for the whole run, because the placeholders are
    // looked up in its pool.
    std::unique_ptr<PluginManager> m_pluginManager;
};

void tst_FindToolBarPlaceHolder::initTestCase()
{
    m_pluginManager.reset(new PluginManager);
}

void tst_FindToolBarPlaceHolder::containsWidget()
{
    QWidget container;
    auto owner = new QWidget(&container);
    auto child = new QWidget(owner);
    auto grandChild = new QWidget(child);
    auto sibling = new QWidget(&container);
    // The parent is the container, not the owner, so containment must follow the owner argument:
    // the sibling shares the placeholder's parent and still does not count.
    FindToolBarPlaceHolder placeHolder(owner, &container);

    QCOMPARE(placeHolder.owner(), owner);
    QVERIFY(placeHolder.containsWidget(owner));
    QVERIFY(placeHolder.containsWidget(grandChild));
    QVERIFY(!placeHolder.containsWidget(sibling));
    QVERIFY(!placeHolder.containsWidget(&container));
    QVERIFY(!placeHolder.containsWidget(nullptr));
}

void tst_FindToolBarPlaceHolder::poolAndCurrent()
{
    QWidget owner;
    auto first = new FindToolBarPlaceHolder(&owner);
    auto second = new FindToolBarPlaceHolder(&owner);
    QCOMPARE(PluginManager::objectsOfType<FindToolBarPlaceHolder>(),
             QList<FindToolBarPlaceHolder *>({first, second}));
    QCOMPARE(FindToolBarPlaceHolder::current(), nullptr);

    FindToolBarPlaceHolder::setCurrent(second);
    // Deleting a placeholder that is not current must leave current() alone.
    delete first;
    QCOMPARE(FindToolBarPlaceHolder::current(), second);
    QCOMPARE(PluginManager::objectsOfType<FindToolBarPlaceHolder>(),
             QList<FindToolBarPlaceHolder *>({second}));

    // Deleting the current one must reset the pointer, or it would dangle.
    delete second;
    QCOMPARE(FindToolBarPlaceHolder::current(), nullptr);
    QVERIFY(PluginManager::objectsOfType<FindToolBarPlaceHolder>().isEmpty());
}

QTEST_MAIN(tst_FindToolBarPlaceHolder)

#include "tst_findtoolbarplaceholder.moc"
