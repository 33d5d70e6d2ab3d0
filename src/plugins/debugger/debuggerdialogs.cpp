/*
 * Builds the dialogs in which the user says what to debug, from a program with its arguments to a
 * remote session, a core file or a plain address. Their widgets hold the entered state: setters
 * fill them before a dialog runs and getters read them afterwards. StartApplicationDialog::run()
 * covers the whole round itself, from the stored history through the dialog to the run parameters,
 * while the other dialogs leave that to their caller. In AttachCoreDialog edits lead back to
 * changed(), which may take the executable from the core before it refreshes the fields and the OK
 * button.
 */
#include "debuggerdialogs.h"

#include "cdb/cdbengine.h"
#include "debuggerkitinformation.h"
#include "debuggerrunparameters.h"
#include "gdb/gdbcoreengine.h"

#include <core/icore.h>
#include <projectexplorer/devicekitinformation.h>
#include <projectexplorer/kit.h>
#include <projectexplorer/kitmanager.h>
#include <projectexplorer/projectexplorerconstants.h>
#include <projectexplorer/toolchain.h>
#include <projectexplorer/toolchainkitinformation.h>
#include <utils/fancylineedit.h>
#include <utils/orbassert.h>
#include <utils/pathchooser.h>
#include <utils/plaintext.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QTemporaryFile>
#include <QTextBrowser>
#include <QTreeView>
#include <QVBoxLayout>

using namespace ProjectExplorer;
using namespace Utils;

namespace Debugger::Internal {

// The history shares the DebugMode group with most of the debugger options, so the array needs a
// name that no option key uses.
static const char historyGroupC[] = "DebugMode";
static const char historyArrayC[] = "StartApplication";
// Beyond this many runs the oldest are dropped.
static const int maxHistoryC = 10;

// The parent owns the line, so callers can hand it to a layout and forget it.
static QFrame *sunkenLine(QWidget *parent)
{
    auto line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// A kit without a device counts as not desktop. StartApplicationDialog::run() wants such a kit
// treated as local and tests for the missing device itself before asking here.
static bool isDesktopDevice(const Kit *k)
{
    const IDevice::ConstPtr device = DeviceKitInformation::device(k);
    return device && device->type() == Core::Id(Constants::DESKTOP_DEVICE_TYPE);
}

// DebuggerKitChooser

DebuggerKitChooser::DebuggerKitChooser(Mode mode, QWidget *parent)
    : KitChooser(parent)
    , m_hostAbi(Abi::hostAbi())
    , m_mode(mode)
{
    // Decides which kits are offered: one without a valid debugger never is, and local debugging
    // also asks for a tool chain that targets the host's operating system. Only the system is
    // compared, so a 32-bit tool chain passes on a 64-bit host of the same system.
    setKitPredicate([this](const Kit *k) {
        if (!DebuggerKitInformation::isValidDebugger(k))
            return false;
        if (m_mode == LocalDebugging) {
            const ToolChain *tc = ToolChainKitInformation::toolChain(k);
            return tc && tc->targetAbi().os() == m_hostAbi.os();
        }
        // For modes other than LocalDebugging a valid debugger is enough; the target may be
        // another system.
        return true;
    });
}

QString DebuggerKitChooser::kitToolTip(Kit *k) const
{
    // It holds the debugger's path, which may look like markup.
    return plainTextToolTip(DebuggerKitInformation::displayString(k));
}

// StartApplicationParameters

QString StartApplicationParameters::displayName() const
{
    const int maxLength = 60;

    // The larger of the two positions is the last separator of either style, and + 1 steps past
    // it: in "/usr/bin/app" the slash at 8 makes mid(9) return "app". With no separator both are
    // -1 and the whole text is kept.
    QString name = localExecutable.mid(
                       qMax(localExecutable.lastIndexOf(QLatin1Char('/')),
                            localExecutable.lastIndexOf(QLatin1Char('\\'))) + 1)
                   + QLatin1Char(' ') + processArgs;
    if (name.size() > maxLength) {
        // Cuts at the last space at or before position 60, so that no argument is broken up. Only
        // a name without a space that early, such as a 70-character file name, is cut at 60
        // itself.
        int index = name.lastIndexOf(QLatin1Char(' '), maxLength);
        if (index < 0)
            index = maxLength;
        // A character outside the BMP is not cut in half.
        if (index > 0 && name.at(index - 1).isHighSurrogate())
            --index;
        name.truncate(index);
        name += QLatin1String("...");
    }

    // A kit that has since been removed is not found, and the entry is then shown without a kit
    // name.
    if (Kit *kit = KitManager::find(kitId))
        name += QString::fromLatin1(" (%1)").arg(kit->displayName());

    return name;
}

// run() compares with this to tell whether the entries were changed, so a new member has to be
// added here as well as in toSettings() and fromSettings(). Otherwise a change to it alone would
// not reach the history.
bool StartApplicationParameters::equals(const StartApplicationParameters &rhs) const
{
    return kitId == rhs.kitId
        && serverPort == rhs.serverPort
        && serverAddress == rhs.serverAddress
        && localExecutable == rhs.localExecutable
        && processArgs == rhs.processArgs
        && workingDirectory == rhs.workingDirectory
        && breakAtMain == rhs.breakAtMain
        && runInTerminal == rhs.runInTerminal
        && serverStartScript == rhs.serverStartScript
        && debugInfoLocation == rhs.debugInfoLocation;
}

// Writes to whatever group or array index the caller has opened; run() stores one entry per index.
// The key names are shared with fromSettings() and must match it letter by letter.
void StartApplicationParameters::toSettings(QSettings *settings) const
{
    settings->setValue(QLatin1String("LastKitId"), kitId.toSetting());
    settings->setValue(QLatin1String("LastServerPort"), serverPort);
    settings->setValue(QLatin1String("LastServerAddress"), serverAddress);
    settings->setValue(QLatin1String("LastExternalExecutable"), localExecutable);
    settings->setValue(QLatin1String("LastExternalExecutableArguments"), processArgs);
    settings->setValue(QLatin1String("LastExternalWorkingDirectory"), workingDirectory);
    settings->setValue(QLatin1String("LastExternalBreakAtMain"), breakAtMain);
    settings->setValue(QLatin1String("LastExternalRunInTerminal"), runInTerminal);
    settings->setValue(QLatin1String("LastServerStartScript"), serverStartScript);
    settings->setValue(QLatin1String("LastDebugInfoLocation"), debugInfoLocation);
}

// A key that is missing yields an empty text, false or 0, so an incomplete entry can still be
// read.
void StartApplicationParameters::fromSettings(const QSettings *settings)
{
    kitId = Core::Id::fromSetting(settings->value(QLatin1String("LastKitId")));
    serverPort = settings->value(QLatin1String("LastServerPort")).toUInt();
    serverAddress = settings->value(QLatin1String("LastServerAddress")).toString();
    localExecutable = settings->value(QLatin1String("LastExternalExecutable")).toString();
    processArgs = settings->value(QLatin1String("LastExternalExecutableArguments")).toString();
    workingDirectory = settings->value(QLatin1String("LastExternalWorkingDirectory")).toString();
    breakAtMain = settings->value(QLatin1String("LastExternalBreakAtMain")).toBool();
    runInTerminal = settings->value(QLatin1String("LastExternalRunInTerminal")).toBool();
    serverStartScript = settings->value(QLatin1String("LastServerStartScript")).toString();
    debugInfoLocation = settings->value(QLatin1String("LastDebugInfoLocation")).toString();
}

// StartApplicationDialog

class StartApplicationDialogPrivate
{
public:
    // The widgets are children of the dialog, which deletes them; deleting this struct frees only
    // the pointers.
    KitChooser *kitChooser;
    QLabel *serverPortLabel;
    QLabel *serverAddressLabel;
    QSpinBox *serverPortSpinBox;
    QLineEdit *serverAddressEdit;
    PathChooser *localExecutablePathChooser;
    FancyLineEdit *arguments;
    PathChooser *workingDirectory;
    QCheckBox *runInTerminalCheckBox;
    QCheckBox *breakAtMainCheckBox;
    PathChooser *serverStartScriptPathChooser;
    QLabel *serverStartScriptLabel;
    PathChooser *debuginfoPathChooser;
    QComboBox *historyComboBox;
    QDialogButtonBox *buttonBox;
};

StartApplicationDialog::StartApplicationDialog(QWidget *parent)
    : QDialog(parent)
    , d(new StartApplicationDialogPrivate)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("Start Debugger"));

