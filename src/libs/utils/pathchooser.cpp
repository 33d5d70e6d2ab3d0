/*
 * Lets the user type or browse for a path and judges it against an expected kind. The line edit's
 * text is the only store of the path: path() expands it afresh on each call with the environment
 * and the base directory, and validatePath() judges that expansion. Setters that change the
 * outcome therefore have the line edit validate again. Typing, setPath() and browsing all go
 * through the field's text, whose change sends the path signals. An optional tool tip filter runs
 * the entered program and shows its version output.
 */
#include "pathchooser.h"

#include "environment.h"
#include "fancylineedit.h"
#include "orbassert.h"
#include "plaintext.h"
#include "synchronousprocess.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

namespace Utils {

// One handler for all choosers of the process, empty until setContextMenuHandler() sets it.
static PathChooser::ContextMenuHandler s_contextMenuHandler;

BinaryVersionToolTipEventFilter::BinaryVersionToolTipEventFilter(QLineEdit *parent)
    : QObject(parent)
{
    if (parent)
        parent->installEventFilter(this);
}

BinaryVersionToolTipEventFilter::~BinaryVersionToolTipEventFilter() = default;

// Replaces the line edit's tool tip just before it is shown. Without text or version output the
// present tool tip stays.
bool BinaryVersionToolTipEventFilter::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() != QEvent::ToolTip)
        return false;
    auto le = qobject_cast<QLineEdit *>(o);
    ORB_ASSERT(le, return false);

    const QString binary = le->text();
    if (binary.isEmpty())
        return false;
    const QString version = toolVersion(QDir::cleanPath(binary), m_arguments);
    if (version.isEmpty())
        return false;

    QString tooltip = QLatin1String("<html><head/><body>");
    // The base text goes in as markup, so an override has to escape plain text itself; the
    // program's output is escaped below.
    const QString base = baseToolTip();
    if (!base.isEmpty())
        tooltip += QLatin1String("<p>") + base + QLatin1String("</p>");
    tooltip += QLatin1String("<pre>") + version.toHtmlEscaped()
               + QLatin1String("</pre><body></html>");
    le->setToolTip(tooltip);
    // Not handled: the normal handling shows the new tool tip.
    return false;
}

// Returns standard output followed by standard error, so a version printed on either is found. An
// empty result means the program did not start, did not finish in time or printed nothing; the
// exit code plays no part. Each wait can block the caller for up to 30 seconds.
QString BinaryVersionToolTipEventFilter::toolVersion(const QString &binary,
                                                     const QStringList &arguments)
{
    QProcess proc;
    // The program and its arguments go to the process as they are, no shell.
    proc.start(binary, arguments, QIODevice::ReadWrite);
    if (!proc.waitForStarted(30000))
        return QString();
    if (!proc.waitForFinished(30000)) {
        SynchronousProcess::stopProcess(proc);
        return QString();
    }
    QByteArray output = proc.readAllStandardOutput() + proc.readAllStandardError();
    // The text ends at the first NUL byte: "v1", NUL, "x" gives "v1".
    const int nul = output.indexOf('\0');
    if (nul >= 0)
        output.truncate(nul);
    return QString::fromLocal8Bit(output);
}

QString BinaryVersionToolTipEventFilter::baseToolTip()
{
    return QString();
}

// Puts the chooser's verdict above the version output.
class PathChooserBinaryVersionToolTipEventFilter : public BinaryVersionToolTipEventFilter
{
public:
    // The line edit becomes the filter's parent, so the filter is destroyed with it at the latest.
    explicit PathChooserBinaryVersionToolTipEventFilter(PathChooser *pe)
        : BinaryVersionToolTipEventFilter(pe->lineEdit())
        , m_pathChooser(pe)
    {}

private:
    QString baseToolTip() override { return m_pathChooser->errorMessage(); }

    const PathChooser *m_pathChooser;
};

