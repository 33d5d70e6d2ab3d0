// The help engine at documentation sizes: five help files of 100,000
// keywords each indexed within 1.5 times what python3 takes to read and sort
// the same keywords, with no GUI stall past 50 ms; the index filter at
// 200,000 keywords within 16 ms a keystroke and 1.5 times fzy; a page of 200
// images served within 200 ms; a contents tree of 100,000 entries built and
// deleted. Resident memory is reported beside.
// Run by hand: bench_helpengine

#include <help/indexfiltermodel.h>
#include <help/localhelpmanager.h>
#include <help/qhelpcontentwidget.h>
#include <help/qhelpengine.h>
#include <help/qhelpindexwidget.h>

#include <utils/itemviews.h>

#include <auto/help/qchbuilder.h>
#include <testlib/benchreport.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

using namespace Help::Internal;

// The file and keyword counts yield 500,000 keyword entries but only 300,000 distinct names,
// because each file starts 50,000 after the one before: 4 * 50,000 + 100,000 = 300,000. The
// printed labels spell out the sizes as text, so a change to these constants has to be carried
// into them.
static const int fileCount = 5;
static const int keywordsPerFile = 100000;
static const int filterKeywords = 200000;
static const int imageCount = 200;
// Counts chapters and sections together. It has to stay a multiple of 1,000, as the tree is always
// made of 1,000 chapters.
static const int contentsEntries = 100000;

// Names shaped like a class library's: QString::arg3, qstrlen17, ...
static QString keyword(int i)
{
    static const char *const stems[] = {"QString", "QList", "QMap", "qstrlen", "QObject",
                                        "QWidget", "QAbstractItemModel", "QStringView",
                                        "QByteArray", "QHash", "qstrcmp", "QTreeView"};
    static const char *const members[] = {"arg", "append", "size", "value", "insert",
                                          "remove", "data", "index", "", "toString"};
    // The number i is split like mixed digits: i % 12 picks the stem, (i / 12) % 10 the member and
    // i / 120 the trailing number, so different i give different names. For i = 125 that is stem
    // 5, member 0 and number 1: "QWidget::arg1". The 12 and 10 must match the lengths of the two
    // arrays.
    const QString stem = QLatin1String(stems[i % 12]);
    const int member = (i / 12) % 10;
    // The empty member stands for a name without a class: i = 99 gives stem 3, member 8 and number
    // 0, hence "qstrlen0".
    if (members[member][0] == 0)
        return stem + QString::number(i / 120);
    return stem + QLatin1String("::") + QLatin1String(members[member]) + QString::number(i / 120);
}

// The filterSection and QtHelpProject elements are left open; each caller appends its contents and
// then closes both. The namespace and the virtual folder "doc" become part of the qthelp URLs that
// images() asks for.
static QString qhpHead(const QString &nameSpace)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<QtHelpProject version=\"1.0\">\n"
                          "  <namespace>%1</namespace>\n"
                          "  <virtualFolder>doc</virtualFolder>\n"
                          "  <filterSection>\n").arg(nameSpace);
}

// File f holds keywords f * 50,000 onwards, so neighbours share half of theirs.
static QString keywordFile(const QString &dir, int f)
{
    QString project = qhpHead(QStringLiteral("org.example.bench%1").arg(f));
    project += QLatin1String("    <toc><section title=\"Index\" ref=\"index.html\"/></toc>\n"
                             "    <keywords>\n");
    // File 1 runs from 50,000 to 149,999 and file 2 from 100,000 to 199,999. The overlap gives the
    // index duplicates across files to merge, not just a list to sort.
    for (int i = f * keywordsPerFile / 2; i < f * keywordsPerFile / 2 + keywordsPerFile; ++i) {
        // The name goes in unescaped and before the second arg(). That works because the stems and
        // members hold no XML special characters and no percent sign that arg(i) could take for a
        // place marker.
        project += QStringLiteral("      <keyword name=\"%1\" ref=\"index.html#k%2\"/>\n")
                       .arg(keyword(i)).arg(i);
    }
    project += QLatin1String("    </keywords>\n"
                             "    <files><file>index.html</file></files>\n"
                             "  </filterSection>\n</QtHelpProject>\n");
    // Gives the path of the help file; the callers take an empty one as failure.
    return QchBuilder::generate(dir, QStringLiteral("keywords%1").arg(f),
                                {{QStringLiteral("doc.qhp"), project.toUtf8()},
                                 {QStringLiteral("index.html"),
                                  "<html><head><title>Index</title></head></html>"}});
}

