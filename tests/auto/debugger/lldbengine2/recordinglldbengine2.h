/*
 * Lets a test compare what the engine did with plain lists. The overrides sit at the points where
 * the engine reports, changes state and writes a command, and note each call in order. Reports and
 * states then go on to the base class, so the engine behaves as usual; a write goes on only while
 * forward is true, so commands can be checked with no LLDB running.
 */
#pragma once

#include <debugger/lldb/lldbengine2.h>

#include <QByteArrayList>
#include <QStringList>

#include <algorithm>

// The command-line LLDB engine recording what it logs and what it writes to
// LLDB, line by line.
class RecordingLldbEngine2 : public Debugger::Internal::LldbEngine2
{
public:
    using LldbEngine2::LldbEngine2;

    QStringList messages;  // "channel:text"
    QByteArrayList written; // each write, without its line feed
    QStringList states;
    bool forward = true;    // whether writes reach LLDB

    void showMessage(const QString &message, int channel = Debugger::Internal::ChannelDebug,
                     int timeout = -1) const override
    {
        // The base method is const, so noting the message needs the cast; this holds as long as
        // the engine object itself is not const.
        const_cast<RecordingLldbEngine2 *>(this)->messages
            << QString::number(channel) + QLatin1Char(':') + message;
        LldbEngine2::showMessage(message, channel, timeout);
    }

    void setState(Debugger::DebuggerState state, bool forced = false) override
    {
        states << QLatin1String(Debugger::Internal::stateName(state));
        LldbEngine2::setState(state, forced);
    }

    bool wrote(const QByteArray &line) const { return written.contains(line); }
    QByteArrayList writtenStarting(const QByteArray &start) const
    {
        QByteArrayList result;
        std::copy_if(written.cbegin(), written.cend(), std::back_inserter(result),
                     [&start](const QByteArray &w) { return w.startsWith(start); });
        return result;
    }
    QString log() const { return messages.mid(messages.size() - 40).join(QLatin1Char('\n')); }

protected:
    void writeToProcess(const QByteArray &data) override
    {
        // At most one line feed is cut, and the write is noted even when forward is false.
        written << (data.endsWith('\n') ? data.chopped(1) : data);
        if (forward)
            LldbEngine2::writeToProcess(data);
    }
};
