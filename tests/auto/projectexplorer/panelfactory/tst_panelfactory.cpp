/*
 * Checks PanelFactory as a single object, with its defaults and with functions set on it, and as a
 * sorted list of registered factories. That list is shared by the whole program and outlives a
 * test function, so cleanup() empties it after each one. Factories on the stack are not registered
 * here, since the list deletes what it holds.
 */
#include <projectexplorer/panelfactory.h>

#include <QLabel>
#include <QtTest>

#include <memory>

using namespace ProjectExplorer;

class tst_PanelFactory : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { PanelFactory::destroyFactories(); }
    void defaults();
    void sortedByPriority();
    void functions();
    void destroyDeletesFactories();
};

void tst_PanelFactory::defaults()
{
    PanelFactory factory;
    QCOMPARE(factory.priority(), 0);
    QVERIFY(factory.displayName().isEmpty());
    QVERIFY(factory.supports(nullptr));
    QCOMPARE(factory.createWidget(nullptr), nullptr);
}

void tst_PanelFactory::sortedByPriority()
{
    // 30 and 40 occur twice, which gives the sorted list two pairs of equal priority.
    const QList<int> priorities = {40, -10, 30, 50, 30, 40, 0};
    for (int priority : priorities) {
        auto factory = new PanelFactory;
        factory->setPriority(priority);
        factory->setDisplayName(QString::number(priority));
        PanelFactory::registerFactory(factory);
    }
    const QList<PanelFactory *> list = PanelFactory::factories();
    QCOMPARE(list.size(), priorities.size());
    for (int i = 1; i < list.size(); ++i) {
        QVERIFY(list.at(i - 1)->priority() <= list.at(i)->priority());
        // Equal priorities are ordered by address. std::less gives a total order for pointers to
        // unrelated objects, which the plain < operator does not promise.
        if (list.at(i - 1)->priority() == list.at(i)->priority())
            QVERIFY(std::less<PanelFactory *>()(list.at(i - 1), list.at(i)));
    }
    QCOMPARE(list.first()->displayName(), QString("-10"));

    PanelFactory::destroyFactories();
    QVERIFY(PanelFactory::factories().isEmpty());
}

void tst_PanelFactory::functions()
{
    PanelFactory factory;
    // An invented address that is passed on and compared but must not be dereferenced.
    auto *project = reinterpret_cast<Project *>(quintptr(0x10));
    Project *seen = nullptr;
    factory.setSupportsFunction([&seen](Project *p) { seen = p; return false; });
    factory.setWidgetFunction([](Project *) { return new QLabel("panel"); });
    QVERIFY(!factory.supports(project));
    QCOMPARE(seen, project);
    QScopedPointer<QWidget> widget(factory.createWidget(project));
    QCOMPARE(qobject_cast<QLabel *>(widget.data())->text(), QString("panel"));
}

// The list owns what was registered: destroying it frees each factory.
void tst_PanelFactory::destroyDeletesFactories()
{
    PanelFactory::destroyFactories();
    // Each stored lambda keeps a copy of the token, so its count tells how many factories are
    // alive: this one plus two makes 3, and 1 remains after they are destroyed.
    const auto token = std::make_shared<int>(0);
    for (int i = 0; i < 2; ++i) {
        auto factory = new PanelFactory;
        factory->setSupportsFunction([token](Project *) { return true; });
        PanelFactory::registerFactory(factory);
    }
    QCOMPARE(token.use_count(), 3L);
    PanelFactory::destroyFactories();
    QCOMPARE(token.use_count(), 1L);
    QVERIFY(PanelFactory::factories().isEmpty());
}

QTEST_MAIN(tst_PanelFactory)

#include "tst_panelfactory.moc"
