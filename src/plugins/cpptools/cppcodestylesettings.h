#pragma once

#include <QMetaType>
#include <QVariantMap>

namespace CPlusPlus { class Overview; }

namespace CppTools {

// How C++ code is laid out: indentation, alignment and where '*' and '&' bind.
class CppCodeStyleSettings
{
public:
    CppCodeStyleSettings() = default;

    void toMap(const QString &prefix, QVariantMap *map) const;
    void fromMap(const QString &prefix, const QVariantMap &map);

    bool equals(const CppCodeStyleSettings &rhs) const;
    bool operator==(const CppCodeStyleSettings &s) const { return equals(s); }
    bool operator!=(const CppCodeStyleSettings &s) const { return !equals(s); }

    // Pretty-printer options whose star binding follows the code style in force.
    static CPlusPlus::Overview overviewForGlobalCodeStyle();
    static CPlusPlus::Overview overviewForProjectCodeStyle();

    bool indentBlockBraces = false;
    bool indentBlockBody = true;
    bool indentClassBraces = false;
    bool indentEnumBraces = false;
    bool indentNamespaceBraces = false;
    bool indentNamespaceBody = false;
    bool indentAccessSpecifiers = false;
    bool indentDeclarationsRelativeToAccessSpecifiers = true;
    bool indentFunctionBody = true;
    bool indentFunctionBraces = false;
    bool indentSwitchLabels = false;
    bool indentStatementsRelativeToSwitchLabels = true;
    bool indentBlocksRelativeToSwitchLabels = false;
    bool indentControlFlowRelativeToSwitchLabels = true;
    bool bindStarToIdentifier = true;
    bool bindStarToTypeName = false;
    bool bindStarToLeftSpecifier = false;
    bool bindStarToRightSpecifier = false;
    bool extraPaddingForConditionsIfConfusingAlign = true;
    bool alignAssignments = false;
};

// The star-binding flags of the pretty printer for these settings.
int starBindingForCodeStyle(const CppCodeStyleSettings &settings);

} // namespace CppTools

Q_DECLARE_METATYPE(CppTools::CppCodeStyleSettings)