    d->kitChooser = new KitChooser(this);
    d->kitChooser->populate();

    // Kept as a member, like the address and script labels, because run() has to hide the label
    // together with its field.
    d->serverPortLabel = new QLabel(tr("Server port:"), this);
    d->serverPortSpinBox = new QSpinBox(this);
    // Values outside the range are clamped, so a stored port of 0 shows as 1.
    d->serverPortSpinBox->setRange(1, 65535);

    d->serverAddressLabel = new QLabel(tr("Override server address"), this);
    d->serverAddressEdit = new QLineEdit(this);

    d->localExecutablePathChooser = new PathChooser(this);
    d->localExecutablePathChooser->setExpectedKind(PathChooser::File);
    d->localExecutablePathChooser->setPromptDialogTitle(tr("Select Executable"));
    d->localExecutablePathChooser->setHistoryCompleter(QLatin1String("LocalExecutable"));

    d->arguments = new FancyLineEdit(this);
    d->arguments->setHistoryCompleter(QLatin1String("CommandlineArguments"));

    d->workingDirectory = new PathChooser(this);
    d->workingDirectory->setExpectedKind(PathChooser::ExistingDirectory);
    d->workingDirectory->setPromptDialogTitle(tr("Select Working Directory"));
    d->workingDirectory->setHistoryCompleter(QLatin1String("WorkingDirectory"));

    d->runInTerminalCheckBox = new QCheckBox(this);
    d->breakAtMainCheckBox = new QCheckBox(this);

    d->serverStartScriptPathChooser = new PathChooser(this);
    d->serverStartScriptPathChooser->setExpectedKind(PathChooser::File);
    d->serverStartScriptPathChooser->setPromptDialogTitle(tr("Select Server Start Script"));
    d->serverStartScriptPathChooser->setToolTip(tr(
        "This option can be used to point to a script that will be used "
        "to start a debug server. If the field is empty, "
        "Vortane's default methods to set up debug servers will be used."));
    d->serverStartScriptLabel = new QLabel(tr("&Server start script:"), this);
    // A buddy gets the focus when the label's shortcut is pressed. addRow() sets this up only for
    // labels it creates from text.
    d->serverStartScriptLabel->setBuddy(d->serverStartScriptPathChooser);
    d->serverStartScriptLabel->setToolTip(d->serverStartScriptPathChooser->toolTip());

    d->debuginfoPathChooser = new PathChooser(this);
    d->debuginfoPathChooser->setPromptDialogTitle(tr("Select Location of Debugging Information"));
    d->debuginfoPathChooser->setToolTip(tr(
        "Base path for external debug information and debug sources. "
        "If empty, $SYSROOT/usr/lib/debug will be chosen."));
    d->debuginfoPathChooser->setHistoryCompleter(QLatin1String("Debugger.DebugLocation.History"));

