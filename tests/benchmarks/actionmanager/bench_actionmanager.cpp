// 2,000 commands in 20 menus, each command with actions for 3 of 6 contexts,
// so that every context switch makes some commands inactive and others
// active: 1,000 switches, each followed by one turn of the event loop.

#include <core/actionmanager/actioncontainer_p.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/context.h>

#include <extensionsystem/pluginmanager.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

using namespace Core;

// Measures what a context switch costs the action manager when many menu commands change state.
// main registers the actions, fills the menus and lets the event loop settle, then times the
// switches, with the event loop's share clocked apart. The menus share one update counter, which
// main zeroes between the two phases so that the printed average covers the switches alone.
static const int menuCount = 20;
static const int commandCount = 2000;
static const int contextCount = 6;
static const int contextsPerCommand = 3;
static const int switchCount = 1000;

// Counts the menu updates that actually run.
class CountingMenu : public Internal::MenuActionContainer
{
public:
    using MenuActionContainer::MenuActionContainer;
    bool updateInternal() override
    {
        ++updates;
        return MenuActionContainer::updateInternal();
    }
    static int updates;
};

int CountingMenu::updates = 0;

static Id contextId(int i)
{
    return Id("Bench.Context").withSuffix(i);
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    ExtensionSystem::PluginManager pluginManager;
    // The settings file lies in the temporary folder, declared earlier so that it outlives the
    // plugin manager.
    ExtensionSystem::PluginManager::setSettings(
        new QSettings(dir.filePath("user.ini"), QSettings::IniFormat));
    auto actionManager = std::make_unique<ActionManager>();

    std::vector<std::unique_ptr<CountingMenu>> menus;
    for (int m = 0; m < menuCount; ++m)
        menus.push_back(std::make_unique<CountingMenu>(Id("Bench.Menu").withSuffix(m)));

    QElapsedTimer timer;
    timer.start();
    std::vector<std::unique_ptr<QAction>> actions;
    for (int c = 0; c < commandCount; ++c) {
        const Id id = Id("Bench.Command").withSuffix(c);
        Command *cmd = nullptr;
        // Command c takes contexts c, c + 1 and c + 2 modulo 6: command 4 gets 4, 5 and 0. Going
        // from context 0 to 1 thus drops commands with c % 6 == 4 and brings in those with c % 6
        // == 1.
        for (int k = 0; k < contextsPerCommand; ++k) {
            actions.push_back(std::make_unique<QAction>(QString::number(c)));
            cmd = ActionManager::registerAction(actions.back().get(), id,
                                                Context(contextId((c + k) % contextCount)));
        }
        menus[c % menuCount]->addAction(cmd);
    }
    // Updates still pending from the set-up run here, charged to registration and not to the first
    // switch.
    QApplication::processEvents();
    std::printf("  %-42s %7lld ms\n", "register and add 2,000 commands", timer.restart());

    CountingMenu::updates = 0;
    QElapsedTimer loopTimer;
    // Nanoseconds summed over all switches, hence the 1e6 below.
    qint64 loopTime = 0;
    for (int i = 0; i < switchCount; ++i) {
        ActionManager::setContext(Context(contextId(i % contextCount)));
        loopTimer.start();
        QApplication::processEvents();
        loopTime += loopTimer.nsecsElapsed();
    }
    const double total = timer.elapsed();
    std::printf("  %-42s %7.0f ms\n", "1,000 context switches", total);
    std::printf("  %-42s %7.3f ms\n", "time per switch (aim: under 2 ms)", total / switchCount);
    std::printf("  %-42s %7.3f ms\n", "of which menu updates (event loop)",
                loopTime / 1e6 / switchCount);
    std::printf("  %-42s %7.2f\n", "menu updates per switch (20 menus)",
                double(CountingMenu::updates) / switchCount);
    std::fflush(stdout);

    // The menus go before the manager, and both while the actions still exist; scope exit alone
    // would destroy the actions first, as they are declared after both.
    menus.clear();
    actionManager.reset();
    return 0;
}
