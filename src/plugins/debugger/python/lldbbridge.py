# The bridge script run inside LLDB. The engine calls the methods of
# theDumper as "script theDumper.<name>({...})" with JSON arguments; every
# answer goes to LLDB's standard output framed as "@\n" text "@\n", the text
# being comma-separated name=value items in machine-interface syntax.

import functools
import os
import signal
import sys
import threading
import traceback
import tty

import lldb

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import dumper as _core
from dumper import TypeCode, DumperError, quote as _quote, hexEncode, hexDecode

# The arguments are JSON; these let Python read its literals.
true = True
false = False
null = None

# Start modes by number, as the engine sends them.
_AttachExternal = 3
_AttachCrashedExternal = 4
_AttachCore = 5
_AttachToRemoteServer = 6
_AttachToRemoteProcess = 7

# Breakpoint types by number, as the engine sends them.
_ByFileAndLine = 1
_ByFunction = 2
_ByAddress = 3
_AtThrow = 4
_AtCatch = 5
_AtMain = 6
_WatchAddress = 10
_WatchExpression = 11

# Watchpoints have numbers of their own in LLDB; to the engine, which knows
# one kind of number, they are these above the breakpoints.
_WatchpointBase = 30000

_writeLock = threading.Lock()
# Program output goes in pieces whose frames stay below the size that a pipe
# writes whole (4096), as hex twice as long.
_OutputChunk = 1024
_QuietStopWait = 10  # seconds for the program to stop for a breakpoint change


def _report(text):
    # One write per frame and a lock against the event thread: a pipe keeps
    # small writes whole, so LLDB's own echo lands between frames.
    data = ('@\n' + text + '@\n').encode('utf-8', 'replace')
    with _writeLock:
        while data:
            written = os.write(1, data)
            data = data[written:]


def _tuple(pairs):
    return '{' + ','.join('%s=%s' % (name, value) for name, value in pairs) + '}'


def _decodeHex(text):
    return _core.DumperBase.decodeText(text or '')


def _bytesArgument(args, key):
    """A text the engine sends as bytes, one character per byte, mostly UTF-8."""
    text = str(args.get(key, '') or '')
    try:
        return text.encode('latin-1').decode('utf-8')
    except UnicodeError:
        return text


def _command(function):
    """Runs a command of the engine and answers with result={token=...}."""
    @functools.wraps(function)
    def run(self, args=None):
        args = args or {}
        self.replyFields = []
        try:
            function(self, args)
        except Exception as error:
            self.replyFields = ['error=' + _quote(traceback.format_exc()),
                                'status=' + _quote('Error: %s' % error)]
        if 'token' in args:
            fields = ['token=' + _quote(args['token'])] + self.replyFields
            _report('result={' + ','.join(fields) + '}')
        self.replyFields = []
    return run


