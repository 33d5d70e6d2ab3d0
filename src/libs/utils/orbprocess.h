#pragma once

#include "utils_global.h"

#include "environment.h"
#include "hostosinfo.h"

#include <QProcess>
#include <QStringList>

namespace Utils {

class AbstractMacroExpander;

// A process that takes one argument string in the syntax of the target system
// and turns it into a correct command line when it starts. The static
// operations quote, join, split and prepare command lines for either rule set.
class ORBELIN_UTILS_EXPORT OrbProcess : public QProcess
{
    Q_OBJECT

public:
    explicit OrbProcess(QObject *parent = nullptr);

    void setProgramAndArguments(const QString &program, const QString &arguments);
    void useEnvironment(const Environment &env);
    // Routes the process so that it can later be interrupted; on Unix hosts
    // that is a plain SIGINT.
    void setUseInterruptHelper(bool on);

    void start();
    void terminate();
    void sendInterrupt();

    enum ArgumentError { NoArgumentError, QuotingError, MetaCharacterError };

    // A prepared argument list: one Windows string or a Unix list.
    class ORBELIN_UTILS_EXPORT Arguments
    {
    public:
        static Arguments fromWindowsString(const QString &args);
        static Arguments fromUnixList(const QStringList &args);

        QString windowsString() const;
        QStringList unixList() const;
        QString toDisplayText() const;
        bool isWindows() const { return m_isWindows; }

    private:
        QString m_windowsArgs;
        QStringList m_unixArgs;
        bool m_isWindows = true;
    };

    static QString quoteArgument(const QString &arg, OsType osType);
    static void addArg(QString *args, const QString &arg, OsType osType);
    static void appendQuotedArgs(QString *args, const QString &quotedArgs);
    static void addArgList(QString *args, const QStringList &list);
    static QString joinArgs(const QStringList &args, OsType osType);

    static QStringList splitArguments(const QString &args, OsType osType,
                                      bool abortOnMeta = false, ArgumentError *err = nullptr,
                                      const Environment *env = nullptr,
                                      const QString *pwd = nullptr);
    static Arguments prepareArguments(const QString &args, ArgumentError *err, OsType osType,
                                      const Environment *env = nullptr,
                                      const QString *pwd = nullptr);
    static bool prepareCommandLine(const QString &program, const QString &arguments,
                                   QString *outProgram, Arguments *outArguments, OsType osType,
                                   const Environment *env = nullptr,
                                   const QString *pwd = nullptr);

    // Replaces macro references so that each value stays one literal piece of
    // the argument it stands in; false (string untouched) when that is impossible.
    static bool expandArgumentMacros(QString *args, AbstractMacroExpander *expander,
                                     OsType osType);
    static QString expandArgumentMacros(const QString &args, AbstractMacroExpander *expander,
                                        OsType osType);

private:
    QString m_program;
    QString m_argumentText;
    Environment m_env;
    bool m_envSet = false;
    bool m_useCtrlCStub = false;
};

} // namespace Utils
