#pragma once

#include "utils_global.h"

#include "fileutils.h"

#include <QWidget>

#include <functional>

QT_BEGIN_NAMESPACE
class QAbstractButton;
class QLineEdit;
class QMenu;
QT_END_NAMESPACE

namespace Utils {

class Environment;
class FancyLineEdit;
class PathChooserPrivate;

// Asks for one file-system path: a validating line edit followed by a row of
// buttons, the first of which browses. The expected kind decides what counts
// as valid and which dialog opens.
class ORBELIN_UTILS_EXPORT PathChooser : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged DESIGNABLE true)
    Q_PROPERTY(QString promptDialogTitle READ promptDialogTitle WRITE setPromptDialogTitle DESIGNABLE true)
    Q_PROPERTY(QString promptDialogFilter READ promptDialogFilter WRITE setPromptDialogFilter DESIGNABLE true)
    Q_PROPERTY(Kind expectedKind READ expectedKind WRITE setExpectedKind DESIGNABLE true)
    Q_PROPERTY(QString baseDirectory READ baseDirectory WRITE setBaseDirectory DESIGNABLE true)
    Q_PROPERTY(QStringList commandVersionArguments READ commandVersionArguments WRITE setCommandVersionArguments)
    Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly DESIGNABLE true)
    Q_PROPERTY(Utils::FileName fileName READ fileName WRITE setFileName DESIGNABLE false)
    Q_PROPERTY(Utils::FileName baseFileName READ baseFileName WRITE setBaseFileName DESIGNABLE false)
    Q_PROPERTY(QColor errorColor READ errorColor WRITE setErrorColor DESIGNABLE true)
    Q_PROPERTY(QColor okColor READ okColor WRITE setOkColor DESIGNABLE true)

public:
    enum Kind {
        ExistingDirectory,
        Directory, // A directory that may not exist yet.
        File,
        SaveFile,
        ExistingCommand,
        Command, // A command that may not exist yet.
        Any
    };
    Q_ENUM(Kind)

    using ContextMenuHandler = std::function<void(PathChooser *, QMenu *)>;

    explicit PathChooser(QWidget *parent = nullptr);
    ~PathChooser() override;

    static QString browseButtonText();
    static QString homePath();

    QString path() const;
    FileName fileName() const;
    // The text as typed, normalised but not expanded.
    FileName rawFileName() const;
    bool isValid() const;
    QString errorMessage() const;

    Kind expectedKind() const;
    void setExpectedKind(Kind expected);

    QString promptDialogTitle() const;
    void setPromptDialogTitle(const QString &title);
    QString promptDialogFilter() const;
    void setPromptDialogFilter(const QString &filter);
    void setFallbackBrowseDirectory(const QString &directory);

    QString baseDirectory() const;
    void setBaseDirectory(const QString &directory);
    FileName baseFileName() const;
    void setBaseFileName(const FileName &base);

    void setEnvironment(const Environment &env);

    QStringList commandVersionArguments() const;
    void setCommandVersionArguments(const QStringList &arguments);

    bool isReadOnly() const;
    void setReadOnly(bool b);

    void setHistoryCompleter(const QString &historyKey);

    FancyLineEdit *lineEdit() const;

    void insertButton(int index, const QString &text, QObject *context,
                      const std::function<void()> &callback);
    void addButton(const QString &text, QObject *context, const std::function<void()> &callback);
    QAbstractButton *buttonAtIndex(int index) const;

    QColor errorColor() const;
    QColor okColor() const;

    static void setContextMenuHandler(ContextMenuHandler handler);

signals:
    void validChanged(bool validState);
    void rawPathChanged(const QString &text);
    void pathChanged(const QString &path);
    void editingFinished();
    void beforeBrowsing();
    void browsingFinished();
    void returnPressed();

public slots:
    void setPath(const QString &path);
    void setFileName(const Utils::FileName &fn);
    void setErrorColor(const QColor &errorColor);
    void setOkColor(const QColor &okColor);

protected:
    QString dialogTitle(const QString &title) const;

private:
    bool validatePath(FancyLineEdit *edit, QString *errorMessage) const;
    QString expandedPath(const QString &input) const;
    void contextMenuRequested(const QPoint &pos);
    void slotBrowse();

    PathChooserPrivate *d;
};

// Shows the output of the watched field's program, run with the given
// arguments, as the field's tool tip.
class ORBELIN_UTILS_EXPORT BinaryVersionToolTipEventFilter : public QObject
{
    Q_OBJECT

public:
    explicit BinaryVersionToolTipEventFilter(QLineEdit *parent);
    ~BinaryVersionToolTipEventFilter() override;

    bool eventFilter(QObject *, QEvent *) override;

    QStringList arguments() const { return m_arguments; }
    void setArguments(const QStringList &arguments) { m_arguments = arguments; }

    // Standard output followed by standard error; empty when the tool fails or hangs.
    static QString toolVersion(const QString &binary, const QStringList &arguments);

protected:
    // Shown as a paragraph above the output.
    virtual QString baseToolTip();

private:
    QStringList m_arguments;
};

} // namespace Utils
