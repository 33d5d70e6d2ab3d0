// The help in the running program at 40 help files of 20,000 keywords each:
// "? qs" through the help index locator filter within 1.5 times python3's
// sqlite3 running the same LIKE over the files, "qstr" from the filter's
// cache within 20 ms, with the longest GUI stall while the locator searches;
// the Documentation page registering the 40 files and the Filters page
// applied twice, with their engine set-ups and model rebuilds (one each per
// change); the first Help mode restoring 30 open pages. The program runs
// several times, each in a child process of its own; medians are reported.
// Run by hand: bench_helpui [runs]

#include <auto/help/qchbuilder.h>
#include <auto/help/runninghelp.h>
#include <auto/help/setupcounter.h>
#include <core/helpmanager.h>
#include <core/modemanager.h>
#include <extensionsystem/pluginmanager.h>
#include <help/centralwidget.h>
#include <help/docsettingspage.h>
#include <help/filtersettingspage.h>
#include <help/helpindexfilter.h>
#include <help/localhelpmanager.h>
#include <help/qhelpengine.h>

#include <testlib/benchreport.h>
#include <testlib/modalbox.h>
#include <testlib/runvortane.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtConcurrent>

#include <cstdio>
#include <functional>
#include <map>
#include <vector>

using namespace Core;
using namespace Help::Internal;

// One executable plays two parts. The parent generates the help files into a temporary directory,
// starts itself again with --child for each run, and prints medians of the figures read back, next
// to those of a Python peer. The child starts the program on fresh settings, drives the settings
// pages, the Help mode and the search filter in a fixed order, and writes its figures as a text
// file. The order matters, since each step measures the state the one before left behind. Nothing
// but the directory, the file names and the figure names links the two, so both sides have to
// build these alike.
static const int fileCount = 40;
static const int keywordsPerFile = 20000;
// Has to stay at or below fileCount, because childRun takes one page from each of the first
// restoredPages files.
static const int restoredPages = 30;
static const int searchRuns = 5;

// Used for the generated project as well as for the page addresses in the settings, so the two
// cannot drift apart.
static QString nameSpace(int f)
{
    return QStringLiteral("org.example.helpui%1").arg(f);
}

// Class-library shaped names; as in such a library, about a fifth hold "qs"
// and a twentieth "qstr". Neighbouring files share half of their keywords.
static QString keyword(int f, int i)
{
    static const char *const stems[] = {
        "QString", "QSize", "QSettings", "QSqlQuery", "QObject", "QWidget", "QListView",
        "QTextStream", "QVariant", "QTimer", "QFile", "QDir", "QHash", "QMap", "QVector",
        "QPainter", "QPixmap", "QAction", "QMenu", "QThread"};
    // Each file starts half a file after the one before. File 0 covers n = 0 to 19999 and file 1
    // covers 10000 to 29999, so keyword(0, 10000) and keyword(1, 0) are both "QString::member500".
    // Over 40 files n runs to 409999, which makes 410,000 different names. Four of the 20 stems
    // begin with "QS", so 82,000 of the names match "qs" without regard to case, and 20,500 match
    // "qstr".
    const int n = f * keywordsPerFile / 2 + i;
    return QStringLiteral("%1::member%2").arg(QLatin1String(stems[n % 20])).arg(n / 20);
}

// Returns what the generator returns for file f; generateFiles takes an empty string as failure.
// It keeps no shared state of its own, as it is called from several threads at once.
static QString helpFile(const QString &dir, int f)
{
    QString keywords;
    for (int i = 0; i < keywordsPerFile; ++i) {
        // Each keyword points to an anchor of its own, so no two entries of a file have the same
        // reference.
        keywords += QStringLiteral("      <keyword name=\"%1\" ref=\"index.html#k%2\"/>\n")
                        .arg(keyword(f, i)).arg(i);
    }
    const QByteArray page = QStringLiteral("<html><head><title>Index %1</title></head>"
                                           "<body><p>file %1</p></body></html>").arg(f).toUtf8();
    return QchBuilder::generate(dir, QStringLiteral("helpui%1").arg(f),
                                {{QStringLiteral("doc.qhp"),
                                  QchBuilder::project(nameSpace(f), keywords).toUtf8()},
                                 {QStringLiteral("index.html"), page},
                                 {QStringLiteral("page.html"), page}});
}

