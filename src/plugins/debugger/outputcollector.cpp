#include "outputcollector.h"

namespace Debugger::Internal {

OutputCollector::~OutputCollector() { shutdown(); }
bool OutputCollector::listen() { return false; }
void OutputCollector::shutdown() {}
QString OutputCollector::serverName() const { return m_slaveName; }
QString OutputCollector::errorString() const { return m_errorString; }
void OutputCollector::bytesAvailable() {}

} // namespace Debugger::Internal
