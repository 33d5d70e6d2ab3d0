// The keyboard page over 2,000 commands in 40 sections, three quarters of
// them with a shortcut drawn from 500 sequences, so that conflict marking
// finds pairs: the first build of the page and rebuilds after the command
// list changed. Each should stay under 100 ms.

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/actionmanager/command_p.h>
#include <core/context.h>
#include <core/dialogs/shortcutsettings.h>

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

// Registers the commands with a real action manager on temporary settings, then times the shortcut
// page in three ways: its first build, five rebuilds while hidden, and one rebuild with painting
// while shown. The rebuilds are set off by emitting the manager's own change signal, with the
// command list itself left as it is.
static const int commandCount = 2000;
static const int sectionCount = 40;
static const int sequenceCount = 500;
static const int contextCount = 6;
static const int rebuildCount = 5;

// Different for each i below 500. Four modifiers and 26 letters give 104 single chords; from 104
// on, a digit follows as a second key. So 1 is Alt+A and 105 is Alt+A, 1.
static QKeySequence sequence(int i)
{
    static const int modifiers[] = {Qt::CTRL, Qt::ALT, Qt::CTRL | Qt::SHIFT, Qt::META};
    return QKeySequence(modifiers[i % 4] | (Qt::Key_A + (i / 4) % 26),
                        i >= 104 ? Qt::Key_0 + (i / 104) : 0);
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    ExtensionSystem::PluginManager pluginManager;
    ExtensionSystem::PluginManager::setSettings(
        new QSettings(dir.filePath("user.ini"), QSettings::IniFormat));
    auto actionManager = std::make_unique<ActionManager>();

    std::vector<std::unique_ptr<QAction>> actions;
    for (int c = 0; c < commandCount; ++c) {
        const Context context(Id("Bench.Context").withSuffix(c % contextCount));
        actions.push_back(std::make_unique<QAction>(QString::number(c)));
        const Id id = Id::fromString(QString("Section%1.Command%2").arg(c % sectionCount).arg(c));
        Command *cmd = ActionManager::registerAction(actions.back().get(), id, context);
        cmd->setDescription(QString("Command number %1").arg(c));
        // Multiples of 4 get no shortcut, so 375 of the 500 sequences are in use, by four commands
        // each. Commands 1 and 1501 share both Alt+A and context 1, as 1500 is divisible by 500
        // and by 6.
        if (c % 4 != 0)
            cmd->setKeySequence(sequence(c % sequenceCount));
        static_cast<Internal::Action *>(cmd)->setCurrentContext(context);
    }

    Internal::ShortcutSettings page;
    QElapsedTimer timer;
    timer.start();
    QWidget *widget = page.widget();
    std::printf("  %-42s %7lld ms\n", "build the page over 2,000 commands", timer.elapsed());

    qint64 worst = 0;
    for (int i = 0; i < rebuildCount; ++i) {
        timer.restart();
        // The time covers what the connected slots do during the emit; work they queue is not in
        // it.
        emit ActionManager::instance()->commandListChanged();
        worst = qMax(worst, timer.elapsed());
    }
    std::printf("  %-42s %7lld ms\n", "slowest of 5 rebuilds on commandListChanged", worst);

    widget->resize(900, 700);
    widget->show();
    // Handles the first show before the timer restarts, so that its cost stays out of the last
    // figure.
    QApplication::processEvents();
    timer.restart();
    emit ActionManager::instance()->commandListChanged();
    QApplication::processEvents();
    std::printf("  %-42s %7lld ms\n", "rebuild of the shown page and paint", timer.elapsed());
    page.finish();
    return 0;
}
