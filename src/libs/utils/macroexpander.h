#pragma once

#include "utils_global.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>

#include <functional>

namespace Utils {

namespace Internal { class MacroExpanderPrivate; }

// The "%{name}" reference syntax and its scanner; subclasses say what a name means.
class ORBELIN_UTILS_EXPORT AbstractMacroExpander
{
public:
    virtual ~AbstractMacroExpander() = default;

    // Length of the next resolvable reference at or after *pos (0 when none),
    // with *pos moved to its start and *ret holding its value.
    virtual int findMacro(const QString &str, int *pos, QString *ret);
    virtual bool resolveMacro(const QString &name, QString *ret) = 0;

    // Reads one reference body, *pos just after its "%{".
    bool expandNested(const QString &str, int *pos, QString *ret);
};

ORBELIN_UTILS_EXPORT void expandMacrosInPlace(QString *str, AbstractMacroExpander *mx);

// Turns a category such as "C.Text Editor" into a settings key ("Text_Editor").
ORBELIN_UTILS_EXPORT QString settingsKeyFromCategory(const QString &category);

// Named values computed at the moment of expansion, with prefixes, further
// expanders to ask, and the program-wide expander asked last.
class ORBELIN_UTILS_EXPORT MacroExpander
{
    Q_DECLARE_TR_FUNCTIONS(Utils::MacroExpander)

public:
    using StringFunction = std::function<QString()>;
    using PrefixFunction = std::function<QString(QString)>;
    using IntFunction = std::function<int()>;
    using FileFunction = std::function<QString()>;
    using MacroExpanderProvider = std::function<MacroExpander *()>;
    using MacroExpanderProviders = QList<MacroExpanderProvider>;

    MacroExpander();
    ~MacroExpander();

    // Own variables and prefixes only.
    QString value(const QByteArray &variable, bool *found = nullptr) const;

    QString expand(const QString &stringWithVariables) const;
    QByteArray expand(const QByteArray &stringWithVariables) const;
    // Values quoted by the host's command-line rules.
    QString expandProcessArgs(const QString &argsWithVariables) const;

    void registerVariable(const QByteArray &variable, const QString &description,
                          const StringFunction &value, bool visibleInChooser = true);
    void registerNumberVariable(const QByteArray &variable, const QString &description,
                                const IntFunction &value);
    void registerPrefix(const QByteArray &prefix, const QString &description,
                        const PrefixFunction &value);
    void registerFileVariables(const QByteArray &prefix, const QString &heading,
                               const FileFunction &base, bool visibleInChooser = true);

    void registerSubProvider(const MacroExpanderProvider &provider);
    MacroExpanderProviders subProviders() const;

    QList<QByteArray> visibleVariables() const;
    QString variableDescription(const QByteArray &variable) const;
    bool isPrefix(const QByteArray &variable) const;

    QString displayName() const;
    void setDisplayName(const QString &displayName);

    bool isAccumulating() const;
    void setAccumulating(bool on);

private:
    Q_DISABLE_COPY(MacroExpander)
    friend class Internal::MacroExpanderPrivate;

    Internal::MacroExpanderPrivate *d;
};

// The program-wide expander, asked after every other one.
ORBELIN_UTILS_EXPORT MacroExpander *globalMacroExpander();

} // namespace Utils
