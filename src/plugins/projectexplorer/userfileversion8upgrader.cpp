/*
 * Converts the values under selected keys of a settings map in four passes, each pairing a table
 * of key patterns with a handler. A table is read into a tree whose levels follow the nesting of
 * the maps; applyKeyPatternTree() walks settings and tree together and calls the handler on the
 * values it reaches, while keys and other values stay as they are. Argument lists become single
 * strings first, and the variable passes then read that result. The handlers keep no state between
 * calls that affects their results.
 */
#include "userfileupgraders_p.h"

#include "formerids.h"

#include <utils/hostosinfo.h>
#include <utils/orbprocess.h>

#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <memory>

namespace ProjectExplorer {
namespace Internal {

using namespace UserFileUpgrade;

namespace {

// --- Version 8: argument strings and percent variables

class KeyPatternNode
{
public:
    // Compared with the whole key; the value found under such a key goes to the handler.
    QSet<QString> keys;
    // Key prefix to next level. The pointers are shared because the prefixes of one "a.|b." entry
    // lead to the same node.
    QMap<QString, std::shared_ptr<KeyPatternNode>> children;
};

// Reads one level up to its null entry; "a.|b." opens a child level that
// both prefixes lead to.
std::shared_ptr<KeyPatternNode> buildKeyPatternLevel(const char *const **entries)
{
    auto node = std::make_shared<KeyPatternNode>();
    // The cursor is passed by address, so a nested call moves it past its own null entry and this
    // loop goes on with the entry after that. A final dot marks an entry as a prefix; without it
    // the entry is an exact key.
    while (const char *entry = *(*entries)++) {
        const QString pattern = QLatin1String(entry);
        if (pattern.endsWith(QLatin1Char('.'))) {
            // The entries of the child level follow directly in the table, so they must be read
            // before this loop takes its next entry.
            const std::shared_ptr<KeyPatternNode> child = buildKeyPatternLevel(entries);
            for (const QString &prefix : pattern.split(QLatin1Char('|')))
                node->children.insert(prefix, child);
        } else {
            node->keys.insert(pattern);
        }
    }
    return node;
}

// The parameter is a local copy, so the cursor moves while the table stays put. A table needs a
// null entry for each level it opens and one more for the root, or reading would run past its end.
std::shared_ptr<KeyPatternNode> buildKeyPatternTree(const char *const *entries)
{
    return buildKeyPatternLevel(&entries);
}

using ValueHandler = QVariant (*)(const QVariant &);

// Goes down just where both a map and a matching prefix are found and copies the rest whole. The
// recursion is therefore no deeper than the pattern tree, however deeply the settings are nested.
QVariantMap applyKeyPatternTree(const KeyPatternNode &node, const QVariantMap &map,
                                ValueHandler handler)
{
    QVariantMap result;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const QString &key = it.key();
        // Exact keys are tested first, and the handler gets the value whatever its type. A map
        // under such a key is not entered.
        if (node.keys.contains(key)) {
            result.insert(key, handler(it.value()));
            continue;
        }
        const KeyPatternNode *child = nullptr;
        if (it.value().type() == QVariant::Map) {
            // Takes the first matching prefix in key order; if one prefix began another, the
            // shorter would win. A value that is not a map has no level below it and is copied.
            for (auto c = node.children.cbegin(); c != node.children.cend(); ++c) {
                if (key.startsWith(c.key())) {
                    child = c.value().get();
                    break;
                }
            }
        }
        if (child)
            result.insert(key, applyKeyPatternTree(*child, it.value().toMap(), handler));
        else
            result.insert(key, it.value());
    }
    return result;
}

// A list of strings can be held in either type, and toList() reads both.
bool isList(const QVariant &value)
{
    return value.type() == QVariant::List || value.type() == QVariant::StringList;
}

// Passes the arguments one by one to addArg() with the Windows type, whatever the host is. A value
// that is not a list gives an empty string.
QVariant argumentListToString(const QVariant &value)
{
    QString args;
    if (isList(value)) {
        for (const QVariant &arg : value.toList())
            Utils::OrbProcess::addArg(&args, arg.toString(), Utils::OsTypeWindows);
    }
    return args;
}

// Unlike argumentListToString(), adds no quoting: the elements "a b" and "c" become "a b c", and
// the boundary between them is lost. Empty elements are left out, as they would just add spaces. A
// value that is not a list gives an empty string.
QVariant argumentListToPlainString(const QVariant &value)
{
    QStringList args;
    if (isList(value)) {
        for (const QVariant &arg : value.toList()) {
            const QString s = arg.toString();
            if (!s.isEmpty())
                args.append(s);
        }
    }
    return args.join(QLatin1Char(' '));
}

// Decides where an unbraced name ends: ASCII letters, digits and the underscore belong to it, and
// so do letters and digits beyond ASCII. A slash, dot, colon or hyphen ends it.
bool isVariableNameChar(QChar c)
{
    const ushort u = c.unicode();
    if (u > 127)
        return c.isLetterOrNumber();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
}

// Rewrites dollar references to percent form: "$HOME/x" and "${HOME}/x" both become "%HOME%/x".
// The source and build directories get the braced names sourceDir and buildDir instead.
QVariant updateVariableSyntax(const QVariant &value)
{
    QString s = value.toString();
    // The word boundary keeps a longer name such as $SOURCEDIRS from matching; the scan below then
    // treats that as an ordinary variable.
    static const QRegularExpression sourceDir(
        QLatin1String("%SOURCEDIR%|\\$(SOURCEDIR\\b|\\{SOURCEDIR\\})"));
    static const QRegularExpression buildDir(
        QLatin1String("%BUILDDIR%|\\$(BUILDDIR\\b|\\{BUILDDIR\\})"));
    // These two replacements must come before the scan, which would otherwise turn $SOURCEDIR into
    // %SOURCEDIR%. Their results contain no dollar, so the scan copies them as they are.
    s.replace(sourceDir, QLatin1String("%{sourceDir}"));
    s.replace(buildDir, QLatin1String("%{buildDir}"));

    // Written to a new text as the scan goes: replacing in place would move
    // the rest of the text for every variable.
    enum State { Normal, Dollar, Name, Braced };
    State state = Normal;
    // Where the current reference starts, so that one that turns out not to be a variable can be
    // copied from its dollar on.
    int dollar = 0;
    int nameStart = 0;
    QString result;
    // The strongest growth is a one-letter name, "$A" to "%A%", 2 characters to 3, so half as much
    // again is enough for the scan's output.
    result.reserve(s.size() + s.size() / 2);
    // The name runs from nameStart up to but not including end, which leaves out the braces or the
    // character that ended it.
    const auto appendPercentVariable = [&](int end) {
        result += QLatin1Char('%');
        result += s.midRef(nameStart, end - nameStart);
        result += QLatin1Char('%');
    };
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        switch (state) {
        case Normal:
            if (c == QLatin1Char('$')) {
                state = Dollar;
                dollar = i;
            } else {
                result += c;
            }
            break;
        case Dollar:
            if (c == QLatin1Char('{')) {
                state = Braced;
                nameStart = i + 1;
            } else if (isVariableNameChar(c)) {
                state = Name;
                nameStart = i;
            } else {
                // Copies the dollar together with c and returns to plain text. In "$$HOME" the
                // second dollar is used up here and opens nothing, so the text stays "$$HOME".
                result += s.midRef(dollar, i + 1 - dollar);
                state = Normal;
            }
            break;
        case Braced:
            // Between braces, characters other than the closing one are accepted, so "${a:b}"
            // gives "%a:b%".
            if (c == QLatin1Char('}')) {
                appendPercentVariable(i);
                state = Normal;
            }
            break;
        case Name:
            // In "$A$B" the second dollar ends the name A and is then read once more as the start
            // of B, which gives "%A%%B%".
            if (!isVariableNameChar(c)) {
                appendPercentVariable(i);
                state = Normal;
                // Look at c again: it may start the next variable.
                --i;
            }
            break;
        }
    }
    // The end of the text also ends an unbraced name. A lone dollar or an unclosed brace is no
    // reference: "x${HOM" comes out unchanged.
    if (state == Name)
        appendPercentVariable(s.size());
    else if (state != Normal)
        result += s.midRef(dollar);
    return result;
}

bool isDocumentVariable(const QString &name)
{
    // Filled on the first call and shared by later ones. Names are compared whole and with case,
    // prefix included, as in "CURRENT_DOCUMENT:fileName".
    static const QSet<QString> names = [] {
        QSet<QString> result;
        for (const char *suffix : {"absoluteFilePath", "absolutePath", "baseName", "canonicalPath",
                                   "canonicalFilePath", "completeBaseName", "completeSuffix",
                                   "fileName", "filePath", "path", "suffix"}) {
            result.insert(QLatin1String("CURRENT_DOCUMENT:") + QLatin1String(suffix));
        }
        return result;
    }();
    return names.contains(name);
}

// For a known document variable just the dollar changes: "${CURRENT_DOCUMENT:path}" becomes
// "%{CURRENT_DOCUMENT:path}". Other names keep their dollar, and an unclosed brace ends the
// search.
QVariant updateDocumentVariableSyntax(const QVariant &value)
{
    QString s = value.toString();
    int pos = 0;
    for (;;) {
        const int open = s.indexOf(QLatin1String("${"), pos);
        if (open < 0)
            break;
        const int close = s.indexOf(QLatin1Char('}'), open + 2);
        if (close < 0)
            break;
        // The 2 skips the opening "${", and the length leaves out the closing brace. One character
        // replaces another, so the positions found stay valid for the next round.
        if (isDocumentVariable(s.mid(open + 2, close - open - 2)))
            s[open] = QLatin1Char('%');
        pos = close + 1;
    }
    return s;
}

// Applies the handler to a single value or to the elements of a list and keeps the kind of
// container. List elements come back as strings, whatever type they had.
QVariant inEachElement(const QVariant &value, ValueHandler handler)
{
    if (value.type() == QVariant::StringList) {
        QStringList result;
        for (const QString &s : value.toStringList())
            result.append(handler(s).toString());
        return result;
    }
    if (value.type() == QVariant::List) {
        QVariantList result;
        for (const QVariant &element : value.toList())
            result.append(handler(element).toString());
        return result;
    }
    return handler(value);
}

QVariant updateVariablesInValue(const QVariant &value)
{
    return inEachElement(value, updateVariableSyntax);
}

QVariant updateDocumentVariablesInValue(const QVariant &value)
{
    return inEachElement(value, updateDocumentVariableSyntax);
}

// One entry with both prefixes lets build and deploy configurations share the levels written below
// it, closed by a single null entry.
#define CONFIGURATION_LEVELS \
    "ProjectExplorer.Target.BuildConfiguration.|ProjectExplorer.Target.DeployConfiguration."

// The indentation of the tables follows the nesting: each prefix is followed by its own entries
// and a null entry that closes the level. A new key must go inside the level of the map that holds
// it.
const char *const argumentsTable[] = {
    TARGET_PREFIX,
        CONFIGURATION_LEVELS,
            BC_STEP_LIST,
                STEP_LIST_STEP,
                    "GenericProjectManager.GenericMakeStep.MakeArguments",
                    FormerIds::QMAKE_QMAKE_STEP_ARGUMENTS,
                    FormerIds::QMAKE_MAKE_STEP_ARGUMENTS,
                    FormerIds::CMAKE_MAKE_STEP_ADDITIONAL_ARGUMENTS,
                    nullptr,
                nullptr,
            nullptr,
        TARGET_RUN_CONFIGURATION,
            "ProjectExplorer.CustomExecutableRunConfiguration.Arguments",
            FormerIds::QMAKE_RUN_CONFIGURATION_ARGUMENTS,
            FormerIds::CMAKE_RUN_CONFIGURATION_ARGUMENTS,
            nullptr,
        nullptr,
    nullptr
};

// Keys whose lists are joined with plain spaces instead of going through addArg().
const char *const plainArgumentsTable[] = {
    TARGET_PREFIX,
        CONFIGURATION_LEVELS,
            BC_STEP_LIST,
                STEP_LIST_STEP,
                    "ProjectExplorer.ProcessStep.Arguments",
                    nullptr,
                nullptr,
            nullptr,
        TARGET_RUN_CONFIGURATION,
            FormerIds::MOBILE_RUN_CONFIGURATION_ARGUMENTS,
            FormerIds::MOBILE_B_DEVICE_RUN_CONFIGURATION_ARGUMENTS,
            FormerIds::QML_RUN_CONFIGURATION_VIEWER_ARGUMENTS,
            nullptr,
        nullptr,
    nullptr
};

// Some keys here are also in one of the two argument tables; by the time this table is applied,
// their values are strings.
const char *const variablesTable[] = {
    TARGET_PREFIX,
        CONFIGURATION_LEVELS,
            BC_STEP_LIST,
                STEP_LIST_STEP,
                    "ProjectExplorer.ProcessStep.WorkingDirectory",
                    "ProjectExplorer.ProcessStep.Command",
                    "ProjectExplorer.ProcessStep.Arguments",
                    "GenericProjectManager.GenericMakeStep.MakeCommand",
                    "GenericProjectManager.GenericMakeStep.MakeArguments",
                    "GenericProjectManager.GenericMakeStep.BuildTargets",
                    FormerIds::QMAKE_QMAKE_STEP_ARGUMENTS,
                    FormerIds::QMAKE_MAKE_STEP_COMMAND,
                    FormerIds::QMAKE_MAKE_STEP_ARGUMENTS,
                    FormerIds::CMAKE_MAKE_STEP_ADDITIONAL_ARGUMENTS,
                    FormerIds::CMAKE_MAKE_STEP_BUILD_TARGETS,
                    nullptr,
                nullptr,
            FormerIds::QMAKE_BUILD_CONFIGURATION_BUILD_DIRECTORY,
            nullptr,
        TARGET_RUN_CONFIGURATION,
            "ProjectExplorer.CustomExecutableRunConfiguration.WorkingDirectory",
            "ProjectExplorer.CustomExecutableRunConfiguration.Executable",
            "ProjectExplorer.CustomExecutableRunConfiguration.Arguments",
            FormerIds::QMAKE_RUN_CONFIGURATION_USER_WORKING_DIRECTORY,
            FormerIds::QMAKE_RUN_CONFIGURATION_ARGUMENTS,
            FormerIds::MOBILE_RUN_CONFIGURATION_ARGUMENTS,
            FormerIds::MOBILE_B_DEVICE_RUN_CONFIGURATION_ARGUMENTS,
            FormerIds::CMAKE_RUN_CONFIGURATION_USER_WORKING_DIRECTORY,
            FormerIds::CMAKE_RUN_CONFIGURATION_ARGUMENTS,
            nullptr,
        nullptr,
    nullptr
};

// There is no run configuration level, so run configurations pass through this table unchanged.
const char *const documentVariablesTable[] = {
    TARGET_PREFIX,
        CONFIGURATION_LEVELS,
            BC_STEP_LIST,
                STEP_LIST_STEP,
                    "GenericProjectManager.GenericMakeStep.MakeCommand",
                    "GenericProjectManager.GenericMakeStep.MakeArguments",
                    "GenericProjectManager.GenericMakeStep.BuildTargets",
                    nullptr,
                nullptr,
            nullptr,
        nullptr,
    nullptr
};

#undef CONFIGURATION_LEVELS

class UserFileVersion8Upgrader : public VersionUpgrader
{
public:
    int version() const override { return 8; }
    QString versionName() const override { return QLatin1String("2.2pre5"); }
    QVariantMap upgrade(const QVariantMap &map) override
    {
        QVariantMap result = map;
        // The order matters: each pass works on the output of the one before. If the variables
        // came first, their handler would see the argument lists element by element, before
        // quoting and joining.
        const std::pair<const char *const *, ValueHandler> passes[] = {
            {argumentsTable, argumentListToString},
            {plainArgumentsTable, argumentListToPlainString},
            {variablesTable, updateVariablesInValue},
            {documentVariablesTable, updateDocumentVariablesInValue}};
        // The temporary pointer returned by buildKeyPatternTree() lives to the end of the full
        // expression, so the tree outlasts the walk that refers to it.
        for (const auto &pass : passes)
            result = applyKeyPatternTree(*buildKeyPatternTree(pass.first), result, pass.second);
        return result;
    }
};

} // namespace

// The class is local to this file, so callers get it through the base type and own the new object.
std::unique_ptr<VersionUpgrader> createUserFileVersion8Upgrader()
{
    return std::make_unique<UserFileVersion8Upgrader>();
}

} // namespace Internal
} // namespace ProjectExplorer