class Dumper(_core.DumperBase):
    def __init__(self):
        self.debugger = lldb.debugger
        self.target = None
        self.process = None
        _core.DumperBase.__init__(self)
        self.replyFields = []
        self.dumperModules = []  # (module name, file path) added at run time
        self.startMode = 0
        self.executable = ''
        self.processArgs = []
        self.environment = []
        self.attachPid = 0
        self.remoteChannel = ''
        self.useTerminal = False
        self.breakOnMain = False
        self.interruptRequested = False
        # An interrupt of the bridge's own: None, or 'pending' until the
        # event thread sees the stop, then 'ours' (swallowed) or 'real'.
        self.quietStop = None
        self.quietStopChanged = threading.Condition()
        self.shuttingDown = False
        self.running = False
        self.attached = False
        self.runReported = threading.Event()
        self.returnValue = None   # what the last step out returned
        # The signal the program last stopped with and gets on resume, as
        # (number, name): LLDB reports a death by it as an exit status.
        self.pendingSignal = None
        self.breakpointKeys = {}  # lldb breakpoint id -> what placed it
        self.forwarders = []      # threads that pass the program's output on
        self.debugger.SetAsync(True)
        # LLDB would print every stop of the program, source lines and all,
        # in between the frames; the bridge reports the stops itself.
        self.debugger.GetListener().StopListeningForEventClass(
            self.debugger, lldb.SBProcess.GetBroadcasterClassName(), 0xffffffff)
        self.listener = lldb.SBListener('vortane.bridge')
        self.eventThread = threading.Thread(target=self._listen, name='bridge events',
                                            daemon=True)
        self.eventThread.start()
        _report('lldbversion=%s,state="enginesetupok"'
                % _quote(self.debugger.GetVersionString().split('\n')[0]))

    # --- Type dumpers

    def _loadAllModules(self):
        self.dumpers = {}
        self.editors = {}
        self.structHooks = []
        problems = []
        here = os.path.dirname(os.path.abspath(__file__))
        paths = [os.path.join(here, name + '.py')
                 for name in ('qttypes', 'stdtypes', 'misctypes', 'boosttypes', 'orbelintypes',
                              'personaltypes')]
        for path in paths + [path for _, path in self.dumperModules]:
            if not os.path.isfile(path):
                continue
            try:
                self._loadModuleFile(path)
            except Exception as error:
                problems.append('%s: %s' % (os.path.basename(path), error))
        return problems

    @_command
    def loadDumpers(self, args):
        problems = self._loadAllModules()
        self.replyFields.append(self.dumperListText())
        if problems:
            self.replyFields.append('status=' + _quote('; '.join(problems)))

    @_command
    def reloadDumpers(self, args):
        self._loadAllModules()

    @_command
    def addDumperModule(self, args):
        path = _bytesArgument(args, 'path')
        name = self._loadModuleFile(path)
        self.dumperModules = [entry for entry in self.dumperModules if entry[1] != path]
        self.dumperModules.append((name, path))

    # --- Back end of the dumper core

    def write(self, text):
        self.replyFields.append(text)

    def selectedFrame(self):
        if self.process is None:
            return None
        frame = self.process.GetSelectedThread().GetSelectedFrame()
        return frame if frame.IsValid() else None

    def frameLocals(self):
        frame = self.selectedFrame()
        if frame is None:
            return []
        result = []
        # Innermost block first, so a shadowing variable comes before the
        # one it hides; the function's own block holds the arguments.
        block = frame.GetBlock()
        functionBlock = frame.GetFrameBlock()
        while block.IsValid():
            values = block.GetVariables(frame, True, True, False, lldb.eNoDynamicValues)
            for raw in values:
                result.append((raw.GetName(), LldbValue(raw)))
            if block == functionBlock or block.IsInlined():
                break
            block = block.GetParent()
        return result

    def _evaluate(self, expression):
        frame = self.selectedFrame()
        if frame is not None:
            raw = frame.GetValueForVariablePath(expression, lldb.eNoDynamicValues)
            if raw.IsValid() and raw.GetError().Success():
                return raw
            raw = frame.EvaluateExpression(expression, self._expressionOptions())
        elif self.target is not None:
            raw = self.target.EvaluateExpression(expression, self._expressionOptions())
        else:
            raise DumperError('no program')
        if not raw.IsValid() or raw.GetError().Fail():
            raise DumperError(raw.GetError().GetCString() or 'cannot evaluate ' + expression)
        return raw

    @staticmethod
    def _expressionOptions():
        options = lldb.SBExpressionOptions()
        options.SetFetchDynamicValue(lldb.eNoDynamicValues)
        options.SetUnwindOnError(True)
        options.SetIgnoreBreakpoints(True)
        options.SetTimeoutInMicroSeconds(5000000)
        return options

    def parseAndEvaluate(self, expression):
        returned = self.returnValue
        if returned is not None and expression == returned.GetName():
            return LldbValue(returned)
        return LldbValue(self._evaluate(expression))

    def callFunction(self, expression):
        """Evaluates an expression that calls into the program."""
        frame = self.selectedFrame()
        if frame is None:
            raise DumperError('no frame')
        raw = frame.EvaluateExpression(expression, self._expressionOptions())
        if raw.GetError().Fail() and 'no result' not in (raw.GetError().GetCString() or ''):
            raise DumperError(raw.GetError().GetCString())
        return LldbValue(raw)

    def assignPlain(self, expression, valueText):
        self.callFunction('(%s)=(%s)' % (expression, valueText))

    _basicTypes = {
        'char': lldb.eBasicTypeChar, 'signed char': lldb.eBasicTypeSignedChar,
        'unsigned char': lldb.eBasicTypeUnsignedChar, 'short': lldb.eBasicTypeShort,
        'unsigned short': lldb.eBasicTypeUnsignedShort, 'int': lldb.eBasicTypeInt,
        'unsigned int': lldb.eBasicTypeUnsignedInt, 'unsigned': lldb.eBasicTypeUnsignedInt,
        'long': lldb.eBasicTypeLong, 'unsigned long': lldb.eBasicTypeUnsignedLong,
        'long long': lldb.eBasicTypeLongLong,
        'unsigned long long': lldb.eBasicTypeUnsignedLongLong, 'bool': lldb.eBasicTypeBool,
        'float': lldb.eBasicTypeFloat, 'double': lldb.eBasicTypeDouble,
        'void': lldb.eBasicTypeVoid, 'wchar_t': lldb.eBasicTypeWChar,
        'char16_t': lldb.eBasicTypeChar16, 'char32_t': lldb.eBasicTypeChar32,
    }

    def lookupType(self, name):
        if self.target is None:
            return None
        basic = self._basicTypes.get(name)
        if basic is not None:
            return LldbType(self.target.GetBasicType(basic))
        pointers = len(name) - len(name.rstrip('*'))
        found = self.target.FindFirstType(name.rstrip('*').strip())
        if not found.IsValid():
            return None
        for _ in range(pointers):
            found = found.GetPointerType()
        return LldbType(found)

    def readMemory(self, address, size):
        if size <= 0:
            return b''
        if self.process is None:
            raise DumperError('no process')
        error = lldb.SBError()
        data = self.process.ReadMemory(address, size, error)
        if error.Fail() or data is None:
            raise DumperError(error.GetCString() or 'cannot read memory at 0x%x' % address)
        return bytes(data)

    def valueAt(self, address, typeObject):
        raw = self.target.CreateValueFromAddress('*', lldb.SBAddress(address, self.target),
                                                 typeObject.raw)
        return LldbValue(raw)

    def littleEndian(self):
        target = getattr(self, 'target', None)
        if target is None:
            return sys.byteorder == 'little'
        return target.GetByteOrder() != lldb.eByteOrderBig

    def ptrSize(self):
        return self.target.GetAddressByteSize() if self.target is not None else 8

    @_command
    def fetchVariables(self, args):
        request = dict(args)
        request['partialvar'] = _bytesArgument(args, 'partialvar')
        # The core shows it as the returned value, the way gdb's "$1" shows.
        if self.returnValue is not None:
            request['resultvarname'] = self.returnValue.GetName()
        _core.DumperBase.fetchVariables(self, request)

    @_command
    def assignValue(self, args):
        # The core reads the expression as "expr".
        request = dict(args)
        request['expr'] = args.get('exp', '')
        _core.DumperBase.assignValue(self, request)

    # --- Start-up

    @_command
    def executeDebuggerCommand(self, args):
        result = lldb.SBCommandReturnObject()
        self.debugger.GetCommandInterpreter().HandleCommand(_bytesArgument(args, 'command'),
                                                             result)
        self.replyFields.append('output=' + _quote(result.GetOutput() or ''))
        if not result.Succeeded():
            self.replyFields.append('error=' + _quote(result.GetError() or ''))

    @_command
    def setupInferior(self, args):
        self.startMode = int(args.get('startmode', 1))
        self.executable = args.get('executable', '') or ''
        self.processArgs = [_decodeHex(arg) for arg in args.get('processargs', []) or []]
        self.attachPid = int(args.get('attachpid', 0) or 0)
        self.remoteChannel = args.get('remotechannel', '') or ''
        self.useTerminal = bool(args.get('useterminal', False))
        self.breakOnMain = bool(args.get('breakonmain', False))
        self.environment = ['%s=%s' % (name, args.get(key))
                            for name, key in (('DYLD_IMAGE_SUFFIX', 'dyldimagesuffix'),
                                              ('DYLD_LIBRARY_PATH', 'dyldlibrarypath'),
                                              ('DYLD_FRAMEWORK_PATH', 'dyldframeworkpath'))
                            if args.get(key)]
        platform = args.get('platform', '') or ''
        if platform:
            self.debugger.SetCurrentPlatform(platform)
        sysroot = args.get('sysroot', '') or ''
        if sysroot:
            self.debugger.SetCurrentPlatformSDKRoot(sysroot)
        error = lldb.SBError()
        self.target = self.debugger.CreateTarget(self.executable, None, None, True, error)
        if not self.target.IsValid():
            self.target = None
            self.replyFields += ['success="0"',
                                 'status=' + _quote(error.GetCString() or 'No target')]
            return
        if self.breakOnMain:
            self.target.BreakpointCreateByName('main').SetOneShot(True)
        self.replyFields.append('success="1"')

    @_command
    def runEngine(self, args):
        self.runReported.clear()
        word = self._startProcess(args)
        pid = self.process.GetProcessID() if self.process is not None else 0
        _report(('pid=%s,' % _quote(pid) if pid else '') + 'state=' + _quote(word))
        if word == 'enginerunokandinferiorunrunnable':
            self._reportLocation()
        elif word == 'enginerunandinferiorrunok' and self.attached \
                and self.process.GetState() == lldb.eStateStopped:
            # An attach comes back with the program stopped, and LLDB keeps
            # that stop to itself. (A launch passes through stops of LLDB's
            # own, which do not count; the stop of a connection comes as an
            # event, and only once the event is taken has LLDB set up what a
            # continue needs.)
            if self.useTerminal:
                self.process.Continue()  # the terminal's program goes on by itself
            else:
                self.running = False
                _report('state="stopped"')
                self._reportLocation()
        self.runReported.set()

    def _startProcess(self, args):
        if self.target is None:
            return 'enginerunfailed'
        error = lldb.SBError()
        mode = self.startMode
        self.attached = mode != _AttachCore
        if mode == _AttachCore:
            self.process = self.target.LoadCore(args.get('coreFile', ''))
            return 'enginerunokandinferiorunrunnable' if self.process.IsValid() \
                else 'enginerunfailed'
        if mode in (_AttachToRemoteServer, _AttachToRemoteProcess):
            url = self.remoteChannel
            if '://' not in url:
                url = 'connect://' + url
            self.process = self.target.ConnectRemote(self.listener, url, 'gdb-remote', error)
            self.attached = False
        elif self.attachPid > 0 and (self.useTerminal
                                     or mode in (_AttachExternal, _AttachCrashedExternal)):
            self.process = self.target.AttachToProcessWithID(self.listener, self.attachPid,
                                                             error)
        else:
            self.attached = False
            info = self.target.GetLaunchInfo()
            info.SetArguments(self.processArgs, False)
            if self.environment:
                info.SetEnvironmentEntries(self.environment, True)
            info.SetListener(self.listener)
            terminals = self._redirectOutput(info)
            self.process = self.target.Launch(info, error)
            # Only the program holds the terminals now; a read of one ends
            # when the program has gone.
            for master, slave, channel in terminals:
                os.close(slave)
                forwarder = threading.Thread(target=self._forwardOutput,
                                             args=(master, channel),
                                             name='bridge ' + channel, daemon=True)
                forwarder.start()
                self.forwarders.append(forwarder)
        if error.Fail() or self.process is None or not self.process.IsValid():
            self.process = None
            self.replyFields.append('status=' + _quote(error.GetCString() or 'Run failed'))
            return 'enginerunfailed'
        self.running = True
        return 'enginerunandinferiorrunok'

    def _redirectOutput(self, info):
        # With terminals of LLDB's own making, LLDB would hand its standard
        # input, the engine's commands, to the running program. The program
        # gets no input and a terminal each for its two outputs, so that it
        # writes lines as they come, and the channels stay apart.
        info.AddOpenFileAction(0, os.devnull, True, False)
        terminals = []
        for fd, channel in ((1, 'stdout'), (2, 'stderr')):
            master, slave = os.openpty()
            tty.setraw(slave)  # no CR before each LF
            info.AddOpenFileAction(fd, os.ttyname(slave), False, True)
            terminals.append((master, slave, channel))
        return terminals

    @staticmethod
    def _forwardOutput(master, channel):
        while True:
            try:
                data = os.read(master, _OutputChunk)
            except OSError:  # the program and its terminal are gone
                data = b''
            if not data:
                os.close(master)
                return
            _report('output={channel=%s,data=%s}' % (_quote(channel), _quote(hexEncode(data))))

    # --- Events of the program

    def _listen(self):
        event = lldb.SBEvent()
        while True:
            if not self.listener.WaitForEvent(1, event):
                continue
            if not lldb.SBProcess.EventIsProcessEvent(event):
                continue
            # The run word goes first; a quick stop must wait for it.
            self.runReported.wait()
            try:
                self._handleProcessEvent(event)
            except Exception:
                _report('bridgemessage={msg=%s}' % _quote(traceback.format_exc()))

    def _handleProcessEvent(self, event):
        kind = event.GetType()
        process = lldb.SBProcess.GetProcessFromEvent(event)
        if kind & lldb.SBProcess.eBroadcastBitSTDOUT:
            self._reportOutput('stdout', process.GetSTDOUT)
        if kind & lldb.SBProcess.eBroadcastBitSTDERR:
            self._reportOutput('stderr', process.GetSTDERR)
        if not kind & lldb.SBProcess.eBroadcastBitStateChanged:
            return
        if lldb.SBProcess.GetRestartedFromEvent(event):
            return
        state = lldb.SBProcess.GetStateFromEvent(event)
        if state in (lldb.eStateRunning, lldb.eStateStepping):
            self.returnValue = None
            if not self.running:
                self.running = True
                _report('state="running"')
        elif state in (lldb.eStateStopped, lldb.eStateCrashed, lldb.eStateSuspended):
            # What the program wrote before it stopped comes first.
            self._reportOutput('stdout', process.GetSTDOUT)
            self._reportOutput('stderr', process.GetSTDERR)
            if self._settleQuietStop(state == lldb.eStateStopped
                                     and self._isInterruptStop(process)):
                return  # the bridge resumes the program
            if self.shuttingDown or not self.running:
                return  # a stop already reported
            self.running = False
            thread = self._selectStoppingThread(process)
            self.returnValue = self._returnValue(thread)
            self.pendingSignal = None
            if self.interruptRequested:
                self.interruptRequested = False
                _report('state="inferiorstopok"')
            else:
                self.pendingSignal = self._passedSignal(process, thread)
                _report('state="stopped"' + self._signalText(process, thread))
            self._reportLocation()
        elif state in (lldb.eStateExited, lldb.eStateDetached):
            self._settleQuietStop(False)
            self.running = False
            self._reportOutput('stdout', process.GetSTDOUT)
            self._reportOutput('stderr', process.GetSTDERR)
            # The last output of the program comes before its end.
            for forwarder in self.forwarders:
                forwarder.join(2)
            self.forwarders = []
            if self.shuttingDown:
                return
            fields = []
            if state == lldb.eStateExited:
                status = process.GetExitStatus()
                fields.append('exitcode=' + _quote(status))
                if self.pendingSignal is not None and self.pendingSignal[0] == status:
                    fields.append('exitsignal=' + _quote(self.pendingSignal[1]))
            _report(','.join(fields + ['state="inferiorexited"']))

    _noStopReasons = (lldb.eStopReasonInvalid, lldb.eStopReasonNone)

    def _settleQuietStop(self, ours):
        """Tells a waiting _whileStopped what stopped the program; True if
        the stop is its interrupt, which is then not reported."""
        with self.quietStopChanged:
            if self.quietStop != 'pending':
                return False
            self.quietStop = 'ours' if ours else 'real'
            self.quietStopChanged.notify_all()
            return ours

    def _isInterruptStop(self, process):
        # A breakpoint, a step or a signal that came with the interrupt is
        # the user's stop and must be reported, not resumed past. A trace
        # stop is LLDB's own step off a breakpoint, cut short.
        stopSignal = process.GetUnixSignals().GetSignalNumberFromName('SIGSTOP')
        for thread in process:
            reason = thread.GetStopReason()
            if reason in self._noStopReasons or reason == lldb.eStopReasonTrace:
                continue
            if reason == lldb.eStopReasonSignal \
                    and int(thread.GetStopReasonDataAtIndex(0)) == stopSignal:
                continue
            return False
        return True

    def _selectStoppingThread(self, process):
        # LLDB selects the thread that stopped only for the event handlers
        # of its own command line, which the bridge does without.
        selected = process.GetSelectedThread()
        if selected.IsValid() and selected.GetStopReason() not in self._noStopReasons:
            return selected
        for thread in process:
            if thread.GetStopReason() not in self._noStopReasons:
                process.SetSelectedThread(thread)
                return thread
        return selected

    @staticmethod
    def _returnValue(thread):
        if not thread.IsValid() or thread.GetStopReason() != lldb.eStopReasonPlanComplete:
            return None
        value = thread.GetStopReturnValue()
        if not value.IsValid() or not (value.GetName() or '').startswith('$'):
            return None
        return value

    @staticmethod
    def _passedSignal(process, thread):
        """(number, name) of a stop by a signal that a resume hands on, else None."""
        if not thread.IsValid() or thread.GetStopReason() != lldb.eStopReasonSignal:
            return None
        number = int(thread.GetStopReasonDataAtIndex(0))
        signals = process.GetUnixSignals()
        if signals.GetShouldSuppress(number):
            return None
        return (number, signals.GetSignalAsCString(number) or '')

    @staticmethod
    def _signalText(process, thread):
        """',signal={name,meaning}' of a stop by a signal, else nothing."""
        if not thread.IsValid() or thread.GetStopReason() != lldb.eStopReasonSignal:
            return ''
        number = int(thread.GetStopReasonDataAtIndex(0))
        name = process.GetUnixSignals().GetSignalAsCString(number) or ''
        meaning = ''
        try:
            # The host's text where the program's signal is the host's.
            if signal.Signals(number).name == name:
                meaning = signal.strsignal(number) or ''
        except ValueError:
            pass
        if not meaning:
            description = thread.GetStopDescription(256) or ''
            meaning = description.partition(': ')[2] or description
        return ',signal=' + _tuple([('name', _quote(name)), ('meaning', _quote(meaning))])

    @staticmethod
    def _reportOutput(channel, read):
        while True:
            data = read(_OutputChunk)
            if not data:
                return
            if isinstance(data, str):
                data = data.encode('utf-8', 'surrogateescape')
            _report('output={channel=%s,data=%s}' % (_quote(channel), _quote(hexEncode(data))))

    def _reportLocation(self):
        frame = self.selectedFrame()
        if frame is None:
            return
        entry = frame.GetLineEntry()
        fileName = entry.GetFileSpec().fullpath if entry.IsValid() else ''
        _report('location=' + _tuple([('file', _quote(fileName or '')),
                                      ('line', _quote(entry.GetLine() if fileName else 0)),
                                      ('function', _quote(frame.GetFunctionName() or ''))]))

    # --- Execution

    def _thread(self):
        if self.process is None:
            raise DumperError('no process')
        return self.process.GetSelectedThread()

    @_command
    def continueInferior(self, args):
        if self.process is None:
            raise DumperError('no process')
        error = self.process.Continue()
        if error.Fail():
            _report('state="inferiorrunfailed"')

    @_command
    def executeStep(self, args):
        self._thread().StepInto()

    @_command
    def executeNext(self, args):
        self._thread().StepOver()

    @_command
    def executeStepOut(self, args):
        self._thread().StepOut()

    @_command
    def executeStepI(self, args):
        self._thread().StepInstruction(False)

    @_command
    def executeNextI(self, args):
        self._thread().StepInstruction(True)

    def _runToBreakpoint(self, breakpoint):
        if not breakpoint.IsValid() or breakpoint.GetNumLocations() == 0:
            if breakpoint.IsValid():
                self.target.BreakpointDelete(breakpoint.GetID())
            _report('state="inferiorrunfailed"')
            raise DumperError('no such location')
        breakpoint.SetOneShot(True)
        self.process.Continue()

    @_command
    def executeRunToLocation(self, args):
        address = int(args.get('address', 0) or 0)
        if address:
            breakpoint = self.target.BreakpointCreateByAddress(address)
        else:
            breakpoint = self.target.BreakpointCreateByLocation(str(args.get('file', '')),
                                                                int(args.get('line', 0)))
        self._runToBreakpoint(breakpoint)

    @_command
    def executeRunToFunction(self, args):
        self._runToBreakpoint(self.target.BreakpointCreateByName(str(args.get('function', ''))))

    @_command
    def executeJumpToLocation(self, args):
        thread = self._thread()
        address = int(args.get('address', 0) or 0)
        if address:
            thread.GetSelectedFrame().SetPC(address)
        else:
            error = thread.JumpToLine(lldb.SBFileSpec(str(args.get('file', ''))),
                                      int(args.get('line', 0)))
            if error.Fail():
                raise DumperError(error.GetCString())
        self._reportLocation()

    @_command
    def interruptInferior(self, args):
        # The state of the process, not of the events handled so far: a
        # continue may not have come back as an event yet.
        if self.process is None or not (self.running or self.process.GetState()
                                        in (lldb.eStateRunning, lldb.eStateStepping)):
            _report('state="inferiorstopok"')
            return
        self.interruptRequested = True
        # Not Stop(): that refuses while a resume is still under way, and the
        # program has only just been continued.
        self.process.SendAsyncInterrupt()

    @_command
    def shutdownInferior(self, args):
        self.shuttingDown = True
        process, self.process = self.process, None
        ok = True
        if process is not None and process.IsValid() \
                and process.GetState() not in (lldb.eStateExited, lldb.eStateDetached):
            attached = self.startMode in (_AttachExternal, _AttachCrashedExternal,
                                          _AttachToRemoteProcess) and not self.useTerminal
            ok = (process.Detach() if attached else process.Kill()).Success()
        _report('state=' + _quote('inferiorshutdownok' if ok else 'inferiorshutdownfailed'))

    @_command
    def detachInferior(self, args):
        process = self.process
        if process is None or not process.IsValid():
            raise DumperError('no process')
        # The detach is the program's end for this session; the event of it
        # is not reported again.
        self.shuttingDown = True
        error = process.Detach()
        if error.Fail():
            self.shuttingDown = False
            raise DumperError(error.GetCString() or 'Detach failed')
        self.process = None
        _report('state="inferiorexited"')

    # --- Threads and stack

    @_command
    def fetchThreads(self, args):
        items = []
        current = 0
        if self.process is not None:
            current = self.process.GetSelectedThread().GetThreadID()
            for thread in self.process:
                frame = thread.GetFrameAtIndex(0)
                entry = frame.GetLineEntry()
                fileName = entry.GetFileSpec().fullpath if entry.IsValid() else None
                frameItem = [('addr', _quote('0x%x' % frame.GetPC())),
                             ('func', _quote(frame.GetFunctionName() or '')),
                             ('fullname', _quote(fileName or '')),
                             ('line', _quote(entry.GetLine() if fileName else 0)),
                             ('from', _quote(frame.GetModule().GetFileSpec().fullpath or ''))]
                items.append(_tuple([('id', _quote(thread.GetThreadID())),
                                     ('target-id', _quote('LWP %d' % thread.GetThreadID())),
                                     ('details', _quote(thread.GetStopDescription(256) or '')),
                                     ('core', '""'),
                                     ('state', _quote('running' if self.running
                                                      else 'stopped')),
                                     ('name', _quote(thread.GetName() or '')),
                                     ('frame', _tuple(frameItem))]))
        self.replyFields.append('threads=[' + ','.join(items) + ']')
        self.replyFields.append('current-thread-id=' + _quote(current))

    @_command
    def selectThread(self, args):
        if self.process is None or not self.process.SetSelectedThreadByID(int(args.get('id', 0))):
            raise DumperError('no thread %s' % args.get('id'))

    @_command
    def activateFrame(self, args):
        if self.process is None:
            raise DumperError('no process')
        threadId = int(args.get('thread', -1) or -1)
        if threadId > 0:
            self.process.SetSelectedThreadByID(threadId)
        self.process.GetSelectedThread().SetSelectedFrame(int(args.get('index', 0)))

    @_command
    def fetchStack(self, args):
        limit = int(args.get('stacklimit', -1))
        items = []
        hasMore = False
        if self.process is not None:
            thread = self.process.GetSelectedThread()
            count = thread.GetNumFrames()
            shown = count if limit < 0 else min(count, limit)
            hasMore = shown < count
            for level in range(shown):
                items.append(self._frameText(thread.GetFrameAtIndex(level), level))
        self.replyFields.append('stack={frames=[%s],hasmore=%s}'
                                % (','.join(items), _quote(1 if hasMore else 0)))

    @staticmethod
    def _frameText(frame, level):
        entry = frame.GetLineEntry()
        fileName = (entry.GetFileSpec().fullpath or '') if entry.IsValid() else ''
        return _tuple([('level', _quote(level)),
                       ('function', _quote(frame.GetFunctionName() or '')),
                       ('module', _quote(frame.GetModule().GetFileSpec().fullpath or '')),
                       ('file', _quote(fileName)),
                       ('line', _quote(entry.GetLine() if fileName else 0)),
                       ('address', _quote('0x%x' % frame.GetPC())),
                       ('context', '""'),
                       ('language', '"c"'),
                       ('usable', _quote(1 if fileName and os.path.isfile(fileName) else 0))])

    @_command
    def fetchFullBacktrace(self, args):
        lines = []
        if self.process is not None:
            for thread in self.process:
                stream = lldb.SBStream()
                thread.GetStatus(stream)
                lines.append(stream.GetData() or '')
                for frame in thread:
                    lines.append('  ' + str(frame))
        self.replyFields.append('fulltrace=' + _quote(hexEncode('\n'.join(lines))))

    # --- Modules, registers, memory, disassembly

    @_command
    def fetchModules(self, args):
        items = []
        if self.target is not None:
            for module in self.target.module_iter():
                spec = module.GetFileSpec()
                address = module.GetObjectFileHeaderAddress().GetLoadAddress(self.target)
                pairs = [('name', _quote(spec.GetFilename() or '')),
                         ('file', _quote(spec.fullpath or ''))]
                if address != lldb.LLDB_INVALID_ADDRESS:
                    pairs.append(('loaded_addr', _quote('0x%x' % address)))
                items.append(_tuple(pairs))
        self.replyFields.append('modules=[' + ','.join(items) + ']')

    _symbolStates = {lldb.eSymbolTypeCode: 'T', lldb.eSymbolTypeData: 'D',
                     lldb.eSymbolTypeTrampoline: 't', lldb.eSymbolTypeAbsolute: 'A'}

    @_command
    def fetchSymbols(self, args):
        wanted = args.get('module', '')
        items = []
        found = None
        if self.target is not None:
            for module in self.target.module_iter():
                spec = module.GetFileSpec()
                if wanted in (spec.fullpath, spec.GetFilename()):
                    found = module
                    break
        if found is not None:
            for symbol in found:
                start = symbol.GetStartAddress()
                address = start.GetLoadAddress(self.target)
                if address == lldb.LLDB_INVALID_ADDRESS:
                    address = start.GetFileAddress()
                section = start.GetSection()
                items.append(_tuple([
                    ('address', _quote('0x%x' % address
                                       if address != lldb.LLDB_INVALID_ADDRESS else '')),
                    ('state', _quote(self._symbolStates.get(symbol.GetType(), '?'))),
                    ('name', _quote(symbol.GetMangledName() or symbol.GetName() or '')),
                    ('section', _quote(section.GetName() if section.IsValid() else '')),
                    ('demangled', _quote(symbol.GetName() or ''))]))
        self.replyFields.append('module=' + _quote(wanted))
        self.replyFields.append('symbols=[' + ','.join(items) + ']')

    @_command
    def fetchRegisters(self, args):
        items = []
        seen = set()
        frame = self.selectedFrame()
        if frame is not None:
            for group in frame.GetRegisters():
                for register in group:
                    name = register.GetName()
                    size = register.GetByteSize()
                    if name in seen or size > 16:
                        continue
                    error = lldb.SBError()
                    data = register.GetData().ReadRawData(error, 0, size)
                    if error.Fail() or data is None:
                        continue
                    seen.add(name)
                    number = int.from_bytes(data, 'little' if self.littleEndian() else 'big')
                    items.append(_tuple([('name', _quote(name)),
                                         ('value', _quote('0x%x' % number)),
                                         ('size', _quote(size)),
                                         ('type', _quote(register.GetTypeName() or ''))]))
        self.replyFields.append('registers=[' + ','.join(items) + ']')

    @_command
    def setRegister(self, args):
        frame = self.selectedFrame()
        register = frame.FindRegister(_bytesArgument(args, 'name')) if frame is not None else None
        if register is None or not register.IsValid():
            raise DumperError('no register %s' % args.get('name'))
        error = lldb.SBError()
        if not register.SetValueFromCString(str(args.get('value', '')), error):
            raise DumperError(error.GetCString() or 'cannot set the register')

    @_command
    def fetchMemory(self, args):
        address = int(args.get('address', 0))
        length = int(args.get('length', 0))
        data = self.readMemory(address, length) if length > 0 else b''
        self.replyFields.append('address=' + _quote(address))
        self.replyFields.append('contents=' + _quote(hexEncode(data)))

    @_command
    def writeMemory(self, args):
        if self.process is None:
            raise DumperError('no process')
        address = int(args.get('address', 0))
        data = hexDecode(args.get('data', ''))
        error = lldb.SBError()
        if data:
            self.process.WriteMemory(address, data, error)
        if error.Fail():
            raise DumperError(error.GetCString())

    @_command
    def fetchDisassembler(self, args):
        target = self.target
        if target is None:
            raise DumperError('no target')
        flavor = _bytesArgument(args, 'flavor') or 'att'
        address = int(args.get('address', 0) or 0)
        function = str(args.get('function', '') or '')
        symbol = None
        if address:
            symbol = target.ResolveLoadAddress(address).GetSymbol()
        if (symbol is None or not symbol.IsValid()) and function:
            matches = target.FindFunctions(function)
            if matches.GetSize():
                symbol = matches.GetContextAtIndex(0).GetSymbol()
        if symbol is not None and symbol.IsValid():
            instructions = symbol.GetInstructions(target, flavor)
            start = symbol.GetStartAddress().GetLoadAddress(target)
            name = symbol.GetName() or ''
        elif address:
            instructions = target.ReadInstructions(lldb.SBAddress(address, target), 100, flavor)
            start = address
            name = ''
        else:
            raise DumperError('nothing to disassemble')
        lines = []
        for instruction in instructions:
            where = instruction.GetAddress()
            at = where.GetLoadAddress(target)
            error = lldb.SBError()
            raw = instruction.GetData(target).ReadRawData(error, 0, instruction.GetByteSize())
            entry = where.GetLineEntry()
            fileName = (entry.GetFileSpec().fullpath or '') if entry.IsValid() else ''
            operands = instruction.GetOperands(target) or ''
            lines.append(_tuple([
                ('address', _quote('0x%x' % at)),
                ('rawdata', _quote(' '.join('%02x' % b for b in (raw or b'')))),
                ('data', _quote((instruction.GetMnemonic(target) or '')
                                + (' ' + operands if operands else ''))),
                ('comment', _quote(instruction.GetComment(target) or '')),
                ('offset', _quote(at - start)),
                ('line', _quote(entry.GetLine() if fileName else 0)),
                ('hunk', '"0"'),
                ('file', _quote(fileName)),
                ('function', _quote(name))]))
        self.replyFields.append('lines=[' + ','.join(lines) + ']')

    # --- Breakpoints

    def _createBreakpoint(self, args):
        target = self.target
        kind = int(args.get('type', 0))
        if kind == _ByFileAndLine:
            return target.BreakpointCreateByLocation(_bytesArgument(args, 'file'),
                                                     int(args.get('line', 0)))
        if kind == _ByFunction:
            return target.BreakpointCreateByName(_bytesArgument(args, 'function'))
        if kind == _ByAddress:
            return target.BreakpointCreateByAddress(int(args.get('address', 0)))
        if kind in (_AtThrow, _AtCatch):
            return target.BreakpointCreateForException(lldb.eLanguageTypeC_plus_plus,
                                                       kind == _AtCatch, kind == _AtThrow)
        if kind == _AtMain:
            return target.BreakpointCreateByName('main')
        raise DumperError('breakpoints of type %d are not supported' % kind)

    @staticmethod
    def _placement(args):
        return tuple(str(args.get(key, '')) for key in ('type', 'file', 'line', 'function',
                                                         'address'))

    def _applyOptions(self, breakpoint, args):
        breakpoint.SetEnabled(bool(args.get('enabled', True)))
        breakpoint.SetIgnoreCount(int(args.get('ignorecount', 0) or 0))
        breakpoint.SetOneShot(bool(args.get('oneshot', False)))
        condition = _decodeHex(args.get('condition', ''))
        breakpoint.SetCondition(condition if condition else None)

    @staticmethod
    def _locationAddress(location):
        address = location.GetLoadAddress()
        if address == lldb.LLDB_INVALID_ADDRESS:  # not loaded yet
            address = location.GetAddress().GetFileAddress()
        return address if address != lldb.LLDB_INVALID_ADDRESS else 0

    def _reportBreakpoint(self, breakpoint, args):
        locations = []
        for index in range(breakpoint.GetNumLocations()):
            location = breakpoint.GetLocationAtIndex(index)
            address = location.GetAddress()
            entry = address.GetLineEntry()
            fileName = (entry.GetFileSpec().fullpath or '') if entry.IsValid() else ''
            function = address.GetFunction()
            locations.append(_tuple([
                ('locid', _quote(location.GetID())),
                ('addr', _quote('0x%x' % self._locationAddress(location))),
                ('func', _quote(function.GetName() if function.IsValid()
                                else address.GetSymbol().GetName() or '')),
                ('file', _quote(fileName)),
                ('line', _quote(entry.GetLine() if fileName else 0))]))
        fileName = _bytesArgument(args, 'file')
        line = int(args.get('line', 0) or 0)
        if int(args.get('type', 0)) != _ByFileAndLine and breakpoint.GetNumLocations():
            entry = breakpoint.GetLocationAtIndex(0).GetAddress().GetLineEntry()
            if entry.IsValid():
                fileName = entry.GetFileSpec().fullpath or ''
                line = entry.GetLine()
        condition = breakpoint.GetCondition() or ''
        self.replyFields += [
            'lldbid=' + _quote(breakpoint.GetID()),
            'valid=' + _quote(1 if breakpoint.IsValid() else 0),
            'enabled=' + _quote(1 if breakpoint.IsEnabled() else 0),
            'ignorecount=' + _quote(breakpoint.GetIgnoreCount()),
            'oneshot=' + _quote(1 if breakpoint.IsOneShot() else 0),
            'condition=' + _quote(hexEncode(condition)),
            'hitcount=' + _quote(breakpoint.GetHitCount()),
            'file=' + _quote(fileName),
            'line=' + _quote(line),
            'locations=[' + ','.join(locations) + ']']

    def _breakpoint(self, args):
        if self.target is None:
            raise DumperError('no target')
        text = str(args.get('lldbid', '')).split('.')[0]
        breakpoint = self.target.FindBreakpointByID(int(text)) if text.isdigit() else None
        if breakpoint is None or not breakpoint.IsValid():
            raise DumperError('no breakpoint %s' % args.get('lldbid'))
        return breakpoint

    def _watchpoint(self, args):
        text = str(args.get('lldbid', '')).split('.')[0]
        number = int(text) if text.isdigit() else 0
        if number <= _WatchpointBase or self.target is None:
            return None
        watchpoint = self.target.FindWatchpointByID(number - _WatchpointBase)
        if not watchpoint.IsValid():
            raise DumperError('no watchpoint %s' % text)
        return watchpoint

    def _createWatchpoint(self, args):
        error = lldb.SBError()
        if int(args.get('type', 0)) == _WatchAddress:
            watchpoint = self.target.WatchAddress(int(args.get('address', 0)),
                                                  int(args.get('size', 4) or 4), False, True,
                                                  error)
        else:
            value = self._evaluate(str(args.get('expression', '')))
            watchpoint = value.Watch(True, False, True, error)
        if error.Fail() or not watchpoint.IsValid():
            raise DumperError(error.GetCString() or 'the watchpoint could not be set')
        return watchpoint

    def _setWatchpoint(self, watchpoint, args):
        watchpoint.SetEnabled(bool(args.get('enabled', True)))
        watchpoint.SetIgnoreCount(int(args.get('ignorecount', 0) or 0))
        condition = _decodeHex(args.get('condition', ''))
        watchpoint.SetCondition(condition if condition else None)
        location = _tuple([('locid', '"0"'),
                           ('addr', _quote('0x%x' % watchpoint.GetWatchAddress())),
                           ('func', '""'), ('file', '""'), ('line', '"0"')])
        self.replyFields += [
            'lldbid=' + _quote(_WatchpointBase + watchpoint.GetID()),
            'enabled=' + _quote(1 if watchpoint.IsEnabled() else 0),
            'ignorecount=' + _quote(watchpoint.GetIgnoreCount()),
            'condition=' + _quote(hexEncode(watchpoint.GetCondition() or '')),
            'hitcount=' + _quote(watchpoint.GetHitCount()),
            'file=""', 'line="0"',
            'locations=[' + location + ']']

    def _whileStopped(self, action):
        # A breakpoint that LLDB writes into the running program stops it
        # with the stack of an earlier stop: the program is stopped for the
        # change and resumed, which drops what LLDB kept of that stack.
        process = self.process
        if process is None or process.GetState() not in (lldb.eStateRunning,
                                                         lldb.eStateStepping):
            action()
            return
        # The event thread decides whose stop it is: a breakpoint hit or an
        # end around the interrupt is reported as such and not resumed.
        with self.quietStopChanged:
            self.quietStop = 'pending'
        process.SendAsyncInterrupt()
        with self.quietStopChanged:
            # Bounded: an interrupt that never lands leaves a normal stop.
            self.quietStopChanged.wait_for(lambda: self.quietStop != 'pending',
                                           _QuietStopWait)
            resume = self.quietStop == 'ours'
            self.quietStop = None
        try:
            action()
        finally:
            if resume:
                process.Continue()

    @_command
    def insertBreakpoint(self, args):
        self._whileStopped(lambda: self._insertBreakpoint(args))

    def _insertBreakpoint(self, args):
        if self.target is None:
            raise DumperError('no target')
        if int(args.get('type', 0)) in (_WatchAddress, _WatchExpression):
            self._setWatchpoint(self._createWatchpoint(args), args)
            return
        breakpoint = self._createBreakpoint(args)
        if not breakpoint.IsValid():
            raise DumperError('the breakpoint could not be set')
        self._applyOptions(breakpoint, args)
        self.breakpointKeys[breakpoint.GetID()] = self._placement(args)
        self._reportBreakpoint(breakpoint, args)

    @_command
    def changeBreakpoint(self, args):
        self._whileStopped(lambda: self._changeBreakpoint(args))

    def _changeBreakpoint(self, args):
        watchpoint = self._watchpoint(args)
        if watchpoint is not None:
            self._setWatchpoint(watchpoint, args)
            return
        breakpoint = self._breakpoint(args)
        if self.breakpointKeys.get(breakpoint.GetID()) != self._placement(args):
            # Moved: a new breakpoint in its place.
            replacement = self._createBreakpoint(args)
            if not replacement.IsValid():
                raise DumperError('the breakpoint could not be set')
            del self.breakpointKeys[breakpoint.GetID()]
            self.target.BreakpointDelete(breakpoint.GetID())
            breakpoint = replacement
            self.breakpointKeys[breakpoint.GetID()] = self._placement(args)
        self._applyOptions(breakpoint, args)
        self._reportBreakpoint(breakpoint, args)

    @_command
    def removeBreakpoint(self, args):
        watchpoint = self._watchpoint(args)
        if watchpoint is not None:
            self.target.DeleteWatchpoint(watchpoint.GetID())
            return
        breakpoint = self._breakpoint(args)
        self.breakpointKeys.pop(breakpoint.GetID(), None)
        self.target.BreakpointDelete(breakpoint.GetID())


