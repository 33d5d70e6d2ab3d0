/*
 * Writes a fixed set of sources through the find environment, registers them with the model
 * manager as one project and waits until its snapshot holds them all. After setUp, a test passes a
 * callback to runSearch, which finds the new task among the progress widgets and waits for the
 * search's end signal; hitTexts then turns the pane's hits into comparable strings. The file table
 * drives writing, registration, indexing and removal alike. tearDown undoes this in order:
 * project, snapshot entries, then the environment that the paths come from.
 */
#pragma once

#include <testlib/fakeproject.h>
#include <testlib/filefindenvironment.h>
#include <testlib/searchresultpage.h>

#include <core/icore.h>
#include <core/id.h>
#include <core/progressmanager/futureprogress.h>
#include <core/progressmanager/progressmanager.h>
#include <cpptools/cppmodelmanager.h>
#include <cpptools/projectinfo.h>
#include <cpptools/projectpart.h>

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QFuture>
#include <QSet>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>

#include <functional>
#include <memory>

namespace TestLib {

// Six C++ files on disk indexed by the real model manager beside the real
// results pane: a header, its includers, an unrelated user of its names and
// a macro header. They form a project, so that the model manager's garbage
// collection, which an editor closed by a test schedules, keeps them.
class CppUsagesProject
{
public:
    static QList<QPair<QString, QByteArray>> files()
    {
        // Line breaks and columns here decide the hit positions, so an edit shifts them. The names
        // overlap on purpose of the lookup: other.cpp has its own Shape, helper, scale and SQUARE,
        // which must not be confused with those of shape.h and macros.h. In calc.cpp, non-ASCII
        // bytes stand before nine, so byte offsets and character columns differ on that line.
        return {
            {"shape.h",
             "#pragma once\n"
             "namespace Geo {\n"
             "class Shape\n"
             "{\n"
             "public:\n"
             "    int area() const;\n"
             "    int size;\n"
             "};\n"
             "int scale(int x);\n"
             "static int helper(int x) { return x; }\n"
             "}\n"},
            {"shape.cpp",
             "#include \"shape.h\"\n"
             "int Geo::Shape::area() const { return size * helper(2); }\n"
             "int Geo::scale(int x) { return x; }\n"},
            {"user.cpp",
             "#include \"shape.h\"\n"
             "#include \"macros.h\"\n"
             "int use()\n"
             "{\n"
             "    Geo::Shape s;\n"
             "    return s.area() + Geo::scale(SQUARE(2)) + Geo::helper(1);\n"
             "}\n"},
            {"macros.h",
             "#pragma once\n"
             "#define SQUARE(x) ((x) * (x))\n"
             "#define CUBE(x) (SQUARE(x) * (x))\n"
             "inline int four() { return SQUARE(2); }\n"},
            // Ends without a newline.
            {"calc.cpp",
             "#include \"macros.h\"\n"
             "int calc() { return CUBE(3); }\n"
             "/* \xc3\xa9\xf0\x9f\x98\x80 */ int nine = SQUARE(3);"},
            {"other.cpp",
             "#include \"macros.h\"\n"
             "#undef SQUARE\n"
             "#define SQUARE(x) (x)\n"
             "struct Shape { int area() const { return SQUARE(1); } };\n"
             "static int helper(int x) { return x; }\n"
             "int scale(int x) { Shape s; return s.area() + helper(x); }\n"},
        };
    }

    // The error pointer must not be null, as the failure branches write through it. The
    // environment comes first because path() and write() work in its directory, and the files must
    // be on disk before the model manager is asked to parse them.
    bool setUp(QString *error)
    {
        if (!env.setUp({}, error))
            return false;
        QStringList names;
        for (const auto &file : files()) {
            if (!write(file.first, file.second)) {
                *error = "cannot write " + file.first;
                return false;
            }
            names << file.first;
        }
        // Indexing is only tried once the project is registered; a failure of either gives the
        // same message.
        if (!registerProject() || !index(names)) {
            *error = "the files were not indexed";
            return false;
        }
        return true;
    }

    void tearDown()
    {
        CppTools::CppModelManager *manager = CppTools::CppModelManager::instance();
        // The paths are collected while env still has its directory, since path() is built from
        // it.
        QSet<QString> paths;
        for (const auto &file : files())
            paths << path(file.first);
        // Null when setUp stopped before registering the project; then there is nothing to
        // announce.
        if (m_project) {
            // The slot is called by name, so its name and argument type are matched at run time,
            // not by the compiler. The project must still exist during the call, hence the reset
            // after it.
            QMetaObject::invokeMethod(manager, "onAboutToRemoveProject",
                                      Q_ARG(ProjectExplorer::Project *, m_project.get()));
            m_project.reset();
        }
        manager->removeFilesFromSnapshot(paths);
        env.tearDown();
    }

