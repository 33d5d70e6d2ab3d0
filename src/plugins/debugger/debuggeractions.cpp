/*
 * Builds the debugger's options from a table and keeps them in step with the application's
 * settings store. The DebuggerSettings constructor turns each row into a SavedAction filed under
 * its code, and reading or writing the settings passes the store to each of those actions. The
 * free functions reach one registered DebuggerSettings object through a file-level pointer, so
 * setDebuggerSettings() has to run before an option can be looked up. Source path mappings are
 * kept apart from that table, as an array of Source and Target pairs in the same store.
 */
#include "debuggeractions.h"

#include <core/icore.h>
#include <utils/imagecache.h>
#include <utils/orbassert.h>
#include <utils/savedaction.h>

#include <QDebug>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QSettings>
#include <QStringList>

using Utils::SavedAction;

namespace Debugger::Internal {

namespace {

const char debugModeGroup[] = "DebugMode";
const char cdbGroup[] = "CDB2";
const char qmlInspectorGroup[] = "QML.Inspector";
const char sourcePathMappingsKey[] = "SourcePathMappings";

// Not owned here. It is null until setDebuggerSettings() is called and null again once the
// registered object is destroyed, so the accessors check it.
DebuggerSettings *theDebuggerSettings = nullptr;

// The misuse reports name this file and line the way the debugger's users
// have always seen them.
void reportMisuse(const char *condition, int line)
{
    Utils::writeAssertLocation(condition, "debugger/debuggeractions", line);
}

// Rows are initialised by position, so a member added in the middle would shift the values of each
// row. The group stands last because it has a default: only rows stored outside DebugMode name
// one.
struct ItemRow
{
    int code;
    const char *key;        // null: never stored
    // An empty string is still a valid QVariant, so a stored text option uses QString() here; {}
    // would make insertItem() report a missing default.
    QVariant defaultValue;  // invalid: none
    bool checkable;
    const char *text;       // null: none
    const char *group = debugModeGroup;
};

// One step, drawn as an arrow onto the middle one of three instructions.
QPixmap drawnSingleInstructionPixmap(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // From here on coordinates are in a 16 by 16 grid whatever the size: at 32 pixels the scale is
    // 2, and the pen of 1.5 units comes out 3 pixels wide.
    painter.scale(size / 16.0, size / 16.0);
    const QColor color = QGuiApplication::palette().color(QPalette::WindowText);
    painter.setPen(QPen(color, 1.5, Qt::SolidLine, Qt::FlatCap));
    for (int y : {3, 8, 13})
        painter.drawLine(QLineF(9, y, 15, y));
    // The shaft stops at 6, under the head, whose tip is at 8. That leaves one unit free before
    // the instruction line that starts at 9.
    painter.drawLine(QLineF(1, 8, 6, 8));
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    const QPointF head[] = {QPointF(5, 5), QPointF(8, 8), QPointF(5, 11)};
    painter.drawPolygon(head, 3);
    return pixmap;
}

// Made when first painted; the drawn glyph stands in while the plugin ships
// no image of its own.
QIcon singleInstructionIcon()
{
    return Utils::ImageCache::deferredIcon([] {
        const QString fileName
                = QLatin1String(":/debugger/images/debugger_singleinstructionmode.png");
        if (QFile::exists(fileName))
            return Utils::ImageCache::icon(fileName);
        QIcon icon;
        // Two sizes let QIcon pick the larger one on high-density screens instead of stretching
        // the small one.
        icon.addPixmap(drawnSingleInstructionPixmap(16));
        icon.addPixmap(drawnSingleInstructionPixmap(32));
        return icon;
    });
}

} // namespace

// Creates and files the items first, then adds the dialog texts, tool tips and icon by looking the
// items up again. That order matters, as the later steps use what the lookup returns without a
// check for null.
DebuggerSettings::DebuggerSettings()
{
    // The key, not the code's name, decides where a value is stored, and the two can differ:
    // LoadGdbDumpers is kept as "LoadGdbDumpers2" and CdbConsole as "CDB_Console". A row without a
    // key lives only as long as the program runs; OperateByInstruction, for one, starts switched
    // off each time.
    const ItemRow rows[] = {
        {ConfigureDebugger, nullptr, {}, false, QT_TR_NOOP("Configure Debugger...")},
        {UseAlternatingRowColours, "UseAlternatingRowColours", false, true,
         QT_TR_NOOP("Use Alternating Row Colors")},
        {FontSizeFollowsEditor, "FontSizeFollowsEditor", false, true,
         QT_TR_NOOP("Debugger Font Size Follows Main Editor")},
        {UseMessageBoxForSignals, "UseMessageBoxForSignals", true, true,
         QT_TR_NOOP("Show a Message Box When Receiving a Signal")},
        {AutoQuit, "AutoQuit", false, true, QT_TR_NOOP("Automatically Quit Debugger")},
        {LogTimeStamps, "LogTimeStamps", false, true, QT_TR_NOOP("Log Time Stamps")},
        {VerboseLog, "VerboseLog", false, true, QT_TR_NOOP("Verbose Log")},
        {OperateByInstruction, nullptr, false, true, QT_TR_NOOP("Operate by Instruction")},
        {CloseBuffersOnExit, "CloseBuffersOnExit", false, true, nullptr},
        {CloseMemoryBuffersOnExit, "CloseMemoryBuffersOnExit", true, true, nullptr},
        {SwitchModeOnExit, "SwitchModeOnExit", false, true, nullptr},
        {BreakpointsFullPath, "BreakpointsFullPath", false, true, nullptr},
        {RaiseOnInterrupt, "RaiseOnInterrupt", true, true, nullptr},
        {StationaryEditorWhileStepping, "StationaryEditorWhileStepping", false, true,
         QT_TR_NOOP("Keep Editor Stationary When Stepping")},
        {UseDebuggingHelper, "UseDebuggingHelper", true, true, QT_TR_NOOP("Use Debugging Helpers")},
        {UseCodeModel, "UseCodeModel", true, true, nullptr},
        {ShowThreadNames, "ShowThreadNames", false, true, nullptr},
        {UseToolTips, "UseToolTips", true, true,
         QT_TR_NOOP("Use tooltips in main editor when debugging")},
        {UseToolTipsInLocalsView, "UseToolTipsInLocalsView", false, true,
         QT_TR_NOOP("Use Tooltips in Locals View when Debugging")},
        {UseToolTipsInBreakpointsView, "UseToolTipsInBreakpointsView", false, true,
         QT_TR_NOOP("Use Tooltips in Breakpoints View when Debugging")},
        {UseToolTipsInStackView, "UseToolTipsInStackView", true, true,
         QT_TR_NOOP("Use Tooltips in Stack View when Debugging")},
        {UseAddressInBreakpointsView, "UseAddressInBreakpointsView", false, true,
         QT_TR_NOOP("Show Address Data in Breakpoints View when Debugging")},
        {UseAddressInStackView, "UseAddressInStackView", false, true,
         QT_TR_NOOP("Show Address Data in Stack View when Debugging")},
        {AlwaysAdjustColumnWidths, "AlwaysAdjustColumnWidths", true, true,
         QT_TR_NOOP("Always Adjust View Column Widths to Contents")},
        {ExtraDumperFile, "ExtraDumperFile", QString(), false, nullptr},
        {GdbCustomDumperCommands, "GdbCustomDumperCommands", QString(), false, nullptr},
        {CdbAdditionalArguments, "AdditionalArguments", QString(), false, nullptr, cdbGroup},
        {CdbSymbolPaths, "SymbolPaths", QStringList(), false, nullptr, cdbGroup},
        {CdbSourcePaths, "SourcePaths", QStringList(), false, nullptr, cdbGroup},
        {CdbBreakEvent, "BreakEvent", QStringList(), false, nullptr, cdbGroup},
        {CdbBreakOnCrtDbgReport, "BreakOnCrtDbgReport", false, true, nullptr, cdbGroup},
        {CdbConsole, "CDB_Console", false, true, nullptr, cdbGroup},
        {CdbBreakpointCorrection, "BreakpointCorrection", true, true, nullptr, cdbGroup},
        {CdbIgnoreFirstChanceAccessViolation, "IgnoreFirstChanceAccessViolation", false, true,
         nullptr, cdbGroup},
        {LoadGdbInit, "LoadGdbInit", true, true, nullptr},
        {LoadGdbDumpers, "LoadGdbDumpers2", false, true, nullptr},
        {AttemptQuickStart, "AttemptQuickStart", false, true, nullptr},
        {GdbStartupCommands, "GdbStartupCommands", QString(), false, nullptr},
        {GdbPostAttachCommands, "GdbPostAttachCommands", QString(), false, nullptr},
        {WatchdogTimeout, "WatchdogTimeout", 20, false, nullptr},
        {AutoEnrichParameters, "AutoEnrichParameters", true, true, nullptr},
        {UseDynamicType, "UseDynamicType", true, true,
         QT_TR_NOOP("Use Dynamic Object Type for Display")},
        {TargetAsync, "TargetAsync", false, true, nullptr},
        {WarnOnReleaseBuilds, "WarnOnReleaseBuilds", true, true, nullptr},
        {MultiInferior, "MultiInferior", false, true, nullptr},
        {IntelFlavor, "IntelFlavor", false, true, nullptr},
        {IdentifyDebugInfoPackages, "IdentifyDebugInfoPackages", false, true, nullptr},
        {MaximalStackDepth, "MaximalStackDepth", 20, false, nullptr},
        {ReloadFullStack, nullptr, {}, false, QT_TR_NOOP("Reload Full Stack")},
        {CreateFullBacktrace, nullptr, {}, false, QT_TR_NOOP("Create Full Backtrace")},
        {ShowStandardNamespace, "ShowStandardNamespace", true, true,
         QT_TR_NOOP("Show \"std::\" Namespace in Types")},
        {ShowQtNamespace, "ShowQtNamespace", true, true, QT_TR_NOOP("Show Qt's Namespace in Types")},
        {SortStructMembers, "SortStructMembers", true, true,
         QT_TR_NOOP("Sort Members of Classes and Structs Alphabetically")},
        {AutoDerefPointers, "AutoDerefPointers", true, true,
         QT_TR_NOOP("Dereference Pointers Automatically")},
        {MaximalStringLength, "MaximalStringLength", 10000, false, nullptr},
        {DisplayStringLimit, "DisplayStringLimit", 100, false, nullptr},
        {SkipKnownFrames, "SkipKnownFrames", false, true, QT_TR_NOOP("Skip Known Frames")},
        {EnableReverseDebugging, "EnableReverseDebugging", false, true,
         QT_TR_NOOP("Enable Reverse Debugging")},
        {SynchronizeBreakpoints, nullptr, {}, false, QT_TR_NOOP("Synchronize Breakpoints")},
        {AllPluginBreakpoints, "AllPluginBreakpoints", true, false, nullptr},
        {SelectedPluginBreakpoints, "SelectedPluginBreakpoints", false, false, nullptr},
        {AdjustBreakpointLocations, "AdjustBreakpointLocations", true, true,
         QT_TR_NOOP("Adjust Breakpoint Locations")},
        {NoPluginBreakpoints, "NoPluginBreakpoints", false, false, nullptr},
        {SelectedPluginBreakpointsPattern, "SelectedPluginBreakpointsPattern", QString(QLatin1String(".*")), false,
         nullptr},
        {BreakOnThrow, "BreakOnThrow", false, true, QT_TR_NOOP("Break on \"throw\"")},
        {BreakOnCatch, "BreakOnCatch", false, true, QT_TR_NOOP("Break on \"catch\"")},
        {BreakOnWarning, "BreakOnWarning", false, true, QT_TR_NOOP("Break on \"qWarning\"")},
        {BreakOnFatal, "BreakOnFatal", false, true, QT_TR_NOOP("Break on \"qFatal\"")},
        {BreakOnAbort, "BreakOnAbort", false, true, QT_TR_NOOP("Break on \"abort\"")},
        {ShowQmlObjectTree, "ShowQmlObjectTree", true, false, nullptr},
        {ShowAppOnTop, "QmlInspector.ShowAppOnTop", false, false, nullptr, qmlInspectorGroup},
    };

    // Wording for use in dialogs, where it differs from the menu text or there is none:
    // UseCodeModel and ShowThreadNames have no text in the table above. Each code listed here
    // needs a row there.
    const QPair<int, const char *> dialogTexts[] = {
        {UseCodeModel, QT_TR_NOOP("Use code model")},
        {ShowThreadNames, QT_TR_NOOP("Display thread names")},
        {ShowStandardNamespace, QT_TR_NOOP("Show \"std::\" namespace in types")},
        {ShowQtNamespace, QT_TR_NOOP("Show Qt's namespace in types")},
        {SortStructMembers, QT_TR_NOOP("Sort members of classes and structs alphabetically")},
    };

    // The leading paragraph tag makes Qt treat the tool tip as rich text, which it wraps; plain
    // text would run on in one long line.
    const QPair<int, const char *> toolTips[] = {
        {OperateByInstruction, QT_TR_NOOP("<p>This switches the debugger to instruction-wise "
            "operation mode. In this mode, stepping operates on single instructions and the "
            "source location view also shows the disassembled instructions.")},
        {UseCodeModel, QT_TR_NOOP("<p>Selecting this causes the C++ Code Model being asked "
            "for variable scope information. This might result in slightly faster debugger "
            "operation but may fail for optimized code.")},
        {ShowThreadNames, QT_TR_NOOP("<p>Displays names of QThread based threads.")},
        // Kept as worded although the setting is on by default.
        {UseToolTips, QT_TR_NOOP("<p>Checking this will enable tooltips for variable values "
            "during debugging. Since this can slow down debugging and does not provide reliable "
            "information as it does not use scope information, it is switched off by default.")},
        {UseToolTipsInLocalsView, QT_TR_NOOP("<p>Checking this will enable tooltips in the "
            "locals view during debugging.")},
        {UseToolTipsInBreakpointsView, QT_TR_NOOP("<p>Checking this will enable tooltips in "
            "the breakpoints view during debugging.")},
        {UseToolTipsInStackView, QT_TR_NOOP("<p>Checking this will enable tooltips in the "
            "stack view during debugging.")},
        {UseAddressInBreakpointsView, QT_TR_NOOP("<p>Checking this will show a column with "
            "address information in the breakpoint view during debugging.")},
        {UseAddressInStackView, QT_TR_NOOP("<p>Checking this will show a column with address "
            "information in the stack view during debugging.")},
        {ShowStandardNamespace, QT_TR_NOOP("<p>Shows \"std::\" prefix for types from the "
            "standard library.")},
        {ShowQtNamespace, QT_TR_NOOP("<p>Shows Qt namespace prefix for Qt types. This is only "
            "relevant if Qt was configured with \"-qtnamespace\".")},
        {AutoDerefPointers, QT_TR_NOOP("<p>This switches the Locals&&Watchers view to "
            "automatically dereference pointers. This saves a level in the tree view, but also "
            "loses data for the now-missing intermediate level.")},
        {MaximalStringLength, QT_TR_NOOP("<p>The maximum length for strings in separated "
            "windows. Longer strings are cut off and displayed with an ellipsis attached.")},
        {DisplayStringLimit, QT_TR_NOOP("<p>The maximum length of string entries in the Locals "
            "and Expressions pane. Longer than that are cut off and displayed with an ellipsis "
            "attached.")},
        {AdjustBreakpointLocations, QT_TR_NOOP("<p>Not all source code lines generate "
            "executable code. Putting a breakpoint on such a line acts as if the breakpoint was "
            "set on the next line that generated code. Selecting 'Adjust Breakpoint Locations' "
            "shifts the red breakpoint markers in such cases to the location of the true "
            "breakpoint.")},
    };

    for (const ItemRow &row : rows) {
        // The settings object is the parent, so an item that insertItem() turns away as a
        // duplicate is still deleted along with it.
        auto item = new SavedAction(this);
        if (row.key)
            item->setSettingsKey(QLatin1String(row.group), QLatin1String(row.key));
        item->setDefaultValue(row.defaultValue);
        item->setCheckable(row.checkable);
        // Items that are never stored start from their default too.
        item->setValue(row.defaultValue, false);
        // tr() runs once, here, so the translators have to be installed before the settings object
        // is created; a language change later does not reach these texts.
        if (row.text)
            item->setText(tr(row.text));
        insertItem(row.code, item);
    }
    for (const auto &dialogText : dialogTexts)
        m_items.value(dialogText.first)->setDialogText(tr(dialogText.second));
    for (const auto &toolTip : toolTips)
        m_items.value(toolTip.first)->setToolTip(tr(toolTip.second));

    SavedAction *byInstruction = m_items.value(OperateByInstruction);
    byInstruction->setIcon(singleInstructionIcon());
    byInstruction->setIconVisibleInMenu(false);
}

DebuggerSettings::~DebuggerSettings()
{
    // Destroying some other settings object must not unregister the one in use.
    if (theDebuggerSettings == this)
        theDebuggerSettings = nullptr;
    // A deleted child removes itself from its parent, so QObject's own clean-up does not delete
    // the items a second time.
    qDeleteAll(m_items);
}

// Treats its two failures differently. A code already in use is reported and the first item stays;
// a stored item without a default is reported but filed all the same, so lookups of its code still
// work.
void DebuggerSettings::insertItem(int code, SavedAction *item)
{
    if (m_items.contains(code)) {
        reportMisuse("!m_items.contains(code)", 651);
        qDebug() << code << item->toString();
        return;
    }
    if (!item->settingsKey().isEmpty() && !item->defaultValue().isValid()) {
        reportMisuse("item->settingsKey().isEmpty() || item->defaultValue().isValid()", 653);
        qDebug().nospace().noquote() << "NO DEFAULT VALUE FOR " << item->settingsKey();
    }
    m_items[code] = item;
}

// Looks up one item and gives null for a code that has none, after a report. Code 5, for instance,
// has no row in the table, so item(5) ends in that branch.
SavedAction *DebuggerSettings::item(int code) const
{
    SavedAction *result = m_items.value(code, nullptr);
    if (!result) {
        reportMisuse("m_items.value(code, 0)", 673);
        qDebug().nospace() << "CODE: " << code;
    }
    return result;
}

// Compares values by their text form. An option with default 20 that now holds 30 gives its key
// followed by ": 30  (default: 20)  ***".
QString DebuggerSettings::dump() const
{
    QString text = QLatin1String("Debugger settings: ");
    // A hash has no fixed order, so the lines do not follow the codes and can come out differently
    // from one run to the next.
    for (const SavedAction *item : m_items) {
        const QString key = item->settingsKey();
        if (key.isEmpty())
            continue;
        const QString current = item->value().toString();
        const QString defaultValue = item->defaultValue().toString();
        text += QLatin1Char('\n') + key + QLatin1String(": ") + current
                + QLatin1String("  (default: ") + defaultValue + QLatin1Char(')');
        if (current != defaultValue)
            text += QLatin1String("  ***");
    }
    return text;
}

void DebuggerSettings::readSettings()
{
    QSettings *settings = Core::ICore::settings();
    // Without a store the items keep the values they have, which right after construction are the
    // defaults.
    ORB_ASSERT(settings, return);
    for (SavedAction *item : qAsConst(m_items))
        item->readSettings(settings);
}

void DebuggerSettings::writeSettings() const
{
    QSettings *settings = Core::ICore::settings();
    ORB_ASSERT(settings, return);
    for (SavedAction *item : m_items)
        item->writeSettings(settings);
}

void setDebuggerSettings(DebuggerSettings *settings)
{
    // Only the pointer changes hands: the caller keeps ownership, and an object registered before
    // is neither deleted nor told.
    theDebuggerSettings = settings;
}

// Null has two causes: no settings object is registered, or the code has no item.
SavedAction *settingAction(int code)
{
    ORB_ASSERT(theDebuggerSettings, return nullptr);
    return theDebuggerSettings->item(code);
}

// A missing item reads as switched off, whatever the option's default. UseToolTips defaults to
// true, yet gives false as long as no settings object is registered.
bool boolSetting(int code)
{
    const SavedAction *action = settingAction(code);
    return action && action->value().toBool();
}

// Splits the stored entries by their first character: "(/home/.*)/src" becomes a case-sensitive
// regular expression, "/build" a plain prefix. Plain entries with the same source overwrite each
// other, so the last one wins, while patterns are all kept in their stored order.
void SourcePathMappingOptions::readFromSettings()
{
    // Replaced as a whole: reading twice must not repeat the patterns.
    plainMappings.clear();
    patternMappings.clear();
    QSettings *settings = Core::ICore::settings();
    ORB_ASSERT(settings, return);
    const int count = settings->beginReadArray(QLatin1String(sourcePathMappingsKey));
    for (int i = 0; i < count; ++i) {
        settings->setArrayIndex(i);
        const QString source = settings->value(QLatin1String("Source")).toString();
        const QString target = settings->value(QLatin1String("Target")).toString();
        if (source.startsWith(QLatin1Char('(')))
            patternMappings.append({QRegExp(source, Qt::CaseSensitive, QRegExp::RegExp), target});
        else
            plainMappings.insert(source, target);
    }
    // Must match beginReadArray(): an array left open would prefix the keys of later users of this
    // shared store.
    settings->endArray();
}

// Writes both kinds into one array, plain entries first. QMap hands those out sorted by source, so
// they may return in another order than they were entered; the patterns keep theirs.
void SourcePathMappingOptions::writeToSettings() const
{
    QSettings *settings = Core::ICore::settings();
    ORB_ASSERT(settings, return);
    // The entries past the new count would otherwise stay in the file.
    settings->remove(QLatin1String(sourcePathMappingsKey));
    settings->beginWriteArray(QLatin1String(sourcePathMappingsKey));
    // One counter runs through both loops, so that the patterns continue after the plain entries.
    // With two plain entries and one pattern the indexes are 0, 1 and 2.
    int index = 0;
    for (auto it = plainMappings.cbegin(), end = plainMappings.cend(); it != end; ++it) {
        settings->setArrayIndex(index++);
        settings->setValue(QLatin1String("Source"), it.key());
        settings->setValue(QLatin1String("Target"), it.value());
    }
    for (const auto &mapping : patternMappings) {
        settings->setArrayIndex(index++);
        // Only the text is stored. Case sensitivity and syntax are the same for each pattern that
        // readFromSettings() builds, so it supplies them again.
        settings->setValue(QLatin1String("Source"), mapping.first.pattern());
        settings->setValue(QLatin1String("Target"), mapping.second);
    }
    settings->endArray();
}

// Patterns are compared by position, so the same ones in another order count as different; the
// plain map has no order of its own to differ in.
bool SourcePathMappingOptions::operator==(const SourcePathMappingOptions &other) const
{
    if (plainMappings != other.plainMappings
            || patternMappings.size() != other.patternMappings.size()) {
        return false;
    }
    for (int i = 0; i < patternMappings.size(); ++i) {
        const auto &mine = patternMappings.at(i);
        const auto &theirs = other.patternMappings.at(i);
        if (mine.first.pattern() != theirs.first.pattern() || mine.second != theirs.second)
            return false;
    }
    return true;
}

} // namespace Debugger::Internal