    d->historyComboBox = new QComboBox(this);

    d->buttonBox = new QDialogButtonBox(this);
    d->buttonBox->setStandardButtons(QDialogButtonBox::Cancel | QDialogButtonBox::Ok);
    d->buttonBox->button(QDialogButtonBox::Ok)->setDefault(true);

    auto formLayout = new QFormLayout;
    formLayout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    formLayout->addRow(tr("&Kit:"), d->kitChooser);
    formLayout->addRow(d->serverPortLabel, d->serverPortSpinBox);
    formLayout->addRow(d->serverAddressLabel, d->serverAddressEdit);
    formLayout->addRow(tr("Local &executable:"), d->localExecutablePathChooser);
    formLayout->addRow(tr("Command line &arguments:"), d->arguments);
    formLayout->addRow(tr("&Working directory:"), d->workingDirectory);
    formLayout->addRow(tr("Run in &terminal:"), d->runInTerminalCheckBox);
    formLayout->addRow(tr("Break at \"&main\":"), d->breakAtMainCheckBox);
    formLayout->addRow(d->serverStartScriptLabel, d->serverStartScriptPathChooser);
    formLayout->addRow(tr("Debug &information:"), d->debuginfoPathChooser);
    formLayout->addRow(sunkenLine(this));
    formLayout->addRow(tr("&Recent:"), d->historyComboBox);

    auto verticalLayout = new QVBoxLayout(this);
    verticalLayout->addLayout(formLayout);
    verticalLayout->addStretch();
    verticalLayout->addWidget(sunkenLine(this));
    verticalLayout->addWidget(d->buttonBox);

