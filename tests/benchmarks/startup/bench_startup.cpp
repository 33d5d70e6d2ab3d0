// Start-up of the application next to a bare Qt main window set up alike
// (raster widgets, the fusion style, a central widget), both on the display
// that DISPLAY names, or on a private Xvfb server when it names none: the time
// from starting the process to the X server mapping its first top-level
// window, and to the first drawing into that window that covers its centre,
// where both programs have their central widget, with the main thread's
// processor time until then; then the process's proportional set size (PSS)
// shortly after. Runs alternate between the two programs after one
// uncounted warm-up start of each; the application gets a fresh settings
// folder every time. Prints the machine load, each run, the medians and the
// ratios.
//
//   bench_startup [-runs N] [-settle MS] [-vortane PATH] [-bare PATH]
//
// -runs:   counted starts of each program (default 15)
// -settle: wait after the mapping before the memory is read (default 500 ms)
//
// The first top-level window mapped after a start is taken for the started
// program's, so a given display should have nothing else opening windows.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <poll.h>

namespace {

const int startTimeoutMs = 30000;

struct Options
{
    int runs = 15;
    int settleMs = 500;
    QString vortane = QLatin1String(VORTANE_EXECUTABLE);
    QString bare = QLatin1String(BARE_WINDOW_EXECUTABLE);
};

struct Sample
{
    double mapSeconds = -1;
    double paintSeconds = -1;
    double cpuSeconds = -1;
    double pssMiB = -1;
};

bool parseOptions(const QStringList &arguments, Options *options)
{
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &name = arguments.at(i);
        if (i + 1 >= arguments.size())
            return false;
        const QString value = arguments.at(++i);
        bool ok = true;
        if (name == QLatin1String("-runs"))
            options->runs = value.toInt(&ok);
        else if (name == QLatin1String("-settle"))
            options->settleMs = value.toInt(&ok);
        else if (name == QLatin1String("-vortane"))
            options->vortane = value;
        else if (name == QLatin1String("-bare"))
            options->bare = value;
        else
            return false;
        if (!ok)
            return false;
    }
    return options->runs > 0 && options->settleMs >= 0;
}

// The given display, or a private server that picks a free display number and
// reports it on its standard output.
class XServer
{
public:
    ~XServer()
    {
        if (m_connection)
            xcb_disconnect(m_connection);
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    bool start(QString *error)
    {
        m_display = QString::fromLocal8Bit(qgetenv("DISPLAY"));
        if (m_display.isEmpty() && !startXvfb(error))
            return false;

        // Every top-level window is a child of the root; the first map after
        // a start is the started program's.
        m_connection = xcb_connect(m_display.toLocal8Bit().constData(), nullptr);
        if (xcb_connection_has_error(m_connection)) {
            *error = QLatin1String("cannot connect to ") + m_display;
            return false;
        }
        return watchRoot(error);
    }

    QString display() const { return m_display; }

    // Waits for the map of a managed (not override-redirect) top-level window
    // and then for the first drawing into it that covers its centre; the
    // times are taken from the given timer.
    bool waitForFirstPaint(QProcess &process, const QElapsedTimer &timer, int timeoutMs,
                           Sample *sample)
    {
        xcb_window_t mapped = XCB_WINDOW_NONE;
        while (timer.elapsed() < timeoutMs) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
                const bool done = handle(event, timer, &mapped, sample);
                free(event);
                if (done)
                    return true;
            }
            if (xcb_connection_has_error(m_connection) || process.waitForFinished(0))
                return false;
            pollfd fd = {xcb_get_file_descriptor(m_connection), POLLIN, 0};
            poll(&fd, 1, 50);
        }
        return false;
    }

    // Drops what the last program's windows reported, so that the next start
    // sees only its own.
    void discardEvents()
    {
        free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection))
            free(event);
    }

