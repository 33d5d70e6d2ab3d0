/*
 * Turns breakpoint ids, parameters and engine responses into text, reads ids and locations from
 * text, and tells two breakpoint descriptions apart. Both kinds of id share idText for writing,
 * while each reads text by its own rule. changedParts is the basis of comparing parameters: equals
 * and both comparison operators ask only whether its mask is 0, so a field left out of it counts
 * nowhere.
 */
#include "breakpoint.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

namespace Debugger::Internal {

namespace {

// The breakpoint texts are shared with the breakpoint model's translations.
QString trBreak(const char *text)
{
    return QCoreApplication::translate("Debugger::Internal::BreakHandler", text);
}

// Major 0 marks an invalid id whatever the minor is. A minor of 0 means the whole breakpoint and
// is not written: 2 and 0 give "2", 2 and 1 give "2.1".
QString idText(int major, int minor)
{
    if (major == 0)
        return QStringLiteral("<invalid bkpt>");
    if (minor == 0)
        return QString::number(major);
    return QString::fromLatin1("%1.%2").arg(major).arg(minor);
}

QByteArray withoutBlanks(QByteArray text)
{
    text.replace(' ', QByteArray());
    return text;
}

// Low 16 bits of a signed decimal; 0 for anything else.
quint16 responseIdPart(const QByteArray &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? quint16(value & 0xffff) : 0;
}

} // namespace

// Ids

BreakpointModelId::BreakpointModelId(const QByteArray &text)
{
    // toUShort fails for negative numbers and for values above 65535, so such text gives major 0,
    // an invalid id, instead of being cut to 16 bits.
    bool ok = false;
    const ushort value = text.toUShort(&ok);
    m_major = ok ? value : 0;
}

QString BreakpointModelId::toString() const
{
    return idText(m_major, m_minor);
}

QByteArray BreakpointModelId::toByteArray() const
{
    // The text is plain ASCII, so Latin-1 loses nothing. The placeholder of an invalid id is no
    // number and reads back as an invalid id.
    return toString().toLatin1();
}

BreakpointResponseId::BreakpointResponseId(const QByteArray &text)
{
    // "2.1" splits into major 2 and minor 1. Without a dot the minor keeps its default 0, so "2"
    // names the whole breakpoint.
    const int dot = text.indexOf('.');
    if (dot < 0) {
        m_major = responseIdPart(text);
    } else {
        m_major = responseIdPart(text.left(dot));
        m_minor = responseIdPart(text.mid(dot + 1));
    }
}

QString BreakpointResponseId::toString() const
{
    return idText(m_major, m_minor);
}

QByteArray BreakpointResponseId::toByteArray() const
{
    return toString().toLatin1();
}

// Parameters

BreakpointParameters::BreakpointParameters(BreakpointType type)
    : type(type)
{}

bool BreakpointParameters::isValid() const
{
    // Only what locates the given type is checked, so an empty expression does not matter for a
    // function breakpoint. Types that need no location, such as throw or fork, pass by the default
    // branch.
    switch (type) {
    case UnknownBreakpointType:
    case LastBreakpointType:
        return false;
    case BreakpointByFileAndLine:
        return !fileName.isEmpty() && lineNumber > 0;
    case BreakpointByFunction:
        return !functionName.isEmpty();
    case BreakpointByAddress:
    case WatchpointAtAddress:
        return address != 0;
    case WatchpointAtExpression:
        return !expression.isEmpty();
    default:
        return true;
    }
}

bool BreakpointParameters::isCppBreakpoint() const
{
    if (type == BreakpointOnQmlSignalEmit || type == BreakpointAtJavaScriptThrow)
        return false;
    if (type != BreakpointByFileAndLine)
        return true;
    // Read on every call: the variable may change while the program runs.
    QString extensions = QString::fromLocal8Bit(qgetenv("ORB_QMLDEBUGGER_FILEEXTENSIONS"));
    if (extensions.isEmpty())
        extensions = QStringLiteral(".qml;.js");
    // Empty pieces have to go: every file name ends with an empty string, so a list like
    // ".qml;;.js" would otherwise turn all files into QML ones.
    const QStringList pieces = extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // The test looks at the end of the name and ignores case, so with the default list "Main.QML"
    // is not a C++ breakpoint.
    for (const QString &extension : pieces) {
        if (fileName.endsWith(extension, Qt::CaseInsensitive))
            return false;
    }
    return true;
}

BreakpointChangeMask BreakpointParameters::changedParts(const BreakpointParameters &other) const
{
    BreakpointChangeMask parts = 0;
    if (fileName != other.fileName || lineNumber != other.lineNumber)
        parts |= LocationChanged;
    if (functionName != other.functionName)
        parts |= FunctionChanged;
    if (address != other.address)
        parts |= AddressChanged;
    if (expression != other.expression)
        parts |= ExpressionChanged;
    if (!conditionMatches(other.condition))
        parts |= ConditionChanged;
    if (ignoreCount != other.ignoreCount)
        parts |= IgnoreCountChanged;
    if (threadSpec != other.threadSpec)
        parts |= ThreadSpecChanged;
    if (module != other.module)
        parts |= ModuleChanged;
    if (tracepoint != other.tracepoint)
        parts |= TracepointChanged;
    if (enabled != other.enabled)
        parts |= EnabledChanged;
    if (type != other.type)
        parts |= TypeChanged;
    if (pathUsage != other.pathUsage)
        parts |= PathUsageChanged;
    if (command != other.command)
        parts |= CommandChanged;
    if (message != other.message)
        parts |= MessageChanged;
    if (oneShot != other.oneShot)
        parts |= OneShotChanged;
    return parts;
}

bool BreakpointParameters::conditionMatches(const QByteArray &otherCondition) const
{
    // Engines hand conditions back reformatted; only blanks are normalised.
    return withoutBlanks(condition) == withoutBlanks(otherCondition);
}

void BreakpointParameters::setLocationFromText(const QByteArray &location)
{
    if (location.isEmpty())
        return;
    // Text without a colon is taken as a bare line number: "12" sets the line to 12 and leaves the
    // file name alone.
    const int colon = location.indexOf(':');
    QByteArray file;
    if (colon < 0) {
        lineNumber = location.toInt();
    } else {
        lineNumber = location.mid(colon + 1).toInt();
        file = location.left(colon);
    }
    // One pair of quotes around the file name is removed. The size check keeps a single quote
    // character from counting as a pair.
    if (file.size() >= 2 && file.startsWith('"') && file.endsWith('"'))
        file = file.mid(1, file.size() - 2);
    if (file.isEmpty())
        return;
    // The file name is taken over only if the file can be read here, and then as an absolute path.
    // Otherwise the old name stays, though the line number has already been set.
    const QFileInfo info(QString::fromUtf8(file));
    if (info.exists() && info.isReadable())
        fileName = info.absoluteFilePath();
}

QString BreakpointParameters::toString() const
{
    QString result = QLatin1String("Type: ") + QString::number(type);
    switch (type) {
    case BreakpointByFileAndLine:
        result += QLatin1String(" FileName: ") + fileName + QLatin1Char(':')
                  + QString::number(lineNumber) + QLatin1String(" PathUsage: ")
                  + QString::number(pathUsage);
        break;
    case BreakpointByFunction:
    case BreakpointOnQmlSignalEmit:
        result += QLatin1String(" FunctionName: ") + functionName;
        break;
    case BreakpointByAddress:
    case WatchpointAtAddress:
        result += QLatin1String(" Address: ") + QString::number(address);
        break;
    case WatchpointAtExpression:
        result += QLatin1String(" Expression: ") + expression;
        break;
    default:
        break;
    }
    result += enabled ? QLatin1String(" [enabled]") : QLatin1String(" [disabled]");
    if (!condition.isEmpty())
        result += QLatin1String(" Condition: ") + QString::fromUtf8(condition);
    if (ignoreCount)
        result += QLatin1String(" IgnoreCount: ") + QString::number(ignoreCount);
    if (tracepoint)
        result += QLatin1String(" [tracepoint]");
    if (!module.isEmpty())
        result += QLatin1String(" Module: ") + module;
    if (!command.isEmpty())
        result += QLatin1String(" Command: ") + command;
    if (!message.isEmpty())
        result += QLatin1String(" Message: ") + message;
    return result;
}

// Response

void BreakpointResponse::assignParameters(const BreakpointParameters &params)
{
    // The base operator is named explicitly because it copies just the parameters; it does not
    // touch the response's own fields, which need their own resets. The reset id has major 0 and
    // is therefore invalid.
    BreakpointParameters::operator=(params);
    id = BreakpointResponseId();
    multiple = false;
    correctedLineNumber = 0;
    hitCount = 0;
}

QString BreakpointResponse::toString() const
{
    QString result = QLatin1String(" Number: ") + id.toString();
    if (pending)
        result += QLatin1String(" [pending]");
    if (!functionName.isEmpty())
        result += QLatin1String(" Function: ") + functionName;
    if (multiple)
        result += QLatin1String(" Multiple: 1");
    if (correctedLineNumber)
        result += QLatin1String(" CorrectedLineNumber: ") + QString::number(correctedLineNumber);
    result += QLatin1String(" Hit: ") + QString::number(hitCount) + QLatin1String(" times");
    result += QLatin1Char(' ');
    // The base version has to be named; a plain toString() would call this method again without
    // end.
    return result + BreakpointParameters::toString();
}

// Texts

QString typeDisplayName(BreakpointType type)
{
    // The macro only marks the text for translation and returns it as it is; trBreak translates it
    // at run time. The keyword goes in after that, so "throw" or "fork" stays untranslated
    // wherever a translation puts %1.
    const char *pattern = QT_TRANSLATE_NOOP("Debugger::Internal::BreakHandler",
                                            "Breakpoint at \"%1\"");
    switch (type) {
    case BreakpointByFileAndLine:
        return trBreak("Breakpoint by File and Line");
    case BreakpointByFunction:
        return trBreak("Breakpoint by Function");
    case BreakpointByAddress:
        return trBreak("Breakpoint by Address");
    case BreakpointAtThrow:
        return trBreak(pattern).arg(QLatin1String("throw"));
    case BreakpointAtCatch:
        return trBreak(pattern).arg(QLatin1String("catch"));
    case BreakpointAtMain:
        return trBreak("Breakpoint at Function \"main()\"");
    case BreakpointAtFork:
        return trBreak(pattern).arg(QLatin1String("fork"));
    case BreakpointAtExec:
        return trBreak(pattern).arg(QLatin1String("exec"));
    case BreakpointAtSyscall:
        return trBreak(pattern).arg(QLatin1String("syscall"));
    case WatchpointAtAddress:
        return trBreak("Watchpoint at Address");
    case WatchpointAtExpression:
        return trBreak("Watchpoint at Expression");
    case BreakpointOnQmlSignalEmit:
        return trBreak("Breakpoint on QML Signal Emit");
    case BreakpointAtJavaScriptThrow:
        return trBreak("Breakpoint at JavaScript throw");
    default:
        return trBreak("Unknown Breakpoint Type");
    }
}

QString threadSpecText(int threadSpec)
{
    return threadSpec == -1 ? trBreak("(all)") : QString::number(threadSpec);
}

// Text that is no number, be it an empty field or the "(all)" from threadSpecText, gives -1 for
// all threads. So the display text can be read back: 3 becomes "3" and again 3, -1 becomes "(all)"
// and again -1.
int threadSpecFromText(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : -1;
}

} // namespace Debugger::Internal