    connect(d->localExecutablePathChooser, &PathChooser::rawPathChanged,
            this, &StartApplicationDialog::updateState);
    connect(d->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(d->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(d->historyComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged),
            this, &StartApplicationDialog::historyIndexChanged);

    updateState();
}

StartApplicationDialog::~StartApplicationDialog()
{
    delete d;
}

// Takes the list oldest first and shows it newest first: runs A, B, C appear as C, B, A. Entries
// without an executable are left out of the box, though the caller's list keeps them.
void StartApplicationDialog::setHistory(const QList<StartApplicationParameters> &list)
{
    // Clearing a filled box and adding to an empty one both change the current index, so
    // historyIndexChanged() already runs while the box is being filled.
    d->historyComboBox->clear();
    for (int i = list.size() - 1; i >= 0; --i) {
        const StartApplicationParameters &p = list.at(i);
        if (!p.localExecutable.isEmpty())
            d->historyComboBox->addItem(p.displayName(), QVariant::fromValue(p));
    }
}

// Replaces all fields with those of the chosen run. The index is -1 when the box has become empty,
// and then there is nothing to copy.
void StartApplicationDialog::historyIndexChanged(int index)
{
    if (index < 0)
        return;
    const QVariant v = d->historyComboBox->itemData(index);
    ORB_ASSERT(v.canConvert<StartApplicationParameters>(), return);
    setParameters(v.value<StartApplicationParameters>());
}

// Only the executable decides about OK; the remaining fields are accepted as they stand.
void StartApplicationDialog::updateState()
{
    const bool okEnabled = d->localExecutablePathChooser->isValid();
    d->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(okEnabled);
}

// Runs the dialog and fills in runParameters. Cancelling returns false before the parameters, the
// kit or the stored history have been touched. The start mode must be set on entry, because it
// decides whether the server fields are shown.
bool StartApplicationDialog::run(QWidget *parent, DebuggerRunParameters *runParameters,
                                 Kit **kit)
{
    const bool attachRemote = runParameters->startMode == AttachToRemoteServer;
    QSettings *settings = Core::ICore::settings();

    QList<StartApplicationParameters> history;
    settings->beginGroup(QLatin1String(historyGroupC));
    const int arraySize = settings->beginReadArray(QLatin1String(historyArrayC));
    // Fills the list oldest first, as it was written, so back() is the latest run.
    for (int i = 0; i < arraySize; ++i) {
        settings->setArrayIndex(i);
        StartApplicationParameters p;
        p.fromSettings(settings);
        history.append(p);
    }
    settings->endArray();
    settings->endGroup();
    // An empty list would make back() below undefined, so a blank entry stands in on the first
    // run.
    if (history.isEmpty())
        history.append(StartApplicationParameters());

    StartApplicationDialog dialog(parent);
    dialog.setHistory(history);
    // Loads the latest run even when setHistory() left it out for lack of an executable.
    dialog.setParameters(history.back());
    // Hiding does not empty the fields: what the latest run stored in them still comes back from
    // parameters().
    if (!attachRemote) {
        dialog.d->serverStartScriptPathChooser->setVisible(false);
        dialog.d->serverStartScriptLabel->setVisible(false);
        dialog.d->serverPortSpinBox->setVisible(false);
        dialog.d->serverPortLabel->setVisible(false);
        dialog.d->serverAddressLabel->setVisible(false);
        dialog.d->serverAddressEdit->setVisible(false);
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;

    const StartApplicationParameters newParameters = dialog.parameters();
    // Only a repeat of the latest run is skipped. Picking an older entry again adds it as the
    // newest, so A, B and then A are stored as three entries.
    if (newParameters != history.back()) {
        history.append(newParameters);
        // With ten entries stored the new one makes eleven, and one is taken from the old end.
        while (history.size() > maxHistoryC)
            history.takeFirst();
        settings->beginGroup(QLatin1String(historyGroupC));
        // The whole array is rewritten, because dropping the oldest entry moves the others down by
        // one. QSettings works out the size from the highest index written.
        settings->beginWriteArray(QLatin1String(historyArrayC));
        for (int i = 0; i < history.size(); ++i) {
            settings->setArrayIndex(i);
            history.at(i).toSettings(settings);
        }
        settings->endArray();
        settings->endGroup();
    }

    runParameters->executable = newParameters.localExecutable;
    // An entered address replaces the channel the caller set, an empty one leaves it. For a remote
    // attach, "board" and port 2345 give "board:2345".
    const QString inputAddress = dialog.d->serverAddressEdit->text();
    if (!inputAddress.isEmpty())
        runParameters->remoteChannel = inputAddress;
    runParameters->remoteChannel += QLatin1Char(':') + QString::number(newParameters.serverPort);
    runParameters->displayName = newParameters.displayName();
    runParameters->workingDirectory = newParameters.workingDirectory;
    runParameters->useTerminal = newParameters.runInTerminal;
    // Arguments the caller already put in stay when the field is empty.
    if (!newParameters.processArgs.isEmpty())
        runParameters->processArgs = newParameters.processArgs;
    runParameters->breakOnMain = newParameters.breakAtMain;
    runParameters->serverStartScript = newParameters.serverStartScript;
    runParameters->debugInfoLocation = newParameters.debugInfoLocation;

    Kit *k = dialog.d->kitChooser->currentKit();
    if (!attachRemote) {
        // A program counts as local when the kit is missing, names no device or names the desktop;
        // any other device means starting a remote process. The mode of a remote attach stays as
        // it was.
        const bool isLocal = !k || !DeviceKitInformation::device(k) || isDesktopDevice(k);
        runParameters->startMode = isLocal ? StartExternalProgram : StartRemoteProcess;
    }
    // The caller may pass null for kit, and may get null back when no kit is selected.
    if (kit)
        *kit = k;
    return true;
}

// Reads the widgets as they are, whether or not their contents are valid. Together with
// setParameters() it has to cover each member, or the value would get lost on its way through the
// dialog.
StartApplicationParameters StartApplicationDialog::parameters() const
{
    StartApplicationParameters result;
    result.localExecutable = d->localExecutablePathChooser->path();
    result.serverPort = d->serverPortSpinBox->value();
    result.serverAddress = d->serverAddressEdit->text();
    result.kitId = d->kitChooser->currentKitId();
    result.debugInfoLocation = d->debuginfoPathChooser->path();
    result.processArgs = d->arguments->text();
    result.workingDirectory = d->workingDirectory->path();
    result.breakAtMain = d->breakAtMainCheckBox->isChecked();
    result.runInTerminal = d->runInTerminalCheckBox->isChecked();
    result.serverStartScript = d->serverStartScriptPathChooser->path();
    return result;
}

void StartApplicationDialog::setParameters(const StartApplicationParameters &p)
{
    d->kitChooser->setCurrentKitId(p.kitId);
    d->serverPortSpinBox->setValue(int(p.serverPort));
    d->serverAddressEdit->setText(p.serverAddress);
    d->localExecutablePathChooser->setFileName(FileName::fromString(p.localExecutable));
    d->serverStartScriptPathChooser->setFileName(FileName::fromString(p.serverStartScript));
    d->debuginfoPathChooser->setFileName(FileName::fromString(p.debugInfoLocation));
    d->arguments->setText(p.processArgs);
    d->workingDirectory->setFileName(FileName::fromString(p.workingDirectory));
    d->runInTerminalCheckBox->setChecked(p.runInTerminal);
    d->breakAtMainCheckBox->setChecked(p.breakAtMain);
    // Brings OK up to date even if the new path equals the old one and no signal came.
    updateState();
}

// AttachToQmlPortDialog

AttachToQmlPortDialog::AttachToQmlPortDialog(QWidget *parent)
    : QDialog(parent)
    , m_kitChooser(new DebuggerKitChooser(DebuggerKitChooser::AnyDebugging, this))
    , m_portSpinBox(new QSpinBox(this))
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("Start Debugger"));

    m_kitChooser->populate();
    // Must come before setValue(): a new spin box stops at 99, and 3768 would be cut down to that.
    m_portSpinBox->setMaximum(65535);
    m_portSpinBox->setValue(3768);

    auto buttonBox = new QDialogButtonBox(this);
    buttonBox->setStandardButtons(QDialogButtonBox::Cancel | QDialogButtonBox::Ok);
    buttonBox->button(QDialogButtonBox::Ok)->setDefault(true);

    auto formLayout = new QFormLayout;
    formLayout->addRow(tr("Kit:"), m_kitChooser);
    formLayout->addRow(tr("&Port:"), m_portSpinBox);