static QByteArray png(int i)
{
    // The picture number shifts the red gradient and sets the blue level. As 7 and 256 share no
    // factor, the 200 pictures have 200 different blues, so no two are equal; picture 40 has blue
    // 280 % 256 = 24.
    QImage image(48, 48, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 5 + i) % 256, (y * 5) % 256, (i * 7) % 256));
    }
    QByteArray bytes;
    // The buffer writes straight into bytes and must be open before save() encodes into it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

static QString imageFile(const QString &dir)
{
    QDir().mkpath(dir + QLatin1String("/src-images/img"));
    QString project = qhpHead(QStringLiteral("org.example.images"));
    project += QLatin1String("    <toc><section title=\"Images\" ref=\"page.html\"/></toc>\n"
                             "    <files><file>page.html</file>");
    QByteArray page = "<html><head><title>Images</title></head><body>";
    QchBuilder::SourceFiles files;
    // One loop feeds the project's file list, the page's img tags and the source files from the
    // same name, so the three cannot drift apart. The name is relative to the page, which makes it
    // also the tail of the URL requested in images().
    for (int i = 0; i < imageCount; ++i) {
        const QString name = QStringLiteral("img/i%1.png").arg(i);
        project += QStringLiteral("<file>%1</file>").arg(name);
        page += "<img src=\"" + name.toUtf8() + "\"/>";
        files.append({name, png(i)});
    }
    project += QLatin1String("</files>\n  </filterSection>\n</QtHelpProject>\n");
    files.append({QStringLiteral("doc.qhp"), project.toUtf8()});
    files.append({QStringLiteral("page.html"), page + "</body></html>"});
    return QchBuilder::generate(dir, QStringLiteral("images"), files);
}

// 1,000 chapters of 99 sections each.
static QString contentsFile(const QString &dir)
{
    QString project = qhpHead(QStringLiteral("org.example.contents"));
    project += QLatin1String("    <toc>\n");
    // A chapter is an entry itself, so it gets 100,000 / 1,000 - 1 = 99 sections: 1,000 * (1 + 99)
    // = 100,000.
    const int sections = contentsEntries / 1000 - 1;
    for (int c = 0; c < 1000; ++c) {
        // The single arg(c) fills both %1 markers. The element stays open so that the sections
        // nest inside it, until the closing tag after the inner loop.
        project += QStringLiteral("      <section title=\"Chapter %1\" ref=\"index.html#c%1\">").arg(c);
        for (int s = 0; s < sections; ++s) {
            project += QStringLiteral("<section title=\"Section %1.%2\" ref=\"index.html#s%1_%2\"/>")
                           .arg(c).arg(s);
        }
        project += QLatin1String("</section>\n");
    }
    project += QLatin1String("    </toc>\n"
                             "    <files><file>index.html</file></files>\n"
                             "  </filterSection>\n</QtHelpProject>\n");
    return QchBuilder::generate(dir, QStringLiteral("contents"),
                                {{QStringLiteral("doc.qhp"), project.toUtf8()},
                                 {QStringLiteral("index.html"),
                                  "<html><head><title>Index</title></head></html>"}});
}

// Runs start and turns the event loop until signal of sender comes with
// done() true; the result is the milliseconds, and longestGap the longest the
// loop went without turning.
template<typename Sender, typename Signal>
static qint64 untilSignal(Sender *sender, Signal signal, const std::function<void()> &start,
                          const std::function<bool()> &done, qint64 *longestGap)
{
    QEventLoop loop;
    // The loop is the connection's context object, so the connection ends with it and a late
    // signal cannot reach the locals captured here by reference.
    QObject::connect(sender, signal, &loop, [&] {
        // A signal that comes while done() is still false, such as one for an empty model, is
        // passed over and the wait goes on.
        if (done())
            loop.quit();
    });
    QElapsedTimer sinceTick;
    qint64 gap = 0;
    QTimer ticker;
    ticker.setInterval(1);
    // A 1 ms timer can only fire when the loop turns, so the time between two ticks shows how long
    // the thread was held up. restart() returns that time and begins the next gap in one step.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        gap = qMax(gap, sinceTick.restart());
    });
    // Ends the wait after ten minutes. The caller gets no separate sign of it: the result is then
    // about 600,000 ms.
    QTimer::singleShot(600000, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    sinceTick.start();
    ticker.start();
    // Runs with the clocks already going, so time spent blocking in start counts towards both the
    // result and the gap. The awaited signal has to arrive once exec() runs, since a quit() before
    // that has no effect.
    start();
    loop.exec();
    const qint64 ms = clock.elapsed();
    // Adds the stretch after the last tick. If that tick came at 480 ms and the loop ended at 530
    // ms, these 50 ms would otherwise go unseen.
    gap = qMax(gap, sinceTick.elapsed());
    *longestGap = gap;
    return ms;
}

