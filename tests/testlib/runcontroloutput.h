#pragma once

#include <projectexplorer/runconfiguration.h>

#include <utils/outputformat.h>

#include <QObject>
#include <QString>
#include <QStringList>

// Everything a run control gives Application Output while the log lives. The
// connection ends with the log, so a run control that outlives a failed check
// never writes into a destroyed log.
namespace TestLib {

class RunControlOutput
{
public:
    explicit RunControlOutput(ProjectExplorer::RunControl *runControl)
    {
        using ProjectExplorer::RunControl;
        m_connection = QObject::connect(
            runControl,
            QOverload<RunControl *, const QString &, Utils::OutputFormat>::of(
                &RunControl::appendMessage),
            [this](RunControl *, const QString &message, Utils::OutputFormat format) {
                text += message;
                if (format == Utils::StandardOutputInline || format == Utils::StandardErrorInline)
                    program += message;
                lines << (format == Utils::ErrorMessage ? QLatin1String("error: ")
                                                        : QLatin1String("normal: "))
                             + message;
            });
    }
    ~RunControlOutput() { QObject::disconnect(m_connection); }
    RunControlOutput(const RunControlOutput &) = delete;
    RunControlOutput &operator=(const RunControlOutput &) = delete;

    QString text;       // all of it, in order
    QString program;    // the program's own standard output and error
    QStringList lines;  // one entry per message: "normal: text" or "error: text"

private:
    QMetaObject::Connection m_connection;
};

} // namespace TestLib