// The layout and the line edit are made without a parent; setLayout() in the constructor hands
// them to the chooser, so they are not deleted with this object.
class PathChooserPrivate
{
public:
    QHBoxLayout *m_hLayout = new QHBoxLayout;
    FancyLineEdit *m_lineEdit = new FancyLineEdit;
    PathChooser::Kind m_acceptingKind = PathChooser::ExistingDirectory;
    QString m_dialogTitleOverride;
    QString m_dialogFilter;
    QString m_initialBrowsePathOverride;
    QString m_baseDirectory;
    Environment m_environment;
    BinaryVersionToolTipEventFilter *m_binaryVersionToolTipEventFilter = nullptr;
    // In layout order; the line edit has place 0 there, so button i sits at place i + 1.
    QList<QAbstractButton *> m_buttons;
};

PathChooser::PathChooser(QWidget *parent)
    : QWidget(parent)
    , d(new PathChooserPrivate)
{
    qRegisterMetaType<FileName>();

    d->m_hLayout->setContentsMargins(0, 0, 0, 0);
    d->m_lineEdit->setContextMenuPolicy(Qt::CustomContextMenu);

    connect(d->m_lineEdit, &QWidget::customContextMenuRequested,
            this, &PathChooser::contextMenuRequested);
    connect(d->m_lineEdit, &FancyLineEdit::validReturnPressed, this, &PathChooser::returnPressed);
    connect(d->m_lineEdit, &QLineEdit::textChanged, this, [this] {
        emit rawPathChanged(rawFileName().toString());
    });
    connect(d->m_lineEdit, &FancyLineEdit::validChanged, this, &PathChooser::validChanged);
    connect(d->m_lineEdit, &QLineEdit::editingFinished, this, &PathChooser::editingFinished);
    // After the raw notification, so that rawPathChanged always comes first.
    connect(d->m_lineEdit, &QLineEdit::textChanged, this, [this] { emit pathChanged(path()); });

    d->m_lineEdit->setMinimumWidth(120);
    d->m_hLayout->addWidget(d->m_lineEdit);
    d->m_hLayout->setSizeConstraint(QLayout::SetMinimumSize);

    // Gets index 0, so buttonAtIndex(0) is the browse button unless another one is inserted before
    // it.
    addButton(browseButtonText(), this, [this] { slotBrowse(); });

    setLayout(d->m_hLayout);
    setFocusProxy(d->m_lineEdit);
    setFocusPolicy(d->m_lineEdit->focusPolicy());
    // The field is still empty, so path() is empty before and after, and this neither validates
    // nor emits.
    setEnvironment(Environment::systemEnvironment());

    d->m_lineEdit->setValidationFunction([this](FancyLineEdit *edit, QString *errorMessage) {
        return validatePath(edit, errorMessage);
    });
}

PathChooser::~PathChooser()
{
    // The line edit outlives the private data; a focus change while it dies
    // must not reach the chooser any more.
    disconnect(d->m_lineEdit, nullptr, this, nullptr);
    delete d;
}

QString PathChooser::browseButtonText()
{
    return tr("Browse...");
}