private:
    bool startXvfb(QString *error)
    {
        const QString xvfb = QStandardPaths::findExecutable(QLatin1String("Xvfb"));
        if (xvfb.isEmpty()) {
            *error = QLatin1String("Xvfb not found (Debian package xvfb)");
            return false;
        }
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(xvfb, {QLatin1String("-displayfd"), QLatin1String("1"),
                               QLatin1String("-screen"), QLatin1String("0"),
                               QLatin1String("1280x1024x24"), QLatin1String("-nolisten"),
                               QLatin1String("tcp")});
        while (!m_process.canReadLine() && m_process.waitForReadyRead(10000)) {
        }
        const QByteArray number = m_process.readLine().trimmed();
        if (number.isEmpty()) {
            *error = QLatin1String("Xvfb did not report a display");
            return false;
        }
        m_display = QLatin1Char(':') + QString::fromLatin1(number);
        return true;
    }

    bool watchRoot(QString *error)
    {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_generic_error_t *xerror = xcb_request_check(
            m_connection, xcb_change_window_attributes_checked(m_connection, root,
                                                               XCB_CW_EVENT_MASK, &mask));
        if (xerror) {
            free(xerror);
            *error = QLatin1String("cannot watch the root window");
            return false;
        }
        const xcb_query_extension_reply_t *damage = xcb_get_extension_data(m_connection,
                                                                            &xcb_damage_id);
        if (!damage || !damage->present) {
            *error = QLatin1String("the X server has no DAMAGE extension");
            return false;
        }
        m_damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
        // The version must be agreed before the extension may be used.
        free(xcb_damage_query_version_reply(
                m_connection, xcb_damage_query_version(m_connection, 1, 1), nullptr));
        return true;
    }

    // Returns whether the first paint of the mapped window was seen.
    bool handle(const xcb_generic_event_t *event, const QElapsedTimer &timer,
                xcb_window_t *mapped, Sample *sample)
    {
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            // Watched from its creation: a program may draw as soon as the
            // window is mapped, before this side has seen the map.
            auto create = reinterpret_cast<const xcb_create_notify_event_t *>(event);
            xcb_damage_create(m_connection, xcb_generate_id(m_connection), create->window,
                              XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
            xcb_flush(m_connection);
        } else if (type == XCB_MAP_NOTIFY && *mapped == XCB_WINDOW_NONE) {
            auto map = reinterpret_cast<const xcb_map_notify_event_t *>(event);
            if (!map->override_redirect) {
                *mapped = map->window;
                sample->mapSeconds = timer.nsecsElapsed() / 1e9;
            }
        } else if (type == m_damageEvent && *mapped != XCB_WINDOW_NONE) {
            auto damage = reinterpret_cast<const xcb_damage_notify_event_t *>(event);
            const int x = damage->geometry.width / 2;
            const int y = damage->geometry.height / 2;
            if (damage->drawable == *mapped && damage->area.x <= x && damage->area.y <= y
                    && damage->area.x + damage->area.width > x
                    && damage->area.y + damage->area.height > y) {
                sample->paintSeconds = timer.nsecsElapsed() / 1e9;
                return true;
            }
        }
        return false;
    }

    QProcess m_process;
    QString m_display;
    xcb_connection_t *m_connection = nullptr;
    uint8_t m_damageEvent = 0;
};

// Processor time of the main thread so far, which a loaded machine stretches
// less than the time on the clock.
double cpuSeconds(qint64 pid)
{
    QFile file(QString::fromLatin1("/proc/%1/schedstat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return file.readAll().split(' ').first().toLongLong() / 1e9;
}

double pssMiB(qint64 pid)
{
    QFile file(QString::fromLatin1("/proc/%1/smaps_rollup").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // A /proc file has no size, so it is read whole rather than up to its end.
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith("Pss:"))
            return line.mid(4).trimmed().split(' ').first().toLongLong() / 1024.0;
    }
    return -1;
}

Sample startOnce(XServer &server, const QString &program, bool isVortane, int settleMs)
{
    Sample sample;
    QTemporaryDir folder;
    if (!folder.isValid())
        return sample;
    // Temporary files and the single-instance socket stay private to the run.
    const QString tmp = folder.filePath(QLatin1String("tmp"));
    const QString runtime = folder.filePath(QLatin1String("runtime"));
    QDir().mkpath(tmp);
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String("DISPLAY"), server.display());
    environment.insert(QLatin1String("QT_QPA_PLATFORM"), QLatin1String("xcb"));
    environment.insert(QLatin1String("TMPDIR"), tmp);
    environment.insert(QLatin1String("XDG_RUNTIME_DIR"), runtime);
    environment.remove(QLatin1String("WAYLAND_DISPLAY"));

    QStringList arguments;
    if (isVortane)
        arguments << QLatin1String("-settingspath") << folder.filePath(QLatin1String("settings"));

    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());

    server.discardEvents();
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (process.waitForStarted()
            && server.waitForFirstPaint(process, timer, startTimeoutMs, &sample)) {
        sample.cpuSeconds = cpuSeconds(process.processId());
        QThread::msleep(settleMs);
        sample.pssMiB = pssMiB(process.processId());
    }
    process.kill();
    process.waitForFinished(10000);
    return sample;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