static void reportMemory(const char *what)
{
    std::printf("%-60s %6lld KiB\n", what, TestLib::residentMemoryKiB());
}

// The files registered; the models rebuild at the next set-up.
static bool setUp(QHelpEngineCore &engine, const QStringList &files)
{
    // Sets up the collection before files are registered in it. The callers call setupData() again
    // afterwards, inside their timing where the models' build is what they measure. The first file
    // refused ends the registration, with the engine's error printed.
    if (!engine.setupData())
        return false;
    for (const QString &file : files) {
        if (!engine.registerDocumentation(file)) {
            std::printf("registering %s: %s\n", qPrintable(file), qPrintable(engine.error()));
            return false;
        }
    }
    return true;
}

// Returns 0 on success and 1 on failure, like the other steps, so that main can chain them with
// ||. The index's names are handed on through allKeywords for the filter step.
static int index(const QString &dir, QStringList *allKeywords)
{
    QStringList files;
    QElapsedTimer clock;
    clock.start();
    for (int f = 0; f < fileCount; ++f) {
        files << keywordFile(dir, f);
        if (files.last().isEmpty())
            return 1;
    }
    std::printf("%-60s %6lld ms\n", "generating 5 help files of 100,000 keywords",
                static_cast<long long>(clock.elapsed()));

    // DISTINCT removes duplicates within a file and the set those across files; the sort then
    // ignores case. With -c, argv[0] is "-c" itself, so the help files start at argv[1].
    const QString script = QStringLiteral(
        "import sqlite3, sys\n"
        "names = set()\n"
        "for f in sys.argv[1:]:\n"
        "    c = sqlite3.connect(f)\n"
        "    names.update(r[0] for r in c.execute('SELECT DISTINCT Name FROM IndexTable'))\n"
        "    c.close()\n"
        "names = sorted(names, key=str.casefold)\n");
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // -1 marks a missing python3 and is printed as such; the limit further down checks for it.
    const double peerMs = python.isEmpty()
        ? -1 : TestLib::spawnedMilliseconds(python, QStringList({"-c", script}) + files);
    std::printf("%-60s %6.0f ms\n", "python3 sqlite3 DISTINCT Name + case-folded sort", peerMs);

    reportMemory("resident memory before the index");
    QHelpEngine engine(dir + QLatin1String("/keywords.qhc"));
    QHelpIndexModel *model = engine.indexModel();
    qint64 gap = 0;
    if (!setUp(engine, files))
        return 1;
    // setUp() has already run setupData() on a collection without these files, so an indexCreated
    // may come with no rows; only a filled model ends the wait.
    const auto filled = [model] { return model->rowCount() > 0; };
    const qint64 firstMs = untilSignal(model, &QHelpIndexModel::indexCreated, [&] {
        engine.setupData();
    }, filled, &gap);
    std::printf("%-60s %6lld ms  (%d keywords)\n", "set-up of 5 files to indexCreated",
                static_cast<long long>(firstMs), model->rowCount());
    // The contents run of the same set-up must not linger into the next figure.
    QHelpContentModel *contents = engine.contentModel();
    qint64 ignored = 0;
    // The contents run was started by the setupData() above, hence the empty start function. If
    // the rows are already there the wait is skipped, since the signal may have passed.
    if (contents->rowCount() == 0) {
        untilSignal(contents, &QHelpContentModel::contentsCreated, [] {},
                    [contents] { return contents->rowCount() > 0; }, &ignored);
    }

    // The index is built a second time, now without registration or contents work beside it. This
    // run is the one held to a limit, and it overwrites gap, so the stall reported below belongs
    // to it alone.
    const qint64 ms = untilSignal(model, &QHelpIndexModel::indexCreated, [&] {
        model->createIndex(engine.currentFilter());
    }, filled, &gap);
    // A python3 time of 400 ms allows 600 ms. Without python3 the limit is set just above the
    // measured time, so the figure is reported without a real comparison.
    const qint64 limit = peerMs < 0 ? ms + 1 : qint64(1.5 * peerMs);
    TestLib::reportTime("createIndex of 5 x 100,000 keywords to indexCreated", ms, limit);
    TestLib::reportTime("longest GUI stall meanwhile", gap, 50);
    reportMemory("resident memory with the index");
    *allKeywords = model->stringList();
    return 0;
}

