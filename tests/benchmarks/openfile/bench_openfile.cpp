// Opening one big file given on the command line, as a new user would: the
// whole program with fresh settings (the big-file question off) and the file,
// started in a child process of its own for every run. Each run reports
//   shown: from the process start to the first paint of the editor showing
//          the file's text;
//   idle:  to the end of the last 20 ms in which the process was busy
//          before 300 ms of quiet (the highlighter's slices behind the
//          visible text included);
//   the longest stretch without a turn of the event loop from the start of
//   the event loop to idle and from shown to idle (while the user could
//   type; the load itself lets no input through), the longest delay of 20
//   key presses typed 50 ms apart once the text is shown, and the resident
//   size at idle.
// Next to it the floor: reading the file and one QTextDocument::setPlainText
// of its text in a bare child. Medians of the runs, with the machine load.
//
//   bench_openfile [-runs N] [-mb SIZE] [FILE]
//
// Without FILE, a C++ file of SIZE MB (default 10) is made from the tree's own
// sources. The platform is offscreen unless QT_QPA_PLATFORM says otherwise
// (QT_QPA_PLATFORM=xcb with DISPLAY on an Xvfb server for a real X server).

#include "startup.h"

#include <testlib/benchreport.h>
#include <testlib/runvortane.h>

#include <texteditor/texteditorwidget.h>

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextDocumentLayout>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>

#include <QPointer>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <sys/resource.h>
#include <time.h>

namespace {

const int runTimeoutMs = 300000;
const int typedKeys = 20;
const qint64 quietMs = 300;

qint64 cpuMs()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000
           + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

// The monotonic clock, which a child and its parent share.
qint64 nowMs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

double residentMiB()
{
    const qint64 kib = TestLib::residentMemoryKiB();
    return kib < 0 ? -1 : kib / 1024.0;
}

// Watches the program from inside: the first paint of an editor with text,
// the event-loop gaps and the delays of typed keys.
class Probe : public QObject
{
public:
    explicit Probe(qint64 startMs) : QObject(qApp), m_startMs(startMs)
    {
        qApp->installEventFilter(this);
        m_ticker.setInterval(5);
        connect(&m_ticker, &QTimer::timeout, this, &Probe::tick);
        m_ticker.start();
        m_typer.setInterval(50);
        connect(&m_typer, &QTimer::timeout, this, &Probe::type);
        m_idleWatch.setInterval(20);
        connect(&m_idleWatch, &QTimer::timeout, this, &Probe::watchIdle);
    }

    // Once the start-up has opened the file.
    void startWatchingIdle()
    {
        m_lastCpuMs = cpuMs();
        m_lastBusyMs = nowMs();
        m_idleWatch.start();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_shownMs < 0) {
            auto widget = qobject_cast<QWidget *>(watched);
            auto editor = widget ? qobject_cast<TextEditor::TextEditorWidget *>(
                              widget->parentWidget()) : nullptr;
            if (editor && widget == editor->viewport()
                    && editor->document()->characterCount() > 1) {
                m_shownMs = nowMs();
                m_editor = editor;
                m_typer.start();
            }
        } else if (event->type() == QEvent::KeyPress && watched == m_editor && m_postedMs >= 0) {
            m_keyDelayMs = std::max(m_keyDelayMs, nowMs() - m_postedMs);
            m_postedMs = -1;
        }
        return false;
    }

    void finish()
    {
        const qint64 idle = m_lastBusyMs;
        std::printf("result %lld %lld %lld %lld %lld %.1f %d\n",
                    static_cast<long long>(m_shownMs < 0 ? -1 : m_shownMs - m_startMs),
                    static_cast<long long>(idle - m_startMs),
                    static_cast<long long>(m_longestGapMs),
                    static_cast<long long>(m_longestGapShownMs),
                    static_cast<long long>(m_keyDelayMs), residentMiB(),
                    m_editor ? m_editor->document()->blockCount() : 0);
        std::fflush(stdout);
    }

private:
    void tick()
    {
        const qint64 now = nowMs();
        if (m_lastTickMs >= 0) {
            m_longestGapMs = std::max(m_longestGapMs, now - m_lastTickMs);
            if (m_shownMs >= 0 && m_lastTickMs >= m_shownMs)
                m_longestGapShownMs = std::max(m_longestGapShownMs, now - m_lastTickMs);
        }
        m_lastTickMs = now;
    }

