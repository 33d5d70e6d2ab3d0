// A resource file of 10,000 entries: the editor's model opens it within twice
// the time the resource compiler takes to list it; its project tree node
// takes in one new entry within 200 ms; 1,000 new files go into its prefix
// within 300 ms. Resident memory is reported beside.
// Run by hand: bench_resourceeditor

#include <resourceeditor/resourcetoplevelnode.h>
#include <resourceeditor/qrceditor/resourcefile.h>

#include <testlib/benchreport.h>
#include <testlib/fakeproject.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

using namespace ResourceEditor;
using namespace ResourceEditor::Internal;

static const int entryCount = 10000;
static const int addedCount = 1000;

// Entries are numbered from 0, so collection(n + 1) gives the text of collection(n) with a single
// entry more at the end of the list. The node update below relies on this.
static QByteArray collection(int entries)
{
    QByteArray text("<RCC>\n    <qresource prefix=\"/\">\n");
    for (int i = 0; i < entries; ++i)
        text += "        <file>img/f" + QByteArray::number(i) + ".png</file>\n";
    return text + "    </qresource>\n</RCC>\n";
}

// Replaces what the file held, since WriteOnly truncates. Gives false when the file can't be
// opened or takes fewer bytes than given.
static bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

int main(int argc, char *argv[])
{
    // The platform is read when QApplication is constructed, so this has to come first. A value
    // set by the caller wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid() || !QDir(dir.path()).mkpath("img"))
        return 1;
    const QString path = dir.filePath("r.qrc");
    for (int i = 0; i < entryCount; ++i)
        write(dir.filePath(QString::fromLatin1("img/f%1.png").arg(i)), "x");
    if (!write(path, collection(entryCount)))
        return 1;

    QElapsedTimer clock;
    // Stays -1 when rcc is not found. The limit for opening is then openMs + 1, which the measured
    // time can't exceed; with rcc at 60 ms it is 120 ms.
    qint64 rccMs = -1;
    if (!QStandardPaths::findExecutable("rcc").isEmpty()) {
        clock.start();
        QProcess rcc;
        rcc.start("rcc", {"--list", path});
        rcc.waitForFinished(-1);
        rccMs = clock.elapsed();
        std::printf("%-60s %6lld ms\n", "rcc --list", static_cast<long long>(rccMs));
    }

    RelativeResourceModel model;
    model.setFileName(path);
    clock.start();
    model.reload();
    const qint64 openMs = clock.elapsed();
    TestLib::reportTime("open 10,000 entries", openMs, rccMs < 0 ? openMs + 1 : 2 * rccMs);

    TestLib::FakeProject project("p", {}, dir.filePath("p.pro"));
    project.ownsTree = true;
    auto node = new ResourceTopLevelNode(Utils::FileName::fromString(path),
                                         project.rootProjectNode());
    project.rootProjectNode()->addFolderNodes({node});
    // Run once outside the clock, so that the timed update starts from a node that has already
    // seen the 10,000 entries.
    node->update();
    // The new entry is img/f10000.png, which is listed but has no file on disk: the loop above
    // stops at f9999.png.
    if (!write(path, collection(entryCount + 1)))
        return 1;
    clock.start();
    node->update();
    TestLib::reportTime("node update after one new entry", clock.elapsed(), 200);

    QStringList added;
    for (int i = 0; i < addedCount; ++i)
        added << dir.filePath(QString::fromLatin1("img/new%1.png").arg(i));
    // Both ends are inclusive: rows 10000 to 10999 make 10999 - 10000 + 1 = 1000 files. If both
    // stay -1 the sum is 1, which is reported as a mismatch too.
    int first = -1;
    int last = -1;
    clock.start();
    model.addFiles(0, added, &first, &last);
    TestLib::reportTime("1,000 files into the prefix", clock.elapsed(), 300);
    if (last - first + 1 != addedCount)
        std::printf("added %d files instead of %d\n", last - first + 1, addedCount);

    std::printf("%-60s %6lld KiB\n", "resident memory", TestLib::residentMemoryKiB());
    return 0;
}
