#include "gdbserverstarter.h"

#include <core/asynchronousmessagebox.h>
#include <projectexplorer/devicekitinformation.h>
#include <projectexplorer/devicesupport/deviceprocessesdialog.h>
#include <projectexplorer/devicesupport/deviceprocesslist.h>
#include <projectexplorer/devicesupport/deviceusedportsgatherer.h>
#include <projectexplorer/kit.h>
#include <projectexplorer/kitchooser.h>
#include <utils/orbassert.h>
#include <utils/portlist.h>

using namespace ProjectExplorer;

namespace Debugger::Internal {

class GdbServerStarterPrivate
{
public:
    explicit GdbServerStarterPrivate(QObject *owner) : gatherer(owner) {}

    DeviceProcessesDialog *dialog = nullptr;
    bool attachAfterServerStart = false;
    DeviceProcessItem process;
    Kit *kit = nullptr;
    IDevice::ConstPtr device;
    DeviceUsedPortsGatherer gatherer;
};

GdbServerStarter::GdbServerStarter(DeviceProcessesDialog *dlg, bool attachAfterServerStart)
    : QObject(dlg), d(new GdbServerStarterPrivate(this))
{
    d->dialog = dlg;
    // The dialog's kit chooser is its only one.
    auto chooser = dlg ? dlg->findChild<KitChooser *>() : nullptr;
    d->kit = chooser ? chooser->currentKit() : nullptr;
    if (dlg)
        d->process = dlg->currentProcess();
    d->device = DeviceKitInformation::device(d->kit);
    d->attachAfterServerStart = attachAfterServerStart;
}

GdbServerStarter::~GdbServerStarter() = default;

void GdbServerStarter::run()
{
    if (!d->device) {
        Utils::writeAssertLocation("d->device", "debugger/gdb/startgdbserverdialog", __LINE__);
        return;
    }
    connect(&d->gatherer, &DeviceUsedPortsGatherer::error,
            this, &GdbServerStarter::portGathererError);
    connect(&d->gatherer, &DeviceUsedPortsGatherer::portListReady,
            this, &GdbServerStarter::portListReady);
    // The gatherer does not look for used ports yet: nothing starts it, and
    // the rest follows from its signals once it does.
}

void GdbServerStarter::handleRemoteError(const QString &errorMessage)
{
    Core::AsynchronousMessageBox::critical(tr("Remote Error"), errorMessage);
}

void GdbServerStarter::portGathererError(const QString &errorMessage)
{
    logMessage(tr("Could not retrieve list of free ports:"));
    logMessage(errorMessage);
    logMessage(tr("Process aborted"));
}

void GdbServerStarter::portListReady()
{
    if (!d->device)
        return;
    Utils::PortList ports = d->device->freePorts();
    const int port = d->gatherer.getNextFreePort(&ports);
    if (port == -1) {
        Utils::writeAssertLocation("false", "debugger/gdb/startgdbserverdialog", __LINE__);
        logMessage(tr("Process aborted"));
        return;
    }

    QByteArray cmd = d->device->debugServerPath().toUtf8();
    if (cmd.isEmpty())
        cmd = "gdbserver";
    cmd += " --attach :" + QByteArray::number(port) + ' '
            + QByteArray::number(d->process.pid);
    logMessage(tr("Running command: %1").arg(QString::fromLatin1(cmd)));
}

void GdbServerStarter::handleProcessClosed(int status)
{
    logMessage(tr("Process gdbserver finished. Status: %1").arg(status));
}

void GdbServerStarter::handleProcessErrorOutput()
{
}

void GdbServerStarter::handleProcessOutputAvailable()
{
}

void GdbServerStarter::handleProcessStarted()
{
    logMessage(tr("Starting gdbserver..."));
}

void GdbServerStarter::handleConnectionError()
{
}

void GdbServerStarter::logMessage(const QString &line)
{
    if (d->dialog)
        d->dialog->logMessage(line);
}

} // namespace Debugger::Internal