// Typing "qstr" into the index window's field, the way filterIndices does.
static int filter(const QString &dir, const QStringList &keywords)
{
    QStringList list = keywords.mid(0, filterKeywords);
    // Tops the list up with generated names if the index gave fewer than 200,000, so the size
    // named in the labels holds.
    for (int i = list.size(); i < filterKeywords; ++i)
        list << keyword(i);
    const QString listFile = dir + QLatin1String("/keywords.txt");
    QFile out(listFile);
    if (!out.open(QIODevice::WriteOnly))
        return 1;
    // fzy reads the same names in the same order, one per line, so both sides search equal input.
    out.write(list.join(QLatin1Char('\n')).toUtf8() + '\n');
    out.close();

    QStringListModel source(list);
    IndexFilterModel model(nullptr);
    model.setSourceModel(&source);
    const QString text = QStringLiteral("qstr");
    std::vector<double> alone;
    // Each run clears the filter untimed and then types "q", "qs", "qst" and "qstr", giving 5 * 4
    // = 20 timings. The worst of them is what the limit applies to.
    for (int run = 0; run < 5; ++run) {
        model.filter(QString(), QString());
        for (int n = 1; n <= text.size(); ++n) {
            QElapsedTimer clock;
            clock.start();
            model.filter(text.left(n), QString());
            alone.push_back(clock.nsecsElapsed() / 1e6);
        }
    }
    const double worst = *std::max_element(alone.begin(), alone.end());
    std::printf("%-60s %6.1f ms  (median %.1f ms, %d rows for \"qstr\")\n",
                "filter per keystroke at 200,000 keywords, worst", worst, TestLib::median(alone),
                model.rowCount());

    const QString fzy = QStandardPaths::findExecutable(QStringLiteral("fzy"));
    double fzyMs = -1;
    int hits = -1;
    if (!fzy.isEmpty()) {
        std::vector<double> runs;
        for (int run = 0; run < 5; ++run)
            runs.push_back(TestLib::fzyMilliseconds(fzy, listFile, text, &hits));
        fzyMs = TestLib::median(runs);
    }
    std::printf("%-60s %6.1f ms  (%d lines)\n", "fzy -e qstr on the same list", fzyMs, hits);
    // The stricter of the two goals counts: fzy at 8 ms gives 12 ms, fzy at 20 ms gives 16 rather
    // than 30. Without fzy only the 16 ms remain.
    const qint64 limit = fzyMs < 0 ? 16 : qMin<qint64>(16, qint64(1.5 * fzyMs));
    TestLib::reportTime("filter per keystroke against min(16 ms, 1.5 x fzy)", qint64(worst + 0.5),
                        limit);

    // What the user waits for: the list laid out again, the best match
    // current and painted.
    Utils::NavigationTreeView view;
    view.setModel(&model);
    view.resize(300, 600);
    view.show();
    QCoreApplication::processEvents();
    std::vector<double> shown;
    for (int run = 0; run < 5; ++run) {
        model.filter(QString(), QString());
        // Lets the view deal with the full list before the clock starts, so the reset is not
        // charged to the first key.
        QCoreApplication::processEvents();
        for (int n = 1; n <= text.size(); ++n) {
            QElapsedTimer clock;
            clock.start();
            const QModelIndex best = model.filter(text.left(n), QString());
            view.setCurrentIndex(best);
            view.scrollTo(best);
            // Delivers the layout work the view has put off. repaint() then paints at once, where
            // update() would only queue it, so the painting falls inside the timing.
            QCoreApplication::processEvents();
            view.viewport()->repaint();
            shown.push_back(clock.nsecsElapsed() / 1e6);
        }
    }
    std::printf("%-60s %6.1f ms  (median %.1f ms; the first key leaves 200,000 rows)\n",
                "keystroke with the list view shown, worst",
                *std::max_element(shown.begin(), shown.end()), TestLib::median(shown));

    QElapsedTimer clock;
    clock.start();
    // The view is still attached, so its direct reactions to the model's changes are part of this
    // time.
    model.filter(QStringLiteral("*list"), QStringLiteral("*list"));
    std::printf("%-60s %6lld ms\n", "wildcard \"*list\" at 200,000 keywords",
                static_cast<long long>(clock.elapsed()));
    return 0;
}