    void watchIdle()
    {
        const qint64 now = nowMs();
        const qint64 cpu = cpuMs();
        // The probe's own timers cost far less than a fifth of the time.
        if (cpu - m_lastCpuMs > m_idleWatch.interval() / 5 || m_typer.isActive() || m_shownMs < 0)
            m_lastBusyMs = now;
        m_lastCpuMs = cpu;
        if (now - m_lastBusyMs >= quietMs) {
            finish();
            std::_Exit(0); // the tear-down is not measured
        }
    }

    // A key where the cursor is, as a user would type while the rest of the
    // file is still being highlighted.
    void type()
    {
        if (!m_editor || m_postedMs >= 0)
            return;
        if (++m_typed >= typedKeys)
            m_typer.stop();
        m_postedMs = nowMs();
        QCoreApplication::postEvent(m_editor, new QKeyEvent(QEvent::KeyPress, Qt::Key_X,
                                                            Qt::NoModifier, QStringLiteral("x")));
        QCoreApplication::postEvent(m_editor, new QKeyEvent(QEvent::KeyRelease, Qt::Key_X,
                                                            Qt::NoModifier, QStringLiteral("x")));
    }

    qint64 m_startMs;
    qint64 m_shownMs = -1;
    qint64 m_lastTickMs = -1;
    qint64 m_longestGapMs = 0;
    qint64 m_longestGapShownMs = 0;
    qint64 m_postedMs = -1;
    qint64 m_keyDelayMs = 0;
    qint64 m_lastCpuMs = 0;
    qint64 m_lastBusyMs = 0;
    int m_typed = 0;
    QTimer m_ticker;
    QTimer m_typer;
    QTimer m_idleWatch;
    QPointer<TextEditor::TextEditorWidget> m_editor;
};

int runProgram(const QByteArray &argv0, qint64 startMs, const QString &settingsPath,
               const QString &file)
{
    Probe *probe = nullptr;
    return TestLib::runVortaneWith(argv0, {QStringLiteral("-settingspath"), settingsPath, file},
                                   [&probe, startMs] {
        probe = new Probe(startMs);
        TestLib::afterStartUp(0, [&probe] { probe->startWatchingIdle(); });
    });
}

int runFloor(qint64 startMs, const QString &file)
{
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly))
        return 1;
    const QString text = QString::fromUtf8(input.readAll());
    QTextDocument document;
    document.setDocumentLayout(new QPlainTextDocumentLayout(&document));
    document.setPlainText(text);
    std::printf("result -1 %lld 0 0 0 %.1f %d\n", static_cast<long long>(nowMs() - startMs),
                residentMiB(), document.blockCount());
    std::fflush(stdout);
    std::_Exit(0);
}

struct Sample
{
    double shownMs = -1;
    double idleMs = -1;
    double gapMs = -1;
    double gapShownMs = -1;
    double keyMs = -1;
    double residentMiB = -1;
    int blocks = 0;
};

bool runChild(const QString &mode, const QString &file, Sample *sample)
{
    QTemporaryDir folder;
    if (!folder.isValid())
        return false;
    const QString settings = folder.filePath(QStringLiteral("settings"));
    if (!TestLib::writeUserSettings(settings,
                                    {{QStringLiteral("EditorManager/WarnBeforeOpeningBigTextFiles"),
                                      false}})
            || !TestLib::useOwnRuntimeFolder(folder.filePath(QStringLiteral("runtime")))) {
        return false;
    }
    QProcess child;
    child.setStandardErrorFile(QProcess::nullDevice());
    const qint64 startMs = nowMs();
    child.start(QCoreApplication::applicationFilePath(),
                {mode, QString::number(startMs), settings, file});
    if (!child.waitForFinished(runTimeoutMs)) {
        child.kill();
        child.waitForFinished();
        return false;
    }
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() != 8 || fields.at(0) != "result")
            continue;
        sample->shownMs = fields.at(1).toDouble();
        sample->idleMs = fields.at(2).toDouble();
        sample->gapMs = fields.at(3).toDouble();
        sample->gapShownMs = fields.at(4).toDouble();
        sample->keyMs = fields.at(5).toDouble();
        sample->residentMiB = fields.at(6).toDouble();
        sample->blocks = fields.at(7).toInt();
        return true;
    }
    return false;
}