QString PathChooser::homePath()
{
    // The documents folder, where a user's own files usually are.
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// The index counts buttons only and has to lie between 0 and their present number. The callback
// runs on a click as long as context exists.
void PathChooser::insertButton(int index, const QString &text, QObject *context,
                               const std::function<void()> &callback)
{
    auto button = new QPushButton;
    button->setText(text);
    connect(button, &QAbstractButton::clicked, context, callback);
    d->m_hLayout->insertWidget(index + 1, button);
    d->m_buttons.insert(index, button);
}

void PathChooser::addButton(const QString &text, QObject *context,
                            const std::function<void()> &callback)
{
    insertButton(d->m_buttons.size(), text, context, callback);
}

QAbstractButton *PathChooser::buttonAtIndex(int index) const
{
    return d->m_buttons.at(index);
}

QString PathChooser::baseDirectory() const
{
    return d->m_baseDirectory;
}

// With another base the same text can lead to another path, so it is validated again.
void PathChooser::setBaseDirectory(const QString &directory)
{
    if (d->m_baseDirectory == directory)
        return;
    d->m_baseDirectory = directory;
    d->m_lineEdit->validate();
}

FileName PathChooser::baseFileName() const
{
    return FileName::fromString(d->m_baseDirectory);
}

void PathChooser::setBaseFileName(const FileName &base)
{
    d->m_baseDirectory = base.toString();
    d->m_lineEdit->validate();
}

// The environment matters to the field only if its text now expands differently, so the expansions
// before and after are compared. rawPathChanged is then sent although the typed text is the same.
void PathChooser::setEnvironment(const Environment &env)
{
    const QString oldExpand = path();
    d->m_environment = env;
    if (path() == oldExpand)
        return;
    d->m_lineEdit->validate();
    emit rawPathChanged(rawFileName().toString());
}

QString PathChooser::path() const
{
    return expandedPath(rawFileName().toString());
}

FileName PathChooser::rawFileName() const
{
    return FileName::fromUserInput(QDir::fromNativeSeparators(d->m_lineEdit->text()));
}

FileName PathChooser::fileName() const
{
    return FileName::fromString(path());
}

void PathChooser::setPath(const QString &path)
{
    d->m_lineEdit->setText(QDir::toNativeSeparators(path));
}

void PathChooser::setFileName(const FileName &fn)
{
    d->m_lineEdit->setText(fn.toUserOutput());
}

void PathChooser::setErrorColor(const QColor &errorColor)
{
    d->m_lineEdit->setErrorColor(errorColor);
}

void PathChooser::setOkColor(const QColor &okColor)
{
    d->m_lineEdit->setOkColor(okColor);
}

QColor PathChooser::errorColor() const
{
    return d->m_lineEdit->errorColor();
}

QColor PathChooser::okColor() const
{
    return d->m_lineEdit->okColor();
}

bool PathChooser::isReadOnly() const
{
    return d->m_lineEdit->isReadOnly();
}

void PathChooser::setReadOnly(bool b)
{
    d->m_lineEdit->setReadOnly(b);
    for (QAbstractButton *button : qAsConst(d->m_buttons))
        button->setEnabled(!b);
}

void PathChooser::setHistoryCompleter(const QString &historyKey)
{
    d->m_lineEdit->setHistoryCompleter(historyKey, false);
}

// Expands variables, cleans the path and resolves it by kind. Commands are looked up with the
// environment's search and the base directory; if nothing is found, the cleaned input comes back,
// so that messages can still name it. Any leaves a relative path relative.
QString PathChooser::expandedPath(const QString &input) const
{
    if (input.isEmpty())
        return input;
    const QString path = QDir::cleanPath(d->m_environment.expandVariables(input));
    // Text that held only variables without a value can end up empty; validatePath() has its own
    // message for that.
    if (path.isEmpty())
        return path;

    switch (d->m_acceptingKind) {
    case Command:
    case ExistingCommand: {
        QStringList additionalDirectories;
        if (!d->m_baseDirectory.isEmpty())
            additionalDirectories << d->m_baseDirectory;
        const FileName expanded = d->m_environment.searchInPath(path, additionalDirectories);
        return expanded.isEmpty() ? path : expanded.toString();
    }
    case ExistingDirectory:
    case Directory:
    case File:
    case SaveFile:
        // With the base /work, src/../lib is cleaned to lib and becomes /work/lib, while /opt/lib
        // stays as it is.
        if (!d->m_baseDirectory.isEmpty() && QFileInfo(path).isRelative())
            return QFileInfo(d->m_baseDirectory + QLatin1Char('/') + path).absoluteFilePath();
        return path;
    case Any:
        break;
    }
    return path;
}

// Returns whether the field's text fits the kind. errorMessage may be null; otherwise it gets the
// reason for a failure, but on success the full path, so a filled message is no sign of failure.
// Directory and Command accept a path that does not exist yet, and Any accepts whatever does not
// expand to nothing.
bool PathChooser::validatePath(FancyLineEdit *edit, QString *errorMessage) const
{
    const QString path = edit->text();
    const QString expandedPath = this->expandedPath(path);

    if (path.isEmpty()) {
        if (errorMessage)
            *errorMessage = tr("The path must not be empty.");
        return false;
    }
    // The messages are markup: the line edit shows them as its tool tip and the
    // version tool tip puts them into its own; a path is text in them.
    const auto shown = [](const QString &path) {
        return QDir::toNativeSeparators(path).toHtmlEscaped();
    };
    auto fail = [errorMessage](const QString &message) {
        if (errorMessage)
            *errorMessage = richTextToolTip(message);
        return false;
    };
    if (expandedPath.isEmpty())
        return fail(tr("The path \"%1\" expanded to an empty string.").arg(shown(path)));

    const QFileInfo fi(expandedPath);
    const QString nativePath = shown(expandedPath);

    // Existence first, then whether it is of the right kind.
    switch (d->m_acceptingKind) {
    case ExistingDirectory:
        if (!fi.exists())
            return fail(tr("The path \"%1\" does not exist.").arg(nativePath));
        if (!fi.isDir())
            return fail(tr("The path \"%1\" is not a directory.").arg(nativePath));
        break;
    case Directory:
        if (fi.exists() && !fi.isDir())
            return fail(tr("The path \"%1\" is not a directory.").arg(nativePath));
        break;
    case File:
        if (!fi.exists())
            return fail(tr("The path \"%1\" does not exist.").arg(nativePath));
        if (!fi.isFile())
            return fail(tr("The path <b>%1</b> is not a file.").arg(nativePath));
        break;
    case SaveFile:
        // The file itself may be missing, its directory may not: for /work/out/a.txt, /work/out
        // has to exist.
        if (!fi.absoluteDir().exists()) {
            return fail(tr("The directory \"%1\" does not exist.").arg(shown(fi.absolutePath())));
        }
        if (fi.exists() && fi.isDir())
            return fail(tr("The path <b>%1</b> is not a file.").arg(nativePath));
        break;
    case ExistingCommand:
        if (!fi.exists())
            return fail(tr("The path \"%1\" does not exist.").arg(nativePath));
        if (!fi.isExecutable())
            return fail(tr("Cannot execute \"%1\".").arg(nativePath));
        // On Unix a directory with search permission passes isExecutable(), so it is this check
        // that rejects it.
        if (!fi.isFile())
            return fail(tr("The path <b>%1</b> is not an executable file.").arg(nativePath));
        break;
    case Command:
        if (fi.exists() && !fi.isExecutable())
            return fail(tr("Cannot execute \"%1\".").arg(nativePath));
        break;
    case Any:
        break;
    }

    if (errorMessage)
        *errorMessage = tr("Full path: <b>%1</b>").arg(nativePath);
    return true;
}

// Opens the dialog that fits the kind and puts the choice into the field. A cancelled dialog gives
// an empty path, which leaves the text alone; browsingFinished is emitted and the field validated
// all the same.
void PathChooser::slotBrowse()
{
    emit beforeBrowsing();

    QString predefined = path();
    // Dialogs start in a directory, so /work/a.txt is cut to /work. If that is no directory
    // either, a fallback that was set takes its place, or the start is cleared when the fallback
    // is no directory.
    if (!predefined.isEmpty() && !QFileInfo(predefined).isDir())
        predefined = QFileInfo(predefined).path();
    if ((predefined.isEmpty() || !QFileInfo(predefined).isDir())
            && !d->m_initialBrowsePathOverride.isNull()) {
        predefined = d->m_initialBrowsePathOverride;
        if (!QFileInfo(predefined).isDir())
            predefined.clear();
    }

    QString newPath;
    switch (d->m_acceptingKind) {
    case ExistingDirectory:
    case Directory:
        newPath = QFileDialog::getExistingDirectory(this, dialogTitle(tr("Choose Directory")),
                                                    predefined, QFileDialog::ShowDirsOnly);
        break;
    case File:
        newPath = QFileDialog::getOpenFileName(this, dialogTitle(tr("Choose File")), predefined,
                                               d->m_dialogFilter);
        break;
    case SaveFile:
        newPath = QFileDialog::getSaveFileName(this, dialogTitle(tr("Choose File")), predefined,
                                               d->m_dialogFilter);
        break;
    case ExistingCommand:
    case Command:
        newPath = QFileDialog::getOpenFileName(this, dialogTitle(tr("Choose Executable")),
                                               predefined, d->m_dialogFilter);
        break;
    case Any: {
        QFileDialog dialog(this);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setWindowTitle(dialogTitle(tr("Choose File")));
        const QFileInfo fi(predefined);
        if (fi.exists())
            dialog.setDirectory(fi.absolutePath());
        dialog.setNameFilter(d->m_dialogFilter);
        if (dialog.exec() == QDialog::Accepted) {
            const QStringList paths = dialog.selectedFiles();
            if (!paths.isEmpty())
                newPath = paths.at(0);
        }
        break;
    }
    }

    if (!newPath.isEmpty()) {
        newPath = QDir::toNativeSeparators(newPath);
        // Turns /work/ into /work; the length test keeps a lone / from becoming an empty path.
        if (newPath.size() > 1 && newPath.endsWith(QDir::separator()))
            newPath.chop(1);
        // Set before browsingFinished goes out, so a receiver that calls path() gets the new
        // choice.
        d->m_lineEdit->setText(newPath);
    }

    emit browsingFinished();
    d->m_lineEdit->validate();
}

void PathChooser::contextMenuRequested(const QPoint &pos)
{
    QMenu *menu = d->m_lineEdit->createStandardContextMenu();
    if (!menu)
        return;
    // popup() returns while the menu is still open, so the menu has to delete itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Called before the menu is shown, so that the handler can still add actions.
    if (s_contextMenuHandler)
        s_contextMenuHandler(this, menu);
    menu->popup(d->m_lineEdit->mapToGlobal(pos));
}

bool PathChooser::isValid() const
{
    return d->m_lineEdit->isValid();
}

QString PathChooser::errorMessage() const
{
    return d->m_lineEdit->errorMessage();
}

// The kind decides both how the text is expanded and how it is judged, so a change validates it
// again.
void PathChooser::setExpectedKind(Kind expected)
{
    if (d->m_acceptingKind == expected)
        return;
    d->m_acceptingKind = expected;
    d->m_lineEdit->validate();
}

PathChooser::Kind PathChooser::expectedKind() const
{
    return d->m_acceptingKind;
}

void PathChooser::setPromptDialogTitle(const QString &title)
{
    d->m_dialogTitleOverride = title;
}

QString PathChooser::promptDialogTitle() const
{
    return d->m_dialogTitleOverride;
}

void PathChooser::setPromptDialogFilter(const QString &filter)
{
    d->m_dialogFilter = filter;
}

QString PathChooser::promptDialogFilter() const
{
    return d->m_dialogFilter;
}

void PathChooser::setFallbackBrowseDirectory(const QString &directory)
{
    d->m_initialBrowsePathOverride = directory;
}

QString PathChooser::dialogTitle(const QString &title) const
{
    // Only a null override means none was set; an empty but non-null one is used as the title.
    if (d->m_dialogTitleOverride.isNull())
        return title;
    return d->m_dialogTitleOverride;
}

// The name is made at the first call and then kept, so the chooser should have its own name by
// then: "Path" gives "PathLineEdit". Setting version arguments calls this too.
FancyLineEdit *PathChooser::lineEdit() const
{
    // Gives the field a name that tests and style sheets can find.
    if (d->m_lineEdit->objectName().isEmpty())
        d->m_lineEdit->setObjectName(objectName() + QLatin1String("LineEdit"));
    return d->m_lineEdit;
}

QStringList PathChooser::commandVersionArguments() const
{
    return d->m_binaryVersionToolTipEventFilter
            ? d->m_binaryVersionToolTipEventFilter->arguments() : QStringList();
}

// An empty list removes the version tool tip; any other creates the filter if there is none and
// otherwise just changes its arguments.
void PathChooser::setCommandVersionArguments(const QStringList &arguments)
{
    if (arguments.isEmpty()) {
        // Deleting the filter also uninstalls it from the line edit. The pointer is reset because
        // its being null is what marks the tool tip as off.
        delete d->m_binaryVersionToolTipEventFilter;
        d->m_binaryVersionToolTipEventFilter = nullptr;
        return;
    }
    if (!d->m_binaryVersionToolTipEventFilter)
        d->m_binaryVersionToolTipEventFilter = new PathChooserBinaryVersionToolTipEventFilter(this);
    d->m_binaryVersionToolTipEventFilter->setArguments(arguments);
}

// Takes effect for existing choosers too, from their next context menu on; an empty handler leaves
// the standard menu.
void PathChooser::setContextMenuHandler(ContextMenuHandler handler)
{
    s_contextMenuHandler = handler;
}

} // namespace Utils
