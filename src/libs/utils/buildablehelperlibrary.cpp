/*
 * Searches the directories of an environment's path, in order, for a qmake that works, which is
 * found out by running it and reading a Qt version from its output. A symlink to qtchooser is not
 * judged itself: qtchooser is asked for its tool directory, and the qmake in there is run instead.
 * An empty version string is what marks a candidate as unusable, so each failure on the way leads
 * to the next candidate.
 */
#include "buildablehelperlibrary.h"
#include "buildablehelperlibrary_p.h"

#include "environment.h"
#include "synchronousprocess.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace Utils {

// In milliseconds; both waits in qtVersionForQMake() read it when they begin.
static int s_qtVersionTimeout = 30000;

void Internal::setQtVersionTimeout(int milliseconds)
{
    s_qtVersionTimeout = milliseconds;
}

FileName BuildableHelperLibrary::findQmakeInPath(const Environment &environment)
{
    const QString plainName = QLatin1String("qmake");
    for (const QString &entry : environment.pathEntries()) {
        if (entry.isEmpty())
            continue;
        const QDir dir(entry);
        const QFileInfo plain(dir, plainName);
        // The order of directories counts before the name: a usable qmake-qt5 in the first one
        // wins over a plain qmake in the second. For a qtchooser link the path of the link is
        // returned, not that of the qmake behind it.
        if (plain.exists() && isUsableQmake(plain.absoluteFilePath()))
            return FileName::fromString(plain.absoluteFilePath());

        // Descending, so that a qmake-qt5 comes before a qmake-qt4.
        const QFileInfoList candidates = dir.entryInfoList(qmakeNameFilters(), QDir::Files,
                                                           QDir::Name | QDir::Reversed);
        for (const QFileInfo &candidate : candidates) {
            // The name filter matches the plain name too, which was already tried above; running
            // it again could cost the full timeout twice.
            if (candidate.fileName() == plainName)
                continue;
            if (isUsableQmake(candidate.absoluteFilePath()))
                return FileName::fromString(candidate.absoluteFilePath());
        }
    }
    return FileName();
}

QString BuildableHelperLibrary::qmakeFromQtChooser(const QString &qtChooser)
{
    QProcess proc;
    proc.start(qtChooser, QStringList(QLatin1String("-print-env")));
    if (!proc.waitForStarted(1000))
        return QString();
    if (!proc.waitForFinished(1000)) {
        SynchronousProcess::stopProcess(proc);
        return QString();
    }
    const QByteArray output = proc.readAllStandardOutput();
    const QByteArray key = "QTTOOLDIR=\"";
    const int start = output.indexOf(key);
    if (start < 0)
        return QString();
    // For QTTOOLDIR="/opt/qt/bin" the value runs from behind the opening quote up to the closing
    // one, and the result is /opt/qt/bin/qmake.
    const int valueStart = start + key.size();
    const int end = output.indexOf('"', valueStart);
    if (end < 0)
        return QString();
    return QString::fromLocal8Bit(output.mid(valueStart, end - valueStart))
           + QLatin1String("/qmake");
}

bool BuildableHelperLibrary::isQtChooserLink(const QFileInfo &info)
{
    return info.isSymLink() && info.symLinkTarget().endsWith(QLatin1String("/qtchooser"));
}

bool BuildableHelperLibrary::isUsableQmake(const QString &path)
{
    if (path.isEmpty())
        return false;
    QString qmake = path;
    const QFileInfo info(path);
    if (isQtChooserLink(info)) {
        qmake = qmakeFromQtChooser(info.symLinkTarget());
        if (qmake.isEmpty())
            return false;
    }
    return !qtVersionForQMake(QFileInfo(qmake).absoluteFilePath()).isEmpty();
}

QString BuildableHelperLibrary::qtVersionForQMake(const QString &qmakePath)
{
    if (qmakePath.isEmpty())
        return QString();

    QProcess qmake;
    qmake.start(qmakePath, QStringList(QLatin1String("--version")));
    if (!qmake.waitForStarted(s_qtVersionTimeout)) {
        qWarning("Cannot start '%s': %s", qmakePath.toLocal8Bit().constData(),
                 qmake.errorString().toLocal8Bit().constData());
        return QString();
    }
    if (!qmake.waitForFinished(s_qtVersionTimeout)) {
        SynchronousProcess::stopProcess(qmake);
        qWarning("Timeout running '%s'.", qmakePath.toLocal8Bit().constData());
        return QString();
    }
    // Only a crash is refused here; a nonzero exit code is not looked at, so the output decides.
    if (qmake.exitStatus() != QProcess::NormalExit) {
        qWarning("'%s' crashed.", qmakePath.toLocal8Bit().constData());
        return QString();
    }

    const QString output = QString::fromLocal8Bit(qmake.readAllStandardOutput());
    // The longer alternative first: this engine takes the first that matches.
    static const QRegularExpression qmakeVersion(
        QLatin1String("(QMake version:|QMake version)[\\s]*([\\d.]*)"),
        QRegularExpression::CaseInsensitiveOption);
    // Group 1 is the label and group 2 the number, "3.1" for "QMake version 3.1". Without a match
    // the capture is a null string, which fails both prefix tests below.
    const QString version = qmakeVersion.match(output).captured(2);
    if (!version.startsWith(QLatin1String("2.")) && !version.startsWith(QLatin1String("3.")))
        return QString();

    static const QRegularExpression qtVersion(
        QLatin1String("Using Qt version[\\s]*([\\d\\.]*)"),
        QRegularExpression::CaseInsensitiveOption);
    // "Using Qt version 5.15.2 in /opt/qt/lib" gives "5.15.2"; without such a line the result is
    // empty.
    return qtVersion.match(output).captured(1);
}

QStringList BuildableHelperLibrary::qmakeNameFilters()
{
    return QStringList(QLatin1String("qmake*"));
}

} // namespace Utils
