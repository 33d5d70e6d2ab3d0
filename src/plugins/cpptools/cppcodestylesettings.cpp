/*
 * Converts the C++ layout switches to and from a string-keyed map, compares two sets of them, and
 * turns the star-binding ones into pretty-printer options. Saving, loading and comparing all loop
 * over one table of members and keys, so they agree on which switches exist. Printer options come
 * from the current project's style if there is one, else from the global style, and end at a
 * default Overview when that is missing too.
 */
#include "cppcodestylesettings.h"

#include "cppcodestylepreferences.h"
#include "cpptoolssettings.h"

#include <cplusplus/overview.h>
#include <projectexplorer/editorconfiguration.h>
#include <projectexplorer/project.h>
#include <projectexplorer/projecttree.h>
#include <utils/orbassert.h>

namespace CppTools {

namespace {

// Member and key in the order the map is written.
struct CodeStyleKey
{
    bool CppCodeStyleSettings::*member;
    const char *key;
};

// A bool added to the class needs a row here as well: without one it is neither saved nor loaded,
// and equals() overlooks it, so changing that switch alone counts as no change. Renaming a key
// makes values stored under the old one go unread.
const CodeStyleKey codeStyleKeys[] = {
    {&CppCodeStyleSettings::indentBlockBraces, "IndentBlockBraces"},
    {&CppCodeStyleSettings::indentBlockBody, "IndentBlockBody"},
    {&CppCodeStyleSettings::indentClassBraces, "IndentClassBraces"},
    {&CppCodeStyleSettings::indentEnumBraces, "IndentEnumBraces"},
    {&CppCodeStyleSettings::indentNamespaceBraces, "IndentNamespaceBraces"},
    {&CppCodeStyleSettings::indentNamespaceBody, "IndentNamespaceBody"},
    {&CppCodeStyleSettings::indentAccessSpecifiers, "IndentAccessSpecifiers"},
    {&CppCodeStyleSettings::indentDeclarationsRelativeToAccessSpecifiers,
     "IndentDeclarationsRelativeToAccessSpecifiers"},
    {&CppCodeStyleSettings::indentFunctionBody, "IndentFunctionBody"},
    {&CppCodeStyleSettings::indentFunctionBraces, "IndentFunctionBraces"},
    {&CppCodeStyleSettings::indentSwitchLabels, "IndentSwitchLabels"},
    {&CppCodeStyleSettings::indentStatementsRelativeToSwitchLabels,
     "IndentStatementsRelativeToSwitchLabels"},
    {&CppCodeStyleSettings::indentBlocksRelativeToSwitchLabels,
     "IndentBlocksRelativeToSwitchLabels"},
    {&CppCodeStyleSettings::indentControlFlowRelativeToSwitchLabels,
     "IndentControlFlowRelativeToSwitchLabels"},
    {&CppCodeStyleSettings::bindStarToIdentifier, "BindStarToIdentifier"},
    {&CppCodeStyleSettings::bindStarToTypeName, "BindStarToTypeName"},
    {&CppCodeStyleSettings::bindStarToLeftSpecifier, "BindStarToLeftSpecifier"},
    {&CppCodeStyleSettings::bindStarToRightSpecifier, "BindStarToRightSpecifier"},
    {&CppCodeStyleSettings::extraPaddingForConditionsIfConfusingAlign,
     "ExtraPaddingForConditionsIfConfusingAlign"},
    {&CppCodeStyleSettings::alignAssignments, "AlignAssignments"},
};

} // anonymous namespace

// Adds to the map without clearing it: an entry with the same prefixed key is overwritten, others
// stay. With the prefix "X", alignAssignments is stored under "XAlignAssignments". The map must
// not be null.
void CppCodeStyleSettings::toMap(const QString &prefix, QVariantMap *map) const
{
    for (const CodeStyleKey &k : codeStyleKeys)
        map->insert(prefix + QLatin1String(k.key), this->*k.member);
}

void CppCodeStyleSettings::fromMap(const QString &prefix, const QVariantMap &map)
{
    // The present value doubles as the default, so a missing key leaves its switch alone: on a
    // fresh object indentBlockBody stays true if the map lacks it.
    for (const CodeStyleKey &k : codeStyleKeys)
        this->*k.member = map.value(prefix + QLatin1String(k.key), this->*k.member).toBool();
}

bool CppCodeStyleSettings::equals(const CppCodeStyleSettings &rhs) const
{
    for (const CodeStyleKey &k : codeStyleKeys) {
        if (this->*k.member != rhs.*k.member)
            return false;
    }
    return true;
}

// The four switches are tested independently, so their flags can combine. Default settings give
// StarBindsToIdentifier alone, and with all four off the result is 0.
int starBindingForCodeStyle(const CppCodeStyleSettings &settings)
{
    int flags = 0;
    if (settings.bindStarToIdentifier)
        flags |= CPlusPlus::Overview::StarBindsToIdentifier;
    if (settings.bindStarToTypeName)
        flags |= CPlusPlus::Overview::StarBindsToTypeName;
    if (settings.bindStarToLeftSpecifier)
        flags |= CPlusPlus::Overview::StarBindsToLeftSpecifier;
    if (settings.bindStarToRightSpecifier)
        flags |= CPlusPlus::Overview::StarBindsToRightSpecifier;
    return flags;
}

static CPlusPlus::Overview overviewForCodeStyle(const CppCodeStyleSettings &settings)
{
    CPlusPlus::Overview overview;
    overview.starBinding = starBindingForCodeStyle(settings);
    return overview;
}

CPlusPlus::Overview CppCodeStyleSettings::overviewForGlobalCodeStyle()
{
    CppToolsSettings *tools = CppToolsSettings::instance();
    // A missing settings instance and a missing style both end up as null here, so one check
    // covers both.
    CppCodeStylePreferences *cppCodeStylePreferences = tools ? tools->cppCodeStyle() : nullptr;
    ORB_ASSERT(cppCodeStylePreferences, return CPlusPlus::Overview());
    return overviewForCodeStyle(cppCodeStylePreferences->currentCodeStyleSettings());
}

// Having no current project is an ordinary case and is not asserted. Every fallback goes to the
// global lookup, which never calls back here, so the chain ends.
CPlusPlus::Overview CppCodeStyleSettings::overviewForProjectCodeStyle()
{
    ProjectExplorer::Project *project = ProjectExplorer::ProjectTree::currentProject();
    if (!project)
        return overviewForGlobalCodeStyle();

    ProjectExplorer::EditorConfiguration *editorConfiguration = project->editorConfiguration();
    ORB_ASSERT(editorConfiguration, return overviewForGlobalCodeStyle());

    TextEditor::ICodeStylePreferences *codeStylePreferences
            = editorConfiguration->codeStyle(Core::Id("Cpp"));
    ORB_ASSERT(codeStylePreferences, return overviewForGlobalCodeStyle());

    // The configuration returns the general base type; the cast gives null for a style of another
    // class, which then falls back as well.
    auto cppCodeStylePreferences = qobject_cast<CppCodeStylePreferences *>(codeStylePreferences);
    ORB_ASSERT(cppCodeStylePreferences, return overviewForGlobalCodeStyle());

    return overviewForCodeStyle(cppCodeStylePreferences->currentCodeStyleSettings());
}

} // namespace CppTools