// Rebuilds the paths from the base name that helpFile passes to the generator, without looking at
// the disk. The child relies on this, as it is given just the directory; a new name in helpFile
// has to be repeated here.
static QStringList helpFiles(const QString &dir)
{
    QStringList files;
    for (int f = 0; f < fileCount; ++f)
        files << QStringLiteral("%1/helpui%2.qch").arg(dir).arg(f);
    return files;
}

// ---- inside the program (a child run) ----

// The file dialog of the Documentation page's add button gets the files.
static void chooseFiles(const QStringList &files)
{
    // The handler has to be in place before the click that opens the dialog, because a modal
    // dialog keeps the click from returning until it closes. That is why chooseFiles comes before
    // click in measure.
    TestLib::onNextModalDialog([files](QDialog *dialog) {
        QStringList quoted;
        for (const QString &file : files)
            quoted << QLatin1Char('"') + file + QLatin1Char('"');
        // Qt's own file dialog reads several files from its name field when each is in double
        // quotes and they are parted by spaces.
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))
            ->setText(quoted.join(QLatin1Char(' ')));
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

// The figures of one run, written as "name value" lines.
using Figures = std::map<std::string, QString>;

// The button is looked up by object name and has to exist in the widget, as the result is used at
// once. Does not return before the slots connected to the button have run, including a modal
// dialog they open.
static void click(QWidget *widget, const char *name)
{
    widget->findChild<QPushButton *>(QLatin1String(name))->click();
}

// Applies the page, then turns the event loop until the engine has set up
// and both models are rebuilt (with help shown; at most 60 s) and a little
// longer, for whatever else the change queued.
static void timedApply(IOptionsPage *page, const std::string &name, Figures *figures,
                       bool helpShown = true)
{
    // Created before apply(), so that set-ups that start inside the call are counted too.
    SetupCounter counter(LocalHelpManager::sharedHelpEngine());
    QElapsedTimer clock;
    clock.start();
    page->apply();
    (*figures)[name + "-apply-ms"] = QString::number(clock.nsecsElapsed() / 1e6);
    // With helpShown false the wait is skipped, since no models are to be expected, and the figure
    // becomes -1, the same as after a timeout. The clock is not restarted, so the time until the
    // models includes the time of apply().
    const bool built = helpShown && TestLib::waitUntil([&] {
        return counter.setupsFinished >= 1 && counter.contentsCreated >= 1
               && counter.indexCreated >= 1;
    }, 60000);
    (*figures)[name + "-until-models-ms"] = built ? QString::number(clock.nsecsElapsed() / 1e6)
                                                  : QStringLiteral("-1");
    // The counts are read 300 ms later, so that a second, superfluous set-up or rebuild shows up
    // as a count above one instead of being missed.
    const qint64 settled = clock.elapsed() + 300;
    TestLib::waitUntil([&] { return clock.elapsed() > settled; }, 2000);
    (*figures)[name + "-counts"] = counter.text().replace(QLatin1Char(' '), QLatin1Char(','));
    // Ends this use of the page; measure therefore asks for widget() again before the next change
    // and does not keep the old pointer.
    page->finish();
}

// One search as the locator runs it: on a worker thread, the GUI loop
// turning; the milliseconds, the longest loop gap and the hits.
static void timedSearch(HelpIndexFilter *filter, const QString &text, double *ms, double *gap,
                        int *hits)
{
    // Runs on the calling thread and before the clock starts, so its cost is not part of the
    // search time.
    filter->prepareSearch(text);
    QElapsedTimer clock;
    QElapsedTimer sinceTick;
    qint64 longest = 0;
    QTimer ticker;
    // A free event loop fires about every millisecond, so a gap well above that is time in which
    // the GUI thread could not react.
    ticker.setInterval(1);
    // The lambda refers to local variables. The ticker is declared after them and so destroyed
    // before them, which ends the connection in time.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longest = qMax(longest, sinceTick.nsecsElapsed());
        sinceTick.restart();
    });
    clock.start();
    sinceTick.start();
    ticker.start();
    // The search gets a future interface of its own that nobody cancels, so it runs to its end,
    // and just the number of matches comes back from the worker.
    QFuture<int> result = QtConcurrent::run([filter, text] {
        QFutureInterface<LocatorFilterEntry> future;
        return int(filter->matchesFor(future, text).size());
    });
    // The last gap is still open when the wait ends and no tick has recorded it, so the time since
    // the last tick is compared as well. Should the wait time out, result() still blocks until the
    // worker is done, so the filter is not left in use by a running search.
    TestLib::waitUntil([&] { return result.isFinished(); }, 120000);
    *ms = clock.nsecsElapsed() / 1e6;
    *gap = qMax(longest, sinceTick.nsecsElapsed()) / 1e6;
    *hits = result.result();
}