    QString path(const QString &name) const { return env.dir.filePath(name); }
    bool write(const QString &name, const QByteArray &contents)
    {
        // An empty return value from writeFile is taken as failure.
        return !env.writeFile(name, contents).isEmpty();
    }
    QByteArray contents(const QString &name) const { return env.contents(path(name)); }

    // Has the model manager parse the files again, from the working copy
    // or the disk, and waits until it has.
    bool index(const QStringList &names)
    {
        QSet<QString> paths;
        for (const QString &name : names)
            paths << path(name);
        CppTools::CppModelManager::instance()->updateSourceFiles(paths).waitForFinished();
        // The finished future alone is not taken as proof: the snapshot is polled for up to 30
        // seconds until it contains each path. Files indexed before may already be in it, so for
        // them the check can pass on the first round and the wait on the future above is what
        // counts. An empty list of names also passes at once.
        QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired()) {
            const CPlusPlus::Snapshot snapshot = CppTools::CppModelManager::instance()->snapshot();
            bool all = true;
            for (const QString &path : qAsConst(paths))
                all = all && snapshot.contains(path);
            if (all)
                return true;
            // Keeps this thread's event loop running between checks, so queued work for it can be
            // delivered.
            QTest::qWait(10);
        }
        return false;
    }

    // Runs start, which is to begin one usage search, and waits until that
    // search has ended in the results pane; the search's task, when asked.
    static bool runSearch(const std::function<void()> &start, QFuture<void> *task = nullptr)
    {
        // The spy has to exist before the search starts, or a search that ends quickly could emit
        // its signal unseen.
        QSignalSpy ended(Core::ProgressManager::instance(),
                         &Core::ProgressManager::allTasksFinished);
        const QFuture<void> started = startSearch(start);
        if (task)
            *task = started;
        return waitForSearchEnd(ended);
    }

    // The task of the one usage search that start begins.
    static QFuture<void> startSearch(const std::function<void()> &start)
    {
        // The new task is found by difference: with A listed before and A and B after, B is
        // returned. With several new tasks the last one listed wins; with none the result is a
        // default-constructed future.
        const QList<QFuture<void>> before = searchTasks();
        start();
        QFuture<void> started;
        for (const QFuture<void> &future : searchTasks()) {
            if (!before.contains(future))
                started = future;
        }
        return started;
    }

    static bool waitForSearchEnd(QSignalSpy &ended)
    {
        // Rereads the signals the spy has recorded, including those from before this call, so a
        // spy that already holds a search's end returns true at once. Other task types are passed
        // over. Gives up after 60 seconds.
        QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired()) {
            for (const QList<QVariant> &arguments : qAsConst(ended)) {
                if (arguments.value(0).value<Core::Id>() == "CppTools.Task.Search")
                    return true;
            }
            ended.wait(100);
        }
        return false;
    }

    static QList<QFuture<void>> searchTasks()
    {
        // Tasks are read from the progress widgets below the main window, so one without such a
        // widget is not listed.
        QList<QFuture<void>> futures;
        for (auto progress : Core::ICore::mainWindow()->findChildren<Core::FutureProgress *>()) {
            if (progress->type() == "CppTools.Task.Search")
                futures << progress->future();
        }
        return futures;
    }

    // "file:line:column:length" of each hit, in the pane's order.
    static QStringList hitTexts(const QList<Core::SearchResultItem> &hits = shownSearchHits())
    {
        QStringList texts;
        for (const Core::SearchResultItem &hit : hits) {
            texts << QString("%1:%2:%3:%4")
                         .arg(QFileInfo(hit.pathParts.value(0)).fileName())
                         .arg(hit.lineNumber)
                         .arg(hit.searchTermStart)
                         .arg(hit.searchTermLength);
        }
        return texts;
    }

    FileFindEnvironment env;

private:
    bool registerProject()
    {
        QStringList paths;
        for (const auto &file : files())
            paths << path(file.first);
        // Kept as a member because the project info below is given the bare pointer and tearDown
        // needs it again.
        m_project.reset(new FakeProject("usages", paths));
        CppTools::ProjectPart::Ptr part(new CppTools::ProjectPart);
        part->displayName = "usages";
        part->projectFile = path("TARN");
        for (const QString &file : qAsConst(paths))
            part->files.append(CppTools::ProjectFile(file, CppTools::ProjectFile::classify(file)));
        CppTools::ProjectInfo info(m_project.get());
        info.appendProjectPart(part);
        info.finish();
        CppTools::CppModelManager::instance()->updateProjectInfo(info).waitForFinished();
        // A lower bound, as the manager's list is not limited to this project: with six paths,
        // five files fail and seven pass.
        return CppTools::CppModelManager::instance()->projectFiles().size() >= paths.size();
    }

    std::unique_ptr<FakeProject> m_project;
};

} // namespace TestLib
