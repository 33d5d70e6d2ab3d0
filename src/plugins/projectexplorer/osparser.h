#pragma once

#include "ioutputparser.h"

namespace ProjectExplorer {

// The parser of operating-system messages; every kit's chain starts with one.
class OsParser : public IOutputParser
{
    Q_OBJECT

public:
    OsParser();

    void stdError(const QString &line) override;
    void stdOutput(const QString &line) override;
    bool hasFatalErrors() const override;

private:
    bool m_hasFatalError = false;
};

} // namespace ProjectExplorer
