/*
 * Replaces "%{name}" references in strings with values computed at the moment of expansion.
 * expandMacrosInPlace() calls findMacro() repeatedly; that reads one reference through
 * readReferenceBody(), which asks resolveMacro() for the value. The private class looks among its
 * own variables and prefixes, then asks sub-providers and the global expander. Value functions may
 * call expand() again, so the depth, the look-up count, the names in progress and the aborted flag
 * live in the private object and span the nested calls.
 */
#include "macroexpander.h"

#include "fileutils.h"
#include "hostosinfo.h"
#include "orbprocess.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSet>

namespace Utils {
namespace Internal {

// The outermost expand() runs at depth 0, so eleven calls can be nested and the twelfth is
// refused.
const int maxExpansionDepth = 10;
// The depth limit alone lets a value that expands references again cost
// exponential time (the scanner retries every nested "%{"), so the look-ups
// of one outermost expansion are bounded as well.
const int maxLookupsPerExpansion = 100000;

class MacroExpanderPrivate : public AbstractMacroExpander
{
public:
    // Entry point of the scanner. Returning false leaves the reference in the text, while the
    // aborted flag makes the outermost expand() return an error instead of the text. If the value
    // of A expands "%{A}" on the same expander, the inner look-up finds A in progress and ends
    // there.
    bool resolveMacro(const QString &name, QString *ret) override
    {
        // A name whose value is being computed refers to itself.
        if (lookups == maxLookupsPerExpansion || namesInProgress.contains(name)) {
            aborted = true;
            return false;
        }
        ++lookups;
        namesInProgress.insert(name);
        QSet<const MacroExpanderPrivate *> visited;
        const bool found = resolve(name, ret, &visited);
        // Removed once the value is known, so "%{A}%{A}" is no recursion.
        namesInProgress.remove(name);
        return found;
    }

    // Each expander is asked once per look-up, so a cycle of sub-providers ends.
    bool resolve(const QString &name, QString *ret, QSet<const MacroExpanderPrivate *> *visited)
    {
        if (visited->contains(this))
            return false;
        visited->insert(this);

        bool found = false;
        *ret = value(name.toUtf8(), &found);
        if (found)
            return true;

        // Providers are called anew on each look-up and may return null. Each expander asked falls
        // back to the global one itself, so a global name is found before those of the second and
        // later sub-providers.
        for (const MacroExpander::MacroExpanderProvider &provider : qAsConst(subProviders)) {
            if (!provider)
                continue;
            MacroExpander *expander = provider();
            if (expander && expander->d->resolve(name, ret, visited))
                return true;
        }

        MacroExpander *global = globalMacroExpander();
        // The global expander is the last one asked and has no further fallback.
        if (global->d == this)
            return false;
        return global->d->resolve(name, ret, visited);
    }

    // Looks in this expander only, exact names before prefixes. A name registered with an empty
    // function still counts as found, with an empty value, so no other expander is asked for it.
    QString value(const QByteArray &variable, bool *found) const
    {
        const auto it = variables.constFind(variable);
        if (it != variables.constEnd()) {
            *found = true;
            return it.value() ? it.value()() : QString();
        }
        for (auto pit = prefixes.constBegin(); pit != prefixes.constEnd(); ++pit) {
            if (variable.startsWith(pit.key())) {
                *found = true;
                // For "Env:HOME" and the key "Env:" the function gets "HOME".
                const QString rest = QString::fromUtf8(variable.mid(pit.key().size()));
                return pit.value() ? pit.value()(rest) : QString();
            }
        }
        *found = false;
        return QString();
    }