// Fills in the figures in the order the steps run. When it gives up early it leaves an "error"
// figure, which the parent takes as a failed run although the child still exits with 0.
static void measure(const QString &dir, Figures *figures)
{
    HelpManager::setupHelpManager();
    const auto docPages = ExtensionSystem::PluginManager::objectsOfType<DocSettingsPage>();
    const auto filterPages = ExtensionSystem::PluginManager::objectsOfType<FilterSettingsPage>();
    const auto filters = ExtensionSystem::PluginManager::objectsOfType<HelpIndexFilter>();
    HelpPlugin *plugin = runningHelpPlugin();
    if (docPages.size() != 1 || filterPages.size() != 1 || filters.size() != 1 || !plugin) {
        (*figures)["error"] = QStringLiteral("help plugin objects missing");
        return;
    }
    DocSettingsPage *docPage = docPages.first();
    FilterSettingsPage *filterPage = filterPages.first();
    // Registered before the Help mode was ever shown: no set-up yet.
    QWidget *widget = docPage->widget();
    chooseFiles(helpFiles(dir));
    click(widget, "addButton");
    timedApply(docPage, "register-hidden", figures, false);
    // Without all the files every later figure would be for a smaller load, so the run stops here.
    if (HelpManager::registeredNamespaces().size() < fileCount) {
        (*figures)["error"] = QStringLiteral("registered %1 files")
                                  .arg(HelpManager::registeredNamespaces().size());
        return;
    }

    // The counter has to exist before the mode changes, or a set-up started by the switch itself
    // would be lost. The first figure is the time of the blocking call alone; the second runs on
    // until contents and index are there. If that takes more than 120 s, the time waited is
    // written, not -1.
    SetupCounter first(LocalHelpManager::sharedHelpEngine());
    QElapsedTimer clock;
    clock.start();
    ModeManager::activateMode("Help");
    (*figures)["first-help-mode-ms"] = QString::number(clock.nsecsElapsed() / 1e6);
    TestLib::waitUntil([&] { return first.contentsCreated >= 1 && first.indexCreated >= 1; },
                       120000);
    (*figures)["first-help-mode-until-models-ms"] = QString::number(clock.nsecsElapsed() / 1e6);
    (*figures)["first-help-mode-counts"] = first.text().replace(QLatin1Char(' '), QLatin1Char(','));
    (*figures)["restored-pages"] = QString::number(plugin->centralWidget()->viewerCount());

    // Removed and added again while the Help mode shows.
    widget = docPage->widget();
    auto list = widget->findChild<QListWidget *>(QStringLiteral("docsListWidget"));
    // All the files go in one change, so one set-up and one rebuild of each model is what the
    // counts should show.
    list->selectAll();
    click(widget, "removeButton");
    timedApply(docPage, "unregister-shown", figures);
    widget = docPage->widget();
    chooseFiles(helpFiles(dir));
    click(widget, "addButton");
    timedApply(docPage, "register-shown", figures);

    // A filter with the files' attribute, then gone again.
    widget = filterPage->widget();
    // Answers the dialog that asks for the filter's name; as with the file dialog, it has to be
    // set up before the click.
    TestLib::onNextModalDialog([](QDialog *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(QStringLiteral("Bench"));
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    click(widget, "filterAddButton");
    auto tree = widget->findChild<QTreeWidget *>(QStringLiteral("attributeWidget"));
    // The new filter is tied to the attribute by ticking its row. If there is no such row, nothing
    // is ticked and the filter is applied without it.
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        if (tree->topLevelItem(i)->text(0) == QLatin1String("example"))
            tree->topLevelItem(i)->setCheckState(0, Qt::Checked);
    }
    timedApply(filterPage, "filter-add", figures);
    widget = filterPage->widget();
    auto filterList = widget->findChild<QListWidget *>(QStringLiteral("filterWidget"));
    const QList<QListWidgetItem *> bench = filterList->findItems(QStringLiteral("Bench"),
                                                                 Qt::MatchExactly);
    // The remove button works on the current row, so the added filter is made current first.
    if (!bench.isEmpty())
        filterList->setCurrentItem(bench.first());
    click(widget, "filterRemoveButton");
    timedApply(filterPage, "filter-remove", figures);

    HelpIndexFilter *filter = filters.first();
    std::vector<double> qsMs, qsGap, qstrMs, qstrGap;
    int qsHits = 0;
    int qstrHits = 0;
    // Each round has to search "qs" first. The refresh makes that search read the files, and since
    // every name with "qstr" also holds "qs", the second search can be answered from the first
    // one's result. Swapped, "qstr" would be the one to read the files.
    for (int run = 0; run < searchRuns; ++run) {
        QFutureInterface<void> refresh;
        filter->refresh(refresh); // the next search reads the files again
        double ms = 0;
        double gap = 0;
        timedSearch(filter, QStringLiteral("qs"), &ms, &gap, &qsHits);
        qsMs.push_back(ms);
        qsGap.push_back(gap);
        timedSearch(filter, QStringLiteral("qstr"), &ms, &gap, &qstrHits);
        qstrMs.push_back(ms);
        qstrGap.push_back(gap);
    }
    (*figures)["qs-ms"] = QString::number(TestLib::median(qsMs));
    (*figures)["qs-gap-ms"] = QString::number(TestLib::median(qsGap));
    (*figures)["qstr-ms"] = QString::number(TestLib::median(qstrMs));
    (*figures)["qstr-gap-ms"] = QString::number(TestLib::median(qstrGap));
    (*figures)["qs-hits"] = QString::number(qsHits);
    (*figures)["qstr-hits"] = QString::number(qstrHits);
}

// Returns 3 if the settings or the figures cannot be written, else the exit code of the program.
// The settings directory is new for each run, so no registered file or filter carries over from an
// earlier one.
static int childRun(const char *program, const QString &dir, const QString &output)
{
    QTemporaryDir settings;
    QStringList pages;
    // The pages belong to files that are not registered yet at start-up; measure registers them
    // before it shows the Help mode for the first time.
    for (int f = 0; f < restoredPages; ++f)
        pages << QStringLiteral("qthelp://%1/doc/index.html").arg(nameSpace(f));
    if (!settings.isValid()
        || !TestLib::writeUserSettings(settings.path(),
                                       {{QStringLiteral("Help/LastShownPages"),
                                         pages.join(QLatin1Char('|'))}})) {
        return 3;
    }
    Figures figures;
    const int exitCode = TestLib::runVortaneWith(
        program, {QStringLiteral("-settingspath"), settings.path()}, [&] {
            // measure turns the event loop itself while it waits, and the explicit exit ends the
            // program once it returns.
            TestLib::afterStartUp(0, [&] {
                measure(dir, &figures);
                QCoreApplication::exit(0);
            });
            // Asks the program to end with code 4 after 15 minutes, so that a run that hangs in
            // its event loop does not hold up the parent for good.
            QTimer::singleShot(900000, qApp, [] { QCoreApplication::exit(4); });
        });
    QFile file(output);
    if (!file.open(QIODevice::WriteOnly))
        return 3;
    // Written after the program has ended, whatever its exit code, so an "error" figure reaches
    // the parent too.
    for (const auto &figure : figures)
        file.write(QByteArray(figure.first.c_str()) + ' ' + figure.second.toUtf8() + '\n');
    return exitCode;
}

// ---- the parent ----

static const char peerScript[] =
    "import sqlite3, sys, time\n"
    "start = time.perf_counter()\n"
    "found = set()\n"
    "for path in sys.argv[2:]:\n"
    "    db = sqlite3.connect('file:' + path + '?mode=ro', uri=True)\n"
    "    found.update(row[0] for row in db.execute(\n"
    "        'SELECT DISTINCT Name FROM IndexTable WHERE Name LIKE ? LIMIT ?',\n"
    "        ('%' + sys.argv[1] + '%', 2147483647)))\n"
    "    db.close()\n"
    "print(len(found), (time.perf_counter() - start) * 1000)\n";

// Builds the files in parallel, before any measuring; a single failed file makes the whole call
// fail.
static bool generateFiles(const QString &dir)
{
    QElapsedTimer clock;
    clock.start();
    QList<int> numbers;
    for (int f = 0; f < fileCount; ++f)
        numbers << f;
    // In Qt 5 blockingMapped takes the result type from the function object. A std::function names
    // it, a bare lambda does not.
    const QList<QString> made = QtConcurrent::blockingMapped(
        numbers, std::function<QString(const int &)>([dir](const int &f) {
            return helpFile(dir, f);
        }));
    std::printf("%d help files of %d keywords generated in %lld ms\n", fileCount,
                keywordsPerFile, clock.elapsed());
    return !made.contains(QString());
}

// A file that cannot be opened gives an empty map, which the callers treat as figures that are
// absent.
static Figures readFigures(const QString &path)
{
    Figures figures;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return figures;
    for (const QByteArray &line : file.readAll().split('\n')) {
        // Splits at the first space alone, so "error help plugin objects missing" becomes the name
        // "error" and the full message. The empty piece after the last line break has no space and
        // is skipped.
        const int space = line.indexOf(' ');
        if (space > 0)
            figures[line.left(space).toStdString()] = QString::fromUtf8(line.mid(space + 1));
    }
    return figures;
}

// Runs without the figure are left out rather than taken as 0. A -1 from timedApply does count.
// Meant for plain numbers: the "-counts" texts would turn into 0 here and go through allOf.
static double medianOf(const std::vector<Figures> &runs, const std::string &name)
{
    std::vector<double> values;
    for (const Figures &figures : runs) {
        const auto it = figures.find(name);
        if (it != figures.end())
            values.push_back(it->second.toDouble());
    }
    return TestLib::median(values);
}

// Shows the value of each run side by side, with "?" for one that is absent, so a count that
// differs in a single run stays visible where a median would hide it.
static QString allOf(const std::vector<Figures> &runs, const std::string &name)
{
    QStringList values;
    for (const Figures &figures : runs) {
        const auto it = figures.find(name);
        values << (it == figures.end() ? QStringLiteral("?") : it->second);
    }
    return values.join(QLatin1String("  "));
}

// The name is the prefix given to timedApply and has to match it exactly, or the figures are not
// found.
static void reportChange(const std::vector<Figures> &runs, const std::string &name,
                         const char *what)
{
    std::printf("%-46s apply %7.1f ms, until models %7.1f ms\n", what,
                medianOf(runs, name + "-apply-ms"), medianOf(runs, name + "-until-models-ms"));
    std::printf("    set-ups started/finished, contents, index rebuilds started/finished "
                "per run: %s%s\n", qPrintable(allOf(runs, name + "-counts")),
                name == "register-hidden" ? "  (Help mode not shown yet)" : "");
}

int main(int argc, char **argv)
{
    // Has to be set before an application object exists, as Qt reads it then. The child processes
    // inherit it, and a value set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Comes before the parent's QCoreApplication, because a process can have just one and the
    // child creates its own in childRun.
    if (argc == 4 && qstrcmp(argv[1], "--child") == 0)
        return childRun(argv[0], QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));

    // Three runs by default. Text that is not a number gives 0 from atoi and so one run.
    const int runs = argc > 1 ? qMax(1, std::atoi(argv[1])) : 3;
    QCoreApplication app(argc, argv);
    if (QchBuilder::generator().isEmpty()) {
        std::printf("qhelpgenerator not found\n");
        return 2;
    }
    // Holds the help files and all the output files, and is deleted when main returns, so it has
    // to outlive the last child and the last peer run.
    QTemporaryDir dir;
    if (!dir.isValid() || !generateFiles(dir.path()))
        return 3;
    TestLib::reportMachineLoad("before");

    std::vector<Figures> figures;
    const QString program = QCoreApplication::applicationFilePath();
    for (int run = 0; run < runs; ++run) {
        const QString output = dir.filePath(QStringLiteral("figures%1.txt").arg(run));
        const double ms = TestLib::spawnedMilliseconds(
            program, {QStringLiteral("--child"), dir.path(), output});
        // Read before the run is judged, so that the child's own message can be printed if it left
        // one.
        figures.push_back(readFigures(output));
        if (ms < 0 || figures.back().count("error")) {
            std::printf("run %d failed: %s\n", run,
                        qPrintable(figures.back().count("error") ? figures.back()["error"]
                                                                 : QStringLiteral("exit")));
            return 1;
        }
        std::printf("run %d: %.0f ms\n", run, ms);
    }

    // The peer reads the same files, after the runs had them in the cache too.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    std::vector<double> peerMs, peerQueryMs;
    QString peerHits = QStringLiteral("?");
    // Without python3 the loop does not run at all, and the hits stay "?". A failed run ends it,
    // and the medians use the runs made so far.
    for (int run = 0; !python.isEmpty() && run < searchRuns; ++run) {
        const QString output = dir.filePath(QStringLiteral("peer.txt"));
        const double ms = TestLib::spawnedMilliseconds(
            python, QStringList({QStringLiteral("-c"), QLatin1String(peerScript),
                                 QStringLiteral("qs")}) + helpFiles(dir.path()),
            QString(), QString(), output);
        QFile file(output);
        if (ms < 0 || !file.open(QIODevice::ReadOnly))
            break;
        // The script prints the number of hits and its query time, such as "82000 310.5". The time
        // in peerMs is that of the whole process, with the start of the interpreter; the query
        // time leaves that out.
        const QList<QByteArray> words = file.readAll().trimmed().split(' ');
        peerHits = QString::fromLatin1(words.value(0));
        peerMs.push_back(ms);
        peerQueryMs.push_back(words.value(1).toDouble());
    }

    std::printf("\n%d help files x %d keywords; medians of %d runs of the program, "
                "%d searches each\n", fileCount, keywordsPerFile, runs, searchRuns);
    const double qs = medianOf(figures, "qs-ms");
    const double peer = TestLib::median(peerMs);
    std::printf("%-60s %7.1f ms, %s hits\n", "\"? qs\" through the help index filter", qs,
                qPrintable(allOf(figures, "qs-hits")));
    std::printf("%-60s %s hits\n", "\"? qstr\"", qPrintable(allOf(figures, "qstr-hits")));
    std::printf("%-60s %7.1f ms (query alone %.1f ms), %s hits\n",
                "python3 sqlite3, same LIKE over the same files", peer,
                TestLib::median(peerQueryMs), qPrintable(peerHits));
    // Adding 0.5 rounds to the nearest millisecond: a peer median of 100.2 ms gives 150.3 and a
    // limit of 150. A negative peer median gives a limit of 0.
    TestLib::reportTime("\"? qs\" against 1.5 x python3", qint64(qs + 0.5),
                        peer < 0 ? 0 : qint64(1.5 * peer + 0.5));
    TestLib::reportTime("\"qstr\" from the filter's cache", qint64(medianOf(figures, "qstr-ms") + 0.5),
                        20);
    // The gaps are printed for information and have no limit to be held against.
    std::printf("%-60s %7.1f ms (\"qs\"), %.1f ms (\"qstr\")\n",
                "longest GUI event-loop gap while the locator searches",
                medianOf(figures, "qs-gap-ms"), medianOf(figures, "qstr-gap-ms"));
    std::printf("%-60s %7.1f ms, until the models are built %.1f ms; pages: %s\n",
                "first Help mode, 30 open pages restored", medianOf(figures, "first-help-mode-ms"),
                medianOf(figures, "first-help-mode-until-models-ms"),
                qPrintable(allOf(figures, "restored-pages")));
    std::printf("    set-ups started/finished, contents, index rebuilds started/finished "
                "per run: %s\n", qPrintable(allOf(figures, "first-help-mode-counts")));
    // No models were waited for in this step, so its time until the models prints as -1.0.
    reportChange(figures, "register-hidden", "Documentation page: register 40 (Edit mode)");
    reportChange(figures, "unregister-shown", "Documentation page: remove 40 (Help mode)");
    reportChange(figures, "register-shown", "Documentation page: register 40 (Help mode)");
    reportChange(figures, "filter-add", "Filters page: add a filter (Help mode)");
    reportChange(figures, "filter-remove", "Filters page: remove it (Help mode)");
    TestLib::reportMachineLoad("after");
    return 0;
}
