/*
 * Lists the sessions known to SessionManager and lets the user create, rename, clone, delete or
 * switch between them. New names come from a small input dialog whose validator steers typing,
 * while the actions check the result again before they use it. SessionManager holds the real
 * state: after a change the list is cleared and refilled from it, and the fonts are set anew.
 * Selecting a row decides which buttons are enabled, and switching to a session closes the dialog.
 */
#include "sessiondialog.h"

#include "sessionmanager.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace ProjectExplorer::Internal {

// The row with this name is shown in italics and can be neither renamed nor deleted.
static const char kDefaultSessionName[] = "default";

SessionValidator::SessionValidator(QObject *parent, const QStringList &sessions)
    : QValidator(parent), m_sessions(sessions)
{
}

// Invalid makes the line edit reject the keystroke. A name already in use is just Intermediate,
// because it may be the start of a longer one, as "work" is of "work2", and because clone and
// rename put an existing name into the field.
QValidator::State SessionValidator::validate(QString &input, int &pos) const
{
    Q_UNUSED(pos)
    static const QString forbidden = QStringLiteral("/:\\?*");
    for (const QChar c : input) {
        if (forbidden.contains(c))
            return Invalid;
    }
    if (m_sessions.contains(input))
        return Intermediate;
    return Acceptable;
}

// QLineEdit calls this when Return is pressed or focus leaves while the text is not acceptable. If
// "work" is taken it becomes "work (2)", or "work (3)" if that exists too. The loop ends because
// the list of names is finite.
void SessionValidator::fixup(QString &input) const
{
    for (int i = 2;; ++i) {
        const QString candidate = input + QLatin1String(" (") + QString::number(i)
                                  + QLatin1Char(')');
        if (!m_sessions.contains(candidate)) {
            input = candidate;
            return;
        }
    }
}

SessionNameInputDialog::SessionNameInputDialog(const QStringList &sessions, QWidget *parent)
    : QDialog(parent)
{
    auto layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Enter the name of the session:"), this));
    m_newSessionLineEdit = new QLineEdit(this);
    // The names are a snapshot from when the dialog was made. The validator belongs to the dialog,
    // since a line edit does not take ownership of it.
    m_newSessionLineEdit->setValidator(new SessionValidator(this, sessions));
    layout->addWidget(m_newSessionLineEdit);
    auto buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
                                        Qt::Horizontal, this);
    // Has the accept role like OK, so both buttons close the dialog as accepted. clicked() notes
    // which one it was, and the flag is set by the time exec() returns.
    m_switchToButton = buttons->addButton(tr("Switch To"), QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::clicked, this, &SessionNameInputDialog::clicked);
    layout->addWidget(buttons);
}

void SessionNameInputDialog::setValue(const QString &value)
{
    m_newSessionLineEdit->setText(value);
}

QString SessionNameInputDialog::value() const
{
    return m_newSessionLineEdit->text();
}

bool SessionNameInputDialog::isSwitchToRequested() const
{
    return m_usedSwitchTo;
}

void SessionNameInputDialog::clicked(QAbstractButton *button)
{
    if (button == m_switchToButton)
        m_usedSwitchTo = true;
}

