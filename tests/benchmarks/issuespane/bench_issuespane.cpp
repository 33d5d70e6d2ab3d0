// 50,000 tasks through the task hub into the shown "Issues" pane: adding
// them, hiding and showing warnings with the pane's "Show Warnings" button,
// clearing one of two categories whose tasks alternate (25,000 runs of one
// task each, so one removal per run) and scrolling to the end. Each step is
// timed with the view's layout and a paint of what it shows; the figures are
// medians of three rounds. Ends with the peak resident memory.
//
//   bench_issuespane

#include <projectexplorer/sessionmanager.h>
#include <projectexplorer/taskhub.h>
#include <projectexplorer/taskwindow.h>

#include <core/actionmanager/actionmanager.h>
#include <extensionsystem/pluginmanager.h>
#include <testlib/benchreport.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace ProjectExplorer;

static const int totalTasks = 50000;
static const int rounds = 3;
static const char compileCategory[] = "Task.Category.Compile";
static const char buildsystemCategory[] = "Task.Category.Buildsystem";

// Every fourth task a warning, every tenth one without file; the
// categories alternate.
static void addTasks()
{
    for (int i = 0; i < totalTasks; ++i) {
        const Task::TaskType type = i % 4 == 3 ? Task::Warning : Task::Error;
        const QString n = QString::number(i);
        QString description = (type == Task::Warning ? QLatin1String("unused variable 'v")
                                                     : QLatin1String("'v"))
                + n + (type == Task::Warning ? QLatin1String("'") : QLatin1String("' was not declared"));
        if (i % 7 == 0)
            description += QLatin1String("\nIn instantiation of 'T f(T)'\nrequired from here");
        const Utils::FileName file = i % 10 == 9
                ? Utils::FileName()
                : Utils::FileName::fromString(QLatin1String("/home/user/project/src/module")
                                              + QString::number(i % 17) + QLatin1String("/file")
                                              + QString::number(i % 101) + QLatin1String(".cpp"));
        TaskHub::addTask(type, description, i % 2 ? buildsystemCategory : compileCategory, file,
                         i % 977 + 1);
    }
}

// The time of one step until the view has laid out and painted its rows.
static qint64 timed(QAbstractItemView *view, const std::function<void()> &step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    QCoreApplication::processEvents();
    view->viewport()->repaint();
    return timer.elapsed();
}

static qint64 median(std::vector<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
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
    Core::ActionManager actionManager;
    SessionManager session;
    TaskHub hub;
    Internal::TaskWindow window;
    TaskHub::addCategory(compileCategory, QLatin1String("Compile"));
    TaskHub::addCategory(buildsystemCategory, QLatin1String("Build System"));

    auto view = qobject_cast<QAbstractItemView *>(window.outputWidget(nullptr));
    QToolButton *showWarnings = nullptr;
    for (QWidget *widget : window.toolBarWidgets()) {
        auto button = qobject_cast<QToolButton *>(widget);
        if (button && button->toolTip() == QLatin1String("Show Warnings"))
            showWarnings = button;
    }
    if (!view || !showWarnings)
        return 1;
    view->resize(800, 400);
    view->show();
    if (!QTest::qWaitForWindowExposed(view))
        return 1;
    window.visibilityChanged(true);

    std::vector<qint64> add, hide, show, clear, scroll;
    int shown = 0;
    int hidden = 0;
    int left = 0;
    for (int round = 0; round < rounds; ++round) {
        TaskHub::clearTasks();
        QCoreApplication::processEvents();
        add.push_back(timed(view, addTasks));
        shown = view->model()->rowCount();
        hide.push_back(timed(view, [showWarnings] { showWarnings->setChecked(false); }));
        hidden = view->model()->rowCount();
        show.push_back(timed(view, [showWarnings] { showWarnings->setChecked(true); }));
        clear.push_back(timed(view, [] { TaskHub::clearTasks(buildsystemCategory); }));
        left = view->model()->rowCount();
        scroll.push_back(timed(view, [view] { view->scrollToBottom(); }));
        if (window.taskCount() != totalTasks / 2 || left != totalTasks / 2)
            return 1;
    }

    std::printf("%d tasks, %d shown, %d without warnings, %d after clearing a category; "
                "medians of %d rounds\n",
                totalTasks, shown, hidden, left, rounds);
    TestLib::reportTime("add through the hub into the shown pane", median(add), 1000);
    TestLib::reportTime("hide warnings", median(hide), 100);
    TestLib::reportTime("show warnings", median(show), 100);
    TestLib::reportTime("clear the alternating category (25,000 runs)", median(clear), 100);
    TestLib::reportTime("scroll to the end", median(scroll), 100);
    std::printf("peak RSS %lld KiB\n", static_cast<long long>(TestLib::peakMemoryKiB()));
    return 0;
}
