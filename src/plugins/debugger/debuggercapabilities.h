/*
 * Gives each capability its own single bit, so that a set of them fits in one unsigned value and
 * can be joined with | and tested with &.
 */
#pragma once

// The bits of DebuggerEngine::hasCapability that the views and dialogs ask
// for; the engine core's own ones are DebuggerCapabilities.
namespace Debugger::Internal {

// Some bits are left out here, such as 0x4 and 0x200. Look in DebuggerCapabilities before taking
// one: both sets share the same mask.
constexpr unsigned SnapshotCapability = 0x2;
constexpr unsigned DisassemblerCapability = 0x8;
constexpr unsigned RegisterCapability = 0x10;
constexpr unsigned MemoryViewCapability = 0x20;
constexpr unsigned JumpToLineCapability = 0x40;
constexpr unsigned ReloadModuleCapability = 0x80;
constexpr unsigned ReloadModuleSymbolsCapability = 0x100;
constexpr unsigned BreakpointConditionCapability = 0x400;
constexpr unsigned BreakpointModuleCapability = 0x800;
constexpr unsigned TracepointCapability = 0x1000;
constexpr unsigned FullBacktraceCapability = 0x4000;
// Joined with the next one this gives 0x18000.
constexpr unsigned AddWatcherCapability = 0x8000;
constexpr unsigned AddWatcherWhileRunningCapability = 0x10000;
constexpr unsigned WatchWidgetsCapability = 0x20000;
constexpr unsigned WatchpointByAddressCapability = 0x40000;
constexpr unsigned WatchpointByExpressionCapability = 0x80000;
constexpr unsigned LoadUnknownSymbolsCapability = 0x100000;
constexpr unsigned RunToLineCapability = 0x800000;
constexpr unsigned AddressDataCapability = 0x1000000;
constexpr unsigned QmlStackCapability = 0x8000000;

} // namespace Debugger::Internal
