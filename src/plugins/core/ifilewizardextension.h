#pragma once

#include <core/generatedfile.h>

#include <QList>
#include <QObject>
#include <QVariantMap>

QT_BEGIN_NAMESPACE
class QWizardPage;
QT_END_NAMESPACE

namespace Core {

class IWizardFactory;

// Pool objects that add pages to the file wizards and work on the files
// they produce (adding them to a project or to version control).
class IFileWizardExtension : public QObject
{
    Q_OBJECT

public:
    virtual QList<QWizardPage *> extensionPages(const IWizardFactory *wizard) = 0;
    // May set removeOpenProjectAttribute to ask that no project be opened;
    // false is a failure, with a message that may be empty.
    virtual bool processFiles(const QList<GeneratedFile> &files,
                              bool *removeOpenProjectAttribute, QString *errorMessage) = 0;
    virtual void applyCodeStyle(GeneratedFile *file) const = 0;

public slots:
    virtual void firstExtensionPageShown(const QList<GeneratedFile> &files,
                                         const QVariantMap &extraValues) = 0;
};

} // namespace Core