    auto verticalLayout = new QVBoxLayout(this);
    verticalLayout->addLayout(formLayout);
    verticalLayout->addWidget(buttonBox);

    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

AttachToQmlPortDialog::~AttachToQmlPortDialog() = default;

// Ports above 65535 or below 0 are clamped by the spin box.
void AttachToQmlPortDialog::setPort(const int port)
{
    m_portSpinBox->setValue(port);
}

int AttachToQmlPortDialog::port() const
{
    return m_portSpinBox->value();
}

Kit *AttachToQmlPortDialog::kit() const
{
    return m_kitChooser->currentKit();
}

void AttachToQmlPortDialog::setKitId(Core::Id id)
{
    m_kitChooser->setCurrentKitId(id);
}

// StartRemoteCdbDialog

static const char cdbConnectionSyntax[] =
    "Server:Port<br>"
    "tcp:server=Server,port=Port[,password=Password][,ipversion=6]\n"
    "tcp:clicon=Server,port=Port[,password=Password][,ipversion=6]\n"
    "npipe:server=Server,pipe=PipeName[,password=Password]\n"
    "com:port=COMPort,baud=BaudRate,channel=COMChannel[,password=Password]\n"
    "spipe:proto=Protocol,{certuser=Cert|machuser=Cert},server=Server,pipe=PipeName[,password=Password]\n"
    "ssl:proto=Protocol,{certuser=Cert|machuser=Cert},server=Server,port=Socket[,password=Password]\n"
    "ssl:proto=Protocol,{certuser=Cert|machuser=Cert},clicon=Server,port=Socket[,password=Password]";

// The libraries are embedded in the plugin and deployed with the other
// debugger helpers; the user copies the one matching the remote CDB from there.
static QString cdbExtensionLibrary(bool is64Bit)
{
    const QString path = extensionLibraryPath(is64Bit);
    // Falls back to the bare file name when the library has not been deployed, so the help text
    // still tells what to look for. The path ends up in rich text, so its special characters are
    // escaped.
    if (!QFileInfo(path).isFile())
        return extensionLibraryName(is64Bit);
    return QDir::toNativeSeparators(path).toHtmlEscaped();
}

StartRemoteCdbDialog::StartRemoteCdbDialog(QWidget *parent)
    : QDialog(parent)
    , m_lineEdit(new QLineEdit(this))
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("Start a CDB Remote Session"));

    auto groupBox = new QGroupBox(this);

    auto helpLabel = new QLabel(groupBox);
    helpLabel->setTextFormat(Qt::RichText);
    helpLabel->setWordWrap(true);
    helpLabel->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // All values go into one arg() call, which replaces the markers in a single pass. Chained
    // calls would look for markers again in a path already inserted, and one holding "%3" would be
    // altered.
    helpLabel->setText(tr("<html><body><p>The remote CDB needs to load the matching Vortane CDB "
                          "extension (<code>%1</code> or <code>%2</code>, respectively).</p>"
                          "<p>Copy it onto the remote machine and set the "
                          "environment variable <code>%3</code> to point to its folder.</p><p>"
                          "Launch the remote CDB as <code>%4 &lt;executable&gt;</code> "
                          "to use TCP/IP as communication protocol.</p><p>Enter the connection parameters as:</p>"
                          "<pre>%5</pre></body></html>")
                           .arg(cdbExtensionLibrary(false), cdbExtensionLibrary(true),
                                QLatin1String("_NT_DEBUGGER_EXTENSION_PATH"),
                                QLatin1String("cdb.exe -server tcp:port=1234"),
                                QLatin1String(cdbConnectionSyntax)));

    auto label = new QLabel(tr("&Connection:"), groupBox);
    label->setBuddy(m_lineEdit);
    m_lineEdit->setMinimumWidth(400);

    auto box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto formLayout = new QFormLayout;
    formLayout->addRow(helpLabel);
    formLayout->addRow(label, m_lineEdit);
    groupBox->setLayout(formLayout);

    auto vLayout = new QVBoxLayout(this);
    vLayout->addWidget(groupBox);
    vLayout->addWidget(box);

    // Fetched before the connections are made, because the slots use it. It starts disabled to
    // match the empty input.
    m_okButton = box->button(QDialogButtonBox::Ok);
    m_okButton->setEnabled(false);

    connect(m_lineEdit, &QLineEdit::textChanged, this, &StartRemoteCdbDialog::textChanged);
    // A disabled button ignores the click, so Return on an empty line does nothing.
    connect(m_lineEdit, &QLineEdit::returnPressed, [this] { m_okButton->animateClick(); });
    connect(box, &QDialogButtonBox::accepted, this, &StartRemoteCdbDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

StartRemoteCdbDialog::~StartRemoteCdbDialog() = default;

// Checks the text again, so that an empty connection cannot be accepted by a path that does not go
// through the OK button.
void StartRemoteCdbDialog::accept()
{
    if (!m_lineEdit->text().isEmpty())
        QDialog::accept();
}

void StartRemoteCdbDialog::textChanged(const QString &text)
{
    m_okButton->setEnabled(!text.isEmpty());
}

// Returns what the user typed, except for a bare host and port: "devbox:1234" becomes
// "tcp:server=devbox,port=1234". The pattern is anchored to the whole text, so a full connection
// string such as "npipe:server=devbox,pipe=dbg" passes through unchanged.
QString StartRemoteCdbDialog::connection() const
{
    const QString rc = m_lineEdit->text();
    // Turn a bare "host:port" into the TCP form the remote debugger expects.
    static const QRegularExpression ipRegexp(
        QRegularExpression::anchoredPattern(QLatin1String("([\\w\\.\\-_]+):([0-9]{1,4})")));
    const QRegularExpressionMatch match = ipRegexp.match(rc);
    if (match.hasMatch())
        return QString::fromLatin1("tcp:server=%1,port=%2").arg(match.captured(1), match.captured(2));
    return rc;
}

void StartRemoteCdbDialog::setConnection(const QString &c)
{
    m_lineEdit->setText(c);
    m_okButton->setEnabled(!c.isEmpty());
}

// AttachCoreDialog

class AttachCoreDialogPrivate
{
public:
    // As in the start dialog, the dialog owns the widgets. The three strings at the end are the
    // memory of fillExecutableFromCore(), which uses them to tell its own entry from the user's.
    DebuggerKitChooser *kitChooser;
    QCheckBox *forceLocalCheckBox;
    QLabel *forceLocalLabel;
    PathChooser *localExecFileName;
    PathChooser *localCoreFileName;
    QLineEdit *remoteCoreFileName;
    QPushButton *selectRemoteCoreButton;
    PathChooser *overrideStartScriptFileName;
    QLabel *executableHint;
    QDialogButtonBox *buttonBox;
    QString readCore;         // the core the executable was last looked up in
    QString filledExecutable; // what that look-up put into the executable field
    QString coreHint;         // why it found none
};

// The program a core was dumped by, as the core's notes name it: the mapped
// file the process was named after, else the command line's first word when
// that is a full path. `recorded` gets the name even when no such file exists.
AttachCoreDialog::AttachCoreDialog(QWidget *parent)
    : QDialog(parent)
    , d(new AttachCoreDialogPrivate)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("Load Core File"));

    d->buttonBox = new QDialogButtonBox(this);
    d->buttonBox->setStandardButtons(QDialogButtonBox::Cancel | QDialogButtonBox::Ok);
    d->buttonBox->button(QDialogButtonBox::Ok)->setDefault(true);
    d->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(false);

    d->kitChooser = new DebuggerKitChooser(DebuggerKitChooser::AnyDebugging, this);
    d->kitChooser->populate();

    d->forceLocalCheckBox = new QCheckBox(this);
    d->forceLocalLabel = new QLabel(this);
    d->forceLocalLabel->setText(tr("Use local core file:"));
    d->forceLocalLabel->setBuddy(d->forceLocalCheckBox);

    d->localExecFileName = new PathChooser(this);
    d->localExecFileName->setHistoryCompleter(QLatin1String("LocalExecutable"));
    d->localExecFileName->setExpectedKind(PathChooser::File);
    d->localExecFileName->setPromptDialogTitle(tr("Select Executable"));

    d->localCoreFileName = new PathChooser(this);
    d->localCoreFileName->setHistoryCompleter(QLatin1String("Debugger.CoreFile.History"));
    d->localCoreFileName->setExpectedKind(PathChooser::File);
    d->localCoreFileName->setPromptDialogTitle(tr("Select Core File"));

    d->remoteCoreFileName = new QLineEdit(this);
    d->selectRemoteCoreButton = new QPushButton(PathChooser::browseButtonText(), this);

    d->overrideStartScriptFileName = new PathChooser(this);
    d->overrideStartScriptFileName->setHistoryCompleter(QLatin1String("Debugger.StartupScript.History"));
    d->overrideStartScriptFileName->setExpectedKind(PathChooser::File);
    d->overrideStartScriptFileName->setPromptDialogTitle(tr("Select Startup Script"));

    d->executableHint = new QLabel(this);
    d->executableHint->setObjectName(QLatin1String("executableHint"));
    // The hint quotes a path read from the core, which must not be taken for markup.
    d->executableHint->setTextFormat(Qt::PlainText);
    d->executableHint->setWordWrap(true);
    d->executableHint->setVisible(false);

    // The local and the remote field share one row, and changed() shows only the one that applies.
    auto coreLayout = new QHBoxLayout;
    coreLayout->addWidget(d->localCoreFileName);
    coreLayout->addWidget(d->remoteCoreFileName);
    coreLayout->addWidget(d->selectRemoteCoreButton);

    auto formLayout = new QFormLayout;
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->setHorizontalSpacing(6);
    formLayout->setVerticalSpacing(6);
    formLayout->addRow(tr("Kit:"), d->kitChooser);
    formLayout->addRow(d->forceLocalLabel, d->forceLocalCheckBox);
    formLayout->addRow(tr("Core file:"), coreLayout);
    formLayout->addRow(tr("&Executable:"), d->localExecFileName);
    formLayout->addRow(QString(), d->executableHint);
    formLayout->addRow(tr("Override &start script:"), d->overrideStartScriptFileName);

    auto vboxLayout = new QVBoxLayout(this);
    vboxLayout->addLayout(formLayout);
    vboxLayout->addStretch();
    vboxLayout->addWidget(sunkenLine(this));
    vboxLayout->addWidget(d->buttonBox);
}