    QHash<QByteArray, MacroExpander::StringFunction> variables;
    QHash<QByteArray, MacroExpander::PrefixFunction> prefixes;
    QSet<QByteArray> invisibleVariables;
    // Sorted by name, which gives visibleVariables() its order.
    QMap<QByteArray, QString> descriptions;
    QString displayName;
    MacroExpander::MacroExpanderProviders subProviders;
    bool accumulating = false;
    bool aborted = false;
    int depth = 0;
    // Shared by all expansions nested in the outermost one.
    int openExpansions = 0;
    int lookups = 0;
    QSet<QString> namesInProgress;
};

// One expansion of an expander; the outermost one starts the look-up count.
class ExpansionScope
{
public:
    // Only the step from 0 open scopes to 1 resets the count. A value function that expands on the
    // same expander therefore draws on the budget already in use.
    explicit ExpansionScope(MacroExpanderPrivate *d)
        : m_d(d)
    {
        if (m_d->openExpansions++ == 0)
            m_d->lookups = 0;
    }
    ~ExpansionScope() { --m_d->openExpansions; }

private:
    // A copy would lower openExpansions a second time.
    Q_DISABLE_COPY(ExpansionScope)
    MacroExpanderPrivate *m_d;
};

} // namespace Internal

// Returns the length of the first resolvable reference at or after *pos and moves *pos to its
// start; 0 means there is none, and *pos is unchanged. In "%{a%{b}}" with b giving X, the name
// "aX" is tried first. If that is unknown, the search goes on inside and finds "%{b}", so the text
// ends up as "%{aX}".
int AbstractMacroExpander::findMacro(const QString &str, int *pos, QString *ret)
{
    const QLatin1String open("%{");
    int from = *pos;
    while (true) {
        const int start = str.indexOf(open, from);
        if (start < 0)
            return 0;
        int end = start + 2;
        if (expandNested(str, &end, ret)) {
            *pos = start;
            return end - start;
        }
        // A resolvable reference may still stand inside this unresolvable one.
        from = start + 2;
    }
}

// Nesting deeper than this is not resolved: the scanner recurses per level and
// retries from every nested "%{", so unbounded nesting would cost the stack
// and quadratic time.
static const int maxReferenceNesting = 32;

// Starts behind the opening "%{" and on success leaves *pos behind the closing brace. Nested
// references are resolved first and become part of the name. "%{}" stands for a plain percent
// sign, and text that ends before the brace is no reference.
static bool readReferenceBody(AbstractMacroExpander *mx, const QString &str, int *pos,
                              QString *ret, int nesting)
{
    QString name;
    QChar previous;
    while (*pos < str.size()) {
        const QChar c = str.at(*pos);
        ++*pos;
        if (c == QLatin1Char('}')) {
            if (name.isEmpty()) {
                *ret = QString(QLatin1Char('%'));
                return true;
            }
            return mx->resolveMacro(name, ret);
        }
        if (c == QLatin1Char('{') && previous == QLatin1Char('%')) {
            if (nesting >= maxReferenceNesting)
                return false;
            QString nested;
            if (!readReferenceBody(mx, str, pos, &nested, nesting + 1))
                return false;
            // Drops the percent sign, which was added to the name before the brace showed that it
            // opens a nested reference.
            name.chop(1);
            name += nested;
            // Left at the percent sign, it would make a brace right after the nested reference
            // look like another opening.
            previous = QLatin1Char('}');
            continue;
        }
        name += c;
        previous = c;
    }
    return false;
}

bool AbstractMacroExpander::expandNested(const QString &str, int *pos, QString *ret)
{
    return readReferenceBody(this, str, pos, ret, 0);
}

// Inserted text is skipped, not scanned again. With a giving "bcd", "x%{a}y" has its match at 1
// with length 4, becomes "xbcdy", and the search goes on at 4. References inside a value are thus
// expanded only if the value's function does so.
void expandMacrosInPlace(QString *str, AbstractMacroExpander *mx)
{
    QString replacement;
    int pos = 0;
    while (int length = mx->findMacro(*str, &pos, &replacement)) {
        str->replace(pos, length, replacement);
        pos += replacement.size();
    }
}

// Drops a leading letter and dot, then replaces each character that is no letter, digit or
// underscore: "C.Text Editor" gives "Text_Editor". "1.x" keeps its start and gives "1_x", and "C."
// is too short to be cut and gives "C_".
QString settingsKeyFromCategory(const QString &category)
{
    QString key = category;
    if (key.size() > 2 && key.at(1) == QLatin1Char('.')) {
        const QChar first = key.at(0);
        const ushort u = first.unicode();
        const bool isLetter = u < 128 ? ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z'))
                                      : first.isLetter();
        if (isLetter)
            key.remove(0, 2);
    }
    for (QChar &c : key) {
        const ushort u = c.unicode();
        const bool keep = u < 128 ? ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z')
                                     || (u >= '0' && u <= '9') || u == '_')
                                  : c.isLetterOrNumber();
        if (!keep)
            c = QLatin1Char('_');
    }
    return key;
}