def _typeCode(raw):
    typeClass = raw.GetTypeClass()
    if typeClass == lldb.eTypeClassBuiltin:
        basic = raw.GetCanonicalType().GetUnqualifiedType().GetBasicType()
        return _basicCodes.get(basic, TypeCode.Integral)
    if typeClass == lldb.eTypeClassReference:
        return TypeCode.RValueReference if (raw.GetName() or '').endswith('&&') \
            else TypeCode.Reference
    return _classCodes.get(typeClass, TypeCode.Other)


_classCodes = {
    lldb.eTypeClassPointer: TypeCode.Pointer,
    lldb.eTypeClassArray: TypeCode.Array,
    lldb.eTypeClassStruct: TypeCode.Struct,
    lldb.eTypeClassClass: TypeCode.Struct,
    lldb.eTypeClassUnion: TypeCode.Union,
    lldb.eTypeClassEnumeration: TypeCode.Enum,
    lldb.eTypeClassFunction: TypeCode.Function,
    lldb.eTypeClassTypedef: TypeCode.Typedef,
}

_basicCodes = {
    lldb.eBasicTypeVoid: TypeCode.Void,
    lldb.eBasicTypeBool: TypeCode.Bool,
    lldb.eBasicTypeChar: TypeCode.Char,
    lldb.eBasicTypeSignedChar: TypeCode.Char,
    lldb.eBasicTypeUnsignedChar: TypeCode.Char,
    lldb.eBasicTypeWChar: TypeCode.Char,
    lldb.eBasicTypeSignedWChar: TypeCode.Char,
    lldb.eBasicTypeUnsignedWChar: TypeCode.Char,
    lldb.eBasicTypeChar16: TypeCode.Char,
    lldb.eBasicTypeChar32: TypeCode.Char,
    lldb.eBasicTypeFloat: TypeCode.Float,
    lldb.eBasicTypeDouble: TypeCode.Float,
    lldb.eBasicTypeLongDouble: TypeCode.Float,
    lldb.eBasicTypeHalf: TypeCode.Float,
}