QString machineLoad()
{
    QFile file(QLatin1String("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QLatin1String("unknown");
    const QList<QByteArray> fields = file.readAll().split(' ');
    return QString::fromLatin1(fields.mid(0, 3).join(' '));
}

void printRatio(const char *what, const std::vector<double> &vortane,
                const std::vector<double> &bare, int decimals, const char *unit)
{
    const double v = median(vortane), b = median(bare);
    std::printf("median %-14s vortane %.*f %s, bare window %.*f %s, ratio %.2f\n", what,
                decimals, v, unit, decimals, b, unit, v / b);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Options options;
    if (!parseOptions(QCoreApplication::arguments(), &options)) {
        std::fprintf(stderr, "usage: %s [-runs N] [-settle MS] [-vortane PATH] [-bare PATH]\n",
                     argv[0]);
        return 2;
    }

    XServer server;
    QString error;
    if (!server.start(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }

    startOnce(server, options.vortane, true, 0);
    startOnce(server, options.bare, false, 0);

    std::printf("display: %s\n", qPrintable(server.display()));
    std::printf("load average before: %s\n", qPrintable(machineLoad()));
    std::vector<double> vortaneMaps, bareMaps, vortanePaints, barePaints, vortaneCpu, bareCpu;
    std::vector<double> vortanePss, barePss;
    std::printf("run  vortane map  paint    cpu  PSS MiB   bare map  paint    cpu  PSS MiB\n");
    for (int run = 1; run <= options.runs; ++run) {
        const Sample vortane = startOnce(server, options.vortane, true, options.settleMs);
        const Sample bare = startOnce(server, options.bare, false, options.settleMs);
        if (vortane.paintSeconds < 0 || bare.paintSeconds < 0) {
            std::fprintf(stderr, "run %d: a program painted no window\n", run);
            return 1;
        }
        vortaneMaps.push_back(vortane.mapSeconds);
        bareMaps.push_back(bare.mapSeconds);
        vortanePaints.push_back(vortane.paintSeconds);
        barePaints.push_back(bare.paintSeconds);
        vortaneCpu.push_back(vortane.cpuSeconds);
        bareCpu.push_back(bare.cpuSeconds);
        vortanePss.push_back(vortane.pssMiB);
        barePss.push_back(bare.pssMiB);
        std::printf("%3d  %11.3f  %5.3f  %5.3f  %7.1f  %9.3f  %5.3f  %5.3f  %7.1f\n", run,
                    vortane.mapSeconds, vortane.paintSeconds, vortane.cpuSeconds, vortane.pssMiB,
                    bare.mapSeconds, bare.paintSeconds, bare.cpuSeconds, bare.pssMiB);
        std::fflush(stdout);
    }
    std::printf("load average after:  %s\n", qPrintable(machineLoad()));

    printRatio("map:", vortaneMaps, bareMaps, 3, "s");
    printRatio("first paint:", vortanePaints, barePaints, 3, "s");
    printRatio("cpu to paint:", vortaneCpu, bareCpu, 3, "s");
    printRatio("PSS:", vortanePss, barePss, 1, "MiB");
    return 0;
}
