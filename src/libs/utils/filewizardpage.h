/*
 * Declares a wizard page that reads and writes its name and path as Qt properties and keeps its
 * widgets behind a private pointer.
 */
#pragma once

#include "utils_global.h"

#include "wizardpage.h"

namespace Utils {

class FileWizardPagePrivate;

// Asks for a name and a location; complete only while both are valid.
class ORBELIN_UTILS_EXPORT FileWizardPage : public WizardPage
{
    Q_OBJECT
    Q_PROPERTY(QString path READ path WRITE setPath DESIGNABLE true)
    Q_PROPERTY(QString fileName READ fileName WRITE setFileName DESIGNABLE true)

public:
    explicit FileWizardPage(QWidget *parent = nullptr);
    ~FileWizardPage() override;

    QString fileName() const;
    QString path() const;

    bool isComplete() const override;

    void setNameLabelText(const QString &text);
    void setPathLabelText(const QString &text);

signals:
    // Emitted when Return is pressed in either field while the page is complete.
    void activated();
    void pathChanged();

public slots:
    void setPath(const QString &path);
    void setFileName(const QString &name);

private slots:
    void slotValidChanged();
    void slotActivated();

private:
    // Owned by the page and deleted in its destructor, so a copy would delete it twice.
    FileWizardPagePrivate *d;
    Q_DISABLE_COPY(FileWizardPage)
};

} // namespace Utils
