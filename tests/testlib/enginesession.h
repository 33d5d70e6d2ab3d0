#pragma once

#include <debugger/debuggerengine.h>
#include <debugger/debuggerruncontrol.h>

#include <QPointer>
#include <QTest>

#include <memory>

namespace TestLib {

// A debugging session of one engine of the test's own class, started as the
// plugin starts one, through its run control.
template <class Engine>
struct EngineSession
{
    Engine *engine = nullptr;
    QPointer<Engine> guard;
    std::unique_ptr<Debugger::DebuggerRunControl> runControl;

    void start(const Debugger::DebuggerRunParameters &rp)
    {
        engine = new Engine(rp);
        guard = engine;
        runControl.reset(new Debugger::DebuggerRunControl(nullptr, engine));
        runControl->start();
    }

    bool finished() const
    {
        return guard.isNull() || engine->state() == Debugger::DebuggerFinished;
    }

    // Ends whatever the session still does: an orderly abort, then the
    // kill; true once it has ended.
    bool finish()
    {
        if (finished())
            return true;
        engine->abortDebugger();
        if (!QTest::qWaitFor([this] { return finished(); }, 5000))
            engine->abortDebugger();
        return QTest::qWaitFor([this] { return finished(); }, 10000);
    }
};

} // namespace TestLib
