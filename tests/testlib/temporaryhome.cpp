// Linked into every test: before main() the test gets an empty home folder of
// its own, removed when it ends. Whatever the test or a program it starts
// writes below the home folder (Qt's test-mode settings, the file dialog's
// state) stays out of the user's home, and no earlier run's files reach it.
// Its private runtime folder keeps the per-user channels (the single-instance
// socket, the debug output capture) apart from tests running beside it.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QScopedPointer>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

namespace {

const char markerVariable[] = "VORTANE_TEST_HOME";

class TemporaryHome
{
public:
    TemporaryHome()
    {
        // A test started by a test (a child run of its own binary) shares
        // the home of its parent, which removes it.
        if (!qEnvironmentVariableIsEmpty(markerVariable)
                && qgetenv(markerVariable) == qgetenv("HOME")) {
            return;
        }
        m_dir.reset(new QTemporaryDir(QDir::tempPath()
                                      + QLatin1String("/vortane-test-home-XXXXXX")));
        if (!m_dir->isValid()) {
            qWarning("Cannot create a temporary home folder: %s",
                     qPrintable(m_dir->errorString()));
            return;
        }
        const QByteArray home = QFile::encodeName(m_dir->path());
        qputenv("HOME", home);
        qputenv(markerVariable, home);
        qputenv("XDG_CONFIG_HOME", home + "/.config");
        qputenv("XDG_DATA_HOME", home + "/.local/share");
        qputenv("XDG_CACHE_HOME", home + "/.cache");
        qputenv("XDG_STATE_HOME", home + "/.local/state");
        const QString runtime = m_dir->path() + QLatin1String("/.runtime");
        if (QDir().mkdir(runtime)
                && QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner
                                                      | QFile::ExeOwner)) {
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        } else {
            qWarning("Cannot create a private runtime folder in %s", home.constData());
        }
    }

private:
    QScopedPointer<QTemporaryDir> m_dir;
};

const TemporaryHome temporaryHome;

} // namespace
