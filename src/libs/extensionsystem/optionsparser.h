/*
 * Declares the command-line parser and the option names it handles itself. An object is built
 * around one argument list and its result targets, then parse() is called once; the iterators are
 * set in the constructor and not rewound.
 */
#pragma once

#include <QMap>
#include <QStringList>

namespace ExtensionSystem {

class PluginSpec;

namespace Internal {

class PluginManagerPrivate;

// Splits one command line into the application's options, the plugins'
// options, the manager's own options and the remaining arguments.
class PluginOptionParser
{
public:
    // appOptions maps an option to whether it takes an argument. foundAppOptions and errorString
    // may be null; pmPrivate may not.
    PluginOptionParser(const QStringList &args,
                       const QMap<QString, bool> &appOptions,
                       QMap<QString, QString> *foundAppOptions,
                       QString *errorString,
                       PluginManagerPrivate *pmPrivate);

    bool parse();

    static constexpr char endOfOptionsOption[] = "--";
    static constexpr char loadOption[] = "-load";
    static constexpr char noLoadOption[] = "-noload";
    static constexpr char profileOption[] = "-profile";

private:
    // Decides whether running out of tokens is a normal end or an error.
    enum TokenType { OptionalToken, RequiredToken };

    bool nextToken(TokenType type = OptionalToken);
    bool checkForEndOfOptions();
    bool checkForLoadOption();
    bool checkForNoLoadOption();
    bool checkForForcingOption(const char *option, bool enable);
    bool checkForProfilingOption();
    bool checkForAppOption();
    bool checkForPluginOption();
    bool checkForUnknownOption();
    PluginSpec *namedPlugin();
    void setError(const QString &message);

    // Kept by reference, like the option map below, so both have to outlive the parser.
    const QStringList &m_args;
    const QMap<QString, bool> &m_appOptions;
    QMap<QString, QString> *m_foundAppOptions;
    QString *m_errorString;
    PluginManagerPrivate *m_pmPrivate;
    QString m_currentArg;
    QStringList::const_iterator m_it;
    QStringList::const_iterator m_end;
    // Set by the load options so that parse() resolves dependencies only when needed.
    bool m_isDependencyRefreshNeeded = false;
    bool m_hasError = false;
};

} // namespace Internal
} // namespace ExtensionSystem