MacroExpander::MacroExpander()
    : d(new Internal::MacroExpanderPrivate)
{}

MacroExpander::~MacroExpander()
{
    delete d;
}

// Does not ask the sub-providers or the global expander, unlike expand(). The found pointer may be
// null.
QString MacroExpander::value(const QByteArray &variable, bool *found) const
{
    bool dummy = false;
    return d->value(variable, found ? found : &dummy);
}

QString MacroExpander::expand(const QString &stringWithVariables) const
{
    if (d->depth == 0)
        d->aborted = false;
    // Inner calls return an empty string here; the flag carries the failure out to the outermost
    // call.
    if (d->depth > Internal::maxExpansionDepth) {
        d->aborted = true;
        return QString();
    }

    ++d->depth;
    QString result = stringWithVariables;
    {
        const Internal::ExpansionScope scope(d);
        expandMacrosInPlace(&result, d);
    }
    --d->depth;

    // Checked only after the depth is back at 0, so the message names the caller's string and not
    // one from an inner call.
    if (d->depth == 0 && d->aborted)
        return tr("Infinite recursion error") + QLatin1String(": ") + stringWithVariables;
    return result;
}

QByteArray MacroExpander::expand(const QByteArray &stringWithVariables) const
{
    return expand(QString::fromLatin1(stringWithVariables)).toLatin1();
}

QString MacroExpander::expandProcessArgs(const QString &argsWithVariables) const
{
    // Held for the whole argument string, so that expansions started by value functions on this
    // expander share one look-up budget.
    const Internal::ExpansionScope scope(d);
    return OrbProcess::expandArgumentMacros(argsWithVariables, d, HostOsInfo::hostOs());
}

// Registering a name again replaces its function and description. A hidden variable resolves like
// the others and has a description; just visibleVariables() leaves it out.
void MacroExpander::registerVariable(const QByteArray &variable, const QString &description,
                                     const StringFunction &value, bool visibleInChooser)
{
    if (!visibleInChooser)
        d->invisibleVariables.insert(variable);
    d->descriptions.insert(variable, description);
    d->variables.insert(variable, value);
}

void MacroExpander::registerNumberVariable(const QByteArray &variable,
                                           const QString &description, const IntFunction &value)
{
    d->descriptions.insert(variable, description);
    d->variables.insert(variable, [value] {
        // Without a function the variable reads as 0, not as empty.
        return value ? QString::number(value()) : QString(QLatin1Char('0'));
    });
}

// The key always ends in a colon: "Env" and "Env:" both register "Env:", described as
// "Env:<value>".
void MacroExpander::registerPrefix(const QByteArray &prefix, const QString &description,
                                   const PrefixFunction &value)
{
    QByteArray key = prefix;
    if (!key.endsWith(':'))
        key.append(':');
    d->descriptions.insert(key + "<value>", description);
    d->prefixes.insert(key, value);
}

