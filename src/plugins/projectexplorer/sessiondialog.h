#pragma once

#include <QDialog>
#include <QStringList>
#include <QValidator>

QT_BEGIN_NAMESPACE
class QAbstractButton;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
QT_END_NAMESPACE

namespace ProjectExplorer::Internal {

// Keeps characters out of a session name that cannot be part of its file name,
// and numbers a name that is already taken.
class SessionValidator : public QValidator
{
    Q_OBJECT

public:
    SessionValidator(QObject *parent, const QStringList &sessions);

    State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

private:
    QStringList m_sessions;
};

// Asks for one session name; remembers whether "Switch To" ended it.
class SessionNameInputDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SessionNameInputDialog(const QStringList &sessions, QWidget *parent = nullptr);

    void setValue(const QString &value);
    QString value() const;
    bool isSwitchToRequested() const;

private slots:
    void clicked(QAbstractButton *button);

private:
    QLineEdit *m_newSessionLineEdit = nullptr;
    QPushButton *m_switchToButton = nullptr;
    bool m_usedSwitchTo = false;
};

// Names sessions and asks the session manager to create, clone, rename,
// delete or load them.
class SessionDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SessionDialog(QWidget *parent = nullptr);

    void setAutoLoadSession(bool check);
    bool autoLoadSession() const;

private slots:
    void createNew();
    void clone();
    void remove();
    void rename();
    void switchToSession();
    void updateActions();

private:
    void addItems(bool setDefault);
    void markItems();
    void addSessionsAndSelect(const QString &name, bool switchTo);
    QString selectedSession() const;
    void showRefused(const QString &name);

    QListWidget *m_sessionList = nullptr;
    QPushButton *m_btCreateNew = nullptr;
    QPushButton *m_btRename = nullptr;
    QPushButton *m_btClone = nullptr;
    QPushButton *m_btDelete = nullptr;
    QPushButton *m_btSwitch = nullptr;
    QCheckBox *m_autoLoadCheckBox = nullptr;
};

} // namespace ProjectExplorer::Internal