class LldbType(_core.Type):
    __slots__ = ('raw',)

    def __init__(self, raw):
        self.raw = raw

    def name(self):
        return self.raw.GetName() or ''

    def code(self):
        return _typeCode(self.raw)

    def size(self):
        return self.raw.GetByteSize()

    def target(self):
        raw = self.raw
        code = _typeCode(raw)
        if code == TypeCode.Pointer:
            return LldbType(raw.GetPointeeType())
        if code in (TypeCode.Reference, TypeCode.RValueReference):
            return LldbType(raw.GetDereferencedType())
        if code == TypeCode.Array:
            return LldbType(raw.GetArrayElementType())
        if code == TypeCode.Typedef:
            return LldbType(raw.GetTypedefedType())
        raise DumperError('%s has no target type' % self.name())

    def stripTypedefs(self):
        raw = self.raw
        while raw.GetTypeClass() == lldb.eTypeClassTypedef:
            raw = raw.GetTypedefedType()
        return LldbType(raw)

    def unqualified(self):
        return LldbType(self.raw.GetUnqualifiedType())

    def arrayLength(self):
        element = self.raw.GetArrayElementType().GetByteSize()
        return self.raw.GetByteSize() // element if element else 0

    def templateArgument(self, index):
        raw = self.raw.GetCanonicalType()
        if raw.GetTemplateArgumentKind(index) == lldb.eTemplateArgumentKindType:
            return LldbType(raw.GetTemplateArgumentType(index))
        # Values among the arguments are only in the name.
        arguments = _core.templateArguments(raw.GetName() or '')
        text = arguments[index] if index < len(arguments) else ''
        try:
            return int(text.rstrip('uUlL'), 0)
        except ValueError:
            found = raw.GetTemplateArgumentType(index)
            if found.IsValid():
                return LldbType(found)
            raise DumperError('no template argument %d of %s' % (index, self.name()))

    def isSigned(self):
        return bool(self.raw.GetCanonicalType().GetTypeFlags() & lldb.eTypeIsSigned)

    def pointer(self):
        return LldbType(self.raw.GetPointerType())

    def alignment(self):
        # LLDB's Python interface has no alignment: the largest of the parts.
        raw = self.raw.GetCanonicalType()
        code = _typeCode(raw)
        if code == TypeCode.Array:
            return LldbType(raw.GetArrayElementType()).alignment()
        if code in (TypeCode.Struct, TypeCode.Union):
            parts = [raw.GetFieldAtIndex(i).GetType() for i in range(raw.GetNumberOfFields())]
            parts += [raw.GetDirectBaseClassAtIndex(i).GetType()
                      for i in range(raw.GetNumberOfDirectBaseClasses())]
            if raw.GetNumberOfVirtualBaseClasses() or raw.IsPolymorphicClass():
                return 8
            return max([LldbType(part).alignment() for part in parts] + [1])
        return _core.Type.alignment(self)

    def fieldOffset(self, name):
        raw = self.raw.GetCanonicalType()
        for i in range(raw.GetNumberOfFields()):
            field = raw.GetFieldAtIndex(i)
            if field.GetName() == name:
                return field.GetOffsetInBytes()
        raise DumperError('no field ' + name)