void MacroExpander::registerFileVariables(const QByteArray &prefix, const QString &heading,
                                          const FileFunction &base, bool visibleInChooser)
{
    using PathPart = QString (*)(const QString &);
    struct FileVariable
    {
        const char *suffix;
        const char *description;
        PathPart part;
    };
    // For "/src/a.tar.gz" the path is "/src" and the base name "a", as QFileInfo::baseName() stops
    // at the first dot. The descriptions are only marked for translation here and translated when
    // registered.
    static const FileVariable fileVariables[] = {
        {":FilePath", QT_TRANSLATE_NOOP("Utils::MacroExpander",
                                        "%1: Full path including file name."),
         [](const QString &p) { return QFileInfo(p).filePath(); }},
        {":Path", QT_TRANSLATE_NOOP("Utils::MacroExpander",
                                    "%1: Full path excluding file name."),
         [](const QString &p) { return QFileInfo(p).path(); }},
        {":NativeFilePath", QT_TRANSLATE_NOOP("Utils::MacroExpander",
                                              "%1: Full path including file name, with native "
                                              "path separator (backslash on Windows)."),
         [](const QString &p) { return QDir::toNativeSeparators(QFileInfo(p).filePath()); }},
        {":NativePath", QT_TRANSLATE_NOOP("Utils::MacroExpander",
                                          "%1: Full path excluding file name, with native "
                                          "path separator (backslash on Windows)."),
         [](const QString &p) { return QDir::toNativeSeparators(QFileInfo(p).path()); }},
        {":FileName", QT_TRANSLATE_NOOP("Utils::MacroExpander", "%1: File name without path."),
         [](const QString &p) { return FileName::fromString(p).fileName(); }},
        {":FileBaseName", QT_TRANSLATE_NOOP("Utils::MacroExpander",
                                            "%1: File base name without path and suffix."),
         [](const QString &p) { return QFileInfo(p).baseName(); }},
    };

    // Every value is computed from the base path at the moment of expansion.
    for (const FileVariable &variable : fileVariables) {
        const PathPart part = variable.part;
        registerVariable(prefix + variable.suffix, tr(variable.description).arg(heading),
                         [base, part] {
                             // Both captures are copies, since this runs long after the
                             // registration has returned. An empty path gives an empty value for
                             // each suffix; QFileInfo would turn it into "." for the directory.
                             const QString path = base ? base() : QString();
                             return path.isEmpty() ? QString() : part(path);
                         },
                         visibleInChooser);
    }
}

void MacroExpander::registerSubProvider(const MacroExpanderProvider &provider)
{
    d->subProviders.append(provider);
}

MacroExpander::MacroExpanderProviders MacroExpander::subProviders() const
{
    return d->subProviders;
}

// Lists the described names, so prefixes appear in their "<value>" form.
QList<QByteArray> MacroExpander::visibleVariables() const
{
    QList<QByteArray> result;
    for (auto it = d->descriptions.constBegin(); it != d->descriptions.constEnd(); ++it) {
        if (!d->invisibleVariables.contains(it.key()))
            result.append(it.key());
    }
    return result;
}

QString MacroExpander::variableDescription(const QByteArray &variable) const
{
    return d->descriptions.value(variable);
}

// Accepts the name with or without the colon, matching how registerPrefix() stores it.
bool MacroExpander::isPrefix(const QByteArray &variable) const
{
    QByteArray key = variable;
    if (!key.endsWith(':'))
        key.append(':');
    return d->prefixes.contains(key);
}

QString MacroExpander::displayName() const
{
    return d->displayName;
}

void MacroExpander::setDisplayName(const QString &displayName)
{
    d->displayName = displayName;
}

bool MacroExpander::isAccumulating() const
{
    return d->accumulating;
}

void MacroExpander::setAccumulating(bool on)
{
    d->accumulating = on;
}

namespace {

class GlobalMacroExpander : public MacroExpander
{
public:
    GlobalMacroExpander()
    {
        setDisplayName(tr("Global variables"));
        // Read live: the process may change its environment after start-up.
        registerPrefix("Env", tr("Access environment variables."), [](const QString &name) {
            // A variable that is not set gives an empty value but counts as found, so its
            // reference vanishes from the text.
            return QString::fromLocal8Bit(qgetenv(name.toLocal8Bit().constData()));
        });
    }
};

} // namespace

MacroExpander *globalMacroExpander()
{
    // Built on the first call. Its constructor must not look up names, because an unknown one
    // would call this function again during the initialisation.
    static GlobalMacroExpander theGlobalExpander;
    return &theGlobalExpander;
}

} // namespace Utils
