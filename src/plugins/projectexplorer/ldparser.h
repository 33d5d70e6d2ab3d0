#pragma once

#include "ioutputparser.h"

#include <QRegularExpression>

namespace ProjectExplorer {

// Reads the messages of the GNU linkers, collect2, ar and ranlib on standard
// error; every issue is reported at once.
class LdParser : public IOutputParser
{
    Q_OBJECT

public:
    LdParser();

    void stdError(const QString &line) override;

    // Lines of the distributed build tool are its own and never parsed.
    static bool isDistributedBuildLine(const QString &line);
    // The issue of a message behind a tool's name: "warning: " makes it a
    // warning, "fatal: " is dropped; anything else is an error.
    static Task toolMessageTask(const QString &message);

private:
    QRegularExpression m_ranlib;
    QRegularExpression m_regExpLinker;
    QRegularExpression m_regExpGccNames;
};

} // namespace ProjectExplorer
