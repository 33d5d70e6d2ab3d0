#include "orbassert.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace Utils {

static bool fatalAssertsEnabled()
{
    // Decided once: later changes of the environment have no effect.
    static const bool enabled = !qgetenv("ORB_FATAL_ASSERTS").isEmpty();
    return enabled;
}

void writeAssertLocation(const char *msg)
{
    if (fatalAssertsEnabled()) {
        const QString text = QString::fromLatin1("SOFT ASSERT made fatal: %1").arg(QString::fromUtf8(msg));
        // qFatal would abort; hand the message to the installed handler and
        // end with a plain failure status instead.
        const QtMessageHandler handler = qInstallMessageHandler(nullptr);
        qInstallMessageHandler(handler);
        const QMessageLogContext context(__FILE__, __LINE__, Q_FUNC_INFO, "default");
        handler(QtFatalMsg, context, text);
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(1);
    }
    qDebug("SOFT ASSERT: %s", msg);
}

void writeAssertLocation(const char *condition, const char *file, int line)
{
    const QByteArray text = '"' + QByteArray(condition) + "\" in file " + QByteArray(file)
            + ", line " + QByteArray::number(line);
    writeAssertLocation(text.constData());
}

} // namespace Utils