AttachCoreDialog::~AttachCoreDialog()
{
    delete d;
}

// Connects the widgets only now, so the setters called before exec() do not each set off
// changed(). One call then works everything out from the complete input.
int AttachCoreDialog::exec()
{
    connect(d->selectRemoteCoreButton, &QAbstractButton::clicked,
            this, &AttachCoreDialog::selectRemoteCoreFile);
    connect(d->remoteCoreFileName, &QLineEdit::textChanged, this, &AttachCoreDialog::changed);
    connect(d->localExecFileName, &PathChooser::rawPathChanged, this, &AttachCoreDialog::changed);
    connect(d->localCoreFileName, &PathChooser::rawPathChanged, this, &AttachCoreDialog::changed);
    connect(d->forceLocalCheckBox, &QCheckBox::stateChanged, this, &AttachCoreDialog::changed);
    connect(d->kitChooser, &KitChooser::currentIndexChanged, this, &AttachCoreDialog::changed);
    connect(d->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(d->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // Comes before the focus is chosen, because it can fill in the executable and decides which
    // core field is visible.
    changed();

    const bool kitValid = d->kitChooser->currentKit() != nullptr;
    const bool localCore = useLocalCoreFile();
    const bool coreValid = localCore ? d->localCoreFileName->isValid()
                                     : !d->remoteCoreFileName->text().isEmpty();
    // Puts the cursor into the first field that still needs input, in the order kit, core,
    // executable. If nothing is missing, the focus is left to Qt.
    if (!kitValid) {
        d->kitChooser->setFocus(Qt::OtherFocusReason);
    } else if (!coreValid) {
        if (localCore)
            d->localCoreFileName->setFocus(Qt::OtherFocusReason);
        else
            d->remoteCoreFileName->setFocus(Qt::OtherFocusReason);
    } else if (!d->localExecFileName->isValid()) {
        d->localExecFileName->setFocus(Qt::OtherFocusReason);
    }

    return QDialog::exec();
}

// Tells whether the kit debugs on this machine. A kit and its device are expected to exist;
// without them it raises a soft assertion and answers false.
bool AttachCoreDialog::isLocalKit() const
{
    Kit *k = d->kitChooser->currentKit();
    ORB_ASSERT(k, return false);
    IDevice::ConstPtr device = DeviceKitInformation::device(k);
    ORB_ASSERT(device, return false);
    return device->type() == Core::Id(Constants::DESKTOP_DEVICE_TYPE);
}

// For a desktop kit the box has no say: its core is always a local one.
bool AttachCoreDialog::useLocalCoreFile() const
{
    return isLocalKit() || d->forceLocalCheckBox->isChecked();
}

// Runs on each edit once exec() has connected it, and works out the visible fields, the hint and
// OK from scratch. It may be entered again from within, when fillExecutableFromCore() writes the
// executable field.
void AttachCoreDialog::changed()
{
    const bool kitValid = d->kitChooser->currentKit() != nullptr;
    // isLocalKit() asserts on a missing kit, so it is asked only once there is one.
    const bool localKit = kitValid && isLocalKit();
    // The paths a core of another device names are that device's.
    if (localKit)
        fillExecutableFromCore();
    // Read after the look-up above, which may just have changed the field.
    const bool executableValid = d->localExecFileName->isValid();
    const bool localCore = localKit || d->forceLocalCheckBox->isChecked();
    const bool coreValid = localCore ? d->localCoreFileName->isValid()
                                     : !d->remoteCoreFileName->text().isEmpty();

    d->forceLocalLabel->setVisible(!localKit);
    d->forceLocalCheckBox->setVisible(!localKit);
    d->localCoreFileName->setVisible(localCore);
    d->remoteCoreFileName->setVisible(!localCore);
    d->selectRemoteCoreButton->setVisible(!localCore);
    d->executableHint->setText(d->coreHint);
    // The hint stays stored but disappears as soon as anything is in the executable field, even an
    // invalid path.
    d->executableHint->setVisible(localKit && coreValid && !d->coreHint.isEmpty()
                                  && d->localExecFileName->rawFileName().isEmpty());

    d->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(kitValid && executableValid && coreValid);
}

// Offers the program named in a newly chosen core. If core A named /opt/a, choosing core B
// replaces that entry with B's program; had the user typed /opt/x instead, it would differ from
// filledExecutable and stay.
void AttachCoreDialog::fillExecutableFromCore()
{
    const QString core = d->localCoreFileName->path();
    // A core is read once, however often changed() runs. An invalid path is not remembered, so the
    // core is read as soon as the path becomes valid.
    if (core == d->readCore || !d->localCoreFileName->isValid())
        return;
    // Set before the executable field is written below: that can lead back here through changed(),
    // and the comparison above then ends the inner call.
    d->readCore = core;
    d->coreHint.clear();
    // An executable the user gave stays; one taken from the last core follows the new one.
    const QString executable = d->localExecFileName->path();
    if (!executable.isEmpty() && executable != d->filledExecutable)
        return;
    QString recorded;
    d->filledExecutable = GdbCoreEngine::programFromCoreNotes(core, &recorded);
    if (d->filledExecutable.isEmpty()) {
        // The recorded name tells the two failures apart: empty means that the core names no
        // program, otherwise the named file was not found.
        d->coreHint = recorded.isEmpty()
                ? tr("The core file does not tell which program generated it. "
                     "Choose its executable.")
                : tr("The core file was generated by \"%1\", which does not exist. "
                     "Choose its executable.").arg(QDir::toNativeSeparators(recorded));
    }
    // With nothing found this clears the field, so the program of the previous core does not stay
    // behind with the new one.
    d->localExecFileName->setPath(d->filledExecutable);
}

// Only for kits of other devices; the button that leads here is hidden for a desktop kit.
// Cancelling the file dialog leaves both core fields as they were.
void AttachCoreDialog::selectRemoteCoreFile()
{
    changed();
    ORB_ASSERT(!isLocalKit(), return);
    SelectRemoteFileDialog dlg(this);
    dlg.setWindowTitle(tr("Select Remote Core File"));
    dlg.attachToDevice(kit());
    if (dlg.exec() == QDialog::Rejected)
        return;
    d->localCoreFileName->setPath(dlg.localFile());
    d->remoteCoreFileName->setText(dlg.remoteFile());
    changed();
}

QString AttachCoreDialog::localCoreFile() const
{
    return d->localCoreFileName->path();
}

QString AttachCoreDialog::localExecutableFile() const
{
    return d->localExecFileName->path();
}

void AttachCoreDialog::setLocalExecutableFile(const QString &fileName)
{
    d->localExecFileName->setPath(fileName);
}

void AttachCoreDialog::setLocalCoreFile(const QString &fileName)
{
    d->localCoreFileName->setPath(fileName);
}

void AttachCoreDialog::setRemoteCoreFile(const QString &fileName)
{
    d->remoteCoreFileName->setText(fileName);
}

QString AttachCoreDialog::remoteCoreFile() const
{
    return d->remoteCoreFileName->text();
}

void AttachCoreDialog::setKitId(Core::Id id)
{
    d->kitChooser->setCurrentKitId(id);
}

void AttachCoreDialog::setForceLocalCoreFile(bool on)
{
    d->forceLocalCheckBox->setChecked(on);
}

// Reports the box alone. With a desktop kit it can be false although the local core file is used.
bool AttachCoreDialog::forcesLocalCoreFile() const
{
    return d->forceLocalCheckBox->isChecked();
}

Kit *AttachCoreDialog::kit() const
{
    return d->kitChooser->currentKit();
}

QString AttachCoreDialog::overrideStartScript() const
{
    return d->overrideStartScriptFileName->path();
}

void AttachCoreDialog::setOverrideStartScript(const QString &scriptName)
{
    d->overrideStartScriptFileName->setPath(scriptName);
}

// SelectRemoteFileDialog

SelectRemoteFileDialog::SelectRemoteFileDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_model = new QSortFilterProxyModel(this);
    m_fileSystemView = new QTreeView(this);
    m_fileSystemView->setModel(m_model);
    m_fileSystemView->setSortingEnabled(true);
    m_fileSystemView->sortByColumn(1, Qt::AscendingOrder);
    m_fileSystemView->setUniformRowHeights(true);
    m_fileSystemView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_fileSystemView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_fileSystemView->header()->setDefaultSectionSize(100);
    m_fileSystemView->header()->setStretchLastSection(true);

    m_textBrowser = new QTextBrowser(this);
    m_textBrowser->setEnabled(false);

    m_buttonBox = new QDialogButtonBox(this);
    m_buttonBox->setStandardButtons(QDialogButtonBox::Cancel | QDialogButtonBox::Ok);
    m_buttonBox->button(QDialogButtonBox::Ok)->setDefault(true);
    m_buttonBox->button(QDialogButtonBox::Ok)->setEnabled(false);

    auto layout = new QVBoxLayout(this);
    layout->addWidget(m_fileSystemView);
    layout->addWidget(m_textBrowser);
    layout->addWidget(m_buttonBox);

    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &SelectRemoteFileDialog::selectFile);
}

