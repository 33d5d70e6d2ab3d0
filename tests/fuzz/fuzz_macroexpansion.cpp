// Macro references in texts from settings and project files: the expander,
// the environment's variable forms, templates, and process argument strings.
// An argument string expanded with a hostile value must split into the same
// arguments as with a plain word in its place, the value standing for that
// word. Input: the first byte chooses the rules, then the text, a zero byte
// and the value.

#include "fuzzapplication.h"

#include <utils/environment.h>
#include <utils/macroexpander.h>
#include <utils/orbprocess.h>
#include <utils/templateengine.h>

#include <QByteArray>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace Utils;

static const char placeholder[] = "qqPLACEqq";

// Knows one name, "v"; notes whether a value became part of another name.
class ValueExpander : public AbstractMacroExpander
{
public:
    bool resolveMacro(const QString &name, QString *ret) override
    {
        *ret = value;
        if (name == QLatin1String("v"))
            return true;
        if (name.contains(QLatin1String(placeholder)))
            valueInName = true;
        return false;
    }
    QString value;
    bool valueInName = false;
};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0 || size > 1 << 14)
        return 0;
    FuzzSupport::ensureApplication();
    const OsType os = data[0] & 1 ? OsTypeWindows : OsTypeLinux;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), int(size - 1));
    const int zero = bytes.indexOf('\0');
    const QString text = QString::fromUtf8(zero < 0 ? bytes : bytes.left(zero));
    const QString value = zero < 0 ? QString() : QString::fromUtf8(bytes.mid(zero + 1));

    MacroExpander mx;
    QString current = value;
    mx.registerVariable("v", QString(), [&current] { return current; });
    mx.registerVariable("self", QString(), [&mx, &text] { return mx.expand(text); });
    mx.registerPrefix("P", QString(), [](const QString &rest) { return rest + rest; });
    mx.expand(text);
    mx.expandProcessArgs(text);
    TemplateEngine::expandTemplate(&mx, text);

    Environment env(QStringList({QLatin1String("A=") + value, QLatin1String("B=$(A)") + text}), os);
    env.expandVariables(text);
    env.modify(EnvironmentItem::fromStringList(text.split(QLatin1Char('\n'))));

    // cmd.exe expands %name% even inside quotes: no quoting can protect it.
    if (text.contains(QLatin1String(placeholder)) || value.contains(QLatin1String(placeholder))
            || (os == OsTypeWindows && value.contains(QLatin1Char('%'))))
        return 0;
    ValueExpander argMx;
    argMx.value = value;
    QString withValue = text;
    const bool valueOk = OrbProcess::expandArgumentMacros(&withValue, &argMx, os);
    argMx.value = QLatin1String(placeholder);
    QString withWord = text;
    const bool wordOk = OrbProcess::expandArgumentMacros(&withWord, &argMx, os);
    // A nested reference makes the value part of a name: another name, not
    // another quoting.
    if (!valueOk || !wordOk || argMx.valueInName)
        return 0;
    OrbProcess::ArgumentError valueErr = OrbProcess::QuotingError;
    OrbProcess::ArgumentError wordErr = OrbProcess::QuotingError;
    const QStringList valueArgs = OrbProcess::splitArguments(withValue, os, true, &valueErr);
    QStringList wordArgs = OrbProcess::splitArguments(withWord, os, true, &wordErr);
    if (valueErr != OrbProcess::NoArgumentError || wordErr != OrbProcess::NoArgumentError)
        return 0;
    wordArgs.replaceInStrings(QLatin1String(placeholder), value);
    if (valueArgs != wordArgs) {
        std::fprintf(stderr, "value changed the arguments (%s rules)\nexpanded: %s\n",
                     os == OsTypeWindows ? "Windows" : "Unix", withValue.toUtf8().constData());
        std::abort();
    }
    return 0;
}
