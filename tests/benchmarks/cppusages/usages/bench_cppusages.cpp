// C++ usage searches, run by hand:
//   bench_cppusages [--files N] [--repeats R]
// N generated sources (2,000 by default), each including <QtWidgets> and a
// small header, indexed in one project on the GCC kit's header paths and
// Debian's Qt 5. Then the usages of a widely used class (QString) and of a
// member function (QWidget::windowTitle) are found into the real results
// pane, started as the editor starts them, from a fresh parse of the
// declaring header. For each: the candidate files against those scanned
// (whose indexed document knows the name), the hits, the time from the
// request until the pane holds the last hit, the resident memory after it
// and at its peak, and the GUI thread's stalls while the results stream
// (gaps between the ticks of a 1 ms timer; goal: none over 16 ms). Each
// figure is the median over R repeats (3 by default); the machine load is
// printed around it.

#include "cppmodelindexrun.h"

#include <cpptools/cppmodelmanager.h>

#include <cplusplus/control.h>
#include <cplusplus/literals.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/names.h>
#include <cplusplus/scope.h>
#include <cplusplus/symbols.h>

#include <testlib/benchreport.h>
#include <testlib/filefindenvironment.h>
#include <testlib/panesearch.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cstdio>
#include <vector>

namespace {

const int waitLimitMs = 20 * 60 * 1000;
const QString qtRoot = QStringLiteral("/usr/include/x86_64-linux-gnu/qt5");

QByteArray generatedFile(int i)
{
    const QByteArray n = QByteArray::number(i);
    return "#include <QtWidgets>\n#include \"counter.h\"\n\n"
           "int use" + n + "(QWidget *w, Gen::Counter &c)\n{\n"
           "    const QString title = w->windowTitle();\n"
           "    c.bump();\n"
           "    return title.size() + QString::number(" + n + ").size() + c.value();\n}\n";
}

// The first class of the name in member order, depth first.
CPlusPlus::Symbol *findNamed(CPlusPlus::Scope *scope, const QByteArray &name, bool wantClass)
{
    if (!scope)
        return nullptr;
    for (int i = 0; i < scope->memberCount(); ++i) {
        CPlusPlus::Symbol *member = scope->memberAt(i);
        const CPlusPlus::Identifier *id = member->name() ? member->name()->identifier() : nullptr;
        if (id && QByteArray(id->chars(), int(id->size())) == name
                && (!wantClass || member->asClass())) {
            return member;
        }
        if (member->asNamespace() || member->asClass()) {
            if (CPlusPlus::Symbol *found = findNamed(member->asScope(), name, wantClass))
                return found;
        }
    }
    return nullptr;
}

bool knows(const CPlusPlus::Document::Ptr &document, const QByteArray &name)
{
    return document->control()->findIdentifier(name.constData(), quint32(name.size()));
}

struct Figures
{
    int candidates = -1;
    int scanned = -1;
    std::vector<double> ms;
    std::vector<double> hits;
    std::vector<double> longestStallMs;
    std::vector<double> longStalls;
    qint64 rssKiB = -1;
};

// The candidates as the search picks them, and those whose indexed
// document knows the name.
void countCandidates(const CPlusPlus::Snapshot &snapshot, const QString &header,
                     const QByteArray &name, bool byName, Figures *figures)
{
    QSet<QString> candidates{header};
    if (byName) {
        for (const CPlusPlus::Document::Ptr &document : snapshot) {
            if (knows(document, name))
                candidates.insert(document->fileName());
        }
    } else {
        for (const Utils::FileName &file : snapshot.filesDependingOn(header))
            candidates.insert(file.toString());
    }
    figures->candidates = candidates.size();
    figures->scanned = 0;
    for (const QString &file : qAsConst(candidates)) {
        const CPlusPlus::Document::Ptr document = snapshot.document(file);
        if (!document || knows(document, name))
            ++figures->scanned;
    }
}

Figures measure(const QString &header, const QByteArray &className, const QByteArray &member,
                int repeats)
{
    Figures figures;
    CppTools::CppModelManager *manager = CppTools::CppModelManager::instance();
    const CPlusPlus::Snapshot snapshot = manager->snapshot();
    QFile file(header);
    if (!file.open(QIODevice::ReadOnly))
        return figures;
    // As an open editor has the header: parsed and checked afresh.
    const CPlusPlus::Document::Ptr document
            = snapshot.preprocessedDocument(file.readAll(), header);
    document->check();
    CPlusPlus::Symbol *symbol = findNamed(document->globalNamespace(), className, true);
    if (symbol && !member.isEmpty())
        symbol = findNamed(symbol->asScope(), member, false);
    if (!symbol)
        return figures;
    const CPlusPlus::LookupContext context(document, snapshot);
    countCandidates(snapshot, header, member.isEmpty() ? className : member, member.isEmpty(),
                    &figures);
    for (int i = 0; i < repeats; ++i) {
        const TestLib::PaneSearch run = TestLib::timeSearchIntoPane(
            [&] { manager->findUsages(symbol, context); }, "CppTools.Task.Search");
        figures.ms.push_back(run.ms);
        figures.hits.push_back(run.hits);
        figures.longestStallMs.push_back(run.longestStallMs);
        figures.longStalls.push_back(run.longStalls);
        figures.rssKiB = TestLib::residentMemoryKiB();
    }
    Core::SearchResultWindow::instance()->clearContents();
    return figures;
}

void print(const char *what, const Figures &figures)
{
    std::printf("%s: %d candidate files, %d scanned, %.0f hits\n", what, figures.candidates,
                figures.scanned, TestLib::median(figures.hits));
    std::printf("  %.0f ms until the pane holds the last hit; GUI stalls: longest %.1f ms, "
                "%.0f over 16 ms%s\n",
                TestLib::median(figures.ms), TestLib::median(figures.longestStallMs),
                TestLib::median(figures.longStalls),
                TestLib::median(figures.longStalls) > 0 ? "  STALLS" : "");
    std::printf("  resident memory after it %lld MiB, peak so far %lld MiB\n",
                static_cast<long long>(figures.rssKiB / 1024),
                static_cast<long long>(TestLib::peakMemoryKiB() / 1024));
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    int fileCount = 2000;
    int repeats = 3;
    const QStringList arguments = app.arguments();
    for (int i = 1; i + 1 < arguments.size(); i += 2) {
        if (arguments.at(i) == "--files")
            fileCount = arguments.at(i + 1).toInt();
        else if (arguments.at(i) == "--repeats")
            repeats = arguments.at(i + 1).toInt();
    }
    if (!QFileInfo::exists(qtRoot + "/QtWidgets/QtWidgets")) {
        std::printf("SKIP: no Qt 5 headers at %s\n", qPrintable(qtRoot));
        return 0;
    }

    TestLib::FileFindEnvironment environment;
    QString error;
    if (!environment.setUp({}, &error)) {
        std::printf("FAIL: %s\n", qPrintable(error));
        return 1;
    }
    QStringList files;
    files << environment.writeFile("counter.h",
                                   "#pragma once\nnamespace Gen {\nclass Counter\n{\npublic:\n"
                                   "    void bump() { ++n; }\n    int value() const { return n; }\n"
                                   "    int n = 0;\n};\n}\n");
    for (int i = 0; i < fileCount; ++i)
        files << environment.writeFile(QString("gen%1.cpp").arg(i), generatedFile(i));
    if (files.contains(QString())) {
        std::printf("FAIL: cannot write the generated files\n");
        return 1;
    }

    CppModelIndex::Options options;
    CppModelIndex::addQt(&options);
    QElapsedTimer indexing;
    indexing.start();
    {
        CppModelIndex::Run run(options, files);
        if (!CppModelIndex::waitFor(run.start(), waitLimitMs)) {
            std::printf("FAIL: indexing did not end\n");
            return 1;
        }
        std::printf("%d files indexed into %d documents in %lld ms, resident memory %lld MiB\n",
                    int(files.size()), CppTools::CppModelManager::instance()->snapshot().size(),
                    static_cast<long long>(indexing.elapsed()),
                    static_cast<long long>(TestLib::residentMemoryKiB() / 1024));

        TestLib::reportMachineLoad("before");
        print("class QString",
              measure(qtRoot + "/QtCore/qstring.h", "QString", QByteArray(), repeats));
        print("member QWidget::windowTitle",
              measure(qtRoot + "/QtWidgets/qwidget.h", "QWidget", "windowTitle", repeats));
        TestLib::reportMachineLoad("after");
    }
    environment.tearDown();
    return 0;
}
