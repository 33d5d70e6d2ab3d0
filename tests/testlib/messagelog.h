#pragma once

#include <QRegularExpression>
#include <QStringList>
#include <QtGlobal>

// Collects the warnings and debug lines (soft assertions among them) written
// while it lives, so a test can compare them whole, in order.
namespace TestLib {

class MessageLog
{
public:
    MessageLog()
    {
        lines().clear();
        m_previous = qInstallMessageHandler(&MessageLog::record);
    }
    ~MessageLog() { qInstallMessageHandler(m_previous); }

    // The conditions of the soft assertions, without file and line.
    QStringList softAssertions() const
    {
        static const QRegularExpression re("^SOFT ASSERT: \"(.*)\" in file ");
        QStringList result;
        for (const QString &line : lines()) {
            const QRegularExpressionMatch m = re.match(line);
            if (m.hasMatch())
                result << m.captured(1);
        }
        return result;
    }

    // Everything else, as written.
    QStringList warnings() const
    {
        QStringList result;
        for (const QString &line : lines()) {
            if (!line.startsWith("SOFT ASSERT: "))
                result << line;
        }
        return result;
    }

private:
    static QStringList &lines()
    {
        static QStringList list;
        return list;
    }
    static void record(QtMsgType type, const QMessageLogContext &, const QString &text)
    {
        if (type == QtWarningMsg || type == QtDebugMsg)
            lines() << text;
    }

    QtMessageHandler m_previous = nullptr;
};

} // namespace TestLib