void SelectRemoteFileDialog::attachToDevice(Kit *k)
{
    m_buttonBox->button(QDialogButtonBox::Ok)->setEnabled(true);
    ORB_ASSERT(k, return);
    IDevice::ConstPtr device = DeviceKitInformation::device(k);
    ORB_ASSERT(device, return);
    // No device file system model exists yet, so the tree stays empty.
}

void SelectRemoteFileDialog::selectFile()
{
    // Without a current row the index is invalid, and nothing happens.
    const QModelIndex idx = m_model->mapToSource(m_fileSystemView->currentIndex());
    if (!idx.isValid())
        return;

    m_buttonBox->button(QDialogButtonBox::Ok)->setEnabled(false);
    m_fileSystemView->setEnabled(false);

    QTemporaryFile localFile(QDir::tempPath() + QLatin1String("/remotecore-XXXXXX"));
    localFile.open();
    m_localFile = localFile.fileName();
}

// Base 16 takes an optional "0x" and refuses a minus sign, so no negative
// number wraps round to a huge address.
static quint64 readAddress(const QString &text, bool *ok)
{
    // "ff" and "0xff" both give 255, and "10" gives 16. Empty text, other characters and numbers
    // over 64 bits set ok to false.
    return text.toULongLong(ok, 16);
}

