#pragma once

#include <testlib/cdbsession.h>

#include <QByteArray>
#include <QList>

// CDB's answers to what a recording engine wrote, fed back as CDB prints them.
namespace CdbTest {

// The command lines written, without the echo markers around native ones
// and without the extension's prefix and token.
inline QList<QByteArray> commandsWritten(const RecordingCdb &engine)
{
    QList<QByteArray> commands;
    for (const QByteArray &entry : engine.written) {
        const QList<QByteArray> lines = entry.split('\n');
        QByteArray line = lines.size() >= 3 && lines.at(0).startsWith(".echo ") ? lines.at(1)
                                                                                 : lines.at(0);
        if (!engine.extensionPrefix().isEmpty() && line.startsWith(engine.extensionPrefix()))
            line.remove(0, engine.extensionPrefix().size());
        const int token = line.indexOf(" -t ");
        if (token > 0) {
            const int end = line.indexOf(' ', token + 4);
            line.remove(token, (end < 0 ? line.size() : end) - token);
        }
        commands << line;
    }
    return commands;
}

// The token of the last command written that begins with command (after the
// extension's prefix); -1 when there is none.
inline int lastToken(const RecordingCdb &engine, const QByteArray &command)
{
    const QByteArray prefix = engine.extensionPrefix();
    for (int i = engine.written.size() - 1; i >= 0; --i) {
        const QList<QByteArray> lines = engine.written.at(i).split('\n');
        if (lines.size() >= 3 && lines.at(0).startsWith(".echo \"<token>")
            && lines.at(1).startsWith(command)) {
            return lines.at(0).mid(14, lines.at(0).size() - 16).toInt();
        }
        const QByteArray line = lines.at(0);
        if (line.startsWith(prefix + command + " -t "))
            return line.mid(prefix.size() + command.size() + 4).split(' ').value(0).toInt();
    }
    return -1;
}

// The output of the last native command of that text.
inline void replyNative(RecordingCdb &engine, const QByteArray &command, const QByteArray &text)
{
    const QByteArray token = QByteArray::number(lastToken(engine, command));
    QList<QByteArray> lines{"<token>" + token + '<'};
    if (!text.isEmpty())
        lines += text.split('\n');
    lines << "<token>" + token + '>';
    engine.feed(lines);
}

// The extension's reply to its last command of that name: a result, or an
// error message.
inline void replyExtension(RecordingCdb &engine, const QByteArray &command,
                           const QByteArray &payload, bool ok = true)
{
    engine.feed({QByteArray("<orbelincdbext>|") + (ok ? 'R' : 'N') + '|'
                 + QByteArray::number(lastToken(engine, command)) + "|0|" + command + '|'
                 + payload});
}

} // namespace CdbTest
