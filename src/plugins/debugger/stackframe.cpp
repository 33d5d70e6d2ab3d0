/*
 * Builds stack frames from the engine's records and renders them as tooltips. For JavaScript and
 * QML frames, parseFrame() calls resolveQmlFile(), which uses findFileUpwards() to replace a
 * "qrc:/" path with a real file. The usable flag is settled after that, because without a word
 * from the engine it depends on the final path.
 */
#include "stackframe.h"

#include "debuggerprotocol.h"
#include "debuggerrunparameters.h"
#include "watchutils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace Debugger::Internal {

static QString tr(const char *text)
{
    return QCoreApplication::translate("Debugger::Internal::StackHandler", text);
}

// Engine texts end at their first NUL byte.
static QByteArray untilNul(const QByteArray &data)
{
    const int nul = data.indexOf('\0');
    return nul < 0 ? data : data.left(nul);
}

StackFrame StackFrame::parseFrame(const GdbMi &frameMi, const DebuggerRunParameters &runParameters)
{
    StackFrame frame;
    frame.level = frameMi["level"].data();
    frame.function = QString::fromUtf8(untilNul(frameMi["function"].data()));
    frame.module = QString::fromUtf8(untilNul(frameMi["module"].data()));
    // The file name is decoded with the system's local 8-bit encoding, unlike the UTF-8 function
    // and module names.
    frame.file = QString::fromLocal8Bit(untilNul(frameMi["file"].data()));
    bool ok = false;
    frame.line = frameMi["line"].data().toInt(&ok);
    if (!ok)
        frame.line = 0;
    frame.address = frameMi["address"].toAddress();
    frame.context = frameMi["context"].data();
    // The suffix test catches script frames whose record does not name "js" as the language.
    if (frameMi["language"].data() == "js" || frame.file.endsWith(QLatin1String(".js"))
            || frame.file.endsWith(QLatin1String(".qml"))) {
        frame.language = QmlLanguage;
        frame.resolveQmlFile(runParameters);
    }
    // The engine's own value wins over the file check and over what resolveQmlFile() has set: "0"
    // makes a frame unusable even when its file can be read.
    const GdbMi &usable = frameMi["usable"];
    if (usable.isValid())
        frame.usable = usable.data().toInt() != 0;
    else
        frame.usable = QFileInfo(frame.file).isReadable();
    return frame;
}

QString findFileUpwards(const QString &baseDirectory, const QString &relativePath)
{
    QDir dir(baseDirectory);
    dir.makeAbsolute();
    while (true) {
        // From "/p/app/src", "qml/a.qml" is tried as "/p/app/src/qml/a.qml", then
        // "/p/app/qml/a.qml", and so on up. absoluteFilePath() returns an absolute argument
        // unchanged, so the climb makes sense only for a relative one.
        const QString candidate = dir.absoluteFilePath(relativePath);
        if (QFileInfo(candidate).isFile())
            return candidate;
        // The root has been tried itself by the time the loop ends here.
        if (dir.isRoot() || !dir.cdUp())
            return QString();
    }
}

void StackFrame::resolveQmlFile(const DebuggerRunParameters &runParameters)
{
    if (language != QmlLanguage)
        return;
    if (QFileInfo(file).isAbsolute()) {
        usable = QFileInfo(file).isFile();
        return;
    }
    if (!file.startsWith(QLatin1String("qrc:/")))
        return;
    QString relative = file.mid(5);
    int slashes = 0;
    while (slashes < relative.size() && relative.at(slashes) == QLatin1Char('/'))
        ++slashes;
    relative.remove(0, slashes);
    QString found = findFileUpwards(runParameters.projectSourceDirectory, relative);
    if (found.isEmpty())
        found = findFileUpwards(QDir::currentPath(), relative);
    // When both searches fail, the file keeps its "qrc:/" form and usable its former value.
    if (!found.isEmpty()) {
        file = found;
        usable = true;
    }
}

static void appendRow(QString *html, const QString &label, const QString &value)
{
    *html += QLatin1String("<tr><td>") + label + QLatin1String("</td><td>") + value
             + QLatin1String("</td></tr>");
}

QString StackFrame::toToolTip() const
{
    // Function, file and module names come from the debugged program.
    QString html = QLatin1String("<html><body><table>");
    if (address)
        appendRow(&html, tr("Address:"), formatAddressForToolTip(address));
    if (!function.isEmpty()) {
        appendRow(&html, language == CppLanguage ? tr("Function:") : tr("JS-Function:"),
                  function.toHtmlEscaped());
    }
    if (!file.isEmpty())
        appendRow(&html, tr("File:"), QDir::toNativeSeparators(file).toHtmlEscaped());
    if (line != -1)
        appendRow(&html, tr("Line:"), QString::number(line));
    if (!module.isEmpty())
        appendRow(&html, tr("Module:"), module.toHtmlEscaped());
    if (!receiver.isEmpty())
        appendRow(&html, tr("Receiver:"), receiver.toHtmlEscaped());
    html += QLatin1String("</table>");
    html += QLatin1String("<br> <br><i>") + tr("Note:") + QLatin1String(" </i> ");
    if (usable) {
        html += tr("Sources for this frame are available.<br>Double-click on "
                   "the file name to open an editor.");
    } else if (line > 0) {
        html += tr("Binary debug information is accessible for this frame. "
                   "However, matching sources have not been found.");
    } else {
        html += tr("Binary debug information is not accessible for this frame. "
                   "This either means the core was not compiled with debug "
                   "information, or the debug information is not accessible.");
    }
    html += QLatin1String("</body></html>");
    return html;
}

} // namespace Debugger::Internal
