#pragma once

#include <core/id.h>
#include <projectexplorer/abi.h>
#include <projectexplorer/kitchooser.h>

#include <QDialog>
#include <QMetaType>
#include <QString>

QT_BEGIN_NAMESPACE
class QDialogButtonBox;
class QLineEdit;
class QPushButton;
class QSettings;
class QSortFilterProxyModel;
class QSpinBox;
class QTextBrowser;
class QTreeView;
QT_END_NAMESPACE

namespace ProjectExplorer { class Kit; }

namespace Debugger { class DebuggerRunParameters; }

namespace Debugger::Internal {

using Debugger::DebuggerRunParameters;

// Offers only kits whose debugger works; in local mode also only kits whose
// tool chain targets the host's operating system.
class DebuggerKitChooser : public ProjectExplorer::KitChooser
{
    Q_OBJECT

public:
    enum Mode { AnyDebugging, LocalDebugging };

    explicit DebuggerKitChooser(Mode mode = AnyDebugging, QWidget *parent = nullptr);

protected:
    QString kitToolTip(ProjectExplorer::Kit *k) const override;

private:
    ProjectExplorer::Abi m_hostAbi;
    int m_mode;
};

// One entry of the start dialog's history.
class StartApplicationParameters
{
public:
    QString displayName() const;
    bool equals(const StartApplicationParameters &rhs) const;
    void toSettings(QSettings *settings) const;
    void fromSettings(const QSettings *settings);

    bool operator==(const StartApplicationParameters &p) const { return equals(p); }
    bool operator!=(const StartApplicationParameters &p) const { return !equals(p); }

    Core::Id kitId;
    uint serverPort = 0;
    QString serverAddress;
    QString localExecutable;
    QString processArgs;
    QString workingDirectory;
    bool breakAtMain = false;
    bool runInTerminal = false;
    QString serverStartScript;
    QString debugInfoLocation;
};

class StartApplicationDialogPrivate;

class StartApplicationDialog : public QDialog
{
    Q_OBJECT

public:
    explicit StartApplicationDialog(QWidget *parent = nullptr);
    ~StartApplicationDialog() override;

    // Shows the dialog, keeps the history of recent starts and fills the
    // run parameters on acceptance.
    static bool run(QWidget *parent, DebuggerRunParameters *runParameters,
                    ProjectExplorer::Kit **kit);

    void setHistory(const QList<StartApplicationParameters> &list);
    StartApplicationParameters parameters() const;
    void setParameters(const StartApplicationParameters &p);

    Q_INVOKABLE void historyIndexChanged(int index);
    Q_INVOKABLE void updateState();

private:
    friend class StartApplicationDialogPrivate;
    StartApplicationDialogPrivate *d;
};

class AttachToQmlPortDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AttachToQmlPortDialog(QWidget *parent = nullptr);
    ~AttachToQmlPortDialog() override;

    int port() const;
    void setPort(int port);

    ProjectExplorer::Kit *kit() const;
    void setKitId(Core::Id id);

private:
    DebuggerKitChooser *m_kitChooser;
    QSpinBox *m_portSpinBox;
};

class StartRemoteCdbDialog : public QDialog
{
    Q_OBJECT

public:
    explicit StartRemoteCdbDialog(QWidget *parent = nullptr);
    ~StartRemoteCdbDialog() override;

    // "host:port" becomes a TCP connection string; anything else is kept.
    QString connection() const;
    void setConnection(const QString &connection);

    Q_INVOKABLE void textChanged(const QString &text);

    void accept() override;

private:
    QPushButton *m_okButton = nullptr;
    QLineEdit *m_lineEdit;
};

// Asks for a memory address, typed in hexadecimal with or without "0x".
// Only a text that reads as an unsigned 64-bit number can be accepted.
class AddressDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AddressDialog(QWidget *parent = nullptr);

    void setAddress(quint64 address);
    // 0 while the text is not a valid address.
    quint64 address() const;

    Q_INVOKABLE void textChanged();

    // Refuses to close while OK is disabled, so Return cannot slip past it.
    void accept() override;

private:
    bool isValid() const;
    bool isOkButtonEnabled() const;
    void setOkButtonEnabled(bool enabled);

    QLineEdit *m_lineEdit;
    QDialogButtonBox *m_box;
};

class AttachCoreDialogPrivate;

class AttachCoreDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AttachCoreDialog(QWidget *parent = nullptr);
    ~AttachCoreDialog() override;

    int exec() override;

    QString localExecutableFile() const;
    QString localCoreFile() const;
    QString remoteCoreFile() const;
    QString overrideStartScript() const;
    bool useLocalCoreFile() const;
    bool forcesLocalCoreFile() const;
    bool isLocalKit() const;

    void setLocalExecutableFile(const QString &executable);
    void setLocalCoreFile(const QString &core);
    void setRemoteCoreFile(const QString &core);
    void setOverrideStartScript(const QString &scriptName);
    void setForceLocalCoreFile(bool on);

    ProjectExplorer::Kit *kit() const;
    void setKitId(Core::Id id);

    void selectRemoteCoreFile();
    void changed();

private:
    // With the executable field empty, takes the program from a newly chosen core.
    void fillExecutableFromCore();

    AttachCoreDialogPrivate *d;
};

class SelectRemoteFileDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SelectRemoteFileDialog(QWidget *parent);

    void attachToDevice(ProjectExplorer::Kit *k);
    QString localFile() const { return m_localFile; }
    QString remoteFile() const { return m_remoteFile; }

private:
    void selectFile();

    QSortFilterProxyModel *m_model;
    QTreeView *m_fileSystemView;
    QTextBrowser *m_textBrowser;
    QDialogButtonBox *m_buttonBox;
    QString m_localFile;
    QString m_remoteFile;
};

} // namespace Debugger::Internal

Q_DECLARE_METATYPE(Debugger::Internal::StartApplicationParameters)