def _isEmptyClass(raw):
    raw = raw.GetCanonicalType()
    if raw.GetNumberOfFields() or raw.GetNumberOfVirtualBaseClasses() \
            or raw.IsPolymorphicClass():
        return False
    return all(_isEmptyClass(raw.GetDirectBaseClassAtIndex(i).GetType())
               for i in range(raw.GetNumberOfDirectBaseClasses()))


def _plain(raw):
    # LLDB's own formatters would hide the members the dumpers read.
    if raw.IsSynthetic():
        raw = raw.GetNonSyntheticValue()
    return raw


class LldbValue(_core.Value):
    __slots__ = ('raw',)

    def __init__(self, raw):
        self.raw = _plain(raw)

    def type(self):
        return LldbType(self.raw.GetType())

    def address(self):
        address = self.raw.GetLoadAddress()
        return None if address == lldb.LLDB_INVALID_ADDRESS else address

    def integer(self):
        raw = self.raw
        code = _typeCode(raw.GetType().GetCanonicalType())
        error = lldb.SBError()
        if code in (TypeCode.Pointer, TypeCode.Bool) or not LldbType(raw.GetType()).isSigned():
            number = raw.GetValueAsUnsigned(error)
        else:
            number = raw.GetValueAsSigned(error)
        if error.Fail():
            raise DumperError(error.GetCString())
        return number

    def floatingPoint(self):
        try:
            return float(self.raw.GetValue())
        except (TypeError, ValueError):
            raise DumperError('not a number')

    def display(self):
        return self.raw.GetValue() or self.raw.GetSummary() or ''

    def dereference(self):
        raw = self.raw.Dereference()
        if not raw.IsValid() or raw.GetError().Fail():
            raise DumperError('cannot dereference')
        return LldbValue(raw)

    def member(self, name):
        raw = self.raw.GetChildMemberWithName(name)
        if not raw.IsValid():
            raise DumperError('no member ' + name)
        return LldbValue(raw)

    def members(self):
        raw = self.raw
        typeObject = raw.GetType().GetCanonicalType()
        result = []
        # LLDB leaves empty bases out of the children.
        childIndex = 0
        for i in range(typeObject.GetNumberOfDirectBaseClasses()):
            base = typeObject.GetDirectBaseClassAtIndex(i)
            baseType = base.GetType()
            if _isEmptyClass(baseType):
                continue  # an empty base says nothing
            child = raw.GetChildAtIndex(childIndex)
            childIndex += 1
            result.append((baseType.GetName() or '', LldbValue(child) if child.IsValid() else None,
                           True, base.GetOffsetInBits(), 0))
        for i in range(typeObject.GetNumberOfFields()):
            field = typeObject.GetFieldAtIndex(i)
            name = field.GetName() or ''
            child = raw.GetChildMemberWithName(name) if name \
                else raw.GetChildAtIndex(childIndex + i)
            result.append((name, LldbValue(child) if child.IsValid() else None, False,
                           field.GetOffsetInBits(),
                           field.GetBitfieldSizeInBits() if field.IsBitfield() else 0))
        return result

    def element(self, index):
        raw = self.raw.GetChildAtIndex(index, lldb.eNoDynamicValues, True)
        if not raw.IsValid():
            raise DumperError('no element %d' % index)
        return LldbValue(raw)

    def cast(self, typeObject):
        return LldbValue(self.raw.Cast(typeObject.raw))

    def dynamic(self):
        dynamicValue = self.raw.GetDynamicValue(lldb.eDynamicDontRunTarget)
        if dynamicValue.IsValid() and dynamicValue.GetTypeName() != self.raw.GetTypeName():
            return LldbValue(dynamicValue)
        return self

    def isOptimizedOut(self):
        error = self.raw.GetError()
        return error.Fail() and 'optimized out' in (error.GetCString() or '')
