#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QRegExp>
#include <QString>

namespace Utils { class SavedAction; }

namespace Debugger::Internal {

// The user's source path mappings: a source path prefix, or a regular
// expression for sources beginning with "(", to the path the files are found at.
struct SourcePathMappingOptions
{
    using SourcePathMap = QMap<QString, QString>;
    using SourcePathRegExpMap = QList<QPair<QRegExp, QString>>;

    // Both on the user settings, as the array "SourcePathMappings".
    void readFromSettings();
    void writeToSettings() const;

    bool operator==(const SourcePathMappingOptions &other) const;
    bool operator!=(const SourcePathMappingOptions &other) const { return !(*this == other); }

    SourcePathMap plainMappings;
    SourcePathRegExpMap patternMappings;
};

// Every user option of the debugger, one saved action per code. The codes are
// fixed: every user of a setting names it by its number.
class DebuggerSettings : public QObject
{
    Q_OBJECT

public:
    DebuggerSettings();
    ~DebuggerSettings() override;

    void insertItem(int code, Utils::SavedAction *item);
    Utils::SavedAction *item(int code) const;

    // One line per stored item, "  ***" marking those away from their default.
    QString dump() const;

    void readSettings();
    void writeSettings() const;

private:
    QHash<int, Utils::SavedAction *> m_items;
};

enum DebuggerSettingCode
{
    ConfigureDebugger = 0,
    UseAlternatingRowColours = 1,
    FontSizeFollowsEditor = 2,
    UseMessageBoxForSignals = 3,
    AutoQuit = 4,
    // 5 has no item.
    LogTimeStamps = 6,
    VerboseLog = 7,
    OperateByInstruction = 8,
    CloseBuffersOnExit = 9,
    CloseMemoryBuffersOnExit = 10,
    SwitchModeOnExit = 11,
    BreakpointsFullPath = 12,
    RaiseOnInterrupt = 13,
    StationaryEditorWhileStepping = 14,
    UseDebuggingHelper = 15,
    UseCodeModel = 16,
    ShowThreadNames = 17,
    UseToolTips = 18,
    UseToolTipsInLocalsView = 19,
    UseToolTipsInBreakpointsView = 20,
    UseToolTipsInStackView = 21,
    UseAddressInBreakpointsView = 22,
    UseAddressInStackView = 23,
    PostMortemDebugging = 24, // no item
    AlwaysAdjustColumnWidths = 25,
    ExtraDumperFile = 26,
    GdbCustomDumperCommands = 27,
    CdbAdditionalArguments = 28,
    CdbSymbolPaths = 29,
    CdbSourcePaths = 30,
    CdbBreakEvent = 31,
    CdbBreakOnCrtDbgReport = 32,
    CdbConsole = 33,
    CdbBreakpointCorrection = 34,
    CdbIgnoreFirstChanceAccessViolation = 35,
    LoadGdbInit = 36,
    LoadGdbDumpers = 37,
    AttemptQuickStart = 38,
    GdbStartupCommands = 39,
    GdbPostAttachCommands = 40,
    WatchdogTimeout = 41,
    AutoEnrichParameters = 42,
    UseDynamicType = 43,
    TargetAsync = 44,
    WarnOnReleaseBuilds = 45,
    MultiInferior = 46,
    IntelFlavor = 47,
    IdentifyDebugInfoPackages = 48,
    MaximalStackDepth = 49,
    ReloadFullStack = 50,
    CreateFullBacktrace = 51,
    ShowStandardNamespace = 52,
    ShowQtNamespace = 53,
    SortStructMembers = 54,
    AutoDerefPointers = 55,
    MaximalStringLength = 56,
    DisplayStringLimit = 57,
    SkipKnownFrames = 58,
    EnableReverseDebugging = 59,
    SynchronizeBreakpoints = 60,
    AllPluginBreakpoints = 61,
    SelectedPluginBreakpoints = 62,
    AdjustBreakpointLocations = 63,
    NoPluginBreakpoints = 64,
    SelectedPluginBreakpointsPattern = 65,
    BreakOnThrow = 66,
    BreakOnCatch = 67,
    BreakOnWarning = 68,
    BreakOnFatal = 69,
    BreakOnAbort = 70,
    ShowQmlObjectTree = 71,
    ShowAppOnTop = 72
};

// The one settings object the accessors below reach. Whoever owns it sets it
// here; it unsets itself when destroyed.
void setDebuggerSettings(DebuggerSettings *settings);

// The item for code, or null with a soft assertion.
Utils::SavedAction *settingAction(int code);
bool boolSetting(int code);

} // namespace Debugger::Internal