template<typename Field>
double medianOf(const std::vector<Sample> &samples, Field field)
{
    std::vector<double> values;
    for (const Sample &sample : samples)
        values.push_back(sample.*field);
    return TestLib::median(values);
}

// The tree's own sources, as often as it takes.
bool writeSourceFile(const QString &fileName, qint64 size)
{
    const QByteArray text = TestLib::treeSources(QStringLiteral(VORTANE_SOURCE_TREE "/src"), size);
    if (text.isEmpty())
        return false;
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 5 && qstrcmp(argv[1], "-program") == 0)
        return runProgram(argv[0], QByteArray(argv[2]).toLongLong(), QString::fromLocal8Bit(argv[3]),
                          QString::fromLocal8Bit(argv[4]));
    if (argc == 5 && qstrcmp(argv[1], "-floor") == 0) {
        QGuiApplication app(argc, argv);
        return runFloor(QByteArray(argv[2]).toLongLong(), QString::fromLocal8Bit(argv[4]));
    }

    QCoreApplication app(argc, argv);
    int runs = 5;
    qint64 megabytes = 10;
    QString file;
    const QStringList arguments = QCoreApplication::arguments();
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("-runs") && i + 1 < arguments.size())
            runs = arguments.at(++i).toInt();
        else if (arguments.at(i) == QLatin1String("-mb") && i + 1 < arguments.size())
            megabytes = arguments.at(++i).toLongLong();
        else
            file = arguments.at(i);
    }
    if (runs < 1 || megabytes < 1) {
        std::fprintf(stderr, "usage: %s [-runs N] [-mb SIZE] [FILE]\n", argv[0]);
        return 2;
    }
    QTemporaryDir dir;
    if (file.isEmpty()) {
        file = dir.filePath(QStringLiteral("big.cpp"));
        if (!writeSourceFile(file, megabytes * 1000 * 1000)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    std::printf("%s: %.1f MB, load before: %s\n", qPrintable(file),
                QFileInfo(file).size() / 1e6, TestLib::loadAverage().constData());
    std::printf("run  shown ms  idle ms  gap ms  shown gap ms  key ms  resident MiB  floor ms"
                "  floor MiB\n");
    std::vector<Sample> program, floor;
    for (int run = 1; run <= runs; ++run) {
        Sample p, f;
        if (!runChild(QStringLiteral("-program"), file, &p)
                || !runChild(QStringLiteral("-floor"), file, &f)) {
            std::fprintf(stderr, "run %d failed\n", run);
            return 1;
        }
        program.push_back(p);
        floor.push_back(f);
        std::printf("%3d  %8.0f  %7.0f  %6.0f  %12.0f  %6.0f  %12.1f  %8.0f  %9.1f\n", run,
                    p.shownMs, p.idleMs, p.gapMs, p.gapShownMs, p.keyMs, p.residentMiB, f.idleMs,
                    f.residentMiB);
        std::fflush(stdout);
    }
    const double shown = medianOf(program, &Sample::shownMs);
    const double floorMs = medianOf(floor, &Sample::idleMs);
    const double resident = medianOf(program, &Sample::residentMiB);
    std::printf("median shown %.0f ms (%.2f x the floor of %.0f ms), idle %.0f ms\n", shown,
                shown / floorMs, floorMs, medianOf(program, &Sample::idleMs));
    std::printf("median longest gap %.0f ms, after shown %.0f ms; key delay %.0f ms\n",
                medianOf(program, &Sample::gapMs), medianOf(program, &Sample::gapShownMs),
                medianOf(program, &Sample::keyMs));
    std::printf("median resident %.1f MiB (%.1f x the file), floor %.1f MiB; %d lines\n", resident,
                resident * 1024 * 1024 / QFileInfo(file).size(),
                medianOf(floor, &Sample::residentMiB), program.front().blocks);
    std::printf("load after: %s\n", TestLib::loadAverage().constData());
    return 0;
}