static int images(const QString &dir)
{
    const QString qch = imageFile(dir);
    if (qch.isEmpty())
        return 1;
    // The manager is created before its shared engine is fetched, and the engine gets its
    // collection file before the first set-up.
    LocalHelpManager manager;
    QHelpEngine &engine = LocalHelpManager::sharedHelpEngine();
    engine.setCollectionFile(dir + QLatin1String("/images.qhc"));
    if (!setUp(engine, {qch}) || !engine.setupData())
        return 1;

    // Namespace and virtual folder as written by imageFile() through qhpHead(); a change there
    // must be repeated here or the requests miss the pages.
    const QString base = QStringLiteral("qthelp://org.example.images/doc/");
    QElapsedTimer clock;
    clock.start();
    qint64 bytes = LocalHelpManager::helpData(QUrl(base + QLatin1String("page.html"))).data.size();
    int served = 0;
    for (int i = 0; i < imageCount; ++i) {
        const LocalHelpManager::HelpData data
            = LocalHelpManager::helpData(QUrl(base + QStringLiteral("img/i%1.png").arg(i)));
        // The condition adds 1 or 0, so served counts the images that came back as PNG and not
        // empty. A full run prints 200; the figure is shown but does not change the return value.
        served += data.mimeType == QLatin1String("image/png") && !data.data.isEmpty();
        bytes += data.data.size();
    }
    const qint64 ms = clock.elapsed();
    TestLib::reportTime("a page and its 200 images through helpData", ms, 200);
    std::printf("%-60s %6d images, %lld bytes\n", "served", served, static_cast<long long>(bytes));
    return 0;
}

static int contents(const QString &dir)
{
    const QString qch = contentsFile(dir);
    if (qch.isEmpty())
        return 1;
    reportMemory("resident memory before the contents");
    QHelpEngine engine(dir + QLatin1String("/contents.qhc"));
    QHelpContentModel *model = engine.contentModel();
    qint64 gap = 0;
    if (!setUp(engine, {qch}))
        return 1;
    const qint64 ms = untilSignal(model, &QHelpContentModel::contentsCreated, [&] {
        engine.setupData();
    }, [model] { return model->rowCount() > 0; }, &gap);
    // Counts two levels, which is the depth contentsFile() writes: 1,000 chapters plus 99 sections
    // in each make 100,000.
    int entries = model->rowCount();
    for (int row = 0; row < model->rowCount(); ++row)
        entries += model->rowCount(model->index(row, 0));
    std::printf("%-60s %6lld ms  (%d entries)\n", "contents tree of 100,000 entries built",
                static_cast<long long>(ms), entries);
    TestLib::reportTime("longest GUI stall meanwhile", gap, 50);
    reportMemory("resident memory with the tree");

    QElapsedTimer clock;
    clock.start();
    // Only the call itself is timed, with no event loop running, so this is how long the GUI
    // thread is held while the tree goes.
    model->invalidateContents();
    TestLib::reportTime("contents tree deleted", clock.elapsed(), 50);
    reportMemory("resident memory after deleting the tree");
    return 0;
}

int main(int argc, char *argv[])
{
    // Has to be set before QApplication is constructed, which loads the platform plugin. A
    // platform chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    TestLib::reportMachineLoad("at start");

    QStringList keywords;
    // index() must come first because it fills the keywords that filter() uses. The first step to
    // return nonzero stops the chain.
    if (index(dir.path(), &keywords) || filter(dir.path(), keywords) || images(dir.path())
        || contents(dir.path())) {
        std::printf("a help file could not be made or opened\n");
        return 1;
    }
    TestLib::reportMachineLoad("at end");
    return 0;
}
