/*
 * Builds a two-row form with a name field and a path chooser and keeps one completeness flag for
 * both. Validity changes in either widget lead to slotValidChanged(), which updates the flag and
 * announces real changes; Return in either widget leads to slotActivated(), which passes it on
 * only while the flag is set. The setters write straight to the widgets and leave the flag to
 * those signals.
 */
#include "filewizardpage.h"

#include "filenamevalidatinglineedit.h"
#include "pathchooser.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QLabel>

namespace Utils {

// Holds pointers only: the widgets are children of the page and are destroyed by it. The flag
// caches the last combined validity so that changes can be detected.
class FileWizardPagePrivate
{
public:
    QFormLayout *formLayout = nullptr;
    QLabel *nameLabel = nullptr;
    FileNameValidatingLineEdit *nameLineEdit = nullptr;
    QLabel *pathLabel = nullptr;
    PathChooser *pathChooser = nullptr;
    bool complete = false;
};

FileWizardPage::FileWizardPage(QWidget *parent)
    : WizardPage(parent), d(new FileWizardPagePrivate)
{
    if (objectName().isEmpty())
        setObjectName(QLatin1String("Utils__WizardPage"));
    resize(196, 68);
    d->formLayout = new QFormLayout(this);
    d->formLayout->setObjectName(QLatin1String("formLayout"));
    d->nameLabel = new QLabel(this);
    d->nameLabel->setObjectName(QLatin1String("nameLabel"));
    d->formLayout->setWidget(0, QFormLayout::LabelRole, d->nameLabel);
    d->nameLineEdit = new FileNameValidatingLineEdit(this);
    d->nameLineEdit->setObjectName(QLatin1String("nameLineEdit"));
    d->formLayout->setWidget(0, QFormLayout::FieldRole, d->nameLineEdit);
    d->pathLabel = new QLabel(this);
    d->pathLabel->setObjectName(QLatin1String("pathLabel"));
    d->formLayout->setWidget(1, QFormLayout::LabelRole, d->pathLabel);
    d->pathChooser = new PathChooser(this);
    d->pathChooser->setObjectName(QLatin1String("pathChooser"));
    d->formLayout->setWidget(1, QFormLayout::FieldRole, d->pathChooser);

    // The form shares its texts with the other wizard pages.
    setTitle(QCoreApplication::translate("Utils::WizardPage", "Choose the Location"));
    d->nameLabel->setText(QCoreApplication::translate("Utils::WizardPage", "Name:"));
    d->pathLabel->setText(QCoreApplication::translate("Utils::WizardPage", "Path:"));

    // Both widgets share the same slots, since the page's state depends on the pair and not on
    // which one changed.
    connect(d->pathChooser, &PathChooser::validChanged, this, &FileWizardPage::slotValidChanged);
    connect(d->nameLineEdit, &FancyLineEdit::validChanged,
            this, &FileWizardPage::slotValidChanged);
    connect(d->pathChooser, &PathChooser::returnPressed, this, &FileWizardPage::slotActivated);
    connect(d->nameLineEdit, &FancyLineEdit::validReturnPressed,
            this, &FileWizardPage::slotActivated);

    setProperty("shortTitle", tr("Location"));

    // The chooser has to name its property and change signal, because Qt's wizard fields have
    // built-in defaults only for standard widgets such as line edits. Both are given as strings,
    // so renaming them in PathChooser would not fail at compile time.
    registerNamedField(QLatin1String("Path"), d->pathChooser, "path", SIGNAL(pathChanged(QString)));
    registerNamedField(QLatin1String("FileName"), d->nameLineEdit);
}

FileWizardPage::~FileWizardPage()
{
    // Frees only the struct; the widgets it points to go with the page as their parent.
    delete d;
}

QString FileWizardPage::fileName() const
{
    return d->nameLineEdit->text();
}

QString FileWizardPage::path() const
{
    return d->pathChooser->path();
}

void FileWizardPage::setPath(const QString &path)
{
    d->pathChooser->setPath(path);
}

void FileWizardPage::setFileName(const QString &name)
{
    d->nameLineEdit->setText(name);
}

// Returns the cached flag, so it is only as current as the last slotValidChanged().
bool FileWizardPage::isComplete() const
{
    return d->complete;
}

void FileWizardPage::setNameLabelText(const QString &text)
{
    d->nameLabel->setText(text);
}

void FileWizardPage::setPathLabelText(const QString &text)
{
    d->pathLabel->setText(text);
}

void FileWizardPage::slotValidChanged()
{
    // Both parts must be valid: a good name with a bad path leaves the page incomplete.
    const bool newComplete = d->pathChooser->isValid() && d->nameLineEdit->isValid();
    if (newComplete != d->complete) {
        // Stored before the signal is emitted, because receivers call isComplete() in response and
        // must see the new value.
        d->complete = newComplete;
        emit completeChanged();
    }
}

void FileWizardPage::slotActivated()
{
    // The chooser's returnPressed carries no promise of validity, and the other field may still be
    // invalid, so the combined flag decides.
    if (d->complete)
        emit activated();
}

} // namespace Utils