SessionDialog::SessionDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QLatin1String("ProjectExplorer__Internal__SessionDialog"));
    setWindowTitle(tr("Session Manager"));
    resize(373, 282);

    auto gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QLatin1String("gridLayout"));

    m_sessionList = new QListWidget(this);
    m_sessionList->setObjectName(QLatin1String("sessionList"));
    QSizePolicy expanding(QSizePolicy::Expanding, QSizePolicy::Expanding);
    expanding.setHorizontalStretch(1);
    expanding.setVerticalStretch(1);
    m_sessionList->setSizePolicy(expanding);
    gridLayout->addWidget(m_sessionList, 0, 0);

    auto verticalLayout = new QVBoxLayout;
    verticalLayout->setObjectName(QLatin1String("verticalLayout"));
    // Buttons appear in the column in the order of these calls.
    auto addButton = [this, verticalLayout](const char *name, const QString &text) {
        auto button = new QPushButton(text, this);
        button->setObjectName(QLatin1String(name));
        verticalLayout->addWidget(button);
        return button;
    };
    m_btCreateNew = addButton("btCreateNew", tr("&New"));
    m_btRename = addButton("btRename", tr("&Rename"));
    m_btClone = addButton("btClone", tr("C&lone"));
    m_btDelete = addButton("btDelete", tr("&Delete"));
    m_btSwitch = addButton("btSwitch", tr("&Switch to"));
    // Lets Return in the dialog trigger the switch.
    m_btSwitch->setDefault(true);
    verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum,
                                            QSizePolicy::Expanding));
    // Spans two rows, so the column of buttons stands beside both the list and the check box.
    gridLayout->addLayout(verticalLayout, 0, 1, 2, 1);

    m_autoLoadCheckBox = new QCheckBox(tr("Restore last session on startup"), this);
    m_autoLoadCheckBox->setObjectName(QLatin1String("autoLoadCheckBox"));
    m_autoLoadCheckBox->setToolTip(
                tr("Automatically restores the last session when Orbelin is started."));
    gridLayout->addWidget(m_autoLoadCheckBox, 1, 0);

    auto line = new QFrame(this);
    line->setObjectName(QLatin1String("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    gridLayout->addWidget(line, 2, 0, 1, 2);

    auto whatsASessionLabel = new QLabel(
                QLatin1String("<a href=\"qthelp://org.skelbproject.orbelin/doc/sessions.html\">")
                + tr("What is a Session?") + QLatin1String("</a>"), this);
    whatsASessionLabel->setObjectName(QLatin1String("whatsASessionLabel"));
    whatsASessionLabel->setTextFormat(Qt::RichText);
    whatsASessionLabel->setOpenExternalLinks(true);
    gridLayout->addWidget(whatsASessionLabel, 3, 0);

    auto buttonBox = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttonBox->setObjectName(QLatin1String("buttonBox"));
    // Close has the reject role, so the button shown here ends the dialog through reject().
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    gridLayout->addWidget(buttonBox, 3, 1);

    connect(m_btCreateNew, &QAbstractButton::clicked, this, &SessionDialog::createNew);
    connect(m_btClone, &QAbstractButton::clicked, this, &SessionDialog::clone);
    connect(m_btDelete, &QAbstractButton::clicked, this, &SessionDialog::remove);
    connect(m_btSwitch, &QAbstractButton::clicked, this, &SessionDialog::switchToSession);
    connect(m_btRename, &QAbstractButton::clicked, this, &SessionDialog::rename);
    connect(m_sessionList, &QListWidget::itemDoubleClicked,
            this, &SessionDialog::switchToSession);
    connect(m_sessionList, &QListWidget::currentItemChanged,
            this, &SessionDialog::updateActions);

    // Runs after the connections, so preselecting the active session already updates the buttons.
    // The explicit updateActions covers the case where no row became current and no signal came.
    addItems(true);
    markItems();
    updateActions();
}

void SessionDialog::setAutoLoadSession(bool check)
{
    m_autoLoadCheckBox->setChecked(check);
}

bool SessionDialog::autoLoadSession() const
{
    return m_autoLoadCheckBox->isChecked();
}

// With setDefault the row of the active session becomes current. remove and rename pass false, so
// the refill itself selects nothing.
void SessionDialog::addItems(bool setDefault)
{
    const QString active = SessionManager::activeSession();
    for (const QString &name : SessionManager::sessions()) {
        m_sessionList->addItem(name);
        if (setDefault && name == active)
            m_sessionList->setCurrentRow(m_sessionList->count() - 1);
    }
}

// Sets both font traits on every row, not just on the matching ones, so that a session that is no
// longer active loses its bold face. While isDefaultVirgin() holds, no row is bold.
void SessionDialog::markItems()
{
    const QString active = SessionManager::activeSession();
    const bool virgin = SessionManager::isDefaultVirgin();
    for (int i = 0; i < m_sessionList->count(); ++i) {
        QListWidgetItem *item = m_sessionList->item(i);
        QFont font = item->font();
        font.setItalic(item->text() == QLatin1String(kDefaultSessionName));
        font.setWeight(item->text() == active && !virgin ? QFont::Bold : QFont::Normal);
        item->setFont(font);
    }
}

// Without a current row, New is the one action left. The active session can't be deleted, but it
// can be cloned and, unless it is the default one, renamed.
void SessionDialog::updateActions()
{
    const QListWidgetItem *item = m_sessionList->currentItem();
    if (!item) {
        m_btDelete->setEnabled(false);
        m_btRename->setEnabled(false);
        m_btClone->setEnabled(false);
        m_btSwitch->setEnabled(false);
        return;
    }
    const bool isDefault = item->text() == QLatin1String(kDefaultSessionName);
    m_btDelete->setEnabled(!isDefault && item->text() != SessionManager::activeSession());
    m_btRename->setEnabled(!isDefault);
    m_btClone->setEnabled(true);
    m_btSwitch->setEnabled(true);
}

// The row must be current before the switch, because switchToSession takes the name from the
// selection. A name that is not in the list gives row -1, which leaves no current row.
void SessionDialog::addSessionsAndSelect(const QString &name, bool switchTo)
{
    m_sessionList->clear();
    const QStringList sessions = SessionManager::sessions();
    m_sessionList->addItems(sessions);
    m_sessionList->setCurrentRow(sessions.indexOf(name));
    markItems();
    updateActions();
    if (switchTo)
        switchToSession();
}

// Returns a null string when no row is current.
QString SessionDialog::selectedSession() const
{
    const QListWidgetItem *item = m_sessionList->currentItem();
    return item ? item->text() : QString();
}

// The validator lets through names the session manager cannot store, such as
// one starting with a dot; the list then stays as it was.
void SessionDialog::showRefused(const QString &name)
{
    QMessageBox box(QMessageBox::Warning, tr("Invalid Session Name"),
                    tr("\"%1\" cannot be used as a session name.").arg(name),
                    QMessageBox::Ok, this);
    // The name is user input and may contain angle brackets, which the validator lets through; by
    // default the box could take such text for markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void SessionDialog::createNew()
{
    SessionNameInputDialog dialog(SessionManager::sessions(), this);
    dialog.setWindowTitle(tr("New Session Name"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString name = dialog.value();
    // The OK button is not tied to the validator, so an empty name or one already in use can
    // arrive here. Both end the action without a change.
    if (name.isEmpty() || SessionManager::sessions().contains(name))
        return;
    if (!SessionManager::createSession(name))
        return showRefused(name);
    addSessionsAndSelect(name, dialog.isSwitchToRequested());
}

void SessionDialog::clone()
{
    // Remembered before the input dialog opens, as it is both the source of the copy and the
    // suggested name.
    const QString selected = selectedSession();
    SessionNameInputDialog dialog(SessionManager::sessions(), this);
    dialog.setValue(selected);
    dialog.setWindowTitle(tr("New Session Name"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString name = dialog.value();
    // An empty name would give a file that is nothing but the suffix.
    if (name.isEmpty())
        return;
    if (!SessionManager::isValidSessionName(name))
        return showRefused(name);
    // The list is rebuilt only after a successful copy; otherwise it stays as it was.
    if (SessionManager::cloneSession(selected, name))
        addSessionsAndSelect(name, dialog.isSwitchToRequested());
}

void SessionDialog::remove()
{
    const QString selected = selectedSession();
    // Nothing is touched until the user has agreed. The refill afterwards takes the names from
    // SessionManager again instead of removing the single row.
    if (!SessionManager::confirmSessionDelete(selected))
        return;
    SessionManager::deleteSession(selected);
    m_sessionList->clear();
    addItems(false);
    markItems();
}

void SessionDialog::rename()
{
    const QString selected = selectedSession();
    SessionNameInputDialog dialog(SessionManager::sessions(), this);
    dialog.setValue(selected);
    dialog.setWindowTitle(tr("Rename Session"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString name = dialog.value();
    if (name.isEmpty())
        return;
    // Checked before renameSession is called, so a refused name leaves the session and the list as
    // they are.
    if (!SessionManager::isValidSessionName(name))
        return showRefused(name);
    SessionManager::renameSession(selected, name);
    m_sessionList->clear();
    addItems(false);
    markItems();
}

// Reached from the button, from a double click on a row and from addSessionsAndSelect. Loading
// changes which session is active, so the fonts and the delete button are brought up to date after
// it.
void SessionDialog::switchToSession()
{
    SessionManager::loadSession(selectedSession());
    markItems();
    updateActions();
    // Ends the dialog with the same result code as Close, so a caller can't tell from it whether a
    // switch took place.
    reject();
}

} // namespace ProjectExplorer::Internal