AddressDialog::AddressDialog(QWidget *parent)
    : QDialog(parent)
    , m_lineEdit(new QLineEdit(this))
    , m_box(new QDialogButtonBox(this))
{
    setWindowTitle(tr("Select Start Address"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_lineEdit->setObjectName(QLatin1String("addressLineEdit"));
    m_box->setObjectName(QLatin1String("buttonBox"));
    // Creates the OK button that the functions below fetch by its role, so it has to come before
    // the first of them is called.
    m_box->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);

    auto hLayout = new QHBoxLayout;
    hLayout->addWidget(new QLabel(tr("Enter an address:") + QLatin1Char(' '), this));
    hLayout->addWidget(m_lineEdit);

    auto vLayout = new QVBoxLayout(this);
    vLayout->addLayout(hLayout);
    vLayout->addWidget(m_box);

    connect(m_lineEdit, &QLineEdit::returnPressed, this, &AddressDialog::accept);
    connect(m_lineEdit, &QLineEdit::textChanged, this, &AddressDialog::textChanged);
    connect(m_box, &QDialogButtonBox::accepted, this, &AddressDialog::accept);
    connect(m_box, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The field starts empty, and an empty text is no address.
    setOkButtonEnabled(false);
}

bool AddressDialog::isOkButtonEnabled() const
{
    return m_box->button(QDialogButtonBox::Ok)->isEnabled();
}

void AddressDialog::setOkButtonEnabled(bool enabled)
{
    m_box->button(QDialogButtonBox::Ok)->setEnabled(enabled);
}

// Shows the address the way readAddress() reads it: 4096 becomes "0x1000". The text change then
// enables OK.
void AddressDialog::setAddress(quint64 address)
{
    m_lineEdit->setText(QLatin1String("0x") + QString::number(address, 16));
}

// Gives 0 for unreadable text, which is also a proper address; isValid() tells the two apart.
quint64 AddressDialog::address() const
{
    bool ok = false;
    const quint64 value = readAddress(m_lineEdit->text(), &ok);
    return ok ? value : 0;
}

bool AddressDialog::isValid() const
{
    bool ok = false;
    readAddress(m_lineEdit->text(), &ok);
    return ok;
}

void AddressDialog::textChanged()
{
    setOkButtonEnabled(isValid());
}

// Both Return and the OK button end up here; unreadable text keeps the dialog open.
void AddressDialog::accept()
{
    if (isOkButtonEnabled())
        QDialog::accept();
}

} // namespace Debugger::Internal
